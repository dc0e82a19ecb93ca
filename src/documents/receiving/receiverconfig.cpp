/*
 * Builds the EditorConfig for the receiving list. It covers the table binding each box to a header
 * field and label, the label captions, the grid columns and line fields, and how typed and picked
 * products fill a line. It also sets the defaults for blank, new and missing lines, the vendor
 * fields copied on choosing, and the steps after the commit. make() assembles these pieces, while
 * grid() and the two caption lookups also serve later layouts of the grid through the same
 * kCaptions table.
 */
#include "documents/receiving/receiverconfig.h"
#include "app/core/appcontext.h"
#include "app/util/numberformats.h"
#include "app/db/schemacatalogue.h"
#include "documents/calc/paymenttransfer.h"
#include "documents/editor/costupdate.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/paymentmove.h"

namespace {

using F = BoxBinding::Format;

// Reads the bytes as Latin-1; every literal passed here is plain ASCII.
QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// Each entry gives the box index, the header field and the label index (-1 for none), then
// optional flags and a format. Box and label numbers can differ: box 7 takes label 26 and box 18
// takes label 119.
QList<BoxBinding> boxes()
{
    // Boxes 0, 6, 8 and 10 are hidden; there is no box 22.
    return {{0, s("ReceiverKey"), -1, true},
            {1, s("ReceiverNomer"), 1},
            {2, s("Salesperson"), 2},
            {3, s("Date"), 3, true},
            {4, s("Terms"), 4},
            {5, s("VendorInv"), 5},
            {6, s("POrdKey"), -1, true},
            {7, s("POrdNomer"), 26},
            {8, s("ShipTo4"), -1},
            {9, s("Notes"), 9},
            {10, s("Vendor"), -1, true},
            {11, s("DiscountProc"), 11},
            {12, s("Discount"), 12, false, F::Amount},
            {13, s("SubTotal"), 13, true, F::Amount},
            {14, s("Shipping"), 14, false, F::Amount},
            {15, s("TaxRate"), 15},
            {16, s("Tax"), 16, false, F::Amount},
            {17, s("Total"), 17, true, F::Amount},
            {18, s("BalanceDue"), 119, true, F::Amount},
            {19, s("Comments"), 20},
            {20, s("KeyCode"), 21},
            {21, s("Statement"), 22},
            {23, s("DateReceived"), 25}};
}

QMap<int, QString> labels()
{
    // Keyed by label index. Labels 30 to 36 head the grid columns, and label 119 heads box 18.
    return {{0, s("Vendor #:")},          {1, s("Receiving List Number:")}, {2, s("Salesperson:")},
            {3, s("Date:")},              {4, s("Payment Terms:")},         {5, s("Vendor Invoice:")},
            {6, s("Receiving List")},     {8, s("Order Price:")},           {9, s("Reference:")},
            {11, s("Discount %")},        {12, s("Discount:")},             {13, s("Sub Total:")},
            {14, s("Shipping:")},         {15, s("Tax Rate %:")},           {16, s("Tax:")},
            {17, s("Total:")},            {18, s("Ordered:")},              {19, s("Paid Amount:")},
            {20, s("Comments:")},         {21, s("Group :")},               {22, s("Notes:")},
            {25, s("Date Received:")},    {26, s("POrder #:")},             {30, s("Product Code")},
            {31, s("Description")},       {32, s("Tax")},                   {34, s("Cost")},
            {35, s("Extended")},          {36, s("Serial")},                {40, s("Already Received:")},
            {119, s("Balance Due:")}};
}

QString orDefault(const QString& format)
{
    // An empty format falls back to two decimals with thousands separators.
    return format.isEmpty() ? s("###,##0.00") : format;
}

// A line's fields filled by a code typed into the grid: the product's sale
// side, one ordered, nothing received; the receive price stays as it was.
ProductFill typed()
{
    ProductFill f;
    // Each pair is a product field followed by the line field it fills, so a typed code takes the
    // product's SalesPrice into UnitPrice.
    f.copy = {{s("ProductCode"), s("ProductCode")}, {s("InvDescription"), s("Description")}, {s("SalesPrice"), s("UnitPrice")}};
    f.taxableFrom = s("TaxInv");
    // A typed code orders one unit. A picked product orders none and instead sets one unit to
    // receive today.
    f.set = {{s("Quantity"), 1}, {s("Received"), 0}, {s("ToDayReceiv"), 0}};
    f.extension = false;
    return f;
}

// A product chosen in the picker: its purchase side, received at its own cost, one unit.
ProductFill picked()
{
    ProductFill f;
    f.copy = {{s("ProductCode"), s("ProductCode")}, {s("PODescription"), s("Description")},
              {s("SalesPrice"), s("UnitPrice")},    {s("YourCost"), s("ReceivPrice")}};
    f.taxableFrom = s("TaxPo");
    f.set = {{s("Quantity"), 0}, {s("Received"), 0}, {s("ToDayReceiv"), 1}};
    f.extension = false;
    return f;
}

// One row of kCaptions: a line field, the label heading its column, and the caption used when the
// grid is laid out again.
struct FieldCaption {
    const char* field;
    int label;              // -1: the fixed caption heads it from the start
    const char* fixed;      // the caption after the grid is laid out again
};

const FieldCaption kCaptions[] = {
    {"ProductCode", 30, "Product Code"}, {"Description", 31, "Product Description"}, {"Taxable", 32, "Tax."},
    {"ToDayReceiv", -1, "Receive"},      {"ReceivPrice", -1, "Receive Price"},       {"Costs", 34, "Cost"},
    {"Extention", 35, "Extention"},      {"Serial", 36, "Serial"},
};

}

