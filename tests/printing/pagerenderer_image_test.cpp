/*
 * Renders small display lists to images and checks where the ink lands against twip positions
 * scaled by zoom or device resolution. The cases cover placement at several zooms, pen widths,
 * which back colours paint a box, rounded-box corners, bad items and pages that draw nothing,
 * clipping to the page, and how named faces resolve and measure. Local helpers build boxes and
 * lines, compare the bounds of matching pixels with an expected rectangle within a tolerance, and
 * check an image for being all white. Each parameterized suite carries its case in a small struct
 * whose PrintTo names the case in failure messages.
 */
#include "printing/pagerenderer.h"
#include "printing/textmeasurer.h"
#include "printtesttools.h"
#include <QFontInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using printTest::boundsOf;

namespace {
constexpr int kRed = 0x0000FF; // RGB with red in the low byte
// With red in the low byte, blue takes the high byte.
constexpr int kBlue = 0xFF0000;

// At 96 dpi one screen pixel is 15 twips; at zoom z it is 15 / z twips.
QRectF scaled(double left, double top, double width, double height, double zoom)
{
    // For example, at zoom 2 a 1440-twip offset becomes 1440 * 2 / 15 = 192 pixels.
    const double k = zoom / 15.0;
    return QRectF(left * k, top * k, width * k, height * k);
}

void expectNear(const QRect& got, const QRectF& want, double tolerance)
{
    // A failed ASSERT returns only from this helper; the caller's later expectations still run.
    ASSERT_FALSE(got.isNull());
    EXPECT_NEAR(got.left(), want.left(), tolerance);
    EXPECT_NEAR(got.top(), want.top(), tolerance);
    // QRect's right() and bottom() are the last pixel inside, so adding 1 gives the outer edge
    // that QRectF's right() and bottom() report.
    EXPECT_NEAR(got.right() + 1, want.right(), tolerance);
    EXPECT_NEAR(got.bottom() + 1, want.bottom(), tolerance);
}

// A text item with no text, so only its back-colour fill can show.
TextItem box(int page, float left, float top, float width, float height, int backColor)
{
    TextItem t;
    t.Page = page;
    t.Left = left;
    t.Top = top;
    t.Width = width;
    t.Height = height;
    t.BackColor = backColor;
    return t;
}

LineItem line(int page, float x1, float y1, float x2, float y2, float width, int shape = 0, int colour = 0)
{
    LineItem l;
    l.Page = page;
    l.X1 = x1;
    l.Y1 = y1;
    l.X2 = x2;
    l.Y2 = y2;
    l.DrawWidth = width;
    // Shape 0 and colour 0 are the defaults; the shape field is 16 bits wide.
    l.Shape = static_cast<int16_t>(shape);
    l.Color = colour;
    return l;
}

bool allWhite(const QImage& image)
{
    // boundsOf gives a null rectangle when no pixel is other than white.
    return boundsOf(image, [](QRgb c) { return c != qRgb(255, 255, 255); }).isNull();
}
}

class ZoomTest : public ::testing::TestWithParam<double> {};

// The same page on screen at each zoom puts every item at its scaled place;
// only the items of the page drawn appear.
TEST_P(ZoomTest, ItemsSitAtTheirScaledPlaces)
{
    const double zoom = GetParam();
    DisplayList list;
    // This page-1 box lies inside the page area, so if it were drawn it would widen the red bounds
    // checked below.
    list.addText(box(1, 9000, 12000, 1000, 1000, kRed)); // another page: must not show
    list.addText(box(2, 1440, 1440, 2880, 720, kRed));
    list.addLine(line(2, 3000, 4000, 6000, 6000, 1, 1, kBlue));
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(Qt::green);
    PictureItem picture;
    picture.Page = 2;
    picture.Left = 7200;
    picture.Top = 1440;
    picture.Width = 1440;
    picture.Height = 2160;
    picture.Picture = std::make_shared<PictureHolder>(green);
    list.addPicture(picture);
    TextItem word;
    word.Page = 2;
    word.Left = 1440;
    word.Top = 8000;
    word.FontName = QStringLiteral("Arial");
    word.FontSize = 12;
    word.Text = QStringLiteral("Zoom");
    list.addText(word);

    PageRenderer renderer(list);
    renderer.setPageSize(QSizeF(12240, 15840));
    renderer.setZoom(zoom);
    const QImage image = renderer.pageImage(2);
    // 12240 and 15840 twips are 816 by 1056 screen pixels at zoom 1; at zoom 0.5 that is 408 by
    // 528.
    EXPECT_EQ(image.width(), std::ceil(816 * zoom));
    EXPECT_EQ(image.height(), std::ceil(1056 * zoom));

    // At zoom 1 the red box spans pixels 96 to 288 across and 96 to 144 down.
    expectNear(boundsOf(image, printTest::isRed), scaled(1440, 1440, 2880, 720, zoom), 1);
    expectNear(boundsOf(image, printTest::isGreen), scaled(7200, 1440, 1440, 2160, zoom), 1);
    // A one-pixel outline straddles its corners by half a pixel.
    expectNear(boundsOf(image, printTest::isBlue), scaled(3000, 4000, 3000, 2000, zoom), 1.5);

    // The word's ink: its left edge and cap top at their scaled places, its
    // width the measured width scaled (less the side bearings).
    const QRect ink = boundsOf(image, [](QRgb c) {
        // Dark, nearly grey pixels are the word's ink; the red, green and blue items fail the
        // channel-difference checks.
        return qGray(c) < 160 && std::abs(qRed(c) - qGreen(c)) < 30 && std::abs(qGreen(c) - qBlue(c)) < 30;
    });
    ASSERT_FALSE(ink.isNull());
    const TextMeasurer measure;
    const QFont font = TextMeasurer::font(word);
    // The baseline sits one ascent below Top, and the ink of capitals starts one cap height above
    // it.
    const double capTop = word.Top + measure.ascent(font) - QFontMetricsF(font).capHeight();
    EXPECT_NEAR(ink.left(), 1440 * zoom / 15, 1.5);
    EXPECT_NEAR(ink.top(), capTop * zoom / 15, 1.5);
    // The side bearings scale with the zoom, so the allowed difference grows with it.
    EXPECT_NEAR(ink.width(), measure.width(word) * zoom / 15, 2 + 2 * zoom);
}

