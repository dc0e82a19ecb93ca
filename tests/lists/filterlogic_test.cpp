/*
 * Tests for FilterLogic, which turns a filter section of the ini file into list conditions and
 * runs the filter window's boxes. The FilterSaved fixture puts four customers and five invoices
 * into the shop database and installs FilterLogic::savedFilter as the hook ListLogic calls on
 * load. Its cases then write keys, read the filter back and compare the invoice numbers the
 * invoice list shows. TearDown removes the hook before the base teardown. The plain tests cover
 * each section's layout, the statement period, how date boxes are read and saved, and how amount
 * boxes are cleaned.
 */
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/settings/inifile.h"
#include "listtestdb.h"
#include "testenv.h"
#include "lists/filterlogic.h"
#include "lists/listkind.h"
#include "lists/listlogic.h"
#include "lists/listmodel.h"
#include "lists/viewcolumns.h"
#include <QHash>
#include <gtest/gtest.h>

namespace {

using Keys = QList<QPair<QString, QString>>;

// One saved-filter case: the ini section, the keys written into it, and the invoice numbers the
// list must then show.
struct SavedCase {
    const char* name;
    const char* section;
    Keys keys;              // written into the section before the load
    QStringList numbers;    // the invoice numbers listed; empty: the filter is empty
};

// Invoices 100, 2, 99, 1 and 10 besides the shop's IN-1 to IN-3.
const QList<SavedCase> kSaved = {
    {"number range as text, empty upper bound", "InvoiceList",
     {{"chkNumber", "1"}, {"txtNumberFrom", "100"}, {"txtNumber", ""}}, {"100", "2", "99"}},
    {"name equal with an apostrophe, any case", "InvoiceList",
     {{"chkName", "1"}, {"cmbName", "="}, {"txtName", "l'atelier LTD"}}, {"100"}},
    {"name contains", "InvoiceList", {{"chkName", "1"}, {"cmbName", "Like"}, {"txtName", "atel"}}, {"100", "2"}},
    {"a percent sign is literal", "InvoiceList",
     {{"chkName", "1"}, {"cmbName", "Like"}, {"txtName", "50%"}}, {"99"}},
    {"total greater", "InvoiceList", {{"chkTotal", "1"}, {"cmbTotal", ">"}, {"txtTotal", "1500.5"}}, {"99"}},
    {"period in the saved and in the older date form", "InvoiceList",
     {{"chkDate", "1"}, {"txtDateFrom", "2024-01-31"}, {"txtDateTo", "01/31/24"}}, {"100", "10"}},
    {"group equal, with the number row left unchecked", "InvoiceList",
     {{"chkGroup", "1"}, {"cmbGroup", "="}, {"txtGroup", "z"}, {"txtNumberFrom", "5"}}, {"2", "1"}},
    {"check box read as its leading number", "InvoiceList",
     {{"chkName", "1 yes"}, {"cmbName", "="}, {"txtName", "Latelier"}}, {"2"}},
    // No condition at all:
    {"never saved", "InvoiceList", {}, {}},
    {"payments have no balance row", "PaymentList", {{"chkBalance", "1"}, {"cmbBalance", ">"}, {"txtBalance", "0"}}, {}},
    {"products have no date row", "ProductList",
     {{"chkDate", "1"}, {"txtDateFrom", "2024-01-01"}, {"txtDateTo", "2024-12-31"}}, {}},
    {"customers have no total row", "CustomerList", {{"chkTotal", "1"}, {"cmbTotal", ">"}, {"txtTotal", "5"}}, {}},
    {"a typed operator is never used", "InvoiceList", {{"chkTotal", "1"}, {"cmbTotal", ">="}, {"txtTotal", "5"}}, {}},
    {"an amount that is no number", "InvoiceList", {{"chkTotal", "1"}, {"cmbTotal", ">"}, {"txtTotal", "abc"}}, {}},
    {"an empty lower bound", "InvoiceList", {{"chkNumber", "1"}, {"txtNumberFrom", ""}, {"txtNumber", "50"}}, {}},
    {"an unknown name operator", "InvoiceList", {{"chkName", "1"}, {"cmbName", "Is"}, {"txtName", "x"}}, {}},
    {"a box that holds no date", "InvoiceList", {{"chkDate", "1"}, {"txtDateFrom", "soon"}}, {}},
};

// The rows it adds make each kSaved case select a distinct set of invoices.
class FilterSaved : public ListDbTest {
protected:
    void SetUp() override
    {
        ListDbTest::SetUp();
        // Stops when the base set-up skipped or failed, so no rows are inserted into a database
        // that was not prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The names differ only by apostrophe and case, or by a percent sign, so equal, Like and
        // literal-percent cases each match different rows. Invoices refer to them by keys 5 to 8
        // in this order.
        const QList<QVariantList> customers = {
            {"C-5", "L'Atelier Ltd", "X"}, {"C-6", "Latelier", "Z"}, {"C-7", "Sale 50% off", "X"},
            {"C-8", "Sale 500 off", "Z"}};
        for (const QVariantList& c : customers)
            ASSERT_TRUE(shop().exec("INSERT INTO Customer (CustomNomer, CompanyName, KeyCode) VALUES (?, ?, ?)", c))
                << shopErrors();
        // Number, customer key, total, date, group.
        const QList<QVariantList> invoices = {
            {"100", 5, 10, QDate(2024, 1, 31), "X"}, {"2", 6, 1500.5, QDate(2024, 2, 1), "Z"},
            {"99", 7, 2000, QDate(2024, 1, 15), "X"}, {"1", 8, 5, QDate(2024, 1, 30), "Z"},
            {"10", 8, 5, QDate(2024, 1, 31), "X"}};
        // The numbers are compared as text. The range 100 and up matches "100", "2" and "99", but
        // not "1" or "10".
        for (const QVariantList& i : invoices)
            ASSERT_TRUE(shop().exec(
                "INSERT INTO Invoice (InvNomer, Customer, Total, Date, KeyCode) VALUES (?, ?, ?, ?, ?)", i))
                << shopErrors();
        // Without this hook the list's load would add no saved condition. It stays installed until
        // TearDown.
        ListLogic::setSavedFilter(&FilterLogic::savedFilter);
    }
    void TearDown() override
    {
        // Cleared before the base teardown so no later test loads with this fixture's hook.
        ListLogic::setSavedFilter({});
        ListDbTest::TearDown();
    }

