/*
 * Checks how a list window loads and reloads its rows over the shop's test database, once per
 * database engine. Each test builds a ListLogic from a ListKind, a FakeMenus, a window session and
 * the settings file, then calls Form_Load before anything else. After that it reads what the grid
 * would show: the captions and widths from formats(), the text of the cells and the current row
 * from the ListModel. Other tests then drive the list through header clicks, filters, menu
 * commands or a dropped connection. They check what the list keeps: its rows, its sort, its menu
 * checks and the settings file.
 */
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/settings/inifile.h"
#include "listtestdb.h"
#include "lists/listfilter.h"
#include "lists/listkind.h"
#include "lists/listlogic.h"
#include "lists/listmodel.h"
#include <QSet>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A visible column as a list shows it: "caption width" with " R" when right-aligned.
QStringList visibleColumns(const ListLogic& list)
{
    QStringList out;
    // formats() runs parallel to the model's columns, hidden ones included, so only unhidden
    // entries are printed. For example, a right-aligned Total of 1000 twips gives "Total 1000 R".
    for (const ColumnFormat& f : list.formats())
        if (!f.hidden)
            out << QStringLiteral("%1 %2%3").arg(f.caption).arg(f.widthTwips).arg(f.rightAligned ? " R" : "");
    return out;
}

// The visible cells of a row as the grid shows them.
QStringList visibleCells(const ListLogic& list, int row)
{
    QStringList out;
    ListModel* m = list.model();
    // Each model column is looked up in formats() by the same index, so formats() must hold at
    // least columnCount() entries.
    for (int c = 0; c < m->columnCount(); ++c)
        if (!list.formats()[c].hidden)
            out << m->data(m->index(row, c)).toString();
    return out;
}

// One expected load per list kind: columns in the form visibleColumns prints and firstRow in the
// form visibleCells prints.
struct LoadCase {
    const char* kind;
    QStringList columns;
    QStringList firstRow;   // the row of key 1, the first with the default sort
};

// What each list shows at its load (widths in twips, 0 for the grid's
// default); price format with three decimals, amount format with two.
const QList<LoadCase> kLoads = {
    {"Customer",
     {"Customer # 1100", "Description 2500", "Phone 1000", "Total 1000 R", "Paid 1000 R", "Balance 1000 R",
      "Group 1600", "Email 0"},
     {"C-1", "apple", "555-3", "100.00", "40.00", "60.00", "A", "a@example.com"}},
    {"Vendor",
     {"Vendor # 1100", "Description 2500", "Phone 1000", "Total 1000 R", "Paid 1000 R", "Balance 1000 R",
      "Group 1600", "Email 0"},
     {"V-1", "Vend one", "777", "150.00", "150.00", "0.00", "W", ""}},
    {"Product",
     {"Product # 1100", "Description 2500", "SalesPrice 1000 R", "On_Hand 1000 R", "YourCost 1000 R",
      "Location 1000", "Vend.Price 1000 R", "Received 1000 R", "Sold 1000 R", "Sum buying 1000 R",
      "Sum_Sale 1000 R", "Group 1600"},
     {"P-1", "Widget", "12.500", "7", "4.250", "A1", "5.000", "10", "3", "42.50", "37.50", "G1"}},
    {"Invoice",
     {"Invoice # 1000", "Date 1000", "Customer Description 2500", "Balance 1000 R", "Total 1000 R",
      "Paid 1000 R", "Group 1400", "Sale Order # 1200"},
     {"IN-1", "03/01/26", "apple", "60.00", "100.00", "40.00", "G", "SO-1"}},
    {"Order",
     {"Order # 1000", "Date 1000", "Customer Description 2500", "Total 1000 R", "Sold 1000 R", "Paid 1000 R",
      "Balance 1000 R", "Group 1400", "Customer # 1000"},
     {"SO-1", "02/20/26", "apple", "70.00", "100.00", "", "70.00", "S", "C-1"}},
    {"POrder",
     {"POrder # 1000", "Date 1000", "Date Req. 1000", "Vendor # 1000", "Vendor Description 2500",
      "Balance 1000 R", "Total 1000 R", "Paid 1000 R", "Received 1000 R", "Group 1400"},
     {"PO-1", "01/05/26", "01/20/26", "V-1", "Vend one", "300.00", "300.00", "", "150.00", ""}},
    // The view ends in its balance, so the balance stands last.
    {"Receiver",
     {"Receiver # 1000", "Date 1000", "Vendor # 1000", "Vendor Description 2500", "Total 1000 R",
      "Paid 1000 R", "Vendor Invoice 1500", "Group 1400", "Balance 1000 R"},
     {"RL-1", "01/25/26", "V-1", "Vend one", "150.00", "150.00", "VI-9", "", "0.00"}},
    {"Payment",
     {"Payment # 1000", "Date 1000", "Customer Description 2500", "Customer # 1000", "Total 1000 R",
      "Apply Paid 1000 R", "Deposit 1000 R", "Group 1400", "PaymentKind 0", "DatePaid 1000"},
     {"PM-1", "03/02/26", "apple", "C-1", "40.00", "40.00", "5.00", "K", "Cash", "03/02/26"}},
    {"PaymentVen",
     {"PaymentVen # 1000", "Date 1000", "Vendor Description 2500", "Vendor # 1000", "Total 1000 R",
      "Apply Paid 1000 R", "Group 1400", "Credit 1000 R", "PaymentKind 0", "DatePaid 1000"},
     {"PV-1", "01/30/26", "Vend one", "V-1", "150.00", "150.00", "VK", "2.50", "Cheque", "01/30/26"}},
};

} // namespace

