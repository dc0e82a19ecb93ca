/*
 * Tests StatementLayout on its own. A fake data source supplies the balances and rows, and a
 * measure makes every character 100 twips wide by default. StatementRun gathers the settings,
 * party row and period, builds the layout once in go(), and checks the display list through
 * layoutItems with positions given as offsets from the 700-twip margins. The tests cover the head
 * and its balances, the two tables with their column switches and page breaks, and the closing
 * note's line cuts.
 */
#include "app/db/database.h"
#include "app/core/appstate.h"
#include "app/util/numberformats.h"
#include "layouttestsupport.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/statementlayout.h"
#include <gtest/gtest.h>

namespace {

// The balance sums are looked up by their exact day. failing makes only the two balance reads
// return nothing, while the row reads always succeed.
struct FakeStatementSource : StatementDataSource {
    QSqlRecord companyRow = record({{"CompanyName", "Own Co"}, {"BillingAddress1", "1 Main"},
                                    {"BillingAddress2", ""}, {"BillingAddress3", ""},
                                    {"BillingAddress4", ""}, {"Phone1", "555"}});
    // Sums by the day they run up to; 0 for any other day.
    QHash<QDate, double> documentSums, paymentSums;
    std::vector<QSqlRecord> documentRows, paymentRows;
    bool failing = false;
    QStringList asked;

    QSqlRecord company() override { return companyRow; }
    std::optional<double> documentsBefore(const QString& kind, qint64 party, const QDate& day) override
    {
        // Records each balance query as kind, party and ISO day, in the order of the calls, so a
        // test can check which days were asked for.
        asked << QStringLiteral("%1 documents %2 before %3").arg(kind).arg(party).arg(day.toString(Qt::ISODate));
        return failing ? std::nullopt : std::optional<double>(documentSums.value(day));
    }
    std::optional<double> paymentsBefore(const QString& kind, qint64 party, const QDate& day) override
    {
        asked << QStringLiteral("%1 payments %2 before %3").arg(kind).arg(party).arg(day.toString(Qt::ISODate));
        return failing ? std::nullopt : std::optional<double>(paymentSums.value(day));
    }
    std::optional<std::vector<QSqlRecord>> documents(const QString&, const StatementPeriod&) override
    {
        return documentRows;
    }
    std::optional<std::vector<QSqlRecord>> payments(const QString&, const StatementPeriod&) override
    {
        return paymentRows;
    }
};

// FM240 with characters of any width.
class Measure : public FM240 {
public:
    // Every character is perChar wide, so "50.00" measures 500, which keeps positions derived from
    // text width easy to predict.
    double perChar = 100;
    double width(const QFont&, const QString& text) const override { return perChar * text.size(); }
};

// A null QVariant of type double, matching what a NULL numeric column yields.
const QVariant nullNumber = QVariant(QMetaType::fromType<double>());

// Documents default to 2024-02-01 with a null Paid.
QSqlRecord document(const QString& number, double total, const QVariant& paid = nullNumber, const QString& notes = {})
{
    return record({{"Date", QDate(2024, 2, 1)}, {"InvNomer", number}, {"Notes", notes}, {"Total", total},
                   {"Paid", paid}});
}

// Payments default to 2024-02-15, with everything paid and no deposit.
QSqlRecord payment(const QString& number, double total, const QString& comments = {})
{
    return record({{"Date", QDate(2024, 2, 15)}, {"PaymentNomer", number}, {"Comments", comments},
                   {"Total", total}, {"PaidAmount", total}, {"Deposit", 0.0}});
}

// Lays out one statement with FM240 and a fake source; positions read back
// as offsets from the 700-twip margins.
struct StatementRun {
    QString kind = "Customer";
    QHash<QString, QString> settings;
    NumberFormats formats;   // its number formats
    // The entry at index 1 is the party number, which a test replaces with blanks.
    Values party = {{"CustomerKey", 7},           {"CustomNomer", "C001"},     {"CompanyName", "Acme"},
                    {"BillingAddress1", "1 Road"}, {"BillingAddress2", ""},     {"BillingAddress3", ""},
                    {"BillingAddress4", ""},       {"Phone1", QVariant(QMetaType::fromType<QString>())}};
    QDate from{2024, 2, 1};
    QDate to{2024, 3, 31};
    int pageHeight = letter;
    // go() moves owned into the layout, so each run can go only once. source keeps pointing at the
    // fake, now owned by the layout, for setting up data before go() and reading asked afterwards.
    std::unique_ptr<FakeStatementSource> owned = std::make_unique<FakeStatementSource>();
    FakeStatementSource* source = owned.get();
    DisplayList list;
    PreviewPageState state;
    std::unique_ptr<StatementLayout> layout;
    bool result = false;
    Measure measure;

