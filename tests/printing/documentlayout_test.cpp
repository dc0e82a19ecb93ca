/*
 * Checks DocumentLayout, which lays out one invoice, receiver or purchase order into a
 * DisplayList: the head, the item rows with paging, and the totals block. Other tests here cover
 * the LayoutWrap text cutters, the LayoutText number forms and the SQL-backed data source.
 * LayoutRun gathers the kind, settings, header values and page height. go() then fills
 * PreviewPageState, hands the FakeSource to the layout and calls layoutKey once. Tests afterwards
 * look items up by their text or their position, and read the state's CursorY and BuildPage.
 * FakeSource logs partner and lines requests in asked, so tests can check which lookups ran.
 */
#include "app/db/database.h"
#include "app/core/appstate.h"
#include "app/util/numberformats.h"
#include "layouttestsupport.h"
#include "printing/layouts/documentlayout.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/layoutwrap.h"
#include <gtest/gtest.h>

namespace {

// Serves fixed rows to the layout. Only partner and lines write to asked; company and
// productComments answer without logging.
struct FakeSource : DocumentDataSource {
    QSqlRecord partnerRow;
    // The company row the head prints; its "Own Co" name is what the bold-caption test looks for.
    QSqlRecord companyRow = record({{"CompanyName", "Own Co"}, {"BillingAddress1", "1 Main"},
                                    {"BillingAddress2", ""}, {"BillingAddress3", ""},
                                    {"BillingAddress4", ""}, {"Phone1", "555"}});
    std::vector<QSqlRecord> lineRows;
    QString comments;
    QStringList asked;
    QSqlRecord partner(const QString&, qint64 key) override
    {
        asked << QStringLiteral("partner %1").arg(key);
        return partnerRow;
    }
    QSqlRecord company() override { return companyRow; }
    std::vector<QSqlRecord> lines(const QString&, const QString& number) override
    {
        asked << QStringLiteral("lines %1").arg(number);
        return lineRows;
    }
    QString productComments(const QString&) override { return comments; }
};

// Quantity 2 at price 5 with extension 10 are the "2", "5.00" and "10.00" that
// SwitchesAndDescriptionSources reads back.
QSqlRecord line(const QString& description, const QString& descriptionS = {})
{
    return record({{"ProductCode", "P1"}, {"Description", description}, {"DescriptionS", descriptionS},
                   {"Taxable", "Y"}, {"Quantity", 2.0}, {"Price", 5.0}, {"Extention", 10.0}});
}

// Lays out one document with FM240 and a fake source; positions read back
// as offsets from the 700-twip margins.
struct LayoutRun {
    QString kind = "Invoice";
    QHash<QString, QString> settings;
    NumberFormats formats;   // its number formats
    // Entry 2 is Serialized, and the last entry is Comments, a null string. Tests change both by
    // position: header[2] and header.last(). BalanceDue differs from Total so that the totals test
    // can show the printed balance is recomputed.
    Values header = {{"InvNomer", "1001"}, {"Customer", 7}, {"Serialized", false}, {"Date", QDate(2026, 3, 4)},
                     {"SubTotal", 150.0}, {"Total", 157.06}, {"BalanceDue", 107.06}, {"Tax", 0.0},
                     {"TaxRate", 0.0}, {"Comments", QVariant(QMetaType::fromType<QString>())}};
    QSqlRecord paid;
    int pageHeight = letter;
    FakeSource* source = nullptr;
    std::unique_ptr<FakeSource> owned = std::make_unique<FakeSource>();
    DisplayList list;
    PreviewPageState state;
    std::unique_ptr<DocumentLayout> layout;

    // The raw pointer is taken before go() moves owned into the layout. After go(), owned is empty
    // and source is the only way to reach the fake.
    LayoutRun() { source = owned.get(); }

