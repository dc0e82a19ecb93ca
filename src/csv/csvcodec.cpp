/*
 * Converts between values and comma-separated text. field() quotes one text, value() gives a
 * database value its written form, row() joins values, encode() and decode() turn text into bytes
 * and back, and parse() splits decoded text into records. parse() is a single pass over the
 * characters that builds each record field by field. It keeps a running line counter that also
 * advances for line breaks inside quotes. Any refusal discards every record gathered so far.
 */
#include "csv/csvcodec.h"
#include "app/util/windows1252.h"
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringDecoder>

namespace {

bool needsQuotes(const QString& text)
{
    for (QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    }
    return false;
}

}

QString CsvCodec::field(const QString& text)
{
    if (!needsQuotes(text))
        return text;
    QString quoted = text;
    // For example, a"b,c becomes "a""b,c" with its surrounding quotes.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvCodec::value(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        // 'f' keeps 1000000 from turning into 1e+06 in a spreadsheet.
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    // As the file database stores them, so both engines write one file.
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return field(value.toString());
    }
}

QString CsvCodec::row(const QVariantList& values)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += value(values.at(i));
    }
    return line;
}

QByteArray CsvCodec::encode(const QString& text)
{
    return text.toUtf8();
}

QString CsvCodec::decode(const QByteArray& bytes, bool* windows1252)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray body = bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes;
    // The whole body is decoded in one call. A single invalid sequence sets hasError, and the
    // whole body is then decoded again as Windows-1252 instead of keeping replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(body);
    if (windows1252)
        *windows1252 = utf8.hasError();
    if (utf8.hasError())
        return Windows1252::decode(body);
    return text;
}

CsvCodec::Parsed CsvCodec::parse(const QString& text)
{
    Parsed out;
    const qsizetype n = text.size();
    const QChar* s = text.constData();
    qsizetype i = 0;
    int line = 1;
    // Returning out after clearing it means the caller sees ok() false and no partial records.
    const auto refuse = [&out](int at, const char* why) {
        out.records.clear();
        out.errorLine = at;
        out.error = QString::fromLatin1(why);
        return out;
    };
    while (i < n) {
        Record record;
        record.line = line;
        bool lastQuoted = false;
        for (;;) {
            // A quote counts only at the start of a field, so an unquoted a"b keeps its quote as
            // text.
            if (i < n && s[i] == QLatin1Char('"')) {
                QString value;
                ++i;
                for (;;) {
                    if (i >= n)
                        return refuse(record.line, "a quoted value is never closed.");
                    const QChar c = s[i];
                    if (c.isNull())
                        return refuse(line, "it holds a NUL character.");
                    if (c == QLatin1Char('"')) {
                        if (i + 1 < n && s[i + 1] == QLatin1Char('"')) {
                            value += c;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // LF or a lone CR adds a line. In CR LF the CR is skipped here and the LF adds
                    // the one line.
                    if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && !(i + 1 < n && s[i + 1] == QLatin1Char('\n'))))
                        ++line;
                    value += c;
                    ++i;
                }
                // After a closing quote only a comma, a line end or the end of text may follow.
                // For example, "a"b is refused with the record's starting line.
                if (i < n && s[i] != QLatin1Char(',') && s[i] != QLatin1Char('\r') && s[i] != QLatin1Char('\n'))
                    return refuse(record.line, "text follows a closing quote.");
                record.fields.append(value);
                lastQuoted = true;
            } else {
                const qsizetype start = i;
                while (i < n && s[i] != QLatin1Char(',') && s[i] != QLatin1Char('\r') && s[i] != QLatin1Char('\n')
                       && !s[i].isNull())
                    ++i;
                if (i < n && s[i].isNull())
                    return refuse(line, "it holds a NUL character.");
                record.fields.append(text.mid(start, i - start));
                lastQuoted = false;
            }
            if (i < n && s[i] == QLatin1Char(',')) {
                ++i;
                continue;
            }
            break;
        }
        // For example, "a,b," gives a, b and an empty field, and the empty one is dropped. An
        // empty line gives one empty field and so a record with no fields. A quoted "" at the end
        // stays.
        if (!lastQuoted && record.fields.last().isEmpty())
            record.fields.removeLast();
        if (i < n) {
            // CR LF is taken as one break. A break at the very end of the text starts no further
            // record, so "a\r\n" gives one record.
            if (s[i] == QLatin1Char('\r') && i + 1 < n && s[i + 1] == QLatin1Char('\n'))
                ++i;
            ++i;
            ++line;
        }
        out.records.append(std::move(record));
    }
    return out;
}

QString CsvCodec::errorMessage(const Parsed& parsed)
{
    if (parsed.ok())
        return {};
    return QStringLiteral("The file cannot be read: on line %1 %2").arg(parsed.errorLine).arg(parsed.error);
}
