/*
 * Describes the application's tables and indexes in one catalogue and turns them into SQL for
 * SQLite and PostgreSQL. build() fills the table list with TableBuilder chains and the index list
 * through a local helper, and look-ups by table or column name ignore case. of() reads which
 * description width an open database was made with, keeps that fact on the database and returns
 * one of two shared catalogues. createSchema writes the tables, the indexes and the first LastNum
 * row in one transaction, while indexChanges and indexChangeSteps compare the indexes a database
 * holds with the catalogue and order the drops, builds and swaps that bring them in line, which
 * applyIndexChanges then runs.
 */
#include "app/db/schemacatalogue.h"
#include "app/db/database.h"
#include "app/db/databaseupgrade.h"
#include "app/db/databaseschema.h"
#include <QSet>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QDateTime>
#include <QTemporaryFile>
#include <algorithm>
#include <tuple>

// Integers and yes/no start at 0 and amounts at 0.0; every other class starts as Null. The key has
// a class of its own, so it starts as Null too.
QVariant ColumnDef::newRowValue() const
{
    switch (cls) {
    case ColumnClass::Int:
    case ColumnClass::YesNo:
        return 0;
    case ColumnClass::Dbl:
        return 0.0;
    default:
        return {};
    }
}

// A linear search that ignores case and returns the first match's position, or -1: "customnomer"
// finds "CustomNomer".
int TableDef::indexOf(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// nullptr when no column matches; the pointer stays valid only while columns is not changed.
const ColumnDef* TableDef::column(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &columns[i];
}

// Only the first column is looked at, and build() always adds a table's key first. Tables built
// without key(), such as location and LastNum, give an empty name.
QString TableDef::keyColumn() const
{
    if (!columns.isEmpty() && columns.first().isKey())
        return columns.first().name;
    return {};
}

namespace {

// Builds one table's column list in the schema's order.
class TableBuilder {
public:
    // Each method appends one column and returns the builder, so a table is one chain ended by
    // done(); the order of the calls is the column order of CREATE TABLE.
    explicit TableBuilder(const QString& name) { m_table.name = name; }
    // NOT NULL with no default; columnSql turns the Key class into the engine's own numbered
    // primary key.
    TableBuilder& key(const QString& n) { return add(n, ColumnClass::Key, 0, true, {}); }
    // Link and count columns: nullable, no default (-1 and Null carry meaning).
    TableBuilder& integer(const QString& n) { return add(n, ColumnClass::Int, 0, false, {}); }
    // NOT NULL with the given default: integerNN("BarCode", 2) gives "BarCode INTEGER NOT NULL
    // DEFAULT 2" on SQLite.
    TableBuilder& integerNN(const QString& n, int def) { return add(n, ColumnClass::Int, 0, true, def); }
    // Amounts and quantities: nullable with DEFAULT 0.
    TableBuilder& money(const QString& n) { return add(n, ColumnClass::Dbl, 0, false, 0.0); }
    // Read-only legacy figures: nullable, no default.
    TableBuilder& dbl(const QString& n) { return add(n, ColumnClass::Dbl, 0, false, {}); }
    // NOT NULL DEFAULT 0, so a stored yes/no is never Null.
    TableBuilder& yesNo(const QString& n) { return add(n, ColumnClass::YesNo, 0, true, 0); }
    // size becomes the VARCHAR length; texts are nullable with no default.
    TableBuilder& text(const QString& n, int size) { return add(n, ColumnClass::Text, size, false, {}); }
    // A numbered run with both ends included: texts("ShipTo", 1, 4, 50) adds ShipTo1 to ShipTo4,
    // and a from greater than to adds nothing.
    TableBuilder& texts(const QString& stem, int from, int to, int size)
    {
        for (int i = from; i <= to; ++i)
            text(stem + QString::number(i), size);
        return *this;
    }
    // Memos, dates, date-times and pictures are nullable, with size 0 and no default.
    TableBuilder& memo(const QString& n) { return add(n, ColumnClass::Memo, 0, false, {}); }
    TableBuilder& date(const QString& n) { return add(n, ColumnClass::Date, 0, false, {}); }
    TableBuilder& timestamp(const QString& n) { return add(n, ColumnClass::Timestamp, 0, false, {}); }
    TableBuilder& bytes(const QString& n) { return add(n, ColumnClass::Bytes, 0, false, {}); }
    // Returns a copy of the table, so the builder may be a temporary.
    TableDef done() { return m_table; }

private:
    // notNull and the default are stored as given; columnSql writes a DEFAULT clause only when the
    // default is not null.
    TableBuilder& add(const QString& n, ColumnClass c, int size, bool nn, const QVariant& def)
    {
        m_table.columns.append(ColumnDef{n, c, size, nn, def});
        return *this;
    }
    TableDef m_table;
};

// Customers and vendors share this layout and differ only in the table, key and number column
// names, as partyTable("Vendor", "VendorKey", "VendorNomer") in build() shows.
TableDef partyTable(const QString& table, const QString& key, const QString& number)
{
    return TableBuilder(table)
        .key(key)
        .text(number, 20)
        .text(QStringLiteral("CompanyName"), 50)
        .text(QStringLiteral("Type"), 30)
        .text(QStringLiteral("PaymentTerm"), 50)
        .texts(QStringLiteral("BillingAddress"), 1, 4, 50)
        .texts(QStringLiteral("ShippAddress"), 1, 4, 50)
        .text(QStringLiteral("Phone1"), 30)
        .text(QStringLiteral("Phone2"), 30)
        .text(QStringLiteral("Email"), 100)
        .yesNo(QStringLiteral("PrintNotesInv"))
        .yesNo(QStringLiteral("PrintNotesSt"))
        .memo(QStringLiteral("Comments"))
        .yesNo(QStringLiteral("Hold"))
        .text(QStringLiteral("Salesperson"), 50)
        .text(QStringLiteral("KeyCode"), 20)
        .text(QStringLiteral("Web"), 100)
        .dbl(QStringLiteral("CurrBalance"))
        .integer(QStringLiteral("UserKey"))
        .timestamp(QStringLiteral("DateEdit"))
        .done();
}

// Sale orders and invoices share one layout (one editor binds both).
TableDef saleDocumentTable(const QString& table)
{
    // Customer holds the party's key as an integer link, and OrdKey links an invoice to the sale
    // order it came from; build() indexes OrdKey only where it is set.
    return TableBuilder(table)
        .key(QStringLiteral("InvKey"))
        .text(QStringLiteral("InvNomer"), 20)
        .text(QStringLiteral("Salesperson"), 50)
        .date(QStringLiteral("Date"))
        .text(QStringLiteral("Terms"), 50)
        .texts(QStringLiteral("ShipTo"), 1, 4, 50)
        .text(QStringLiteral("Notes"), 50)
        .integer(QStringLiteral("Customer"))
        .money(QStringLiteral("DiscountProc"))
        .money(QStringLiteral("Discount"))
        .money(QStringLiteral("SubTotal"))
        .money(QStringLiteral("Shipping"))
        .money(QStringLiteral("TaxRate"))
        .money(QStringLiteral("Tax"))
        .money(QStringLiteral("Total"))
        .money(QStringLiteral("BalanceDue"))
        .memo(QStringLiteral("Comments"))
        .text(QStringLiteral("KeyCode"), 20)
        .text(QStringLiteral("Statement"), 255)
        .text(QStringLiteral("OrdNomer"), 255)
        .money(QStringLiteral("Tax2"))
        .money(QStringLiteral("TaxRate2"))
        .yesNo(QStringLiteral("CalcTax"))
        .yesNo(QStringLiteral("TaxShipping"))
        .yesNo(QStringLiteral("Serialized"))
        .text(QStringLiteral("Payment"), 1)
        .text(QStringLiteral("Signature"), 10)
        .yesNo(QStringLiteral("CalcTax2"))
        .yesNo(QStringLiteral("TaxShipping2"))
        .integer(QStringLiteral("OrdKey"))
        .integer(QStringLiteral("UserKey"))
        .timestamp(QStringLiteral("DateEdit"))
        .done();
}

// width sizes Description, so line descriptions are as wide as the product's InvDescription under
// the same catalogue.
TableDef saleLineTable(const QString& table, int width)
{
    return TableBuilder(table)
        .key(QStringLiteral("InvDetKey"))
        .integer(QStringLiteral("InvKey"))
        .text(QStringLiteral("InvNomer"), 20)
        .integer(QStringLiteral("ProductKey"))
        .text(QStringLiteral("ProductCode"), 20)
        .text(QStringLiteral("Description"), width)
        .text(QStringLiteral("Taxable"), 1)
        .money(QStringLiteral("Quantity"))
        .money(QStringLiteral("UnitPrice"))
        .money(QStringLiteral("Extention"))
        .text(QStringLiteral("Serial"), 100)
        .integer(QStringLiteral("OrdDetKey"))
        .done();
}

// Shared by customer payments (Payment) and vendor payments (PaymentVen); both hold the party in a
// column named Customer, which build() indexes for each.
TableDef paymentTable(const QString& table)
{
    return TableBuilder(table)
        .key(QStringLiteral("PaymentKey"))
        .text(QStringLiteral("PaymentNomer"), 20)
        .date(QStringLiteral("Date"))
        .date(QStringLiteral("DatePaid"))
        .integer(QStringLiteral("Customer"))
        .text(QStringLiteral("PaymentKind"), 30)
        .memo(QStringLiteral("Comments"))
        .text(QStringLiteral("CreditCard"), 50)
        .money(QStringLiteral("Total"))
        .money(QStringLiteral("PaidAmount"))
        .money(QStringLiteral("Deposit"))
        .text(QStringLiteral("KeyCode"), 20)
        .integer(QStringLiteral("UserKey"))
        .timestamp(QStringLiteral("DateEdit"))
        .done();
}

// The rows of a payment, tied to it by PaymentNomer and to the paid document by InvKey and
// InvNomer.
TableDef paymentRowTable(const QString& table)
{
    return TableBuilder(table)
        .key(QStringLiteral("PayDetKey"))
        .text(QStringLiteral("PaymentNomer"), 20)
        .text(QStringLiteral("Payment"), 10)
        .integer(QStringLiteral("InvKey"))
        .text(QStringLiteral("InvNomer"), 20)
        .date(QStringLiteral("Date"))
        .money(QStringLiteral("BalanceDue"))
        .money(QStringLiteral("PaidAmount"))
        .text(QStringLiteral("Notes"), 255)
        .done();
}

} // namespace

// Any width other than NarrowDescription is taken as WideDescription, so only two forms ever
// exist; build() then sizes every description column from the kept width.
SchemaCatalogue::SchemaCatalogue(int descriptionWidth)
    : m_descriptionWidth(descriptionWidth == NarrowDescription ? NarrowDescription : WideDescription)
{
    build();
}

// Two function-local statics, each built once on its first use (the language makes that first
// initialisation thread-safe) and shared by every caller for the program's life; both are built on
// the first call.
const SchemaCatalogue& SchemaCatalogue::get(int descriptionWidth)
{
    static const SchemaCatalogue narrow(NarrowDescription);
    static const SchemaCatalogue wide(WideDescription);
    return descriptionWidth == NarrowDescription ? narrow : wide;
}

const SchemaCatalogue& SchemaCatalogue::of(Database& db)
{
    // Read once per opening: every window asks, and on a file another
    // program holds each read would wait for it again.
    static const QString fact = QStringLiteral("descriptionWidth");
    // A width already kept on this opening is used at once, with no query.
    if (const QVariant known = db.schemaFact(fact); known.isValid())
        return get(known.toInt());
    // The error count before the read tells below whether the read added any errors.
    const qsizetype errorsBefore = db.errors().size();
    QVariant width;
    if (db.isPostgres()) {
        // PostgreSQL folds the unquoted names of CREATE TABLE to lower case, hence the lower-case
        // table and column here; the result is the varchar's length, or Null when nothing matches.
        width = db.scalar(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                                         "WHERE table_schema = current_schema() AND table_name = 'product' "
                                         "AND column_name = 'invdescription'"));
    } else {
        // SQLite keeps each table's CREATE TABLE text; the width is taken from InvDescription's
        // VARCHAR(n) in it, and no match leaves width invalid.
        const QString sql = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master "
                                                     "WHERE type = 'table' AND name = 'Product' COLLATE NOCASE"))
                                .toString();
        static const QRegularExpression re(QStringLiteral("InvDescription\\s+VARCHAR\\((\\d+)\\)"),
                                           QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(sql);
        if (m.hasMatch())
            width = m.captured(1).toInt();
    }
    // width.toInt() gives 0 when nothing was read; get() maps every value but NarrowDescription to
    // the wide catalogue.
    const SchemaCatalogue& form = get(width.toInt());
    // A read that failed (another program's lock) tells nothing to keep.
    if (db.errors().size() == errorsBefore)
        db.keepSchemaFact(fact, form.descriptionWidth());
    return form;
}