QString ReceiverConfig::fixedCaption(const QString& field)
{
    // Linear search over kCaptions; an unknown field gives an empty string.
    for (const FieldCaption& c : kCaptions) {
        if (field == QLatin1String(c.field))
            return s(c.fixed);
    }
    return {};
}

int ReceiverConfig::labelOfField(const QString& field)
{
    // An unknown field also gives -1, the same as a fixed-caption field, so -1 alone does not tell
    // the two apart.
    for (const FieldCaption& c : kCaptions) {
        if (field == QLatin1String(c.field))
            return c.label;
    }
    return -1;
}

QList<LineColumn> ReceiverConfig::grid(const QMap<int, QString>& captions, const NumberFormats& a)
{
    // The description column's input length follows the size of ReceiverDetail.Description in the
    // schema.
    const int width = SchemaCatalogue::get().columnSize(s("ReceiverDetail"), s("Description"));
    const QString price = orDefault(a.price);
    LineColumn costs = LineColumn::number(s("Costs"), captions.value(34), 1000, price);
    LineColumn extension = LineColumn::number(s("Extention"), captions.value(35), 1200, orDefault(a.amount));
    // Cost and extension are locked, unlike the other number columns.
    costs.locked = extension.locked = true;
    LineColumn serial;
    serial.field = s("Serial");
    serial.caption = captions.value(36);
    // Serial starts hidden and has no width or format set here.
    serial.visible = false;
    // The receive columns take fixed captions instead of labels, matching their -1 entries in
    // kCaptions.
    return {LineColumn::code(captions.value(30), 1500),
            LineColumn::description(captions.value(31), 2800, width),
            LineColumn::taxable(captions.value(32), 400),
            LineColumn::number(s("ToDayReceiv"), s("Receive"), 900),
            LineColumn::number(s("ReceivPrice"), s("Receive Price"), 1100, price),
            costs,
            extension,
            serial};
}

EditorConfig ReceiverConfig::make(const NumberFormats& formats)
{
    EditorConfig c;
    c.kind = s("Receiver");
    c.taxes = EditorConfig::Taxes::One;
    c.boxes = boxes();
    c.labels = labels();
    c.numericFrom = 1;
    c.numericTo = 20;
    c.lineFields = {s("RecDetKey"), s("ProductKey"), s("ReceiverNomer"), s("ProductCode"), s("Description"),
                    s("Taxable"),   s("ToDayReceiv"), s("ReceivPrice"),  s("Quantity"),    s("Received"),
                    s("POrdKey"),   s("POrdDetKey"),  s("UnitPrice"),    s("Costs"),       s("Extention"),
                    s("Serial")};
    c.lineColumns = grid(c.labels, formats);
    c.firstLine = {{s("ProductCode"), s(" ")}, {s("Description"), s(" ")}, {s("Taxable"), s(" ")}};
    c.lines.numberField = s("ReceiverNomer");
    // The quantity that counts for a line is today's receive count, not Quantity.
    c.lines.quantityField = s("ToDayReceiv");
    c.lines.typed = typed();
    c.lines.picked = picked();
    // A code that is not found sets the product key to -1, marks the line taxable, and zeroes its
    // price, quantity and extension.
    c.lines.notFound = {{s("ProductKey"), -1}, {s("Description"), QString()}, {s("Taxable"), s("Y")},
                        {s("UnitPrice"), 0},   {s("Quantity"), 0},          {s("Extention"), 0}};
    c.lines.blank = {{s("ProductKey"), -1}, {s("Description"), QString()}, {s("Taxable"), s("Y")}, {s("UnitPrice"), 0},
                     {s("Quantity"), 0},    {s("Received"), 0},           {s("ToDayReceiv"), 0}};
    c.lines.newItem = {{s("ProductCode"), s(" ")}, {s("Description"), s(" ")}, {s("Taxable"), s("Y")}};
    c.party.pickedCopy = {{s("Salesperson"), s("Salesperson")}};
    c.party.typedCopy = {{s("Salesperson"), s("Salesperson")}};
    c.party.commentsFlag = s("PrintNotesInv");
    c.productPrice = s("YourCost");
    c.linePrice = s("Costs");
    // A new list starts with today's date as its received date.
    c.newHeader = [](DocumentEditor& e) { e.header().setValue(s("DateReceived"), appClock().today()); };
    // The order's vendor payments move onto the list, and the products take their landed cost, with the list.
    c.steps << PaymentMove::step(PaymentTransfer::Target::ReceivingFromPurchaseOrder) << CostUpdate::step();
    return c;
}
