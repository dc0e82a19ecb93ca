#include "printing/barcodepainter.h"
#include "printing/pagerenderer.h"
#include "printtesttools.h"
#include "testenv.h"
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// "ZRV-4711" in Code 128 (start B, set C for "4711", check character, stop).
const QString kCode128 = QStringLiteral(
    "1101001000011101100010110001011101110101100010011011100101110111101000111011011000100100100010111101100011101011");
// EAN-13 of 590123412345 with its check digit 7: guards, 12 digits of 7 modules.
const QString kEan13 = QStringLiteral("10100010110100111011001100100110111101001110101010110011011011001000010101110010011101"
                                      "000100101");

QString quiet(const QString& modules)
{
    return QString(10, QLatin1Char('0')) + modules + QString(10, QLatin1Char('0'));
}

BarcodeItem code128(int orientation)
{
    BarcodeItem b;
    b.Page = 1;
    b.Left = 720;
    b.Top = 720;
    b.Width = orientation == 50 ? 4320 : 1440;
    b.Height = orientation == 50 ? 1440 : 4320;
    b.Orientation = orientation;
    b.TypeName = QStringLiteral("Code128");
    b.Data = QStringLiteral("ZRV-4711");
    b.Modules = quiet(kCode128);
    b.HumanText = b.Data;
    b.FontName = QStringLiteral("Arial");
    b.FontSize = 8;
    return b;
}

QImage drawAlone(const BarcodeItem& item, double dpi, double zoom, const QSizeF& page)
{
    DisplayList list;
    list.addBarcode(item);
    PageRenderer renderer(list);
    renderer.setPageSize(page);
    renderer.setZoom(zoom);
    return renderer.pageImage(1, dpi);
}

// Lengths of the runs of equal colour along a row (or column), from the first
// dark dot to the last.
QList<int> runs(const QImage& image, int fixed, bool alongRow)
{
    const int n = alongRow ? image.width() : image.height();
    QList<int> out;
    bool started = false, dark = false;
    for (int i = 0; i < n; ++i) {
        // Turned codes read upwards from the bottom.
        const QRgb c = alongRow ? image.pixel(i, fixed) : image.pixel(fixed, image.height() - 1 - i);
        const bool d = printTest::isDark(c);
        if (!started) {
            if (!d)
                continue;
            started = true;
            dark = true;
            out.append(0);
        }
        if (d != dark) {
            out.append(0);
            dark = d;
        }
        ++out.last();
    }
    while (!out.isEmpty() && out.size() % 2 == 0)
        out.removeLast(); // trailing light run up to the edge
    return out;
}

QList<int> moduleRuns(const QString& modules, int dot)
{
    QList<int> out;
    const QString core = modules.mid(modules.indexOf(QLatin1Char('1')));
    QChar last;
    for (QChar m : core.left(core.lastIndexOf(QLatin1Char('1')) + 1)) {
        if (m != last)
            out.append(0);
        out.last() += dot;
        last = m;
    }
    return out;
}
}

class BarcodeScanTest : public ::testing::TestWithParam<int> {};

// Drawn at 300 dpi, standing or turned, a scanner reads the code back.
TEST_P(BarcodeScanTest, ScannerReadsTheCodeDrawnAt300Dpi)
{
    REQUIRE_TOOL("zbarimg");
    const int orientation = GetParam();
    const QImage image = drawAlone(code128(orientation), 300, 1, QSizeF(5760, 5760));
    const QString png = QDir(testOutputDir()).filePath(QStringLiteral("code128-%1.png").arg(orientation));
    ASSERT_TRUE(image.save(png));
    int status = -1;
    const QByteArray out = printTest::run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png},
                                          &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.trimmed(), QByteArray("ZRV-4711"));
}

INSTANTIATE_TEST_SUITE_P(Orientations, BarcodeScanTest, ::testing::Values(50, 51));

struct DotCase {
    double dpi;
    double zoom;
    int orientation;
};

void PrintTo(const DotCase& c, std::ostream* os)
{
    *os << c.dpi << " dpi zoom " << c.zoom << " orientation " << c.orientation;
}

class BarcodeDotsTest : public ::testing::TestWithParam<DotCase> {};

