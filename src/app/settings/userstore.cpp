/*
 * Locates the per-user data folder and wraps QSettings as a simple per-user key store. The folder
 * path follows XDG_DATA_HOME or the home folder, and GetUserDataFolder creates it on demand.
 * GetSetting, SaveSetting and DeleteSetting address a value as "section/key" in a store opened per
 * call, while ReadRegistryString reads a separate fixed store.
 */
#include "app/settings/userstore.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace UserStore {

QString UserDataFolderPath()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require; a home of "/"
    // gives no folder at all.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        const QString home = QDir::homePath();
        if (home.isEmpty() || home == QLatin1String("/"))
            return {};
        base = home + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(base) + QStringLiteral("/Zorvel Inventory System");
}

QString GetUserDataFolder(QString* error)
{
    const QString folder = UserDataFolderPath();
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("The home folder cannot be found.");
        return {};
    }
    QFileInfo info(folder);
    if (info.exists()) {
        // An existing path is returned even when it is a file; only error tells the caller.
        if (!info.isDir() && error)
            *error = QStringLiteral("The data folder \"%1\" cannot be created: a file of that name is in the way.")
                         .arg(folder);
        return folder;
    }
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("The data folder \"%1\" cannot be created.").arg(folder);
        return folder;
    }
    // Only a newly made folder gets owner-only rights; an existing one keeps its mode.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString RegRead(const QString&)
{
    return {};
}

namespace {
QSettings store(const QString& appName)
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, appName, appName);
}
}

std::optional<QString> ReadRegistryString(const QString& root, const QString& subKey,
                                          const QString& valueName)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zorvel Inventory System"),
                QStringLiteral("Registry"));
    QString group = root + QLatin1Char('/') + subKey;
    // Backslash-separated key paths become QSettings group levels, e.g. "Software\\X" becomes
    // "Software/X".
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    s.beginGroup(group);
    const QVariant v = s.value(valueName);
    if (!v.isValid() || v.typeId() != QMetaType::QString)
        return std::nullopt;
    QString text = v.toString();
    // Text after an embedded NUL is dropped, as if the string were read up to its terminator.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue)
{
    QSettings s = store(appName);
    return s.value(section + QLatin1Char('/') + key, defaultValue).toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    QSettings s = store(appName);
    s.setValue(section + QLatin1Char('/') + key, value);
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    QSettings s = store(appName);
    s.remove(section + QLatin1Char('/') + key);
}

}
