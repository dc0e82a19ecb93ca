/*
 * Tests for the payment print layout. Each test builds a PaymentRun, adjusts its header values,
 * layout settings or fake data source, then calls go(), which lays out one payment into a
 * DisplayList. The expected strings are item positions read back as offsets from the 700-twip
 * margins. FakePaymentSource serves partner, company and application rows from its fields and
 * records every partner and applications request in `asked`, so tests can check which reads
 * happened and in what order. Parameterised suites cover row paging, column switches and comment
 * wrapping, and the last test calls LayoutWrap::typedComments directly.
 */
#include "app/db/database.h"
#include "app/core/appstate.h"
#include "app/util/numberformats.h"
#include "layouttestsupport.h"
#include "printing/layouts/layoutwrap.h"
#include "printing/layouts/paymentlayout.h"
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <gmock/gmock.h>

namespace {

using testing::UnorderedElementsAreArray;

// Builds one application row whose BalanceDue and PaidAmount both equal `applied`, so a row of 100
// prints 100.00 in both amount columns. Its date is 2026-02-01, printed as 02/01/26. When no notes
// are given, Notes is a null QString rather than an invalid QVariant.
QSqlRecord application(const QString& kind, const QString& number, double applied, const QVariant& notes = {})
{
    return record({{"Payment", kind}, {"InvNomer", number}, {"Date", QDate(2026, 2, 1)}, {"BalanceDue", applied},
                   {"PaidAmount", applied}, {"Notes", notes.isValid() ? notes : QVariant(QMetaType::fromType<QString>())}});
}

// The fake payment source. partner() and applications() append "partner kind key" or "applications
// kind number" to `asked` before answering, while company() is not recorded.
struct FakePaymentSource : PaymentDataSource {
    // The empty address lines of this partner print as a single blank in the bill-to block, unlike
    // the company's empty lines, which print as empty text.
    QSqlRecord partnerRow = record({{"Nomer", "C-7"}, {"CompanyName", "Buyer"}, {"BillingAddress1", "a1"},
                                    {"BillingAddress2", ""}, {"BillingAddress3", ""}, {"BillingAddress4", ""},
                                    {"Phone1", "555-1"}});
    QSqlRecord companyRow = record({{"CompanyName", "Own Co"}, {"BillingAddress1", "1 Main"},
                                    {"BillingAddress2", ""}, {"BillingAddress3", ""},
                                    {"BillingAddress4", ""}, {"Phone1", "555"}});
    std::vector<QSqlRecord> rows = {application("Invoice", "1001", 100)};
    QString failing; // "partner" or "applications": that read fails
    QStringList asked;

    // Returns nullopt only when `failing` is "partner", which makes layoutKey report failure.
    // Otherwise it returns partnerRow, even when a test has emptied it to an empty QSqlRecord.
    std::optional<QSqlRecord> partner(const QString& kind, qint64 key) override
    {
        asked << QStringLiteral("partner %1 %2").arg(kind).arg(key);
        if (failing == QLatin1String("partner"))
            return std::nullopt;
        return partnerRow;
    }
    QSqlRecord company() override { return companyRow; }
    // Returns `rows` unchanged unless `failing` is "applications"; a cleared `rows` yields an
    // empty vector, not a failed read.
    std::optional<std::vector<QSqlRecord>> applications(const QString& kind, const QString& number) override
    {
        asked << QStringLiteral("applications %1 %2").arg(kind, number);
        if (failing == QLatin1String("applications"))
            return std::nullopt;
        return rows;
    }
};

// The 'g' format with 10 significant digits prints whole offsets such as 4090 without a decimal
// point but keeps any fraction, so the expected strings compare exactly.
QString twips(double v)
{
    return QString::number(v, 'g', 10);
}

// Lays out one payment with FM240 and a fake source on Letter; items read
// back as offsets from the 700-twip margins.
struct PaymentRun {
    // Used both for the layout settings and as the batch kind; the vendor test sets "PaymentVen",
    // and by default the title prints this kind name.
    QString kind = "Payment";
    QHash<QString, QString> settings;
    NumberFormats formats;   // its number formats
    // Copied into state.HeaderRs by go(). Customer 7 is the partner key and PaymentNomer the
    // number used for the applications read. Total 150 and Deposit 25 feed the totals block,
    // separate from the PaidAmount of 175 in the detail block.
    Values header = {{"PaymentNomer", "P-7"}, {"Customer", 7}, {"Date", QDate(2026, 3, 4)},
                     {"DatePaid", QDate(2026, 3, 5)}, {"PaymentKind", "Cheque"}, {"PaidAmount", 175.0},
                     {"CreditCard", "REF-1"}, {"Comments", QVariant(QMetaType::fromType<QString>())},
                     {"Total", 150.0}, {"Deposit", 25.0}};
    // Copied into state.PageHeight by go(); the paging cases swap in a4.
    int pageHeight = letter;
    // Stays pointing at the fake after go() moves `owned` into the layout, so tests can still read
    // `asked` and the rows afterwards. Any change to the fake must be made before go().
    FakePaymentSource* source = nullptr;
    std::unique_ptr<FakePaymentSource> owned = std::make_unique<FakePaymentSource>();
    DisplayList list;
    PreviewPageState state;
    std::unique_ptr<PaymentLayout> layout;
    bool ok = false;

