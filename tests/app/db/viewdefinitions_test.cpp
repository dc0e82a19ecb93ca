/*
 * Checks the SQL views defined by ViewDefinitions on both database engines by filling the tables
 * with small hand-made documents and comparing each view's figures with sums worked out by hand.
 * Most tests insert rows through insert() and then pass a list of ViewCase entries to
 * expectFigures(). Each entry selects one expression from the single view row its filter picks.
 * Other tests check the view list and its dependency order, column order, recreating views with
 * their readers, rollback after a failed create, exact zeros after rounding and matching of kind
 * words. On PostgreSQL only, they also check query plans and that a user's own view is kept. A
 * seeded generator builds a larger data set whose stock figures are summed again in C++ and
 * compared with three stock views.
 */
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include "enginefixture.h"
#include "queryplan.h"
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace {

using Row = std::initializer_list<std::pair<const char*, QVariant>>;

// One plain INSERT with every value bound.
bool insert(Database& db, const char* table, Row row)
{
    // Builds "INSERT INTO table (a,b) VALUES (?,?)" from the pairs in their given order and binds
    // the values by position. Only the values are bound; the table and column names go into the
    // SQL text as given. Returns whatever db.exec reports.
    QStringList cols;
    QStringList marks;
    QVariantList values;
    for (const auto& [col, value] : row) {
        cols << QString::fromLatin1(col);
        marks << QStringLiteral("?");
        values << value;
    }
    // Column names, placeholders and values come from one pass over the same list, so the i-th
    // column always meets the i-th bound value.
    return db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(QString::fromLatin1(table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                   values);
}

// A default QVariant, whose isNull() is true. In a ViewCase it means the view must give SQL NULL.
const QVariant Null;
// Every fixture date falls in one fixed year, so a case needs only the month and day.
QDate day(int m, int d) { return QDate(2024, m, d); }

// Customers, vendors, products and every kind of document. The comments give
// what the views must make of it.
bool insertFixture(Database& db)
{
    // ok turns false at the first failed insert. Because && short-circuits, every later add() is
    // then skipped instead of run against a half-filled fixture.
    bool ok = true;
    auto add = [&](const char* table, Row row) { ok = ok && insert(db, table, row); };
    add("Users", {{"UserKey", 1}, {"UserName", "alice"}});

    // Only C-1 carries UserKey 1. Views that join Users are therefore expected to show "alice" for
    // C-1's documents.
    add("Customer", {{"CustomerKey", 1}, {"CustomNomer", "C-1"}, {"CompanyName", "Acme"}, {"Phone1", "555"},
                     {"KeyCode", "G1"}, {"Email", "a@acme.test"}, {"UserKey", 1},
                     {"DateEdit", QDateTime(day(1, 2), QTime(10, 30, 0))}});
    add("Customer", {{"CustomerKey", 2}, {"CustomNomer", "C-2"}, {"CompanyName", "Bare"}}); // no documents
    add("Vendor", {{"VendorKey", 1}, {"VendorNomer", "V-1"}, {"CompanyName", "Supplier"}, {"KeyCode", "VG"}});
    add("Vendor", {{"VendorKey", 2}, {"VendorNomer", "V-2"}, {"CompanyName", "Idle"}}); // no documents

    // P1's SalesPrice 10, YourCost 4, MaxQuantity 20 and TargetQuantity 30 feed the InvReport and
    // ReorderReport figures worked out in viewCases().
    add("Product", {{"ProductKey", 1}, {"ProductCode", "P1"}, {"InvDescription", "Widget"}, {"SalesPrice", 10.0},
                    {"YourCost", 4.0}, {"ListPrice", 5.0}, {"TaxPo", 1}, {"TaxInv", 1}, {"MinQuantity", 2.0},
                    {"MaxQuantity", 20.0}, {"TargetQuantity", 30.0}, {"UserKey", 1}});
    // P2 is non-stock, so the Stock view counts only its sales: 0 − 2 = −2. P3 is also
    // non-depleting and counts neither its receipt nor its sale.
    add("Product", {{"ProductKey", 2}, {"ProductCode", "P2"}, {"InvDescription", "Service"}, {"SalesPrice", 50.0},
                    {"NonStock", 1}});
    add("Product", {{"ProductKey", 3}, {"ProductCode", "P3"}, {"InvDescription", "Download"}, {"NonStock", 1},
                    {"NonDepleting", 1}});
    add("Product", {{"ProductKey", 4}, {"ProductCode", "P4"}, {"InvDescription", "Spare"}}); // no lines

    // Purchase order PO-1 (72): P1 10 + P1 4 (under another description) + P3 2.
    add("POrder", {{"POrdKey", 1}, {"POrdNomer", "PO-1"}, {"Vendor", 1}, {"Date", day(1, 10)},
                   {"DateRequired", day(1, 20)}, {"SubTotal", 72.0}, {"Total", 72.0}, {"UserKey", 1}});
    add("POrderDetail", {{"POrdDetKey", 1}, {"POrdNomer", "PO-1"}, {"ProductKey", 1}, {"ProductCode", "P1"},
                         {"Description", "Widget"}, {"Quantity", 10.0}, {"UnitPrice", 5.0}, {"Extention", 50.0}});
    add("POrderDetail", {{"POrdDetKey", 2}, {"POrdNomer", "PO-1"}, {"ProductKey", 1}, {"ProductCode", "P1"},
                         {"Description", "Widget blue"}, {"Quantity", 4.0}, {"UnitPrice", 5.0}, {"Extention", 20.0}});
    add("POrderDetail", {{"POrdDetKey", 3}, {"POrdNomer", "PO-1"}, {"ProductKey", 3}, {"ProductCode", "P3"},
                         {"Description", "Download"}, {"Quantity", 2.0}, {"UnitPrice", 1.0}, {"Extention", 2.0}});
    // Two partial receipts of line 1 (4 + 3 of 10: 3 stay on order), line 2
    // received beyond its quantity (5 of 4: nothing, not -1, on order). A
    // receiving line's Quantity is the quantity ordered, whatever was received.
    add("Receiver", {{"ReceiverKey", 1}, {"ReceiverNomer", "RL-1"}, {"POrdKey", 1}, {"POrdNomer", "PO-1"},
                     {"Vendor", 1}, {"VendorInv", "VI-1"}, {"Date", day(1, 15)}, {"DateReceived", day(1, 15)},
                     {"SubTotal", 24.0}, {"Total", 24.0}, {"KeyCode", "RG"}});
    // Costs (5.5) differs from ReceivPrice (5). The cases expect Costs to be used:
    // ReceiverDetailq's Extention is 4 × 5.5 = 22, and Stock's Sum_Paid for P1 is (4 + 3 + 5) ×
    // 5.5 = 66.
    add("ReceiverDetail", {{"RecDetKey", 1}, {"ReceiverNomer", "RL-1"}, {"POrdDetKey", 1}, {"ProductKey", 1},
                           {"ProductCode", "P1"}, {"Description", "Widget"}, {"Quantity", 10.0}, {"UnitPrice", 5.0},
                           {"ToDayReceiv", 4.0}, {"ReceivPrice", 5.0}, {"Costs", 5.5}, {"Serial", "S-7"}});
    add("ReceiverDetail", {{"RecDetKey", 2}, {"ReceiverNomer", "RL-1"}, {"POrdDetKey", 3}, {"ProductKey", 3},
                           {"ProductCode", "P3"}, {"Description", "Download"}, {"Quantity", 2.0},
                           {"UnitPrice", 1.0}, {"ToDayReceiv", 2.0}, {"ReceivPrice", 1.0}, {"Costs", 1.0}});
    add("Receiver", {{"ReceiverKey", 2}, {"ReceiverNomer", "RL-2"}, {"POrdKey", 1}, {"POrdNomer", "PO-1"},
                     {"Vendor", 1}, {"Date", day(1, 18)}, {"SubTotal", 44.0}, {"Total", 44.0}});
    add("ReceiverDetail", {{"RecDetKey", 3}, {"ReceiverNomer", "RL-2"}, {"POrdDetKey", 1}, {"ProductKey", 1},
                           {"ProductCode", "P1"}, {"Description", "Widget"}, {"Quantity", 10.0}, {"UnitPrice", 5.0},
                           {"ToDayReceiv", 3.0}, {"ReceivPrice", 5.0}, {"Costs", 5.5}});
    // Receives 5 against an ordered 4. On order for this line must come out 0, not −1.
    add("ReceiverDetail", {{"RecDetKey", 4}, {"ReceiverNomer", "RL-2"}, {"POrdDetKey", 2}, {"ProductKey", 1},
                           {"ProductCode", "P1"}, {"Description", "Widget blue"}, {"Quantity", 4.0},
                           {"UnitPrice", 5.0}, {"ToDayReceiv", 5.0}, {"ReceivPrice", 5.0}, {"Costs", 5.5}});
    // A receiving list without purchase order: 2 of the non-stock product.
    add("Receiver", {{"ReceiverKey", 3}, {"ReceiverNomer", "RL-3"}, {"POrdKey", 0}, {"Vendor", 1},
                     {"Date", day(1, 20)}, {"SubTotal", 20.0}, {"Total", 20.0}});
    // Has no POrdDetKey and belongs to RL-3, which has no purchase order. It still counts in
    // ReceivReport (2 × 10 = 20) but in nothing on order.
    add("ReceiverDetail", {{"RecDetKey", 5}, {"ReceiverNomer", "RL-3"}, {"ProductKey", 2}, {"ProductCode", "P2"},
                           {"Description", "Service"}, {"ToDayReceiv", 2.0}, {"ReceivPrice", 10.0}, {"Costs", 10.0}});

    // Sale order SO-1 (100): P1 5, P2 1; SO-2 (40): P1 2, never invoiced.
    add("SOrder", {{"InvKey", 1}, {"InvNomer", "SO-1"}, {"Customer", 1}, {"Date", day(2, 1)}, {"SubTotal", 100.0},
                   {"Total", 100.0}, {"KeyCode", "SG"}, {"UserKey", 1}});
    add("OrderDetail", {{"InvDetKey", 1}, {"InvNomer", "SO-1"}, {"ProductKey", 1}, {"ProductCode", "P1"},
                        {"Description", "Widget"}, {"Quantity", 5.0}, {"UnitPrice", 10.0}, {"Extention", 50.0}});
    // Serial is an empty string here but left Null on SO-2's line. The *Detailq views must drop
    // the serial suffix only for the empty one.
    add("OrderDetail", {{"InvDetKey", 2}, {"InvNomer", "SO-1"}, {"ProductKey", 2}, {"ProductCode", "P2"},
                        {"Description", "Service"}, {"Quantity", 1.0}, {"UnitPrice", 50.0}, {"Extention", 50.0},
                        {"Serial", ""}});
    add("SOrder", {{"InvKey", 2}, {"InvNomer", "SO-2"}, {"Customer", 1}, {"Date", day(2, 2)}, {"SubTotal", 40.0},
                   {"Total", 40.0}});
    add("OrderDetail", {{"InvDetKey", 3}, {"InvNomer", "SO-2"}, {"ProductKey", 1}, {"ProductCode", "P1"},
                        {"Description", "Widget"}, {"Quantity", 2.0}, {"UnitPrice", 10.0}, {"Extention", 20.0}});

    // SO-1 is invoiced in two invoices: IN-1 (60: P1 3 of 5, P2 2 of 1) and
    // IN-2 (20.3, discount 5: P1 1, P3 1); IN-3 has SubTotal = Discount.
    add("Invoice", {{"InvKey", 1}, {"InvNomer", "IN-1"}, {"Customer", 1}, {"OrdKey", 1}, {"OrdNomer", "SO-1"},
                    {"Date", day(2, 1)}, {"SubTotal", 60.0}, {"Discount", 0.0}, {"Total", 60.0}, {"KeyCode", "IG"},
                    {"UserKey", 1}, {"DateEdit", QDateTime(day(2, 1), QTime(9, 15, 0))}});
    add("InvoiceDetail", {{"InvDetKey", 1}, {"InvNomer", "IN-1"}, {"OrdDetKey", 1}, {"ProductKey", 1},
                          {"ProductCode", "P1"}, {"Description", "Widget"}, {"Quantity", 3.0}, {"UnitPrice", 10.0},
                          {"Extention", 30.0}, {"Serial", ""}});
    add("InvoiceDetail", {{"InvDetKey", 2}, {"InvNomer", "IN-1"}, {"OrdDetKey", 2}, {"ProductKey", 2},
                          {"ProductCode", "P2"}, {"Description", "Service"}, {"Quantity", 2.0}, {"UnitPrice", 15.0},
                          {"Extention", 30.0}});
    // IN-2 has DiscountProc 20, Discount −5 and Shipping 0.3. SalesReport expects 8 for its P1
    // line at unit price 10, which matches 20 percent off.
    add("Invoice", {{"InvKey", 2}, {"InvNomer", "IN-2"}, {"Customer", 1}, {"OrdKey", 1}, {"OrdNomer", "SO-1"},
                    {"Date", day(2, 3)}, {"SubTotal", 20.0}, {"Discount", -5.0}, {"DiscountProc", 20.0},
                    {"Shipping", 0.3}, {"Total", 20.3}, {"Salesperson", "Sam"}});
    add("InvoiceDetail", {{"InvDetKey", 3}, {"InvNomer", "IN-2"}, {"OrdDetKey", 1}, {"ProductKey", 1},
                          {"ProductCode", "P1"}, {"Description", "Widget"}, {"Quantity", 1.0}, {"UnitPrice", 10.0},
                          {"Extention", 10.0}}); // Serial Null
    add("InvoiceDetail", {{"InvDetKey", 4}, {"InvNomer", "IN-2"}, {"ProductKey", 3}, {"ProductCode", "P3"},
                          {"Description", "Download"}, {"Quantity", 1.0}, {"UnitPrice", 15.0}, {"Extention", 15.0},
                          {"Serial", "SN9"}});
    // OrdKey −1 ties IN-3 to no sale order. Its SubTotal and Discount are both 0, so Profit must
    // handle a zero base and give sales 0.
    add("Invoice", {{"InvKey", 3}, {"InvNomer", "IN-3"}, {"Customer", 1}, {"OrdKey", -1}, {"Date", day(2, 5)},
                    {"SubTotal", 0.0}, {"Discount", 0.0}, {"Total", 0.0}});
    add("InvoiceDetail", {{"InvDetKey", 5}, {"InvNomer", "IN-3"}, {"ProductKey", 1}, {"ProductCode", "P1"},
                          {"Description", "Widget"}, {"Quantity", 1.0}, {"UnitPrice", 10.0}, {"Extention", 10.0}});

    // IN-4 has no lines, only a total of 0.3, which is paid 0.1 + 0.2 below.
    add("Invoice", {{"InvKey", 4}, {"InvNomer", "IN-4"}, {"Customer", 1}, {"Date", day(2, 6)}, {"SubTotal", 0.3},
                    {"Total", 0.3}});

    // Customer payments. SO-1 and IN-1 share the key 1 in their own tables;
    // the rows' kind tells them apart. IN-2 is paid 10.1 + 10.2 of 20.3 and
    // IN-4 0.1 + 0.2 of 0.3: in doubles neither leaves exactly 0.
    add("Payment", {{"PaymentKey", 1}, {"PaymentNomer", "PM-1"}, {"Customer", 1}, {"Date", day(2, 5)},
                    {"DatePaid", day(2, 6)}, {"Total", 60.2}, {"PaidAmount", 60.2}, {"Deposit", 0.0},
                    {"PaymentKind", "Cash"}, {"KeyCode", "PG"}, {"UserKey", 1}});
    // The "Order" row with InvKey 1 pays SO-1 and the "Invoice" row with InvKey 1 pays IN-1. Only
    // the Payment kind word keeps them apart.
    add("PaymentDetail", {{"PaymentNomer", "PM-1"}, {"Payment", "Order"}, {"InvKey", 1}, {"BalanceDue", 100.0},
                          {"PaidAmount", 30.0}});
    add("PaymentDetail", {{"PaymentNomer", "PM-1"}, {"Payment", "Invoice"}, {"InvKey", 1}, {"BalanceDue", 60.0},
                          {"PaidAmount", 20.0}});
    add("PaymentDetail", {{"PaymentNomer", "PM-1"}, {"Payment", "Invoice"}, {"InvKey", 2}, {"BalanceDue", 20.3},
                          {"PaidAmount", 10.1}});
    add("PaymentDetail", {{"PaymentNomer", "PM-1"}, {"Payment", "Invoice"}, {"InvKey", 4}, {"BalanceDue", 0.3},
                          {"PaidAmount", 0.1}});
    // Total (60.4) and PaidAmount (85.4) differ by the deposit of 25. PaymentApply is expected to
    // show 85.4 as Total and the rows' sum 60.4 as ApplyAmount.
    add("Payment", {{"PaymentKey", 2}, {"PaymentNomer", "PM-2"}, {"Customer", 1}, {"Date", day(2, 7)},
                    {"Total", 60.4}, {"PaidAmount", 85.4}, {"Deposit", 25.0}});
    add("PaymentDetail", {{"PaymentNomer", "PM-2"}, {"Payment", "Order"}, {"InvKey", 1}, {"BalanceDue", 70.0},
                          {"PaidAmount", 10.0}});
    add("PaymentDetail", {{"PaymentNomer", "PM-2"}, {"Payment", "Invoice"}, {"InvKey", 1}, {"BalanceDue", 40.0},
                          {"PaidAmount", 40.0}});
    add("PaymentDetail", {{"PaymentNomer", "PM-2"}, {"Payment", "Invoice"}, {"InvKey", 2}, {"BalanceDue", 10.2},
                          {"PaidAmount", 10.2}});
    add("PaymentDetail", {{"PaymentNomer", "PM-2"}, {"Payment", "Invoice"}, {"InvKey", 4}, {"BalanceDue", 0.2},
                          {"PaidAmount", 0.2}});
    // With no detail rows, PaymentApply must give Null for both ApplyAmount and BalanceDue on
    // PM-3. Its 10 still counts in CustomerPaid: 60.2 + 85.4 + 10 = 155.6.
    add("Payment", {{"PaymentKey", 3}, {"PaymentNomer", "PM-3"}, {"Customer", 1}, {"Date", day(2, 8)},
                    {"PaidAmount", 10.0}, {"Deposit", 10.0}}); // a deposit without rows

    // Vendor payments: PO-1 paid twice (30 + 12), RL-1 paid 20 + 4, RL-2 14.
    add("PaymentVen", {{"PaymentKey", 1}, {"PaymentNomer", "VP-1"}, {"Customer", 1}, {"Date", day(1, 25)},
                       {"PaidAmount", 50.0}, {"Deposit", 0.0}, {"KeyCode", "VK"}});
    add("PaymentDetailVen", {{"PaymentNomer", "VP-1"}, {"Payment", "POrder"}, {"InvKey", 1}, {"BalanceDue", 72.0},
                             {"PaidAmount", 30.0}});
    add("PaymentDetailVen", {{"PaymentNomer", "VP-1"}, {"Payment", "Receive"}, {"InvKey", 1}, {"BalanceDue", 24.0},
                             {"PaidAmount", 20.0}});
    add("PaymentVen", {{"PaymentKey", 2}, {"PaymentNomer", "VP-2"}, {"Customer", 1}, {"Date", day(1, 26)},
                       {"PaidAmount", 30.0}, {"Deposit", 0.0}});
    add("PaymentDetailVen", {{"PaymentNomer", "VP-2"}, {"Payment", "POrder"}, {"InvKey", 1}, {"BalanceDue", 42.0},
                             {"PaidAmount", 12.0}});
    add("PaymentDetailVen", {{"PaymentNomer", "VP-2"}, {"Payment", "Receive"}, {"InvKey", 1}, {"BalanceDue", 4.0},
                             {"PaidAmount", 4.0}});
    add("PaymentDetailVen", {{"PaymentNomer", "VP-2"}, {"Payment", "Receive"}, {"InvKey", 2}, {"BalanceDue", 44.0},
                             {"PaidAmount", 14.0}});
    // Is false if any insert above failed. The tests assert it and print errorText().
    return ok;
}

// One figure: the expression read from the view's rows that pass the filter
// (exactly one row), and what it must be.
struct ViewCase {
    // view, filter and expr are pasted into the SQL text unquoted. expr may be an aggregate such
    // as COUNT(*) or SUM(PaidAmount), whose result is then compared like a column.
    const char* view;
    const char* filter;
    const char* expr;
    // The QVariant's type picks the comparison in expectFigures(): Null, double, int or anything
    // else as a string.
    QVariant expected;
};

// Stock for P1: received 4 + 3 + 5 = 12, sold 3 + 1 + 1 = 5, on hand 7, Sum_Paid 12 × 5.5 = 66.
// CustomerBalance for C-1: invoice totals 60 + 20.3 + 0 + 0.3 = 80.6 less payments 155.6 gives
// −75. VendorBalance for V-1: receiving totals 24 + 44 + 20 = 88 less 80 gives 8. Parties without
// documents get Null sums but a balance of 0.
const QList<ViewCase>& viewCases()
{
    static const QList<ViewCase> cases = {
        // Stock on hand; the non-stock product counts only its sales, the
        // non-depleting one neither; a product without lines has Null sums.
        {"Stock", "CustomNomer = 'P1'", "On_Hand", 7.0},
        {"Stock", "CustomNomer = 'P1'", "Sum_ToDayReceiv", 12.0},
        {"Stock", "CustomNomer = 'P1'", "Sum_Quantity", 5.0},
        {"Stock", "CustomNomer = 'P1'", "Sum_Paid", 66.0},
        {"Stock", "CustomNomer = 'P1'", "Sum_Sale", 50.0},
        {"Stock", "CustomNomer = 'P1'", "CompanyName", "Widget"},
        {"Stock", "CustomNomer = 'P2'", "On_Hand", -2.0},
        {"Stock", "CustomNomer = 'P3'", "On_Hand", 0.0},
        {"Stock", "CustomNomer = 'P4'", "On_Hand", 0.0},
        {"Stock", "CustomNomer = 'P4'", "Sum_ToDayReceiv", Null},
        {"ProdOnHand", "ProductKey = 1", "OnHand", 7.0},
        {"ProdOnHand", "ProductKey = 2", "OnHand", -2.0},
        {"ProdOnHand", "ProductKey = 3", "OnHand", 0.0},
        {"PurchasePr", "ProductKey = 1", "Sum_Paid", 66.0},
        {"SalePr", "ProductKey = 1", "Sum_Sale", 50.0},
        // Allocated: open sale-order quantities; the over-invoiced line adds 0.
        {"pAllocated1", "OrdDetKey = 1", "Sum_Quantity", 4.0},
        {"pAllocated", "ProductKey = 1", "sAllocated", 3.0},
        {"pAllocated", "ProductKey = 1", "Sum_OnOrder", 30.0},
        {"pAllocated", "ProductKey = 2", "sAllocated", 0.0},
        // On order: across two partial receipts, never below 0.
        {"OnOrdered1", "POrdDetKey = 1", "Sum_Quantity", 7.0},
        {"OnOrder2", "ProductKey = 1", "OnOrde", 3.0},
        {"OnOrder2", "ProductKey = 1", "Sum_OnOrder", 15.0},
        {"OnOrder2", "ProductKey = 3", "OnOrde", 0.0},
        {"OnOrder", "ProductKey = 1 AND Description = 'Widget'", "OnOrde", 3.0},
        {"OnOrder", "ProductKey = 1 AND Description = 'Widget blue'", "OnOrde", 0.0},
        {"OnOrder", "ProductKey = 1", "COUNT(*)", 2},
        // Customer and vendor balances; a party without documents has Null
        // sums and a balance of 0.
        {"CustomerTotal", "CustomerKey = 1", "Sum_Total", 80.6},
        {"CustomerPaid", "CustomerKey = 1", "Sum_PaidAmount", 155.6},
        {"CustomerBalance", "CustomNomer = 'C-1'", "BalanceDue", -75.0},
        {"CustomerBalance", "CustomNomer = 'C-1'", "UserName", "alice"},
        {"CustomerBalance", "CustomNomer = 'C-2'", "Sum_Total", Null},
        {"CustomerBalance", "CustomNomer = 'C-2'", "Sum_PaidAmount", Null},
        {"CustomerBalance", "CustomNomer = 'C-2'", "BalanceDue", 0.0},
        {"CustomerBalance0", "CustomNomer = 'C-1'", "Sum_Total", 80.6},
        {"CustomerBalance0", "CustomNomer = 'C-1'", "BalanceDue", -75.0},
        {"CustomerBalance0", "CustomNomer = 'C-2'", "BalanceDue", 0.0},
        {"VendorTotal", "VendorKey = 1", "Sum_Total", 88.0},
        {"VendorPaid", "VendorKey = 1", "Sum_PaidAmount", 80.0},
        {"VendorBalance", "CustomNomer = 'V-1'", "BalanceDue", 8.0},
        {"VendorBalance", "CustomNomer = 'V-2'", "Sum_Total", Null},
        {"VendorBalance", "CustomNomer = 'V-2'", "BalanceDue", 0.0},
        {"VendorBalance0", "CustomNomer = 'V-1'", "Sum_PaidAmount", 80.0},
        {"VendorBalance0", "CustomNomer = 'V-2'", "BalanceDue", 0.0},
        // Payment rows by kind.
        {"PaymentDetaili", "InvKey = 1", "SUM(PaidAmount)", 60.0},
        {"PaymentDetaili", "InvKey = 4", "COUNT(*)", 2},
        {"PaymentDetailO", "InvKey = 1", "SUM(PaidAmount)", 40.0},
        {"PaymentDetailVenO", "InvKey = 1", "SUM(PaidAmount)", 42.0},
        {"PaymentDetailVenR", "InvKey = 1", "SUM(PaidAmount)", 24.0},
        // Invoices: paid in full shows exactly 0 (not a remainder of the sums).
        {"InvPay", "InvNomer = 'IN-1'", "Paid", 60.0},
        {"InvPay", "InvNomer = 'IN-1'", "BalanceDue", 0.0},
        {"InvPay", "InvNomer = 'IN-1'", "CustGroup", "G1"},
        {"InvPay", "InvNomer = 'IN-1'", "UserName", "alice"},
        {"InvPay", "InvNomer = 'IN-2'", "Paid", 20.3},
        {"InvPay", "InvNomer = 'IN-2'", "BalanceDue", 0.0},
        {"InvPay0", "InvNomer = 'IN-1'", "CompanyName", "Acme"},
        {"InvPay0", "InvNomer = 'IN-2'", "BalanceDue", 0.0},
        {"InvPay0", "InvNomer = 'IN-4'", "BalanceDue", 0.0},
        {"InvPay", "InvNomer = 'IN-4'", "BalanceDue", 0.0},
        {"InvPay0", "InvNomer = 'IN-3'", "Paid", Null},
        {"InvPay0", "InvNomer = 'IN-3'", "BalanceDue", 0.0},
        // A sale order invoiced twice and paid twice: its true sums.
        {"OrderSale", "InvNomer = 'SO-1'", "Sold", 80.3},
        {"OrderSale", "InvNomer = 'SO-1'", "Paid", 40.0},
        {"OrderSale", "InvNomer = 'SO-1'", "BalanceDue", 60.0},
        {"OrderSale", "InvNomer = 'SO-2'", "Sold", Null},
        {"OrderSale", "InvNomer = 'SO-2'", "BalanceDue", 40.0},
        {"SOrderReport", "InvNomer = 'SO-1'", "Sold", 80.3},
        {"SOrderReport", "InvNomer = 'SO-1'", "Paid", 40.0},
        {"SOrderReport", "InvNomer = 'SO-1'", "UserName", "alice"},
        // Purchase orders and receiving lists.
        {"ReceivbyPO", "POrdKey = 1", "SumTotal", 68.0},
        {"POrderPay", "InvNomer = 'PO-1'", "Paid", 42.0},
        {"POrderPay", "InvNomer = 'PO-1'", "Received", 68.0},
        {"POrderPay", "InvNomer = 'PO-1'", "BalanceDue", 30.0},
        {"POrderPay", "InvNomer = 'PO-1'", "CustomNomer", "V-1"},
        {"ReceivPay", "InvNomer = 'RL-1'", "Paid", 24.0},
        {"ReceivPay", "InvNomer = 'RL-1'", "BalanceDue", 0.0},
        {"ReceivPay", "InvNomer = 'RL-2'", "BalanceDue", 30.0},
        {"ReceivPay", "InvNomer = 'RL-3'", "Paid", Null},
        {"ReceivPay", "InvNomer = 'RL-3'", "BalanceDue", 20.0},
        {"ReceivListReport", "ReceiverNomer = 'RL-1'", "Paid", 24.0},
        {"ReceivListReport", "ReceiverNomer = 'RL-1'", "BalanceDue", 0.0},
        {"ReceivListReport", "ReceiverNomer = 'RL-1'", "VendGroup", "VG"},
        {"ReceivListReport", "ReceiverNomer = 'RL-1'", "POTotal", 72.0},
        {"ReceivListReport", "ReceiverNomer = 'RL-2'", "BalanceDue", 30.0},
        // Payments with what they applied and the rows' balances.
        {"PaymentApply", "InvNomer = 'PM-1'", "ApplyAmount", 60.2},
        {"PaymentApply", "InvNomer = 'PM-1'", "Total", 60.2},
        {"PaymentApply", "InvNomer = 'PM-1'", "BalanceDue", 180.6},
        {"PaymentApply", "InvNomer = 'PM-2'", "ApplyAmount", 60.4},
        {"PaymentApply", "InvNomer = 'PM-2'", "Total", 85.4},
        {"PaymentApply", "InvNomer = 'PM-2'", "BalanceDue", 120.4},
        {"PaymentApply", "InvNomer = 'PM-3'", "BalanceDue", Null},
        {"PaymentApply", "InvNomer = 'PM-3'", "ApplyAmount", Null},
        {"PaymentApply", "InvNomer = 'PM-1'", "CustomNomer", "C-1"},
        {"PaymentAppVen", "InvNomer = 'VP-1'", "ApplyAmount", 50.0},
        {"PaymentAppVen", "InvNomer = 'VP-2'", "ApplyAmount", 30.0},
        {"PaymentAppVen", "InvNomer = 'VP-2'", "BalanceDue", 90.0},
        {"PaymentAppVen", "InvNomer = 'VP-1'", "VendorNomer", "V-1"},
        // Report views.
        {"InvReport", "ProductCode = 'P1'", "OnHand", 7.0},
        {"InvReport", "ProductCode = 'P1'", "OnOrde", 3.0},
        {"InvReport", "ProductCode = 'P1'", "sAllocated", 3.0},
        {"InvReport", "ProductCode = 'P1'", "CostValue", 28.0},
        {"InvReport", "ProductCode = 'P1'", "SalesValue", 70.0},
        {"InvReport", "ProductCode = 'P1'", "UserName", "alice"},
        {"InvReport", "ProductCode = 'P4'", "OnOrde", Null},
        {"ReorderReport", "ProductCode = 'P1'", "OnHand", 7.0},
        {"ReorderReport", "ProductCode = 'P1'", "OnOrdered", 3.0},
        {"ReorderReport", "ProductCode = 'P1'", "Reorder", 20.0},
        {"ReorderReport", "ProductCode = 'P1'", "ReorderAmount", 80.0},
        {"ReorderReport", "ProductCode = 'P1'", "Overstock", -13.0},
        {"ReorderReport", "ProductCode = 'P1'", "OverstockAmount", -52.0},
        {"ReorderReport", "ProductCode = 'P1'", "Tax", "Y"},
        {"ReorderReport", "ProductCode = 'P2'", "OnHand", 0.0},
        {"ReorderReport", "ProductCode = 'P2'", "Tax", "N"},
        {"ReorderReport", "ProductCode = 'P3'", "OnHand", 1.0},
        // Lines: the serial suffix is left out only for an empty serial.
        {"InvoiceDetailq", "InvDetKey = 1", "DescriptionS", "Widget"},
        {"InvoiceDetailq", "InvDetKey = 3", "DescriptionS", "Widget; Serial #"},
        {"InvoiceDetailq", "InvDetKey = 4", "DescriptionS", "Download; Serial #SN9"},
        {"OrderDetailq", "InvDetKey = 2", "DescriptionS", "Service"},
        {"OrderDetailq", "InvDetKey = 3", "DescriptionS", "Widget; Serial #"},
        {"ReceiverDetailq", "RecDetKey = 1", "DescriptionS", "Widget; Serial #S-7"},
        {"ReceiverDetailq", "RecDetKey = 1", "Extention", 22.0},
        // One row per purchase-order line and receiving line.
        {"POrderReport", "POrdNomer = 'PO-1' AND Description = 'Widget'", "COUNT(*)", 2},
        {"POrderReport", "POrdNomer = 'PO-1' AND Description = 'Widget'", "SUM(ToDayReceiv)", 7.0},
        {"POrderReport", "POrdNomer = 'PO-1'", "COUNT(*)", 4},
        {"POrderReport", "Description = 'Download'", "CompanyName", "Supplier"},
        {"ReceivReport", "ProductCode = 'P2'", "ReceivValue", 20.0},
        {"ReceivReport", "ProductCode = 'P2'", "ReceiverNomer", "RL-3"},
        {"ReceivReport", "Serial = 'S-7'", "ReceivGroup", "RG"},
        {"ReceivReport", "Serial = 'S-7'", "VendorNomer", "V-1"},
        {"SalesReport", "InvNomer = 'IN-2' AND ProductCode = 'P1'", "DiscountPrice", 8.0},
        {"SalesReport", "InvNomer = 'IN-2' AND ProductCode = 'P1'", "DiscountExtention", 8.0},
        {"SalesReport", "InvNomer = 'IN-2' AND ProductCode = 'P1'", "Salesperson", "Sam"},
        {"SalesReport", "InvNomer = 'IN-2' AND ProductCode = 'P1'", "CustomNomer", "C-1"},
        {"Profit", "InvNomer = 'IN-2' AND ProductCode = 'P1'", "SalesReal", 8.0},
        {"Profit", "InvNomer = 'IN-2' AND ProductCode = 'P1'", "DiscProduct", 2.0},
        {"Profit", "InvNomer = 'IN-2' AND ProductCode = 'P1'", "ProfitProduct", 4.0},
        {"Profit", "InvNomer = 'IN-3'", "SalesReal", 0.0},
        {"Profit", "InvNomer = 'IN-3'", "DiscProduct", 0.0},
        {"Profit", "InvNomer = 'IN-3'", "ProfitProduct", -4.0},
    };
    // ReorderReport for P1: Reorder is 30 − 12 + 5 − 3 = 20, worth 20 × 4 = 80. Overstock is 7 −
    // 20 = −13, worth −52. InvReport values P1's 7 on hand at 4 and 10: 28 and 70. PaymentApply
    // for PM-1 applies 30 + 20 + 10.1 + 0.1 = 60.2 against balances 100 + 60 + 20.3 + 0.3 = 180.6.
    // Profit for IN-2's P1 line: 8 after discount, 2 off the list 10, and 8 − 4 cost = 4.
    return cases;
}

// Parameterized by engine through ViewsEngineTest, which provides db(), isPg() and errorText().
class ViewsTest : public ViewsEngineTest {
protected:
    void SetUp() override
    {
        ViewsEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
    }

    // Each case's figure read from its view (exactly one row) against what it must be.
    void expectFigures(const QList<ViewCase>& cases);

    // Returns a view's column names in their declared order, lowered. If the query fails, returns
    // a one-element list holding the error text, so the caller's comparison fails with the reason
    // in its message.
    QStringList viewColumns(const QString& view)
    {
        QStringList out;
        // "WHERE 1 = 0" returns no rows, but the query's record still lists every column.
        auto q = db().query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(view));
        if (!q)
            return {QStringLiteral("<error: %1>").arg(QString::fromStdString(errorText()))};
        const QSqlRecord rec = q->record();
        // Lowered so both engines compare alike, since PostgreSQL reports unquoted identifiers in
        // lower case.
        for (int i = 0; i < rec.count(); ++i)
            out << rec.fieldName(i).toLower();
        return out;
    }
};

// Runs all of viewCases() against the one fixture.
TEST_P(ViewsTest, EveryFigureIsTheHandComputedOne)
{
    ASSERT_TRUE(insertFixture(db())) << errorText();
    expectFigures(viewCases());
}

// Each query must yield exactly one row. An ASSERT inside the loop leaves the whole function at
// the first case whose query fails or finds no row, while EXPECT failures let the remaining cases
// run.
void ViewsTest::expectFigures(const QList<ViewCase>& cases)
{
    for (const ViewCase& c : cases) {
        // Labels every failure with view, filter and expression, e.g. "InvPay [InvNomer = 'IN-2']
        // BalanceDue".
        SCOPED_TRACE(std::string(c.view) + " [" + c.filter + "] " + c.expr);
        auto q = db().query(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                .arg(QString::fromLatin1(c.expr), QString::fromLatin1(c.view),
                                     QString::fromLatin1(c.filter)));
        ASSERT_TRUE(q.has_value()) << errorText();
        ASSERT_TRUE(q->next()) << "no row";
        const QVariant v = q->value(0);
        // A second row means the filter or the view's joins repeat the figure. This is checked
        // even though only the first value is compared.
        EXPECT_FALSE(q->next()) << "more than one row";
        // Null, double, int and string each get their own comparison. A Null expectation accepts
        // only an actual Null, not 0 or an empty string.
        if (c.expected.isNull()) {
            EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
        } else if (c.expected.typeId() == QMetaType::Double) {
            ASSERT_FALSE(v.isNull());
            // Only a BalanceDue expected to be 0 is held to exact equality. Any other double,
            // including other zeros, goes through EXPECT_NEAR.
            if (c.expected.toDouble() == 0.0 && QByteArray(c.expr) == "BalanceDue") {
                // A balance paid in full is exactly 0, not a remainder of the sums.
                EXPECT_EQ(v.toDouble(), 0.0);
                // Also rejects −0.0, which compares equal to 0.0 but would show as "-0" in a list.
                EXPECT_FALSE(std::signbit(v.toDouble()));
            } else {
                // The 1e-9 tolerance absorbs double drift in sums such as 60 + 20.3 + 0.3 = 80.6.
                EXPECT_NEAR(v.toDouble(), c.expected.toDouble(), 1e-9);
            }
        } else if (c.expected.typeId() == QMetaType::Int) {
            // Counts come back as integers on SQLite but may come back in another integer type on
            // PostgreSQL, so only toInt() values are compared.
            EXPECT_EQ(v.toInt(), c.expected.toInt());
        } else {
            // Text, dates or anything else are compared as strings.
            EXPECT_EQ(v.toString().toStdString(), c.expected.toString().toStdString());
        }
    }
}

// Documents of every kind paid in full (in two payments), not at all, beyond
// their total, and one without lines or payments; the two kinds paid from one
// table share their keys. A party with documents and payments, and one with
// none. Every view that shows a document's or party's sums shows each once,
// whatever it joins.
bool insertPaidDocuments(Database& db)
{
    // ok short-circuits as in insertFixture(): after the first failed statement nothing more runs.
    bool ok = true;
    const auto add = [&](const char* table, Row row) { ok = ok && insert(db, table, row); };
    add("Users", {{"UserKey", 1}, {"UserName", "alice"}});
    add("Customer", {{"CustomerKey", 1}, {"CustomNomer", "C-1"}, {"UserKey", 1}});
    add("Customer", {{"CustomerKey", 2}, {"CustomNomer", "C-2"}});
    add("Vendor", {{"VendorKey", 1}, {"VendorNomer", "V-1"}, {"UserKey", 1}});
    add("Vendor", {{"VendorKey", 2}, {"VendorNomer", "V-2"}});
    // key, total, payments
    const struct {
        // One set of documents is reused for each kind. Key 1 totals 50, paid 20 + 30; key 2
        // totals 40, unpaid; key 3 totals 10, paid 15; key 4 totals 0, with nothing.
        int key;
        double total;
        std::initializer_list<double> paid;
    } documents[] = {{1, 50.0, {20.0, 30.0}}, {2, 40.0, {}}, {3, 10.0, {15.0}}, {4, 0.0, {}}};
    // Each kind's header and its payment rows' table and kind.
    const struct {
        // table, key, number and party name the header's table and columns. prefix builds document
        // numbers such as "IN-1". rows and kind name the payment-row table and the Payment word
        // that ties a row to this kind.
        const char* table;
        const char* key;
        const char* number;
        const char* party;
        const char* prefix;
        const char* rows;
        const char* kind;
    } kinds[] = {
        {"Invoice", "InvKey", "InvNomer", "Customer", "IN-", "PaymentDetail", "Invoice"},
        {"SOrder", "InvKey", "InvNomer", "Customer", "SO-", "PaymentDetail", "Order"},
        {"POrder", "POrdKey", "POrdNomer", "Vendor", "PO-", "PaymentDetailVen", "POrder"},
        {"Receiver", "ReceiverKey", "ReceiverNomer", "Vendor", "RL-", "PaymentDetailVen", "Receive"},
    };
    // Invoice and SOrder both number with InvKey 1 to 4 and are paid from PaymentDetail. The same
    // holds for POrder and Receiver in PaymentDetailVen, so views must tell them apart by kind,
    // not by key.
    for (const auto& k : kinds) {
        for (const auto& d : documents) {
            // The party column is the literal 1 and UserKey is 1, so every document belongs to
            // customer or vendor 1. The bound values are key, number and total, e.g. 3, "IN-3",
            // 10.
            ok = ok && db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, Total, UserKey) VALUES (?, ?, 1, ?, 1)")
                                   .arg(QLatin1String(k.table), QLatin1String(k.key), QLatin1String(k.number),
                                        QLatin1String(k.party)),
                               {d.key, QLatin1String(k.prefix) + QString::number(d.key), d.total});
            // Payment rows carry only kind, InvKey and amount. Document 3's single 15 overpays its
            // 10.
            for (const double amount : d.paid)
                add(k.rows, {{"Payment", k.kind}, {"InvKey", d.key}, {"PaidAmount", amount}});
        }
    }
    // Lines on a few documents; the fourth of each kind, of total 0, has
    // neither lines nor payments.
    add("InvoiceDetail", {{"InvNomer", "IN-1"}, {"ProductKey", 1}, {"Quantity", 5.0}, {"UnitPrice", 10.0}});
    add("InvoiceDetail", {{"InvNomer", "IN-2"}, {"ProductKey", 1}, {"Quantity", 4.0}, {"UnitPrice", 10.0}});
    // RL-1 gets one receiving line. These lines appear in no expected figure below; they only have
    // to leave each document's sums unrepeated.
    add("ReceiverDetail", {{"ReceiverNomer", "RL-1"}, {"ProductKey", 1}, {"ToDayReceiv", 5.0}, {"Costs", 10.0}});
    // One invoice of the sale order, one receiving list of the purchase order.
    ok = ok && db.exec(QStringLiteral("UPDATE Invoice SET OrdKey = 1 WHERE InvKey = 1"))
        && db.exec(QStringLiteral("UPDATE Receiver SET POrdKey = 1 WHERE ReceiverKey = 1"));
    // The parties' own payments: 95 of 100 for the first, none for the second.
    add("Payment", {{"PaymentNomer", "PM-1"}, {"Customer", 1}, {"PaidAmount", 60.0}});
    // Customer 1's payments total 60 + 35 = 95 against its documents' 100.
    add("Payment", {{"PaymentNomer", "PM-2"}, {"Customer", 1}, {"PaidAmount", 35.0}});
    add("PaymentVen", {{"PaymentNomer", "VP-1"}, {"Customer", 1}, {"PaidAmount", 95.0}});
    return ok;
}

