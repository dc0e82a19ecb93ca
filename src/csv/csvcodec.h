#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The one reader and writer of comma-separated files (RFC 4180 with minimal
// quoting), shared by the card export and import and the report wizard.
//
// Writing: a value holding ",", '"', CR or LF is put between quotes with its
// quotes doubled; every other value is written as it is, so clean data gives
// the plain "a,b,c" lines spreadsheets and older files use.
//
// Reading: a quote is special only at the start of a field; records, not
// lines, are read, so a quoted line break stays in its field. Outside quotes
// CR LF, LF and a lone CR end a record. An empty unquoted last field is not
// a field ("a,b," gives two, an empty line none), as the import always split.
class CsvCodec {
public:
    // One value of a row: quoted only when it must be.
    static QString field(const QString& text);
    // A database value as written: Null as nothing, yes/no as 1/0, numbers
    // with "." whatever the locale (and without an exponent), dates and
    // date-times as the file database stores them ("2024-01-31",
    // "2024-01-31 10:00:00"), the rest as text.
    static QString value(const QVariant& value);
    // The values joined by ",", without the line end.
    static QString row(const QVariantList& values);

    // UTF-8 without a byte-order mark.
    static QByteArray encode(const QString& text);
    // A leading byte-order mark is dropped; UTF-8 when the bytes are valid
    // UTF-8, else Windows-1252 (files saved by older spreadsheets), which
    // `windows1252` then tells.
    static QString decode(const QByteArray& bytes, bool* windows1252 = nullptr);

    struct Record {
        QStringList fields;
        int line = 0;   // the file line the record starts on, from 1
    };
    struct Parsed {
        QList<Record> records;
        int errorLine = 0;   // 0: the text was read whole
        QString error;       // what is wrong there, a sentence
        bool ok() const { return errorLine == 0; }
    };
    // Every record of the text. A quoted value never closed, or text after a
    // closing quote, refuses the whole text: no records, the line where the
    // faulty record starts and the reason. So does a NUL character (no text
    // column of either engine holds one), with its own line.
    static Parsed parse(const QString& text);
    // The refusal as the user reads it ("" when the text was read).
    static QString errorMessage(const Parsed& parsed);
};