    void go()
    {
        // Each run starts on page 1, with the party as the header record.
        state.PageHeight = pageHeight;
        state.BuildPage = 1;
        state.DocPage = 1;
        state.HeaderRs = record(party);
        layout = std::make_unique<StatementLayout>(LayoutSettings(kind, LayoutReader::Layout, settings, QString()),
                                                   std::move(owned));
        PreviewBatch batch;
        batch.iniPath = appState().iniPath();
        batch.kind = kind;
        batch.keys = {7};
        batch.dateFrom = from;
        batch.dateTo = to;
        Database db;
        // The layout receives the fake source at construction; the Database handed in here only
        // fills the context.
        PreviewContext context{batch, state, list, measure, db, formats, std::make_shared<PictureHolder>(), 7};
        result = layout->layoutKey(context);
    }
    const TextItem* text(const QString& t, int page = 0) const { return layoutItems::text(list, t, page); }
    QString textAt(double x, double y, int page = 0) const
    {
        const TextItem* item = layoutItems::textAt(list, x, y, page);
        return item ? item->Text : QStringLiteral("<none>");
    }
    bool hasLine(double x1, double y1, double x2, double y2, int page = 1) const
    {
        return layoutItems::hasLine(list, x1, y1, x2, y2, page);
    }
    bool hasVertical(double x, double y1, double y2, int page = 1) const { return hasLine(x, y1, x, y2, page); }
    // Counts vertical lines at an offset x on every page and of every length, zero-length ones
    // included.
    int linesAtX(double x) const
    {
        int n = 0;
        for (const LineItem& l : list.lines())
            n += l.X1 == 700 + x && l.X2 == 700 + x;
        return n;
    }
};

TEST(StatementHeadTest, DefaultsOfBothKinds)
{
    struct Case {
        const char* kind;
        const char* partyLine;
        const char* numberHead;
    };
    for (const Case& c : {Case{"Customer", "Customer :  C001   Acme", "Invoice #"},
                          Case{"Vendor", "Vendor :  C001   Acme", "Receive #"}}) {
        SCOPED_TRACE(c.kind);
        StatementRun run;
        run.kind = c.kind;
        run.go();
        ASSERT_TRUE(run.result);
        const TextItem* title = run.text("Statement");
        ASSERT_TRUE(title);
        // The title sits 5000 across and 405 down from the margins, in 14-point bold.
        EXPECT_EQ(title->Left, 700 + 5000);
        EXPECT_EQ(title->Top, 700 + 405);
        EXPECT_EQ(title->FontSize, 14);
        EXPECT_TRUE(title->Bold);
        EXPECT_EQ(title->Align, 0);
        EXPECT_EQ(run.textAt(3000, 1900), c.partyLine);
        EXPECT_TRUE(layoutItems::textAt(run.list, 3000, 1900)->Bold);
        const TextItem* numberHead = layoutItems::textAt(run.list, 2200, 3450);
        ASSERT_TRUE(numberHead);
        EXPECT_EQ(numberHead->Text, c.numberHead);
        EXPECT_EQ(numberHead->Align, 1);
        EXPECT_TRUE(numberHead->Bold);
        // The address lines keep their leading blank. Blank address parts still print, as blanks.
        EXPECT_EQ(run.textAt(3000, 2150), " 1 Road");
        EXPECT_EQ(run.textAt(3000, 2400), "  ");
        // A null Phone1 leaves the caption followed by two blanks.
        EXPECT_EQ(run.textAt(3000, 3150), "Phone:  ");
        EXPECT_EQ(run.textAt(50, 350), "Own Co");
        EXPECT_EQ(run.textAt(50, 1600), "Phone: 555");
        EXPECT_EQ(run.textAt(15, 850), "");
        // Exactly one picture is drawn, placed 3175 from the left margin.
        ASSERT_EQ(run.list.pictures().size(), 1u);
        EXPECT_EQ(run.list.pictures()[0].Left, 700 + 3175);
        // Full-width rules run at 1850 and at the top and bottom of the table head band, 3400 and
        // 3800. The column dividers span that band.
        for (double y : {1850, 3400, 3800})
            EXPECT_TRUE(run.hasLine(0, y, 9600, y)) << y;
        for (double x : {1250, 2450, 5160, 6600, 8100})
            EXPECT_TRUE(run.hasVertical(x, 3400, 3800)) << x;
    }
}

TEST(StatementHeadTest, BlankPartyNumberAndNoCompanyRow)
{
    StatementRun run;
    // The number is trimmed. The line becomes "Customer :  " followed directly by "   Acme", which
    // leaves five blanks.
    run.party[1].second = "  ";
    run.source->companyRow = QSqlRecord();
    run.go();
    EXPECT_EQ(run.textAt(3000, 1900), "Customer :     Acme");
    // Without a company row the company block prints nothing, yet the title still appears.
    EXPECT_EQ(run.textAt(50, 350), "<none>");
    EXPECT_TRUE(run.text("Statement"));
}

// Each value starts 300 twips after the trimmed text before it.
TEST(StatementHeadTest, PeriodAndBalancesFollowTheirCaptions)
{
    StatementRun run;
    run.settings = {{"Label1", " to: "}, {"Font2Bold", "True"}};
    run.source->documentSums = {{QDate(2024, 2, 1), 100.0}, {QDate(2024, 4, 1), 600.0}};
    run.source->paymentSums = {{QDate(2024, 2, 1), 50.0}, {QDate(2024, 4, 1), 170.0}};
    run.go();
    const QString start = LayoutText::asDate(QDate(2024, 2, 1));
    const QString end = LayoutText::asDate(QDate(2024, 3, 31));
    EXPECT_EQ(run.textAt(4800, 800), "Date from:");
    EXPECT_EQ(run.textAt(6100, 800), start);
    // "Date from:" is 10 characters, so its value starts at 4800 + 1000 + 300 = 6100. The " to: "
    // caption follows the start date the same way, and its trimmed width of 300 plus 300 places
    // the end date.
    const double endCaption = 6100 + 100 * start.size() + 300;
    EXPECT_EQ(run.textAt(endCaption, 800), " to: ");
    EXPECT_EQ(run.textAt(endCaption + 300 + 300, 800), end);
    EXPECT_EQ(run.textAt(4800, 1100), "Begining balance:");
    // "Begining balance:" is 17 characters, so 1700 + 300. The balance is 100 − 50 = 50.
    EXPECT_EQ(run.textAt(4800 + 1700 + 300, 1100), "50.00");
    // "Current balance:" is 16 characters, so 1600 + 300. The balance is 600 − 170 = 430, with the
    // sums read at the day after the period end.
    EXPECT_EQ(run.textAt(4800 + 1600 + 300, 1400), "430.00");
    EXPECT_TRUE(layoutItems::textAt(run.list, 6100, 800)->Bold); // the font's own boldness
    EXPECT_EQ(run.source->asked, (QStringList{"Customer documents 7 before 2024-02-01",
                                              "Customer payments 7 before 2024-02-01",
                                              "Customer documents 7 before 2024-04-01",
                                              "Customer payments 7 before 2024-04-01"}));
    // With no rows the cursor moves past the head band end (3800), the document totals (340), a
    // gap (400), the payments head (350), the payment totals (340) and another 400.
    EXPECT_EQ(run.state.CursorY, 3800 + 340 + 400 + 350 + 340 + 400);
}

TEST(StatementHeadTest, NegativeBalanceHasALeadingMinus)
{
    StatementRun run;
    run.source->documentSums = {{QDate(2024, 2, 1), 10.0}};
    run.source->paymentSums = {{QDate(2024, 2, 1), 60.0}};
    run.go();
    // 10 − 60 gives −50. The closing sums are read for 2024-04-01, where the fake has none, so 0 −
    // 0 gives 0.00.
    EXPECT_EQ(run.textAt(4800 + 1700 + 300, 1100), "-50.00");
    EXPECT_EQ(run.textAt(4800 + 1600 + 300, 1400), "0.00");
}

TEST(StatementHeadTest, NoLogoAndHiddenNumberColumn)
{
    StatementRun run;
    run.settings = {{"Check7", "1"}, {"Check0", "1"}};
    run.source->documentRows = {document("I2", 200)};
    run.go();
    EXPECT_TRUE(run.list.pictures().empty());
    EXPECT_EQ(run.textAt(2200, 3450), "");
    EXPECT_EQ(run.textAt(100, 3450), "Date");
    EXPECT_FALSE(run.hasVertical(2450, 3400, 3800));
    EXPECT_TRUE(run.hasVertical(1250, 3400, 3800));
    for (double y : {1850, 3400, 3800})
        EXPECT_TRUE(run.hasLine(0, y, 9600, y)) << y;
    // The rows keep the number cell empty and its divider at zero length.
    EXPECT_EQ(run.textAt(1300, 3850), "");
    EXPECT_TRUE(run.hasVertical(2450, 3800, 3800));
    // The payments head band keeps its number head and divider: Check3 governs those.
    EXPECT_EQ(run.textAt(1350, 4880), "Payment #");
}

TEST(StatementHeadTest, AFailedBalanceLaysOutNothing)
{
    StatementRun run;
    run.source->failing = true;
    run.go();
    // The balances are read before anything is drawn, so their failure leaves the list without
    // even the title.
    EXPECT_FALSE(run.result);
    EXPECT_TRUE(run.list.texts().empty());
}

TEST(StatementTablesTest, EmptyTablesAndTheNote)
{
    StatementRun run;
    run.go();
    EXPECT_EQ(run.textAt(1500, 3850), "Total");
    EXPECT_TRUE(layoutItems::textAt(run.list, 1500, 3850)->Bold);
    // With no rows each sum column still prints 0.00.
    for (double x : {6500, 8000, 9500})
        EXPECT_EQ(run.textAt(x, 3850), "0.00") << x;
    EXPECT_EQ(run.textAt(100, 4540), "Date");
    EXPECT_EQ(run.textAt(1350, 4540), "Payment #");
    EXPECT_EQ(run.textAt(6750, 4540), "Applay Paid");
    EXPECT_EQ(run.textAt(8200, 4540), "Deposit");
    EXPECT_TRUE(layoutItems::textAt(run.list, 100, 4540)->Bold);
    // The payments head band runs from 4490 to 4890, with its texts 50 below the top rule.
    EXPECT_TRUE(run.hasLine(0, 4490, 9750, 4490));
    EXPECT_TRUE(run.hasLine(0, 4890, 9750, 4890));
    EXPECT_TRUE(run.hasVertical(8100, 4490, 4890));
    EXPECT_EQ(run.textAt(1500, 4940), "Total");
    EXPECT_EQ(run.textAt(9500, 4940), "0.00");
    // With empty tables the note block runs from 5630 to 6630, and its blank note sits 450 below
    // its top.
    EXPECT_EQ(run.textAt(0, 6080), " ");
    EXPECT_TRUE(run.hasLine(0, 5630, 9600, 5630));
    EXPECT_TRUE(run.hasLine(0, 6630, 9600, 6630));
    EXPECT_EQ(run.state.CursorY, 5630);
    EXPECT_EQ(run.state.BuildPage, 1);
}

TEST(StatementTablesTest, RowsSumsAndNullAmounts)
{
    StatementRun run;
    QSqlRecord noTotal = document("I9", 0);
    noTotal.setNull("Total");
    noTotal.setValue("Date", "2024-03-31 10:30:00"); // as SQLite gives a date stored with a time
    QSqlRecord noDate = document(" ", 300, 0.0, "  spaced  ");
    noDate.setNull("Date");
    run.source->documentRows = {document("I2", 200, 120.0), noDate, noTotal};
    QSqlRecord deposit = payment("P2", 120, "x");
    deposit.setValue("PaidAmount", 150.0);
    deposit.setValue("Deposit", 30.0);
    QSqlRecord noDeposit = payment("P3", 10);
    noDeposit.setNull("Deposit");
    run.source->paymentRows = {deposit, noDeposit};
    run.go();
    ASSERT_TRUE(run.result);
    // Each row is 340 twips tall, so the rows start at 3800 and their texts at 3850 + n × 340.
    const double h = 340;
    EXPECT_EQ(run.textAt(0, 3850), LayoutText::asDate(QDate(2024, 2, 1)));
    EXPECT_EQ(run.textAt(1300, 3850), "I2");
    EXPECT_EQ(run.textAt(6500, 3850), "200.00");
    EXPECT_EQ(run.textAt(8000, 3850), "120.00");
    EXPECT_EQ(run.textAt(9500, 3850), "80.00");
    // A null date prints a blank. The blank number stays as it is, while the notes are trimmed.
    EXPECT_EQ(run.textAt(0, 3850 + h), " ");
    EXPECT_EQ(run.textAt(1300, 3850 + h), " ");
    EXPECT_EQ(run.textAt(2500, 3850 + h), "spaced");
    EXPECT_EQ(run.textAt(9500, 3850 + h), "300.00");
    // A date string carrying a time of day still prints as that day.
    EXPECT_EQ(run.textAt(0, 3850 + 2 * h), LayoutText::asDate(QDate(2024, 3, 31)));
    EXPECT_EQ(run.textAt(6500, 3850 + 2 * h), "0.00");
    EXPECT_EQ(run.textAt(8000, 3850 + 2 * h), "0.00");
    EXPECT_TRUE(run.hasLine(0, 3800 + h, 9750, 3800 + h));
    EXPECT_TRUE(run.hasVertical(1250, 3800, 3800 + h));
    // Totals.
    EXPECT_EQ(run.textAt(6500, 3850 + 3 * h), "500.00");
    EXPECT_EQ(run.textAt(8000, 3850 + 3 * h), "120.00");
    EXPECT_EQ(run.textAt(9500, 3850 + 3 * h), "380.00");
    // Payments start 400 below the totals band.
    const double payHead = 3800 + 4 * h + 400;
    const double payRow = payHead + 350 + 50;
    EXPECT_EQ(run.textAt(1350, payHead), "Payment #");
    EXPECT_EQ(run.textAt(6500, payRow), "120.00");
    EXPECT_EQ(run.textAt(8000, payRow), "150.00");
    EXPECT_EQ(run.textAt(9500, payRow), "30.00");
    EXPECT_EQ(run.textAt(9500, payRow + h), "0.00");
    // The totals add the payments: 120 + 10 = 130 and 150 + 10 = 160.
    EXPECT_EQ(run.textAt(6500, payRow + 2 * h), "130.00");
    EXPECT_EQ(run.textAt(8000, payRow + 2 * h), "160.00");
    // A null deposit counts as 0, so the deposits total 30 + 0.
    EXPECT_EQ(run.textAt(9500, payRow + 2 * h), "30.00"); // the deposits, not 130 less 160
}

TEST(StatementTablesTest, SwitchesEmptyColumnsAndCollapseDividers)
{
    StatementRun run;
    run.settings = {{"Check1", "1"}, {"Check2", "1"}, {"Check4", "1"}, {"Check3", "1"}, {"Check8", "1"},
                    {"Check9", "1"}, {"Check10", "1"}, {"Check5", "1"}, {"Check6", "1"}};
    run.source->documentRows = {document("I2", 200, 120.0, "note")};
    run.source->paymentRows = {payment("P2", 120, "note")};
    run.go();
    for (double x : {2550, 6750, 8200})
        EXPECT_EQ(run.textAt(x, 3450), "") << x;
    // These switches blank several head texts but keep the "Total" head.
    EXPECT_EQ(run.textAt(5260, 3450), "Total");
    EXPECT_EQ(run.textAt(2500, 3850), "");
    EXPECT_EQ(run.textAt(8000, 3850), "");
    EXPECT_EQ(run.textAt(9500, 3850), "");
    EXPECT_EQ(run.textAt(6500, 3850), "200.00");
    EXPECT_EQ(run.textAt(8000, 3850 + 340), ""); // totals of hidden columns
    EXPECT_EQ(run.textAt(9500, 3850 + 340), "");
    // No row dividers, zero-length row rules; the head dividers stay.
    EXPECT_EQ(run.linesAtX(1250), 2); // first page heads and payment heads
    EXPECT_TRUE(run.hasLine(0, 3800 + 340, 0, 3800 + 340));
    // One document row and its totals (2 × 340) plus the 400 gap put the payments head at 4880.
    const double payHead = 3800 + 2 * 340 + 400;
    for (double x : {1350, 2550, 6750, 8200})
        EXPECT_EQ(run.textAt(x, payHead), "") << x;
    // Dividers of hidden payment columns shrink to zero length at the band's top.
    EXPECT_TRUE(run.hasVertical(2450, payHead - 50, payHead - 50));
    EXPECT_TRUE(run.hasVertical(6600, payHead - 50, payHead + 350));
}

// Notes wider than their column take a second line.
TEST(StatementTablesTest, WideNotesWrapOnce)
{
    struct Case {
        const char* name;
        QString notes;
        QHash<QString, QString> settings;
        QString first;
        QString rest;
        double restX;
    };
    // At 100 twips a character, 27 characters fit the notes column. "aaaa bbbb cccc dddd eeee ffff
    // gggg" is 34 characters long, and it is cut after the last blank within the first 27, so the
    // first line keeps its trailing blank. A word starting with "#" is carried whole to the next
    // line. A cut may follow a semicolon. A run without any cut place leaves the first line empty.
    // "\r\n" counts as two blanks.
    const QList<Case> cases = {
        {"at a blank", "aaaa bbbb cccc dddd eeee ffff gggg", {}, "aaaa bbbb cccc dddd eeee ", "ffff gggg", 2500},
        {"never before #", "aaaa bbbb cccc dddd eeee #fff gggg", {}, "aaaa bbbb cccc dddd ", "eeee #fff gggg", 2500},
        {"at a semicolon", "aaaa bbbb cccc dddd;eeeeeeeeeeeeeeee", {}, "aaaa bbbb cccc dddd;", "eeeeeeeeeeeeeeee",
         2500},
        {"nowhere to cut", QString(30, 'x'), {}, "", QString(30, 'x'), 2500},
        {"number hidden", "aaaa bbbb cccc dddd eeee ffff gggg", {{"Check0", "1"}}, "aaaa bbbb cccc dddd eeee ",
         "ffff gggg", 75},
        {"line breaks count as blanks", "aaaa bbbb cccc dddd\r\neeee ffff gggg", {}, "aaaa bbbb cccc dddd  eeee ",
         "ffff gggg", 2500},
        {"27 characters fit", QString(27, 'y'), {}, QString(27, 'y'), "", 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatementRun run;
        run.settings = c.settings;
        run.source->documentRows = {document("I2", 200, 120.0, c.notes), document("I3", 300)};
        run.source->paymentRows = {payment("P2", 120, c.notes)};
        run.go();
        EXPECT_EQ(run.textAt(2500, 3850), c.first);
        // Notes that fit whole leave the row one line tall, so I3 follows at the next 340.
        if (c.first.size() == c.notes.size()) {
            EXPECT_EQ(run.textAt(1300, 3850 + 340), "I3");
            continue;
        }
        EXPECT_EQ(run.textAt(c.restX, 3850 + 340), c.rest);
        // The row takes two lines: one rule under both, no divider at 1250.
        EXPECT_TRUE(run.hasLine(0, 3800 + 680, 9750, 3800 + 680));
        EXPECT_FALSE(run.hasLine(0, 3800 + 340, 9750, 3800 + 340));
        EXPECT_TRUE(run.hasVertical(6600, 3800, 3800 + 680));
        EXPECT_FALSE(run.hasVertical(1250, 3800, 3800 + 340));
        EXPECT_EQ(run.textAt(6500, 3850 + 680), "300.00");
        // The payments table continues its notes at 2500 whatever Check0 says.
        const double payRow = 3800 + 4 * 340 + 400 + 350 + 50;
        EXPECT_EQ(run.textAt(2500, payRow + 340), c.rest);
    }
}

// n documents numbered D1 to Dn, each with a total of 1, so their sum is n.
std::vector<QSqlRecord> documents(int n)
{
    std::vector<QSqlRecord> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back(document(QStringLiteral("D%1").arg(i), 1));
    return rows;
}

TEST(StatementTablesTest, DocumentsBreakOntoAPageWithThePageLineAndHeads)
{
    StatementRun run;
    run.source->documentRows = documents(31); // 3850 + 29 × 340 + 680 + 700 < 15140: 30 rows fit
    run.go();
    EXPECT_EQ(run.text("D30")->Page, 1);
    const TextItem* moved = run.text("D31");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->Page, 2);
    // The continued rows start 700 below the top margin, under the page line and the repeated
    // heads.
    EXPECT_EQ(moved->Top, 700 + 700);
    const TextItem* pageLine = run.text("      Page  2");
    ASSERT_TRUE(pageLine);
    EXPECT_EQ(pageLine->Page, 2);
    // The page line is right-aligned at the right edge, 9600, in 8-point plain type.
    EXPECT_EQ(pageLine->Left, 700 + 9600);
    EXPECT_EQ(pageLine->Top, 700);
    EXPECT_EQ(pageLine->Align, 1);
    EXPECT_EQ(pageLine->FontSize, 8);
    EXPECT_FALSE(pageLine->Bold);
    EXPECT_EQ(run.textAt(2200, 300, 2), "Invoice #");
    EXPECT_EQ(run.textAt(100, 300, 2), "Date");
    EXPECT_TRUE(run.hasLine(0, 250, 9750, 250, 2));
    EXPECT_TRUE(run.hasLine(0, 650, 9750, 650, 2));
    EXPECT_TRUE(run.hasVertical(2450, 250, 650, 2));
    EXPECT_EQ(run.textAt(1500, 700 + 340, 2), "Total");
    // The totals row follows the last row on page 2 and sums every page: 31 × 1.
    EXPECT_EQ(run.textAt(6500, 700 + 340, 2), "31.00");
    EXPECT_EQ(run.state.DocPage, 2);
}

TEST(StatementTablesTest, PaymentsBreakOntoAPageWithThePageLineAndHeads)
{
    StatementRun run;
    for (int i = 1; i <= 27; ++i) // rows from 4890: 26 fit
        run.source->paymentRows.push_back(payment(QStringLiteral("P%1").arg(i), 1));
    run.settings = {{"Font3Bold", "False"}};
    run.go();
    EXPECT_EQ(run.text("P26")->Page, 1);
    EXPECT_EQ(run.text("P27")->Page, 2);
    // On the continuation page the payments head band runs from 300 to 700, so the rows start at
    // 750.
    EXPECT_EQ(run.text("P27")->Top, 700 + 750);
    EXPECT_TRUE(run.text("      Page  2", 2));
    EXPECT_EQ(run.textAt(1350, 350, 2), "Payment #");
    // Font3Bold governs only the repeated heads. The test on the next line shows that the first
    // page's heads stay bold.
    EXPECT_FALSE(layoutItems::textAt(run.list, 1350, 350, 2)->Bold);
    EXPECT_TRUE(layoutItems::textAt(run.list, 2200, 3450, 1)->Bold); // the first page's heads always are
    EXPECT_TRUE(run.hasLine(0, 300, 9750, 300, 2));
    EXPECT_TRUE(run.hasLine(0, 700, 9750, 700, 2));
}

// Tables that end at 13020 on page 2 (21 document rows there): the note's block no longer fits.
void fillToTheNote(StatementRun& run)
{
    run.source->documentRows = documents(51);
    for (int i = 1; i <= 10; ++i)
        run.source->paymentRows.push_back(payment(QStringLiteral("P%1").arg(i), 1));
}

// The page line takes the title as it is, "%" and all.
TEST(StatementNoteTest, ThePageLineOfTheNotesPageShowsTheTitle)
{
    StatementRun run;
    fillToTheNote(run);
    run.settings = {{"Label6", "50% off %1"}};
    run.go();
    // The title is copied into the page line literally, followed by " #" and the page number.
    EXPECT_TRUE(run.text("50% off %1 #       Page  3", 3));
    EXPECT_EQ(run.textAt(0, 300 + 450, 3), " ");
}

TEST(StatementNoteTest, ANoteThatDoesNotFitOpensAPageAndEveryPiecePrints)
{
    StatementRun run;
    fillToTheNote(run);
    QString note;
    // Each piece "wNNN, " is 6 characters long. 400 of them give 2400 characters, and trimming the
    // last blank leaves 2399.
    for (int i = 0; i < 400; ++i)
        note += QStringLiteral("w%1, ").arg(i, 3, 10, QLatin1Char('0'));
    note = note.trimmed();
    run.settings = {{"Label17", note}, {"Font4Color", "255"}};
    run.go();
    const TextItem* pageLine = run.text("Customer #       Page  3");
    ASSERT_TRUE(pageLine);
    EXPECT_EQ(pageLine->Page, 3);
    EXPECT_EQ(pageLine->ForeColor, 255);
    EXPECT_TRUE(run.hasLine(0, 300, 9600, 300, 3));
    QString printed;
    for (const TextItem& t : run.list.texts()) {
        // Only texts at the left margin from page 3 on are collected, which skips page lines and
        // every other column.
        if (t.Left != 700 || t.Page < 3 || t.Text.contains("      Page  "))
            continue;
        printed += t.Text;
        // No line starts below the printable area.
        EXPECT_LE(t.Top, letter - 700) << t.Text.toStdString();
    }
    EXPECT_EQ(printed, note);
    // 2399 characters of which 33 fit a line (3300 × 2399 / 239900): 80 lines, 47 on page 3.
    EXPECT_EQ(run.state.BuildPage, 4);
    EXPECT_TRUE(run.text("Customer #       Page  4", 4));
    // The first note line on page 3 is cut at a blank: 30 characters of the 33 that fit.
    EXPECT_EQ(run.textAt(0, 300 + 300, 3), "w000, w001, w002, w003, w004, ");
    EXPECT_EQ(run.state.CursorY, 300);
}

TEST(StatementNoteTest, LineCuts)
{
    struct Case {
        const char* name;
        QString note;
        QStringList lines; // at y + m × 300
        double closing;    // offset of the closing rule
    };
    // A note on one line prints 450 below the block top, with the closing rule at 1000. Longer
    // notes print their lines at y + m × 300, and four lines push the closing rule to 1500. The
    // 40-character run without blanks splits into 32 and 8.
    const QList<Case> cases = {
        {"one line", "short note", {}, 1000},
        // 37 characters 3700 wide: 33 fit.
        {"at blanks", QString("aaaaaaaaaa bbbbbbbbbb cccccccccc dddd"), {"aaaaaaaaaa bbbbbbbbbb cccccccccc ", "dddd"},
         1000},
        {"no blank", QString(40, 'z'), {QString(32, 'z'), QString(8, 'z')}, 1000},
        {"four lines move the rule", QString("%1 ").arg(QString(30, 'q')).repeated(4).trimmed(),
         {QString(30, 'q') + " ", QString(30, 'q') + " ", QString(30, 'q') + " ", QString(30, 'q')}, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatementRun run;
        run.settings = {{"Label17", c.note}};
        run.go();
        // With empty tables the note block starts at 5630.
        const double y = 5630;
        if (c.lines.isEmpty()) {
            EXPECT_EQ(run.textAt(0, y + 450), c.note);
        }
        for (int m = 1; m <= c.lines.size(); ++m)
            EXPECT_EQ(run.textAt(0, y + m * 300), c.lines[m - 1]) << m;
        EXPECT_TRUE(run.hasLine(0, y + c.closing, 9600, y + c.closing));
    }
}

// Characters so wide that none fits a line still move on, one at a time.
TEST(StatementNoteTest, EveryLineTakesACharacter)
{
    StatementRun run;
    // At 5000 a character nothing fits a line. The layout still places one character on each line,
    // so "abc" takes three lines and the closing rule stays at 1000.
    run.measure.perChar = 5000;
    run.settings = {{"Label17", "abc"}};
    run.go();
    for (int m = 1; m <= 3; ++m)
        EXPECT_EQ(run.textAt(0, 5630 + m * 300), QString("abc").mid(m - 1, 1)) << m;
    EXPECT_TRUE(run.hasLine(0, 5630 + 1000, 9600, 5630 + 1000));
}

}
