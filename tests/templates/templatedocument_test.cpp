/*
 * Tests reading and writing of the template file format. The golden file must read and write back
 * byte for byte, and hand-built records probe line endings, encodings, short and malformed
 * records, number bounds, refused files, label-mode checks, hidden elements and saving. golden()
 * supplies the fixture bytes, parsed() reads bytes and expects Ok, and withRecords() puts a
 * document record and a head band record before the given element records. Tests share no state;
 * those that write files do so in their own temporary folder.
 */
#include "templates/templatedocument.h"
#include "app/util/windows1252.h"
#include "testenv.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray golden()
{
    QFile f(QStringLiteral(ZORVEL_SOURCE_DIR "/tests/templates/golden/invoice.dtm"));
    // EXPECT rather than ASSERT, so a missing fixture yields empty bytes and the callers' checks
    // fail instead of the test stopping here.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// An empty labelKind reads in document mode; a label kind makes parse refuse any other kind, as
// the label-mode test shows.
TemplateDocument parsed(const QByteArray& bytes, const QString& labelKind = QString())
{
    TemplateDocument doc;
    EXPECT_EQ(doc.parse(bytes, labelKind).status, TemplateDocument::ReadStatus::Ok);
    return doc;
}

// A file of the document and band records around the given element records.
QByteArray withRecords(const QByteArray& records, const QByteArray& kind = "Invoice")
{
    // The head band record sets height 1000 and width 8700. The records are appended as given, so
    // each must end in its own line break.
    return "\"document\",\"" + kind + "\"\r\n\"main\",\"head\",1000,8700,-2147483634,\"\"\r\n" + records;
}

// ---------------------------------------------------------------------------
// The golden file: every record kind, read and written back

TEST(TemplateFile, GoldenFileReadsAndWritesBackByteForByte)
{
    const QByteArray bytes = golden();
    const TemplateDocument doc = parsed(bytes);
    // Writing must reproduce the file exactly, so every value the reader keeps has to be written
    // back in the same form and order.
    EXPECT_EQ(doc.serialize(), bytes);

    EXPECT_EQ(doc.kind, QStringLiteral("Invoice"));
    // The golden file's own head band is 2000 high, unlike the 1000 that withRecords writes.
    EXPECT_EQ(doc.band(TemplateBand::Head).height, 2000);
    EXPECT_EQ(doc.band(TemplateBand::Footer).height, 1500);
    EXPECT_EQ(doc.band(TemplateBand::Item).width, 8700);
    ASSERT_EQ(doc.labels.size(), 1);
    const TemplateText& label = doc.labels.at(0);
    // In memory the label text holds a real comma and line break; the iconv test shows the form
    // they take in the file.
    EXPECT_EQ(label.text, QStringLiteral("a,b\r\nc"));
    EXPECT_EQ(label.backColor, -2147483634);
    EXPECT_EQ(label.fontSize, 8);
    EXPECT_TRUE(label.bold);
    EXPECT_FALSE(label.italic);
    EXPECT_EQ(label.top, 100);
    EXPECT_EQ(label.left, 200);
    ASSERT_EQ(doc.fields.size(), 1);
    const TemplateText& field = doc.fields.at(0);
    EXPECT_EQ(field.tag, QStringLiteral("aInvNomer"));
    EXPECT_EQ(field.format, QStringLiteral("DecimalExt"));
    EXPECT_EQ(field.alignment, 1);
    EXPECT_TRUE(field.italic);
    EXPECT_TRUE(field.underline);
    EXPECT_EQ(field.foreColor, 255);
    ASSERT_EQ(doc.images.size(), 1);
    EXPECT_EQ(doc.images.at(0).band, TemplateBand::Footer);
    EXPECT_EQ(doc.images.at(0).path, QStringLiteral("/tmp/logo.png"));
    ASSERT_EQ(doc.barcodes.size(), 1);
    const TemplateBarcode& bc = doc.barcodes.at(0);
    EXPECT_EQ(bc.typeName, QStringLiteral("Code128"));
    EXPECT_EQ(bc.token, QStringLiteral("aInvNomer"));
    EXPECT_EQ(bc.code, QStringLiteral("12345"));
    EXPECT_EQ(bc.caption, QStringLiteral("Number"));
    EXPECT_EQ(bc.orientation, 50);
    ASSERT_EQ(doc.shapes.size(), 1);
    EXPECT_EQ(doc.shapes.at(0).outline, 4);
    EXPECT_EQ(doc.shapes.at(0).borderWidth, 2);
    ASSERT_EQ(doc.lines.size(), 1);
    EXPECT_EQ(doc.lines.at(0).band, TemplateBand::ItemHead);
    EXPECT_EQ(doc.lines.at(0).x2, 8600);
}

// Both the line-feed-only form and a UTF-8 form with a byte-order mark must read to the same
// design, and both are written back as the golden CRLF, Windows-1252 bytes.
TEST(TemplateFile, LineFeedAndUtf8FormsReadToTheSameDesign)
{
    const QByteArray bytes = golden();
    QByteArray lf = bytes;
    lf.replace("\r\n", "\n");
    EXPECT_EQ(parsed(lf).serialize(), bytes);
    // Each golden byte is taken as a Latin-1 character and re-encoded as UTF-8 behind the
    // byte-order mark.
    const QByteArray utf8 = "\xEF\xBB\xBF" + QString::fromLatin1(bytes).toUtf8();
    EXPECT_EQ(parsed(utf8).serialize(), bytes);
}

TEST(TemplateFile, IconvReadsTheGoldenFileAsWindows1252)
{
    REQUIRE_TOOL("iconv");
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("WINDOWS-1252"), QStringLiteral("-t"),
                                          QStringLiteral("UTF-8"),
                                          QStringLiteral(ZORVEL_SOURCE_DIR "/tests/templates/golden/invoice.dtm")});
    // Ten seconds at most, so a stuck iconv fails the test instead of hanging it.
    ASSERT_TRUE(iconv.waitForFinished(10000));
    const QString text = QString::fromUtf8(iconv.readAllStandardOutput());
    // This is the file form of the golden label text "a,b\r\nc", as a standard Windows-1252
    // decoder sees it.
    EXPECT_TRUE(text.contains(QStringLiteral("\"a~b\u00A6c\""))) << qPrintable(text);
    // The program's own decoder must agree with iconv over the whole file.
    EXPECT_EQ(text, Windows1252::decode(golden()));
}

