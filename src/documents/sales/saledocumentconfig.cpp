/*
 * Builds the EditorConfig that lets the shared editor run a sale document: the header box
 * bindings, the label captions, the line grid, and the rules for filling lines and customer
 * fields. make() is the only entry point. The helpers in the unnamed namespace each return one
 * part, and make() joins them, choosing the detail table, the comments flag and the number caption
 * by whether the kind is "Order". The grid's captions are read from the label map just built, so
 * labels() must run before grid().
 */
#include "documents/sales/saledocumentconfig.h"
#include "app/util/numberformats.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"

namespace {

using F = BoxBinding::Format;

// Each entry binds a header box index to a header field. The third number matches a key of
// labels() (boxes 5 to 8 all share label 5 "Ship to:"), or is -1 for none. A true fourth value
// makes the window's box read-only, and an Amount format makes it right-aligned.
QList<BoxBinding> boxes()
{
    return {{0, QStringLiteral("InvKey"), -1, true},
            {1, QStringLiteral("InvNomer"), 1},
            {2, QStringLiteral("Salesperson"), 2},
            {3, QStringLiteral("Date"), 3, true},
            {4, QStringLiteral("Terms"), 4},
            {5, QStringLiteral("ShipTo1"), 5},
            {6, QStringLiteral("ShipTo2"), 5},
            {7, QStringLiteral("ShipTo3"), 5},
            {8, QStringLiteral("ShipTo4"), 5},
            {9, QStringLiteral("Notes"), 9},
            {10, QStringLiteral("Customer"), -1},
            {11, QStringLiteral("DiscountProc"), 11},
            {12, QStringLiteral("Discount"), 12, false, F::Amount},
            {13, QStringLiteral("SubTotal"), 13, true, F::Amount},
            {14, QStringLiteral("Shipping"), 14, false, F::Amount},
            {15, QStringLiteral("TaxRate"), 15},
            {16, QStringLiteral("Tax"), 16, false, F::Amount},
            {17, QStringLiteral("Total"), 17, true, F::Amount},
            {18, QStringLiteral("BalanceDue"), 18, true, F::Amount},
            {19, QStringLiteral("Comments"), 20},
            {20, QStringLiteral("KeyCode"), 21},
            {21, QStringLiteral("Statement"), 22},
            {22, QStringLiteral("OrdNomer"), -1, true},
            {23, QStringLiteral("Tax2"), 23, false, F::Amount},
            {24, QStringLiteral("TaxRate2"), 24}};
}

// Default captions by label index. Label 1 comes from numberCaption and label 6 is the kind
// itself. Keys 30 to 36 caption the grid columns, and SoldLabel (40) sits apart from the header
// range.
QMap<int, QString> labels(const QString& kind)
{
    return {{0, QStringLiteral("Customer:")},
            {1, SaleDocumentConfig::numberCaption(kind)},
            {2, QStringLiteral("Salesperson:")},
            {3, QStringLiteral("Date:")},
            {4, QStringLiteral("Payment Terms:")},
            {5, QStringLiteral("Ship to:")},
            {6, kind},
            {9, QStringLiteral("Reference:")},
            {11, QStringLiteral("Discount %")},
            {12, QStringLiteral("Discount")},
            {13, QStringLiteral("Sub Total")},
            {14, QStringLiteral("Shipping")},
            {15, QStringLiteral("Tax Rate %:")},
            {16, QStringLiteral("Tax:")},
            {17, QStringLiteral("Total:")},
            {18, QStringLiteral("Balance Due:")},
            {19, QStringLiteral("Paid Amount:")},
            {20, QStringLiteral("Comments:")},
            {21, QStringLiteral("Group:")},
            {22, QStringLiteral("Note:")},
            {23, QStringLiteral("Tax2:")},
            {24, QStringLiteral("Tax2 Rate %:")},
            {30, QStringLiteral("Product Code:")},
            {31, QStringLiteral("Description:")},
            {32, QStringLiteral("Tax:")},
            {33, QStringLiteral("Quantity:")},
            {34, QStringLiteral("Price:")},
            {35, QStringLiteral("Extention:")},
            {36, QStringLiteral("Serial:")},
            {SaleDocumentConfig::SoldLabel, QStringLiteral("Sold:")}};
}

// The twelve columns come in the same order as lineFields in make(), so a column index is a field
// index, as GridColumn relies on (code at 2, serial at 10). The description column is limited to
// the database's column size.
QList<LineColumn> grid(const QMap<int, QString>& captions, int descriptionSize, const NumberFormats& formats)
{
    const QString amount = formats.amountFormat();
    const QString price = formats.priceFormat();
    LineColumn serial;
    serial.field = QStringLiteral("Serial");
    serial.caption = captions.value(36);
    // The serial column starts hidden; InvoiceWindow::applyGrid shows it when the document's
    // "Serial #" option is on.
    serial.visible = false;
    return {LineColumn::hidden(QStringLiteral("InvKey")),
            LineColumn::hidden(QStringLiteral("InvDetKey")),
            LineColumn::code(captions.value(30), 1740),
            LineColumn::description(captions.value(31), 3200, descriptionSize),
            LineColumn::taxable(captions.value(32), 400),
            LineColumn::number(QStringLiteral("Quantity"), captions.value(33), 1000),
            LineColumn::number(QStringLiteral("UnitPrice"), captions.value(34), 1200, price),
            LineColumn::number(QStringLiteral("Extention"), captions.value(35), 1200, amount),
            LineColumn::hidden(QStringLiteral("ProductKey")),
            LineColumn::hidden(QStringLiteral("InvNomer")),
            serial,
            LineColumn::hidden(QStringLiteral("OrdDetKey"))};
}

// A single space in the code and description. make() uses it with a blank taxable mark for the
// first line and with "Y" for a line added by New Item.
QList<QPair<QString, QVariant>> blankLine(const QString& taxable)
{
    return {{QStringLiteral("ProductCode"), QStringLiteral(" ")},
            {QStringLiteral("Description"), QStringLiteral(" ")},
            {QStringLiteral("Taxable"), taxable}};
}

}

