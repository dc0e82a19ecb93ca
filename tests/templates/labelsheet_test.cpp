/*
 * Tests LabelSheet, which places the wizard's labels on pages: the counts of rows and pages, each
 * outline's corner, how a description splits into lines, and how description, price and bars stack
 * in a label. Each test gets a LabelBCLogic from wizard(), edits its form and builds a sheet on
 * Letter or a chosen paper. outlines() composes a page into a DisplayList and reads back the
 * top-left corners of its line items. FixedMeasurer gives a known text width, so line breaks can
 * be checked by counting characters.
 */
#include "fakes.h"
#include "labelwizard.h"
#include "printing/displaylist.h"
#include "printing/textmeasurer.h"
#include "templates/labels/labelsheet.h"
#include <gtest/gtest.h>

namespace {
LabelSheet sheetOf(LabelBCLogic& logic, const QSizeF& paper = kLetter)
{
    return LabelSheet(logic.form(), logic.values(), paper);
}

// The outlines of a page, top-left corners in order.
QList<QPointF> outlines(const LabelSheet& sheet, int page)
{
    DisplayList list;
    sheet.composePage(page, list);
    QList<QPointF> corners;
    for (int i : list.page(page).lines)
        corners << QPointF(list.lines()[i].X1, list.lines()[i].Y1);
    return corners;
}

// Measures every character 100 twips wide.
class FixedMeasurer : public TextMeasurer {
public:
    double width(const QFont&, const QString& text) const override { return 100.0 * double(text.size()); }
};
}

// Letter paper, the initial label, two columns, twelve labels: five rows of
// 2552 twips on page 1, one on page 2.
TEST(LabelSheetTest, ASheetOfTwelveOnLetterTakesTwoPages)
{
    // Twelve labels in two columns make 6 rows.
    LabelBCLogic logic = wizard();
    logic.form().twoColumns = true;
    logic.form().quantity = QStringLiteral("12");
    const LabelSheet sheet = sheetOf(logic);
    EXPECT_EQ(sheet.rows(), 6);
    EXPECT_EQ(sheet.rowsPerPage(), 5);
    EXPECT_EQ(sheet.pageCount(), 2);
    QList<QPointF> expected;
    for (int r = 0; r < 5; ++r)
        expected << QPointF(700, 700 + 2552 * r) << QPointF(4386, 700 + 2552 * r);
    EXPECT_EQ(outlines(sheet, 1), expected);
    EXPECT_EQ(outlines(sheet, 2), (QList<QPointF>{{700, 700}, {4386, 700}}));
    // Past the last page nothing is drawn.
    EXPECT_TRUE(outlines(sheet, 3).isEmpty());
}

TEST(LabelSheetTest, PagesHoldTheRowsThatFit)
{
    struct Case {
        const char* what;
        const char* quantity;
        double paperHeight;
        QList<int> labelsPerPage;
    };
    // 1400 + 4 × 2552 + 100: four rows a page.
    const double fourRows = 11708;
    // Nine labels in one column make nine rows, four to a page. A quantity that is no number gives
    // two labels, and 0 gives no page. On paper 3000 high no row fits, yet one page with no
    // outline is counted.
    for (const Case& c : {Case{"nine rows at four a page", "9", fourRows, {4, 4, 1}},
                          Case{"a quantity of no number", "abc", fourRows, {2}},
                          Case{"no labels", "0", fourRows, {}},
                          Case{"a label taller than the page draws nothing", "3", 3000, {0}}}) {
        SCOPED_TRACE(c.what);
        LabelBCLogic logic = wizard();
        logic.form().quantity = QString::fromLatin1(c.quantity);
        const LabelSheet sheet = sheetOf(logic, QSizeF(12240, c.paperHeight));
        // ASSERT guards the index into labelsPerPage below.
        ASSERT_EQ(sheet.pageCount(), c.labelsPerPage.size());
        for (int p = 1; p <= sheet.pageCount(); ++p)
            EXPECT_EQ(outlines(sheet, p).size(), c.labelsPerPage[p - 1]) << "page " << p;
    }
}

TEST(LabelSheetTest, SplitLineToWidthBreaksAfterTheLastBlankCommaOrSemicolon)
{
    struct Case {
        const char* text;
        double width;
        QStringList lines;
    };
    // Each character is 100 twips, so a width of 900 holds nine characters, "aaa bbb c", and the
    // line breaks back after the last blank. In "aa,bb;cc dd" the seven characters held end in
    // "aa,bb;c", so the break falls after the semicolon. With no blank, comma or semicolon, the
    // line takes one character fewer than the estimate: six of seven. A width under two
    // characters, or 0, gives one character a line.
    const FixedMeasurer m;
    const QFont font;
    for (const Case& c : {Case{"aaa bbb ccc", 1100, {"aaa bbb ccc"}},
                          Case{"aaa bbb ccc", 900, {"aaa bbb ", "ccc"}},
                          Case{"aa,bb;cc dd", 700, {"aa,bb;", "cc dd"}},
                          Case{"aa.bb.cc.dd", 700, {"aa.bb.", "cc.dd"}},   // no break: the estimate less one
                          Case{"abcdef", 150, {"a", "b", "c", "d", "e", "f"}}, // under two characters: one a line
                          Case{"abc", 0, {"a", "b", "c"}}}) {
        SCOPED_TRACE(c.text);
        QString text = QString::fromLatin1(c.text);
        QStringList lines;
        // Each call takes one line off the front of text; the cap of 20 stops a call that takes
        // nothing from looping forever.
        while (!text.isEmpty() && lines.size() < 20)
            lines << LabelSheet::SplitLineToWidth(m, font, text, c.width);
        EXPECT_EQ(lines, c.lines);
    }
}

