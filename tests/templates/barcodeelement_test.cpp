#include "fakes.h"
#include "labelscan.h"
#include "testenv.h"
#include "printing/barcodepainter.h"
#include "templates/templatebarcodes.h"
#include "templates/templatedesign.h"
#include "templates/ui/templateelementitem.h"
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

// The designer's barcode element as it draws: bar lengths, digits hidden or
// shown, and symbols a scanner reads off a 300-dpi drawing.
namespace {

constexpr double kDots = 300.0 / 1440.0; // dots per twip at 300 dpi
constexpr int kMargin = 80;              // white dots around the element

TemplateBarcode barcode(const char* type, const char* code, double width, double height, int orientation = 50)
{
    TemplateBarcode e = TemplateDesign::barcodePattern();
    e.typeName = QString::fromLatin1(type);
    e.code = QString::fromLatin1(code);
    e.width = width;
    e.height = height;
    e.orientation = orientation;
    return e;
}

// The element drawn by the designer's item into a white 300-dpi image, its
// corner at (kMargin, kMargin).
QImage draw(const TemplateBarcode& e)
{
    QImage image(int(e.width * kDots) + 2 * kMargin, int(e.height * kDots) + 2 * kMargin, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMetre = qRound(300 / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    TemplateElementItem item(TemplateElementKind::Barcode);
    item.setBarcode(e);
    QPainter p(&image);
    p.translate(kMargin, kMargin);
    p.scale(kDots, kDots);
    item.paint(&p, nullptr, nullptr);
    return image;
}

bool black(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// The lengths of the bars of a standing code: black dots in each column,
// counted from the element's top edge, for the columns that have any.
std::set<int> barLengths(const QImage& image, int height)
{
    std::set<int> lengths;
    for (int x = 0; x < image.width(); ++x) {
        int run = 0;
        while (run < height && black(image, x, kMargin + run))
            ++run;
        if (run > 0)
            lengths.insert(run);
    }
    return lengths;
}

bool anyBlack(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (black(image, x, y))
                return true;
    return false;
}

}

TEST(BarcodeElement, BarLengthLeavesRoomForTheDigitsOrFillsTheElement)
{
    const struct {
        const char* type;
        const char* marker;
        double fontSize;
        double height;
        int orientation;
        double bars;
    } cases[] = {
        // 7.8 pt digits take 7.8 × 32 = 249.6 twips, more than a tenth of 1440
        {"Code39", "", 7.8, 1440, 50, 1190},  // 1440 − 249.6 = 1190.4
        {"EAN13", "", 7.8, 1440, 50, 1190},
        // ... and less than a tenth of 3000: the bars take 90 %
        {"Code39", "", 7.8, 3000, 50, 2700},
        // digits hidden: the whole height, EAN and UPC keeping a tenth for guards
        {"Code39", "R1", 7.8, 1440, 50, 1440},
        {"Code128", "R1", 7.8, 1441, 50, 1441},
        {"EAN13", "R1", 7.8, 1440, 50, 1296},
        {"EAN8", "R1", 7.8, 1440, 50, 1296},
        {"UPCA", "R1", 7.8, 1440, 50, 1296},
        {"UPCE", "R1", 7.8, 1440, 50, 1296},
        // turned: measured across the element's width
        {"Code39", "", 7.8, 1440, 51, 750},  // width 1000: 750.4
        {"Code39", "R1", 10, 1440, 51, 1000},
    };
    for (const auto& c : cases) {
        TemplateBarcode e = barcode(c.type, "1", 1000, c.height, c.orientation);
        e.textMarker = QString::fromLatin1(c.marker);
        e.fontSize = c.fontSize;
        const BarcodeItem item = TemplateBarcodes::BarcodeItemOf(e);
        EXPECT_EQ(BarcodePainter(item).barLength(), c.bars) << c.type << " " << c.marker << " " << c.height;
    }
}

TEST(BarcodeElement, HiddenDigitsLetCode39FillTheHeightAndEan13NinetyPercent)
{
    // 1440 twips are 300 dots.
    TemplateBarcode code39 = barcode("Code39", "CODE39", 3000, 1440);
    code39.textMarker = QStringLiteral("R1");
    EXPECT_EQ(barLengths(draw(code39), 300), (std::set<int>{300}));

    // 90 % is 1296 twips (270 dots); the guard bars a tenth more, 1426 (297).
    TemplateBarcode ean13 = barcode("EAN13", "123456789012", 3000, 1440);
    ean13.textMarker = QStringLiteral("R1");
    EXPECT_EQ(barLengths(draw(ean13), 300), (std::set<int>{270, 297}));

    // With the digits shown the bars end 249.6 twips above the bottom edge:
    // 1190 twips, 248 dots; the digits below them are not bars.
    const QImage shown = draw(barcode("Code39", "CODE39", 3000, 1440));
    EXPECT_EQ(*barLengths(shown, 300).rbegin(), 248);
}

TEST(BarcodeElement, AnElementWithoutSymbologyOrWithARefusedCodeIsAnEmptyBoxAndSaysNothing)
{
    Fakes fakes;
    EXPECT_FALSE(anyBlack(draw(barcode("", "12345", 3000, 1440))));
    EXPECT_FALSE(anyBlack(draw(barcode("EAN13", "12AB", 3000, 1440))));
    EXPECT_TRUE(anyBlack(draw(barcode("Code39", "12345", 3000, 1440))));
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

// The designer's placement of the digits, unclipped: every digit within the
// element, the leading one in the quiet zone before the first bar.
TEST(BarcodeElement, TheLeadingDigitStandsInsideTheElement)
{
    const struct {
        const char* type;
        const char* code;
    } cases[] = {{"EAN13", "123456789012"}, {"UPCA", "03600029145"}, {"UPCE", "0123456"}};
    for (const auto& c : cases) {
        for (int orientation : {50, 51}) {
            const bool standing = orientation == 50;
            const TemplateBarcode e = standing ? barcode(c.type, c.code, 3000, 1440, orientation)
                                               : barcode(c.type, c.code, 1440, 3000, orientation);
            TemplateElementItem element(TemplateElementKind::Barcode);
            element.setBarcode(e);
            const BarcodeItem& item = element.barcode();
            QImage image(int(e.width * kDots) + 2 * kMargin, int(e.height * kDots) + 2 * kMargin,
                         QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter p(&image);
                BarcodePainter(item).draw(p, QTransform::fromTranslate(kMargin, kMargin), kDots, kDots);
            }
            const QRect box(kMargin, kMargin, int(e.width * kDots), int(e.height * kDots));
            const long along = std::lround((standing ? e.width : e.height) * kDots);
            const int quiet = int(item.Modules.indexOf(u'1') * (along / item.Modules.size()));
            int inQuietZone = 0;
            int outside = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    if (!black(image, x, y))
                        continue;
                    if (!box.contains(x, y))
                        ++outside;
                    else if (standing ? x < box.left() + quiet : y > box.bottom() - quiet)
                        ++inQuietZone;
                }
            EXPECT_EQ(outside, 0) << c.type << " " << orientation;
            EXPECT_GT(inQuietZone, 0) << c.type << " " << orientation;
        }
    }
}

struct ScanCase {
    const char* type;
    const char* code;
    const char* read;
};

class BarcodeElementScan : public ::testing::TestWithParam<std::tuple<ScanCase, int>> {};

TEST_P(BarcodeElementScan, ScannerReadsTheDesignersDrawing)
{
    REQUIRE_TOOL(QStringLiteral("zbarimg"));
    const auto& [c, orientation] = GetParam();
    // About 53 × 26 mm, turned on its side for orientation 51.
    const double along = 3000;
    const double across = 1500;
    const TemplateBarcode e = orientation == 50 ? barcode(c.type, c.code, along, across, orientation)
                                                : barcode(c.type, c.code, across, along, orientation);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(scanImage(draw(e), dir.path()).join(u' ').toStdString(), c.read);
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, BarcodeElementScan,
    ::testing::Combine(::testing::Values(ScanCase{"EAN13", "123456789012", "1234567890128"},
                                         ScanCase{"Code39", "CODE39", "CODE39W"}, // with its check character
                                         ScanCase{"Code128", "Zorvel 128", "Zorvel 128"}),
                       ::testing::Values(50, 51)),
    [](const auto& info) {
        return QString::fromLatin1(std::get<0>(info.param).type).toStdString()
            + (std::get<1>(info.param) == 50 ? "Standing" : "Turned");
    });
