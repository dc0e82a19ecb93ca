/*
 * Draws display lists through PageRenderer into Letter PDFs and reads them back through pdfOracle
 * to check the page count, the page size in points, and where each word's box starts and ends.
 * Twips become points by dividing by 20, and the expected left edge of a right-aligned or centred
 * text comes from its Left, its Width and the measured width. Each test first requires the
 * pdftotext tool and writes its PDF into the test output folder.
 */
#include "printing/pagerenderer.h"
#include "printing/textmeasurer.h"
#include "pdforacle.h"
#include "printtesttools.h"
#include "testenv.h"
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {
// Alignment and box width default to 0, and every text is given Kind 1.
TextItem text(int page, float left, float top, const char* s, const char* face, float size, int align = 0,
              float width = 0)
{
    TextItem t;
    t.Page = page;
    t.Left = left;
    t.Top = top;
    t.Text = QString::fromLatin1(s);
    t.FontName = QString::fromLatin1(face);
    t.FontSize = size;
    t.Align = static_cast<int16_t>(align);
    t.Width = width;
    t.Kind = 1;
    return t;
}

TextItem bold(TextItem t)
{
    t.Bold = true;
    return t;
}

// Draws every page of the list into a Letter PDF, one PDF page per list page.
void writePdf(const DisplayList& list, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 1200 dpi with no margins the renderer's twips fill the whole Letter page.
    writer.setResolution(1200);
    PageRenderer renderer(list);
    // 12240 by 15840 twips is 8.5 by 11 inches, the Letter page the writer uses.
    renderer.setPageSize(QSizeF(12240, 15840));
    QPainter painter(&writer);
    for (int page = 1; page <= list.lastPage(); ++page) {
        // A new page comes before each list page after the first, so PDF page n holds list page n.
        if (page > 1)
            writer.newPage();
        renderer.drawPage(painter, page);
    }
}
}

// Each text is one word, so pdftotext reports it as one box; its edges show
// where the text begins and ends on the PDF page.
TEST(PageRendererPdfTest, ThreePagesPutEachTextAtItsTwipsPlace)
{
    REQUIRE_TOOL("pdftotext");

    struct Case {
        TextItem item;
        const char* expectWord;
    };
    const QList<Case> cases = {
        {text(1, 1440, 1440, "Invoice", "Arial", 14), "Invoice"},
        {text(1, 9600, 2000, "Right", "Arial", 10, 1), "Right"},
        {text(1, 720, 5000, "  Padded  ", "Times New Roman", 12, 1, 4000), "Padded"},
        {text(1, 3000, 7000, "Middle", "Courier New", 9, 2, 3000), "Middle"},
        {text(2, 1000, 14000, "Bottom", "Arial", 8), "Bottom"},
        {text(2, 11000, 700, "Edge", "Arial", 11, 1), "Edge"},
        {bold(text(3, 2000, 3000, "Bold", "Arial", 20)), "Bold"},
        {text(3, 6000, 9000, "Tilted", "Times New Roman", 10, 7), "Tilted"}, // unknown alignment: left
    };
    DisplayList list;
    for (const Case& c : cases)
        list.addText(c.item);
    LineItem rule;
    rule.Page = 2;
    rule.X1 = 720;
    rule.Y1 = 720;
    rule.X2 = 11520;
    rule.Y2 = 720;
    rule.DrawWidth = 2;
    list.addLine(rule);

    const QString pdf = QDir(testOutputDir()).filePath(QStringLiteral("three-pages.pdf"));
    writePdf(list, pdf);
    const pdfOracle::Document read = pdfOracle::read(pdf);

    // Letter in points is 612 by 792, the page size in twips divided by 20.
    ASSERT_EQ(read.pageSizes.size(), 3);
    for (const QSizeF& s : read.pageSizes) {
        EXPECT_NEAR(s.width(), 612, 0.5);
        EXPECT_NEAR(s.height(), 792, 0.5);
    }
    // The rule on page 2 adds no word, so there is exactly one word per case.
    ASSERT_EQ(read.words.size(), cases.size());

    const TextMeasurer measure;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectWord);
        const pdfOracle::Word* found = nullptr;
        for (const pdfOracle::Word& w : read.words)
            if (w.text == QLatin1String(c.expectWord))
                found = &w;
        ASSERT_NE(found, nullptr);
        const TextItem& t = c.item;
        EXPECT_EQ(found->page, t.Page);
        // For example, "Right" has Left 9600 and Width 0, so it must end at 480 points and start
        // one measured width before that.
        const double width = measure.width(t) / 20.0;
        double left = t.Left / 20.0;
        if (t.Align == 1)
            left = (t.Left + t.Width) / 20.0 - width;
        else if (t.Align == 2)
            left = (t.Left + t.Width / 2) / 20.0 - width / 2;
        EXPECT_NEAR(found->xMin, left, 0.5);
        EXPECT_NEAR(found->xMax - found->xMin, width, 0.5);
        if (t.Align == 1) {
            EXPECT_NEAR(found->xMax, (t.Left + t.Width) / 20.0, 0.5); // ends at its right edge
        }
        // The top of the word's box is taken to be the item's Top in points.
        EXPECT_NEAR(found->yMin, t.Top / 20.0, 0.5);
    }
}

TEST(PageRendererPdfTest, PageBeyondTheListIsAnEmptyPage)
{
    // Page 2 and page 40000 have no items, and the renderer keeps its default page size.
    REQUIRE_TOOL("pdftotext");
    DisplayList list;
    list.addText(text(1, 1440, 1440, "Only", "Arial", 10));
    const QString pdf = QDir(testOutputDir()).filePath(QStringLiteral("beyond.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        PageRenderer renderer(list);
        QPainter painter(&writer);
        renderer.drawPage(painter, 1);
        writer.newPage();
        renderer.drawPage(painter, 2);
        writer.newPage();
        renderer.drawPage(painter, 40000);
    }
    const pdfOracle::Document read = pdfOracle::read(pdf);
    // All three PDF pages exist, but only page 1 holds a word.
    EXPECT_EQ(read.pageSizes.size(), 3);
    ASSERT_EQ(read.words.size(), 1);
    EXPECT_EQ(read.words[0].page, 1);
}