    void go()
    {
        // BuildPage starts at 1, and the layout advances it as pages are added; the paging tests
        // read it as the last page built.
        state.PageHeight = pageHeight;
        state.BuildPage = 1;
        state.DocPage = 1;
        state.HeaderRs = record(header);
        state.PaidRs = paid;
        // Kept by the run: the source the test inspects lives in it.
        layout = std::make_unique<DocumentLayout>(LayoutSettings(kind, LayoutReader::Layout, settings, QString()),
                                                  std::move(owned));
        PreviewBatch batch;
        batch.iniPath = appState().iniPath();
        batch.kind = kind;
        batch.keys = {1};
        FM240 measure;
        Database db;
        PreviewContext context{batch, state, list, measure, db, formats, std::make_shared<PictureHolder>(), 1};
        // An ASSERT in a void helper returns only from go(), so a test calling go() carries on
        // after a failed layout.
        ASSERT_TRUE(layout->layoutKey(context));
    }
    // The first text with this text (and on this page when given).
    const TextItem* text(const QString& t, int page = 0) const { return layoutItems::text(list, t, page); }
    const TextItem* textAt(double x, double y) const { return layoutItems::textAt(list, x, y); }
    bool hasLine(double x1, double y1, double x2, double y2, int page = 1) const
    {
        return layoutItems::hasLine(list, x1, y1, x2, y2, page);
    }
};

TEST(DocumentHeadTest, DefaultCaptionsTitleAndNumber)
{
    LayoutRun run;
    run.go();
    // Item rows begin at CursorY 4200 (checked below), the y0 that the later row and totals tests
    // build their positions on.
    const TextItem* title = run.text("Invoice");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->Left, 8700);
    EXPECT_EQ(title->Top, 1105);
    EXPECT_EQ(title->FontSize, 12);
    EXPECT_EQ(title->Align, 1);
    const TextItem* number = run.text("1001");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->Left, 10200);
    const TextItem* billTo = run.text("Bill to:");
    ASSERT_TRUE(billTo);
    EXPECT_EQ(billTo->Left, 745);
    EXPECT_EQ(billTo->Top, 2815);
    EXPECT_TRUE(billTo->Bold);
    EXPECT_TRUE(run.text("Date:"));
    EXPECT_TRUE(run.text("Product Code:"));
    // Default settings place one picture; with Check0 and Check7 set, the next test expects none.
    EXPECT_EQ(run.list.pictures().size(), 1u);
    EXPECT_EQ(run.state.CursorY, 4200);
}

TEST(DocumentHeadTest, CaptionsAndCompanyNamesStayBoldWhenTheFontIsNot)
{
    LayoutRun run;
    // Font2Bold False un-bolds values such as Terms and the partner number, while captions and
    // company names stay bold. The empty Label3 blanks the date caption.
    run.settings = {{"Font2Bold", "False"}, {"Label3", ""}};
    run.source->partnerRow = record({{"Nomer", "C-7"}, {"CompanyName", "Buyer"}, {"BillingAddress1", "a1"},
                                     {"BillingAddress2", ""}, {"BillingAddress3", ""}, {"BillingAddress4", ""}});
    run.header << QPair<QString, QVariant>{"Terms", "Net 30"};
    run.go();
    for (const char* caption : {"Bill to:", "Payment Terms:", "Salesperson:"})
        EXPECT_TRUE(run.text(caption)->Bold) << caption;
    EXPECT_TRUE(run.text("Buyer")->Bold);
    EXPECT_TRUE(run.text("Own Co")->Bold);
    EXPECT_FALSE(run.text("Net 30")->Bold);
    EXPECT_FALSE(run.text("C-7")->Bold);
    EXPECT_EQ(run.textAt(8000, 885)->Text, ""); // an empty Label3 prints no date caption
    // The partner is requested with the header's Customer key, 7.
    EXPECT_TRUE(run.source->asked.contains("partner 7"));
}

