#include "app/core/appstate.h"
#include "fakes.h"
#include "pdforacle.h"
#include "pdfplaces.h"
#include "printing/previewengine.h"
#include "printing/previewprinter.h"
#include "printtesttools.h"
#include "reportenginetest.h"
#include "reportfixture.h"
#include "reports/reportengine.h"
#include "testenv.h"
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using B = ReportBandKind;

// A numbered row per value of a recursive count, without a table: "Row n"
// and n × 0.5.
QString countedRows(int rows)
{
    return QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                          "select i as SaleKey, 'Row ' || i as Item, i * 0.5 as Amount from n order by i")
        .arg(rows);
}

QSizeF paper(QPageSize::PageSizeId id, QPageLayout::Orientation o)
{
    return PreviewEngine::pageSizeTwips(QPageLayout(QPageSize(id), o, QMarginsF()), o);
}

// The texts of a page's items in one band, in list order.
QStringList bandTexts(const DisplayList& list, B band)
{
    QStringList out;
    for (const TextItem& t : list.texts())
        if (t.Band == int16_t(band))
            out << t.Text;
    return out;
}

// Prints the pages of a source to a PDF of the paper and reads it back.
pdfOracle::Document printToPdf(const PageSource& pages, const QString& file, QPageSize::PageSizeId id, int from,
                               int to)
{
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(id));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    QString error;
    EXPECT_TRUE(PreviewPrinter::printPages(writer, pages, {from, to}, true, &error)) << error.toStdString();
    return pdfOracle::read(file);
}

// The nearest word right of a label on the same line of a page, matching the pattern.
QString wordRightOf(const pdfOracle::Document& doc, const pdfOracle::Word& label, const QString& pattern)
{
    const QRegularExpression match(pattern);
    QString best;
    double bestX = 1e9;
    for (const pdfOracle::Word& w : doc.wordsOn(label.page))
        if (std::abs(w.yMin - label.yMin) < 2 && w.xMin > label.xMax && w.xMin < bestX && w.text.contains(match)) {
            best = w.text;
            bestX = w.xMin;
        }
    return best;
}

QString figureRightOf(const pdfOracle::Document& doc, const pdfOracle::Word& label)
{
    return wordRightOf(doc, label, QStringLiteral("^-?[\\d,]+\\.\\d\\d$"));
}

}