// Every document view must show Paid and BalanceDue once per document, whatever lines and payment
// rows it joins.
TEST_P(ViewsTest, EachDocumentAndPartyShowsItsSumsOnce)
{
    ASSERT_TRUE(insertPaidDocuments(db())) << errorText();
    // The views of each kind by the column that holds the document's number.
    const struct {
        // number is the column holding the document number. It is InvNomer in most of these views
        // but ReceiverNomer in ReceivListReport.
        const char* view;
        const char* number;
        const char* prefix;
    } views[] = {
        {"InvPay", "InvNomer", "IN-"},         {"InvPay0", "InvNomer", "IN-"},
        {"OrderSale", "InvNomer", "SO-"},      {"SOrderReport", "InvNomer", "SO-"},
        {"POrderPay", "InvNomer", "PO-"},      {"ReceivPay", "InvNomer", "RL-"},
        {"ReceivListReport", "ReceiverNomer", "RL-"},
    };
    // Paid in full, unpaid, overpaid, no lines.
    const struct {
        // Expected per document: key 1 paid 50, balance 0; key 2 paid Null, balance 40; key 3 paid
        // 15, balance 10 − 15 = −5; key 4 paid Null, balance 0.
        int key;
        QVariant paid;
        double balance;
    } documents[] = {{1, 50.0, 0.0}, {2, Null, 40.0}, {3, 15.0, -5.0}, {4, Null, 0.0}};
    QList<ViewCase> cases;
    std::vector<QByteArray> filters;   // the cases point into these
    // Reserves the exact count (7 views × 4 documents = 28), so push_back never reallocates the
    // vector while earlier cases hold constData() pointers into it.
    filters.reserve(std::size(views) * std::size(documents));
    for (const auto& v : views) {
        for (const auto& d : documents) {
            // Fills %1 and %2 and leaves %3 for the key. For InvPay this gives "InvNomer =
            // 'IN-%3'", and .arg(3) below makes it "InvNomer = 'IN-3'".
            const QString filter = QStringLiteral("%1 = '%2%3'").arg(QLatin1String(v.number), QLatin1String(v.prefix));
            filters.push_back(filter.arg(d.key).toLatin1());
            cases.append({v.view, filters.back().constData(), "Paid", d.paid});
            cases.append({v.view, filters.back().constData(), "BalanceDue", d.balance});
            // COUNT(*) of 1 is what shows that a joined line or payment row did not repeat the
            // document.
            cases.append({v.view, filters.back().constData(), "COUNT(*)", 1});
        }
    }
    // What the sale order sold and the purchase order received.
    cases.append({"OrderSale", "InvNomer = 'SO-1'", "Sold", 50.0});
    // Only invoice 1 points at the sale order (OrdKey = 1) and only receiving list 1 at the
    // purchase order, so each sums to document 1's total of 50.
    cases.append({"SOrderReport", "InvNomer = 'SO-1'", "UserName", "alice"});
    cases.append({"POrderPay", "InvNomer = 'PO-1'", "Received", 50.0});
    cases.append({"ReceivListReport", "ReceiverNomer = 'RL-1'", "POTotal", 50.0});
    cases.append({"InvPay", "InvNomer = 'IN-1'", "UserName", "alice"});
    // The parties: documents of 100 in all, 95 paid; and one with none.
    for (const char* view : {"CustomerBalance", "CustomerBalance0", "VendorBalance", "VendorBalance0"}) {
        // The vendor views also name their key column CustomerKey. Sum_Total is 50 + 40 + 10 + 0 =
        // 100, payments are 95, and the balance is 5.
        cases.append({view, "CustomerKey = 1", "Sum_Total", 100.0});
        cases.append({view, "CustomerKey = 1", "Sum_PaidAmount", 95.0});
        cases.append({view, "CustomerKey = 1", "BalanceDue", 5.0});
        cases.append({view, "CustomerKey = 2", "Sum_Total", Null});
        cases.append({view, "CustomerKey = 2", "BalanceDue", 0.0});
    }
    expectFigures(cases);
}