    // The invoice numbers the invoice list shows after its load.
    QStringList listedInvoices()
    {
        FakeMenus menus;
        ListLogic list(*ListKind::find(QStringLiteral("Invoice")), menus, windowSession(), appState().iniPath());
        // The list keeps no criteria before its load and does keep them after it.
        EXPECT_FALSE(list.keepsCriteria());
        EXPECT_TRUE(list.Form_Load()) << shopErrors();
        EXPECT_TRUE(list.keepsCriteria());
        QStringList out;
        // With no model the result is empty, which fails against any expected non-empty list.
        if (!list.model())
            return out;
        // The column is found by name in the query's columns rather than by a fixed position.
        const int col = ViewColumns::indexOf(list.model()->query().columns(), QStringLiteral("InvNomer"));
        for (int r = 0; r < list.model()->rowCount(); ++r)
            out << list.model()->data(list.model()->index(r, col)).toString();
        // Sorted because row order is not under test; the expected list is sorted the same way.
        out.sort();
        return out;
    }
};

TEST_P(FilterSaved, SavedKeysGiveTheListedRows)
{
    const QString ini = appState().iniPath();
    for (const SavedCase& c : kSaved) {
        SCOPED_TRACE(c.name);
        // Removing the file first keeps keys from the previous case out of this one.
        QFile::remove(ini);
        for (const auto& [key, value] : c.keys)
            setting(QString::fromLatin1(c.section), key, value);
        // The filter is read directly here, and read again through the hook when the list loads
        // below.
        const ListFilter filter = FilterLogic::savedFilter(appState().iniPath(), QString::fromLatin1(c.section));
        EXPECT_EQ(filter.isEmpty(), c.numbers.isEmpty());
        // The OK wrote all 21 keys.
        EXPECT_EQ(IniFile(ini).readSection(QString::fromLatin1(c.section)).size(), FilterLogic::KeyCount);
        // Cases that expect no condition end here; only filters that select rows go on to load the
        // list.
        if (c.numbers.isEmpty())
            continue;
        QStringList expected = c.numbers;
        expected.sort();
        // Examples: "50%" matches "Sale 50% off" but not "Sale 500 off", giving 99. A total above
        // 1500.5 gives only 99 (2000), not 2 (1500.5). "1 yes" counts as checked, and "Latelier"
        // equals only customer 6, giving 2. A period of one day, 31 Jan, gives 100 and 10.
        EXPECT_EQ(listedInvoices(), expected);
    }
}

TEST_P(FilterSaved, FirstOkWritesEveryKeyAndLeavesOtherSectionsAlone)
{
    setting("OrderList", "chkName", "1");
    // An empty section gives an empty filter and is filled in as a side effect.
    EXPECT_TRUE(FilterLogic::savedFilter(appState().iniPath(), "InvoiceList").isEmpty());
    Keys expected;
    // The expected keys follow key index order: check keys hold "0", every other key is empty.
    for (int k = 0; k < FilterLogic::KeyCount; ++k) {
        const auto key = static_cast<FilterLogic::Key>(k);
        expected << qMakePair(FilterLogic::keyName(key), FilterLogic::isCheck(key) ? QString("0") : QString());
    }
    EXPECT_EQ(IniFile(appState().iniPath()).readSection("InvoiceList"), expected);
    // The unrelated section keeps its one key untouched.
    EXPECT_EQ(IniFile(appState().iniPath()).readSection("OrderList"), (Keys{{"chkName", "1"}}));
}

TEST_P(FilterSaved, EmptyUpperBoundShowsTheCeilingButIsSavedEmpty)
{
    setting("InvoiceList", "chkNumber", "1");
    setting("InvoiceList", "txtNumberFrom", "100");
    setting("InvoiceList", "txtDateTo", "01/31/24");
    FilterLogic logic(appState().iniPath());
    // The load must come before OK, which saves the boxes and fills the empty upper bound.
    logic.Form_Load("InvoiceList");
    logic.cmdOK_Click();
    EXPECT_EQ(logic.value(FilterLogic::txtNumber), FilterLogic::NumberCeiling);
    const QString ini = appState().iniPath();
    EXPECT_EQ(ReadINI(ini, "InvoiceList", "txtNumber", "?"), "");
    EXPECT_EQ(ReadINI(ini, "InvoiceList", "txtDateTo", "?"), "01/31/24");
}

// The date boxes are saved month/day/two-digit year whatever locale they
// show in; a year the two digits would read in another century keeps four,
// and a text that is no date is never kept as one. The next load shows each
// in the box's form again.
TEST_P(FilterSaved, DatesAreSavedMonthDayTwoDigitYear)
{
    // Two year digits are kept only for years 1946 to 2045, with this year 2026. So 2031 becomes
    // "31", while 2050 and 1940 keep four digits.
    const struct {
        const char* typed;   // in the box's form (C: "MM/dd/yy") or ISO
        const char* saved;
        const char* shown;
    } cases[] = {
        {"2024-01-31", "01/31/24", "01/31/24"}, {"1/5/26", "01/05/26", "01/05/26"},
        {"12/31/29", "12/31/29", "12/31/29"},   {"2031-01-05", "01/05/31", "01/05/31"},
        {"1/5/2050", "01/05/2050", "01/05/2050"}, {"1/5/1940", "01/05/1940", "01/05/1940"},
        {"soon", "", ""},
    };
    // Under the C locale the box form is MM/dd/yy.
    LocaleScope locale("C");
    const QString ini = appState().iniPath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each round starts from what the previous OK wrote, but only txtDateFrom is typed and
        // checked.
        FilterLogic logic(appState().iniPath());
        logic.Form_Load("InvoiceList");
        logic.setValue(FilterLogic::txtDateFrom, QString::fromLatin1(c.typed));
        logic.cmdOK_Click();
        EXPECT_EQ(ReadINI(ini, "InvoiceList", "txtDateFrom", "?"), c.saved);
        // A fresh instance shows whether the saved text loads back in the box's form.
        FilterLogic next(appState().iniPath());
        next.Form_Load("InvoiceList");
        EXPECT_EQ(next.value(FilterLogic::txtDateFrom), c.shown);
    }
}