// The fixture report, grouped and landscape, printed on A4: every page in
// landscape with its header, number and date; each group's subtotal and the
// total as the database sums them; texts at their places, numbers ending at
// their box's right edge, a long text cut at its box.
TEST_F(ReportEngineTest, GroupedReportPrintsItsBandsToPdf)
{
    REQUIRE_TOOL("pdftotext");
    reportFixture::createSales(db, 40);
    ReportEngine report(reportFixture::salesReport(QPageLayout::Landscape), grouped(),
                        paper(QPageSize::A4, QPageLayout::Landscape), fakeClock().today());
    ASSERT_GT(report.pageCount(), 2);
    const auto doc = printToPdf(report, pdf(QStringLiteral("grouped.pdf")), QPageSize::A4, 1, report.pageCount());

    ASSERT_EQ(doc.pages(), report.pageCount());
    for (const QSizeF& size : doc.pageSizes) {
        EXPECT_NEAR(size.width(), 841.89, 0.5);
        EXPECT_NEAR(size.height(), 595.28, 0.5);
    }
    EXPECT_TRUE(doc.textOf(1).startsWith(QStringLiteral("Sales by Location")));
    // The fake clock's day as the lists show it.
    EXPECT_TRUE(doc.textOf(1).contains(QStringLiteral("03/15/26")))
        << doc.textOf(1).toStdString();
    for (int p = 1; p <= doc.pages(); ++p) {
        SCOPED_TRACE(p);
        const pdfOracle::Word* page = doc.find(p, QStringLiteral("Page"));
        ASSERT_NE(page, nullptr);
        const pdfOracle::Word* number = doc.find(p, QString::number(p));
        ASSERT_NE(number, nullptr);
        EXPECT_GT(number->xMin, page->xMax);
        EXPECT_NEAR(number->yMin, page->yMin, 2);
        EXPECT_NE(doc.find(p, QStringLiteral("Amount")), nullptr);
        expectTextsAtTheirPlaces(*report.pageItems(p), doc, 5);
    }

    // Group lines, subtotals and the total.
    QStringList groups;
    QList<double> subtotals;
    QString total;
    for (const pdfOracle::Word& w : doc.words) {
        if (w.text == QLatin1String("Location:"))
            groups << wordRightOf(doc, w, QStringLiteral("."));
        if (w.text == QLatin1String("Total:"))
            subtotals << figureRightOf(doc, w).toDouble();
        if (w.text == QLatin1String("Total"))
            total = figureRightOf(doc, w);
    }
    EXPECT_EQ(groups, (QStringList{QStringLiteral("East"), QStringLiteral("North"), QStringLiteral("West")}));
    ASSERT_EQ(subtotals.size(), 3);
    const QStringList locations{QStringLiteral("East"), QStringLiteral("North"), QStringLiteral("West")};
    double sumOfSubtotals = 0;
    for (int g = 0; g < 3; ++g) {
        const double expected = db.scalar(QStringLiteral("select sum(Amount) from Sales where Location = ?"),
                                          {locations[g]}).toDouble();
        EXPECT_DOUBLE_EQ(subtotals[g], expected) << locations[g].toStdString();
        sumOfSubtotals += subtotals[g];
    }
    EXPECT_EQ(total, QString::number(sumOfSubtotals, 'f', 2));
    EXPECT_EQ(total, QString::number(sqlSum(), 'f', 2));
    // The total ends at its box's right edge: margin 720 + left 2630 + width 1300 twips.
    const pdfOracle::Word* totalWord = nullptr;
    for (const pdfOracle::Word& w : doc.wordsOn(doc.pages()))
        if (w.text == total)
            totalWord = &w;
    ASSERT_NE(totalWord, nullptr);
    EXPECT_NEAR(totalWord->xMax, (720 + 2630 + 1300) / 20.0, 0.5);

    // The long description is cut at its box: a start of it, no wider than 2500 twips.
    const TextMeasurer measure;
    bool cutFound = false;
    for (int p = 1; p <= report.pageCount(); ++p) {
        for (const TextItem& t : report.pageItems(p)->texts()) {
            if (t.Band != int16_t(B::Detail) || !reportFixture::longItem().startsWith(t.Text) || t.Text.size() < 10)
                continue;
            cutFound = true;
            EXPECT_LT(t.Text.size(), reportFixture::longItem().size());
            EXPECT_LE(measure.width(t), 2500);
            TextItem longer = t;
            longer.Text = reportFixture::longItem().left(t.Text.size() + 2);
            EXPECT_GT(measure.width(longer), 2500);
        }
    }
    EXPECT_TRUE(cutFound);
}

// The flow of a flat report on Letter: page 1 holds (15840 − 720 − 30 −
// 720 − 825 − 789) ÷ 291 = 43 rows, every later page (15840 − 720 − 30 −
// 720 − 789) ÷ 291 = 46. Page 1000 is laid out alone, and drawn for the
// screen and printed from the same items.
TEST_F(ReportEngineTest, PageOfALargeReportIsLaidOutAloneAndPrintedAsShown)
{
    REQUIRE_TOOL("pdftotext");
    const int rows = 46100;
    ReportEngine report(reportFixture::salesReport(), flat(countedRows(rows)),
                        paper(QPageSize::Letter, QPageLayout::Portrait), fakeClock().today());
    EXPECT_EQ(report.layoutsMade(), 0);
    // 43 + 46 × 1001 = 46089 rows, 11 rows and the report footer on page 1003.
    ASSERT_EQ(report.pageCount(), 1003);

    const QImage screen = report.pageImage(1000, 1.0, 96);
    EXPECT_EQ(report.layoutsMade(), 1);
    EXPECT_FALSE(screen.isNull());
    const auto items = report.pageItems(1000);
    const QStringList details = bandTexts(*items, B::Detail);
    ASSERT_EQ(details.size(), 2 * 46);
    const int first = 43 + 46 * 998 + 1;
    EXPECT_EQ(details.first(), QStringLiteral("Row %1").arg(first));
    EXPECT_EQ(details[1], QString::number(first * 0.5, 'f', 2));
    EXPECT_EQ(details[details.size() - 2], QStringLiteral("Row %1").arg(first + 45));
    EXPECT_EQ(bandTexts(*items, B::PageHeader).last(), QStringLiteral("1000"));

    const auto doc = printToPdf(report, pdf(QStringLiteral("page1000.pdf")), QPageSize::Letter, 1000, 1000);
    EXPECT_EQ(report.layoutsMade(), 1);
    EXPECT_EQ(report.pageItems(1000), items);
    // The printed page is PDF page 1: the same items, renumbered.
    DisplayList onPage1;
    for (TextItem t : items->texts()) {
        t.Page = 1;
        onPage1.addText(t);
    }
    expectTextsAtTheirPlaces(onPage1, doc, 2 * 46 + 4);

    const QStringList last = bandTexts(*report.pageItems(1003), B::ReportFooter);
    EXPECT_EQ(last, (QStringList{QStringLiteral("Total"), QString::number(rows * (rows + 1) / 2 * 0.5, 'f', 2)}));
    EXPECT_EQ(bandTexts(*report.pageItems(1003), B::Detail).size(), 2 * 11);
}

