/*
 * Supplies the database fixture and helpers the list tests share. SetUp builds the schema and
 * views on the engine's database and seeds a small fixed shop of customers, vendors, products,
 * documents and payments. It then hands the connection to the window session that ListLogic reads,
 * and TearDown releases it. The other helpers report connection errors, write INI settings, add
 * bulk invoices and list the nine kinds, while FakeMenus reports its checked sort items.
 */
#include "listtestdb.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/viewdefinitions.h"
#include "app/db/schemacatalogue.h"
#include "app/settings/inifile.h"
#include "lists/listkind.h"
#include <QDate>

// Walks ListKind::allSortItems rather than the checked set, so the result follows that fixed order
// whatever order the items were checked in, and tests can compare it to a literal list.
QStringList FakeMenus::checkedSortItems() const
{
    QStringList out;
    for (const QString& item : ListKind::allSortItems())
        if (checked_.contains(item))
            out << item;
    return out;
}

const QStringList& allKinds()
{
    // Built once on first call; tests pass each name to ListKind::find and dereference the result.
    static const QStringList kinds = {"Customer", "Vendor", "Product", "Invoice", "Order",
                                      "POrder", "Receiver", "Payment", "PaymentVen"};
    return kinds;
}

void ListDbTest::SetUp()
{
    EngineTest::SetUp();
    // If the engine setup skipped the test or failed, there is no database to fill, so setup stops
    // here.
    if (IsSkipped() || HasFatalFailure())
        return;
    Database& d = db();
    // createSchema takes the view step as a callback; ViewDefinitions::createAll builds every view
    // on the same database.
    ASSERT_TRUE(SchemaCatalogue::get().createSchema(d, [](Database& x) { return ViewDefinitions::createAll(x); }))
        << errorText();
    const auto date = [](int y, int m, int day) { return QVariant(QDate(y, m, day)); };
    struct Row {
        const char* sql;
        QVariantList binds;
    };
    // Phones run 555-3, 555-1, 555-4, 555-2 against the insert order and names mix case, so phone
    // and name sorts each differ from the key order. Invoice dates and totals are likewise out of
    // key order: IN-3 has the latest date and the lowest total.
    const QList<Row> rows = {
        {"INSERT INTO Customer (CustomNomer, CompanyName, Phone1, KeyCode, Email) VALUES (?, ?, ?, ?, ?)",
         {"C-1", "apple", "555-3", "A", "a@example.com"}},
        {"INSERT INTO Customer (CustomNomer, CompanyName, Phone1, KeyCode, Email) VALUES (?, ?, ?, ?, ?)",
         {"C-2", "B store", "555-1", "B", "b@example.com"}},
        {"INSERT INTO Customer (CustomNomer, CompanyName, Phone1, KeyCode, Email) VALUES (?, ?, ?, ?, ?)",
         {"C-3", "b shop", "555-4", "A", "s@example.com"}},
        {"INSERT INTO Customer (CustomNomer, CompanyName, Phone1, KeyCode, Email) VALUES (?, ?, ?, ?, ?)",
         {"C-4", "Cherry", "555-2", "C", "c@example.com"}},
        {"INSERT INTO Vendor (VendorNomer, CompanyName, Phone1, KeyCode) VALUES (?, ?, ?, ?)",
         {"V-1", "Vend one", "777", "W"}},
        {"INSERT INTO Vendor (VendorNomer, CompanyName, Phone1, KeyCode) VALUES (?, ?, ?, ?)",
         {"V-2", "Zeta supplies", "778", "W"}},
        {"INSERT INTO Product (ProductCode, InvDescription, SalesPrice, YourCost, ListPrice, StorageLoc, KeyCode, "
         "TaxInv, NonStock, NonDepleting) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 0, 0)",
         {"P-1", "Widget", 12.5, 4.25, 5.0, "A1", "G1"}},
        {"INSERT INTO Product (ProductCode, InvDescription, SalesPrice, YourCost, ListPrice, StorageLoc, KeyCode, "
         "TaxInv, NonStock, NonDepleting) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0)",
         {"P-2", "Gadget", 1234.5, 600.0, 650.0, "B2", "G2"}},
        {"INSERT INTO SOrder (InvNomer, Date, Customer, Total, KeyCode) VALUES (?, ?, 1, 70, ?)",
         {"SO-1", date(2026, 2, 20), "S"}},
        {"INSERT INTO Invoice (InvNomer, Date, Customer, Total, KeyCode, OrdNomer, OrdKey) VALUES (?, ?, 1, 100, ?, ?, 1)",
         {"IN-1", date(2026, 3, 1), "G", "SO-1"}},
        {"INSERT INTO Invoice (InvNomer, Date, Customer, Total, KeyCode) VALUES (?, ?, 2, 1234.5, ?)",
         {"IN-2", date(2026, 2, 15), "G"}},
        {"INSERT INTO Invoice (InvNomer, Date, Customer, Total, KeyCode) VALUES (?, ?, 3, 50, ?)",
         {"IN-3", date(2026, 3, 10), "H"}},
        {"INSERT INTO InvoiceDetail (InvNomer, ProductKey, Quantity, UnitPrice) VALUES (?, 1, 3, 12.5)", {"IN-1"}},
        {"INSERT INTO Payment (PaymentNomer, Date, DatePaid, Customer, PaymentKind, Total, PaidAmount, Deposit, KeyCode) "
         "VALUES (?, ?, ?, 1, ?, 40, 40, 5, ?)",
         {"PM-1", date(2026, 3, 2), date(2026, 3, 2), "Cash", "K"}},
        {"INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, BalanceDue) "
         "VALUES (?, ?, 1, ?, 40, 100)",
         {"PM-1", "Invoice", "IN-1"}},
        {"INSERT INTO POrder (POrdNomer, Date, DateRequired, Vendor, Total) VALUES (?, ?, ?, 1, 300)",
         {"PO-1", date(2026, 1, 5), date(2026, 1, 20)}},
        {"INSERT INTO Receiver (ReceiverNomer, Date, Vendor, Total, VendorInv, POrdKey) VALUES (?, ?, 1, 150, ?, 1)",
         {"RL-1", date(2026, 1, 25), "VI-9"}},
        {"INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, Quantity, ToDayReceiv, Costs, ReceivPrice) "
         "VALUES (?, 1, 10, 10, 4.25, 4.25)",
         {"RL-1"}},
        {"INSERT INTO PaymentVen (PaymentNomer, Date, DatePaid, Customer, PaymentKind, Total, PaidAmount, Deposit, "
         "KeyCode) VALUES (?, ?, ?, 1, ?, 150, 150, 2.5, ?)",
         {"PV-1", date(2026, 1, 30), date(2026, 1, 30), "Cheque", "VK"}},
        {"INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, BalanceDue) "
         "VALUES (?, ?, 1, ?, 150, 150)",
         {"PV-1", "Receive", "RL-1"}},
    };
    // On a failed row the message gives its SQL and the error text.
    for (const Row& r : rows)
        ASSERT_TRUE(d.exec(QString::fromLatin1(r.sql), r.binds)) << r.sql << "\n" << errorText();
    // Ownership of the seeded connection moves to the window session, which every ListLogic in the
    // tests receives and TearDown resets.
    windowSession().DbConnection = std::move(m_db);
    windowSession().PriceFormat = QStringLiteral("###,##0.000");
    windowSession().AmountFormat = QStringLiteral("###,##0.00");
}

void ListDbTest::TearDown()
{
    // Drops the session's connection so no test starts with the previous test's database.
    windowSession().DbConnection.reset();
}

std::string ListDbTest::shopErrors() const
{
    QString s;
    // With no connection the report is empty; otherwise it holds one 'number - description' line
    // per recorded error.
    if (windowSession().DbConnection)
        for (const auto& e : windowSession().DbConnection->errors())
            s += e.number + QStringLiteral(" - ") + e.description + QLatin1Char('\n');
    return s.toStdString();
}

void ListDbTest::setting(const QString& section, const QString& key, const QString& value)
{
    ASSERT_TRUE(WriteINI(appState().iniPath(), section, key, value));
}

void ListDbTest::addInvoices(int count)
{
    // Adds invoices GEN-1 to GEN-count for customer 1, all on the same date with Total equal to i,
    // so date sorts meet long runs of ties.
    ASSERT_TRUE(shop().exec(
        QStringLiteral("INSERT INTO Invoice (InvNomer, Date, Customer, Total) "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "SELECT 'GEN-' || i, ?, 1, i FROM n")
            .arg(count),
        {QDate(2025, 6, 1)}))
        << shopErrors();
}