// Every module is the same whole number of device dots, at least one, and
// the code starts at the item's left (or bottom) edge.
TEST_P(BarcodeDotsTest, ModulesAreWholeDotsAndAtLeastOne)
{
    const DotCase c = GetParam();
    BarcodeItem item = code128(c.orientation);
    const double perTwip = c.zoom * c.dpi / 1440;
    // Room for the code even where modules must grow to one dot (a turned
    // code grows upwards from its bottom edge).
    const double room = 2 * item.Modules.size() / perTwip;
    if (c.orientation != 50)
        item.Top += room;
    const double side = std::max({5760.0, 1440 + room, item.Top + item.Height + 720.0});
    const QImage image = drawAlone(item, c.dpi, c.zoom, QSizeF(side, side));
    const bool up = c.orientation == 50;
    const long span = std::lround((up ? item.Width : item.Height) * perTwip);
    const int dot = std::max(1, int(span / item.Modules.size()));
    // Across the middle of the bars, away from the digits.
    const int fixed = up ? int((item.Top + 300) * perTwip) : int((item.Left + 300) * perTwip);
    EXPECT_EQ(runs(image, fixed, up), moduleRuns(item.Modules, dot));

    const QString firstDark = item.Modules.left(item.Modules.indexOf(QLatin1Char('1')));
    if (up) {
        int x = 0;
        while (!printTest::isDark(image.pixel(x, fixed)))
            ++x;
        EXPECT_EQ(x, std::lround(item.Left * perTwip) + firstDark.size() * dot);
    } else {
        int y = image.height() - 1;
        while (!printTest::isDark(image.pixel(fixed, y)))
            --y;
        EXPECT_EQ(y + 1, std::lround((item.Top + item.Height) * perTwip) - firstDark.size() * dot);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, BarcodeDotsTest,
                         ::testing::Values(DotCase{300, 1, 50}, DotCase{600, 1, 50}, DotCase{96, 1, 50},
                                           DotCase{96, 0.5, 50}, DotCase{96, 0.1, 50}, DotCase{300, 1, 51},
                                           DotCase{96, 0.25, 51}));

struct LengthCase {
    const char* type;
    const char* textMode;
    float fontSize;
    float height;
    double bars; // twips
};

void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << c.type << " mode \"" << c.textMode << "\" size " << c.fontSize;
}

class BarLengthTest : public ::testing::TestWithParam<LengthCase> {};

// At 1440 dpi one dot is one twip, so the drawn bars show their lengths.
TEST_P(BarLengthTest, BarsLeaveRoomForTheTextAndGuardsReachATenthFurther)
{
    const LengthCase c = GetParam();
    BarcodeItem item;
    item.Page = 1;
    item.Left = 100;
    item.Top = 100;
    item.Width = 2850;
    item.Height = c.height;
    item.TypeName = QString::fromLatin1(c.type);
    item.TextMode = QString::fromLatin1(c.textMode);
    item.FontSize = c.fontSize;
    item.Modules = kEan13; // 95 modules: 30 dots each
    ASSERT_EQ(kEan13.size(), 95);
    EXPECT_DOUBLE_EQ(BarcodePainter(item).barLength(), c.bars);

    const QImage image = drawAlone(item, 1440, 1, QSizeF(3200, c.height + 400));
    const bool ean = qstricmp(c.type, "EAN13") == 0;
    const int guard = ean ? int(std::nearbyint(0.1 * c.bars)) : 0;
    // Bar k's first column, counting bars as they begin.
    int bar = 0;
    for (int m = 0; m < kEan13.size(); ++m) {
        if (kEan13[m] != QLatin1Char('1') || (m > 0 && kEan13[m - 1] == QLatin1Char('1')))
            continue;
        ++bar;
        const int x = 100 + m * 30 + 15;
        int length = 0;
        for (int y = 100; y < image.height() && printTest::isDark(image.pixel(x, y)); ++y)
            ++length;
        const bool isGuard = bar == 1 || bar == 2 || bar == 15 || bar == 16 || bar == 29 || bar == 30;
        EXPECT_EQ(length, c.bars + (isGuard ? guard : 0)) << "bar " << bar;
    }
    EXPECT_EQ(bar, 30);
}