// ---------------------------------------------------------------------------
// Reader and writer cases

TEST(TemplateFile, LabelTextIsEncodedInTheFileAndDecodedBack)
{
    TemplateDocument doc;
    TemplateText label;
    label.text = QStringLiteral("a,b\r\nc");
    doc.addLabel(label);
    const QByteArray bytes = doc.serialize();
    // These bytes are the label text in its file form; reading the output must restore the
    // original comma and line break.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("617E62A663")));
    EXPECT_EQ(parsed(bytes).labels.at(0).text, label.text);
}

TEST(TemplateFile, FontSizesAreWrittenWholeAndQuoted)
{
    TemplateDocument doc;
    TemplateText field;
    // A fraction in the font size is dropped on writing: 8.25 is written as "8", in quotes, and
    // reads back as 8.
    field.fontSize = 8.25;
    doc.addField(field);
    const QByteArray bytes = doc.serialize();
    EXPECT_TRUE(bytes.contains(",\"MS Sans Serif\",\"8\",")) << bytes.constData();
    EXPECT_EQ(parsed(bytes).fields.at(0).fontSize, 8);
}

TEST(TemplateFile, ElementsAreRenumberedInFileOrderAndUnknownRecordsSkipped)
{
    // Of these six lines only the two labels on picHead are kept: the "gadget" kind, the unknown
    // band, the line without a comma and the two-character line are all skipped without failing
    // the read.
    const QByteArray bytes = withRecords(
        "\"picHead\",\"label\",3,0,0,285,1515,0,0,\"norm\",\"norm\",\"Arial\",\"8\",\"first\",\"\",0,\"data\",\"norm\"\r\n"
        "\"picHead\",\"gadget\",1,0,0,285,1515\r\n"
        "\"picNowhere\",\"label\",9,0,0,285,1515,0,0,\"norm\",\"norm\",\"Arial\",\"8\",\"lost\",\"\",0,\"data\",\"norm\"\r\n"
        "no comma on this line\r\n"
        "ab\r\n"
        "\"picHead\",\"label\",7,0,0,285,1515,0,0,\"norm\",\"norm\",\"Arial\",\"8\",\"second\",\"\",0,\"data\",\"norm\"\r\n");
    const TemplateDocument doc = parsed(bytes);
    ASSERT_EQ(doc.labels.size(), 2);
    EXPECT_EQ(doc.labels.at(0).text, QStringLiteral("first"));
    EXPECT_EQ(doc.labels.at(1).text, QStringLiteral("second"));
    const QByteArray written = doc.serialize();
    // The numbers 3 and 7 read from the file are not kept; the writer numbers labels 1 and 2 in
    // the order they were read.
    EXPECT_TRUE(written.contains("\"picHead\",\"label\",1,"));
    EXPECT_TRUE(written.contains("\"picHead\",\"label\",2,"));
}

