/*
 * Builds the EditorConfig that describes a purchase order to the shared document editor: which
 * header box binds to which column and label, the captions by label index, the line grid's columns
 * and number formats, and how a line or the vendor is filled when a product or party is typed or
 * picked. make assembles all of these into one value. The anonymous helpers build fresh lists on
 * every call, so each config gets its own. shipToFromCompany is stored as the newHeader hook, for
 * the editor to copy the company's shipping address into the four ship-to columns.
 */
#include "documents/purchase/purchaseorderconfig.h"
#include "app/util/numberformats.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/util/conversions.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/queryrow.h"

namespace {

using F = BoxBinding::Format;

// Wraps a plain literal as a QString, which keeps the tables below short.
QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// Each entry is box index, column, label index, then whether the box is locked (the window makes
// locked boxes read-only) and an optional format. Boxes 6–8 reuse label 5, so only box 5 shows the
// "Ship to" caption. Vendor's label of -1 gives box 10 no label.
QList<BoxBinding> boxes()
{
    // Box 18 (the received sum) is not bound: the editor fills it.
    return {{0, s("POrdKey"), 6, true},
            {1, s("POrdNomer"), 1},
            {2, s("Salesperson"), 2},
            {3, s("Date"), 3, true},
            {4, s("Terms"), 4},
            {5, s("ShipTo1"), 5},
            {6, s("ShipTo2"), 5},
            {7, s("ShipTo3"), 5},
            {8, s("ShipTo4"), 5},
            {9, s("Notes"), 9},
            {10, s("Vendor"), -1, true},
            {11, s("DiscountProc"), 11},
            {12, s("Discount"), 12, false, F::Amount},
            {13, s("SubTotal"), 13, true, F::Amount},
            {14, s("Shipping"), 14, false, F::Amount},
            {15, s("TaxRate"), 15},
            {16, s("Tax"), 16, false, F::Amount},
            {17, s("Total"), 17, true, F::Amount},
            {19, s("BalanceDue"), 18, true, F::Amount},
            {20, s("Comments"), 20},
            {21, s("KeyCode"), 21},
            {22, s("Statement"), 22},
            {23, s("Tax2"), 23, false, F::Amount},
            {24, s("TaxRate2"), 24},
            {25, s("DateReceived"), 25, true},
            {26, s("DateRequired"), 26}};
}

// Keys are label indices: 0–26 for header boxes, 30–36 for grid captions in column order (the
// window reads caption 30 + column), and 118 for the received box 18.
QMap<int, QString> labels()
{
    return {{0, s("Vendor #:")},       {1, s("PO Number:")},      {2, s("Salesperson:")},  {3, s("Date:")},
            {4, s("Payment Terms:")},  {5, s("Ship to")},         {6, s("Purchase Order")}, {9, s("Reference:")},
            {11, s("Discount %")},     {12, s("Discount")},       {13, s("Sub Total")},    {14, s("Shipping")},
            {15, s("Tax Rate %:")},    {16, s("Tax:")},           {17, s("Total:")},       {18, s("Balance Due:")},
            {19, s("Paid &Amount:")},  {20, s("Comments:")},      {21, s("Group PO")},     {22, s("Notes:")},
            {23, s("Tax2:")},          {24, s("Tax2 Rate %:")},   {25, s("Date Received:")},
            {26, s("Expected Date:")}, {30, s("Product Code:")},  {31, s("Description:")}, {32, s("Tax:")},
            {33, s("Quantity:")},      {34, s("Price:")},         {35, s("Extention:")},   {36, s("Serial:")},
            {118, s("Received:")}};
}

QString orDefault(const QString& format)
{
    // An empty format falls back to a grouped, two-decimal pattern, so a session without price or
    // amount formats still shows cents.
    return format.isEmpty() ? s("###,##0.00") : format;
}

QList<LineColumn> grid(const NumberFormats& a)
{
    // The description column's width comes from the schema, so a typed description cannot outgrow
    // the POrderDetail column it is stored in.
    const int width = SchemaCatalogue::get().columnSize(s("POrderDetail"), s("Description"));
    // These captions only seed the grid; the window later replaces each with label 30 + column,
    // which match these texts by default.
    return {LineColumn::code(s("Product Code:"), 1800),
            LineColumn::description(s("Description:"), 3000, width),
            LineColumn::taxable(s("Tax:"), 500),
            LineColumn::number(s("Quantity"), s("Quantity:"), 1000),
            LineColumn::number(s("UnitPrice"), s("Price:"), 1000, orDefault(a.price)),
            LineColumn::number(s("Extention"), s("Extention:"), 1100, orDefault(a.amount))};
}

// A typed code and a picked product fill a line alike, from the product's
// purchase side: an order is priced at what the vendor charges.
ProductFill vendorSide()
{
    ProductFill f;
    // Each pair maps a product column to a line column, so ListPrice becomes the line's UnitPrice
    // and PODescription its Description.
    f.copy = {{s("ProductCode"), s("ProductCode")}, {s("PODescription"), s("Description")}, {s("ListPrice"), s("UnitPrice")}};
    f.taxableFrom = s("TaxPo");
    // A filled line starts at quantity 1.
    f.set = {{s("Quantity"), 1}};
    return f;
}

}