TEST(DocumentHeadTest, HiddenProductCodeEmptiesItsHeadAndCollapsesItsDivider)
{
    LayoutRun run;
    run.settings = {{"Check0", "1"}, {"Check7", "1"}};
    run.go();
    // With the product code hidden, its head text is empty and its divider at 1515 shrinks to a
    // zero-length line.
    EXPECT_EQ(run.textAt(45, 3900)->Text, "");
    EXPECT_TRUE(run.hasLine(1515, 3800, 1515, 3800));
    EXPECT_TRUE(run.hasLine(0, 3800, 9750, 3800));
    EXPECT_TRUE(run.hasLine(0, 4200, 9750, 4200));
    EXPECT_TRUE(run.list.pictures().empty());
}

TEST(DocumentHeadTest, ReceivingListShowsVendorInvoiceAndThreeRightHandRows)
{
    LayoutRun run;
    run.kind = "Receiver";
    // POrdNomer is all blanks; the right-hand row at 1185 prints a single blank for it.
    run.header = {{"ReceiverNomer", "R5"}, {"Vendor", 3}, {"POrdNomer", "  "}, {"VendorInv", "VI-9"},
                  {"Date", QDate(2026, 1, 2)}, {"DateReceived", QDate(2026, 1, 3)}, {"Serialized", 0}};
    run.go();
    const TextItem* caption = run.text("Vendor Invoice:");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->Left, 700 + 4335);
    EXPECT_EQ(caption->Top, 700 + 2115);
    EXPECT_EQ(run.textAt(6105, 2130)->Text, "VI-9");
    for (double y : {885, 1185, 1485})
        EXPECT_TRUE(run.textAt(9500, y)) << y;
    EXPECT_EQ(run.textAt(9500, 1185)->Text, " ");
    EXPECT_TRUE(run.text("Vendor:"));
    EXPECT_FALSE(run.text("Ship to:"));
}

TEST(DocumentHeadTest, PurchaseOrderWithoutVendorRowOrNumber)
{
    LayoutRun run;
    run.kind = "POrder";
    // Vendor is a null int and POrdNomer is empty, so neither a partner nor a lines request is
    // made, even though lineRows holds a row.
    run.header = {{"POrdNomer", ""}, {"Vendor", QVariant(QMetaType::fromType<int>())},
                  {"DateRequired", QDate(2026, 5, 6)}};
    run.source->lineRows = {line("never asked")};
    run.go();
    EXPECT_FALSE(run.textAt(9500, 1185));
    EXPECT_FALSE(run.source->asked.join(",").contains("lines"));
    EXPECT_FALSE(run.source->asked.join(",").contains("partner")); // a Null key reads no row
    EXPECT_TRUE(run.text("Expected Date:"));
    EXPECT_TRUE(run.hasLine(0, 4200, 9750, 4200));   // totals top rule at y0 4200
    // 6140 is y0 4200 plus 1940, the same closing-rule offset CommentsLinesAndClosingRule finds
    // for the totals block.
    EXPECT_TRUE(run.hasLine(7000, 6140, 9750, 6140));
}

class DocumentItemsPaging : public testing::TestWithParam<PagingCase> {};

TEST_P(DocumentItemsPaging, BreaksWhereTheRowsNoLongerFit)
{
    const PagingCase c = GetParam();
    LayoutRun run;
    run.pageHeight = c.pageHeight;
    // Each row gets a distinct description, L1, L2 and so on, so its text item can be found and
    // its page counted.
    for (int i = 1; i <= c.rows; ++i)
        run.source->lineRows.push_back(line(QStringLiteral("L%1").arg(i)));
    run.go();
    int pageOne = 0;
    for (int i = 1; i <= c.rows; ++i) {
        const TextItem* item = run.text(QStringLiteral("L%1").arg(i));
        ASSERT_TRUE(item);
        if (item->Page == 1)
            ++pageOne;
    }
    EXPECT_EQ(pageOne, c.onPageOne);
    EXPECT_EQ(run.state.BuildPage, c.lastPage);
    EXPECT_TRUE(run.hasLine(0, c.totalsY, 9750, c.totalsY, c.totalsPage));
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentItemsPaging,
                         testing::Values(PagingCase{60, letter, 28, 2, 11530, 2},
                                         PagingCase{67, letter, 28, 3, 300, 3},
                                         PagingCase{68, letter, 28, 3, 990, 3},
                                         PagingCase{74, a4, 31, 3, 990, 3}));

