#include "../documents/demoshopwindow.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/util/displayformat.h"
#include "app/settings/inifile.h"
#include "pdforacle.h"
#include "printing/previewengine.h"
#include "printing/previewprinter.h"
#include "printing/ui/previewwindow.h"
#include "printtesttools.h"
#include "reportdb.h"
#include "reportpagetest.h"
#include "reports/reportengine.h"
#include "reports/reportlayout.h"
#include "reports/reportpagelogic.h"
#include "reports/reportquery.h"
#include "reports/reportrowsource.h"
#include "testenv.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QAction>
#include <QPageSize>
#include <QToolButton>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Layout = ReportPageLogic::PrintLayout;

// A4 upright, in twips.
const QSizeF A4(11906, 16838);

struct Row {
    const char* caption;
    bool show = true;
    bool sum = false;
};

// Every row "Nothing", then the rows given from row 0 on.
void setRows(ReportPageLogic& page, const QString& kind, std::initializer_list<Row> rows)
{
    ASSERT_TRUE(page.chooseKind(kind));
    ReportRows& r = page.rows();
    for (int i = 0; i < ReportRows::Count; ++i)
        r.setColumn(i, 0);
    int i = 0;
    for (const Row& row : rows) {
        const QList<ReportColumn>& columns = r.kind()->columns;
        int column = -1;
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].caption == QString::fromLatin1(row.caption))
                column = c;
        ASSERT_GE(column, 0) << row.caption;
        r.setColumn(i, column);
        r.setShow(i, row.show);
        r.setSum(i, row.sum);
        ++i;
    }
}

// The first `count` columns of a kind's table, shown.
void showFirst(ReportPageLogic& page, const QString& kind, int count)
{
    ASSERT_TRUE(page.chooseKind(kind));
    for (int i = 0; i < ReportRows::Count; ++i) {
        page.rows().setColumn(i, i < count ? i + 1 : 0);
        page.rows().setShow(i, i < count);
    }
}

const ReportBox& box(const Layout& made, const QString& name)
{
    const ReportBox* b = made.report.box(name);
    EXPECT_NE(b, nullptr) << name.toStdString();
    static const ReportBox none;
    return b ? *b : none;
}

class ReportLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        formats.amount = QStringLiteral("###,##0.00");
        formats.price = QStringLiteral("###,##0.000");
    }
    Layout layout(bool printFilter = false) const { return page.layout(printFilter, db, formats, A4); }

    Fakes fakes;
    TempDataFolder data;
    Database db; // the SQLite dialect; the layout reads nothing
    NumberFormats formats; // the number formats the columns take
    ReportPageLogic page{data.file(QString::fromLatin1(ReportPageLogic::ChoicesFile))};
};

}