void SchemaCatalogue::build()
{
    // w sizes every description column: Product's InvDescription and PODescription and each kind
    // of line's Description.
    const int w = m_descriptionWidth;
    // This order is the order of createTableStatements and tableNames(). Tables built without
    // key(), location and LastNum, get no primary key.
    m_tables = {
        TableBuilder(QStringLiteral("Company"))
            .key(QStringLiteral("CompanyKey"))
            .text(QStringLiteral("CompanyNomer"), 10)
            .text(QStringLiteral("CompanyName"), 50)
            .texts(QStringLiteral("BillingAddress"), 1, 4, 50)
            .texts(QStringLiteral("ShippAddress"), 1, 4, 50)
            .text(QStringLiteral("Phone1"), 30)
            .text(QStringLiteral("Phone2"), 30)
            .text(QStringLiteral("Email"), 100)
            .text(QStringLiteral("SMTP"), 100)
            .yesNo(QStringLiteral("DefaultEmail"))
            .text(QStringLiteral("PaymentTerm"), 100)
            .text(QStringLiteral("Type"), 255)
            .memo(QStringLiteral("Comments"))
            .integerNN(QStringLiteral("BarCode"), 2)
            .integerNN(QStringLiteral("DataProvider"), 2)
            .yesNo(QStringLiteral("TaxInv"))
            .yesNo(QStringLiteral("TaxPO"))
            .text(QStringLiteral("TaxHead"), 20)
            .text(QStringLiteral("AdminName"), 50)
            .text(QStringLiteral("AdminPwd"), 255)
            .done(),
        partyTable(QStringLiteral("Customer"), QStringLiteral("CustomerKey"), QStringLiteral("CustomNomer")),
        partyTable(QStringLiteral("Vendor"), QStringLiteral("VendorKey"), QStringLiteral("VendorNomer")),
        TableBuilder(QStringLiteral("Product"))
            .key(QStringLiteral("ProductKey"))
            .text(QStringLiteral("ProductCode"), 20)
            .text(QStringLiteral("InvDescription"), w)
            .text(QStringLiteral("PODescription"), w)
            .text(QStringLiteral("StorageLoc"), 30)
            .money(QStringLiteral("YourCost"))
            .money(QStringLiteral("ListPrice"))
            .text(QStringLiteral("MethodList"), 20)
            .money(QStringLiteral("PercentList"))
            .money(QStringLiteral("SalesPrice"))
            .text(QStringLiteral("MethodSales"), 20)
            .money(QStringLiteral("PercentSales"))
            .yesNo(QStringLiteral("HoldSales"))
            .money(QStringLiteral("Weight"))
            .text(QStringLiteral("KeyCode"), 10)
            .yesNo(QStringLiteral("TaxInv"))
            .yesNo(QStringLiteral("TaxPo"))
            .yesNo(QStringLiteral("NonStock"))
            .yesNo(QStringLiteral("NonDepleting"))
            .money(QStringLiteral("MaxQuantity"))
            .money(QStringLiteral("MinQuantity"))
            .money(QStringLiteral("TargetQuantity"))
            .text(QStringLiteral("PrefVendor"), 50)
            .memo(QStringLiteral("Comments"))
            .dbl(QStringLiteral("Stock"))
            .integer(QStringLiteral("UserKey"))
            .timestamp(QStringLiteral("DateEdit"))
            .done(),
        TableBuilder(QStringLiteral("ImageP"))
            .key(QStringLiteral("PKey"))
            .integerNN(QStringLiteral("ProductKey"), 0)
            .bytes(QStringLiteral("ImageI"))
            .done(),
        TableBuilder(QStringLiteral("location")).text(QStringLiteral("Location"), 20).done(),
        [] {
            // A lambda builds Users because its rights come from a loop, which one chain cannot
            // hold; each right is a NOT NULL yes/no defaulting to 0.
            TableBuilder b(QStringLiteral("Users"));
            b.key(QStringLiteral("UserKey")).text(QStringLiteral("UserName"), 50).text(QStringLiteral("UserPwd"), 255);
            // The rights, in the order of the Security window's boxes.
            for (const char* right : {"Company", "VendorList", "POrderList", "ReceiveList", "PayList",
                                      "CustomerList", "OrderList", "InvoiceList", "PaymentList", "Report",
                                      "VendorNew", "POrderNew", "ReceiveNew", "PayNew", "CustomerNew",
                                      "OrderNew", "InvoiceNew", "PaymentNew", "ProductNew", "ProductList",
                                      "DbBackup", "DbRestore"})
                b.yesNo(QString::fromLatin1(right));
            return b.done();
        }(),
        TableBuilder(QStringLiteral("LastNum"))
            .text(QStringLiteral("CustomNomer"), 20)
            .text(QStringLiteral("VendorNomer"), 20)
            .text(QStringLiteral("ProductCode"), 20)
            .text(QStringLiteral("POrdNomer"), 20)
            .text(QStringLiteral("ReceiverNomer"), 20)
            .text(QStringLiteral("SordNomer"), 20)
            .text(QStringLiteral("InvNomer"), 20)
            .text(QStringLiteral("PaymentNomer"), 20)
            .text(QStringLiteral("PayVenNomer"), 20)
            .done(),
        TableBuilder(QStringLiteral("POrder"))
            .key(QStringLiteral("POrdKey"))
            .text(QStringLiteral("POrdNomer"), 20)
            .text(QStringLiteral("Salesperson"), 50)
            .date(QStringLiteral("Date"))
            .text(QStringLiteral("Terms"), 50)
            .texts(QStringLiteral("ShipTo"), 1, 4, 50)
            .text(QStringLiteral("Notes"), 50)
            .integer(QStringLiteral("Vendor"))
            .money(QStringLiteral("DiscountProc"))
            .money(QStringLiteral("Discount"))
            .money(QStringLiteral("SubTotal"))
            .money(QStringLiteral("Shipping"))
            .money(QStringLiteral("TaxRate"))
            .money(QStringLiteral("Tax"))
            .money(QStringLiteral("Total"))
            .money(QStringLiteral("BalanceDue"))
            .memo(QStringLiteral("Comments"))
            .text(QStringLiteral("KeyCode"), 20)
            .text(QStringLiteral("Statement"), 255)
            .money(QStringLiteral("Tax2"))
            .money(QStringLiteral("TaxRate2"))
            .date(QStringLiteral("DateReceived"))
            .date(QStringLiteral("DateRequired"))
            .yesNo(QStringLiteral("CalcTax"))
            .yesNo(QStringLiteral("TaxShipping"))
            .yesNo(QStringLiteral("receivedOn"))
            .yesNo(QStringLiteral("CalcTax2"))
            .yesNo(QStringLiteral("TaxShipping2"))
            .text(QStringLiteral("Signature"), 10)
            .money(QStringLiteral("PaidAmount"))
            .integer(QStringLiteral("UserKey"))
            .timestamp(QStringLiteral("DateEdit"))
            .done(),
        TableBuilder(QStringLiteral("POrderDetail"))
            .key(QStringLiteral("POrdDetKey"))
            .integer(QStringLiteral("POrdKey"))
            .text(QStringLiteral("POrdNomer"), 20)
            .integer(QStringLiteral("ProductKey"))
            .text(QStringLiteral("ProductCode"), 20)
            .text(QStringLiteral("Description"), w)
            .money(QStringLiteral("Quantity"))
            .money(QStringLiteral("UnitPrice"))
            .money(QStringLiteral("Extention"))
            .text(QStringLiteral("Taxable"), 1)
            .done(),
        TableBuilder(QStringLiteral("Receiver"))
            .key(QStringLiteral("ReceiverKey"))
            .text(QStringLiteral("ReceiverNomer"), 20)
            .text(QStringLiteral("Salesperson"), 50)
            .date(QStringLiteral("Date"))
            .text(QStringLiteral("Terms"), 50)
            .text(QStringLiteral("VendorInv"), 30)
            .integer(QStringLiteral("POrdKey"))
            .text(QStringLiteral("POrdNomer"), 20)
            .text(QStringLiteral("ShipTo4"), 50)
            .text(QStringLiteral("Notes"), 50)
            .integer(QStringLiteral("Vendor"))
            .money(QStringLiteral("DiscountProc"))
            .money(QStringLiteral("Discount"))
            .money(QStringLiteral("SubTotal"))
            .money(QStringLiteral("Shipping"))
            .money(QStringLiteral("TaxRate"))
            .money(QStringLiteral("Tax"))
            .money(QStringLiteral("Total"))
            .money(QStringLiteral("BalanceDue"))
            .memo(QStringLiteral("Comments"))
            .text(QStringLiteral("KeyCode"), 20)
            .text(QStringLiteral("Statement"), 255)
            .date(QStringLiteral("DateReceived"))
            .date(QStringLiteral("DateRequired"))
            .yesNo(QStringLiteral("CalcTax"))
            .yesNo(QStringLiteral("TaxShipping"))
            .yesNo(QStringLiteral("Serialized"))
            .integer(QStringLiteral("UserKey"))
            .timestamp(QStringLiteral("DateEdit"))
            .done(),
        TableBuilder(QStringLiteral("ReceiverDetail"))
            .key(QStringLiteral("RecDetKey"))
            .text(QStringLiteral("ReceiverNomer"), 20)
            .integer(QStringLiteral("POrdKey"))
            .integer(QStringLiteral("POrdDetKey"))
            .integer(QStringLiteral("ProductKey"))
            .text(QStringLiteral("ProductCode"), 20)
            .text(QStringLiteral("Description"), w)
            .text(QStringLiteral("Taxable"), 1)
            .money(QStringLiteral("Quantity"))
            .money(QStringLiteral("Received"))
            .money(QStringLiteral("ToDayReceiv"))
            .money(QStringLiteral("UnitPrice"))
            .money(QStringLiteral("ReceivPrice"))
            .money(QStringLiteral("Costs"))
            .money(QStringLiteral("Extention"))
            .text(QStringLiteral("Serial"), 100)
            .done(),
        saleDocumentTable(QStringLiteral("SOrder")),
        saleLineTable(QStringLiteral("OrderDetail"), w),
        saleDocumentTable(QStringLiteral("Invoice")),
        saleLineTable(QStringLiteral("InvoiceDetail"), w),
        paymentTable(QStringLiteral("Payment")),
        paymentRowTable(QStringLiteral("PaymentDetail")),
        paymentTable(QStringLiteral("PaymentVen")),
        paymentRowTable(QStringLiteral("PaymentDetailVen")),
    };
    // Table look-ups go through this map from lower-case name to position in m_tables, so
    // table("invoice") finds Invoice.
    for (int i = 0; i < m_tables.size(); ++i)
        m_tableIndex.insert(m_tables[i].name.toLower(), i);

    // Names take the form ux_ or ix_, the table, then the columns joined by underscores:
    // ux_POrder_POrdNomer. The returned reference lets the caller set nullsFirst or where at once;
    // it is always used before the next call appends, since an append may move the list's
    // elements.
    auto index = [this](const char* table, QStringList cols, bool unique, bool ci) -> IndexDef& {
        IndexDef ix;
        ix.table = QString::fromLatin1(table);
        ix.name = QStringLiteral("%1_%2_%3").arg(unique ? QStringLiteral("ux") : QStringLiteral("ix"), ix.table,
                                                  cols.join(QLatin1Char('_')));
        ix.columns = std::move(cols);
        ix.unique = unique;
        ix.caseInsensitive = ci;
        m_indexes.append(ix);
        return m_indexes.last();
    };
    // Document numbers: lines and payment rows are tied to their header by
    // this text, so a duplicate would mix two documents.
    for (const auto& [t, c] : {std::pair{"POrder", "POrdNomer"}, {"Receiver", "ReceiverNomer"},
                               {"SOrder", "InvNomer"}, {"Invoice", "InvNomer"},
                               {"Payment", "PaymentNomer"}, {"PaymentVen", "PaymentNomer"}})
        index(t, {QString::fromLatin1(c)}, true, true).nullsFirst = true;
    // Lines found by their header's number.
    for (const auto& [t, c] : {std::pair{"POrderDetail", "POrdNomer"}, {"ReceiverDetail", "ReceiverNomer"},
                               {"OrderDetail", "InvNomer"}, {"InvoiceDetail", "InvNomer"},
                               {"PaymentDetail", "PaymentNomer"}, {"PaymentDetailVen", "PaymentNomer"}})
        index(t, {QString::fromLatin1(c)}, false, true);
    // Payment rows found by their kind and the paid document; the columns are not wrapped for
    // case, so PostgreSQL indexes them as written.
    index("PaymentDetail", {QStringLiteral("Payment"), QStringLiteral("InvKey")}, false, false);
    index("PaymentDetailVen", {QStringLiteral("Payment"), QStringLiteral("InvKey")}, false, false);
    // The stock views sum the lines per product and per order line; indexes
    // that hold the summed columns let them do so without visiting the rows.
    index("ReceiverDetail", {QStringLiteral("ProductKey"), QStringLiteral("ToDayReceiv"), QStringLiteral("Costs")},
          false, false);
    index("ReceiverDetail", {QStringLiteral("POrdDetKey"), QStringLiteral("ToDayReceiv")}, false, false);
    // The summed columns follow the grouping one, as in
    // ix_InvoiceDetail_ProductKey_Quantity_UnitPrice.
    index("InvoiceDetail", {QStringLiteral("ProductKey"), QStringLiteral("Quantity"), QStringLiteral("UnitPrice")},
          false, false);
    index("InvoiceDetail", {QStringLiteral("OrdDetKey"), QStringLiteral("Quantity")}, false, false);
    index("OrderDetail", {QStringLiteral("ProductKey"), QStringLiteral("Quantity"), QStringLiteral("UnitPrice")},
          false, false);
    index("POrderDetail", {QStringLiteral("ProductKey"), QStringLiteral("Quantity"), QStringLiteral("UnitPrice")},
          false, false);
    // Plain look-ups of a document's party and of a product's pictures.
    for (const auto& [t, c] : {std::pair{"Invoice", "Customer"}, {"Payment", "Customer"}, {"POrder", "Vendor"},
                               {"PaymentVen", "Customer"}, {"ImageP", "ProductKey"}})
        index(t, {QString::fromLatin1(c)}, false, false);
    // Few invoices come from a sale order and few receipts from a purchase
    // order: indexes of the rows that do. Statistics of a file analysed by
    // another tool then never tell the planner that a look-up by the order
    // finds every row, and the order lists' figures stay index reads.
    for (const auto& [t, c] : {std::pair{"Invoice", "OrdKey"}, {"Receiver", "POrdKey"}}) {
        // Gives ix_Invoice_OrdKey_NotNull with WHERE OrdKey IS NOT NULL; the suffix keeps it apart
        // from the earlier full index ix_Invoice_OrdKey, which kObsoleteIndexes lists for
        // dropping.
        IndexDef& ix = index(t, {QString::fromLatin1(c)}, false, false);
        ix.where = ix.columns[0] + QStringLiteral(" IS NOT NULL");
        ix.name += QStringLiteral("_NotNull");
    }
    // Every column of its own table that a list sorts by, the key last: the
    // list orders by the column and then the key, both in the sort's
    // direction, so the index is walked one way or the other and the first
    // screen never waits for every row to be sorted. A document's number needs
    // none: its unique index holds one row per number (SQLite ends every index
    // in the row's key; PostgreSQL orders the one row of each number as it
    // walks). The numbers of the cards and the party of a document are looked
    // up by these indexes too.
    struct Sorted {
        const char* table;
        const char* key;
        std::initializer_list<const char*> columns;
    };
    // Invoice, for one, gives ix_Invoice_Date_InvKey, ix_Invoice_Total_InvKey,
    // ix_Invoice_KeyCode_InvKey and ix_Invoice_OrdNomer_InvKey.
    const Sorted sorted[] = {
        {"Customer", "CustomerKey", {"CustomNomer", "CompanyName", "Phone1", "KeyCode", "Email"}},
        {"Vendor", "VendorKey", {"VendorNomer", "CompanyName", "Phone1", "KeyCode", "Email"}},
        {"Product", "ProductKey",
         {"ProductCode", "InvDescription", "SalesPrice", "YourCost", "StorageLoc", "ListPrice", "KeyCode"}},
        {"Invoice", "InvKey", {"Date", "Total", "KeyCode", "OrdNomer"}},
        {"SOrder", "InvKey", {"Date", "Total", "Customer", "KeyCode"}},
        {"POrder", "POrdKey", {"Date", "DateRequired", "Total", "KeyCode"}},
        {"Receiver", "ReceiverKey", {"Date", "Total", "Vendor", "VendorInv", "KeyCode"}},
        {"Payment", "PaymentKey", {"Date", "PaidAmount", "Deposit", "KeyCode", "PaymentKind"}},
        {"PaymentVen", "PaymentKey", {"Date", "PaidAmount", "Deposit", "KeyCode", "PaymentKind"}},
    };
    // Each sorted column paired with its table's key, case-insensitive and with empty values
    // first: on PostgreSQL Customer's CompanyName gives CREATE INDEX
    // ix_Customer_CompanyName_CustomerKey ON Customer (lower(CompanyName) NULLS FIRST, ...).
    for (const Sorted& s : sorted)
        for (const char* c : s.columns)
            index(s.table, {QString::fromLatin1(c), QString::fromLatin1(s.key)}, false, true).nullsFirst = true;
}