    PaymentRun() { source = owned.get(); }

    // Replaces the value of a header column that already exists; an unknown column name is
    // ignored, not added.
    void set(const QString& column, const QVariant& value)
    {
        for (auto& [name, v] : header)
            if (name == column)
                v = value;
    }
    void comments(const QString& text) { set("Comments", text); }
    // n invoice rows numbered "N1" to "Nn".
    void numberedRows(int n)
    {
        // Row i gets the applied amount i, and its number "Ni" lets the paging tests find each row
        // by text.
        source->rows.clear();
        for (int i = 1; i <= n; ++i)
            source->rows.push_back(application("Invoice", QStringLiteral("N%1").arg(i), i));
    }

    // Consumes `owned`, so each PaymentRun lays out once. Both BuildPage and DocPage start at 1,
    // and tests read them afterwards to see how many pages were built.
    void go()
    {
        state.PageHeight = pageHeight;
        state.BuildPage = 1;
        state.DocPage = 1;
        state.HeaderRs = record(header);
        layout = std::make_unique<PaymentLayout>(LayoutSettings(kind, LayoutReader::Layout, settings, QString()),
                                                 std::move(owned));
        PreviewBatch batch;
        batch.iniPath = appState().iniPath();
        batch.kind = kind;
        batch.keys = {1};
        FM240 measure;
        Database db;
        PreviewContext context{batch, state, list, measure, db, formats, std::make_shared<PictureHolder>(), 1};
        // Holds layoutKey's result, which is false when a partner or applications read fails.
        ok = layout->layoutKey(context);
    }