TEST(DocumentItemsTest, ContinuationPageHeaderAndHeads)
{
    LayoutRun run;
    for (int i = 1; i <= 60; ++i)
        run.source->lineRows.push_back(line(QStringLiteral("L%1").arg(i)));
    run.go();
    const TextItem* header = run.text("Invoice # 1001      Page  2");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Page, 2);
    EXPECT_EQ(header->Left, 700 + 9600);
    EXPECT_EQ(header->Top, 700);
    EXPECT_EQ(header->FontSize, 8);
    // L29 is the first row on page 2, below the repeated heads at 1000, so 28 rows filled page
    // one.
    EXPECT_EQ(run.text("L29")->Top, 1400);
    EXPECT_EQ(run.text("Product Code:", 2)->Top, 1000);
    EXPECT_TRUE(run.hasLine(0, 250, 9750, 250, 2));
    EXPECT_TRUE(run.hasLine(8490, 250, 8490, 650, 2));
}

TEST(DocumentItemsTest, DescriptionsWrapOntoContinuationRowsWithOneRuleUnderTheLast)
{
    LayoutRun run;
    // The first row wraps at its line break into two rows. The second row's trailing break adds a
    // row of one blank. That makes four rows of 340 twips, with a rule only under each row's last
    // piece, at 4200 + 680.
    run.source->lineRows = {line("abc\r\ndef"), line("abc\r\n")};
    run.go();
    const double first = 4200 + 50;
    EXPECT_EQ(run.textAt(1575, first)->Text, "abc ");
    EXPECT_EQ(run.textAt(1575, first + 340)->Text, " def");
    EXPECT_EQ(run.textAt(1575, first + 680)->Text, "abc ");
    EXPECT_EQ(run.textAt(1575, first + 1020)->Text, " ");
    EXPECT_TRUE(run.hasLine(0, 4200 + 680, 9750, 4200 + 680));
    EXPECT_FALSE(run.hasLine(0, 4200 + 340, 9750, 4200 + 340));
    EXPECT_EQ(run.state.CursorY, 4200 + 4 * 340);
    // Every row has its column dividers.
    EXPECT_TRUE(run.hasLine(6210, 4200 + 340, 6210, 4200 + 680));
}

TEST(DocumentItemsTest, SwitchesAndDescriptionSources)
{
    LayoutRun run;
    run.settings = {{"Check0", "1"}, {"Check5", "1"}, {"Check6", "1"}};
    // header[2] is Serialized. With it set and an empty DescriptionS, the description cell prints
    // empty text.
    run.header[2].second = true; // serialized
    run.source->lineRows = {line("plain", "")};
    run.go();
    EXPECT_EQ(run.textAt(0, 4250)->Text, "");     // product code hidden
    EXPECT_EQ(run.textAt(75, 4250)->Text, "");    // serialized with empty DescriptionS
    // Row rules sit at 4200 + 340 = 4540, and with these switches the rule collapses to zero
    // length.
    EXPECT_TRUE(run.hasLine(0, 4540, 0, 4540));   // zero-length row rule
    EXPECT_FALSE(run.hasLine(6210, 4200, 6210, 4540));
    EXPECT_EQ(run.textAt(9750, 4250)->Text, "10.00");
    EXPECT_EQ(run.textAt(8430, 4250)->Text, "5.00");
    EXPECT_EQ(run.textAt(7200, 4250)->Text, "2");
}