// Width = 8.25 × characters × 13 twips, halves to even; 100 twips between
// columns; wider than the paper less 1000 turns it, wider than its height
// less 500 refuses it.
TEST_F(ReportLayoutTest, ColumnsArePlacedFromTheirWidthsAndFittedToThePaper)
{
    const struct {
        const char* kind;
        int shown; // the first columns of the table; 0: the inventory case
        Layout::Outcome outcome;
        QPageLayout::Orientation orientation;
        double right;
    } cases[] = {
        {"Inventory Report", 0, Layout::Ready, QPageLayout::Portrait, 6635},
        {"Receiving List Report", 8, Layout::Ready, QPageLayout::Landscape, 12174},
        {"Receiving List Report", 12, Layout::TooManyColumns, QPageLayout::Portrait, 17186},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.shown));
        if (c.shown)
            showFirst(page, QString::fromLatin1(c.kind), c.shown);
        else
            setRows(page, QString::fromLatin1(c.kind), {{"Product Code"}, {"Product Description"}, {"On Hand", true, true}});
        const Layout made = layout();
        EXPECT_EQ(made.outcome, c.outcome);
        if (c.outcome != Layout::Ready)
            continue;
        EXPECT_EQ(made.report.orientation, c.orientation);
        const int n = c.shown ? c.shown : 3;
        EXPECT_EQ(ReportLayout::rightEdge(made.report, n), c.right);
        EXPECT_FALSE(box(made, ReportLayout::text(n + 1)).visible);
        EXPECT_FALSE(box(made, ReportLayout::label(n + 1)).visible);
    }

    // The inventory case in full.
    setRows(page, QStringLiteral("Inventory Report"),
            {{"Product Code"}, {"Product Description"}, {"Location", false}, {"On Hand", true, true}});
    const Layout made = layout();
    ASSERT_EQ(made.outcome, Layout::Ready);
    const double widths[] = {2145, 3218, 1072};
    const double lefts[] = {0, 2245, 5563};
    const int aligns[] = {0, 0, 1};
    const char* captions[] = {"Product Code", "Product Description", "On Hand"};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const ReportBox& text = box(made, ReportLayout::text(n));
        const ReportBox& label = box(made, ReportLayout::label(n));
        EXPECT_EQ(text.width, widths[n - 1]);
        EXPECT_EQ(text.left, lefts[n - 1]);
        EXPECT_EQ(text.align, aligns[n - 1]);
        EXPECT_TRUE(text.visible);
        EXPECT_EQ(label.caption, QString::fromLatin1(captions[n - 1]));
        EXPECT_EQ(label.width, text.width);
        EXPECT_EQ(label.align, 2);
        EXPECT_EQ(label.left, n == 1 ? 30 : text.left);
        EXPECT_EQ(label.top, 405);
        EXPECT_TRUE(label.font.bold);
    }
    EXPECT_EQ(box(made, QStringLiteral("Text3")).field, QStringLiteral("OnHand"));
    EXPECT_EQ(box(made, QStringLiteral("Text3")).numberFormat, QStringLiteral("#0.####"));
    // The total under On Hand, the rules to the last header plus 100.
    const ReportBox& total = box(made, QStringLiteral("Total1"));
    EXPECT_TRUE(total.visible);
    EXPECT_EQ(total.field, QStringLiteral("OnHand"));
    EXPECT_EQ(total.left, 5563);
    EXPECT_EQ(total.width, 1072);
    EXPECT_EQ(total.top, 150);
    EXPECT_EQ(total.numberFormat, QStringLiteral("#0.####"));
    EXPECT_TRUE(box(made, QStringLiteral("lblTotal")).visible);
    EXPECT_FALSE(box(made, QStringLiteral("Total2")).visible);
    EXPECT_EQ(made.report.box(QStringLiteral("SubTotal1")), nullptr);
    EXPECT_EQ(made.report.line(QStringLiteral("Line1"))->width, 6735);
    EXPECT_EQ(made.report.line(QStringLiteral("Line2"))->width, 6735);
    EXPECT_EQ(made.report.line(QStringLiteral("Line4"))->width, 6735 - 30);
    // Dressed from the page; the filter only when asked for.
    EXPECT_EQ(box(made, QStringLiteral("lblHeaderReport")).caption, QStringLiteral("Inventory Report"));
    EXPECT_FALSE(box(made, QStringLiteral("lblFilter")).visible);
    EXPECT_FALSE(box(made, QStringLiteral("lblReportFilter")).visible);
    EXPECT_TRUE(made.groups.isEmpty());
    EXPECT_EQ(made.rows.sql, QStringLiteral("SELECT * FROM InvReport"));

    // Nothing shown: no report.
    setRows(page, QStringLiteral("Inventory Report"), {{"Product Code", false}, {"On Hand", false, true}});
    EXPECT_EQ(layout().outcome, Layout::NoColumn);
}