    // "page x y L|R B|- size text" of every text item.
    QStringList texts(int page = 0) const
    {
        // Page 0 selects every page. The 700 subtracted from both axes puts the top-left margin
        // corner at 0 0, and an Align of 1 prints as R while any other value prints as L.
        QStringList out;
        for (const TextItem& t : list.texts())
            if (page == 0 || t.Page == page)
                out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                           .arg(t.Page)
                           .arg(twips(t.Left - 700), twips(t.Top - 700), t.Align == 1 ? "R" : "L", t.Bold ? "B" : "-")
                           .arg(t.FontSize)
                           .arg(t.Text);
        return out;
    }
    // "page x1 y1 x2 y2 width" of every line item.
    QStringList lines(int page = 0) const
    {
        // Like texts(), with all four coordinates shifted by the 700-twip margin and DrawWidth
        // last, so row rules (1) and band rules (2) tell apart.
        QStringList out;
        for (const LineItem& l : list.lines())
            if (page == 0 || l.Page == page)
                out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                           .arg(l.Page)
                           .arg(twips(l.X1 - 700), twips(l.Y1 - 700), twips(l.X2 - 700), twips(l.Y2 - 700))
                           .arg(l.DrawWidth);
        return out;
    }
    // These take margin offsets like those in the expected strings and return null when nothing
    // matches, which tests use to assert that an item is absent. text() searches every page by
    // default and textAt() only page 1.
    const TextItem* text(const QString& t, int page = 0) const { return layoutItems::text(list, t, page); }
    const TextItem* textAt(double x, double y, int page = 1) const { return layoutItems::textAt(list, x, y, page); }
    bool hasLine(double x1, double y1, double x2, double y2, int page = 1) const
    {
        return layoutItems::hasLine(list, x1, y1, x2, y2, page);
    }
};

// A customer payment with no settings at all: every item of its page.
TEST(PaymentLayoutTest, CustomerPaymentWithoutSettingsShowsEveryItem)
{
    // With no settings, page 1 is laid out as follows. The head band runs from 3690 to 4090, one
    // 340-twip application row follows from 4090 to 4430, and the totals block starts at 4430 and
    // ends with a rule 1000 lower, at 5430. Text sits 50 twips below each top: 4140 for the row
    // and 4480 for the totals.
    PaymentRun run;
    run.go();
    ASSERT_TRUE(run.ok);
    // QDate(2026, 3, 4) prints as 03/04/26, so dates come out as two-digit month, day and year.
    const QString date = QStringLiteral("03/04/26");
    const QString paid = QStringLiteral("03/05/26");
    const QString applied = QStringLiteral("02/01/26");
    const QStringList texts = {
        "1 8000 405 R - 12 Payment",
        "1 9510 405 R - 12 P-7",
        "1 8000 885 R B 10 Date:",
        "1 9510 885 R - 10 " + date,
        "1 8000 1275 R B 10 Date Paid:",
        "1 9510 1275 R - 10 " + paid,
        "1 30 1260 L B 10 Phone:",
        "1 30 1725 L B 10 Customer:",
        "1 1215 1725 L B 10 Buyer",
        "1 30 1980 L B 10 Bill to:",
        "1 795 1980 L - 10 a1",
        "1 795 2220 L - 10  ",
        "1 795 2460 L - 10  ",
        "1 795 2700 L - 10  ",
        "1 30 2925 L B 10 Phone:",
        "1 795 2925 L - 10 555-1",
        "1 7125 1995 R B 10 Account Number:",
        "1 8500 1995 R - 10 C-7",
        "1 7125 2265 R B 10 Kind of payment:",
        "1 7170 2265 L - 10 Cheque",
        "1 7125 2535 R B 10 Paid Amount:",
        "1 8500 2535 R - 10 175.00",
        "1 30 3195 L B 10 Reference:",
        "1 2000 3195 L - 10 REF-1",
        "1 30 3435 L B 10 Payment Application:",
        // own company
        "1 0 60 L B 10 Own Co",
        "1 15 300 L - 10 1 Main",
        "1 15 540 L - 10 ",
        "1 15 780 L - 10 ",
        "1 15 1020 L - 10 ",
        "1 1000 1260 L - 10 555",
        // column heads
        "1 100 3740 L B 10 Document",
        "1 2200 3740 R B 10 Number",
        "1 2310 3740 L B 10 Date",
        "1 3720 3740 L B 10 Balance Due",
        "1 5235 3740 L B 10 Applied Amount",
        "1 7440 3740 L B 10 Notes",
        // the row
        "1 0 4140 L - 10 Invoice",
        "1 2200 4140 R - 10 1001",
        "1 3465 4140 R - 10 " + applied,
        "1 5055 4140 R - 10 100.00",
        "1 6780 4140 R - 10 100.00",
        "1 7000 4140 L - 10  ",
        // totals at 4090 + 340
        "1 0 4880 L - 10 ",
        "1 0 4480 L B 10 Comments:",
        "1 4000 4480 L B 10 Total:",
        "1 6780 4480 R - 10 150.00",
        "1 4000 4835 L B 10 Deposit:",
        "1 6780 4835 R - 10 25.00",
    };
    EXPECT_THAT(run.texts(), UnorderedElementsAreArray(texts));
    // Two rules lie at 4430: the row's own bottom rule of width 1 and the totals block's top rule
    // of width 2. The row verticals use width 1 and the head band verticals width 2.
    const QStringList lines = {
        "1 0 1650 9600 1650 2",    "1 0 3180 9600 3180 2",    "1 0 3690 9600 3690 2",
        "1 0 4090 9600 4090 2",    "1 2250 3690 2250 4090 2", "1 3630 3690 3630 4090 2",
        "1 5160 3690 5160 4090 2", "1 6855 3690 6855 4090 2", "1 0 4430 9600 4430 1",
        "1 2250 4090 2250 4430 1", "1 3630 4090 3630 4430 1", "1 5160 4090 5160 4430 1",
        "1 6855 4090 6855 4430 1", "1 0 4430 9600 4430 2",    "1 0 5430 9600 5430 2",
    };
    EXPECT_THAT(run.lines(), UnorderedElementsAreArray(lines));
    // Without settings, one 1440 by 1440 picture stands at offset 3675, 15.
    ASSERT_EQ(run.list.pictures().size(), 1u);
    const PictureItem& logo = run.list.pictures()[0];
    EXPECT_EQ(std::make_pair(logo.Left, logo.Top), std::make_pair(700.f + 3675, 700.f + 15));
    EXPECT_EQ(std::make_pair(logo.Width, logo.Height), std::make_pair(1440.f, 1440.f));
    // The state's document number comes from PaymentNomer, and CursorY ends at 4430, the top of
    // the totals block.
    EXPECT_EQ(run.state.DocNumber, "P-7");
    EXPECT_EQ(run.state.CursorY, 4430);
    EXPECT_EQ(run.state.BuildPage, 1);
    // The partner is read before the applications, both with the batch kind.
    EXPECT_EQ(run.source->asked, (QStringList{"partner Payment 7", "applications Payment P-7"}));
}

// A vendor payment prints its kind name "PaymentVen" as the title. The partner caption stays
// "Customer:", and each application's kind prints in the Document column; the second row sits 340
// below the first.
TEST(PaymentLayoutTest, VendorPaymentTitlesItselfAndKeepsTheCustomerCaption)
{
    PaymentRun run;
    run.kind = "PaymentVen";
    run.source->rows = {application("Receive", "R1", 10), application("POrder", "PO1", 5)};
    run.go();
    EXPECT_EQ(run.textAt(8000, 405)->Text, "PaymentVen");
    EXPECT_EQ(run.textAt(30, 1725)->Text, "Customer:");
    EXPECT_EQ(run.textAt(0, 4140)->Text, "Receive");
    EXPECT_EQ(run.textAt(0, 4480)->Text, "POrder");
    EXPECT_EQ(run.source->asked, (QStringList{"partner PaymentVen 7", "applications PaymentVen P-7"}));
}

// Label6, Label0 and Label34 replace the title, the partner caption and the Applied Amount head.
// Font1Size "16pt" gives the title size 16, and Font2Bold turns the payment kind value and the
// company address bold. The bill-to line and the account number stay plain.
TEST(PaymentLayoutTest, CaptionsComeFromTheKindsSettings)
{
    PaymentRun run;
    run.settings = {{"Label6", "Receipt"}, {"Label0", "Paid by:"}, {"Label34", "Applied"}, {"Label17", ""},
                    {"Font2Bold", "True"}, {"Font1Size", "16pt"}};
    run.go();
    EXPECT_EQ(run.textAt(8000, 405)->Text, "Receipt");
    EXPECT_EQ(run.textAt(8000, 405)->FontSize, 16);
    EXPECT_EQ(run.textAt(30, 1725)->Text, "Paid by:");
    EXPECT_EQ(run.textAt(5235, 3740)->Text, "Applied");
    EXPECT_EQ(run.textAt(4000, 4480)->Text, ""); // a caption stored empty prints nothing
    // Bold "group" follows the font; bold "no" stays plain.
    EXPECT_TRUE(run.textAt(7170, 2265)->Bold);
    EXPECT_TRUE(run.textAt(15, 300)->Bold);
    EXPECT_FALSE(run.textAt(795, 1980)->Bold);
    EXPECT_FALSE(run.textAt(8500, 1995)->Bold);
}

// With no rows, the totals block starts at the band's bottom at 4090. That rule is therefore drawn
// twice, the lower rule falls at 4090 + 1000 = 5090, and the captions sit at 4140.
TEST(PaymentLayoutTest, WithoutApplicationRowsTheTotalsStartOnTheBand)
{
    PaymentRun run;
    run.source->rows.clear();
    run.go();
    EXPECT_TRUE(run.hasLine(0, 3690, 9600, 3690));
    EXPECT_TRUE(run.hasLine(0, 4090, 9600, 4090));
    EXPECT_EQ(run.textAt(0, 4140)->Text, "Comments:");
    EXPECT_THAT(run.lines(), testing::Contains("1 0 4090 9600 4090 2").Times(2)); // band and totals
    EXPECT_TRUE(run.hasLine(0, 5090, 9600, 5090));
    EXPECT_EQ(run.textAt(4000, 4140)->Text, "Total:");
}

// An empty payment number skips the applications read altogether, so only the partner read is
// recorded.
TEST(PaymentLayoutTest, AnEmptyNumberReadsNoRows)
{
    PaymentRun run;
    run.set("PaymentNomer", "");
    run.go();
    EXPECT_EQ(run.source->asked, QStringList{"partner Payment 7"});
    EXPECT_TRUE(run.hasLine(0, 4090, 9600, 4090));
    EXPECT_EQ(run.textAt(0, 4140)->Text, "Comments:");
}

// Where the rows of n applications and the totals land (row height 340).
class PaymentLinesPaging : public testing::TestWithParam<PagingCase> {};

// Rows start at 4090 on page 1 and, on continuation pages, below a head band ending at 650, each
// taking 340. Take 40 rows on letter: 29 fit on page 1 and 11 go to page 2, so the totals start at
// 650 + 11 × 340 = 4390. With 24 rows they start at 4090 + 24 × 340 = 12250 on page 1.
TEST_P(PaymentLinesPaging, RowsAndTotalsBreakWhereTheyNoLongerFit)
{
    const PagingCase c = GetParam();
    PaymentRun run;
    run.pageHeight = c.pageHeight;
    run.numberedRows(c.rows);
    run.go();
    int pageOne = 0;
    for (int i = 1; i <= c.rows; ++i) {
        const TextItem* item = run.text(QStringLiteral("N%1").arg(i));
        ASSERT_TRUE(item);
        if (item->Page == 1)
            ++pageOne;
    }
    EXPECT_EQ(pageOne, c.onPageOne);
    EXPECT_EQ(run.state.BuildPage, c.lastPage);
    EXPECT_TRUE(run.hasLine(0, c.totalsY, 9600, c.totalsY, c.totalsPage));
    EXPECT_EQ(run.textAt(4000, c.totalsY + 50, c.totalsPage)->Text, "Total:");
}

// When the totals block does not fit after 25 rows, page 2 carries only the page header and the
// block starts at 300. With 70 rows, 2 rows reach page 3, giving 650 + 2 × 340 = 1330. On a4, 32
// rows fit on page 1, so 8 go to page 2, giving 650 + 8 × 340 = 3370.
INSTANTIATE_TEST_SUITE_P(Cases, PaymentLinesPaging,
                         testing::Values(PagingCase{40, letter, 29, 2, 4390, 2},
                                         PagingCase{25, letter, 25, 2, 300, 2},   // totals do not fit
                                         PagingCase{24, letter, 24, 1, 12250, 1}, // they just fit
                                         PagingCase{70, letter, 29, 3, 1330, 3},  // 39 on page 2
                                         PagingCase{40, a4, 32, 2, 3370, 2}));

// The continuation header on a row page is right-aligned at the right margin at offset 0, in size
// 8. It takes its name, italic, bold and color from the Font3 settings. The repeated head band
// runs from 250 to 650, so N30 prints at 700 offset while N29 stays as the 29th row of page 1.
TEST(PaymentLinesTest, AContinuationPageRepeatsTheHeadBandUnderThePageHeader)
{
    PaymentRun run;
    run.numberedRows(40);
    run.settings = {{"Font3Name", "Courier New"}, {"Font3Italic", "True"}, {"Font3Color", "255"},
                    {"Font3Bold", "False"}};
    run.go();
    const TextItem* header = run.text("Payment # P-7      Page  2");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Page, 2);
    EXPECT_EQ(std::make_pair(header->Left, header->Top), std::make_pair(700.f + 9600, 700.f));
    EXPECT_EQ(header->Align, 1);
    EXPECT_EQ(header->FontSize, 8);
    EXPECT_EQ(header->FontName, "Courier New");
    EXPECT_TRUE(header->Italic);
    EXPECT_FALSE(header->Bold);
    EXPECT_EQ(header->ForeColor, 255);
    const QStringList band = {"2 0 250 9600 250 2",    "2 0 650 9600 650 2",    "2 2250 250 2250 650 2",
                              "2 3630 250 3630 650 2", "2 5160 250 5160 650 2", "2 6855 250 6855 650 2"};
    for (const QString& l : band)
        EXPECT_TRUE(run.lines(2).contains(l)) << l.toStdString();
    EXPECT_TRUE(run.texts(2).contains("2 100 300 L B 10 Document"));
    EXPECT_TRUE(run.texts(2).contains("2 2200 300 R B 10 Number"));
    EXPECT_EQ(run.text("N30")->Page, 2);
    EXPECT_EQ(run.text("N30")->Top, 700 + 700); // 650 + 50
    EXPECT_EQ(run.text("N29")->Page, 1);
    EXPECT_EQ(run.text("N29")->Top, 700 + 4090 + 28 * 340 + 50);
}