namespace {

// Indexes of earlier versions, replaced by others of the catalogue.
const char* const kObsoleteIndexes[] = {
    // Looked up by number or party alone; now with the key, which the lists sort by.
    "ix_Customer_CustomNomer", "ix_Vendor_VendorNomer", "ix_Product_ProductCode", "ix_SOrder_Customer",
    "ix_Receiver_Vendor",
    // Held every row, order or not; now only the rows that carry an order.
    "ix_Invoice_OrdKey", "ix_Receiver_POrdKey",
};

} // namespace

// In the order build() listed them.
QStringList SchemaCatalogue::tableNames() const
{
    QStringList names;
    for (const auto& t : m_tables)
        names.append(t.name);
    return names;
}

// Ignores case through the lower-case map; nullptr for a table the catalogue does not know.
const TableDef* SchemaCatalogue::table(const QString& name) const
{
    const auto it = m_tableIndex.constFind(name.toLower());
    return it == m_tableIndex.constEnd() ? nullptr : &m_tables[*it];
}

// nullptr when either the table or the column is unknown.
const ColumnDef* SchemaCatalogue::column(const QString& tableName, const QString& columnName) const
{
    const TableDef* t = table(tableName);
    return t ? t->column(columnName) : nullptr;
}

// In column order; empty for an unknown table.
QStringList SchemaCatalogue::columnNames(const QString& tableName) const
{
    QStringList names;
    if (const TableDef* t = table(tableName)) {
        for (const auto& c : t->columns)
            names.append(c.name);
    }
    return names;
}

