/*
 * Drives the list logic through header clicks, the sort-order menu item and stored INI settings,
 * then checks the resulting sort field, checked menu items, stored values and row order against
 * the shop that ListDbTest seeds. Other tests build ListQuery and ListModel directly for every
 * list kind and sort column. They check where empty values land, that ties break by the key in the
 * sort's own direction, and that figure sorts read the grouped view yet list the same rows and
 * values as the per-record view. One test grows every table and reads query plans to confirm that
 * plain column sorts need no separate sort step, before and after ANALYZE.
 */
#include "app/core/appstate.h"
#include "app/db/databaseschema.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include "app/db/windowsession.h"
#include "app/settings/inifile.h"
#include "listtestdb.h"
#include "lists/listkind.h"
#include "lists/listlogic.h"
#include "lists/listmodel.h"
#include "lists/listquery.h"
#include "../app/queryplan.h"
#include <QDate>
#include <QSqlRecord>
#include <cmath>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// One column of every row, in list order.
QStringList column(const ListLogic& list, const QString& name)
{
    // The model may hold only its first screen, so fetchAllKeys comes first; without it rowCount
    // would stop short of the full list.
    QStringList out;
    ListModel* m = list.model();
    m->fetchAllKeys();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->value(r, name).toString();
    return out;
}

QString stored(const QString& section, const QString& key)
{
    // Reads straight from the INI file rather than asking ListLogic, so the checks see what a
    // later load would read; '(none)' marks a key never written.
    return ReadINI(appState().iniPath(), section, key, QStringLiteral("(none)"));
}

}

// Fixture adding one FakeMenus that records the check marks and captions the list sets; tests that
// need fresh menu state for each case build their own.
class ListSort : public ListDbTest {
protected:
    FakeMenus menus;
};

TEST_P(ListSort, AHeaderClickSortsByItsColumnAndASecondTurnsTheOrderRound)
{
    ListLogic list(*ListKind::find("Customer"), menus, windowSession(), appState().iniPath());
    ASSERT_TRUE(list.Form_Load());
    // A first load with no sort click gives an empty sort field.
    EXPECT_EQ(list.sortField(), "");

    // A first click on column 3 stores its number as SortKey and sorts Phone1 ascending, checking
    // mnuByCustomer. Seeded phones run opposite to the key order (C-1 has 555-3), so the column
    // check shows the sort took effect.
    list.DataGrid1_HeadClick(3);
    EXPECT_EQ(stored("CustomerList", "SortKey"), "3");
    EXPECT_EQ(list.sortField(), "Phone1");
    EXPECT_EQ(menus.checkedSortItems(), QStringList{"mnuByCustomer"});
    EXPECT_EQ(column(list, "Phone1"), QStringList({"555-1", "555-2", "555-3", "555-4"}));

    // Clicking the same column again flips the order, stores 'Desc', and checks the sorting item
    // with a caption naming the current direction.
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

    // A second click on column 5 flips back to ascending, so the stored order and the caption both
    // return to Asc.
    list.DataGrid1_HeadClick(5);
    EXPECT_EQ(stored("CustomerList", "SortOrder"), "Asc");
    EXPECT_EQ(menus.captions.value("mnuSorting"), "Sort Ascending");
}