TEST(TemplateFile, ShortRecordsReadAsFarAsTheyGo)
{
    // 17 values: no underline word; a lone quote is an empty text, not a cut
    // out of range.
    const TemplateDocument doc = parsed(withRecords(
        "\"picHead\",\"field\",1,10,20,300,1600,0,255,\"bold\",\"italic\",\"Arial\",\"12\",\"Total\",\"aTotal\",1,\"\r\n"
        "\"picHead\",\"label\",1,10\r\n"));
    ASSERT_EQ(doc.fields.size(), 1);
    const TemplateText& f = doc.fields.at(0);
    EXPECT_FALSE(f.underline);
    EXPECT_TRUE(f.bold);
    EXPECT_EQ(f.fontSize, 12);
    EXPECT_EQ(f.tag, QStringLiteral("aTotal"));
    // Value 16 is the alignment 1 and value 17 is the lone quote, so the format reads as empty.
    EXPECT_EQ(f.format, QString());
    ASSERT_EQ(doc.labels.size(), 1);
    EXPECT_EQ(doc.labels.at(0).top, 10);
    // The four-value label keeps every default past its top, such as width 1515 and the font name
    // below.
    EXPECT_EQ(doc.labels.at(0).width, 1515); // the new label's size
    EXPECT_EQ(doc.labels.at(0).fontName, QStringLiteral("MS Sans Serif"));
}

TEST(TemplateFile, AnImagePathWithCommasReadsWhole)
{
    const TemplateDocument doc =
        parsed(withRecords("\"picFooter\",\"image\",1,0,0,900,900,\"C:\\a,b\\logo.jpg\"\r\n"));
    ASSERT_EQ(doc.images.size(), 1);
    EXPECT_EQ(doc.images.at(0).path, QStringLiteral("C:\\a,b\\logo.jpg"));
    EXPECT_EQ(doc.images.at(0).height, 900);
}

TEST(TemplateFile, NumbersOutOfBoundsTakeTheDefault)
{
    // Label 1 has top and left just past the bounds, text for a height, an overflowing width and
    // font size 900, so all five take defaults. Label 2 sits exactly on the bounds, has halves to
    // round and colors just past and exactly at the 32-bit limits.
    const TemplateDocument doc = parsed(withRecords(
        "\"picHead\",\"label\",1,5000000,-1000001,abc,1e400,0,0,\"norm\",\"norm\",\"Arial\",\"900\",\"x\",\"\",0,\"data\",\"norm\"\r\n"
        "\"picHead\",\"label\",2,1000000,-1000000,12.5,13.5,2147483648,-2147483648,\"norm\",\"norm\",\"Arial\",\"0\",\"y\",\"\",0,\"data\",\"norm\"\r\n"));
    ASSERT_EQ(doc.labels.size(), 2);
    const TemplateText& a = doc.labels.at(0);
    EXPECT_EQ(a.top, 0);
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(a.height, 285);
    EXPECT_EQ(a.width, 1515);
    EXPECT_EQ(a.fontSize, 8.25);
    const TemplateText& b = doc.labels.at(1);
    // The bounds are inclusive: 1000000 and -1000000 are kept.
    EXPECT_EQ(b.top, 1000000);
    EXPECT_EQ(b.left, -1000000);
    EXPECT_EQ(b.height, 12);  // halves to even
    EXPECT_EQ(b.width, 14);
    EXPECT_EQ(b.backColor, -2147483643); // above 32 bits: the default
    // The lowest 32-bit value is kept, unlike the color one past the top.
    EXPECT_EQ(b.foreColor, std::numeric_limits<int32_t>::min());
    // Font size 0 is refused like 900 and takes the default.
    EXPECT_EQ(b.fontSize, 8.25);
}