TEST_P(ViewsTest, DatesPassThroughUnchanged)
{
    // Reads Date, DateEdit and DateRequired through three views. Each must come back as the stored
    // value, not shifted or reformatted by the view.
    ASSERT_TRUE(insertFixture(db())) << errorText();
    // SQLite keeps dates as ISO text; PostgreSQL gives dates and timestamps.
    const QVariant date = db().scalar(QStringLiteral("SELECT Date FROM InvPay0 WHERE InvNomer = 'IN-1'"));
    EXPECT_EQ(date.toDate(), day(2, 1));
    EXPECT_EQ(date.toString().left(10).toStdString(), "2024-02-01");
    const QVariant edited = db().scalar(QStringLiteral("SELECT DateEdit FROM InvPay WHERE InvNomer = 'IN-1'"));
    EXPECT_EQ(edited.toDateTime(), QDateTime(day(2, 1), QTime(9, 15, 0)));
    const QVariant required = db().scalar(QStringLiteral("SELECT DateRequired FROM POrderPay WHERE InvKey = 1"));
    EXPECT_EQ(required.toDate(), day(1, 20));
    // Only SQLite is held to the exact text, because PostgreSQL hands back typed values whose
    // string form the driver chooses.
    if (!isPg()) {
        EXPECT_EQ(required.toString().toStdString(), "2024-01-20");
        EXPECT_EQ(edited.toString().toStdString(), "2024-02-01 09:15:00");
    }
}