TEST_P(ListSort, TheStoredSortAppliesFromTheFirstLoad)
{
    // Each case writes a stored SortKey and SortOrder, then expects the sort field, checked sort
    // items and invoice order of a fresh load. With the seeded invoices, Date descending gives
    // IN-3 (Mar 10), IN-1 (Mar 1), IN-2 (Feb 15), and Total ascending gives IN-3 (50), IN-1 (100),
    // IN-2 (1234.5).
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
    // Per the table: 'Des' reads as descending like 'Desc', and key 2 sorts Date descending even
    // with order 'x'. Keys 0 and empty order by InvKey with no item checked, and 3 sorts by
    // Customer with no item. Key 15 gives no sort field, while '1abc' reads as 1, the invoice
    // number.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.order);
        setting("InvoiceList", "SortKey", QString::fromLatin1(c.key));
        setting("InvoiceList", "SortOrder", QString::fromLatin1(c.order));
        // A fresh FakeMenus for each case, so check marks from the previous case cannot leak into
        // checkedSortItems.
        FakeMenus m;
        ListLogic list(*ListKind::find("Invoice"), m, windowSession(), appState().iniPath());
        // shopErrors appends the connection's error list to the failure message when the load
        // fails.
        ASSERT_TRUE(list.Form_Load()) << shopErrors();
        EXPECT_EQ(list.sortField(), c.field);
        EXPECT_EQ(m.checkedSortItems(), c.items);
        EXPECT_EQ(column(list, "InvNomer"), c.numbers);
    }
}

TEST_P(ListSort, ANumberThatNamesNoColumnKeepsTheOrderOfThePreviousLoad)
{
    // The first load applies key 4 (CompanyName). The second reads 15, which names no column, so
    // the sort field stays CompanyName while no sort item is checked and the stored 15 is left as
    // written.
    setting("InvoiceList", "SortKey", "4");
    ListLogic invoices(*ListKind::find("Invoice"), menus, windowSession(), appState().iniPath());
    ASSERT_TRUE(invoices.Form_Load());
    setting("InvoiceList", "SortKey", "15");
    ASSERT_TRUE(invoices.Form_Load());
    EXPECT_EQ(invoices.sortField(), "CompanyName");
    EXPECT_TRUE(menus.checkedSortItems().isEmpty());
    EXPECT_EQ(stored("InvoiceList", "SortKey"), "15");

    // Card lists likewise outside 1 to 12, and 0 orders by the key.
    ListLogic customers(*ListKind::find("Customer"), menus, windowSession(), appState().iniPath());
    // On the Customer list 13 also names no column; with no earlier sort the field stays empty and
    // rows come in key order, C-1 to C-4.
    setting("CustomerList", "SortKey", "13");
    ASSERT_TRUE(customers.Form_Load());
    EXPECT_EQ(customers.sortField(), "");
    EXPECT_EQ(column(customers, "CustomNomer"), QStringList({"C-1", "C-2", "C-3", "C-4"}));
    // Column 2 (CompanyName) is clicked before the stored key is set to 0, and the reload keeps
    // CompanyName, so on this card list 0 also leaves the previous sort in place.
    customers.DataGrid1_HeadClick(2);
    setting("CustomerList", "SortKey", "0");
    ASSERT_TRUE(customers.Form_Load());
    EXPECT_EQ(customers.sortField(), "CompanyName");
}

TEST_P(ListSort, TextSortsWithoutRegardToCase)
{
    ListLogic list(*ListKind::find("Customer"), menus, windowSession(), appState().iniPath());
    ASSERT_TRUE(list.Form_Load());
    // Seeded names mix case. A case-insensitive sort puts 'b shop' before 'B store' (shop < store)
    // and both after 'apple', where a byte order would put 'B store' and 'Cherry' first.
    list.DataGrid1_HeadClick(2);
    EXPECT_EQ(column(list, "CompanyName"), QStringList({"apple", "b shop", "B store", "Cherry"}));
}