INSTANTIATE_TEST_SUITE_P(Symbols, BarLengthTest,
                         ::testing::Values(LengthCase{"EAN13", "", 10, 2000, 1680},
                                           LengthCase{"ean13", "R1", 10, 2000, 1800},
                                           LengthCase{"CODE39", "R1", 10, 2000, 2000},
                                           LengthCase{"Code128", "", 10, 2000, 1680},
                                           LengthCase{"Code128", "", 5, 2000, 1800}));

namespace {
struct PdfGlyph {
    double x, y;
    QString text;
};

QList<PdfGlyph> glyphs(const QString& pdf)
{
    QList<PdfGlyph> out;
    const QString xml = QString::fromUtf8(
        printTest::run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" [^>]*>([^<]*)</word>)re"));
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return out;
}

QString writeBarcodePdf(const BarcodeItem& item, const QString& name)
{
    const QString pdf = QDir(testOutputDir()).filePath(name);
    DisplayList list;
    list.addBarcode(item);
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1440);
    PageRenderer renderer(list);
    QPainter painter(&writer);
    renderer.drawPage(painter, 1);
    return pdf;
}
}

// The characters of a plain code stand under the bars, evenly spaced at a
// width / (count + 2) from one step in.
TEST(BarcodeTextTest, CharactersOfOtherCodesAreSpreadEvenlyUnderTheBars)
{
    REQUIRE_TOOL("pdftotext");
    BarcodeItem item = code128(50);
    item.HumanText = QStringLiteral("ABCDEF");
    item.FontSize = 10;
    const QList<PdfGlyph> read = glyphs(writeBarcodePdf(item, QStringLiteral("code128-text.pdf")));
    ASSERT_EQ(read.size(), 6);
    const double step = item.Width / 8.0;
    const double bars = BarcodePainter(item).barLength();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(read[i].text, item.HumanText.mid(i, 1));
        EXPECT_NEAR(read[i].x, (item.Left + step * (i + 1)) / 20, 0.5);
        EXPECT_NEAR(read[i].y, (item.Top + bars) / 20, 0.5);
    }

    item.TextMode = QStringLiteral(" R1 ");
    EXPECT_TRUE(glyphs(writeBarcodePdf(item, QStringLiteral("code128-hidden.pdf"))).isEmpty());
}

// EAN-13: the leading digit stands 7 × size left of the code; the other
// digits sit between the guard bars, their tops at the bar length.
TEST(BarcodeTextTest, Ean13DigitsAreGroupedBetweenTheGuards)
{
    REQUIRE_TOOL("pdftotext");
    BarcodeItem item;
    item.Page = 1;
    item.Left = 1440;
    item.Top = 1440;
    item.Width = 2850; // 30 twips per module at 1440 dpi
    item.Height = 2000;
    item.TypeName = QStringLiteral("EAN13");
    item.Modules = kEan13;
    item.HumanText = QStringLiteral("5901234123457");
    item.FontName = QStringLiteral("Arial");
    item.FontSize = 10;
    const QList<PdfGlyph> read = glyphs(writeBarcodePdf(item, QStringLiteral("ean13-text.pdf")));
    ASSERT_EQ(read.size(), 13);
    // Where bar k's run, with the spaces after it, ends along the code.
    double p[40] = {};
    int bars = 0;
    for (int i = 0; i < kEan13.size(); ++i) {
        if (kEan13[i] == QLatin1Char('1') && (i == 0 || kEan13[i - 1] == QLatin1Char('0')))
            ++bars;
        p[bars] = (i + 1) * 30.0;
    }
    const double p2 = p[2], p3 = p[3], p15 = p[15], p16 = p[16], p17 = p[17], p29 = p[29];
    const double s1 = std::lrint(p15 - p3) / 6, s2 = std::lrint(p29 - p17) / 6;
    EXPECT_NEAR(read[0].x, (item.Left - 70) / 20, 0.5);
    for (int i = 2; i <= 13; ++i) {
        const double x = i <= 7 ? p2 + s1 * (i - 2) - 20 : p16 + s2 * (i - 8);
        EXPECT_EQ(read[i - 1].text, item.HumanText.mid(i - 1, 1));
        EXPECT_NEAR(read[i - 1].x, (item.Left + x) / 20, 0.5) << "digit " << i;
        EXPECT_NEAR(read[i - 1].y, (item.Top + 1680) / 20, 0.5) << "digit " << i;
    }
}