TEST(DocumentItemsTest, ProductCommentsReplaceTheDescription)
{
    LayoutRun run;
    // Check10 makes the row print the source's product comments in place of the row's own
    // Description.
    run.settings = {{"Check10", "1"}};
    run.source->comments = "from the card";
    run.source->lineRows = {line("typed")};
    run.go();
    EXPECT_EQ(run.textAt(1575, 4250)->Text, "from the card");
}

TEST(LayoutWrapTest, DescriptionCuts)
{
    // Builds a measurer that charges w twips per character, so each width is exact: "abc def" at
    // 600 measures 4200 against the 4000 limit.
    const auto per = [](double w) { return [w](const QString& t) { return w * t.size(); }; };
    struct Case {
        QString text;
        double perChar;
        QStringList pieces;
    } cases[] = {
        {"abc def", 600, {"abc ", "def"}},              // measured 4200: n = 6, cut at the blank
        {"abc||def", 100, {"abc ", " def"}},            // forced break
        {"abc||", 100, {"abc ", " "}},                  // trailing break gives a row of one blank
        {"a|b", 100, {"a|b"}},                          // a lone mark prints
        {"ab cd #ef", 500, {"ab ", "cd #ef"}},          // never before "#"
        {"ab,cdefghi,jklmnop", 500, {"ab,cdef", "ghi,", "jklmnop"}}, // "," only in later cuts
        {"abc", 100000, {"a", "b", "c"}},               // n below 1 still moves on
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayoutWrap::description(c.text, 4000, per(c.perChar)), c.pieces) << c.text.toStdString();
}

TEST(LayoutWrapTest, CommentsCuts)
{
    struct Case {
        QString text;
        int limit;
        QStringList lines;
    } cases[] = {
        {"a||b", 44, {"a ", " b"}},
        {"a|b", 44, {"a|b"}},
        {"aaaa bbbb cccc", 10, {"aaaa bbbb ", "cccc"}},
        {"aaaaaaaaaaaa", 10, {"aaaaaaaaa", "aaa"}},
        {"abc", 1, {"a", "b", "c"}}, // a limit below 2 still ends
    };
    // With no blank to cut at, twelve characters at limit 10 split after nine. A limit of 1 still
    // gives one character per line.
    for (const Case& c : cases)
        EXPECT_EQ(LayoutWrap::comments(c.text, c.limit), c.lines) << c.text.toStdString();
}