TEST_P(ListSort, TheSortOrderItemStoresItsOrderAndReloads)
{
    ListLogic list(*ListKind::find("Product"), menus, windowSession(), appState().iniPath());
    // Key 3 on the Product list sorts by SalesPrice: P-1 at 12.5 before P-2 at 1234.5. The setting
    // is written after construction yet applies, since Form_Load reads it.
    setting("ProductList", "SortKey", "3");
    ASSERT_TRUE(list.Form_Load());
    EXPECT_EQ(column(list, "CustomNomer"), QStringList({"P-1", "P-2"}));
    // The main window turns the item's check round before it forwards it.
    menus.setChecked("mnuSorting", true);
    // With the item checked, the click stores 'Des' (three letters, which loads also read as
    // descending) and reverses the rows.
    list.mnuSorting_Click();
    EXPECT_EQ(stored("ProductList", "SortOrder"), "Des");
    EXPECT_EQ(list.sortField(), "SalesPrice Desc");
    EXPECT_EQ(column(list, "CustomNomer"), QStringList({"P-2", "P-1"}));
    menus.setChecked("mnuSorting", false);
    // Unchecked, the click stores 'Asc' and the field drops its Desc suffix.
    list.mnuSorting_Click();
    EXPECT_EQ(stored("ProductList", "SortOrder"), "Asc");
    EXPECT_EQ(list.sortField(), "SalesPrice");
}

TEST_P(ListSort, AListAndItsPickerShareTheirSort)
{
    ListLogic hosted(*ListKind::find("Invoice"), menus, windowSession(), appState().iniPath());
    ASSERT_TRUE(hosted.Form_Load());
    // Column 6 is clicked on the hosted invoice list. The picker is built afterwards with its own
    // FakeMenus and loads from the same InvoiceList settings, so it starts sorted by Total with
    // its own mnuByTotal checked.
    hosted.DataGrid1_HeadClick(6);
    FakeMenus own;
    ListLogic picker(*ListKind::find("Invoice"), own, windowSession(), appState().iniPath(), ListLogic::Host::Picker);
    ASSERT_TRUE(picker.Form_Load());
    EXPECT_EQ(picker.sortField(), "Total");
    EXPECT_EQ(own.checkedSortItems(), QStringList{"mnuByTotal"});
}

TEST_P(ListSort, EmptyValuesComeFirstGoingUpAndLastGoingDown)
{
    // A record of every list with nothing filled in: no number, no phone, no
    // group, no date, and no document behind a party's figures.
    for (const char* table : {"Customer", "Vendor", "Product", "Invoice", "SOrder", "POrder", "Receiver", "Payment",
                              "PaymentVen"})
        ASSERT_TRUE(shop().exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QString::fromLatin1(table))))
            << shopErrors();
    // Its amounts, which start at 0, left empty too.
    for (const QString& kind : allKinds()) {
        // For each kind, every sort column read from the list's own table is set to NULL on the
        // row with the largest key, which is the default row just inserted there.
        const ListKind& k = *ListKind::find(kind);
        const ListQuery q(k, shop().engine());
        // Sources read 'Table.Column': section 0 is the table and section 1 the column, so the
        // key's table names the UPDATE target and its column the WHERE.
        const QString key = q.columns()[q.keyIndex()].source;
        for (const int column : k.sortChoices()) {
            const QString source = q.columns()[column].source;
            // Columns from other tables are skipped, since this update only reaches the list's own
            // table.
            if (source.section(QLatin1Char('.'), 0, 0) != key.section(QLatin1Char('.'), 0, 0))
                continue;
            ASSERT_TRUE(shop().exec(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = (SELECT MAX(%3) FROM %1)")
                                        .arg(key.section(QLatin1Char('.'), 0, 0), source.section(QLatin1Char('.'), 1),
                                             key.section(QLatin1Char('.'), 1))))
                << shopErrors();
        }
    }
    // Collects 'Kind.Column' for each column where either direction found at least one NULL, for
    // the checks after the loops.
    QSet<QString> withEmpties;
    for (const QString& kind : allKinds()) {
        const ListKind& k = *ListKind::find(kind);
        for (const int column : k.sortChoices()) {
            ListQuery q(k, shop().engine());
            const ViewColumn& c = q.columns()[column];
            for (const bool descending : {false, true}) {
                SCOPED_TRACE((kind + QLatin1Char(' ') + c.name + (descending ? " descending" : " ascending")).toStdString());
                q.setSort(column, descending);
                // Each direction opens its own model over the query as sorted, reads every row and
                // records which cells are NULL.
                ListModel m(shop(), q);
                ASSERT_TRUE(m.open(false)) << shopErrors();
                ASSERT_TRUE(m.fetchAllKeys());
                QList<bool> empty;
                for (int r = 0; r < m.rowCount(); ++r)
                    empty << m.value(r, column).isNull();
                const qsizetype empties = empty.count(true);
                if (empties > 0)
                    withEmpties.insert(kind + QLatin1Char('.') + c.name);
                // Going up the empty ones lead; going down they close the list.
                const qsizetype from = descending ? empty.size() - empties : 0;
                // With 6 rows and 2 empties descending, from = 4 and mid(4, 2) must hold two
                // trues; ascending checks mid(0, 2). An empty in the middle leaves fewer trues in
                // that slice, and the message gives the first empty's row.
                EXPECT_EQ(empty.mid(from, empties).count(true), empties) << "empty at " << empty.indexOf(true);
            }
            // Every column read from the list's own tables has its empty value here.
            if (!c.source.isEmpty() && c.name != k.keyColumn) {
                EXPECT_TRUE(withEmpties.contains(kind + QLatin1Char('.') + c.name)) << (kind + ' ' + c.name).toStdString();
            }
        }
    }
    // A customer without documents has no total and nothing paid.
    for (const char* column : {"Customer.Phone1", "Customer.Sum_Total", "Customer.Sum_PaidAmount", "Customer.KeyCode"})
        EXPECT_TRUE(withEmpties.contains(QString::fromLatin1(column))) << column;
}