void PurchaseOrderConfig::shipToFromCompany(DocumentEditor& e)
{
    // The company with the lowest CompanyKey supplies the address. Columns are read back by
    // lower-case name.
    const QVariantMap company = QueryRow::first(e.database().query(
        s("SELECT ShippAddress1, ShippAddress2, ShippAddress3, ShippAddress4 FROM Company ORDER BY CompanyKey")));
    // Fills ShipTo1 to ShipTo4 from shippaddress1 to 4, passing each value through BlankToSpace
    // first.
    for (int i = 1; i <= 4; ++i)
        e.header().setValue(s("ShipTo%1").arg(i), BlankToSpace(company.value(s("shippaddress%1").arg(i))));
}

EditorConfig PurchaseOrderConfig::make(const NumberFormats& formats)
{
    EditorConfig c;
    c.kind = s("POrder");
    c.boxes = boxes();
    c.labels = labels();
    c.numericFrom = 1;
    c.numericTo = 17;
    // POrdNomer is kept on every line as well as POrdKey, and numberField below names it as the
    // column that takes the order's number.
    c.lineFields = {s("POrdKey"),   s("POrdDetKey"), s("ProductCode"), s("Description"), s("Taxable"),
                    s("Quantity"),  s("UnitPrice"),  s("Extention"),   s("ProductKey"),  s("POrdNomer")};
    c.lineColumns = grid(formats);
    // The first row of a new order starts with blank code and description and is marked taxable.
    c.firstLine = {{s("ProductCode"), s(" ")}, {s("Description"), s(" ")}, {s("Taxable"), s("Y")}};
    c.lines.numberField = s("POrdNomer");
    c.lines.typed = vendorSide();
    c.lines.picked = vendorSide();
    // A typed code that matches no product keeps the code but gets ProductKey -1, no description
    // and zero price, quantity and extension.
    c.lines.notFound = {{s("ProductKey"), -1}, {s("Description"), QString()}, {s("Taxable"), s("Y")},
                        {s("UnitPrice"), 0},   {s("Quantity"), 0},          {s("Extention"), 0}};
    c.lines.newItem = {{s("ProductKey"), -1}, {s("ProductCode"), s(" ")}, {s("Description"), s(" ")},
                       {s("Taxable"), s("Y")}};
    // A vendor chosen in the picker brings its salesperson and payment terms. A typed vendor
    // number brings only the salesperson.
    c.party.pickedCopy = {{s("Salesperson"), s("Salesperson")}, {s("PaymentTerm"), s("Terms")}};
    c.party.typedCopy = {{s("Salesperson"), s("Salesperson")}};
    c.party.commentsFlag = s("PrintNotesSt");
    // Names the product's cost column and the line's price column for the shared editor.
    c.productPrice = s("YourCost");
    c.linePrice = s("UnitPrice");
    c.newHeader = &PurchaseOrderConfig::shipToFromCompany;
    return c;
}