// An unknown table or column reads as Text.
ColumnClass SchemaCatalogue::columnClass(const QString& t, const QString& c) const
{
    const ColumnDef* col = column(t, c);
    return col ? col->cls : ColumnClass::Text;
}

// 0 for an unknown column and for every class but Text, whose size is its VARCHAR length.
int SchemaCatalogue::columnSize(const QString& t, const QString& c) const
{
    const ColumnDef* col = column(t, c);
    return col ? col->size : 0;
}

// Null both for an unknown column and for one with no default.
QVariant SchemaCatalogue::columnDefault(const QString& t, const QString& c) const
{
    const ColumnDef* col = column(t, c);
    return col ? col->defaultValue : QVariant();
}

// Null for an unknown column; otherwise the column's own newRowValue().
QVariant SchemaCatalogue::newRowValue(const QString& t, const QString& c) const
{
    const ColumnDef* col = column(t, c);
    return col ? col->newRowValue() : QVariant();
}

// One column's clause: yesNo("Hold") gives "Hold smallint NOT NULL DEFAULT 0" on PostgreSQL and
// "Hold INTEGER COLLATE..."-free "Hold INTEGER NOT NULL DEFAULT 0" on SQLite.
QString SchemaCatalogue::columnSql(const ColumnDef& c, DbEngine engine) const
{
    const bool pg = engine == DbEngine::Postgres;
    QString type;
    switch (c.cls) {
    // The key returns early: its clause already carries the primary key and numbering, so no
    // collation, NOT NULL or default follows.
    case ColumnClass::Key:
        return c.name
            + (pg ? QStringLiteral(" integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                  : QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"));
    case ColumnClass::Int:
        type = pg ? QStringLiteral("integer") : QStringLiteral("INTEGER");
        break;
    case ColumnClass::Dbl:
        type = pg ? QStringLiteral("double precision") : QStringLiteral("REAL");
        break;
    case ColumnClass::YesNo:
        type = pg ? QStringLiteral("smallint") : QStringLiteral("INTEGER");
        break;
    case ColumnClass::Text:
        // text("Phone1", 30) gives varchar(30) on PostgreSQL and VARCHAR(30) on SQLite.
        type = (pg ? QStringLiteral("varchar(%1)") : QStringLiteral("VARCHAR(%1)")).arg(c.size);
        break;
    case ColumnClass::Memo:
        type = pg ? QStringLiteral("text") : QStringLiteral("TEXT");
        break;
    case ColumnClass::Date:
        // SQLite has no date type, so dates and date-times are kept in TEXT columns there.
        type = pg ? QStringLiteral("date") : QStringLiteral("TEXT");
        break;
    case ColumnClass::Timestamp:
        type = pg ? QStringLiteral("timestamp(0) without time zone") : QStringLiteral("TEXT");
        break;
    case ColumnClass::Bytes:
        type = pg ? QStringLiteral("bytea") : QStringLiteral("BLOB");
        break;
    }
    QString sql = c.name + QLatin1Char(' ') + type;
    // Codes, numbers and names compare and sort without regard to case.
    if (!pg && c.isText())
        sql += QStringLiteral(" COLLATE NOCASE");
    if (c.notNull)
        sql += QStringLiteral(" NOT NULL");
    // Defaults are written as integers: money's 0.0 gives DEFAULT 0 and integerNN("BarCode", 2)
    // gives DEFAULT 2. A null default, as on texts, memos, dates and links, adds nothing.
    if (!c.defaultValue.isNull())
        sql += QStringLiteral(" DEFAULT ") + QString::number(c.defaultValue.toInt());
    return sql;
}