namespace {

// Every list's own table grown to count more rows, shaped as the statistics
// of a working shop find them: no invoice from a sale order, no receipt from a
// purchase order, one group for every row, every document of one day.
void growEveryList(Database& db, int count)
{
    // Recursive CTE yielding i = 1 to count; each statement below places it at '%1', so its SELECT
    // draws one row per i.
    const QString rows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                             .arg(count);
    // The first two updates clear order links on existing invoices and receipts and carry no '%1'.
    // In the inserts, i % 4 + 1 spreads documents over the four seeded customers and i % 2 + 1
    // over the two vendors and products, and KeyCode 'G' puts every new row in one group.
    const char* const inserts[] = {
        "UPDATE Invoice SET OrdKey = NULL",
        "UPDATE Receiver SET POrdKey = NULL",
        "INSERT INTO Customer (CustomNomer, CompanyName, Phone1, KeyCode, Email) "
        "%1 SELECT 'GC-' || i, 'Customer ' || i, '555-' || i, 'G', 'c' || i || '@example.com' FROM n",
        "INSERT INTO Vendor (VendorNomer, CompanyName, Phone1, KeyCode, Email) "
        "%1 SELECT 'GV-' || i, 'Vendor ' || i, '777-' || i, 'G', 'v' || i || '@example.com' FROM n",
        "INSERT INTO Product (ProductCode, InvDescription, SalesPrice, YourCost, ListPrice, StorageLoc, KeyCode, "
        "NonStock, NonDepleting) %1 SELECT 'GP-' || i, 'Product ' || i, i, i / 2, i, 'L' || (i % 50), 'G', 0, 0 FROM n",
        "INSERT INTO Invoice (InvNomer, Date, Customer, Total, KeyCode, OrdNomer) "
        "%1 SELECT 'GI-' || i, ?, i % 4 + 1, i, 'G', '' FROM n",
        "INSERT INTO InvoiceDetail (InvNomer, ProductKey, Quantity, UnitPrice) %1 SELECT 'GI-' || i, i % 2 + 1, 1, 2 FROM n",
        "INSERT INTO SOrder (InvNomer, Date, Customer, Total, KeyCode) %1 SELECT 'GS-' || i, ?, i % 4 + 1, i, 'G' FROM n",
        "INSERT INTO POrder (POrdNomer, Date, DateRequired, Vendor, Total, KeyCode) "
        "%1 SELECT 'GO-' || i, ?, ?, i % 2 + 1, i, 'G' FROM n",
        "INSERT INTO Receiver (ReceiverNomer, Date, Vendor, Total, VendorInv, KeyCode) "
        "%1 SELECT 'GR-' || i, ?, i % 2 + 1, i, 'VI-' || i, 'G' FROM n",
        "INSERT INTO Payment (PaymentNomer, Date, Customer, PaymentKind, PaidAmount, Deposit, KeyCode) "
        "%1 SELECT 'GM-' || i, ?, i % 4 + 1, 'Cash', i, 0, 'G' FROM n",
        "INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount) %1 SELECT 'GM-' || i, 'Invoice', i, 1 FROM n",
        "INSERT INTO PaymentVen (PaymentNomer, Date, Customer, PaymentKind, PaidAmount, Deposit, KeyCode) "
        "%1 SELECT 'GW-' || i, ?, i % 2 + 1, 'Cash', i, 0, 'G' FROM n",
        "INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, PaidAmount) %1 SELECT 'GW-' || i, 'Receive', i, 1 FROM n",
        "INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, Quantity, ToDayReceiv, Costs) "
        "%1 SELECT 'GR-' || i, i % 2 + 1, 2, 2, 1 FROM n",
        "INSERT INTO OrderDetail (InvNomer, ProductKey, Quantity, UnitPrice) %1 SELECT 'GS-' || i, i % 2 + 1, 1, 2 FROM n",
        "INSERT INTO POrderDetail (POrdNomer, ProductKey, Quantity, UnitPrice) %1 SELECT 'GO-' || i, i % 2 + 1, 1, 2 FROM n",
    };
    for (const char* sql : inserts) {
        // replace substitutes the CTE literally at each '%1'; a '%' elsewhere in the text, as in
        // 'i % 50', is left alone.
        const QString statement = QString::fromLatin1(sql).replace(QStringLiteral("%1"), rows);
        QVariantList binds;
        // One date bind for each '?': POrder's Date and DateRequired take two, and the statements
        // without a date take none.
        for (qsizetype at = statement.indexOf(QLatin1Char('?')); at >= 0; at = statement.indexOf(QLatin1Char('?'), at + 1))
            binds << QDate(2025, 6, 1);
        // On failure the message names the statement as written, before the CTE was put in.
        ASSERT_TRUE(db.exec(statement, binds)) << sql;
    }
}

}