// The two tests of a column switch: its head and cells are empty when it
// reads 1; its head divider is drawn only when it reads 0; its row dividers
// have zero length when it reads 1.
struct SwitchCase {
    const char* key;
    const char* value;
    double dividerX;
    double headX;
    double cellX;
    const char* head;
    const char* cell;
    bool headDivider;
    bool fullRowVertical;
};

class PaymentColumnSwitch : public testing::TestWithParam<SwitchCase> {};

TEST_P(PaymentColumnSwitch, EmptiesColumnsAndShortensDividers)
{
    const SwitchCase c = GetParam();
    PaymentRun run;
    run.source->rows = {application("Invoice", "1001", 100, "paid in full")};
    run.settings = {{c.key, c.value}};
    run.go();
    EXPECT_EQ(run.textAt(c.headX, 3740)->Text, c.head);
    EXPECT_EQ(run.textAt(c.cellX, 4140)->Text, c.cell);
    EXPECT_EQ(run.hasLine(c.dividerX, 3690, c.dividerX, 4090), c.headDivider);
    // With the value 1 the row divider is still drawn, but as a zero-length line at 4090.
    EXPECT_TRUE(run.hasLine(c.dividerX, 4090, c.dividerX, c.fullRowVertical ? 4430 : 4090));
    EXPECT_EQ(run.hasLine(c.dividerX, 4090, c.dividerX, 4430), c.fullRowVertical);
    EXPECT_EQ(run.textAt(6780, 4140)->Text, "100.00"); // the applied amount has no switch
    // The other columns keep their dividers.
    for (double x : {2250.0, 3630.0, 5160.0, 6855.0}) {
        if (x != c.dividerX) {
            EXPECT_TRUE(run.hasLine(x, 3690, x, 4090) && run.hasLine(x, 4090, x, 4430)) << x;
        }
    }
}

