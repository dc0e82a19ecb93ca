/*
 * Unit tests for CsvCodec, mostly table-driven: how row() quotes values, how parse() splits fields
 * and records and reports the line a record starts on, how malformed text and NUL characters are
 * refused, how decode() picks UTF-8 or Windows-1252, and a round trip against Python's csv module
 * in both directions.
 */
#include "csv/csvcodec.h"
#include "pythoncsv.h"
#include "testenv.h"
#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the first record's fields, or a marker list when there are none, so an empty parse fails
// the comparison instead of indexing an empty list.
QStringList fieldsOf(const QString& text)
{
    const CsvCodec::Parsed p = CsvCodec::parse(text);
    EXPECT_TRUE(p.ok()) << p.error.toStdString();
    return p.records.isEmpty() ? QStringList{QStringLiteral("<no record>")} : p.records.first().fields;
}

}

// Each value is written in front of "x", so the trailing ",x" shows where the field ended; only a
// comma, a double quote, a CR or an LF makes a field quoted, with inner quotes doubled, so an
// apostrophe or a lone space stays bare.
TEST(CsvCodec, WritesValuesQuotedOnlyWhenTheyWouldBreakTheColumns)
{
    const struct {
        QVariant value;
        const char* written;
    } cases[] = {
        {QStringLiteral("plain"), "plain"},
        {QStringLiteral("it's"), "it's"},
        {QStringLiteral("Acme, Inc."), "\"Acme, Inc.\""},
        {QStringLiteral("12\" pipe"), "\"12\"\" pipe\""},
        {QStringLiteral("line1\r\nline2"), "\"line1\r\nline2\""},
        {QStringLiteral("cr\ronly"), "\"cr\ronly\""},
        {QVariant(QMetaType::fromType<QString>()), ""},
        {QVariant(QMetaType::fromType<double>()), ""},
        {true, "1"},
        {false, "0"},
        {12.5, "12.5"},
        {1000000.0, "1000000"},
        {0.1, "0.1"},
        {-3, "-3"},
        {QStringLiteral(" "), " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvCodec::row({c.value, QStringLiteral("x")}), QString::fromUtf8(c.written) + ",x") << c.written;
}

// A single trailing comma adds no field ("a,b," gives two) but two add one empty field, so a lone
// "," is one empty field.
TEST(CsvCodec, ReadsFieldsAsTheImportAlwaysSplitThemAndQuotesAsTheStandardSays)
{
    const struct {
        const char* text;
        QStringList fields;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {"a,b,", {"a", "b"}},
        {"a,b,,", {"a", "b", ""}},
        {",", {""}},
        {"\"Acme, Inc.\",x", {"Acme, Inc.", "x"}},
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"\"\",\"\"", {"", ""}},
        {"a,\"\"", {"a", ""}},
        // A quote inside an unquoted field is text.
        {"12\" pipe,O'Brien", {"12\" pipe", "O'Brien"}},
        {" \"a\",b", {" \"a\"", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldsOf(QString::fromUtf8(c.text)), c.fields) << c.text;
}

TEST(CsvCodec, ReadsRecordsNotLines)
{
    const CsvCodec::Parsed p = CsvCodec::parse(QStringLiteral("h1,h2\r\n\"line1\r\nline2\",x\r\n\nlast\rcr\r\n\r\n"));
    ASSERT_TRUE(p.ok());
    const QList<QStringList> fields = {{"h1", "h2"}, {"line1\r\nline2", "x"}, {}, {"last"}, {"cr"}, {}};
    const QList<int> lines = {1, 2, 4, 5, 6, 7};
    ASSERT_EQ(p.records.size(), fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(p.records[i].fields, fields[i]) << i;
        EXPECT_EQ(p.records[i].line, lines[i]) << i;
    }
    // Empty text gives no records, and a last record with no line break after it still counts, so
    // "a\r\nb" gives two.
    EXPECT_TRUE(CsvCodec::parse(QString()).records.isEmpty());
    EXPECT_EQ(CsvCodec::parse(QStringLiteral("a\r\nb")).records.size(), 2);
}

TEST(CsvCodec, RefusesAMalformedTextNamingTheLineItsRecordStartsOn)
{
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"h\r\n1\r\n2\r\n3\r\n4\r\n5\r\n\"open,6\r\n7\r\n", 7},
        {"h\r\n\"a\"\"b\r\nc", 2},
        {"h\r\n\"closed\"x,1\r\n", 2},
        {"h\r\n\"two\r\nlines\",1\r\n\"a\" ,2\r\n", 4},
    };
    for (const auto& c : cases) {
        const CsvCodec::Parsed p = CsvCodec::parse(QString::fromUtf8(c.text));
        EXPECT_FALSE(p.ok()) << c.text;
        // On failure no records are returned at all, not the ones before the error.
        EXPECT_TRUE(p.records.isEmpty()) << c.text;
        EXPECT_EQ(p.errorLine, c.line) << c.text;
        EXPECT_TRUE(CsvCodec::errorMessage(p).contains(QStringLiteral("line %1").arg(c.line)))
            << CsvCodec::errorMessage(p).toStdString();
    }
}

TEST(CsvCodec, RefusesANulCharacterNamingItsOwnLine)
{
    // sizeof minus one drops the literal's own terminator but keeps the inner NUL, which the
    // QByteArray(const char*) constructor would stop at.
    static const char quoted[] = "h\r\n\"two\r\nli\0nes\",1\r\n";
    static const char plain[] = "h\r\na,b\r\nc\0,d\r\n";
    const std::pair<QByteArray, int> cases[] = {{QByteArray(quoted, sizeof quoted - 1), 3},
                                                {QByteArray(plain, sizeof plain - 1), 3}};
    for (const auto& [bytes, line] : cases) {
        const CsvCodec::Parsed p = CsvCodec::parse(CsvCodec::decode(bytes));
        EXPECT_TRUE(p.records.isEmpty());
        EXPECT_EQ(p.errorLine, line);
        EXPECT_EQ(CsvCodec::errorMessage(p), QStringLiteral("The file cannot be read: on line 3 it holds a NUL character."));
    }
}

TEST(CsvCodec, DecodesUtf8WithoutItsMarkAndFallsBackToWindows1252)
{
    // A BOM is dropped and valid UTF-8 is decoded as it is; bytes that are not valid UTF-8 are
    // read as Windows-1252, where 0xE9 is é and 0x80 is €.
    EXPECT_EQ(CsvCodec::decode("\xEF\xBB\xBF" "Caf\xC3\xA9"), QStringLiteral("Caf\u00E9"));
    EXPECT_EQ(CsvCodec::decode("Caf\xC3\xA9"), QStringLiteral("Caf\u00E9"));
    EXPECT_EQ(CsvCodec::decode("Caf\xE9 \x80"), QStringLiteral("Caf\u00E9 \u20AC"));
    bool windows1252 = false;
    CsvCodec::decode("Caf\xE9", &windows1252);
    EXPECT_TRUE(windows1252);
    // The flag is written on every call, so it returns to false after the earlier true.
    CsvCodec::decode("Caf\xC3\xA9", &windows1252);
    EXPECT_FALSE(windows1252);
    // encode writes UTF-8 with no BOM.
    EXPECT_EQ(CsvCodec::encode(QStringLiteral("Caf\u00E9")), QByteArray("Caf\xC3\xA9"));
}

// Python's csv module reads what the codec writes and the codec reads what
// Python writes, with every awkward value whole.
TEST(CsvCodec, AgreesWithPythonsCsvModuleBothWays)
{
    QTemporaryDir dir;
    // The rows hold a comma, a CRLF and an LF alone, apostrophes, doubled and outer quotes,
    // non-ASCII text and an empty field.
    const QList<QStringList> rows = {
        {"CustomNomer", "CompanyName", "Comments"},
        {"C-1", "Acme, Inc.", "line1\r\nline2"},
        {"O'Brien", "12\" pipe", "\"quoted\""},
        {"\u00E9t\u00E9", "", "a\nb"},
    };
    QString text;
    for (const QStringList& r : rows) {
        QVariantList values(r.begin(), r.end());
        text += CsvCodec::row(values) + QStringLiteral("\r\n");
    }
    const QString ours = dir.filePath("ours.csv");
    testFile::put(ours, CsvCodec::encode(text));
    EXPECT_EQ(PythonCsv::read(ours), rows);

    const QString theirs = dir.filePath("theirs.csv");
    PythonCsv::write(theirs, rows);
    const CsvCodec::Parsed p = CsvCodec::parse(CsvCodec::decode(testFile::bytes(theirs)));
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.records.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(p.records[i].fields, rows[i]) << i;
}