// The printed figures without a number format read as the screens show
// them, in the user's locale; the HTML pages keep the plain form.
TEST(LayoutTextTest, RateAndFigureFormsFollowTheLocale)
{
    // setDefault changes the locale for the whole process, so the old default is restored before
    // the locale-free checks and before later tests run.
    const QLocale old;
    const struct {
        const char* locale;
        QVariant value;
        const char* figure;
        const char* rate;
        const char* taxRate;
    } cases[] = {
        {"en_US", 0.5, "0.5", "0.5 %", "0.500 %"},
        {"en_US", 7.5, "7.5", "7.5 %", "7.500 %"},
        {"en_US", -0.5, "-0.5", "-0.5 %", "-0.500 %"},
        {"en_US", 1234.5, "1,234.5", "1,234.5 %", "1,234.500 %"},
        {"de_DE", 0.5, "0,5", "0,5 %", "0,500 %"},
        {"de_DE", 5.0, "5", "5 %", "5,000 %"},
        {"de_DE", 1234.5, "1.234,5", "1.234,5 %", "1.234,500 %"},
        {"de_DE", qlonglong(3), "3", "3 %", "3,000 %"},
        {"de_DE", QStringLiteral("Box 2.5"), "Box 2.5", "0 %", "0,000 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.value.toString().toStdString());
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(LayoutText::figure(c.value), QString::fromUtf8(c.figure));
        EXPECT_EQ(LayoutText::rate(c.value), QString::fromUtf8(c.rate));
        EXPECT_EQ(LayoutText::taxRate(c.value), QString::fromUtf8(c.taxRate));
    }
    // The pages' plain form stays the same in every locale.
    EXPECT_EQ(LayoutText::plainNumber(0.5), ".5");
    EXPECT_EQ(LayoutText::plainNumber(-0.5), "-.5");
    EXPECT_EQ(LayoutText::plainNumber(1234.5), "1234.5");
    QLocale::setDefault(old);
    // A null value gives an empty figure, and both null and a blank string count as zero; 0.01
    // does not.
    EXPECT_EQ(LayoutText::figure(QVariant()), QString());
    EXPECT_TRUE(LayoutText::isZero(QVariant()));
    EXPECT_TRUE(LayoutText::isZero(" "));
    EXPECT_FALSE(LayoutText::isZero(0.01));
}

TEST(DocumentTotalsTest, ReceivingListShowsOnlyItsTotal)
{
    LayoutRun run;
    run.kind = "Receiver";
    run.header = {{"ReceiverNomer", "R5"}, {"Total", 113.6}};
    run.go();
    EXPECT_EQ(run.textAt(0, 4250)->Text, "Comments:");
    // A receiver prints only its Total row, at y0 + 285, with no Sub Total.
    EXPECT_EQ(run.textAt(7185, 4485)->Text, "Total:");
    EXPECT_EQ(run.textAt(9750, 4485)->Text, "113.60");
    EXPECT_FALSE(run.text("Sub Total:"));
    EXPECT_TRUE(run.hasLine(0, 4200, 9750, 4200));
    EXPECT_TRUE(run.hasLine(7000, 6140, 9750, 6140));
    EXPECT_TRUE(run.hasLine(0, 6140, 9750, 6140));
}

TEST(DocumentTotalsTest, ZeroRatesHideTheirRowsAndMissingPaymentsPrintZero)
{
    LayoutRun run;
    // Zero discount figures leave their cells blank. TaxRate2 8.25 prints as "8.250 %" at y0 +
    // 990, and with Tax 0.0 the Tax row shows "0.00".
    run.header << QPair<QString, QVariant>{"DiscountProc", 0.0} << QPair<QString, QVariant>{"Discount", 0.0}
               << QPair<QString, QVariant>{"TaxRate2", 8.25} << QPair<QString, QVariant>{"Tax2", 1.0};
    run.go();
    const double y0 = 4200;
    EXPECT_EQ(run.textAt(4800, y0 + 50)->Text, "");
    EXPECT_EQ(run.textAt(7185, y0 + 50)->Text, "");
    EXPECT_EQ(run.textAt(7185, y0 + 755)->Text, "Tax:");
    EXPECT_EQ(run.textAt(9750, y0 + 755)->Text, "0.00");
    EXPECT_EQ(run.textAt(4800, y0 + 755)->Text, "");
    EXPECT_EQ(run.textAt(7000, y0 + 990)->Text, "8.250 %");
    EXPECT_EQ(run.textAt(7000, y0 + 1460)->Text, "Paid Amount:");
    // PaidRs is an empty record, so the paid amount prints as 0.00.
    EXPECT_EQ(run.textAt(9750, y0 + 1460)->Text, "0.00");
    // The model settles the balance: Total less nothing paid, not the stored 107.06.
    EXPECT_EQ(run.textAt(9750, y0 + 1695)->Text, "157.06");
    EXPECT_TRUE(run.textAt(7185, y0 + 50)->Bold);
}

TEST(DocumentTotalsTest, CommentsLinesAndClosingRule)
{
    struct Case {
        QString comments;
        std::vector<double> tops; // offsets from y0
        double closing;
    } cases[] = {
        {"a\r\nb", {300, 600}, 1940},
        {"one line", {450}, 1940},
    };
    for (const Case& c : cases) {
        LayoutRun run;
        // The last header entry is Comments. Two lines start at offsets 300 and 600, a single line
        // at 450, and the closing rule lands at 1940 in both cases.
        run.header.last().second = c.comments;
        run.go();
        for (double top : c.tops)
            EXPECT_TRUE(run.textAt(0, 4200 + top)) << top;
        EXPECT_TRUE(run.hasLine(0, 4200 + c.closing, 9750, 4200 + c.closing));
    }
}

TEST(DocumentTotalsTest, BlockAndLongCommentsMoveToNewPages)
{
    LayoutRun run;
    // Sixty comment lines overflow page 2 as well, so the run ends on page 3. Font4Color 255 is
    // the colour the continuation header is expected to carry.
    run.header.last().second = QString("x\r\n").repeated(60);
    for (int i = 1; i <= 28; ++i) // CursorY 4200 + 28 × 340 = 13720: the block does not fit
        run.source->lineRows.push_back(line(QStringLiteral("L%1").arg(i)));
    run.settings = {{"Font4Color", "255"}};
    run.go();
    const TextItem* header = run.text("Invoice # 1001      Page  3");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->ForeColor, 255);
    EXPECT_TRUE(run.hasLine(0, 300, 9750, 300, 2));
    // Comments lines never start below the printable area.
    for (const TextItem& t : run.list.texts())
        EXPECT_LE(t.Top, letter - 700) << t.Text.toStdString();
    EXPECT_EQ(run.state.BuildPage, 3);
}

}