// Check0 empties both the Document and the Number column, so each of its values is checked at both
// places. Check4, Check1 and Check2 govern the dividers at 3630, 5160 and 6855 and the columns
// before them. With "2" the texts stay but the head divider goes, and only "0" keeps both
// dividers.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentColumnSwitch,
    testing::Values(SwitchCase{"Check0", "1", 2250, 100, 0, "", "", false, false},
                    SwitchCase{"Check0", "1", 2250, 2200, 2200, "", "", false, false},
                    SwitchCase{"Check0", "2", 2250, 100, 0, "Document", "Invoice", false, true},
                    SwitchCase{"Check0", "2", 2250, 2200, 2200, "Number", "1001", false, true},
                    SwitchCase{"Check0", "0", 2250, 2200, 2200, "Number", "1001", true, true},
                    SwitchCase{"Check4", "1", 3630, 2310, 3465, "", "", false, false},
                    SwitchCase{"Check1", "1", 5160, 3720, 5055, "", "", false, false},
                    SwitchCase{"Check2", "1", 6855, 7440, 7000, "", "", false, false},
                    SwitchCase{"Check2", "2", 6855, 7440, 7000, "Notes", "paid in full", false, true}));

// With Check5 and Check6 both set to 1, the row rule shrinks to a zero-length line at 0, 4430 and
// the row verticals are not drawn at all. The head band verticals are kept.
TEST(PaymentLinesTest, DividerSwitchesTouchTheRowsOnly)
{
    PaymentRun run;
    run.settings = {{"Check5", "1"}, {"Check6", "1"}};
    run.go();
    EXPECT_THAT(run.lines(), testing::Contains("1 0 4430 0 4430 1")); // zero-length row rule
    for (double x : {2250.0, 3630.0, 5160.0, 6855.0}) {
        EXPECT_TRUE(run.hasLine(x, 3690, x, 4090)) << x;
        EXPECT_FALSE(run.hasLine(x, 4090, x, 4430)) << x;
        EXPECT_FALSE(run.hasLine(x, 4090, x, 4090)) << x;
    }
}