TEST_P(ListSort, EveryPlainColumnSortWalksAnIndexEitherWayAndStatisticsChangeNoPlan)
{
    // The key breaks ties in the sort's own direction, so an index of the
    // column and the key gives the order as it stands: no sort of every row
    // first, whatever another tool's ANALYZE left in the file.
    growEveryList(shop(), 2000);
    // Picks the plan reader that matches the current engine and passes the query's own binds; both
    // return the plan as lines, joined below.
    const auto plan = [&](const QString& sql, const ListQuery& q) {
        return shop().isPostgres() ? postgresPlan(shop(), sql, q.binds()) : sqlitePlan(shop(), sql, q.binds());
    };
    // Text that marks a separate sort step in each engine's plan: PostgreSQL's 'Sort Key' line and
    // SQLite's 'USE TEMP B-TREE FOR ORDER BY'.
    const QString sorts = shop().isPostgres() ? QStringLiteral("Sort Key") : QStringLiteral("FOR ORDER BY");
    const auto everySortWalks = [&] {
        // Each statement of every sort the lists offer (by the key too), both ways.
        QMap<QString, QString> before;
        // The first pass runs on fresh tables and stores each SQLite plan in before. The second
        // runs after ANALYZE and requires identical plan text for the same statement. On
        // PostgreSQL before stays empty and only the sort check applies.
        for (const bool analysed : {false, true}) {
            if (analysed) {
                ASSERT_TRUE(shop().exec(QStringLiteral("ANALYZE"))) << shopErrors();
            }
            for (const QString& kind : allKinds()) {
                const ListKind& k = *ListKind::find(kind);
                // -1 comes first as the sort by the key; it has no column, so c stays null and the
                // sort counts as plain.
                for (const int column : QList<int>{-1} + k.sortChoices()) {
                    ListQuery q(k, shop().engine());
                    const ViewColumn* c = column >= 0 ? &q.columns()[column] : nullptr;
                    // Plain means the key sort or a column from the key's own table; columns from
                    // joined tables are not checked for a sort step.
                    const bool plain = !c || c->source.section(QLatin1Char('.'), 0, 0)
                                                 == q.columns()[q.keyIndex()].source.section(QLatin1Char('.'), 0, 0);
                    for (const bool descending : {false, true}) {
                        q.setSort(column, descending);
                        // Both the first page and the statement reading every key are planned for
                        // each sort and direction.
                        for (const QString& sql : {q.pageSql(ListModel::PageSize), q.keysSql()}) {
                            const QString all = plan(sql, q).join(QLatin1Char('\n'));
                            SCOPED_TRACE((sql + QLatin1Char('\n') + all).toStdString());
                            // A document's number is unique: PostgreSQL walks its
                            // index and orders the one row of each number by the key.
                            const bool byUniqueNumber = !k.isCard() && c && c->name == k.numberColumn
                                                        && all.contains(QStringLiteral("Presorted Key"));
                            if (plain && !byUniqueNumber) {
                                EXPECT_FALSE(all.contains(sorts));
                            }
                            if (shop().isPostgres())
                                continue;
                            if (analysed) {
                                EXPECT_EQ(all.toStdString(), before.value(sql).toStdString());
                            } else {
                                before.insert(sql, all);
                            }
                        }
                    }
                }
            }
        }
    };
    everySortWalks();
    if (!shop().isPostgres())
        return;
    // A server database whose indexes an earlier version made, holding empty
    // values last: the connect's upgrade gives them the lists' order.
    int downgraded = 0;
    // Each catalogue index marked nullsFirst is dropped and recreated from a copy with the flag
    // cleared, counting how many were rewritten.
    for (IndexDef ix : SchemaCatalogue::get().indexes()) {
        if (!ix.nullsFirst)
            continue;
        ix.nullsFirst = false;
        ASSERT_TRUE(shop().exec(QStringLiteral("DROP INDEX %1").arg(ix.name))) << shopErrors();
        ASSERT_TRUE(shop().exec(SchemaCatalogue::get().createIndexSql(ix, shop().engine()))) << shopErrors();
        ++downgraded;
    }
    // Requires more than 40 rewrites, so the rerun below meets a broadly downgraded schema.
    ASSERT_GT(downgraded, 40);
    // The upgrade must restore NULLS FIRST on exactly as many indexes as were rewritten, counted
    // in pg_indexes for the current schema, before the sort walk runs again.
    ASSERT_TRUE(DatabaseSchema::UpgradeDatabase(shop())) << shopErrors();
    EXPECT_EQ(shop().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() "
                                           "AND indexdef LIKE '%NULLS FIRST%'"))
                  .toInt(),
              downgraded);
    everySortWalks();
}

