/*
 * Builds the editor configurations that the document tests load. The sale configuration (invoice
 * or order) is assembled here. The purchase order, receiving and payment configurations come from
 * the program's own factories, given the session's formats. The sale ties box numbers to header
 * columns and caption slots to labels, and it defines the grid's columns. It also sets how a typed
 * or picked product fills a line and how a party fills the header. Before the save, a prepare step
 * drops the trailing blank line.
 */
#include "editorconfigs.h"
#include "app/db/schemacatalogue.h"
#include "app/db/windowsession.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/lineeditor.h"
#include "documents/payments/paymentconfig.h"
#include "documents/purchase/purchaseorderconfig.h"
#include "documents/receiving/receiverconfig.h"

namespace {

using F = BoxBinding::Format;

// Boxes 0 and 10 take the key and party columns the caller names, so one list serves any header
// table. Box 1 is the number box the save tests rename through, 9 is Notes, and 14 is the Shipping
// amount.
QList<BoxBinding> documentBoxes(const QString& key, const QString& number, const QString& party)
{
    return {{0, key, -1, true},
            {1, number, 1},
            {2, QStringLiteral("Salesperson"), 2},
            {3, QStringLiteral("Date"), 3, true},
            {4, QStringLiteral("Terms"), 4},
            {5, QStringLiteral("ShipTo1"), 5},
            {6, QStringLiteral("ShipTo2"), 5},
            {7, QStringLiteral("ShipTo3"), 5},
            {8, QStringLiteral("ShipTo4"), 5},
            {9, QStringLiteral("Notes"), 9},
            {10, party, -1},
            {11, QStringLiteral("DiscountProc"), 11},
            {12, QStringLiteral("Discount"), 12, false, F::Amount},
            {13, QStringLiteral("SubTotal"), 13, true, F::Amount},
            {14, QStringLiteral("Shipping"), 14, false, F::Amount},
            {15, QStringLiteral("TaxRate"), 15},
            {16, QStringLiteral("Tax"), 16, false, F::Amount},
            {17, QStringLiteral("Total"), 17, true, F::Amount},
            {20, QStringLiteral("KeyCode"), 21},
            {21, QStringLiteral("Statement"), 22},
            {23, QStringLiteral("Tax2"), 23, false, F::Amount},
            {24, QStringLiteral("TaxRate2"), 24}};
}

// Maps caption slots to label texts; slot 1 gets the caption the caller passes for the number.
QMap<int, QString> labels(const QString& numberCaption)
{
    return {{1, numberCaption},       {2, QStringLiteral("Salesperson:")}, {3, QStringLiteral("Date:")},
            {4, QStringLiteral("Payment Terms:")}, {5, QStringLiteral("Ship to:")}, {9, QStringLiteral("Reference:")},
            {11, QStringLiteral("Discount %")}, {12, QStringLiteral("Discount")}, {13, QStringLiteral("Sub Total")},
            {14, QStringLiteral("Shipping")},  {15, QStringLiteral("Tax Rate %:")}, {16, QStringLiteral("Tax:")},
            {17, QStringLiteral("Total:")},    {18, QStringLiteral("Balance Due:")}, {21, QStringLiteral("Group:")},
            {22, QStringLiteral("Note:")},     {23, QStringLiteral("Tax2:")},        {24, QStringLiteral("Tax2 Rate %:")},
            {30, QStringLiteral("Product Code:")}, {31, QStringLiteral("Description:")}};
}

// The values a line gets when its typed code matches no product: ProductKey -1, an empty
// Description, Taxable "Y", and zero quantity, price and extension.
QList<QPair<QString, QVariant>> notFound()
{
    return {{QStringLiteral("ProductKey"), -1},   {QStringLiteral("Description"), QString()},
            {QStringLiteral("Taxable"), QStringLiteral("Y")}, {QStringLiteral("UnitPrice"), 0},
            {QStringLiteral("Quantity"), 0},      {QStringLiteral("Extention"), 0}};
}

QList<LineColumn> grid(const QString& lineTable)
{
    // Reads the Description column's size for the given line table from the catalogue, so the
    // grid's description limit follows the schema.
    const int width = SchemaCatalogue::get().columnSize(lineTable, QStringLiteral("Description"));
    // The widths and formats such as "###,##0.00" are passed to the columns as they stand.
    return {LineColumn::code(QStringLiteral("Product Code:"), 1740),
            LineColumn::description(QStringLiteral("Description:"), 3200, width),
            LineColumn::taxable(QStringLiteral("Tax:"), 400),
            LineColumn::number(QStringLiteral("Quantity"), QStringLiteral("Quantity:"), 1000),
            LineColumn::number(QStringLiteral("UnitPrice"), QStringLiteral("Price:"), 1200, QStringLiteral("###,##0.00")),
            LineColumn::number(QStringLiteral("Extention"), QStringLiteral("Extention:"), 1200, QStringLiteral("0.00"))};
}

}

