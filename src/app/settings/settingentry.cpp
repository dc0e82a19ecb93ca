#include "app/settings/settingentry.h"
#include "app/core/appstate.h"
#include "app/settings/inifile.h"
#include "app/settings/userstore.h"
#include <QLocale>

QString SettingEntry::value(const QString& stored, const QString& otherDefault) const
{
    if (emptyMeansDefault && stored.trimmed().isEmpty())
        return otherDefault.trimmed();
    return stored;
}

std::optional<qint32> SettingEntry::number(const QString& text) const
{
    bool ok = false;
    qint32 n = QLocale().toInt(text.trimmed(), &ok);
    if (ok)
        return n;
    n = QLocale::c().toInt(text.trimmed(), &ok);
    if (ok)
        return n;
    return std::nullopt;
}

QString SettingEntry::read(const QString& iniPath) const
{
    return read(iniPath, defaultValue);
}

QString SettingEntry::read(const QString& iniPath, const QString& otherDefault) const
{
    Q_ASSERT(store == Store::IniFile);
    return value(ReadINI(iniPath, section, key, otherDefault), otherDefault);
}

std::optional<qint32> SettingEntry::readNumber(const QString& iniPath) const
{
    return number(read(iniPath));
}

bool SettingEntry::write(const QString& iniPath, const QString& value) const
{
    Q_ASSERT(store == Store::IniFile);
    const QString stored = quoted ? QLatin1Char('\'') + value + QLatin1Char('\'') : value;
    return WriteINI(iniPath, section, key, stored);
}

bool SettingEntry::write(const QString& iniPath, qint32 value) const
{
    // Plain digits, as the locale writes whole numbers without grouping.
    return write(iniPath, QString::number(value));
}

QString SettingEntry::read() const
{
    Q_ASSERT(store == Store::Registry);
    return value(UserStore::GetSetting(appState().AppTitle, section, key, defaultValue), defaultValue);
}

std::optional<qint32> SettingEntry::readNumber() const
{
    return number(read());
}

bool SettingEntry::write(const QString& value) const
{
    Q_ASSERT(store == Store::Registry);
    UserStore::SaveSetting(appState().AppTitle, section, key, value);
    return true;
}

bool SettingEntry::write(qint32 value) const
{
    return write(QString::number(value));
}

bool SettingEntry::stored() const
{
    Q_ASSERT(store == Store::Registry);
    return !UserStore::GetSetting(appState().AppTitle, section, key, QString()).trimmed().isEmpty();
}
