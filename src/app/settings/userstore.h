#pragma once
#include <QString>
#include <QVariant>
#include <optional>

// The per-user data folder and the registry store (QSettings here).
namespace UserStore {

// The data folder: $XDG_DATA_HOME (else ~/.local/share) followed by
// "/Zorvel Inventory System", created with mode 0700 when missing. Empty text
// when no home can be found; `error` then, or when creating fails, says why.
QString GetUserDataFolder(QString* error = nullptr);
// Where that folder is, without making it; empty when there is no home folder.
QString UserDataFolderPath();

// A registry value by full path; there is no such registry here, so empty text.
QString RegRead(const QString& fullPath);

// One plain string value of a key of the registry store's mirror of foreign
// keys ("root/sub-key" as the group); nothing when it is missing or no string.
std::optional<QString> ReadRegistryString(const QString& root, const QString& subKey,
                                          const QString& valueName);

// The per-application store of `AppTitle`: values are text, a missing one gives the default.
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue);
void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value);
void DeleteSetting(const QString& appName, const QString& section, const QString& key);

}