INSTANTIATE_TEST_SUITE_P(Screen, ZoomTest, ::testing::Values(0.5, 1.0, 2.0));

// The pen width in the item's units, the zoom, and how many dark pixels a one-pixel column across
// the line should hold.
struct WidthCase {
    float drawWidth;
    double zoom;
    int pixels;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << "width " << c.drawWidth << " zoom " << c.zoom; }

class LineWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(LineWidthTest, PenIsTheWholePartOfWidthTimesZoomAndAtLeastOnePixel)
{
    const WidthCase c = GetParam();
    DisplayList list;
    list.addLine(line(1, 1500, 1500, 6000, 1500, c.drawWidth));
    PageRenderer renderer(list);
    renderer.setPageSize(QSizeF(7200, 3000));
    renderer.setZoom(c.zoom);
    const QImage image = renderer.pageImage(1);
    // The column at 3000 twips is well inside the line, which runs from 1500 to 6000; at zoom 1.5
    // it is pixel 300.
    const int column = static_cast<int>(3000 * c.zoom / 15);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        dark += printTest::isDark(image.pixel(column, y)) ? 1 : 0;
    EXPECT_EQ(dark, c.pixels);
}

// Width times zoom: 2 gives 2, 3 gives 3, 1.5 gives 1, and 0.5 is raised to 1; width 0 still draws
// one pixel, and width 1 at zoom 2 gives 2.
INSTANTIATE_TEST_SUITE_P(Widths, LineWidthTest,
                         ::testing::Values(WidthCase{2, 1, 2}, WidthCase{2, 1.5, 3}, WidthCase{2, 0.75, 1},
                                           WidthCase{2, 0.25, 1}, WidthCase{0, 1, 1}, WidthCase{1, 2, 2}));

TEST(PageRendererImageTest, OneScreenPixelOfPenIsOneScreenPixelOnAFinerDevice)
{
    DisplayList list;
    list.addLine(line(1, 1500, 1500, 6000, 1500, 2));
    PageRenderer renderer(list);
    renderer.setPageSize(QSizeF(7200, 3000));
    // At 288 dpi one twip is 0.2 dots, so column 600 is again at 3000 twips; a two-pixel pen
    // becomes 2 * 3 = 6 dots.
    const QImage image = renderer.pageImage(1, 288); // three dots per screen pixel
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        dark += printTest::isDark(image.pixel(600, y)) ? 1 : 0;
    EXPECT_EQ(dark, 6);
}

struct BackCase {
    int colour;
    bool drawn;
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << "colour " << c.colour; }

class BackColorTest : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackColorTest, BoxIsDrawnOnlyForColoursAboveZeroOtherThanWhite)
{
    const BackCase c = GetParam();
    DisplayList list;
    list.addText(box(1, 1500, 1500, 3000, 1500, c.colour));
    PageRenderer renderer(list);
    renderer.setPageSize(QSizeF(7200, 4500));
    const QImage image = renderer.pageImage(1);
    const QRect painted = boundsOf(image, [](QRgb p) { return p != qRgb(255, 255, 255); });
    if (c.drawn) {
        expectNear(painted, QRectF(100, 100, 200, 100), 0.5);
        // The box spans dots 100 to 300 across and 100 to 200 down, so (200, 150) is its middle
        // and must carry the mapped colour exactly.
        EXPECT_EQ(image.pixel(200, 150), PageRenderer::rgbColor(c.colour).rgb());
    } else {
        EXPECT_TRUE(painted.isNull());
    }
}