// Runs every FilterSaved test once for each database engine.
INSTANTIATE_ON_BOTH_ENGINES(FilterSaved);

TEST(FilterLogicTest, SectionLayouts)
{
    using Row = FilterLogic::Row;
    const struct {
        const char* section;
        QList<Row> hidden;
        QStringList captions;   // Date, Name, Total, Balance
    } cases[] = {
        {"InvoiceList", {Row::Location}, {"Date  from:", "Company Name:", "Total:", "Balance Due"}},
        {"CustomerList", {Row::Location, Row::Date, Row::Total}, {"Date  from:", "Company Name:", "Total:", "Balance Due"}},
        {"ProductList", {Row::Date}, {"Date  from:", "Description:", "On Hand:", "Price:"}},
        {"ProductListReport", {}, {"Period from:", "Description:", "On hand:", "Price:"}},
        {"Statement", {Row::Location, Row::Number, Row::Total, Row::Balance, Row::Group},
         {"Date from:", "Company Name", "Total:", "Balance Due"}},
    };
    TempDataFolder data;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        FilterLogic logic(appState().iniPath());
        logic.Form_Load(c.section);
        // All seven rows are checked; on failure the row's numeric value is printed.
        for (Row r : {Row::Location, Row::Date, Row::Number, Row::Name, Row::Total, Row::Balance, Row::Group})
            EXPECT_EQ(logic.rowVisible(r), !c.hidden.contains(r)) << static_cast<int>(r);
        EXPECT_EQ((QStringList{logic.caption(Row::Date), logic.caption(Row::Name), logic.caption(Row::Total),
                               logic.caption(Row::Balance)}),
                  c.captions);
    }
}