// Columns in catalogue order joined by commas: location gives CREATE TABLE location (Location
// VARCHAR(20) COLLATE NOCASE) on SQLite.
QString SchemaCatalogue::createTableSql(const TableDef& t, DbEngine engine) const
{
    QStringList cols;
    for (const auto& c : t.columns)
        cols.append(columnSql(c, engine));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, cols.join(QStringLiteral(", ")));
}

// In a case-insensitive index each text column is wrapped: lower(col) on PostgreSQL, col COLLATE
// NOCASE on SQLite. Non-text columns, columns the catalogue does not know and indexes that are not
// case-insensitive keep the bare name.
QString SchemaCatalogue::createIndexSql(const IndexDef& ix, DbEngine engine, bool concurrently) const
{
    QStringList cols;
    for (const auto& c : ix.columns) {
        const ColumnDef* def = column(ix.table, c);
        if (!ix.caseInsensitive || !def || !def->isText())
            cols.append(c);
        else if (engine == DbEngine::Postgres)
            cols.append(QStringLiteral("lower(%1)").arg(c));
        else
            cols.append(c + QStringLiteral(" COLLATE NOCASE"));
    }
    // SQLite puts empty values first already (and takes no such clause).
    if (ix.nullsFirst && engine == DbEngine::Postgres && !cols.isEmpty())
        cols.first() += QStringLiteral(" NULLS FIRST");
    // CONCURRENTLY is written only on PostgreSQL and only when asked: the partial Invoice index
    // gives CREATE INDEX ix_Invoice_OrdKey_NotNull ON Invoice (OrdKey) WHERE OrdKey IS NOT NULL.
    return QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)%6")
        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(),
             concurrently && engine == DbEngine::Postgres ? QStringLiteral("CONCURRENTLY ") : QString(), ix.name,
             ix.table, cols.join(QStringLiteral(", ")),
             ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where);
}