TEST_P(ListSort, ADescendingListBreaksTiesByTheKeyDescendingAndListsEveryRowOnce)
{
    // 300 extra invoices share one date, giving long runs of ties that only the key can order.
    addInvoices(300);
    ListQuery q(*ListKind::find("Invoice"), shop().engine());
    const int date = ViewColumns::indexOf(q.columns(), QStringLiteral("Date"));
    for (const bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        q.setSort(date, descending);
        ListModel m(shop(), q);
        ASSERT_TRUE(m.open(false)) << shopErrors();
        ASSERT_TRUE(m.fetchAllKeys());
        // The model must list exactly as many rows as the table holds, and seen must grow by one
        // per row, so no key repeats or goes missing.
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
            // Rows follow date in the chosen direction, and equal dates follow the key in that
            // same direction: descending, (Jun 1, key 50) must come before (Jun 1, key 49).
            const bool inOrder = descending ? (a > b || (a == b && ka > kb)) : (a < b || (a == b && ka < kb));
            EXPECT_TRUE(inOrder) << "rows " << r - 1 << " and " << r;
        }
    }
}

namespace {

// Every row and every column of a result, in its order.
QList<QVariantList> everyRow(Database& db, const QString& sql, const QVariantList& binds)
{
    QList<QVariantList> out;
    auto q = db.query(sql, binds);
    // An empty list when the query cannot run, so a failure shows as a size mismatch, with
    // shopErrors in the message.
    if (!q)
        return out;
    // Column count is read once from the result's record, and each row copies that many values in
    // order.
    const int columns = q->record().count();
    while (q->next()) {
        QVariantList row;
        for (int c = 0; c < columns; ++c)
            row << q->value(c);
        out << row;
    }
    return out;
}

// Two cells hold the same value: figures equal to the four places the views
// round to, empty ones empty on both sides.
bool sameCell(const QVariant& a, const QVariant& b)
{
    // Null matches only null, so an empty figure never equals 0.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    bool numbers = false;
    const double x = a.toDouble(&numbers);
    bool alsoNumber = false;
    const double y = b.toDouble(&alsoNumber);
    // Both sides numeric: equal within 1e-9, so 12.5 from a double and '12.5' as text match.
    // Anything else, such as 'IN-1', compares as text.
    if (numbers && alsoNumber)
        return std::abs(x - y) < 1e-9;
    return a.toString() == b.toString();
}

}