QString SaleDocumentConfig::numberCaption(const QString& kind)
{
    return isOrder(kind) ? QStringLiteral("Order Number") : QStringLiteral("Invoice Number");
}

EditorConfig SaleDocumentConfig::make(const QString& kind, Database& db, const NumberFormats& formats)
{
    EditorConfig c;
    c.kind = kind;
    c.boxes = boxes();
    c.labels = labels(kind);
    c.numericFrom = 1;
    c.numericTo = 20;
    c.taxes = EditorConfig::Taxes::Two;

    // Invoices and orders keep their lines in different tables, so the description size is read
    // from the table this kind uses.
    const QString lineTable = isOrder(kind) ? QStringLiteral("OrderDetail") : QStringLiteral("InvoiceDetail");
    c.lineFields = {QStringLiteral("InvKey"),      QStringLiteral("InvDetKey"), QStringLiteral("ProductCode"),
                    QStringLiteral("Description"), QStringLiteral("Taxable"),   QStringLiteral("Quantity"),
                    QStringLiteral("UnitPrice"),   QStringLiteral("Extention"), QStringLiteral("ProductKey"),
                    QStringLiteral("InvNomer"),    QStringLiteral("Serial"),    QStringLiteral("OrdDetKey")};
    c.lineColumns =
        grid(c.labels, SchemaCatalogue::of(db).columnSize(lineTable, QStringLiteral("Description")), formats);
    c.firstLine = blankLine(QStringLiteral(" "));

    LinePolicy& l = c.lines;
    l.numberField = QStringLiteral("InvNomer");
    // A typed product code copies these product fields into the line (product field first, line
    // field second), takes the taxable mark from TaxInv and sets the quantity to 1.
    l.typed.copy = {{QStringLiteral("ProductCode"), QStringLiteral("ProductCode")},
                    {QStringLiteral("InvDescription"), QStringLiteral("Description")},
                    {QStringLiteral("SalesPrice"), QStringLiteral("UnitPrice")}};
    l.typed.taxableFrom = QStringLiteral("TaxInv");
    l.typed.set = {{QStringLiteral("Quantity"), 1}};
    // A product picked from the list fills the line exactly as a typed one does.
    l.picked = l.typed;
    // What a line gets when its code matches no product: key -1, empty description, taxable "Y",
    // and zero price, quantity and extension.
    l.notFound = {{QStringLiteral("ProductKey"), -1},      {QStringLiteral("Description"), QString()},
                  {QStringLiteral("Taxable"), QStringLiteral("Y")}, {QStringLiteral("UnitPrice"), 0},
                  {QStringLiteral("Quantity"), 0},         {QStringLiteral("Extention"), 0}};
    l.newItem = blankLine(QStringLiteral("Y"));
    l.newLineAfterLastFound = true;

    PartyPolicy& p = c.party;
    // Pairs are (customer field, header field); both typed and picked customers copy the four
    // ship-to lines and the salesperson.
    const QList<QPair<QString, QString>> shipTo = {{QStringLiteral("ShippAddress1"), QStringLiteral("ShipTo1")},
                                                   {QStringLiteral("ShippAddress2"), QStringLiteral("ShipTo2")},
                                                   {QStringLiteral("ShippAddress3"), QStringLiteral("ShipTo3")},
                                                   {QStringLiteral("ShippAddress4"), QStringLiteral("ShipTo4")},
                                                   {QStringLiteral("Salesperson"), QStringLiteral("Salesperson")}};
    p.typedCopy = shipTo;
    p.pickedCopy = shipTo;
    // Only a customer picked from the list also brings its payment terms; a typed number does not
    // copy them.
    p.pickedCopy << qMakePair(QStringLiteral("PaymentTerm"), QStringLiteral("Terms"));
    p.commentsFlag = isOrder(kind) ? QStringLiteral("PrintNotesSt") : QStringLiteral("PrintNotesInv");
    // A typed customer number that finds no customer blanks the four ship-to boxes.
    p.typedNotFoundBlank = {QStringLiteral("ShipTo1"), QStringLiteral("ShipTo2"), QStringLiteral("ShipTo3"),
                            QStringLiteral("ShipTo4")};

    // Prices are read from the product's SalesPrice and written to the line's UnitPrice.
    c.productPrice = QStringLiteral("SalesPrice");
    c.linePrice = QStringLiteral("UnitPrice");
    return c;
}