// The fixture supplies the shop database, the window session and the fake messages. The engine
// parameter comes from INSTANTIATE_ON_BOTH_ENGINES at the end.
class ListLoad : public ListDbTest {};

TEST_P(ListLoad, EveryListShowsItsColumnsAndFormattedValues)
{
    for (const LoadCase& c : kLoads) {
        SCOPED_TRACE(c.kind);
        // find's result is dereferenced without a check, so every kind named in kLoads must exist.
        const ListKind& kind = *ListKind::find(QString::fromLatin1(c.kind));
        // Each kind gets fresh menus, so no check mark carries over from the previous kind.
        FakeMenus menus;
        ListLogic list(kind, menus, windowSession(), appState().iniPath());
        ASSERT_TRUE(list.Form_Load()) << shopErrors();
        EXPECT_EQ(visibleColumns(list), c.columns);
        ASSERT_GT(list.model()->rowCount(), 0);
        EXPECT_EQ(list.currentRow(), 0);
        // With the default sort the first row holds key 1, which is the row firstRow describes.
        EXPECT_EQ(list.model()->key(0), 1);
        EXPECT_EQ(visibleCells(list, 0), c.firstRow);
        // The kind's section holds the sort the load took.
        EXPECT_EQ(ReadINI(appState().iniPath(), kind.section, "SortKey", "x"), "0");
    }
}

TEST_P(ListLoad, TheRelayoutAfterAnEditUsesItsOwnFormats)
{
    FakeMenus menus;
    ListLogic list(*ListKind::find("PaymentVen"), menus, windowSession(), appState().iniPath());
    ASSERT_TRUE(list.Form_Load());
    // A second layout pass after the load. The expected captions differ from the PaymentVen load
    // entry: the fourth caption repeats the key column's, Group is 900 twips and the credit column
    // carries another caption.
    list.FormatGridColumns();
    EXPECT_EQ(visibleColumns(list),
              QStringList({"PaymentVen # 1000", "Date 1000", "Vendor Description 2500", "PaymentVen # 1000",
                           "Total 1000 R", "Apply Paid 1000 R", "Group 900", "Kredit 1000 R", "PaymentKind 0",
                           "DatePaid 1000"}));
    // The rows stay as they are; 1,234.5 shows without grouping now.
    EXPECT_EQ(list.model()->rowCount(), 1);

    ListLogic invoices(*ListKind::find("Invoice"), menus, windowSession(), appState().iniPath());
    ASSERT_TRUE(invoices.Form_Load());
    invoices.FormatGridColumns();
    // The row is found by key, because its position depends on the sort. Invoice 2's 1234.5 shows
    // as "1234.50" in both Balance and Total.
    const int row = invoices.model()->rowOfKey(2);
    EXPECT_EQ(visibleCells(invoices, row),
              QStringList({"IN-2", "02/15/26", "B store", "1234.50", "1234.50", "", "G", ""}));
}