TEST_P(ListSort, ASortByAFigureReadsTheGroupedFormAndEveryOrderListsWhatTheViewLists)
{
    // Ties and empty figures (the grown rows), and documents, parties and
    // products whose figures sum several rows each.
    growEveryList(shop(), 300);
    // Extra detail rows make figures sum several source rows: payment details are copied onto
    // invoice key InvKey % 7 + 1, one 'X' invoice line per product goes onto ProductKey % 11 + 1,
    // and so on. The last two updates relink invoices and receipts to orders.
    const char* const more[] = {
        "INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, BalanceDue) "
        "SELECT PaymentNomer, 'Invoice', InvKey % 7 + 1, 2.5, 1 FROM PaymentDetail",
        "INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount) "
        "SELECT InvNomer, 'Order', InvKey % 5 + 1, 3 FROM SOrder",
        "INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, PaidAmount) "
        "SELECT POrdNomer, 'POrder', POrdKey % 5 + 1, 4 FROM POrder",
        "INSERT INTO InvoiceDetail (InvNomer, ProductKey, Quantity, UnitPrice) "
        "SELECT 'X', ProductKey % 11 + 1, 2, 1.25 FROM Product",
        "INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, Quantity, ToDayReceiv, Costs) "
        "SELECT 'X', ProductKey % 13 + 1, 3, 3, 0.5 FROM Product",
        "UPDATE Invoice SET OrdKey = InvKey % 9 + 1",
        "UPDATE Receiver SET POrdKey = ReceiverKey % 9 + 1",
    };
    for (const char* sql : more)
        ASSERT_TRUE(shop().exec(QString::fromLatin1(sql))) << sql << shopErrors();
    int figureSorts = 0;
    int byKeys = 0;
    for (const QString& kind : allKinds()) {
        const ListKind& k = *ListKind::find(kind);
        ListQuery q(k, shop().engine());
        // Every column the sort items order by, and every figure of the list.
        QList<int> sorts = k.sortChoices();
        // Figure columns not offered as sort items are appended, so every summed column is also
        // tried as a sort.
        for (int c = 0; c < q.columns().size(); ++c)
            if (q.columns()[c].isSum() && !sorts.contains(c))
                sorts << c;
        // The grouped form's SELECT text for this view, searched for verbatim in the generated SQL
        // below.
        const QString grouped = ViewDefinitions::groupedSelect(k.view, shop().engine());
        for (const int column : sorts) {
            const ViewColumn& c = q.columns()[column];
            for (const bool descending : {false, true}) {
                SCOPED_TRACE((kind + QLatin1Char(' ') + c.name + (descending ? " descending" : " ascending")).toStdString());
                q.setSort(column, descending);
                // What the list reads in order: the grouped form exactly when
                // it sorts by a figure; the first screen by its keys when no
                // index serves the order.
                EXPECT_EQ(q.sortsByFigure(), c.isSum());
                // Page, keys and all-rows statements read the grouped form only for a figure sort,
                // and the plain view (as ' FROM view ') otherwise; the statement fetching rows by
                // keys never reads the grouped form.
                for (const QString& sql : {q.pageSql(ListModel::PageSize), q.keysSql(), q.allRowsSql()}) {
                    EXPECT_EQ(sql.contains(grouped), c.isSum()) << sql.toStdString();
                    EXPECT_EQ(sql.contains(QStringLiteral(" FROM ") + k.view + QLatin1Char(' ')), !c.isSum())
                        << sql.toStdString();
                }
                EXPECT_FALSE(q.rowsByKeysSql(2).contains(grouped));
                figureSorts += c.isSum() ? 1 : 0;
                // byKeys counts the sorts in which the list fills its first screen by keys.
                byKeys += q.firstScreenByKeys() ? 1 : 0;
                // The same rows, figures and order as the view's per-record form.
                QString perRecord = q.allRowsSql();
                // For a figure sort the grouped subquery, aliased v, is swapped for the view's
                // name, giving the same statement over the per-record view as the expected result.
                if (c.isSum())
                    perRecord.replace(QStringLiteral("(%1) v").arg(grouped), k.view);
                const QList<QVariantList> expected = everyRow(shop(), perRecord, q.binds());
                // More rows than a page, so opening shows a first screen short of the whole list
                // and fetchAllKeys has more to load.
                ASSERT_GT(expected.size(), ListModel::PageSize) << shopErrors();
                const QList<QVariantList> printed = everyRow(shop(), q.allRowsSql(), q.binds());
                ListModel m(shop(), q);
                ASSERT_TRUE(m.open(false)) << shopErrors();
                // The first screen as the list opens it, then every row.
                ASSERT_EQ(m.rowCount(), ListModel::PageSize);
                ASSERT_TRUE(m.fetchAllKeys());
                ASSERT_EQ(m.rowCount(), expected.size());
                ASSERT_EQ(printed.size(), expected.size());
                int differ = 0;
                // Each cell must match in both the model and the all-rows result; the scan stops
                // after the row where the third mismatch appears, keeping the output short.
                for (int r = 0; r < m.rowCount() && differ < 3; ++r) {
                    for (int col = 0; col < q.columns().size(); ++col) {
                        const QVariant want = expected[r][col];
                        if (!sameCell(m.value(r, col), want) || !sameCell(printed[r][col], want)) {
                            ADD_FAILURE() << "row " << r << " " << q.columns()[col].name.toStdString() << ": "
                                          << m.value(r, col).toString().toStdString() << " / "
                                          << printed[r][col].toString().toStdString() << ", not "
                                          << want.toString().toStdString();
                            ++differ;
                        }
                    }
                }
            }
        }
    }
    // Every list has figures to sort by, and several orders no index serves.
    EXPECT_GE(figureSorts, 2 * 9);
    EXPECT_GE(byKeys, 2 * 6);
}

INSTANTIATE_ON_BOTH_ENGINES(ListSort);