// One statement per table, in catalogue order.
QStringList SchemaCatalogue::createTableStatements(DbEngine engine) const
{
    QStringList out;
    for (const auto& t : m_tables)
        out.append(createTableSql(t, engine));
    return out;
}

// One statement per index, in the order build() added them, none concurrent.
QStringList SchemaCatalogue::createIndexStatements(DbEngine engine) const
{
    QStringList out;
    for (const auto& ix : m_indexes)
        out.append(createIndexSql(ix, engine));
    return out;
}

// Every statement runs inside one Transaction; each failure returns before commit, so nothing is
// committed.
bool SchemaCatalogue::createSchema(Database& db, const Populate& populate) const
{
    Transaction tx(db);
    if (!tx.started())
        return false;
    // Tables first, then indexes, since every index names a table.
    const QStringList statements = createTableStatements(db.engine()) + createIndexStatements(db.engine());
    for (const QString& sql : statements) {
        if (!db.exec(sql))
            return false;
    }
    // One row of Nulls: every kind of number then proposes "1" first.
    if (!db.exec(QStringLiteral("INSERT INTO LastNum (CustomNomer) VALUES (NULL)")))
        return false;
    // Its indexes are made in SQLite's own order: no opening sorts them again.
    if (!DatabaseUpgrade::markBuiltInNocase(db))
        return false;
    // populate may be empty; otherwise it runs in the same transaction after the schema, and its
    // false fails the whole creation.
    if (populate && !populate(db))
        return false;
    // Only a commit that succeeds makes the creation succeed.
    return tx.commit();
}

namespace {

// The temporary file of a creation that crashed stays behind; one untouched
// for a while is no creation still running in another program.
void removeStaleTemporaries(const QFileInfo& target)
{
    // Only files beside the target named like its temporaries count: .<name>.<anything>.tmp and
    // that name with -journal, as .shop.db.a1B2c3.tmp for shop.db.
    const QDir dir = target.absoluteDir();
    // 600 seconds: a temporary untouched for ten minutes is removed.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-600);
    const QStringList patterns{QStringLiteral(".") + target.fileName() + QStringLiteral(".*.tmp"),
                               QStringLiteral(".") + target.fileName() + QStringLiteral(".*.tmp-journal")};
    // QDir::Hidden is needed because the names start with a dot.
    for (const QFileInfo& f : dir.entryInfoList(patterns, QDir::Files | QDir::Hidden)) {
        if (f.lastModified().toUTC() < before)
            QFile::remove(f.absoluteFilePath());
    }
}

// The suffix of a replacement index built beside an outdated one and then renamed over it.
const QString kTwin = QStringLiteral("_renewed");

// The server gives an index's definition in its own words, which name the clause.
bool holdsEmptyValuesFirst(const QString& definition)
{
    // A plain text search that ignores case.
    return definition.contains(QLatin1String("NULLS FIRST"), Qt::CaseInsensitive);
}

} // namespace