TEST_P(ListLoad, AnEmptyViewGivesNoCurrentRow)
{
    // The payments are emptied once for the whole test. The customers are emptied only before the
    // Customer pass, so the Payment pass still has its customers.
    ASSERT_TRUE(shop().exec("DELETE FROM PaymentDetail"));
    ASSERT_TRUE(shop().exec("DELETE FROM Payment"));
    for (const char* kind : {"Payment", "Customer"}) {
        if (QLatin1String(kind) == QLatin1String("Customer")) {
            ASSERT_TRUE(shop().exec("DELETE FROM Customer"));
        }
        FakeMenus menus;
        ListLogic list(*ListKind::find(kind), menus, windowSession(), appState().iniPath());
        // Asking to stand on key 2 in an empty view still leaves currentRow at -1, and it shows no
        // message.
        list.pbInvKey = 2;
        ASSERT_TRUE(list.Form_Load());
        EXPECT_EQ(list.model()->rowCount(), 0) << kind;
        EXPECT_EQ(list.currentRow(), -1) << kind;
        EXPECT_TRUE(fakeMessages().shown.isEmpty());
    }
}

TEST_P(ListLoad, ACardListStandsOnTheCardItLastStoodOnOrElseTheFirst)
{
    const struct {
        qint32 key;
        qint64 expectedKey;
    } cases[] = {{3, 3}, {99, 1}, {-1, 1}};
    for (const auto& c : cases) {
        FakeMenus menus;
        ListLogic list(*ListKind::find("Customer"), menus, windowSession(), appState().iniPath());
        list.pbInvKey = c.key;
        ASSERT_TRUE(list.Form_Load());
        EXPECT_EQ(list.model()->key(list.currentRow()), c.expectedKey) << c.key;
    }
}

TEST_P(ListLoad, APartyRestrictionListsOnlyThatPartysRows)
{
    FakeMenus menus;
    // As a picker, the list restricted to customer 2 disables its filter and narrows the column at
    // format index 8.
    ListLogic invoices(*ListKind::find("Invoice"), menus, windowSession(), appState().iniPath(), ListLogic::Host::Picker);
    invoices.pbCustomer = 2;
    ASSERT_TRUE(invoices.Form_Load());
    ASSERT_EQ(invoices.model()->rowCount(), 1);
    EXPECT_EQ(invoices.model()->value(0, "InvNomer").toString(), "IN-2");
    EXPECT_FALSE(invoices.filterEnabled());
    // The picker's group column is narrower.
    EXPECT_EQ(invoices.formats()[8].widthTwips, 900);

    // A card list restricted to a party shows it only while it owes something.
    for (const auto& [party, rows] : {std::pair{1, 1}, {3, 1}, {4, 0}}) {
        // Each pair is a customer key and the number of rows expected. Customers 1 and 3 give one
        // row each; customer 4 gives none.
        ListLogic customers(*ListKind::find("Customer"), menus, windowSession(), appState().iniPath());
        customers.pbCustomer = party;
        ASSERT_TRUE(customers.Form_Load());
        EXPECT_EQ(customers.model()->rowCount(), rows) << party;
    }
}

