#pragma once
#include <QString>
#include <optional>

// One key of the program's settings: where it lives, its name and the
// default its readers pass. The entries themselves are listed once, in
// settingskeys.h. A settings-file entry reads and writes the file its caller
// names; the program's is appState().iniPath(), which the windows pass down.
class SettingEntry {
public:
    enum class Store {
        IniFile,    // Brelmar.ini in the data folder
        Registry,   // the per-user store of the application title
    };

    Store store = Store::IniFile;
    QString section;
    QString key;
    QString defaultValue;
    bool quoted = false;              // written between apostrophes (paths)
    bool emptyMeansDefault = false;   // a stored empty value reads as the default

    // Settings-file entries, in the file at iniPath.
    // The stored value, or the default when the key is missing.
    QString read(const QString& iniPath) const;
    // The same with the default of a reading site that passes its own.
    QString read(const QString& iniPath, const QString& otherDefault) const;
    // The stored value as a whole number (the locale's digits or plain
    // ones); nothing when the text holds no number.
    std::optional<qint32> readNumber(const QString& iniPath) const;
    // Writes the value (between apostrophes for quoted entries); false when
    // it could not be written.
    bool write(const QString& iniPath, const QString& value) const;
    bool write(const QString& iniPath, qint32 value) const;

    // Registry entries, in the per-user store of the application title.
    QString read() const;
    std::optional<qint32> readNumber() const;
    bool write(const QString& value) const;
    bool write(qint32 value) const;
    // Whether the store holds a value that is not blank.
    bool stored() const;

private:
    QString value(const QString& stored, const QString& otherDefault) const;
    std::optional<qint32> number(const QString& text) const;
};
