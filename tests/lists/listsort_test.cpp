#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/settings/inifile.h"
#include "listtestdb.h"
#include "lists/listkind.h"
#include "lists/listlogic.h"
#include "lists/listmodel.h"
#include "lists/listquery.h"
#include "../app/queryplan.h"
#include <QDate>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// One column of every row, in list order.
QStringList column(const ListLogic& list, const QString& name)
{
    QStringList out;
    ListModel* m = list.model();
    m->fetchAllKeys();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->value(r, name).toString();
    return out;
}

QString stored(const QString& section, const QString& key)
{
    return ReadINI(appState().iniPath(), section, key, QStringLiteral("(none)"));
}

}

class ListSort : public ListDbTest {
protected:
    FakeMenus menus;
};

TEST_P(ListSort, AHeaderClickSortsByItsColumnAndASecondTurnsTheOrderRound)
{
    ListLogic list(*ListKind::find("Customer"), menus, windowSession());
    ASSERT_TRUE(list.Form_Load());
    EXPECT_EQ(list.sortField(), "");

    list.DataGrid1_HeadClick(3);
    EXPECT_EQ(stored("CustomerList", "SortKey"), "3");
    EXPECT_EQ(list.sortField(), "Phone1");
    EXPECT_EQ(menus.checkedSortItems(), QStringList{"mnuByCustomer"});
    EXPECT_EQ(column(list, "Phone1"), QStringList({"555-1", "555-2", "555-3", "555-4"}));

    list.DataGrid1_HeadClick(3);
    EXPECT_EQ(stored("CustomerList", "SortOrder"), "Desc");
    EXPECT_EQ(list.sortField(), "Phone1 Desc");
    EXPECT_TRUE(menus.isChecked("mnuSorting"));
    EXPECT_EQ(menus.captions.value("mnuSorting"), "Sort Descending");
    EXPECT_EQ(column(list, "Phone1"), QStringList({"555-4", "555-3", "555-2", "555-1"}));

    // Another column keeps the order.
    list.DataGrid1_HeadClick(5);
    EXPECT_EQ(list.sortField(), "Sum_PaidAmount Desc");
    EXPECT_EQ(menus.checkedSortItems(), QStringList{"mnuByTotal"});

    list.DataGrid1_HeadClick(5);
    EXPECT_EQ(stored("CustomerList", "SortOrder"), "Asc");
    EXPECT_EQ(menus.captions.value("mnuSorting"), "Sort Ascending");
}