TEST_P(ListLoad, TheSavedCriteriaApplyAtTheFirstLoadAndStayOnReloads)
{
    int asked = 0;
    // setSavedFilter is a static hook shared by all lists. It is reset at the end, so later tests
    // load without saved criteria. The counter proves the hook is asked once, only at the first
    // load.
    ListLogic::setSavedFilter([&](const QString& iniPath, const QString& section) {
        ++asked;
        EXPECT_EQ(iniPath, appState().iniPath());
        EXPECT_EQ(section, "InvoiceList");
        ListFilter f;
        f.terms << ListFilterTerm{"CompanyName", ListFilterTerm::Op::Equal, QStringLiteral("B STORE")};
        return f;
    });
    FakeMenus menus;
    ListLogic list(*ListKind::find("Invoice"), menus, windowSession(), appState().iniPath());
    ASSERT_TRUE(list.Form_Load());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(list.keepsCriteria());
    EXPECT_TRUE(menus.isChecked("mnuFilter"));
    // Text compares without regard to case.
    ASSERT_EQ(list.model()->rowCount(), 1);
    EXPECT_EQ(list.model()->value(0, "InvNomer").toString(), "IN-2");

    // A reload keeps the criteria it holds.
    list.DataGrid1_HeadClick(2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(list.model()->rowCount(), 1);

    // The Filter button's criteria: a bound value, never SQL.
    ListFilter f;
    f.terms << ListFilterTerm{"Total", ListFilterTerm::Op::Greater, 60.0}
            << ListFilterTerm{"CompanyName", ListFilterTerm::Op::Like, QStringLiteral("%' OR 1=1 --%")};
    // No company name contains the literal Like text, so the two terms together give 0 rows. With
    // Total > 60 alone, 2 of the 3 invoices remain.
    ASSERT_TRUE(list.applyFilter(f));
    EXPECT_EQ(list.model()->rowCount(), 0);
    f.terms.removeLast();
    ASSERT_TRUE(list.applyFilter(f));
    EXPECT_EQ(list.model()->rowCount(), 2);
    // An empty filter clears the criteria: all 3 invoices return and the Filter check mark goes
    // off.
    ASSERT_TRUE(list.applyFilter({}));
    EXPECT_FALSE(menus.isChecked("mnuFilter"));
    EXPECT_EQ(list.model()->rowCount(), 3);
    ListLogic::setSavedFilter({});
}

TEST_P(ListLoad, AFailedLoadSaysWhyAndKeepsTheRowsItShowed)
{
    FakeMenus menus;
    ListLogic list(*ListKind::find("Invoice"), menus, windowSession(), appState().iniPath());
    ASSERT_TRUE(list.Form_Load());
    ListModel* before = list.model();
    // A criterion on a column the view lacks is refused before any SQL runs.
    ListFilter f;
    // The column name is not one of the view's columns, so applyFilter returns false with one
    // message and leaves the same model object in place.
    f.terms << ListFilterTerm{"Total; DROP TABLE Invoice", ListFilterTerm::Op::Equal, 1};
    EXPECT_FALSE(list.applyFilter(f));
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(list.model(), before);
    EXPECT_EQ(list.model()->rowCount(), 3);
    // The list keeps the criteria its rows were read by.
    EXPECT_FALSE(list.filterActive());
    EXPECT_FALSE(menus.isChecked("mnuFilter"));

    // A view the database has lost: neither a reload nor a sort nor the
    // order turned round keeps a sort its rows do not show, on the menus
    // or in the settings.
    list.DataGrid1_HeadClick(4);
    // The baseline for the refused commands below: the sort field, the saved SortKey and
    // SortOrder, and the set of checked menus.
    const QString field = list.sortField();
    before = list.model();
    ASSERT_TRUE(field.startsWith("CompanyName")) << field.toStdString();
    const QString key = ReadINI(appState().iniPath(), "InvoiceList", "SortKey", "?");
    const QString order = ReadINI(appState().iniPath(), "InvoiceList", "SortOrder", "?");
    const QSet<QString> marks = menus.checked_;
    // SQLite's DROP VIEW takes no CASCADE clause, so only the Postgres form adds it.
    ASSERT_TRUE(shop().exec(isPg() ? "DROP VIEW InvPay0 CASCADE" : "DROP VIEW InvPay0"));
    // Each command must fail against the dropped view. Each one adds exactly one message and
    // changes none of the baseline values.
    const std::function<void()> refused[] = {
        [&] { EXPECT_FALSE(list.Form_Load()); },
        [&] { list.DataGrid1_HeadClick(2); },
        [&] { list.DataGrid1_HeadClick(4); },
        [&] {
            // The check is flipped before the click, so the handler sees a request to turn the
            // order round.
            menus.setChecked("mnuSorting", !menus.isChecked("mnuSorting"));
            list.mnuSorting_Click();
        },
    };
    qsizetype said = fakeMessages().shown.size();
    for (const auto& command : refused) {
        command();
        // said is raised once per command, so a command that adds no message, or two, fails here.
        EXPECT_EQ(fakeMessages().shown.size(), ++said);
        EXPECT_EQ(list.model(), before);
        EXPECT_EQ(list.sortField(), field);
        EXPECT_EQ(menus.checked_, marks);
        EXPECT_EQ(ReadINI(appState().iniPath(), "InvoiceList", "SortKey", "?"), key);
        EXPECT_EQ(ReadINI(appState().iniPath(), "InvoiceList", "SortOrder", "?"), order);
    }
}

TEST_P(ListLoad, AListReadsNothingMoreOnceTheSharedConnectionIsClosed)
{
    // 1000 extra invoices keep the key read unfinished after the load, as the next assertion
    // requires.
    addInvoices(1000);
    FakeMenus menus;
    ListLogic list(*ListKind::find("Invoice"), menus, windowSession(), appState().iniPath());
    ASSERT_TRUE(list.Form_Load());
    ListModel* m = list.model();
    ASSERT_FALSE(m->keysComplete());
    // The database commands close the shared connection; the keys were to follow.
    windowSession().DbConnection.reset();
    // Once the connection is gone, the key read ends marked failed within 10 s instead of running
    // on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m->keysComplete(); }, 10000));
    EXPECT_TRUE(m->failed());
    // Rows already read stay readable. Key 999 was never read, so it has no row.
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), "IN-1");
    EXPECT_EQ(m->rowOfKey(999), -1);
}