TEST(FilterLogicTest, StatementModeGivesThePeriodOnlyFromTwoDates)
{
    TempDataFolder data;
    // The name is set before the load to show that loading a statement does not clear it.
    FilterLogic logic(appState().iniPath());
    logic.setValue(FilterLogic::txtName, "apple");
    logic.Form_Load("Statement");
    EXPECT_EQ(logic.windowCaption(), "Statement");
    EXPECT_EQ(logic.value(FilterLogic::txtName), "apple");
    const QDate today = appClock().today();
    auto p = logic.statementPeriod();
    ASSERT_TRUE(p);
    // With nothing typed, the period runs from the first of this month to today on the app clock.
    EXPECT_EQ(p->from, QDate(today.year(), today.month(), 1));
    EXPECT_EQ(p->to, today);
    // In statement mode OK returns empty and writes no ini file at all.
    EXPECT_TRUE(logic.cmdOK_Click().isEmpty());
    EXPECT_FALSE(QFile::exists(appState().iniPath()));

    // Receives the key name of the box that fails to give a date.
    QString missing;
    logic.setValue(FilterLogic::txtDateTo, "later");
    EXPECT_FALSE(logic.statementPeriod(&missing));
    EXPECT_EQ(missing, "txtDateTo");
    // With both boxes bad, txtDateFrom is reported, so the from box is checked first.
    logic.setValue(FilterLogic::txtDateFrom, "");
    EXPECT_FALSE(logic.statementPeriod(&missing));
    EXPECT_EQ(missing, "txtDateFrom");
}

// The statement's days as typed month first (the boxes' form under C): two
// year digits read as in every date box, within 80 years before this year
// (2026 on the test clock) and 19 after; a text that is no day gives no period.
TEST(FilterLogicTest, TheStatementPeriodReadsTwoYearDigitsNearToday)
{
    TempDataFolder data;
    LocaleScope locale("C");
    const struct {
        const char* text;
        QDate date;   // null: no period
    } cases[] = {
        {"01/31/26", QDate(2026, 1, 31)}, {"12/01/00", QDate(2000, 12, 1)}, {"06/15/29", QDate(2029, 6, 15)},
        {"06/15/30", QDate(2030, 6, 15)}, {"2/3/99", QDate(1999, 2, 3)},     {"13/01/26", QDate()},
        {"12/31/45", QDate(2045, 12, 31)}, {"01/01/46", QDate(1946, 1, 1)},  {"02/30/26", QDate()},
        {"2026-01-31", QDate(2026, 1, 31)}, {"", QDate()},
    };
    // One instance serves every case; only txtDateFrom changes, and txtDateTo keeps its loaded
    // default.
    FilterLogic logic(appState().iniPath());
    logic.Form_Load("Statement");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        logic.setValue(FilterLogic::txtDateFrom, QString::fromLatin1(c.text));
        const auto period = logic.statementPeriod();
        // Examples: "06/15/30" gives 2030 but "01/01/46" gives 1946. Month 13 and 30 February give
        // no period.
        EXPECT_EQ(period ? period->from : QDate(), c.date);
    }
}

