/*
 * Holds the fixed catalogue of report kinds. Each kind's column table is built by table(), which
 * puts a Null "Nothing" entry at index 0 ahead of the listed columns, so column indices and each
 * kind's placeholder count from 1. makeKinds() assembles the seventeen kinds, and all() keeps them
 * in a function-local static that find(), listTexts() and isPaymentKind() read. Several kinds
 * share a table and a view: three read InvPay with the invoice columns and two read ReorderReport
 * with the reorder columns. operators() maps a column type to the comparison choices a filter
 * offers.
 */
#include "reports/reportkind.h"

namespace {

using T = ReportColumnType;

// One column as written in the tables below: Latin-1 literals for caption and field, the type, and
// a width in characters that the layout later scales by font size.
struct Entry {
    const char* caption;
    const char* field;
    T type;
    int width;
};

// Copies the entries after the fixed "Nothing" entry, keeping their order, so an entry's position
// here plus one is its index in the result; an empty list yields only "Nothing".
QList<ReportColumn> table(std::initializer_list<Entry> entries)
{
    // Entry 0 has an empty field and width 0, so nothing built from it names a view column.
    QList<ReportColumn> columns{{QStringLiteral("Nothing"), QString(), T::Null, 0}};
    for (const Entry& e : entries)
        columns.append({QString::fromLatin1(e.caption), QString::fromLatin1(e.field), e.type, e.width});
    return columns;
}

// Index 5 of this table, the Inventory kind's placeholder, is On Hand, a Num column.
QList<ReportColumn> inventory()
{
    return table({{"Location", "StorageLoc", T::Str, 20},
                  {"Group", "KeyCode", T::Str, 20},
                  {"Product Code", "ProductCode", T::Str, 20},
                  {"Product Description", "InvDescription", T::Str, 30},
                  {"On Hand", "OnHand", T::Num, 10},
                  {"Allocated", "sAllocated", T::Num, 10},
                  // Six letters: the column name the view gives.
                  {"On Order", "OnOrde", T::Num, 10},
                  {"Cost", "YourCost", T::Num2, 10},
                  {"Cost Value", "CostValue", T::Num2, 11},
                  {"Sales Price", "SalesPrice", T::Num2, 10},
                  {"Sales Value", "SalesValue", T::Num2, 11},
                  {"Edited by User", "UserName", T::Str, 20},
                  {"Date Last Edit", "DateEdit", T::Date, 20}});
}

// Index 5 here is Received (ToDayReceiv, Num), the Receiving Report's placeholder; vendor, order
// and receiving numbers are Str2 rather than Str.
QList<ReportColumn> receiving()
{
    return table({{"Product Code", "ProductCode", T::Str, 20},
                  {"Product Description", "Description", T::Str, 30},
                  {"Ordered", "Quantity", T::Num, 10},
                  {"Price POrder", "UnitPrice", T::Num2, 10},
                  {"Received", "ToDayReceiv", T::Num, 10},
                  {"Cost", "Costs", T::Num2, 10},
                  {"Receiv.Price", "ReceivPrice", T::Num2, 10},
                  {"Vendor #", "VendorNomer", T::Str2, 10},
                  {"Vendor Name", "CompanyName", T::Str, 30},
                  {"POrder #", "POrdNomer", T::Str2, 15},
                  {"Date", "DateReceived", T::Date, 10},
                  {"Location", "StorageLoc", T::Str2, 20},
                  {"Product Group", "KeyCode", T::Str, 20},
                  {"Receiving #", "ReceiverNomer", T::Str2, 15},
                  {"Received Value", "ReceivValue", T::Num2, 11},
                  {"ReceivGroup", "ReceivGroup", T::Str2, 10},
                  {"Serial #", "Serial", T::Str2, 20}});
}

// Index 5, the placeholder, is Quantity; Extention and Taxable are spelt as the view's columns and
// reach the query unchanged.
QList<ReportColumn> sales()
{
    return table({{"Location", "StorageLoc", T::Str2, 20},
                  {"Group", "KeyCode", T::Str2, 20},
                  {"Product Code", "ProductCode", T::Str, 20},
                  {"Product Description", "Description", T::Str, 30},
                  {"Quantity", "Quantity", T::Num, 10},
                  {"UnitPrice", "UnitPrice", T::Num2, 10},
                  {"Extention", "Extention", T::Num2, 11},
                  {"Tax.", "Taxable", T::Str, 4},
                  {"Invoice #", "InvNomer", T::Str2, 15},
                  {"Date", "Date", T::Date, 10},
                  {"Customer #", "CustomNomer", T::Str, 10},
                  {"Customer Name", "CompanyName", T::Str, 20},
                  {"Serial #", "Serial", T::Str2, 20},
                  {"Discount %", "DiscountProc", T::Num2, 10},
                  {"Disc.Price", "DiscountPrice", T::Num2, 10},
                  {"Disc.Exten", "DiscountExtention", T::Num2, 10},
                  {"Sales person", "Salesperson", T::Str2, 20}});
}

// The Sale Order kind's placeholder 6 counts past Date at index 5 to Discount, the first Num2
// column.
QList<ReportColumn> saleOrder()
{
    return table({{"SOrder Group", "KeyCode", T::Str, 20},
                  {"SOrder #", "InvNomer", T::Str2, 15},
                  {"Customer #", "CustomNomer", T::Str2, 10},
                  {"Customer Name", "CompanyName", T::Str, 20},
                  {"Date", "Date", T::Date, 10},
                  {"Discount", "Discount", T::Num2, 10},
                  {"Tax", "Tax", T::Num2, 10},
                  {"Shipping", "Shipping", T::Num2, 10},
                  {"Sub Total", "SubTotal", T::Num2, 11},
                  {"Total", "Total", T::Num2, 11},
                  {"Balance Due", "BalanceDue", T::Num2, 11},
                  {"Paid", "Paid", T::Num2, 11},
                  {"Sold", "Sold", T::Num2, 11},
                  {"Tax2", "Tax2", T::Num2, 10},
                  {"Edited by User", "UserName", T::Str, 20},
                  {"Date Last Edit", "DateEdit", T::Date, 20}});
}

// Placeholder 7 is Discount here because Date Required adds a column before it.
QList<ReportColumn> purchaseOrder()
{
    return table({{"POrder Group", "KeyCode", T::Str, 20},
                  {"POrder #", "InvNomer", T::Str2, 15},
                  {"Vendor #", "CustomNomer", T::Str2, 10},
                  {"Vendor Name", "CompanyName", T::Str, 20},
                  {"Date", "Date", T::Date, 10},
                  {"Date Required", "DateRequired", T::Date, 12},
                  {"Discount", "Discount", T::Num2, 10},
                  {"Tax", "Tax", T::Num2, 10},
                  {"Shipping", "Shipping", T::Num2, 10},
                  {"Sub Total", "SubTotal", T::Num2, 11},
                  {"Total", "Total", T::Num2, 11},
                  {"Balance Due", "BalanceDue", T::Num2, 11},
                  {"Paid", "Paid", T::Num2, 11},
                  {"Received", "Received", T::Num2, 11},
                  {"Tax2", "Tax2", T::Num2, 10},
                  {"Edited by User", "UserName", T::Str, 20},
                  {"Date Last Edit", "DateEdit", T::Date, 20}});
}

// Matches sales() in its first seven entries, captions, fields and types alike, so placeholder 5
// is again Quantity.
QList<ReportColumn> purchaseProduct()
{
    return table({{"Location", "StorageLoc", T::Str2, 20},
                  {"Group", "KeyCode", T::Str2, 20},
                  {"Product Code", "ProductCode", T::Str, 20},
                  {"Product Description", "Description", T::Str, 30},
                  {"Quantity", "Quantity", T::Num, 10},
                  {"UnitPrice", "UnitPrice", T::Num2, 10},
                  {"Extention", "Extention", T::Num2, 11},
                  {"Tax", "Taxable", T::Str, 4},
                  {"POrder #", "POrdNomer", T::Str2, 15},
                  {"Date", "Date", T::Date, 10},
                  {"Vendor #", "VendorNomer", T::Str2, 10},
                  {"Vendor Name", "CompanyName", T::Str, 20},
                  {"Received", "ToDayReceiv", T::Num, 10}});
}

// Used by both the Reorder and Overstock kinds, which therefore read the same view with the same
// columns; placeholder 7 is Cost.
QList<ReportColumn> reorder()
{
    return table({{"Location", "StorageLoc", T::Str2, 20},
                  {"Group", "KeyCode", T::Str2, 20},
                  {"Product Code", "ProductCode", T::Str, 20},
                  {"Invoice Product Description", "InvDescription", T::Str, 30},
                  {"POrder Product Description", "PODescription", T::Str, 30},
                  {"Preferred Vendor", "PrefVendor", T::Str, 20},
                  {"Cost", "YourCost", T::Num2, 10},
                  {"Reorder", "Reorder", T::Num, 10},
                  {"Overstock", "Overstock", T::Num, 10},
                  {"On Hand", "OnHand", T::Num, 10},
                  {"On Ordered", "OnOrdered", T::Num, 10},
                  {"Min Quantity", "MinQuantity", T::Num, 10},
                  {"Max Quantity", "MaxQuantity", T::Num, 10},
                  {"Target", "TargetQuantity", T::Num, 10},
                  {"Tax", "Tax", T::Str, 4},
                  {"Reord.Amount", "ReorderAmount", T::Num2, 12},
                  {"Over.Amount", "OverstockAmount", T::Num2, 12}});
}

// Placeholder 7 is Discount, after Date Received at index 6.
QList<ReportColumn> receivingList()
{
    return table({{"Rec.Group", "KeyCode", T::Str2, 20},
                  {"Rec.List #", "ReceiverNomer", T::Str2, 15},
                  {"Vendor #", "VendorNomer", T::Str2, 10},
                  {"Vendor Name", "CompanyName", T::Str, 20},
                  {"Date", "Date", T::Date, 10},
                  {"Date Received", "DateReceived", T::Date, 12},
                  {"Discount", "Discount", T::Num2, 10},
                  {"Tax", "Tax", T::Num2, 10},
                  {"Shipping", "Shipping", T::Num2, 10},
                  {"Sub Total", "SubTotal", T::Num2, 11},
                  {"Total", "Total", T::Num2, 11},
                  {"Balance Due", "BalanceDue", T::Num2, 11},
                  {"Paid", "Paid", T::Num2, 11},
                  {"Vendor Invoice", "VendorInv", T::Str, 15},
                  {"Vendor Group", "VendGroup", T::Str, 10},
                  {"POrder #", "POrdNomer", T::Str2, 15},
                  {"POrder Total", "POTotal", T::Num2, 11},
                  {"POrder Date", "PODate", T::Date, 12},
                  {"Date Required", "DateRequired", T::Date, 12},
                  {"Edited by User", "UserName", T::Str, 20},
                  {"Date Last Edit", "DateEdit", T::Date, 20}});
}

// Backs three kinds (Invoice, Accounts Receivable, Tax) on view InvPay; placeholder 8 is Discount,
// after Sales Order # at 7. TaxRate and TaxRate2 are Num, so they get the plain numeric format
// while the tax amounts are Num2.
QList<ReportColumn> invoice()
{
    return table({{"Invoice Group", "KeyCode", T::Str2, 20},
                  {"Invoice #", "InvNomer", T::Str2, 15},
                  {"Customer #", "CustomNomer", T::Str2, 10},
                  {"Customer Name", "CompanyName", T::Str, 20},
                  {"Custom Group", "CustGroup", T::Str2, 10},
                  {"Date", "Date", T::Date, 10},
                  {"Sales Order #", "OrdNomer", T::Str2, 10},
                  {"Discount", "Discount", T::Num2, 10},
                  {"Tax Rate%", "TaxRate", T::Num, 10},
                  {"Tax Amount", "Tax", T::Num2, 10},
                  {"Shipping", "Shipping", T::Num2, 10},
                  {"Sub Total", "SubTotal", T::Num2, 11},
                  {"Total", "Total", T::Num2, 11},
                  {"Balance Due", "BalanceDue", T::Num2, 11},
                  {"Paid", "Paid", T::Num2, 11},
                  {"Tax2 Rate%", "TaxRate2", T::Num, 10},
                  {"Tax2 Amount", "Tax2", T::Num2, 10},
                  {"Edited by User", "UserName", T::Str, 20},
                  {"Date Last Edit", "DateEdit", T::Date, 20}});
}

// The vendor flag changes the number column's caption and field (VendorNomer or CustomNomer) and
// the name caption; CompanyName and every other entry stay the same, and placeholder 7 is Applied
// Total.
QList<ReportColumn> payment(bool vendor)
{
    return table({{"Payment Group", "KeyCode", T::Str2, 20},
                  {"Payment #", "InvNomer", T::Str2, 15},
                  {vendor ? "Vendor #" : "Customer #", vendor ? "VendorNomer" : "CustomNomer", T::Str, 10},
                  {vendor ? "Vendor Name" : "Customer Name", "CompanyName", T::Str, 20},
                  {"Date", "Date", T::Date, 10},
                  {"Date Paid", "DatePaid", T::Date, 10},
                  {"Applied Total", "ApplyAmount", T::Num2, 11},
                  {"Paid Amount", "Total", T::Num2, 11},
                  {"Deposit", "Deposit", T::Num2, 10},
                  {"Payment Kind", "PaymentKind", T::Str, 20},
                  {"Balance Due", "BalanceDue", T::Num2, 11},
                  {"Edited by User", "UserName", T::Str, 20},
                  {"Date Last Edit", "DateEdit", T::Date, 20}});
}

// The vendor view names the vendor number CustomNomer too: only captions differ.
QList<ReportColumn> balance(bool vendor)
{
    // Placeholder 7 of both balance kinds is Balance (BalanceDue, Num2).
    return table({{"Group", "KeyCode", T::Str2, 20},
                  {vendor ? "Vendor #" : "Customer #", "CustomNomer", T::Str2, 10},
                  {vendor ? "Vendor Name" : "Customer Name", "CompanyName", T::Str, 30},
                  {"Phone", "Phone1", T::Str2, 15},
                  {vendor ? "Sum Receiving" : "Sum Invoices", "Sum_Total", T::Num2, 12},
                  {"Sum Paid", "Sum_PaidAmount", T::Num2, 12},
                  {"Balance", "BalanceDue", T::Num2, 11},
                  {"Billing Address 1", "BillingAddress1", T::Str, 20},
                  {"Billing Address 2", "BillingAddress2", T::Str, 20},
                  {"Billing Address 3", "BillingAddress3", T::Str, 20},
                  {"Billing Address 4", "BillingAddress4", T::Str, 20},
                  {"E-mail", "Email", T::Str, 20},
                  {"Type", "Type", T::Str, 10},
                  {"Payment Term", "PaymentTerm", T::Str2, 30},
                  {"Edited by User", "UserName", T::Str, 20},
                  {"Date Last Edit", "DateEdit", T::Date, 20},
                  {"Web", "Web", T::Str, 20}});
}

// Placeholder 5 is Quantity; Discount reads DiscProduct here, not the Discount column of the order
// tables.
QList<ReportColumn> profit()
{
    return table({{"Location", "StorageLoc", T::Str2, 20},
                  {"Group", "KeyCode", T::Str2, 20},
                  {"Product Code", "ProductCode", T::Str, 20},
                  {"Product Description", "Description", T::Str, 30},
                  {"Quantity", "Quantity", T::Num, 10},
                  {"Invoice Price", "UnitPrice", T::Num2, 10},
                  {"Discount", "DiscProduct", T::Num2, 10},
                  {"Real Sales Pr.", "SalesReal", T::Num2, 11},
                  {"Invoice #", "InvNomer", T::Str2, 15},
                  {"Date", "Date", T::Date, 10},
                  {"Invoice Group", "InvGroup", T::Str2, 10},
                  {"Customer #", "CustomNomer", T::Str2, 10},
                  {"Customer Name", "CompanyName", T::Str, 20},
                  {"Cust. Group", "CustGroup", T::Str2, 10},
                  {"Cost", "YourCost", T::Num2, 10},
                  {"Profit", "ProfitProduct", T::Num2, 11}});
}

// Builds the kinds in the order the list shows them; each table function call makes its own column
// list, so kinds that share a table each get one built for them.
QList<ReportKind> makeKinds()
{
    // Converts the Latin-1 literals and moves the column list into the kind; the last argument is
    // the placeholder index into that list.
    auto kind = [](const char* text, const char* title, const char* view, QList<ReportColumn> columns, int placeholder) {
        return ReportKind{QString::fromLatin1(text), QString::fromLatin1(title), QString::fromLatin1(view),
                          std::move(columns), placeholder};
    };
    // "Payment to vendors Report" has a lowercase v in its list text but not in its title;
    // isPaymentKind and find match the list text, so that spelling has to stay in step with them.
    return {
        kind("Inventory Report", "Inventory Report", "InvReport", inventory(), 5),
        kind("Receiving Report", "Receiving Report", "ReceivReport", receiving(), 5),
        kind("Sales Report", "Sales Report", "SalesReport", sales(), 5),
        kind("Sale Order Report", "Sale Order Report", "SOrderReport", saleOrder(), 6),
        kind("Purchase Order Report", "Purchase Order Report", "POrderPay", purchaseOrder(), 7),
        kind("Purchase Product Report", "Purchase Product Report", "POrderReport", purchaseProduct(), 5),
        kind("Reorder Report", "Reorder Report", "ReorderReport", reorder(), 7),
        kind("Overstock Report", "Overstock Report", "ReorderReport", reorder(), 7),
        kind("Receiving List Report", "Receiving List Report", "ReceivListReport", receivingList(), 7),
        kind("Invoice Report", "Invoice Report", "InvPay", invoice(), 8),
        kind("Payment Report", "Payment Report", "PaymentApply", payment(false), 7),
        kind("Payment to vendors Report", "Payment to Vendors Report", "PaymentAppVen", payment(true), 7),
        kind("Accounts Receivable", "Accounts Receivable", "InvPay", invoice(), 8),
        kind("Customers Balance Report", "Customers Balance Report", "CustomerBalance", balance(false), 7),
        kind("Vendors Balance Report", "Vendors Balance Report", "VendorBalance", balance(true), 7),
        kind("Profit Report", "Profit Report", "Profit", profit(), 5),
        kind("Tax Report", "Tax Report", "InvPay", invoice(), 8),
    };
}

}