TEST_P(ViewsTest, EveryViewAnswersAndReorderReportHasOneRowPerProduct)
{
    ASSERT_TRUE(insertFixture(db())) << errorText();
    // Every defined view must answer a plain SELECT and be found by exists() under its lowered
    // name.
    for (const QString& name : ViewDefinitions::names()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(db().query(QStringLiteral("SELECT * FROM %1").arg(name)).has_value()) << errorText();
        EXPECT_TRUE(ViewDefinitions::exists(db(), name.toLower()));
    }
    // The fixture has four products. Both reports must give one row each, however many lines a
    // product has: P1 has three PO lines and three invoice lines.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ReorderReport")).toInt(), 4);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM InvReport")).toInt(), 4);
    EXPECT_FALSE(ViewDefinitions::exists(db(), QStringLiteral("NoSuchView")));
    // exists() must find views only, not a table of the same name.
    EXPECT_FALSE(ViewDefinitions::exists(db(), QStringLiteral("Product"))); // a table
}

// The expected column lists are written in mixed case and lowered before comparing, to match
// viewColumns().
TEST_P(ViewsTest, ListViewsKeepTheirColumnsInOrder)
{
    // The lists sort by column position, so position is part of the contract.
    const QList<std::pair<QString, QString>> lists = {
        {QStringLiteral("CustomerBalance0"),
         QStringLiteral("CustomerKey CustomNomer CompanyName Phone1 Sum_Total Sum_PaidAmount BalanceDue KeyCode Email")},
        {QStringLiteral("VendorBalance0"),
         QStringLiteral("CustomerKey CustomNomer CompanyName Phone1 Sum_Total Sum_PaidAmount BalanceDue KeyCode Email")},
        {QStringLiteral("Stock"),
         QStringLiteral("CustomerKey CustomNomer CompanyName SalesPrice On_Hand YourCost StorageLoc ListPrice "
                        "Sum_ToDayReceiv Sum_Quantity Sum_Paid Sum_Sale KeyCode TaxInv")},
        {QStringLiteral("InvPay0"),
         QStringLiteral("InvKey InvNomer Date Customer CompanyName BalanceDue Total Paid KeyCode OrdNomer")},
        {QStringLiteral("OrderSale"),
         QStringLiteral("InvKey InvNomer Date CompanyName Total Sold Paid BalanceDue Customer KeyCode CustomNomer")},
        {QStringLiteral("POrderPay"),
         QStringLiteral("InvKey InvNomer Date DateRequired CustomNomer CompanyName BalanceDue Total Paid Received "
                        "KeyCode Customer Discount SubTotal Shipping Tax Tax2 UserName DateEdit")},
        {QStringLiteral("ReceivPay"),
         QStringLiteral("InvKey InvNomer Date CustomNomer CompanyName Total Paid Customer VendorInv KeyCode BalanceDue")},
        {QStringLiteral("PaymentApply"),
         QStringLiteral("InvKey InvNomer Date Customer CompanyName CustomNomer Total ApplyAmount Deposit KeyCode "
                        "PaymentKind DatePaid UserName DateEdit BalanceDue")},
        {QStringLiteral("PaymentAppVen"),
         QStringLiteral("InvKey InvNomer Date Customer CompanyName VendorNomer Total ApplyAmount KeyCode Deposit "
                        "PaymentKind DatePaid UserName DateEdit BalanceDue")},
    };
    for (const auto& [view, columns] : lists) {
        SCOPED_TRACE(view.toStdString());
        // Compares whole space-joined lists, so a missing, extra or moved column fails the same
        // way.
        EXPECT_EQ(viewColumns(view).join(QLatin1Char(' ')).toStdString(), columns.toLower().toStdString());
    }
}