// A kept text that is no day of the kept form is no bound, whatever the
// locale's box would make of it: the box loads empty and the list's load
// adds no date condition.
TEST(FilterLogicTest, AKeptTextThatIsNoDateIsNoBound)
{
    TempDataFolder data;
    for (const char* locale : {"C", "en_US", "en_GB", "fr_FR", "de_DE", "ja_JP"})
        for (const char* kept : {"31.12.2025", "31/12/2025", "31-12-2025", "13/01/26", "soon", "31 Dec 2025"}) {
            SCOPED_TRACE(std::string(locale) + " " + kept);
            LocaleScope scope(locale);
            // The date row is checked and both bounds hold the same text that is no date in the
            // kept form.
            WriteINI(appState().iniPath(), "InvoiceList", "chkDate", "1");
            WriteINI(appState().iniPath(), "InvoiceList", "txtDateFrom", kept);
            WriteINI(appState().iniPath(), "InvoiceList", "txtDateTo", kept);
            FilterLogic logic(appState().iniPath());
            logic.Form_Load("InvoiceList");
            EXPECT_EQ(logic.value(FilterLogic::txtDateFrom), "");
            EXPECT_EQ(logic.value(FilterLogic::txtDateTo), "");
            // The boxes load empty, so OK has no shown box to stop at.
            EXPECT_FALSE(logic.refusedDate());
            EXPECT_TRUE(FilterLogic::savedFilter(appState().iniPath(), "InvoiceList").isEmpty());
        }
}

// OK stops at a shown date box whose text is no date; a list's empty box is
// no bound, a statement needs both dates; a section without the date row
// never stops at it.
TEST(FilterLogicTest, OkStopsAtADateBoxThatHoldsNoDate)
{
    TempDataFolder data;
    // Under en_GB the box reads day first, so "31/12/2025" is a date and "12/31/2025" is not.
    LocaleScope scope("en_GB");
    const struct {
        const char* section;
        const char* from;
        const char* to;
        // The key of the box OK stops at, or none when OK goes through.
        std::optional<FilterLogic::Key> refused;
    } cases[] = {
        {"InvoiceList", "", "", std::nullopt},
        {"InvoiceList", "31/12/2025", " ", std::nullopt},
        {"InvoiceList", "12/31/2025", "", FilterLogic::txtDateFrom},
        {"InvoiceList", "01/12/2025", "abc", FilterLogic::txtDateTo},
        {"ProductListReport", "31.12.2025", "", FilterLogic::txtDateFrom},
        {"ProductList", "abc", "abc", std::nullopt},
        {"CustomerList", "abc", "abc", std::nullopt},
        {"Statement", "01/12/2025", "31/12/2025", std::nullopt},
        {"Statement", "", "31/12/2025", FilterLogic::txtDateFrom},
        {"Statement", "01/12/2025", "2/30/26", FilterLogic::txtDateTo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.from + " " + c.to);
        FilterLogic logic(appState().iniPath());
        logic.Form_Load(QString::fromLatin1(c.section));
        logic.setValue(FilterLogic::txtDateFrom, QString::fromLatin1(c.from));
        logic.setValue(FilterLogic::txtDateTo, QString::fromLatin1(c.to));
        // A blank " " is no bound, like an empty box. "31.12.2025" is refused even where the row's
        // caption reads "Period from:". ProductList and CustomerList hide the date row, so "abc"
        // never stops them.
        EXPECT_EQ(logic.refusedDate(), c.refused);
    }
}

TEST(FilterLogicTest, LeavingAnAmountBoxEmptiesWhatIsNoNumber)
{
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {{"12a", ""}, {"1500.5", "1500.5"}, {"-3", "-3"}, {"abc", ""}, {"", ""}};
    for (const auto& c : cases) {
        FilterLogic logic(appState().iniPath());
        // "12a" and "abc" are emptied, "-3" and "1500.5" stay, and an empty box stays empty.
        logic.setValue(FilterLogic::txtBalance, c.typed);
        logic.leaveAmount(FilterLogic::txtBalance);
        EXPECT_EQ(logic.value(FilterLogic::txtBalance), c.left) << c.typed;
    }
}

}