TEST_P(ListSort, TheStoredSortAppliesFromTheFirstLoad)
{
    const struct {
        const char* key;
        const char* order;
        const char* field;
        QStringList items;
        QStringList numbers;
    } cases[] = {
        {"4", "Desc", "CompanyName Desc", {"mnuByCustomer"}, {"IN-2", "IN-3", "IN-1"}},
        {"4", "Des", "CompanyName Desc", {"mnuByCustomer"}, {"IN-2", "IN-3", "IN-1"}},
        {"4", "Asc", "CompanyName", {"mnuByCustomer"}, {"IN-1", "IN-3", "IN-2"}},
        {"2", "x", "Date Desc", {"mnuByDate"}, {"IN-3", "IN-1", "IN-2"}},
        {"6", "Asc", "Total", {"mnuByTotal"}, {"IN-3", "IN-1", "IN-2"}},
        {"0", "Asc", "InvKey", {}, {"IN-1", "IN-2", "IN-3"}},
        {"", "Asc", "InvKey", {}, {"IN-1", "IN-2", "IN-3"}},
        {"3", "Asc", "Customer", {}, {"IN-1", "IN-2", "IN-3"}},
        {"15", "Asc", "", {}, {"IN-1", "IN-2", "IN-3"}},
        {"1abc", "Desc", "InvNomer Desc", {"mnuByNumber"}, {"IN-3", "IN-2", "IN-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.order);
        setting("InvoiceList", "SortKey", QString::fromLatin1(c.key));
        setting("InvoiceList", "SortOrder", QString::fromLatin1(c.order));
        FakeMenus m;
        ListLogic list(*ListKind::find("Invoice"), m, windowSession());
        ASSERT_TRUE(list.Form_Load()) << shopErrors();
        EXPECT_EQ(list.sortField(), c.field);
        EXPECT_EQ(m.checkedSortItems(), c.items);
        EXPECT_EQ(column(list, "InvNomer"), c.numbers);
    }
}

TEST_P(ListSort, ANumberThatNamesNoColumnKeepsTheOrderOfThePreviousLoad)
{
    setting("InvoiceList", "SortKey", "4");
    ListLogic invoices(*ListKind::find("Invoice"), menus, windowSession());
    ASSERT_TRUE(invoices.Form_Load());
    setting("InvoiceList", "SortKey", "15");
    ASSERT_TRUE(invoices.Form_Load());
    EXPECT_EQ(invoices.sortField(), "CompanyName");
    EXPECT_TRUE(menus.checkedSortItems().isEmpty());
    EXPECT_EQ(stored("InvoiceList", "SortKey"), "15");

    // Card lists likewise outside 1 to 12, and 0 orders by the key.
    ListLogic customers(*ListKind::find("Customer"), menus, windowSession());
    setting("CustomerList", "SortKey", "13");
    ASSERT_TRUE(customers.Form_Load());
    EXPECT_EQ(customers.sortField(), "");
    EXPECT_EQ(column(customers, "CustomNomer"), QStringList({"C-1", "C-2", "C-3", "C-4"}));
    customers.DataGrid1_HeadClick(2);
    setting("CustomerList", "SortKey", "0");
    ASSERT_TRUE(customers.Form_Load());
    EXPECT_EQ(customers.sortField(), "CompanyName");
}

TEST_P(ListSort, TextSortsWithoutRegardToCase)
{
    ListLogic list(*ListKind::find("Customer"), menus, windowSession());
    ASSERT_TRUE(list.Form_Load());
    list.DataGrid1_HeadClick(2);
    EXPECT_EQ(column(list, "CompanyName"), QStringList({"apple", "b shop", "B store", "Cherry"}));
}

TEST_P(ListSort, TheSortOrderItemStoresItsOrderAndReloads)
{
    ListLogic list(*ListKind::find("Product"), menus, windowSession());
    setting("ProductList", "SortKey", "3");
    ASSERT_TRUE(list.Form_Load());
    EXPECT_EQ(column(list, "CustomNomer"), QStringList({"P-1", "P-2"}));
    // The main window turns the item's check round before it forwards it.
    menus.setChecked("mnuSorting", true);
    list.mnuSorting_Click();
    EXPECT_EQ(stored("ProductList", "SortOrder"), "Des");
    EXPECT_EQ(list.sortField(), "SalesPrice Desc");
    EXPECT_EQ(column(list, "CustomNomer"), QStringList({"P-2", "P-1"}));
    menus.setChecked("mnuSorting", false);
    list.mnuSorting_Click();
    EXPECT_EQ(stored("ProductList", "SortOrder"), "Asc");
    EXPECT_EQ(list.sortField(), "SalesPrice");
}

TEST_P(ListSort, AListAndItsPickerShareTheirSort)
{
    ListLogic hosted(*ListKind::find("Invoice"), menus, windowSession());
    ASSERT_TRUE(hosted.Form_Load());
    hosted.DataGrid1_HeadClick(6);
    FakeMenus own;
    ListLogic picker(*ListKind::find("Invoice"), own, windowSession(), ListLogic::Host::Picker);
    ASSERT_TRUE(picker.Form_Load());
    EXPECT_EQ(picker.sortField(), "Total");
    EXPECT_EQ(own.checkedSortItems(), QStringList{"mnuByTotal"});
}

TEST_P(ListSort, EveryDocumentListByDateWalksItsDateIndexEitherWay)
{
    // The key breaks ties in the sort's own direction, so the (Date, key)
    // index gives the order as it stands: no sort of every document first.
    for (const char* kind : {"Invoice", "Order", "POrder", "Receiver", "Payment", "PaymentVen"}) {
        for (const bool descending : {false, true}) {
            SCOPED_TRACE(std::string(kind) + (descending ? " descending" : " ascending"));
            ListQuery q(*ListKind::find(QString::fromLatin1(kind)), shop().engine());
            const int date = ViewColumns::indexOf(q.columns(), QStringLiteral("Date"));
            ASSERT_GE(date, 0);
            q.setSort(date, descending);
            const QString sql = q.pageSql(ListModel::PageSize);
            const QString all = (shop().isPostgres() ? postgresPlan(shop(), sql, q.binds()) : sqlitePlan(shop(), sql, q.binds()))
                                    .join(QLatin1Char('\n'));
            EXPECT_FALSE(all.contains(shop().isPostgres() ? QStringLiteral("Sort Key") : QStringLiteral("TEMP B-TREE")))
                << all.toStdString();
        }
    }
}

TEST_P(ListSort, ADescendingListBreaksTiesByTheKeyDescendingAndListsEveryRowOnce)
{
    addInvoices(300);
    ListQuery q(*ListKind::find("Invoice"), shop().engine());
    const int date = ViewColumns::indexOf(q.columns(), QStringLiteral("Date"));
    for (const bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        q.setSort(date, descending);
        ListModel m(shop(), q);
        ASSERT_TRUE(m.open(false)) << shopErrors();
        ASSERT_TRUE(m.fetchAllKeys());
        const int count = shop().scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInt();
        ASSERT_EQ(m.rowCount(), count);
        QSet<qint64> seen;
        for (int r = 0; r < m.rowCount(); ++r) {
            seen.insert(m.key(r));
            EXPECT_EQ(seen.size(), r + 1) << "row " << r << " repeats key " << m.key(r);
            if (r == 0)
                continue;
            const QDate a = m.value(r - 1, "Date").toDate();
            const QDate b = m.value(r, "Date").toDate();
            const qint64 ka = m.key(r - 1);
            const qint64 kb = m.key(r);
            const bool inOrder = descending ? (a > b || (a == b && ka > kb)) : (a < b || (a == b && ka < kb));
            EXPECT_TRUE(inOrder) << "rows " << r - 1 << " and " << r;
        }
    }
}

INSTANTIATE_ON_BOTH_ENGINES(ListSort);