// With Check3 and Check7 both set to 1, the deposit caption and amount and the picture all
// disappear. A null Total prints 0.00, as does a PaidAmount of zero. The totals block keeps its
// 4430 and 5430 rules.
TEST(PaymentTotalsTest, DepositSwitchAndAmountsThatAreZeroOrNull)
{
    PaymentRun run;
    run.settings = {{"Check3", "1"}, {"Check7", "1"}};
    run.set("Total", QVariant(QMetaType::fromType<double>()));
    run.set("PaidAmount", 0.0);
    run.go();
    EXPECT_FALSE(run.text("Deposit:"));
    EXPECT_FALSE(run.text("25.00"));
    EXPECT_EQ(run.textAt(6780, 4480)->Text, "0.00");
    EXPECT_EQ(run.textAt(8500, 2535)->Text, "0.00");
    EXPECT_TRUE(run.hasLine(0, 4430, 9600, 4430));
    EXPECT_TRUE(run.hasLine(0, 5430, 9600, 5430));
    EXPECT_TRUE(run.list.pictures().empty());
}

// With 29 rows, page 1 is full, so the totals block opens page 2 under the page header alone, from
// 300 to the lower rule at 1300. On such a page the header's color follows Font4Color even though
// Font3Color is set, and DocPage advances to 2.
TEST(PaymentTotalsTest, ABlockThatDoesNotFitOpensAPageWithOnlyThePageHeader)
{
    PaymentRun run;
    run.numberedRows(29);
    run.settings = {{"Font4Color", "65280"}, {"Font3Color", "255"}};
    run.go();
    const QStringList page2 = {
        "2 9600 0 R - 8 Payment # P-7      Page  2",
        "2 0 750 L - 10 ",
        "2 0 350 L B 10 Comments:",
        "2 4000 350 L B 10 Total:",
        "2 6780 350 R - 10 150.00",
        "2 4000 705 L B 10 Deposit:",
        "2 6780 705 R - 10 25.00",
    };
    EXPECT_THAT(run.texts(2), UnorderedElementsAreArray(page2));
    EXPECT_THAT(run.lines(2), UnorderedElementsAreArray({"2 0 300 9600 300 2", "2 0 1300 9600 1300 2"}));
    EXPECT_EQ(run.text("Payment # P-7      Page  2")->ForeColor, 65280);
    EXPECT_EQ(run.state.DocPage, 2);
}