// Flat and grouped reports over no rows: the headers, a total of 0, one page.
TEST_F(ReportEngineTest, EmptyRowsGiveTheHeadersAndAZeroTotal)
{
    reportFixture::createSales(db, 0);
    for (const bool isGrouped : {false, true}) {
        SCOPED_TRACE(isGrouped);
        ReportEngine report(reportFixture::salesReport(),
                            isGrouped ? grouped() : flat(QStringLiteral("select * from Sales")),
                            paper(QPageSize::Letter, QPageLayout::Portrait), fakeClock().today());
        ASSERT_EQ(report.pageCount(), 1);
        const auto items = report.pageItems(1);
        EXPECT_EQ(bandTexts(*items, B::ReportHeader).first(), QStringLiteral("Sales by Location"));
        EXPECT_EQ(bandTexts(*items, B::PageHeader),
                  (QStringList{QStringLiteral("Item"), QStringLiteral("Amount"), QStringLiteral("Page"),
                               QStringLiteral("1")}));
        EXPECT_TRUE(bandTexts(*items, B::Detail).isEmpty());
        EXPECT_TRUE(bandTexts(*items, B::GroupFooter).isEmpty());
        EXPECT_EQ(bandTexts(*items, B::ReportFooter), (QStringList{QStringLiteral("Total"), QStringLiteral("0.00")}));
    }
}

// A box bound to a field the rows lack prints nothing; a Null amount prints
// nothing and counts 0 in the sums.
TEST_F(ReportEngineTest, MissingFieldsAndNullsPrintEmpty)
{
    reportFixture::createSales(db, 3);
    ReportDefinition def = reportFixture::salesReport();
    def.addField(B::Detail, QStringLiteral("Text3"), QStringLiteral("NoSuchField"), 4000, 0, 1000);
    def.addSum(B::ReportFooter, QStringLiteral("Total2"), QStringLiteral("NoSuchField"), 4000, 150, 1000,
               QStringLiteral("0.00"));
    ReportEngine report(std::move(def), grouped(), paper(QPageSize::Letter, QPageLayout::Portrait),
                        fakeClock().today());
    ASSERT_EQ(report.pageCount(), 1);
    const auto items = report.pageItems(1);
    // North's second row has no amount: its line holds the item alone.
    EXPECT_EQ(bandTexts(*items, B::Detail).mid(6, 5),
              (QStringList{QStringLiteral("Item 001"), QStringLiteral("3.25"), QStringLiteral("Item 002"),
                           QStringLiteral("Item 003"), QStringLiteral("5.75")}));
    EXPECT_EQ(bandTexts(*items, B::GroupFooter).mid(2, 2), (QStringList{QStringLiteral("Sub Total:"),
                                                                         QStringLiteral("9.00")}));
    EXPECT_EQ(bandTexts(*items, B::ReportFooter),
              (QStringList{QStringLiteral("Total"), QString::number(sqlSum(), 'f', 2), QStringLiteral("0.00")}));
}

// A box prints one line: a value holding a line break (CR LF, LF or CR)
// prints it as the blank between its words, never gluing them together.
TEST_F(ReportEngineTest, ALineBreakInAValuePrintsAsABlank)
{
    const QString sql = QStringLiteral(
        "select 1 as SaleKey, 'Line' || char(13) || char(10) || 'Break Co' as Item, 1.5 as Amount "
        "union all select 2, 'Two' || char(10) || 'Lines', 2 union all select 3, 'Old' || char(13) || 'Mac', 3 "
        "union all select 4, 'Plain text', 4 order by 1");
    ReportEngine report(reportFixture::salesReport(), flat(sql), paper(QPageSize::Letter, QPageLayout::Portrait),
                        fakeClock().today());
    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_EQ(bandTexts(*report.pageItems(1), B::Detail),
              (QStringList{QStringLiteral("Line Break Co"), QStringLiteral("1.50"), QStringLiteral("Two Lines"),
                           QStringLiteral("2.00"), QStringLiteral("Old Mac"), QStringLiteral("3.00"),
                           QStringLiteral("Plain text"), QStringLiteral("4.00")}));
}