// Formats and alignments by type; a summed date adds no total and the next
// summed number takes Total1.
TEST_F(ReportLayoutTest, FormatsAlignmentsAndTotalsGoByType)
{
    setRows(page, QStringLiteral("Inventory Report"),
            {{"Date Last Edit", true, true}, {"Cost", true, true}, {"Cost Value", true, true}, {"Location", true, true},
             {"Sales Price"}});
    Layout made = layout();
    ASSERT_EQ(made.outcome, Layout::Ready);
    const struct {
        int n;
        const char* format;
        int align;
    } columns[] = {{1, "", 1}, {2, "###,##0.000", 1}, {3, "###,##0.00", 1}, {4, "", 0}, {5, "###,##0.000", 1}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(box(made, ReportLayout::text(c.n)).numberFormat, QString::fromLatin1(c.format));
        EXPECT_EQ(box(made, ReportLayout::text(c.n)).align, c.align);
    }
    EXPECT_FALSE(box(made, QStringLiteral("Text1")).dateFormat.isEmpty());
    EXPECT_EQ(box(made, QStringLiteral("Total1")).field, QStringLiteral("YourCost"));
    EXPECT_EQ(box(made, QStringLiteral("Total1")).left, box(made, QStringLiteral("Text2")).left);
    EXPECT_EQ(box(made, QStringLiteral("Total2")).field, QStringLiteral("CostValue"));
    EXPECT_EQ(box(made, QStringLiteral("Total2")).numberFormat, QStringLiteral("###,##0.00"));
    EXPECT_FALSE(box(made, QStringLiteral("Total3")).visible);

    // Receiving lines: UnitPrice and Costs are prices, a "str2" column is centred.
    setRows(page, QStringLiteral("Receiving Report"), {{"Price POrder"}, {"Cost"}, {"Received Value"}, {"Vendor #"}});
    made = layout();
    ASSERT_EQ(made.outcome, Layout::Ready);
    EXPECT_EQ(box(made, QStringLiteral("Text1")).numberFormat, QStringLiteral("###,##0.000"));
    EXPECT_EQ(box(made, QStringLiteral("Text2")).numberFormat, QStringLiteral("###,##0.000"));
    EXPECT_EQ(box(made, QStringLiteral("Text3")).numberFormat, QStringLiteral("###,##0.00"));
    EXPECT_EQ(box(made, QStringLiteral("Text4")).align, 2);

    // Without a price format the amounts' places stand in.
    formats.price.clear();
    formats.amount.clear();
    made = layout();
    EXPECT_EQ(box(made, QStringLiteral("Text1")).numberFormat, box(made, QStringLiteral("Text3")).numberFormat);
    EXPECT_FALSE(box(made, QStringLiteral("Text1")).numberFormat.isEmpty());

    // "#0.####": four places at most, no trailing zeros, no grouping.
    ReportBox num;
    num.numberFormat = QStringLiteral("#0.####");
    EXPECT_EQ(ReportEngine::display(1.23456, num), QStringLiteral("1.2346"));
    EXPECT_EQ(ReportEngine::display(2.0, num), QStringLiteral("2"));
    EXPECT_EQ(ReportEngine::display(12345.5, num), QStringLiteral("12345.5"));
}

