#pragma once
#include <QString>
#include <QStringList>

// A settings file with the semantics of the Windows profile functions:
// section and key names compared without regard to case or surrounding
// blanks, values trimmed with one pair of enclosing quotes removed, a missing
// key gives the caller's default (without its trailing blanks). Every read
// goes to the file; every write replaces the file atomically.
class IniFile {
public:
    explicit IniFile(const QString& path);

    QString read(const QString& section, const QString& key, const QString& defaultValue) const;
    bool write(const QString& section, const QString& key, const QString& value) const;

    // A file that cannot be read as text (binary garbage, invalid UTF-8)
    // reads as empty, and the next write replaces it whole.
    static bool loadLines(const QString& path, QStringList& lines);

private:
    QString m_path;
};

// Read one key of one section of a settings file.
QString ReadINI(const QString& file, const QString& section, const QString& key, const QString& defaultValue);
// Write one key; false when the file could not be written (callers may ignore it).
bool WriteINI(const QString& file, const QString& section, const QString& key, const QString& value);