// Comments stand on one line at +450 when they fit 3300 twips (33
// characters here); otherwise they are cut into lines S = 300 apart.
struct CommentCase {
    const char* name;
    QVariant comments;
    QStringList lines;     // in order, at +450 for one line, else at +300, +600, ...
    bool oneLine;
    double lowerRule;      // offset of the lower rule from the block's top
};

class PaymentComments : public testing::TestWithParam<CommentCase> {};

// With no rows, the block's top y0 is 4090. Counting left-margin items strictly below the caption
// line at +50 counts the comment lines only.
TEST_P(PaymentComments, StandAtTheirPlaceAndMoveTheLowerRule)
{
    const CommentCase c = GetParam();
    PaymentRun run;
    run.source->rows.clear();
    run.set("Comments", c.comments);
    run.go();
    const double y0 = 4090;
    QStringList found;
    for (qsizetype i = 0; i < c.lines.size(); ++i) {
        const TextItem* t = run.textAt(0, y0 + (c.oneLine ? 450 : 300 * double(i + 1)));
        found << (t ? t->Text : QStringLiteral("<none>"));
    }
    EXPECT_EQ(found, c.lines);
    int commentItems = 0;
    for (const TextItem& t : run.list.texts())
        commentItems += t.Left == 700 && t.Top > 700 + y0 + 50;
    EXPECT_EQ(commentItems, c.lines.size());
    EXPECT_TRUE(run.hasLine(0, y0 + c.lowerRule, 9600, y0 + c.lowerRule));
}

// A 33-character text fits on one line. A longer one breaks after its last blank, comma or
// semicolon within the limit, keeping the mark on the first line; with no mark the cut comes after
// 32 characters. CRLF counts as one break, and a lone LF or CR each count as one. When lines pass
// +1000, the lower rule moves to 300 below the last line: 4 lines end at 1200 with the rule at
// 1500, and 8 lines end at 2400 with the rule at 2700.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentComments,
    testing::Values(
        CommentCase{"null", QVariant(QMetaType::fromType<QString>()), {""}, true, 1000},
        CommentCase{"fits", QString("thirty-three characters exactly!!"), {"thirty-three characters exactly!!"}, true,
                    1000},
        CommentCase{"cut at the last blank", QString("Paid by cheque number 4711, cleared;on the 3rd of May"),
                    {"Paid by cheque number 4711, ", "cleared;on the 3rd of May"}, false, 1000},
        CommentCase{"cut at the last comma", QString("alpha beta,gammadeltaepsilonzetaetatheta"),
                    {"alpha beta,", "gammadeltaepsilonzetaetatheta"}, false, 1000},
        CommentCase{"cut at the last semicolon", QString("one two,three;fourfivesixseveneightnineten"),
                    {"one two,three;", "fourfivesixseveneightnineten"}, false, 1000},
        CommentCase{"no blank", QString(40, 'x'), {QString(32, 'x'), QString(8, 'x')}, false, 1000},
        CommentCase{"stored line break", QString("a\r\nb"), {"a", "b"}, false, 1000},
        CommentCase{"lone line feeds and carriage returns", QString("a\nb\rc"), {"a", "b", "c"}, false, 1000},
        CommentCase{"lines reaching past 1000", QString("1\n2\n3\n4"), {"1", "2", "3", "4"}, false, 1500},
        // The last line's offset 8 × 300 passes 2000: it prints all the same.
        CommentCase{"last line past 2000", QString("1\n2\n3\n4\n5\n6\n7\n8"), {"1", "2", "3", "4", "5", "6", "7", "8"},
                    false, 2700}),
    [](const testing::TestParamInfo<CommentCase>& info) {
        // gtest parameter names may hold only letters, digits and underscores, so every other
        // character of the case name becomes an underscore.
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
        return name.toStdString();
    });