// 0, 16777215 (0xFFFFFF, white) and the negative values draw nothing; 255, red in the low byte,
// and pure green are filled.
INSTANTIATE_TEST_SUITE_P(Colours, BackColorTest,
                         ::testing::Values(BackCase{0, false}, BackCase{16777215, false}, BackCase{-1, false},
                                           BackCase{-2147483634, false}, BackCase{255, true},
                                           BackCase{0x00FF00, true}));

struct CornerCase {
    float x1, y1, x2, y2;
    double radius; // twips
};

void PrintTo(const CornerCase& c, std::ostream* os) { *os << "radius " << c.radius; }

class RoundedBoxTest : public ::testing::TestWithParam<CornerCase> {};

// The corner radius is an eighth of the box's height, whatever its width:
// the left side's first dark dot sits one radius below the top.
TEST_P(RoundedBoxTest, CornersFollowTheHeight)
{
    const CornerCase c = GetParam();
    DisplayList list;
    // Pen width 1 with shape 2, the rounded box whose corners are checked below.
    list.addLine(line(1, c.x1, c.y1, c.x2, c.y2, 1, 2));
    PageRenderer renderer(list);
    renderer.setPageSize(QSizeF(6000, 6000));
    const QImage image = renderer.pageImage(1, 288); // five twips per dot
    const int column = static_cast<int>(c.x1 / 5);
    int first = -1;
    for (int y = 0; y < image.height() && first < 0; ++y)
        if (printTest::isDark(image.pixel(column, y)))
            first = y;
    // The radius in dots: an 800-twip-high box gives 100 twips, or 20 dots, so the first dark dot
    // must lie between about 208 and 221, the top being at dot 200.
    const double r = c.radius / 5;
    ASSERT_GE(first, 0);
    // Near its end the arc runs within the pen's half width of the side.
    EXPECT_GE(first, c.y1 / 5 + r - std::sqrt(4 * r) - 3);
    EXPECT_LE(first, c.y1 / 5 + r + 1);
    // The rounded corner leaves the left side's column empty on the top row.
    EXPECT_FALSE(printTest::isDark(image.pixel(column, int(c.y1 / 5))));
    // The sides are there between the arcs.
    EXPECT_TRUE(printTest::isDark(image.pixel(int(c.x1 / 5), int((c.y1 + c.y2) / 10))));
}

// A wide, low box and a narrow, tall one: the radius follows each height, 800 / 8 and 4000 / 8
// twips.
INSTANTIATE_TEST_SUITE_P(Boxes, RoundedBoxTest,
                         ::testing::Values(CornerCase{1000, 1000, 5000, 1800, 100},
                                           CornerCase{1000, 1000, 1800, 5000, 500}));

// Each item here is unusable: pictures with an unreadable file, no holder, or zero width; texts of
// size zero, negative, tiny or NaN; an unknown line shape; and a barcode with nothing encoded.
TEST(PageRendererImageTest, BadItemsAndMissingPagesDrawNothing)
{
    QTemporaryDir dir;
    auto missing = std::make_shared<PictureHolder>();
    EXPECT_FALSE(missing->load(dir.filePath(QStringLiteral("no-such-logo.png"))));

    DisplayList list;
    PictureItem pic;
    pic.Page = 1;
    pic.Left = 100;
    pic.Top = 100;
    pic.Width = 2000;
    pic.Height = 2000;
    pic.Picture = missing;
    list.addPicture(pic);
    pic.Picture.reset(); // no holder at all
    list.addPicture(pic);
    QImage black(4, 4, QImage::Format_RGB32);
    black.fill(Qt::black);
    pic.Picture = std::make_shared<PictureHolder>(black);
    pic.Width = 0; // nothing to stretch into
    list.addPicture(pic);
    for (float size : {0.0f, -4.0f, 0.01f, std::nanf("")}) {
        TextItem t;
        t.Page = 1;
        t.Left = 500;
        t.Top = 500;
        t.FontName = QStringLiteral("Arial");
        t.FontSize = size;
        t.Text = QStringLiteral("Invisible");
        t.Align = 1;
        list.addText(t);
    }
    list.addLine(line(1, 100, 100, 3000, 3000, 2, 9)); // unknown shape
    BarcodeItem code;                                  // nothing encoded, no font
    code.Page = 1;
    code.Left = 200;
    code.Top = 200;
    code.Width = 2000;
    code.Height = 1000;
    code.HumanText = QStringLiteral("123");
    list.addBarcode(code);

    PageRenderer renderer(list);
    renderer.setPageSize(QSizeF(4000, 4000));
    EXPECT_TRUE(allWhite(renderer.pageImage(1)));
    // Page 0, negative pages and pages past the list are rendered blank rather than refused.
    for (int page : {0, 2, -1, 1 << 30})
        EXPECT_TRUE(allWhite(renderer.pageImage(page)));

    const TextMeasurer measure;
    // The first text has size 0, so it measures zero wide, and a size-0 font has no line height
    // either.
    EXPECT_EQ(measure.width(list.texts()[0]), 0);
    EXPECT_EQ(measure.lineHeight(TextMeasurer::font(QStringLiteral("Arial"), 0)), 0);
}