namespace TestConfigs {

EditorConfig sale(const QString& kind)
{
    EditorConfig c;
    c.kind = kind;
    // The sale header is keyed by InvKey, numbered by InvNomer and bound to Customer.
    c.boxes = documentBoxes(QStringLiteral("InvKey"), QStringLiteral("InvNomer"), QStringLiteral("Customer"));
    c.boxes << BoxBinding{18, QStringLiteral("BalanceDue"), 18, true, F::Amount}
            << BoxBinding{19, QStringLiteral("Comments"), 20} << BoxBinding{22, QStringLiteral("OrdNomer"), -1, true};
    // Only "Order" gets the order caption, OrderDetail and PrintNotesSt. Any other kind, "Invoice"
    // included, is set up as an invoice.
    c.labels = labels(kind == QLatin1String("Order") ? QStringLiteral("Order Number") : QStringLiteral("Invoice Number"));
    c.lineFields = {QStringLiteral("InvKey"),     QStringLiteral("InvDetKey"), QStringLiteral("ProductCode"),
                    QStringLiteral("Description"), QStringLiteral("Taxable"),  QStringLiteral("Quantity"),
                    QStringLiteral("UnitPrice"),   QStringLiteral("Extention"), QStringLiteral("ProductKey"),
                    QStringLiteral("InvNomer"),    QStringLiteral("Serial"),    QStringLiteral("OrdDetKey")};
    c.lineColumns = grid(kind == QLatin1String("Order") ? QStringLiteral("OrderDetail") : QStringLiteral("InvoiceDetail"));
    // A new document's first line starts with a single blank in code, description and taxable.
    c.firstLine = {{QStringLiteral("ProductCode"), QStringLiteral(" ")},
                   {QStringLiteral("Description"), QStringLiteral(" ")},
                   {QStringLiteral("Taxable"), QStringLiteral(" ")}};
    c.lines.numberField = QStringLiteral("InvNomer");
    // A found product's code, invoice description and sales price are copied into the line,
    // Taxable comes from TaxInv, and quantity is set to 1. This copy is why typed "p1" is stored
    // as "P1". A picked product fills the line the same way, since picked copies typed.
    c.lines.typed.copy = {{QStringLiteral("ProductCode"), QStringLiteral("ProductCode")},
                          {QStringLiteral("InvDescription"), QStringLiteral("Description")},
                          {QStringLiteral("SalesPrice"), QStringLiteral("UnitPrice")}};
    c.lines.typed.taxableFrom = QStringLiteral("TaxInv");
    c.lines.typed.set = {{QStringLiteral("Quantity"), 1}};
    c.lines.picked = c.lines.typed;
    c.lines.notFound = notFound();
    c.lines.newItem = {{QStringLiteral("ProductCode"), QStringLiteral(" ")},
                       {QStringLiteral("Description"), QStringLiteral(" ")},
                       {QStringLiteral("Taxable"), QStringLiteral("Y")}};
    c.lines.newLineAfterLastFound = true;
    c.party.pickedCopy = {{QStringLiteral("ShippAddress1"), QStringLiteral("ShipTo1")},
                          {QStringLiteral("Salesperson"), QStringLiteral("Salesperson")},
                          {QStringLiteral("PaymentTerm"), QStringLiteral("Terms")}};
    c.party.typedCopy = {{QStringLiteral("ShippAddress1"), QStringLiteral("ShipTo1")},
                         {QStringLiteral("Salesperson"), QStringLiteral("Salesperson")}};
    c.party.commentsFlag = kind == QLatin1String("Order") ? QStringLiteral("PrintNotesSt") : QStringLiteral("PrintNotesInv");
    // A typed party number that matches nothing blanks the four ship-to boxes.
    c.party.typedNotFoundBlank = {QStringLiteral("ShipTo1"), QStringLiteral("ShipTo2"), QStringLiteral("ShipTo3"),
                                  QStringLiteral("ShipTo4")};
    c.productPrice = QStringLiteral("SalesPrice");
    c.linePrice = QStringLiteral("UnitPrice");
    // Drops the trailing blank line before the lines are stored, which is why a saved sale holds
    // only its one product line.
    c.prepareLines = [](DocumentEditor& e) { e.lineEditor().dropTrailingBlankLine(); };
    return c;
}

// The real one: the machinery's tests drive the purchase order as it ships.
EditorConfig purchaseOrder()
{
    return PurchaseOrderConfig::make(windowSession().formats());
}

// The real one, as for the purchase order.
EditorConfig receiving()
{
    return ReceiverConfig::make(windowSession().formats());
}

// The real one, in the mode given.
EditorConfig payment(const QString& mode)
{
    return PaymentConfig::make(mode, windowSession().formats());
}

}