// The description's lines 32 × its size apart, the price under them, the
// bars one price line further, 200 twips in; without the price its room stays.
TEST(LabelSheetTest, ALabelStacksDescriptionPriceAndBars)
{
    LabelBCLogic logic = wizard(QStringLiteral("A-100"),
                                QStringLiteral("Stainless steel kitchen knife, twenty centimetres; dishwasher safe"));
    logic.form().quantity = QStringLiteral("1");
    const auto compose = [&] {
        DisplayList list;
        sheetOf(logic).composePage(1, list);
        return list;
    };
    DisplayList list = compose();
    // c is the 284 inset, and step is one line at size 8.25: 264 twips.
    const double c = 284, step = 8.25 * 32;
    ASSERT_GE(list.page(1).texts.size(), 3u);
    QStringList texts;
    for (int i : list.page(1).texts) {
        const TextItem& t = list.texts()[i];
        EXPECT_DOUBLE_EQ(t.Left, 700 + c);
        // Every text starts at the inset, one step below the one before, so the price sits one
        // step under the last description line.
        EXPECT_DOUBLE_EQ(t.Top, 700 + c + step * texts.size());
        texts << t.Text;
    }
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts.last(), "4.80");
    EXPECT_TRUE(texts[0].endsWith(QLatin1Char(' ')) || texts[0].endsWith(QLatin1Char(','))
                || texts[0].endsWith(QLatin1Char(';')))
        << texts[0].toStdString();
    EXPECT_EQ(texts.mid(0, texts.size() - 1).join(QString()),
              "Stainless steel kitchen knife, twenty centimetres; dishwasher safe");
    const int descriptionLines = int(texts.size()) - 1;
    ASSERT_EQ(list.page(1).barcodes.size(), 1u);
    const BarcodeItem bars = list.barcodes()[list.page(1).barcodes[0]];
    // The bars sit 200 twips further in, and their top is one step under the price line, rounded
    // to a whole twip.
    EXPECT_DOUBLE_EQ(bars.Left, 700 + c + 200);
    EXPECT_DOUBLE_EQ(bars.Top, std::nearbyint(700 + c + step * descriptionLines + step));
    EXPECT_DOUBLE_EQ(bars.Width, 2268);
    EXPECT_DOUBLE_EQ(bars.Height, 1134);
    EXPECT_EQ(bars.HumanText, "A-100");
    EXPECT_TRUE(bars.SheetPlacement);

    // Without the price and the outline, no price text or line is drawn, but the price's room
    // stays, so the bars do not move.
    logic.form().withoutPrice = true;
    logic.form().withoutShape = true;
    list = compose();
    EXPECT_EQ(list.page(1).texts.size(), size_t(descriptionLines));
    EXPECT_TRUE(list.page(1).lines.empty());
    EXPECT_DOUBLE_EQ(list.barcodes()[list.page(1).barcodes[0]].Top, bars.Top);

    // An address keeps its lines.
    logic.form().description = QStringLiteral("Apple Inc.\r\n1 Main St\r\n \r\nSpringfield\r\nUS");
    list = compose();
    QStringList address;
    for (int i : list.page(1).texts)
        address << list.texts()[i].Text;
    EXPECT_EQ(address, (QStringList{"Apple Inc.", "1 Main St", "", "Springfield", "US"}));
}

// At its largest the code would run into the next label: it ends a margin
// short of the label's right edge.
TEST(LabelSheetTest, TheCodeStaysInsideItsLabel)
{
    // UpdateLabelLayout keeps 60 mm bars at the full 3402 twips of the label.
    LabelBCLogic logic = wizard();
    logic.form().barCodeLength = QStringLiteral("60");
    logic.form().twoColumns = true;
    logic.UpdateLabelLayout();
    ASSERT_EQ(logic.values().mbBWidth, 3402);
    DisplayList list;
    sheetOf(logic).composePage(1, list);
    for (int i : list.page(1).barcodes) {
        const BarcodeItem& b = list.barcodes()[i];
        const double labelLeft = b.Left - 284 - 200;
        // Drawn 484 in from the label's left, the bars are cut to end 284 short of its right edge:
        // a width of 3402 − 284 − 484 = 2634.
        EXPECT_DOUBLE_EQ(b.Left + b.Width, labelLeft + 3402 - 284);
    }
}