TEST(PageRendererImageTest, EmptyPageIsClearedToTheBackgroundAndClipped)
{
    DisplayList list;
    // The box runs from 3000 to 8000 twips, past the page's 4500-twip right edge; at 15 twips per
    // pixel that is from pixel 200 to 533.
    list.addText(box(1, 3000, 100, 5000, 500, kRed)); // runs past the page's right edge
    PageRenderer renderer(list);
    renderer.setPageSize(QSizeF(4500, 1500));
    renderer.setBackground(QColor(Qt::gray));
    // The surface, at 600 by 200 pixels, is larger than the page's 300 by 100, so untouched areas
    // can be checked around it.
    QImage surface(600, 200, QImage::Format_RGB32);
    surface.fill(Qt::white);
    {
        QPainter painter(&surface);
        renderer.drawPage(painter, 1);
    }
    EXPECT_EQ(surface.pixel(10, 80), QColor(Qt::gray).rgb()); // page area cleared
    EXPECT_EQ(surface.pixel(10, 150), qRgb(255, 255, 255));   // below the page untouched
    EXPECT_EQ(surface.pixel(350, 20), qRgb(255, 255, 255));   // beside the page untouched
    const QRect red = boundsOf(surface, printTest::isRed);
    EXPECT_EQ(red.left(), 200);
    // 4500 / 15 = 300, so the last red column is 299.
    EXPECT_EQ(red.right(), 299); // clipped at 4500 twips
}

struct FaceCase {
    const char* face;
    const char* family;
    double zeroWidth; // twips of one "0" at 10 points
};

void PrintTo(const FaceCase& c, std::ostream* os) { *os << '"' << c.face << '"'; }

class MeasurerFaceTest : public ::testing::TestWithParam<FaceCase> {};

// The faces the layouts name measure as the metric-compatible fonts do:
// the digit widths below are those of the named faces' own metrics.
TEST_P(MeasurerFaceTest, NamedFacesResolveToMetricCompatibleFonts)
{
    const FaceCase c = GetParam();
    // A "0" is that many units of a 2048-unit em, and 10 points are 200 twips.
    const QFont font = TextMeasurer::font(QString::fromLatin1(c.face), 10);
    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family));
    const TextMeasurer measure;
    EXPECT_NEAR(measure.width(font, QStringLiteral("0000000000")), 10 * c.zeroWidth, 1);
    // Widths grow with the size, so a 20-point text measures twice as wide.
    EXPECT_NEAR(measure.width(TextMeasurer::font(QString::fromLatin1(c.face), 20), QStringLiteral("0000000000")),
                20 * c.zeroWidth, 2);
}

// A name with blanks around it resolves the same as the bare name.
INSTANTIATE_TEST_SUITE_P(Faces, MeasurerFaceTest,
                         ::testing::Values(FaceCase{"Arial", "Liberation Sans", 1139.0 / 2048 * 200},
                                           FaceCase{" Arial ", "Liberation Sans", 1139.0 / 2048 * 200},
                                           FaceCase{"Times New Roman", "Liberation Serif", 1024.0 / 2048 * 200},
                                           FaceCase{"Courier New", "Liberation Mono", 1229.0 / 2048 * 200}));

TEST(TextMeasurerTest, ItemsAreMeasuredWithoutSurroundingBlanks)
{
    const TextMeasurer measure;
    TextItem t;
    t.FontName = QStringLiteral("Arial");
    t.FontSize = 10;
    t.Text = QStringLiteral("  Total  ");
    const QFont font = TextMeasurer::font(t);
    // Blanks around an item's text are not measured, and a bold item measures wider than the
    // regular face.
    EXPECT_DOUBLE_EQ(measure.width(t), measure.width(font, QStringLiteral("Total")));
    EXPECT_GT(measure.width(font, t.Text), measure.width(t));
    t.Bold = true;
    EXPECT_GT(measure.width(t), measure.width(font, QStringLiteral("Total")));
}