TEST_P(ViewsTest, RecreatingAViewRemakesItsReaders)
{
    // recreate() runs against filled tables, so a view made again must still give the same
    // figures.
    ASSERT_TRUE(insertFixture(db())) << errorText();
    // Every view, dropped with whatever reads it and made again, on data.
    for (const QString& name : ViewDefinitions::names()) {
        SCOPED_TRACE(name.toStdString());
        // Recreating a view also drops and remakes the views that read it. The loop therefore
        // remakes some views several times.
        ASSERT_TRUE(ViewDefinitions::recreate(db(), name)) << errorText();
    }
    // P1's on hand of 7 (12 received − 5 sold) is still correct after every view has been remade.
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT On_Hand FROM Stock WHERE CustomerKey = 1")).toDouble(), 7.0);

    // An older database whose report read OnOrder directly. PostgreSQL must
    // drop that reader along with OnOrder, and our form takes its place;
    // SQLite keeps the older form, which still answers. No view goes missing.
    ASSERT_TRUE(db().exec(QStringLiteral("DROP VIEW ReorderReport")));
    // Uses the older form that reads OnOrder. On PostgreSQL, recreating OnOrder then has to drop
    // and remake this reader.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE VIEW ReorderReport AS SELECT p.ProductKey AS ProductKey, "
                                         "o.OnOrde AS OnOrde FROM Product p "
                                         "LEFT JOIN OnOrder o ON o.ProductKey = p.ProductKey")));
    // The lowered name is accepted for a view declared as OnOrder.
    ASSERT_TRUE(ViewDefinitions::recreate(db(), QStringLiteral("onorder"))) << errorText();
    EXPECT_TRUE(db().query(QStringLiteral("SELECT * FROM ReorderReport")).has_value()) << errorText();
    if (isPg()) {
        // On PostgreSQL the report is now the program's own form: four products, and P1 on order
        // 3.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ReorderReport")).toInt(), 4);
        EXPECT_DOUBLE_EQ(
            db().scalar(QStringLiteral("SELECT OnOrdered FROM ReorderReport WHERE ProductCode = 'P1'")).toDouble(),
            3.0);
    }

    // An unknown name makes recreate() fail.
    EXPECT_FALSE(ViewDefinitions::recreate(db(), QStringLiteral("NoSuchView")));
}