TEST(TemplateFile, AFileAbove4MiBIsRefusedByName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Huge.dtm"));
    // Five MiB of filler after valid headers puts the file over the 4 MiB limit.
    testFile::put(path, withRecords(QByteArray(5 * 1024 * 1024, 'x')));
    TemplateDocument doc;
    // A kind set before the load shows that a refused load still clears the document.
    doc.kind = QStringLiteral("old");
    const auto r = doc.load(path);
    EXPECT_EQ(r.status, TemplateDocument::ReadStatus::Refused);
    // The message names the file so the user can tell which template was refused.
    EXPECT_TRUE(r.message.contains(QStringLiteral("Huge.dtm"))) << qPrintable(r.message);
    EXPECT_TRUE(doc.kind.isEmpty());
}

TEST(TemplateFile, MissingFileAndFifoGiveNoDesignAndNoHang)
{
    QTemporaryDir dir;
    TemplateDocument doc;
    EXPECT_EQ(doc.load(dir.filePath(QStringLiteral("none.dtm"))).status, TemplateDocument::ReadStatus::Missing);
    const QString fifo = dir.filePath(QStringLiteral("pipe.dtm"));
    // Opening a FIFO for reading could block, so load must refuse it without reading, and refuse a
    // directory the same way.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(doc.load(fifo).status, TemplateDocument::ReadStatus::Refused);
    EXPECT_EQ(doc.load(dir.path()).status, TemplateDocument::ReadStatus::Refused);
}

TEST(TemplateFile, LabelModeRefusesADocumentTemplate)
{
    TemplateDocument doc;
    // The golden file is an Invoice, so reading it in Product label mode is refused and nothing of
    // it is kept.
    const auto r = doc.parse(golden(), QStringLiteral("Product"));
    EXPECT_EQ(r.status, TemplateDocument::ReadStatus::NotLabelTemplate);
    EXPECT_EQ(r.message, QStringLiteral("It is not label template"));
    EXPECT_TRUE(doc.labels.isEmpty());
    EXPECT_EQ(doc.band(TemplateBand::Head).height, 0);
    // A label template reads in document mode, and in its own label mode.
    const QByteArray product = withRecords("", "Product");
    // Document mode accepts a label template, a matching label kind accepts it, and another label
    // kind refuses it.
    EXPECT_EQ(doc.parse(product).status, TemplateDocument::ReadStatus::Ok);
    EXPECT_EQ(doc.parse(product, QStringLiteral("Product")).status, TemplateDocument::ReadStatus::Ok);
    EXPECT_EQ(doc.parse(product, QStringLiteral("CustomerLabel")).status,
              TemplateDocument::ReadStatus::NotLabelTemplate);
}

TEST(TemplateFile, HiddenElementsAreNotWrittenAndLeaveTheirNumber)
{
    TemplateDocument doc = parsed(golden());
    TemplateText second = doc.labels.at(0);
    second.text = QStringLiteral("kept");
    // The copy is appended after the golden label and so gets number 2.
    doc.addLabel(second);
    // Hiding the first label does not renumber the second; it is still written as label 2.
    doc.labels[0].visible = false;
    doc.shapes[0].visible = false;
    const QByteArray bytes = doc.serialize();
    EXPECT_FALSE(bytes.contains("a~b"));
    EXPECT_TRUE(bytes.contains("\"picHead\",\"label\",2,"));
    EXPECT_FALSE(bytes.contains("\"shape\""));
    // The hidden label is not counted among the head band's records.
    EXPECT_EQ(doc.recordsOn(TemplateBand::Head).size(), 3); // field, barcode, the second label
}