// Two sessions share nothing: a list reads the connection and the number
// formats of the session it was given, and one without a connection says so.
TEST_P(ListLoad, AListReadsTheSessionItWasGiven)
{
    Session own;
    // Moving the connection leaves the window session without one, so the second list below has
    // nothing to read.
    own.DbConnection = std::move(windowSession().DbConnection);
    own.AmountFormat = QStringLiteral("###,##0.000");
    own.PriceFormat = QStringLiteral("###,##0.0");
    FakeMenus menus;
    ListLogic list(*ListKind::find("Invoice"), menus, own, appState().iniPath());
    ASSERT_TRUE(list.Form_Load()) << shopErrors();
    EXPECT_GT(list.model()->rowCount(), 0);
    QStringList formats;
    for (const ColumnFormat& f : list.formats())
        if (!f.format.isEmpty())
            formats << f.format;
    // The amount format comes from the given session, and the default two-decimal amount format
    // appears nowhere.
    EXPECT_TRUE(formats.contains(own.AmountFormat)) << formats.join(' ').toStdString();
    EXPECT_FALSE(formats.contains(QStringLiteral("###,##0.00"))) << formats.join(' ').toStdString();

    ListLogic other(*ListKind::find("Invoice"), menus, windowSession(), appState().iniPath());
    // The failing load shows exactly one message and does not touch the other session's
    // connection.
    EXPECT_FALSE(other.Form_Load());
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("Not connect with Database")});
    EXPECT_TRUE(own.DbConnection);
    // The connection goes back to the window session it was taken from.
    windowSession().DbConnection = std::move(own.DbConnection);
}

// Runs every ListLoad test once on SQLite and once on the server engine.
INSTANTIATE_ON_BOTH_ENGINES(ListLoad);
