/*
 * Reads and writes one setting entry in its store, which is either the program's settings file or
 * the per-user store of the application title; readNumber and the qint32 write build on the text
 * read and write.
 */
#include "app/settings/settingentry.h"
#include "app/core/appstate.h"
#include "app/settings/inifile.h"
#include "app/settings/userstore.h"
#include <QLocale>

QString SettingEntry::read() const
{
    return read(defaultValue);
}

QString SettingEntry::read(const QString& otherDefault) const
{
    QString value;
    if (store == Store::IniFile)
        value = ReadINI(appState().iniPath(), section, key, otherDefault);
    else
        value = UserStore::GetSetting(appState().AppTitle, section, key, otherDefault);
    // Blank stored text counts as missing only for such entries, and the default then comes back
    // trimmed.
    if (emptyMeansDefault && value.trimmed().isEmpty())
        return otherDefault.trimmed();
    return value;
}

std::optional<qint32> SettingEntry::readNumber() const
{
    const QString text = read().trimmed();
    bool ok = false;
    // The user's locale goes first, so its grouping is accepted; the C locale then accepts plain
    // digits.
    qint32 n = QLocale().toInt(text, &ok);
    if (ok)
        return n;
    n = QLocale::c().toInt(text, &ok);
    if (ok)
        return n;
    return std::nullopt;
}

bool SettingEntry::write(const QString& value) const
{
    if (store == Store::Registry) {
        UserStore::SaveSetting(appState().AppTitle, section, key, value);
        return true;
    }
    const QString stored = quoted ? QLatin1Char('\'') + value + QLatin1Char('\'') : value;
    return WriteINI(appState().iniPath(), section, key, stored);
}

bool SettingEntry::write(qint32 value) const
{
    // Plain digits, as the locale writes whole numbers without grouping.
    return write(QString::number(value));
}
