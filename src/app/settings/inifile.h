#pragma once
#include <QList>
#include <QPair>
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

    // Every key of a section with its value, in file order, read in one
    // parse with the rules of read(): only the first section of that name,
    // the first line of a key, values trimmed and unquoted. Empty when the
    // section or the file is missing.
    QList<QPair<QString, QString>> readSection(const QString& section) const;
    // Writes several keys of one section in one replace of the file, each as
    // write() would; either all of them are written or the file is as it was.
    bool writeKeys(const QString& section, const QList<QPair<QString, QString>>& values) const;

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