std::optional<SchemaCatalogue::IndexChanges> SchemaCatalogue::indexChanges(Database& db, qint64 smallTableBytes) const
{
    // The comparison reads what the database holds, then sorts each catalogue index into kept,
    // outdated, missing or leftover, and on PostgreSQL adds which tables are held by others or
    // small.
    const bool pg = db.isPostgres();
    // A build cut short (CONCURRENTLY) leaves its index behind, unusable, and
    // so does a drop of such an index cut short. Either one writes the
    // index's row of pg_index before it waits: the age of that row tells
    // which of them was cut last.
    const QString sql = pg
        ? QStringLiteral("SELECT c.relname, pg_get_indexdef(c.oid), i.indisvalid, t.relname, age(i.xmin) "
                         "FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_class t ON t.oid = i.indrelid "
                         "WHERE c.relnamespace = current_schema()::regnamespace")
        : QStringLiteral("SELECT name, sql, 1, tbl_name, 0 FROM sqlite_master WHERE type = 'index'");
    // SQLite reports every index as valid with age 0, so it never has unusable or cut ones. A
    // failed query gives nullopt: nothing could be compared.
    auto q = db.query(sql);
    if (!q)
        return std::nullopt;
    struct Held {
        QString definition;
        bool valid = true;
        QString table;
        qint64 age = 0;
    };
    QHash<QString, Held> present;   // lower-case name -> what the database holds
    // Names are lowered so a catalogue name matches whatever case the engine kept.
    while (q->next())
        present.insert(q->value(0).toString().toLower(), {q->value(1).toString(), q->value(2).toBool(),
                                                          q->value(3).toString().toLower(), q->value(4).toLongLong()});
    q->finish();
    IndexChanges changes;
    // Every held index's table is recorded, known to the catalogue or not, so the steps can name
    // the table of an obsolete or leftover one.
    for (auto held = present.cbegin(); held != present.cend(); ++held)
        changes.tableOf.insert(held.key(), held->table);
    for (const IndexDef& ix : m_indexes) {
        auto held = present.constFind(ix.name.toLower());
        // A unique one stays: it still refuses a second row of a number.
        if (held != present.constEnd() && !held->valid && !ix.unique) {
            // An invalid non-unique index is listed as a leftover and then treated as absent, so
            // the same pass lists it as missing too and it is built again.
            changes.leftovers << ix.name;
            held = present.constEnd();
        }
        if (held != present.constEnd()) {
            // Only PostgreSQL is checked for the clause. An index held without NULLS FIRST is
            // outdated; a twin already held, valid and with the clause counts as built, so only
            // its swap remains.
            if (pg && ix.nullsFirst && !holdsEmptyValuesFirst(held->definition)) {
                changes.outdated << ix;
                const auto twin = present.constFind((ix.name + kTwin).toLower());
                if (twin != present.constEnd() && twin->valid && holdsEmptyValuesFirst(twin->definition))
                    changes.twinsBuilt << ix.name;
            }
            continue;
        }
        // A table made only on first use (the pictures) gets its indexes then.
        // A unique index is never added afterwards: rows stored without it may
        // break it, and the database would then refuse every connect.
        if (ix.unique || !DatabaseSchema::TableExists(ix.table, db))
            continue;
        // Missing: non-unique and on a table that exists.
        changes.missing << ix;
    }
    // Twins no change will swap in: built again when they are needed.
    for (const IndexDef& ix : m_indexes)
        if (present.contains((ix.name + kTwin).toLower()) && !changes.twinsBuilt.contains(ix.name))
            changes.leftovers << ix.name + kTwin;
    // Listed only when held.
    for (const char* name : kObsoleteIndexes)
        if (present.contains(QString::fromLatin1(name).toLower()))
            changes.obsolete << QString::fromLatin1(name);
    // A table whose step was cut at one connect, by another client's reads
    // of it, say, would be cut again at the next one and stop the step
    // there: the others go first. Among the cut tables, the one cut longest
    // ago goes first, so each is tried in turn.
    QHash<QString, qint64> cutAge;   // table -> age of its latest cut
    // present.value() of a name it lacks gives a default Held, which is valid, so only held
    // invalid indexes count as unusable. cutAge keeps each table's smallest age, its most recent
    // cut: ages 500 and 30 on one table keep 30.
    for (const QString& name : changes.leftovers + changes.obsolete) {
        const Held held = present.value(name.toLower());
        if (held.valid)
            continue;
        changes.unusable << name;
        cutAge[held.table] = std::min(cutAge.value(held.table, held.age), held.age);
    }
    // Oldest first, then by name, so that equal ages keep one order.
    const auto longestAgoFirst = [](const QHash<QString, qint64>& age) {
        return [&age](const QString& a, const QString& b) {
            return std::tuple(age.value(b), a) < std::tuple(age.value(a), b);
        };
    };
    QHash<QString, qint64> unusableAge;
    for (const QString& name : changes.unusable)
        unusableAge.insert(name, present.value(name.toLower()).age);
    // Unusable indexes, the one cut longest ago first.
    std::sort(changes.unusable.begin(), changes.unusable.end(), longestAgoFirst(unusableAge));
    changes.cutTables = cutAge.keys();
    // Cut tables ordered by the age of their latest cut, oldest first.
    std::sort(changes.cutTables.begin(), changes.cutTables.end(), longestAgoFirst(cutAge));
    // SQLite needs no lock or size facts, and nothing to change needs none either.
    if (!pg || changes.isEmpty())
        return changes;
    // Read from the server's lock table, without waiting for anyone.
    auto busy = db.query(QStringLiteral(
        "SELECT DISTINCT t.relname FROM pg_locks l JOIN pg_class t ON t.oid = l.relation "
        "WHERE l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
        "AND l.pid <> pg_backend_pid() AND t.relkind = 'r' AND t.relnamespace = current_schema()::regnamespace"));
    if (!busy)
        return std::nullopt;
    // Each table of this schema that another backend of this database holds any lock on; this
    // session's own locks are left out.
    while (busy->next())
        changes.busyTables << busy->value(0).toString().toLower();
    busy->finish();
    // Tables whose size on disk is under smallTableBytes, lowered to match the other lists.
    auto small = db.query(QStringLiteral("SELECT relname FROM pg_class WHERE relkind = 'r' AND "
                                         "relnamespace = current_schema()::regnamespace AND pg_relation_size(oid) < ?"),
                          {smallTableBytes});
    if (!small)
        return std::nullopt;
    while (small->next())
        changes.smallTables << small->value(0).toString().toLower();
    return changes;
}

// Each step carries statements, two flags and the lowered table name; concurrent drops set the
// first flag, concurrent builds both.
QList<SchemaCatalogue::IndexStep> SchemaCatalogue::indexChangeSteps(const IndexChanges& changes,
                                                                    DbEngine engine) const
{
    QList<IndexStep> steps;
    // SQLite: obsolete drops, then leftover drops, then each missing index, one plain statement
    // per step; outdated and unusable indexes never arise there.
    if (engine != DbEngine::Postgres) {
        for (const QString& name : changes.obsolete + changes.leftovers)
            steps << IndexStep{{QStringLiteral("DROP INDEX %1").arg(name)}, false, false,
                               changes.tableOf.value(name.toLower())};
        for (const IndexDef& ix : changes.missing)
            steps << IndexStep{{createIndexSql(ix, engine)}, false, false, ix.table.toLower()};
        return steps;
    }
    const auto tableOf = [&](const QString& name) { return changes.tableOf.value(name.toLower()); };
    // IF EXISTS so an index already gone is no error.
    const auto drop = [&](const QString& name) {
        return IndexStep{{QStringLiteral("DROP INDEX CONCURRENTLY IF EXISTS %1").arg(name)}, true, false, tableOf(name)};
    };
    const auto busy = [&](const QString& table) { return changes.busyTables.contains(table); };
    const auto small = [&](const QString& table) { return changes.smallTables.contains(table); };
    // Every table with any change, each once, first in the order its changes are listed.
    QStringList tables;
    const auto add = [&](const QString& table) {
        if (!tables.contains(table))
            tables << table;
    };
    // Tables of the drops first, then of the outdated and missing indexes.
    for (const QString& name : changes.leftovers + changes.obsolete)
        add(tableOf(name));
    for (const IndexDef& ix : changes.outdated + changes.missing)
        add(ix.table.toLower());
    // The tables a cut or another client's hold makes likely to stop the
    // step go last, the held ones after all others: what a cut leaves on one
    // cannot be dropped until that client lets go.
    std::stable_sort(tables.begin(), tables.end(), [&](const QString& a, const QString& b) {
        // The rank is (held by another client, cut, position among cut tables): A with neither, B
        // cut first and C held sort A, B, C; stable_sort keeps the earlier order among equals.
        const auto rank = [&](const QString& table) {
            const qsizetype cut = changes.cutTables.indexOf(table);
            return std::tuple(busy(table), cut >= 0, cut);
        };
        return rank(a) < rank(b);
    });
    // Drops the outdated index and renames its twin to its name: ix_Invoice_Date_InvKey_renewed
    // becomes ix_Invoice_Date_InvKey.
    const auto swap = [](const IndexDef& ix) {
        return QStringList{QStringLiteral("DROP INDEX %1").arg(ix.name),
                           QStringLiteral("ALTER INDEX %1 RENAME TO %2").arg(ix.name + kTwin, ix.name)};
    };
    // A small table's changes, its unusable indexes' drops included, are one
    // transaction that holds its readers and writers a few milliseconds, as
    // a swap does, waits for no other client's snapshot and leaves no index
    // unusable: a kill leaves all of them as they were. They come before
    // every concurrent drop and build, which a long transaction elsewhere
    // may cut and so stop the step.
    for (const QString& table : tables) {
        // Each small table is one step with both flags clear, holding its drops, its outdated
        // indexes swapped or dropped and made again plainly, and its missing indexes made plainly,
        // none concurrent.
        if (!small(table))
            continue;
        QStringList statements;
        for (const QString& name : changes.leftovers + changes.obsolete)
            if (tableOf(name) == table)
                statements << QStringLiteral("DROP INDEX %1").arg(name);
        for (const IndexDef& ix : changes.outdated)
            if (ix.table.toLower() == table)
                statements << (changes.twinsBuilt.contains(ix.name)
                                   ? swap(ix)
                                   : QStringList{QStringLiteral("DROP INDEX %1").arg(ix.name), createIndexSql(ix, engine)});
        for (const IndexDef& ix : changes.missing)
            if (ix.table.toLower() == table)
                statements << createIndexSql(ix, engine);
        steps << IndexStep{statements, false, false, table};
    }
    // A drop that waits for another client is left for last, where a cut
    // stops nothing else.
    QStringList unusable;
    // Unusable indexes on tables that are not small, those on tables nobody else holds first.
    for (const QString& name : changes.unusable)
        if (!small(tableOf(name)))
            unusable << name;
    std::stable_sort(unusable.begin(), unusable.end(),
                     [&](const QString& a, const QString& b) { return !busy(tableOf(a)) && busy(tableOf(b)); });
    for (const QString& name : unusable)
        steps << drop(name);
    // Every other table in rank order: concurrent drops, then twin builds and swaps, then
    // concurrent builds of its missing indexes.
    for (const QString& table : tables) {
        if (small(table))
            continue;
        // Leftover and obsolete indexes still valid; the unusable ones were dropped above.
        for (const QString& name : changes.leftovers + changes.obsolete)
            if (!changes.unusable.contains(name) && tableOf(name) == table)
                steps << drop(name);
        // A swap waits for every reader of its table: on a table another
        // client holds, every build goes before the first swap, which a cut
        // would stop; elsewhere each twin is swapped in as soon as it is built.
        QList<IndexStep> swaps;
        for (const IndexDef& ix : changes.outdated) {
            if (ix.table.toLower() != table)
                continue;
            // The one it replaces holds every row under the same key, so a
            // unique one is built anew without risk.
            if (!changes.twinsBuilt.contains(ix.name)) {
                IndexDef twin = ix;
                twin.name += kTwin;
                // The twin keeps the index's columns, clause and uniqueness under the suffixed
                // name and is built concurrently.
                steps << IndexStep{{createIndexSql(twin, engine, true)}, true, true, table};
            }
            swaps << IndexStep{swap(ix), false, false, table};
            // On a table nobody else holds the swap just added is taken back at once and follows
            // its build; on a held one it waits in swaps until every twin of the table is built.
            if (!busy(table))
                steps << swaps.takeLast();
        }
        // Empty on a table nobody else holds.
        steps << swaps;
        for (const IndexDef& ix : changes.missing)
            if (ix.table.toLower() == table)
                steps << IndexStep{{createIndexSql(ix, engine, true)}, true, true, table};
    }
    return steps;
}