TEST(PaymentTotalsTest, ACommentOfEightyLinesContinuesOnANewPage)
{
    PaymentRun run;
    run.source->rows.clear();
    QStringList words;
    for (int i = 1; i <= 80; ++i)
        words << QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0')) + QString(27, 'x'); // 30 characters
    run.comments(words.join(' '));
    run.settings = {{"Font4Color", "255"}};
    run.go();
    // Lines 1 to 34 stand under the block's top; 35 would start below 15140.
    for (int i = 1; i <= 80; ++i) {
        const QString word = words[i - 1] + (i < 80 ? " " : "");
        const TextItem* t = run.text(word);
        ASSERT_TRUE(t) << i;
        if (i <= 34) {
            EXPECT_EQ(t->Page, 1) << i;
            EXPECT_EQ(t->Top, 700 + 4090 + 300 * i) << i;
        } else {
            EXPECT_EQ(t->Page, 2) << i;
            EXPECT_EQ(t->Top, 700 + 300 + 300 * (i - 34)) << i;
        }
    }
    const TextItem* header = run.text("Payment # P-7      Page  2");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->ForeColor, 255);
    for (const TextItem& t : run.list.texts())
        EXPECT_LE(t.Top, letter - 700) << t.Text.toStdString();
    // Captions and amounts stay with the block; the lower rule closes the comment.
    EXPECT_EQ(run.text("Total:")->Page, 1);
    EXPECT_TRUE(run.hasLine(0, 4090, 9600, 4090, 1));
    EXPECT_THAT(run.lines(2), UnorderedElementsAreArray({"2 0 14400 9600 14400 2"})); // 300 + 47 × 300
    EXPECT_EQ(run.state.BuildPage, 2);
}

// The row with key 99 is read but empty, while a null key skips the partner read. In both cases
// the partner's name, address, phone and account number print as a single blank, and the rows and
// totals still print.
TEST(PaymentLayoutTest, AMissingPartnerRowLeavesItsBlockBlank)
{
    struct Case {
        const char* name;
        QVariant key;
        QStringList asked;
    } cases[] = {
        {"no such row", 99, {"partner Payment 99", "applications Payment P-7"}},
        {"Null key", QVariant(QMetaType::fromType<int>()), {"applications Payment P-7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaymentRun run;
        run.source->partnerRow = QSqlRecord();
        run.set("Customer", c.key);
        run.go();
        ASSERT_TRUE(run.ok);
        for (const auto& [x, y] : {std::pair{1215.0, 1725.0}, {795.0, 1980.0}, {795.0, 2925.0}, {8500.0, 1995.0}})
            EXPECT_EQ(run.textAt(x, y)->Text, " ") << x << "," << y;
        EXPECT_EQ(run.textAt(0, 4140)->Text, "Invoice");
        EXPECT_EQ(run.textAt(6780, 4480)->Text, "150.00");
        EXPECT_EQ(run.source->asked, c.asked);
    }
}

// An empty company record drops the company name and phone. The "Phone:" caption beside them, at
// 30, 1260, still prints.
TEST(PaymentLayoutTest, AMissingCompanyLeavesOutItsBlockOnly)
{
    PaymentRun run;
    run.source->companyRow = QSqlRecord();
    run.go();
    ASSERT_TRUE(run.ok);
    EXPECT_FALSE(run.textAt(0, 60));
    EXPECT_FALSE(run.textAt(1000, 1260));
    EXPECT_EQ(run.textAt(30, 1260)->Text, "Phone:");
}

// Either failed read makes layoutKey return false before the totals block is laid out.
TEST(PaymentLayoutTest, AFailedReadEndsThePayment)
{
    for (const char* failing : {"partner", "applications"}) {
        SCOPED_TRACE(failing);
        PaymentRun run;
        run.source->failing = failing;
        run.go();
        EXPECT_FALSE(run.ok);
        EXPECT_FALSE(run.text("Total:"));
    }
}

// typedComments cuts after the last blank, comma or semicolon within the limit. Without one, it
// takes limit − 1 characters and never fewer than one. It treats CRLF as one break, so a trailing
// break leaves an empty last line and an empty text gives one empty line.
TEST(LayoutWrapTest, TypedCommentsCuts)
{
    struct Case {
        QString text;
        int limit;
        QStringList lines;
    } cases[] = {
        {"aaaa bbbb cccc", 10, {"aaaa bbbb ", "cccc"}},
        {"ab,cd;ef", 4, {"ab,", "cd;", "ef"}},
        {"aaaaaaaaaaaa", 10, {"aaaaaaaaa", "aaa"}},
        {"a\r\nb", 44, {"a", "b"}},
        {"a\r\n", 44, {"a", ""}},
        {"a||b", 44, {"a||b"}},         // no marks here
        {"abc", 1, {"a", "b", "c"}},    // n - 1 = 0 still takes a character
        {"abc", 0, {"a", "b", "c"}},    // so does a limit of 0
        {"", 10, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayoutWrap::typedComments(c.text, c.limit), c.lines) << c.text.toStdString();
}

}