TEST_P(ViewsTest, AFailureLeavesTheViewsAsTheyWere)
{
    // A table where a view belongs makes the drop fail halfway through.
    ASSERT_TRUE(db().exec(QStringLiteral("DROP VIEW Profit")));
    // A table now sits where the Profit view belongs, so createAll() fails when it reaches Profit.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE Profit (x integer)")));
    // Cleared so that the check below sees only errors from createAll().
    db().clearErrors();
    EXPECT_FALSE(ViewDefinitions::createAll(db()));
    EXPECT_FALSE(db().errors().isEmpty());
    // The failed createAll() leaves no transaction open behind it.
    EXPECT_FALSE(db().inTransaction());
    // The views dropped before the failure are back.
    for (const char* name : {"InvReport", "SOrderReport", "VendorBalance", "ReorderReport", "SalesReport"})
        EXPECT_TRUE(ViewDefinitions::exists(db(), QString::fromLatin1(name))) << name;
    // The restored InvReport is a working view, not only a catalogue entry.
    EXPECT_TRUE(db().query(QStringLiteral("SELECT * FROM InvReport")).has_value());

    // Inside the caller's transaction: its rollback takes the views along.
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TABLE Profit")));
    // Profit's table is gone, so the recreate succeeds, but inside the caller's transaction it
    // commits nothing itself.
    ASSERT_TRUE(db().begin());
    ASSERT_TRUE(ViewDefinitions::recreate(db(), QStringLiteral("Profit"))) << errorText();
    EXPECT_TRUE(db().inTransaction());
    // Rolling back removes the Profit view made inside the transaction and leaves views made
    // before it, such as InvReport.
    db().rollback();
    EXPECT_FALSE(ViewDefinitions::exists(db(), QStringLiteral("Profit")));
    EXPECT_TRUE(ViewDefinitions::exists(db(), QStringLiteral("InvReport")));
}

TEST_P(ViewsTest, ASoldOutProductHasExactlyNoStock)
{
    // Received 0.3, sold 0.1 and 0.2: in doubles 0.3 - 0.30000000000000004.
    ASSERT_TRUE(insert(db(), "Product", {{"ProductKey", 1}, {"ProductCode", "P1"}, {"TargetQuantity", 0.0},
                                          {"MaxQuantity", 0.0}}));
    // The product has neither NonStock nor NonDepleting set, so every figure counts both the
    // receipt and the sales.
    ASSERT_TRUE(insert(db(), "ReceiverDetail", {{"ProductKey", 1}, {"ToDayReceiv", 0.3}, {"Costs", 1.0}}));
    ASSERT_TRUE(insert(db(), "InvoiceDetail", {{"ProductKey", 1}, {"Quantity", 0.1}, {"UnitPrice", 1.0}}));
    ASSERT_TRUE(insert(db(), "InvoiceDetail", {{"ProductKey", 1}, {"Quantity", 0.2}, {"UnitPrice", 1.0}}));
    // Every on-hand figure, and those derived from it with target and max both 0, must be exactly
    // +0.0.
    const char* figures[][2] = {
        {"Stock", "On_Hand"},          {"ProdOnHand", "OnHand"},        {"InvReport", "OnHand"},
        {"ReorderReport", "OnHand"},   {"ReorderReport", "Reorder"},    {"ReorderReport", "Overstock"},
        {"InvReport", "CostValue"},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(std::string(f[0]) + "." + f[1]);
        const QVariant v = db().scalar(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(f[1]), QLatin1String(f[0])));
        // EXPECT_EQ, not EXPECT_NEAR: a remainder of about −5.6e-17 fails here.
        EXPECT_EQ(v.toDouble(), 0.0);
        EXPECT_FALSE(std::signbit(v.toDouble()));
    }
    // A filter for stock below zero does not find it.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Stock WHERE On_Hand < 0")).toInt(), 0);
    // The sales sum itself is rounded to exactly 0.3, with no trailing 4e-17.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Sum_Quantity FROM Stock")).toDouble(), 0.3);
}

// What the stock reports must show for one product, summed here line by line.
struct ProductFigures {
    // The flags and price fields mirror the Product row. The optional sums stay empty while no
    // line of that kind exists, just as a SQL SUM over no rows is Null.
    bool nonStock = false;
    bool nonDepleting = false;
    std::optional<double> cost, price, maxQuantity, target;
    bool taxPo = false;
    // received and sold are quantities, receivedCost and soldValue are quantity × cost or price,
    // and onOrder and allocated are open quantities summed per line.
    std::optional<double> received, receivedCost, sold, soldValue, onOrder, allocated;
};

// An empty sum starts from 0, so the first value becomes the sum. Sums that are never added to
// stay empty and expect Null.
void addTo(std::optional<double>& sum, double value)
{
    sum = sum.value_or(0.0) + value;
}

// Gives a typed null double instead of an invalid QVariant, so the bound parameter is a null of a
// known type.
QVariant orNull(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>());
}