// Runs every step's statements in order, without regard to the flags, and stops at the first that
// fails, returning false; the statements before it are not undone here. A failed comparison
// returns false with nothing run.
bool SchemaCatalogue::applyIndexChanges(Database& db) const
{
    // smallTableBytes takes its default here.
    const auto changes = indexChanges(db);
    if (!changes)
        return false;
    for (const IndexStep& step : indexChangeSteps(*changes, db.engine())) {
        for (const QString& sql : step.statements) {
            if (!db.exec(sql))
                return false;
        }
    }
    return true;
}

// The file is built under a hidden temporary name beside the target and renamed into place only
// when complete, so the target never appears half made.
bool SchemaCatalogue::createSqliteDatabase(Database& db, const QString& file, const Populate& populate) const
{
    // Starts closed and with no errors, so the errors afterwards are this creation's.
    db.close();
    db.clearErrors();
    const QFileInfo target(file);
    // An existing file is never overwritten.
    if (target.exists()) {
        db.addError(QString(), QStringLiteral("The file %1 already exists.").arg(QDir::toNativeSeparators(file)));
        return false;
    }
    // Leftovers older than ten minutes are cleared before a new temporary is made beside them.
    removeStaleTemporaries(target);
    QString tempPath;
    {
        // Same directory, so the rename stays within one file system; the X characters are
        // replaced with unique ones.
        QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                            + QStringLiteral(".XXXXXX.tmp"));
        // The empty file is kept when temp goes out of scope and closes, for SQLite to open by
        // name.
        temp.setAutoRemove(false);
        if (!temp.open()) {
            db.addError(QString(), QStringLiteral("Cannot create a file in %1: %2")
                                                  .arg(QDir::toNativeSeparators(target.absolutePath()),
                                                       temp.errorString()));
            return false;
        }
        tempPath = temp.fileName();
    }
    // Keeps the errors across close(), removes the temporary and its journal, then puts the errors
    // back, so the caller sees why the creation failed.
    auto fail = [&db, &tempPath] {
        const QList<DbError> errors = db.errors();
        db.close();
        QFile::remove(tempPath);
        QFile::remove(tempPath + QStringLiteral("-journal"));
        db.clearErrors();
        for (const auto& e : errors)
            db.addError(e.number, e.description);
        return false;
    };
    DbParams p;
    p.engine = DbEngine::Sqlite;
    p.file = tempPath;
    p.scratch = true;
    if (!db.open(p) || !createSchema(db, populate))
        return fail();
    // Closed before the rename, so no connection holds the file.
    db.close();
    // QFile::rename does not replace an existing file, so a target made meanwhile by another
    // program makes this fail rather than be overwritten.
    if (!QFile::rename(tempPath, target.absoluteFilePath())) {
        db.addError(QString(),
                    QStringLiteral("Cannot create the file %1.").arg(QDir::toNativeSeparators(file)));
        return fail();
    }
    // Reopened under the final name as an ordinary connection; that open's result is the method's.
    p.file = target.absoluteFilePath();
    p.scratch = false;
    return db.open(p);
}

// Doubles each double quote and wraps the name in quotes: my"db gives "my""db", which PostgreSQL
// takes exactly, case included.
QString SchemaCatalogue::quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Connects to the server's postgres database to create the new one, then to the new one to build
// its schema.
bool SchemaCatalogue::createPostgresDatabase(Database& db, const DbParams& server, const Populate& populate) const
{
    db.close();
    db.clearErrors();
    QList<DbError> errors;
    // Gathers the errors of each stage so that none is lost when db's list is cleared at the end.
    auto keepErrors = [&db, &errors] { errors += db.errors(); };
    DbParams admin = server;
    admin.engine = DbEngine::Postgres;
    admin.database = QStringLiteral("postgres");
    // Checked before any connection is opened.
    if (server.database.isEmpty()) {
        db.addError(QString(), QStringLiteral("No database name given."));
        return false;
    }
    // A failed admin connection leaves its errors on db.
    if (!db.open(admin))
        return false;
    // CREATE DATABASE cannot run inside a transaction; the name is the user's, quoted.
    if (!db.exec(QStringLiteral("CREATE DATABASE %1").arg(quoteIdentifier(server.database)))) {
        db.close();
        return false;
    }
    db.close();
    DbParams target = admin;
    target.database = server.database;
    // Success keeps the connection to the new database open.
    if (db.open(target) && createSchema(db, populate))
        return true;
    // Leave no half-made database behind.
    keepErrors();
    // The failure's errors are already kept; the drop runs on a fresh admin connection.
    db.close();
    // The drop's result is not checked: whatever it reports joins the kept errors below.
    if (db.open(admin))
        db.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoteIdentifier(server.database)));
    keepErrors();
    db.close();
    // db ends closed, holding every error gathered, those of the drop included.
    db.clearErrors();
    for (const auto& e : errors)
        db.addError(e.number, e.description);
    return false;
}