TEST(TemplateFile, TextOutsideWindows1252IsWrittenAsMarkedUtf8)
{
    TemplateDocument doc;
    TemplateText label;
    // Omega has no Windows-1252 code, so the whole file is written as UTF-8 behind a byte-order
    // mark and still reads back the same.
    label.text = QStringLiteral("\u03A9mega \u20AC");
    doc.addLabel(label);
    const QByteArray bytes = doc.serialize();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(parsed(bytes).labels.at(0).text, label.text);
    // The euro sign alone has a Windows-1252 code (80).
    doc.labels[0].text = QStringLiteral("\u20AC");
    // With only the euro sign the file stays Windows-1252 and holds the sign as a single byte.
    EXPECT_TRUE(doc.serialize().contains("\"\x80\""));
}

TEST(TemplateFile, ValuesThatWouldSplitARecordAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Invoice.dtm"));
    testFile::put(path, golden());
    struct Case {
        const char* what;
        // Each spoil puts a comma, quote or line break into a value written between separators,
        // where it would split or end the record.
        std::function<void(TemplateDocument&)> spoil;
    } cases[] = {
        {"picture path", [](TemplateDocument& d) { d.images[0].path = QStringLiteral("C:\\a,b\\logo.jpg"); }},
        {"font name", [](TemplateDocument& d) { d.fields[0].fontName = QStringLiteral("Bad\"Face"); }},
        {"font name", [](TemplateDocument& d) { d.barcodes[0].fontName = QStringLiteral("Two\nLines"); }},
        {"barcode text", [](TemplateDocument& d) { d.barcodes[0].code = QStringLiteral("1,2"); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so only one value is bad at a time.
        TemplateDocument doc = parsed(golden());
        c.spoil(doc);
        QString error;
        EXPECT_FALSE(doc.save(path, &error)) << c.what;
        // The error names the bad value, and the file already on disk is left as it was.
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.what))) << qPrintable(error);
        EXPECT_EQ(testFile::bytes(path), golden());
    }
}

TEST(TemplateFile, AFailedSaveLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    TemplateDocument doc = parsed(golden());
    doc.labels[0].text = QStringLiteral("changed");
    QString error;
    // A path through missing folders fails, and the error names the file.
    EXPECT_FALSE(doc.save(dir.filePath(QStringLiteral("no/such/folder/Invoice.dtm")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Invoice.dtm"))) << qPrintable(error);

    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Invoice.dtm");
    testFile::put(path, golden());
    // The folder is made read-only so the file cannot be replaced, then made writable again before
    // any check so the temporary folder can be removed.
    chmod(folder.toLocal8Bit().constData(), 0555);
    const bool refused = !doc.save(path);
    chmod(folder.toLocal8Bit().constData(), 0755);
    if (geteuid() != 0) { // the superuser writes into read-only folders
        EXPECT_TRUE(refused);
    }
    // The old bytes are checked only when the save was actually refused.
    if (refused) {
        EXPECT_EQ(testFile::bytes(path), golden());
    }

    // Once the folder is writable again the same document saves, and the changed text reads back.
    ASSERT_TRUE(doc.save(path, &error)) << qPrintable(error);
    EXPECT_EQ(parsed(testFile::bytes(path)).labels.at(0).text, QStringLiteral("changed"));
}

TEST(TemplateFile, ShapesAndLinesKeepSinglePrecisionPositions)
{
    TemplateDocument doc;
    TemplateLine line;
    line.top = 12.5;
    line.left = 0.1;
    line.x1 = 100;
    doc.addLine(line);
    const QByteArray bytes = doc.serialize();
    // Positions are written in single precision, so 12.5 and 0.1 appear as typed and not as long
    // double-precision digits.
    EXPECT_TRUE(bytes.contains("\"line\",1,12.5,0.1,0,0,100,180,1512,180,1,1,0,\"\"")) << bytes.constData();
    EXPECT_EQ(parsed(bytes).serialize(), bytes);
}

}