// A date column prints its days in the locale's short form, as ISO text
// from the engine or as a date; under C as MM/dd/yy, never Qt's "5 Dec 2026".
TEST_F(ReportLayoutTest, DateColumnsPrintInTheLocalesShortForm)
{
    setRows(page, QStringLiteral("Inventory Report"), {{"Date Last Edit"}});
    const Layout made = layout();
    ASSERT_EQ(made.outcome, Layout::Ready);
    const ReportBox date = box(made, QStringLiteral("Text1"));
    const struct {
        const char* locale;
        const char* text; // 5 December 2026
    } cases[] = {
        {"C", "12/05/26"},         {"en_US", "12/5/26"},    {"en_GB", "05/12/2026"},
        {"fr_FR", "05/12/2026"},   {"de_DE", "05.12.26"},   {"ja_JP", "2026/12/05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        LocaleScope locale(c.locale);
        EXPECT_EQ(ReportEngine::display(QStringLiteral("2026-12-05"), date), QLatin1String(c.text));
        EXPECT_EQ(ReportEngine::display(QDate(2026, 12, 5), date), QLatin1String(c.text));
    }
}

// With a group row: the grouped layout, the group header sized from the
// group font, a subtotal beside each total, the rules to the last header.
TEST_F(ReportLayoutTest, AGroupRowUsesTheGroupedLayout)
{
    setRows(page, QStringLiteral("Inventory Report"),
            {{"Location", true, true}, {"Product Code"}, {"On Hand", true, true}, {"Group", false}});
    page.rows().setGroupRow(0);
    page.rows().setSortRow(1);
    Layout made = layout(true);
    ASSERT_EQ(made.outcome, Layout::Ready);
    EXPECT_EQ(made.groupField, QStringLiteral("StorageLoc"));
    EXPECT_FALSE(made.groups.isEmpty());
    const ReportBox& caption = box(made, QStringLiteral("lblGroup"));
    const ReportBox& value = box(made, QStringLiteral("txtGroup"));
    EXPECT_EQ(caption.caption, QStringLiteral("Location: "));
    EXPECT_DOUBLE_EQ(caption.width, 15 * 10 * 8.4);
    EXPECT_DOUBLE_EQ(value.width, 250 * 8.4);
    EXPECT_DOUBLE_EQ(value.left, 120 + 15 * 10 * 8.4 + 100);
    EXPECT_EQ(value.field, QStringLiteral("StorageLoc"));
    // The group column shown and summed like any other: a text adds no total.
    EXPECT_EQ(box(made, QStringLiteral("Text1")).field, QStringLiteral("StorageLoc"));
    const ReportBox& sub = box(made, QStringLiteral("SubTotal1"));
    EXPECT_TRUE(sub.visible);
    EXPECT_EQ(sub.field, QStringLiteral("OnHand"));
    EXPECT_EQ(sub.top, 135);
    EXPECT_EQ(sub.left, box(made, QStringLiteral("Text3")).left);
    EXPECT_TRUE(box(made, QStringLiteral("lblSubTotal")).visible);
    EXPECT_FALSE(box(made, QStringLiteral("SubTotal2")).visible);
    const double edge = box(made, QStringLiteral("Label3")).left + box(made, QStringLiteral("Label3")).width + 100;
    EXPECT_EQ(made.report.line(QStringLiteral("Line3"))->width, edge - 510);
    EXPECT_EQ(made.report.line(QStringLiteral("Line4"))->width, edge - 30);
    EXPECT_EQ(box(made, QStringLiteral("lblComment")).left, 180);
    EXPECT_TRUE(box(made, QStringLiteral("lblFilter")).visible);
    EXPECT_TRUE(box(made, QStringLiteral("lblReportFilter")).visible);

    // A group option on a row of "Nothing" is no group row.
    page.rows().setColumn(0, 0);
    made = layout();
    EXPECT_TRUE(made.groups.isEmpty());
    EXPECT_EQ(made.report.box(QStringLiteral("txtGroup")), nullptr);
}

namespace {

// The print command's report over the shop's products on both engines,
// printed to PDF on A4 and read back.
class ReportPrintTest : public ReportDbTest {
protected:
    void SetUp() override
    {
        ReportDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // On hand through receipts: apple 1.23456, Bolt 2, CLIP 4, drill 5.5, Zeta 7.
        const QList<std::pair<const char*, double>> received = {
            {"apple", 1.23456}, {"Bolt", 2}, {"CLIP", 4}, {"drill", 5.5}, {"Zeta", 7}};
        for (const auto& [code, quantity] : received)
            ASSERT_TRUE(shop().exec(QStringLiteral("INSERT INTO ReceiverDetail (ProductKey, ToDayReceiv) "
                                                   "SELECT ProductKey, ? FROM Product WHERE ProductCode = ?"),
                                    {quantity, QString::fromLatin1(code)}))
                << shop().errors().value(0).description.toStdString();
    }

    pdfOracle::Document print(const Layout& made, const QString& name)
    {
        const auto rows = made.readRows(shop());
        EXPECT_NE(rows, nullptr);
        if (!rows)
            return {};
        const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
        ReportEngine report(made.report, rows, PreviewEngine::pageSizeTwips(a4, made.report.orientation),
                            QDate(2026, 3, 15));
        const QString file = dir.filePath(name);
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(1200);
        QString error;
        EXPECT_TRUE(PreviewPrinter::printPages(writer, report, {1, report.pageCount()}, true, &error))
            << error.toStdString();
        return pdfOracle::read(file);
    }

    QTemporaryDir dir;
    // The choices go to a file of the test's own, not the data folder's.
    ReportPageLogic page{dir.filePath(QString::fromLatin1(ReportPageLogic::ChoicesFile))};
};

// The printed lines of the document, page after page: words within 3 points
// of a line's top are one line, read left to right.
QStringList linesOf(const pdfOracle::Document& doc)
{
    QStringList lines;
    for (int p = 1; p <= doc.pages(); ++p) {
        QList<pdfOracle::Word> words = doc.wordsOn(p);
        std::stable_sort(words.begin(), words.end(),
                         [](const pdfOracle::Word& a, const pdfOracle::Word& b) { return a.yMin < b.yMin; });
        for (qsizetype i = 0; i < words.size();) {
            qsizetype j = i;
            while (j < words.size() && words[j].yMin - words[i].yMin < 3)
                ++j;
            QList<pdfOracle::Word> line = words.mid(i, j - i);
            std::sort(line.begin(), line.end(),
                      [](const pdfOracle::Word& a, const pdfOracle::Word& b) { return a.xMin < b.xMin; });
            QStringList texts;
            for (const pdfOracle::Word& w : line)
                texts << w.text;
            lines << texts.join(QLatin1Char(' '))
                         .replace(QLatin1String("&gt;"), QLatin1String(">"))
                         .replace(QLatin1String("&lt;"), QLatin1String("<"))
                         .replace(QLatin1String("&amp;"), QLatin1String("&"));
            i = j;
        }
    }
    return lines;
}

}

// Grouped by Location with On Hand summed and the filter printed: the
// groups in ascending order (no location first), each with its lines and
// its subtotal, the total the sum of the subtotals, On Hand in "#0.####".
TEST_P(ReportPrintTest, GroupedReportPrintsGroupsSubtotalsAndTheFilter)
{
    REQUIRE_TOOL("pdftotext");
    setRows(page, QStringLiteral("Inventory Report"),
            {{"Location", false}, {"Product Code"}, {"On Hand", true, true}});
    page.rows().setOperator(2, page.rows().operators(2).indexOf(QStringLiteral(">")));
    page.rows().setFirst(2, QStringLiteral("-1"));
    page.rows().setGroupRow(0);
    page.rows().setSortRow(1);
    const Layout made = page.layout(true, shop(), windowSession().formats(), A4);
    ASSERT_EQ(made.outcome, Layout::Ready);
    const auto doc = print(made, QStringLiteral("grouped.pdf"));
    ASSERT_EQ(doc.pages(), 1);
    EXPECT_NEAR(doc.pageSizes[0].width(), 595.28, 0.5);

    const QStringList expected = {
        QStringLiteral("Inventory Report"),
        DisplayFormat::localeDay(QDate(2026, 3, 15)),
        QStringLiteral("Report Filter: On Hand > -1;"),
        QStringLiteral("Page 1"),
        QStringLiteral("Product Code On Hand"),
        QStringLiteral("Location:"), // the products without a location
        QStringLiteral("Zeta 7"),
        QStringLiteral("Sub Total: 7"),
        QStringLiteral("Location: A"),
        QStringLiteral("apple 1.2346"),
        QStringLiteral("Bolt 2"),
        QStringLiteral("Sub Total: 3.2346"),
        QStringLiteral("Location: B"),
        QStringLiteral("CLIP 4"),
        QStringLiteral("drill 5.5"),
        QStringLiteral("Sub Total: 9.5"),
        QStringLiteral("Total 19.7346"),
    };
    EXPECT_EQ(linesOf(doc).join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
}

// Eight receiving-list columns print landscape on A4; a flat report
// without a group row has no group lines.
TEST_P(ReportPrintTest, WideColumnsPrintLandscape)
{
    REQUIRE_TOOL("pdfinfo");
    showFirst(page, QStringLiteral("Receiving List Report"), 8);
    const Layout made = page.layout(false, shop(), windowSession().formats(), A4);
    ASSERT_EQ(made.outcome, Layout::Ready);
    const auto doc = print(made, QStringLiteral("wide.pdf"));
    ASSERT_GE(doc.pages(), 1);
    for (const QSizeF& size : doc.pageSizes) {
        EXPECT_NEAR(size.width(), 841.89, 0.5);
        EXPECT_NEAR(size.height(), 595.28, 0.5);
    }
    EXPECT_NE(doc.find(1, QStringLiteral("Discount")), nullptr);
    EXPECT_EQ(doc.find(1, QStringLiteral("Sub")), nullptr);
}

// A location written "a" on one product and "A" on another: one group on
// both engines, and both rows print in it.
TEST_P(ReportPrintTest, EveryRowPrintsWhateverTheCaseOfItsGroup)
{
    ASSERT_TRUE(shop().exec(QStringLiteral("UPDATE Product SET StorageLoc = 'a' WHERE ProductCode = 'Bolt'")));
    setRows(page, QStringLiteral("Inventory Report"), {{"Location", false}, {"Product Code"}});
    page.rows().setGroupRow(0);
    const auto rows = page.layout(false, shop(), windowSession().formats(), A4).readRows(shop());
    ASSERT_NE(rows, nullptr);
    int printed = 0;
    for (int g = 0; g < rows->groupCount(); ++g)
        printed += int(rows->groupRows(g).size());
    EXPECT_EQ(printed, 5);
    EXPECT_EQ(rows->groupCount(), 3);
}

// One customer in two spellings is one group with one sub total on both
// engines, shown in the spelling first in code-point order.
TEST_P(ReportPrintTest, ACustomerInTwoSpellingsIsOneGroupWithOneSubTotal)
{
    REQUIRE_TOOL("pdftotext");
    addInvoicesOfOneCustomerInTwoSpellings();
    setRows(page, QStringLiteral("Invoice Report"),
            {{"Customer Name", false}, {"Invoice #"}, {"Sub Total", true, true}});
    page.rows().setGroupRow(0);
    page.rows().setSortRow(1);
    const Layout made = page.layout(false, shop(), windowSession().formats(), A4);
    ASSERT_EQ(made.outcome, Layout::Ready);
    const auto doc = print(made, QStringLiteral("customers.pdf"));
    const QStringList lines = linesOf(doc);
    const QStringList expected = {
        QStringLiteral("Customer Name: ACME Trading"),
        QStringLiteral("I-1 10.25"),
        QStringLiteral("I-2 20.50"),
        QStringLiteral("I-4 1.00"),
        QStringLiteral("Sub Total: 31.75"),
        QStringLiteral("Customer Name: Bolt Works"),
        QStringLiteral("I-3 5.00"),
        QStringLiteral("Sub Total: 5.00"),
        QStringLiteral("Total 36.75"),
    };
    EXPECT_EQ(lines.mid(lines.size() - expected.size()).join(QLatin1Char('|')).toStdString(),
              expected.join(QLatin1Char('|')).toStdString());
}

// Grouped by each text column of each kind: the same groups on both engines
// (the statement runs, whatever the column's type on the server).
TEST_P(ReportPrintTest, EveryTextColumnGroupsOnBothEngines)
{
    for (const ReportKind& kind : ReportKind::all()) {
        for (int c = 1; c < kind.columns.size(); ++c) {
            if (!kind.columns[c].isText())
                continue;
            SCOPED_TRACE((kind.listText + QStringLiteral(" / ") + kind.columns[c].caption).toStdString());
            ReportRows rows;
            rows.load(kind);
            for (int i = 0; i < ReportRows::Count; ++i)
                rows.setColumn(i, 0);
            rows.setColumn(0, c);
            rows.setGroupRow(0);
            const ReportQuery::Statement groups = ReportQuery(rows, shop()).groupsStatement();
            EXPECT_TRUE(shop().query(groups.sql, groups.binds).has_value())
                << groups.sql.toStdString() << ": " << shop().errors().value(0).description.toStdString();
            shop().clearErrors();
        }
    }
}

// The command itself: too wide for the printer's paper either way gives
// "Too many columns" and no report; a query the database refuses gives its
// errors and no report. The rows are saved either way.
TEST_P(ReportPrintTest, RefusalsShowTheirMessageAndNoReport)
{
    showFirst(page, QStringLiteral("Receiving List Report"), 12);
    page.print(windowSession().DbConnection.get(), windowSession().formats(), false);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown[0].text, QStringLiteral("Too many columns"));
    EXPECT_TRUE(fakeMessages().shown[0].title.isEmpty());
    EXPECT_EQ(fakeMessages().shown[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(fakeModal().ran.isEmpty());
    EXPECT_EQ(ReadINI(page.choicesPath(), QStringLiteral("Receiving List Report"), QStringLiteral("chkReport11"),
                      QString()),
              QStringLiteral("1"));

    fakeMessages().shown.clear();
    setRows(page, QStringLiteral("Inventory Report"), {{"Product Code"}});
    ASSERT_TRUE(shop().exec(QStringLiteral("DROP VIEW InvReport")));
    page.print(windowSession().DbConnection.get(), windowSession().formats(), false);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_TRUE(fakeMessages().shown[0].text.contains(QStringLiteral("InvReport"), Qt::CaseInsensitive))
        << fakeMessages().shown[0].text.toStdString();
    EXPECT_TRUE(fakeModal().ran.isEmpty());
    EXPECT_EQ(ReadINI(page.choicesPath(), QStringLiteral("Inventory Report"), QStringLiteral("chkReport0"),
                      QString()),
              QStringLiteral("1"));
}

INSTANTIATE_ON_BOTH_ENGINES(ReportPrintTest);

namespace {

using namespace ReportUi;

// The real main window over the demo shop: the report page's Print as a
// clerk uses it, the report window driven to print on the PDF printer.
class ReportPrintWindowTest : public DemoMainWindowTest {
protected:
    // As the program's start makes it: the main window owns the modal windows.
    void SetUp() override
    {
        DemoMainWindowTest::SetUp();
        if (main)
            MainWindowPort::setCurrent(main.get());
    }
    void TearDown() override
    {
        MainWindowPort::setCurrent(nullptr);
        DemoMainWindowTest::TearDown();
    }
    ReportListDin* reports() const { return qobject_cast<ReportListDin*>(main->hostedPage()); }

    ReportListDin* openPage()
    {
        main->show();
        QAbstractButton* button = main->button(QStringLiteral("cmdReports"));
        EXPECT_NE(button, nullptr);
        if (button)
            click(button);
        return reports();
    }

    // Clicks Print; the report window, once open, prints every page to a
    // PDF file read back. `pages` receives the page box's count.
    pdfOracle::Document printFromWindow(ReportListDin& page, const QString& name, int* pages = nullptr)
    {
        const QString file = dir.filePath(name);
        printTest::usePdfPrinter(file);
        bool shown = false;
        fakeModal().handlers.push_back([&](QDialog& d) {
            auto* w = qobject_cast<PreviewWindow*>(&d);
            EXPECT_NE(w, nullptr) << d.metaObject()->className();
            if (!w)
                return int(QDialog::Rejected);
            shown = true;
            EXPECT_EQ(d.parentWidget(), main.get());
            const int last = w->logic().lastPage();
            if (pages)
                *pages = last;
            EXPECT_EQ(w->pageBox()->text(), QStringLiteral("1 / %1").arg(last));
            w->resize(900, 700);
            w->show();
            w->grab().save(testOutputDir() + QStringLiteral("/report-") + name + QStringLiteral(".png"));
            CommonDialogs::PrintChoice all;
            all.flags = 4;
            fakeDialogs().printers.push_back(all);
            QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        click(page.cmdOK);
        EXPECT_TRUE(shown);
        return pdfOracle::read(file);
    }

    QTemporaryDir dir;
};

// The figure after a caption at the start of a line ("Total 12.5").
QList<double> figuresAfter(const QStringList& lines, const QString& caption)
{
    QList<double> figures;
    for (const QString& line : lines)
        if (line.startsWith(caption + QLatin1Char(' ')))
            figures << QLocale().toDouble(line.mid(caption.size() + 1).trimmed());
    return figures;
}

}

TEST_P(ReportPrintWindowTest, TheInventoryReportPrintsFlatAndGroupedFromThePage)
{
    REQUIRE_TOOL("pdftotext");
    ReportListDin* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->pbCurrent_Form(), QStringLiteral("Inventory Report"));
    choose(page->Combo1[0], QStringLiteral("Product Code"));
    click(page->chkReport[0]);
    choose(page->Combo1[1], QStringLiteral("Product Description"));
    click(page->chkReport[1]);
    choose(page->Combo1[2], QStringLiteral("On Hand"));
    click(page->chkReport[2]);
    click(page->sbtTotal[2]);
    // Title, comment and title font through the Report and Fonts menus.
    fakeMessages().inputs = {QStringLiteral("Shelf count"), QStringLiteral("Counted by Anna")};
    main->menuItem(QStringLiteral("mnuRHeader"))->trigger();
    main->menuItem(QStringLiteral("mnuComments"))->trigger();
    CommonDialogs::FontChoice serif;
    serif.name = QStringLiteral("DejaVu Serif");
    serif.pointSizeTenths = 160;
    serif.weight = 700;
    fakeDialogs().fonts.push_back(serif);
    main->menuItem(QStringLiteral("mnuRHFont"))->trigger();

    int pages = 0;
    const auto flat = printFromWindow(*page, QStringLiteral("flat.pdf"), &pages);
    EXPECT_EQ(pages, 1);
    ASSERT_EQ(flat.pages(), 1);
    const QStringList lines = linesOf(flat);
    const QString text = lines.join(QLatin1Char('\n'));
    auto codes = db().query(QStringLiteral("select ProductCode from InvReport"));
    ASSERT_TRUE(codes);
    int count = 0;
    while (codes->next()) {
        ++count;
        EXPECT_TRUE(text.contains(codes->value(0).toString())) << codes->value(0).toString().toStdString();
    }
    EXPECT_GE(count, 9);
    const QList<double> total = figuresAfter(lines, QStringLiteral("Total"));
    ASSERT_EQ(total.size(), 1) << text.toStdString();
    EXPECT_NEAR(total[0], sql(QStringLiteral("select sum(OnHand) from InvReport")).toDouble(), 1e-4);
    EXPECT_EQ(lines.first(), QStringLiteral("Shelf count"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Counted by Anna"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Product Code Product Description On Hand"))) << text.toStdString();
    int fontsExit = -1;
    const QByteArray fonts = printTest::run(QStringLiteral("pdffonts"), {dir.filePath(QStringLiteral("flat.pdf"))},
                                            &fontsExit);
    EXPECT_EQ(fontsExit, 0);
    EXPECT_TRUE(fonts.contains("DejaVuSerif-Bold")) << fonts.toStdString();

    // Grouped by Location, three products on two shelves, the rest on none:
    // one subtotal per location, each the location's sum.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Product SET StorageLoc = 'Shelf A' WHERE ProductCode IN "
                                         "('012345678911', '012345678912', '012345678915')")));
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Product SET StorageLoc = 'Shelf B' WHERE ProductCode = "
                                         "'012345678913'")));
    choose(page->Combo1[3], QStringLiteral("Location"));
    click(page->grpReport[3]);
    const auto grouped = printFromWindow(*page, QStringLiteral("grouped.pdf"));
    const QStringList groupedLines = linesOf(grouped);
    const QList<double> subtotals = figuresAfter(groupedLines, QStringLiteral("Sub Total:"));
    EXPECT_EQ(subtotals.size(), 3);
    QList<double> sums;
    auto bySum = db().query(QStringLiteral("select sum(OnHand) from InvReport group by StorageLoc"));
    ASSERT_TRUE(bySum);
    while (bySum->next())
        sums << bySum->value(0).toDouble();
    QList<double> printed = subtotals;
    std::sort(sums.begin(), sums.end());
    std::sort(printed.begin(), printed.end());
    EXPECT_EQ(printed, sums);
    EXPECT_TRUE(groupedLines.contains(QStringLiteral("Location: Shelf A")));
    EXPECT_TRUE(groupedLines.contains(QStringLiteral("Location: Shelf B")));
    double sum = 0;
    for (double s : subtotals)
        sum += s;
    const QList<double> groupedTotal = figuresAfter(groupedLines, QStringLiteral("Total"));
    ASSERT_EQ(groupedTotal.size(), 1);
    EXPECT_NEAR(groupedTotal[0], sum, 1e-4);
    EXPECT_NEAR(groupedTotal[0], total[0], 1e-9);
}

TEST_P(ReportPrintWindowTest, EightReceivingListColumnsPrintLandscape)
{
    REQUIRE_TOOL("pdfinfo");
    ReportListDin* page = openPage();
    ASSERT_NE(page, nullptr);
    chooseKind(*page, QStringLiteral("Receiving List Report"));
    const ReportKind* kind = ReportKind::find(QStringLiteral("Receiving List Report"));
    for (int i = 0; i < 8; ++i) {
        choose(page->Combo1[i], kind->columns[i + 1].caption);
        click(page->chkReport[i]);
    }
    const auto doc = printFromWindow(*page, QStringLiteral("receiving.pdf"));
    ASSERT_GE(doc.pages(), 1);
    for (const QSizeF& size : doc.pageSizes)
        EXPECT_GT(size.width(), size.height());
    EXPECT_TRUE(linesOf(doc).contains(QStringLiteral("Rec.Group Rec.List # Vendor # Vendor Name Date Date Received "
                                                     "Discount Tax")))
        << linesOf(doc).join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_ON_BOTH_ENGINES(ReportPrintWindowTest);