const QList<ReportKind>& ReportKind::all()
{
    // Built once on the first call, with the language's thread-safe static initialization; find
    // returns pointers into this list, which stay valid for the rest of the program.
    static const QList<ReportKind> kinds = makeKinds();
    return kinds;
}

bool ReportKind::isPaymentKind(const QString& listText)
{
    // Exact, case-sensitive comparison against the two list texts.
    return listText == QLatin1String("Payment Report") || listText == QLatin1String("Payment to vendors Report");
}

// Keeps list order; with hidePayment it drops exactly the two kinds isPaymentKind names, so 17
// texts become 15.
QStringList ReportKind::listTexts(bool hidePayment)
{
    QStringList texts;
    for (const ReportKind& k : all())
        if (!hidePayment || !isPaymentKind(k.listText))
            texts << k.listText;
    return texts;
}

// Linear search in list order; every list text is distinct, so at most one kind matches.
const ReportKind* ReportKind::find(const QString& listText)
{
    for (const ReportKind& k : all())
        if (k.listText == listText)
            return &k;
    return nullptr;
}

QStringList ReportKind::operators(ReportColumnType type)
{
    // Null returns an empty list and both text types share one set; the numeric and date types
    // break out of the switch into the comparison set below, as does any value outside the enum.
    switch (type) {
    case T::Null:
        return {};
    case T::Str:
    case T::Str2:
        return {QStringLiteral("All"), QStringLiteral("Like"), QStringLiteral("="), QStringLiteral("From")};
    case T::Num:
    case T::Num2:
    case T::Date:
        break;
    }
    // Six choices for numbers and dates; "Like" is offered only for text.
    return {QStringLiteral("All"), QStringLiteral(">"), QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<>"),
            QStringLiteral("From")};
}
