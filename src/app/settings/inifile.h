#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A settings file with the semantics of the Windows profile functions:
// section and key names compared without regard to case or surrounding
// blanks, values trimmed of blanks with one pair of enclosing quotes removed,
// a missing key gives the caller's default (without its trailing blanks).
// Every read goes to the file; every write that changes a value replaces the
// file atomically, in the encoding it was read in, keeping every other line.
class IniFile {
public:
    enum class Encoding {
        Utf8,
        Windows1252,   // files written on Windows are ANSI
    };

    // The file's lines and how they were stored, so a write gives them back
    // as they came.
    struct Text {
        QStringList lines;
        Encoding encoding = Encoding::Utf8;
        bool byteOrderMark = false;
        bool crlf = false;
    };

    explicit IniFile(const QString& path);

    QString read(const QString& section, const QString& key, const QString& defaultValue) const;
    // False when the file could not be written, or exists but could not be
    // read (it is then left as it is).
    bool write(const QString& section, const QString& key, const QString& value) const;

    // Every key of a section with its value, in file order, read in one
    // parse with the rules of read(): only the first section of that name,
    // the first line of a key, values trimmed and unquoted. Empty when the
    // section or the file is missing.
    QList<QPair<QString, QString>> readSection(const QString& section) const;
    // Writes several keys of one section in one replace of the file, each as
    // write() would; either all of them are written or the file is as it was.
    bool writeKeys(const QString& section, const QList<QPair<QString, QString>>& values) const;
    // UTF-8 when the bytes are valid UTF-8, else Windows-1252; NUL bytes are
    // dropped. False when the file is missing or cannot be read.
    static bool loadText(const QString& path, Text& text);
    static bool loadLines(const QString& path, QStringList& lines);

    // Sets the key in the lines (the section is added when missing); false
    // when the key already held that value.
    static bool setValue(QStringList& lines, const QString& section, const QString& key, const QString& value);
    // The line that stores a value so that it reads back unchanged.
    static QString valueLine(const QString& key, const QString& value);

private:
    // Replaces the file with the text; a new file is readable by its owner only.
    bool save(const Text& text) const;

    QString m_path;
};

// Read one key of one section of a settings file.
QString ReadINI(const QString& file, const QString& section, const QString& key, const QString& defaultValue);
// Write one key; false when the file could not be written (callers may ignore it).
bool WriteINI(const QString& file, const QString& section, const QString& key, const QString& value);