#include "../app/enginefixture.h"
#include "printing/layouts/sqldocumentdatasource.h"
#include "previewtestsupport.h"

// The macro at the end instantiates these checks once for each database engine the fixture
// supports.
class SqlDocumentDataSourceTest : public ViewsEngineTest {};

TEST_P(SqlDocumentDataSourceTest, ReadsPartnerCompanyLinesInOrderAndComments)
{
    Database& db = this->db();
    insertCustomer(db, 7, "C-7");
    // The keys contain an apostrophe, doubled inside the SQL literals, to check that lines and
    // productComments pass them through as bound values.
    ASSERT_TRUE(db.exec("insert into Product (ProductKey, ProductCode, Comments) values (1, 'P''1', 'card text')"));
    // Details are inserted with key 2 first, so getting "first" back at index 0 shows lines sorts
    // its rows rather than keeping insertion order.
    for (const auto& [key, description] : {std::pair{2, "second"}, std::pair{1, "first"}})
        ASSERT_TRUE(db.exec("insert into POrderDetail (POrdDetKey, POrdNomer, ProductCode, Description, Quantity,"
                            " UnitPrice, Extention) values (?, 'PO''1', 'P''1', ?, 2, 5, 10)",
                            {key, QString::fromLatin1(description)}));
    SqlDocumentDataSource source(db);
    EXPECT_EQ(source.partner("Invoice", 7).value("Nomer").toString(), "C-7");
    // An unknown partner key returns an empty record rather than failing.
    EXPECT_TRUE(source.partner("Invoice", 8).isEmpty());
    for (int round = 0; round < 2; ++round) { // the prepared statements serve again
        const std::vector<QSqlRecord> rows = source.lines("POrder", "PO'1");
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].value("Description").toString(), "first");
        // The UnitPrice column is read back as Price. A detail with no DescriptionS value yields
        // an empty string.
        EXPECT_EQ(rows[1].value("Price").toDouble(), 5);
        EXPECT_EQ(rows[0].value("DescriptionS").toString(), "");
    }
    EXPECT_TRUE(source.lines("Invoice", "none").empty());
    EXPECT_EQ(source.productComments("P'1"), "card text");
    // An unknown product code gives empty comments.
    EXPECT_EQ(source.productComments("nope"), "");
}

INSTANTIATE_ON_BOTH_ENGINES(SqlDocumentDataSourceTest);