TEST_P(ViewsTest, StockReportsShowTheFiguresSummedLineByLine)
{
    // Twelve products, the last without lines, with lines of every kind in
    // tenths: order lines received or invoiced in parts, beyond their
    // quantity or not at all, one without a quantity; receipts and sales
    // without an order; lines of a product that is gone.
    std::map<int, ProductFigures> products;
    // A fixed seed makes every run build the same data, so a failure can be repeated.
    quint32 seed = 12345;
    const auto next = [&seed](int range) {
        // A linear congruential step on a 32-bit unsigned, so it wraps modulo 2^32 without
        // overflow.
        seed = seed * 1103515245u + 12345u;
        // Takes the higher bits and returns 0 to range − 1. For example, next(3) picks 0, 1 or 2
        // receipts.
        return int((seed >> 16) % quint32(range));
    };
    bool ok = true;
    int poLine = 0;
    int soLine = 0;
    int receipt = 0;
    int sale = 0;
    for (int k = 1; k <= 12; ++k) {
        ProductFigures& f = products[k];
        // Non-stock products are 1, 5 and 9; non-depleting are 3, 6, 9 and 12, so 9 is both. Cost
        // is missing for 5 and 10, max for 6 and 12, and target for 7.
        f.nonStock = k % 4 == 1;
        f.nonDepleting = k % 3 == 0;
        if (k % 5 != 0)
            f.cost = 1.5 * k;
        f.price = 2.25 * k;
        if (k % 6 != 0)
            f.maxQuantity = 10.0 + k;
        if (k % 7 != 0)
            f.target = 20.0 + k;
        f.taxPo = k % 2 != 0;
        // The zero-padded codes P01 to P12 make ORDER BY ProductCode follow the key, and let
        // mid(1) below read the key back.
        ok = ok && insert(db(), "Product", {{"ProductKey", k}, {"ProductCode", QStringLiteral("P%1").arg(k, 2, 10, QLatin1Char('0'))},
                                            {"NonStock", int(f.nonStock)}, {"NonDepleting", int(f.nonDepleting)},
                                            {"YourCost", orNull(f.cost)}, {"SalesPrice", orNull(f.price)},
                                            {"MaxQuantity", orNull(f.maxQuantity)}, {"TargetQuantity", orNull(f.target)},
                                            {"TaxPo", int(f.taxPo)}});
    }
    // Each call uses the next receipt key. Expected sums are kept only for products in the map, so
    // product 99's lines reach the table but no figure.
    const auto receive = [&](int product, const QVariant& line, double quantity, double costs) {
        ok = ok && insert(db(), "ReceiverDetail", {{"RecDetKey", ++receipt}, {"POrdDetKey", line},
                                                   {"ProductKey", product}, {"ToDayReceiv", quantity}, {"Costs", costs}});
        if (products.count(product)) {
            addTo(products[product].received, quantity);
            addTo(products[product].receivedCost, quantity * costs);
        }
    };
    const auto sell = [&](int product, const QVariant& line, double quantity, double price) {
        ok = ok && insert(db(), "InvoiceDetail", {{"InvDetKey", ++sale}, {"OrdDetKey", line}, {"ProductKey", product},
                                                  {"Quantity", quantity}, {"UnitPrice", price}});
        if (products.count(product)) {
            addTo(products[product].sold, quantity);
            addTo(products[product].soldValue, quantity * price);
        }
    };
    // A null int for POrdDetKey or OrdDetKey makes a line that belongs to no order line.
    const QVariant noLine(QMetaType::fromType<int>());
    // Product 12 gets no lines at all, so its sums must be Null and its on hand 0.
    for (int k = 1; k <= 11; ++k) {
        ProductFigures& f = products[k];
        // Each product gets k % 3 + 1 PO lines, 1 to 3, e.g. 3 lines for k = 2.
        for (int l = 0; l < k % 3 + 1; ++l) {
            const int line = ++poLine;
            // The fifth PO line overall has a Null Quantity. It is taken as ordered 0, so it adds
            // 0 to on order whatever was received.
            const std::optional<double> ordered =
                line == 5 ? std::nullopt : std::optional<double>((next(90) + 1) / 10.0);
            ok = ok && insert(db(), "POrderDetail", {{"POrdDetKey", line}, {"ProductKey", k},
                                                     {"Quantity", orNull(ordered)}, {"UnitPrice", 2.0}});
            double taken = 0;
            // Zero to two receipts of 0.1 to 6.0 each. A line of at most 9.0 can therefore stay
            // open, be received in part, or be received up to 12.0, beyond its quantity.
            for (int r = next(3); r > 0; --r) {
                const double q = (next(60) + 1) / 10.0;
                taken += q;
                receive(k, line, q, (next(30) + 1) / 4.0);
            }
            // The received total is rounded before subtracting, so tenths summed in doubles leave
            // no tiny remainder. A line received beyond its quantity adds 0, not a negative.
            addTo(f.onOrder, std::max(0.0, ordered.value_or(0.0) - Database::round4(taken)));
        }
        // (k + 1) % 3 sale-order lines: none for k = 2, 5, 8 and 11, whose allocated sum stays
        // Null.
        for (int l = 0; l < (k + 1) % 3; ++l) {
            const int line = ++soLine;
            const double ordered = (next(70) + 1) / 10.0;
            ok = ok && insert(db(), "OrderDetail", {{"InvDetKey", line}, {"ProductKey", k}, {"Quantity", ordered},
                                                    {"UnitPrice", 3.0}});
            double taken = 0;
            for (int r = next(3); r > 0; --r) {
                const double q = (next(40) + 1) / 10.0;
                taken += q;
                sell(k, line, q, (next(20) + 1) / 2.0);
            }
            // As for on order: an over-invoiced line adds 0 to allocated.
            addTo(f.allocated, std::max(0.0, ordered - Database::round4(taken)));
        }
        // Even products also get a receipt without an order line, and products with k % 3 == 1 a
        // sale of 0.3 without one. These count in stock but in no open quantity.
        if (k % 2 == 0)
            receive(k, noLine, (next(5) + 1) / 10.0, 2.0);
        if (k % 3 == 1)
            sell(k, noLine, 0.3, 1.5);
    }
    // Key 99 has no Product row. Its lines must not make a row in any of the views checked below.
    receive(99, noLine, 7.0, 1.0);
    sell(99, noLine, 3.0, 1.0);
    // Any failed insert leaves ok false and stops the test before the views are read.
    ASSERT_TRUE(ok) << errorText();

    // An empty expectation requires Null. Otherwise the value must be non-null and within 1e-9.
    const auto expectFigure = [](const QVariant& actual, const std::optional<double>& expected, const char* what) {
        SCOPED_TRACE(what);
        if (!expected) {
            EXPECT_TRUE(actual.isNull()) << actual.toString().toStdString();
            return;
        }
        ASSERT_FALSE(actual.isNull());
        EXPECT_NEAR(actual.toDouble(), *expected, 1e-9);
    };
    const auto rounded = [](const std::optional<double>& v) {
        return v ? std::optional<double>(Database::round4(*v)) : std::nullopt;
    };
    // Null when the second factor is Null. A missing first factor, such as the cost of product 5
    // or 10, counts as 0, so its amount is 0, not Null.
    const auto times = [](const std::optional<double>& a, const std::optional<double>& b) {
        return b ? std::optional<double>(a.value_or(0.0) * *b) : std::nullopt;
    };

    int rows = 0;
    auto inv = db().query(QStringLiteral("SELECT ProductKey, OnHand, Sum_Paid, Sum_Sale, CostValue, OnOrde, sAllocated, "
                                         "SalesValue FROM InvReport ORDER BY ProductKey"));
    ASSERT_TRUE(inv) << errorText();
    while (inv->next()) {
        ++rows;
        const int k = inv->value(0).toInt();
        SCOPED_TRACE("InvReport P" + std::to_string(k));
        ASSERT_TRUE(products.count(k));
        const ProductFigures& f = products[k];
        // InvReport applies the product-list flags to the unrounded sums and rounds the difference
        // once. For a non-stock, non-depleting product such as 9 this gives 0.
        const double onHand = Database::round4((f.nonStock ? 0.0 : f.received.value_or(0.0))
                                               - (f.nonDepleting ? 0.0 : f.sold.value_or(0.0)));
        expectFigure(inv->value(1), onHand, "OnHand");
        expectFigure(inv->value(2), rounded(f.receivedCost), "Sum_Paid");
        expectFigure(inv->value(3), rounded(f.soldValue), "Sum_Sale");
        // A missing cost counts 0, so CostValue is 0 even for stock on hand.
        expectFigure(inv->value(4), f.cost.value_or(0.0) * onHand, "CostValue");
        expectFigure(inv->value(5), rounded(f.onOrder), "OnOrde");
        expectFigure(inv->value(6), rounded(f.allocated), "sAllocated");
        expectFigure(inv->value(7), f.price.value_or(0.0) * onHand, "SalesValue");
    }
    // Exactly the twelve products; product 99 makes no row.
    EXPECT_EQ(rows, 12);

    // The product list's and the stock check's views: on hand by the list's
    // rule and the four sums it is made of.
    for (const char* view : {"Stock", "ProdOnHand"}) {
        // Stock names its key CustomerKey and on hand On_Hand, while ProdOnHand names them
        // ProductKey and OnHand.
        const bool list = QByteArray(view) == "Stock";
        auto stock = db().query(QStringLiteral("SELECT %1, %2, Sum_ToDayReceiv, Sum_Paid, Sum_Quantity, Sum_Sale "
                                               "FROM %3")
                                    .arg(list ? QStringLiteral("CustomerKey") : QStringLiteral("ProductKey"),
                                         list ? QStringLiteral("On_Hand") : QStringLiteral("OnHand"),
                                         QLatin1String(view)));
        ASSERT_TRUE(stock) << errorText();
        rows = 0;
        while (stock->next()) {
            ++rows;
            const int k = stock->value(0).toInt();
            SCOPED_TRACE(std::string(view) + " P" + std::to_string(k));
            ASSERT_TRUE(products.count(k));
            const ProductFigures& f = products[k];
            // Here each sum is rounded before the subtraction and the difference rounded again,
            // unlike InvReport's single rounding.
            expectFigure(stock->value(1),
                         Database::round4((f.nonStock ? 0.0 : rounded(f.received).value_or(0.0))
                                          - (f.nonDepleting ? 0.0 : rounded(f.sold).value_or(0.0))),
                         "on hand");
            expectFigure(stock->value(2), rounded(f.received), "Sum_ToDayReceiv");
            expectFigure(stock->value(3), rounded(f.receivedCost), "Sum_Paid");
            expectFigure(stock->value(4), rounded(f.sold), "Sum_Quantity");
            expectFigure(stock->value(5), rounded(f.soldValue), "Sum_Sale");
        }
        EXPECT_EQ(rows, 12);
    }

    auto reorder = db().query(QStringLiteral("SELECT ProductCode, OnHand, OnOrdered, Reorder, ReorderAmount, Overstock, "
                                             "OverstockAmount, Tax FROM ReorderReport ORDER BY ProductCode"));
    ASSERT_TRUE(reorder) << errorText();
    rows = 0;
    while (reorder->next()) {
        ++rows;
        // Reads the key back from the code, e.g. "P07" → "07" → 7.
        const int k = reorder->value(0).toString().mid(1).toInt();
        SCOPED_TRACE("ReorderReport P" + std::to_string(k));
        ASSERT_TRUE(products.count(k));
        const ProductFigures& f = products[k];
        // No product list rule here: what came in less what went out.
        const double onHand = Database::round4(f.received.value_or(0.0) - f.sold.value_or(0.0));
        // ReorderReport applies no product-list flags. With the fixture's P1 this is 12 − 5 = 7 on
        // hand and 3 on order.
        const double onOrder = Database::round4(f.onOrder.value_or(0.0));
        // Target less what came in, plus what went out, less what is on order, e.g. 30 − 12 + 5 −
        // 3 = 20. It is Null only for product 7, which has no target.
        const std::optional<double> toOrder =
            f.target ? rounded(*f.target - f.received.value_or(0.0) + f.sold.value_or(0.0) - onOrder) : std::nullopt;
        // Null for products 6 and 12, which have no MaxQuantity.
        const std::optional<double> overstock = f.maxQuantity ? rounded(onHand - *f.maxQuantity) : std::nullopt;
        expectFigure(reorder->value(1), onHand, "OnHand");
        expectFigure(reorder->value(2), onOrder, "OnOrdered");
        expectFigure(reorder->value(3), toOrder, "Reorder");
        expectFigure(reorder->value(4), times(f.cost, toOrder), "ReorderAmount");
        expectFigure(reorder->value(5), overstock, "Overstock");
        expectFigure(reorder->value(6), times(f.cost, overstock), "OverstockAmount");
        EXPECT_EQ(reorder->value(7).toString(), f.taxPo ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    EXPECT_EQ(rows, 12);
}

// A payment row counts for a view only when its kind word matches in exact case. This must hold on
// both engines, whatever the SQLite or PostgreSQL defaults for text comparison.
TEST_P(ViewsTest, KindWordsAreComparedExactlyOnBothEngines)
{
    const struct {
        const char* view;
        const char* table;
        const char* kind;
    } cases[] = {
        {"PaymentDetaili", "PaymentDetail", "Invoice"},      {"PaymentDetailO", "PaymentDetail", "Order"},
        {"PaymentDetailVenO", "PaymentDetailVen", "POrder"}, {"PaymentDetailVenR", "PaymentDetailVen", "Receive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        const QString kind = QString::fromLatin1(c.kind);
        // Emptied first, so each view sees only the three rows inserted next.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table))));
        // The amounts 1, 2 and 4 make each wrongly matched row show in the sum. For example, 3
        // would mean the lower-case row was counted too.
        ASSERT_TRUE(insert(db(), c.table, {{"Payment", kind}, {"InvKey", 1}, {"PaidAmount", 1.0}}));
        ASSERT_TRUE(insert(db(), c.table, {{"Payment", kind.toLower()}, {"InvKey", 1}, {"PaidAmount", 2.0}}));
        ASSERT_TRUE(insert(db(), c.table, {{"Payment", kind.toUpper()}, {"InvKey", 1}, {"PaidAmount", 4.0}}));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(PaidAmount) FROM %1 WHERE InvKey = 1")
                                  .arg(QLatin1String(c.view))).toDouble(),
                  1.0);
    }
    // And so in what reads them.
    ASSERT_TRUE(insert(db(), "Invoice", {{"InvKey", 1}, {"InvNomer", "IN-1"}, {"Total", 10.0}}));
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM PaymentDetail")));
    ASSERT_TRUE(insert(db(), "PaymentDetail", {{"Payment", "Invoice"}, {"InvKey", 1}, {"PaidAmount", 3.0}}));
    ASSERT_TRUE(insert(db(), "PaymentDetail", {{"Payment", "invoice"}, {"InvKey", 1}, {"PaidAmount", 5.0}}));
    // Total 10 less only the exact-case row's 3 gives 7. The "invoice" row's 5 is left out here
    // too.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT BalanceDue FROM InvPay WHERE InvKey = 1")).toDouble(), 7.0);
}

TEST_P(ViewsTest, OneRoundingOnBothEnginesAndInTheProgram)
{
    struct Case {
        double in;
        double out;
    };
    // Each input with the one result the program and both engines must give at four decimals.
    const Case cases[] = {
        {-6.314149999999998, -6.3141}, // PostgreSQL's numeric cast made this -6.3142
        {6.31415, 6.3142},             // a tie goes away from zero
        {-6.31415, -6.3142},
        {0.30000000000000004, 0.3},
        {-0.00004, 0.0},               // and never a -0
        {1234567.12345, 1234567.1235},
        {2.00005, 2.0001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // Database::round4 is the program's own rounding, which the stock test above also uses for
        // its expected figures.
        const double inProgram = Database::round4(c.in);
        // The views' rounding: the program's round4 on PostgreSQL, the built-in round on SQLite.
        const double inView =
            db().scalar(isPg() ? QStringLiteral("SELECT round4(?)") : QStringLiteral("SELECT round(?, 4) + 0.0"), {c.in})
                .toDouble();
        // All three sides must agree exactly. If SQLite's round yields −0.0, the added 0.0 gives
        // +0.0 under IEEE addition, which the signbit check requires.
        EXPECT_EQ(inProgram, inView);
        EXPECT_EQ(inView, c.out);
        EXPECT_EQ(std::signbit(inView), std::signbit(c.out));
    }
}

TEST_P(ViewsTest, OnTheServerAPaymentsRowsAreReadOnceForBothItsFigures)
{
    // Skipped on SQLite, which has no plan to inspect for this.
    if (!isPg())
        GTEST_SKIP() << "SQLite has no read that gives two sums of a record's rows";
    ASSERT_TRUE(insertFixture(db())) << errorText();
    // The applied amount and the balance, as the payment lists and a card read them.
    for (const auto& [view, rows] : {std::pair{"PaymentApply", "paymentdetail"}, {"PaymentAppVen", "paymentdetailven"}}) {
        SCOPED_TRACE(view);
        // The plan of the lookup a payment card makes: one payment by key, reading both its
        // applied sum and its balance.
        const QStringList plan = postgresPlan(
            db(), QStringLiteral("SELECT ApplyAmount, BalanceDue FROM %1 WHERE InvKey = ?").arg(QLatin1String(view)), {1});
        // Every scan of the rows, whatever alias the plan gives it (a second
        // one of the same alias is x_1).
        const QRegularExpression readsRows(QStringLiteral("\\bon %1\\b").arg(QLatin1String(rows)));
        // The \b after the table name keeps "on paymentdetail" from matching "on
        // paymentdetailven". Exactly one matching line means the rows are scanned once for both
        // figures.
        EXPECT_EQ(plan.filter(readsRows).size(), 1) << plan.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(ViewsTest, AUsersOwnViewOverOneOfOursIsNeverDroppedAlong)
{
    if (!isPg())
        GTEST_SKIP() << "SQLite drops no reader along with a view";
    // A view made outside ViewDefinitions that reads Stock.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE VIEW MyStock AS SELECT CustomNomer, On_Hand FROM Stock")));
    db().clearErrors();
    // Recreating Stock would have to drop MyStock, so recreate() refuses and fails.
    EXPECT_FALSE(ViewDefinitions::recreate(db(), QStringLiteral("Stock")));
    ASSERT_FALSE(db().errors().isEmpty());
    // The error names the blocking view and what it reads, in lower case.
    EXPECT_TRUE(db().errors().last().description.contains(QStringLiteral("mystock (reads stock)")))
        << errorText();
    // MyStock survives the refused recreate and still answers.
    EXPECT_TRUE(db().query(QStringLiteral("SELECT * FROM MyStock")).has_value());
}

// Runs every ViewsTest case once on SQLite and once on PostgreSQL.
INSTANTIATE_ON_BOTH_ENGINES(ViewsTest);

// Checks the definitions alone, without a database.
TEST(ViewDefinitionsTest, FortyViewsEachAfterWhatItReads)
{
    const QStringList names = ViewDefinitions::names();
    EXPECT_EQ(names.size(), 40);
    QSet<QString> seen;
    for (const ViewDefinition& v : ViewDefinitions::all()) {
        // Names are compared in lower case, so two views differing only in case also count as
        // twice.
        EXPECT_FALSE(seen.contains(v.name.toLower())) << "twice: " << v.name.toStdString();
        for (const QString& dep : v.dependsOn) {
            // all() lists each view after every view it reads, so creating them in that order
            // never meets a missing view.
            EXPECT_TRUE(seen.contains(dep.toLower())) << v.name.toStdString() << " before " << dep.toStdString();
            // What a view reads is named in its SQL, and nothing else of ours is.
            EXPECT_TRUE(v.select.contains(dep)) << v.name.toStdString() << " / " << dep.toStdString();
            // An empty sqliteSelect means there is no SQLite-only form to check.
            if (!v.sqliteSelect.isEmpty()) {
                EXPECT_TRUE(v.sqliteSelect.contains(dep)) << v.name.toStdString() << " / " << dep.toStdString();
            }
        }
        // A view name of ours, between spaces, in either SQL text must be a declared dependency.
        // An empty sqliteSelect contains none.
        for (const QString& other : names) {
            if (!v.dependsOn.contains(other) && other != v.name) {
                for (const QString& select : {v.select, v.sqliteSelect})
                    EXPECT_FALSE(select.contains(QStringLiteral(" ") + other + QStringLiteral(" ")))
                        << v.name.toStdString() << " reads " << other.toStdString();
            }
        }
        seen.insert(v.name.toLower());
    }
    EXPECT_TRUE(names.contains(QStringLiteral("OnOrder")));
    EXPECT_TRUE(names.contains(QStringLiteral("OnOrder2")));
    // find() matches a name in any case. CustomerBalance reads only tables, so it has no
    // dependencies.
    EXPECT_TRUE(ViewDefinitions::find(QStringLiteral("CUSTOMERBALANCE"))->dependsOn.isEmpty());
    // dependents() returns the direct readers of a view in this exact order: the two views that
    // read the Order-kind and Invoice-kind payment rows.
    EXPECT_EQ(ViewDefinitions::dependents(QStringLiteral("PaymentDetailO")),
              (QStringList{QStringLiteral("OrderSale"), QStringLiteral("SOrderReport")}));
    EXPECT_EQ(ViewDefinitions::dependents(QStringLiteral("PaymentDetaili")),
              (QStringList{QStringLiteral("InvPay"), QStringLiteral("InvPay0")}));
}

} // namespace
