/*
 * Builds the demo SQLite database in the data folder when its default file is missing, and writes
 * a fixed set of linked records into it. createIfMissing hands the schema catalogue a callback
 * that first creates every view and then runs fill on the new connection. It reports Created only
 * when both succeed; otherwise it shows one message carrying the database's errors. fill writes
 * every record through one local insert helper inside a single transaction, writing parents before
 * the records that refer to their returned keys, then sets LastNum and commits. Any failed insert,
 * or a false from afterRecord, returns false before the commit.
 */
#include "app/db/demodatabase.h"
#include "app/core/appcontext.h"
#include "app/db/connectionerrors.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include "app/util/amountformatter.h"
#include "app/settings/settingskeys.h"
#include <QDir>
#include <QFileInfo>
#include <QPair>
#include <cmath>

namespace {

using Columns = QList<QPair<QString, QVariant>>;

// Rounds to two decimal places, halves away from zero, so prices derived by division lose their
// binary noise: 4.8 / 0.8 may land just beside 6 and is stored as 6.
double cents(double v) { return std::round(v * 100.0) / 100.0; }

// Nine names in each list; the loops below read index i for card number i + 1, so each list must
// keep at least nine entries.
const char* const kCustomers[] = {"Dole Food",   "Flowers Industries", "Duncan Aviation",
                                  "Griffin Hospital", "Wegmans Food Markets", "Quaker Oats",
                                  "Hormel Foods", "Interstate Bakeries", "Ralston Purina"};
const char* const kVendors[] = {"Container Store",  "Cisco Systems",  "TDIndustries",
                                "Goldman Sachs Group", "Kingston Technology", "Microsoft",
                                "Whole Foods Market", "Sun Microsystems", "Hewlett-Packard"};
// Index n - 1 holds product n; the documents reuse entries 2 and 4 by the same index for their
// line descriptions.
const char* const kProducts[] = {"Flame Cap With Orange Trim", "Genuine Hat",
                                 "Petro Man Ashtray",          "Diamond Head Bottlehugger",
                                 "Diamond Head Can Cooler",    "Diamond Head Shot Glass",
                                 "Petro Man Mouse Pad",        "Petro Man Bottle Opener",
                                 "Polaris 340  Complete"};

// The names are read as Latin-1, so any name added to the lists above must be Latin-1 text.
QString text(const char* s) { return QString::fromLatin1(s); }

}

// An empty folder is kept as given; createIfMissing then writes nothing.
DemoDatabase::DemoDatabase(const QString& dataFolder)
    : m_folder(dataFolder)
{
}

QString DemoDatabase::fileName()
{
    return QString::fromLatin1(Ini::DefaultDatabaseFile);
}

QString DemoDatabase::filePath() const
{
    // Joined with a forward slash, which Qt's file functions accept on every platform.
    return m_folder + QLatin1Char('/') + fileName();
}

DemoDatabase::Result DemoDatabase::createIfMissing()
{
    // An empty folder and an existing file both count as Present, so an existing database is never
    // opened or replaced here.
    if (m_folder.isEmpty() || QFileInfo::exists(filePath()))
        return Result::Present;
    // Read once, so every document below carries the same date even when the build runs across
    // midnight.
    const QDate today = appClock().today();
    Database db;
    // The callback runs on the new connection; && stops before fill when a view cannot be created,
    // and a false from either makes the catalogue's build fail.
    const bool ok = SchemaCatalogue::get(SchemaCatalogue::NarrowDescription)
                        .createSqliteDatabase(db, filePath(), [this, &today](Database& d) {
                            return ViewDefinitions::createAll(d) && fill(d, today);
                        });
    if (ok) {
        // Closed before Created is returned, so this connection no longer holds the file when the
        // caller opens it.
        db.close();
        return Result::Created;
    }
    // The message is built before the close, because the connection errors are read from db.
    const QString why = QStringLiteral("The demo database %1 could not be created:\n%2")
                            .arg(QDir::toNativeSeparators(filePath()), ConnectionErrors::FormatConnectionErrors(db).trimmed());
    db.close();
    messages().info(why);
    return Result::Failed;
}

bool DemoDatabase::fill(Database& db, const QDate& today) const
{
    // One transaction covers every record and the LastNum update; if it cannot start, nothing is
    // written and false is returned.
    Transaction tx(db);
    if (!tx.started())
        return false;
    // Tables are looked up by name, so every table passed to add must be known to the catalogue,
    // since its key column comes from there.
    const SchemaCatalogue& catalogue = SchemaCatalogue::of(db);
    // Counts successful inserts over all tables, so afterRecord sees 1 for the company, 2 for the
    // first customer and 10 for the last one.
    int written = 0;
    // Adds one record and gives its new key; the column names are this file's own.
    auto add = [&](const QString& table, const Columns& columns) -> QVariant {
        QStringList names;
        QStringList marks;
        QVariantList values;
        // Names, placeholders and values are built in the same order, so two columns give INSERT
        // INTO Customer (CustomNomer, CompanyName) VALUES (?, ?) with the values bound by
        // position.
        for (const auto& [name, value] : columns) {
            names.append(name);
            marks.append(QStringLiteral("?"));
            values.append(value);
        }
        // The table and column names are spliced into the SQL text, so only this file's fixed
        // names belong here; the values always travel as bound parameters.
        const QVariant key = db.insertReturningKey(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                       .arg(table, names.join(QStringLiteral(", ")),
                                                            marks.join(QStringLiteral(", "))),
                                                   values, catalogue.table(table)->keyColumn());
        // An invalid key means the insert failed and its error stays in db; every caller then
        // returns false.
        if (!key.isValid())
            return {};
        ++written;
        // Checked only after a successful insert; when no afterRecord is set, writing never stops
        // here.
        if (afterRecord && !afterRecord(table, written)) {
            // Recorded as a database error, so createIfMissing's message names the record count
            // and the table where writing stopped.
            db.addError(QString(), QStringLiteral("Writing stopped after %1 records (%2).")
                                                  .arg(written)
                                                  .arg(table));
            return {};
        }
        return key;
    };
    // The demo company shows amounts and prices with this many places.
    const int places = 2;
    // BarCode and DataProvider both receive the place count (2), the same places the balance-due
    // figures below are formatted with.
    if (!add(QStringLiteral("Company"), {{QStringLiteral("CompanyNomer"), QStringLiteral("01")},
                                         {QStringLiteral("CompanyName"), QStringLiteral("Demo Trade")},
                                         {QStringLiteral("BarCode"), places},
                                         {QStringLiteral("DataProvider"), places},
                                         // Built by this version: the upgrade has nothing to do.
                                         {QStringLiteral("TaxHead"), QStringLiteral(ZORVEL_VERSION)}})
             .isValid())
        return false;

    // The keys returned by the inserts, kept so the documents can refer to their cards by key.
    QVariant customerKey[9];
    QVariant vendorKey[9];
    QVariant productKey[9];
    // Card numbers are the zero-padded position: i = 0 gives 01 and i = 8 gives 09, the value
    // LastNum records at the end.
    for (int i = 0; i < 9; ++i) {
        customerKey[i] = add(QStringLiteral("Customer"), {{QStringLiteral("CustomNomer"), QStringLiteral("0%1").arg(i + 1)},
                                                          {QStringLiteral("CompanyName"), text(kCustomers[i])}});
        if (!customerKey[i].isValid())
            return false;
    }
    for (int i = 0; i < 9; ++i) {
        vendorKey[i] = add(QStringLiteral("Vendor"), {{QStringLiteral("VendorNomer"), QStringLiteral("0%1").arg(i + 1)},
                                                      {QStringLiteral("CompanyName"), text(kVendors[i])}});
        if (!vendorKey[i].isValid())
            return false;
    }
    for (int n = 1; n <= 9; ++n) {
        // The list price is n + n²/5 and the sales price is list / 0.8, so n = 3 gives 4.8 and
        // 6.0, and n = 5 gives 10.0 and 12.5. Product n's code ends in n, running from
        // 012345678911 to 012345678919.
        const double list = n + n * n / 5.0;
        productKey[n - 1] = add(QStringLiteral("Product"),
                                {{QStringLiteral("ProductCode"), QStringLiteral("01234567891%1").arg(n)},
                                 {QStringLiteral("InvDescription"), text(kProducts[n - 1])},
                                 {QStringLiteral("PODescription"), text(kProducts[n - 1])},
                                 {QStringLiteral("ListPrice"), cents(list)},
                                 {QStringLiteral("SalesPrice"), cents(list / 0.8)},
                                 {QStringLiteral("MethodList"), QStringLiteral("Manual")},
                                 {QStringLiteral("MethodSales"), QStringLiteral("Manual")},
                                 {QStringLiteral("TaxInv"), 1},
                                 {QStringLiteral("TaxPo"), 1}});
        if (!productKey[n - 1].isValid())
            return false;
    }

    // The documents: a can cooler and an ashtray ordered from and received
    // from Sun Microsystems, the ashtray sold to Flowers Industries and paid.
    const QVariant vendor = vendorKey[7];
    const QVariant customer = customerKey[1];
    // These are product 5 (index 4) and product 3 (index 2). The codes 012345678915 and
    // 012345678913 below repeat the codes the loop gave those products, and must change with it.
    const QVariant cooler = productKey[4];
    const QVariant ashtray = productKey[2];
    const QString coolerCode = QStringLiteral("012345678915");
    const QString ashtrayCode = QStringLiteral("012345678913");
    const QString coolerName = text(kProducts[4]);
    const QString ashtrayName = text(kProducts[2]);
    const QString one = QStringLiteral("1");
    const QString yes = QStringLiteral("Y");
    // What each document still owes, as its save works it out: its total
    // less the payments applied to it. Only the invoice is paid, in full.
    const double orderTotal = 15.98;
    const double invoiceTotal = 6.48;
    const double invoicePaid = 6.48;
    // An empty QVariant means no payment is applied, so both purchase documents owe their full
    // total.
    const QVariant unpaid;

    const QVariant order = add(QStringLiteral("POrder"), {{QStringLiteral("POrdNomer"), one},
                                                         {QStringLiteral("Vendor"), vendor},
                                                         {QStringLiteral("Date"), today},
                                                         {QStringLiteral("DateRequired"), today},
                                                         {QStringLiteral("TaxRate"), 8.0},
                                                         {QStringLiteral("SubTotal"), 14.8},
                                                         {QStringLiteral("Tax"), 1.18},
                                                         {QStringLiteral("Total"), orderTotal},
                                                         {QStringLiteral("BalanceDue"),
                                                          AmountFormatter::balanceDue(orderTotal, unpaid, places)},
                                                         {QStringLiteral("CalcTax"), 1}});
    if (!order.isValid())
        return false;
    // Order lines point to their order by its number 1, not its key; their own keys are kept for
    // the receiving lines' POrdDetKey. Their unit prices are the products' list prices, 10.0 and
    // 4.8.
    const QVariant orderLine1 = add(QStringLiteral("POrderDetail"), {{QStringLiteral("ProductKey"), cooler},
                                                                    {QStringLiteral("ProductCode"), coolerCode},
                                                                    {QStringLiteral("Quantity"), 1.0},
                                                                    {QStringLiteral("Description"), coolerName},
                                                                    {QStringLiteral("UnitPrice"), 10.0},
                                                                    {QStringLiteral("Extention"), 10.0},
                                                                    {QStringLiteral("Taxable"), yes},
                                                                    {QStringLiteral("POrdNomer"), one}});
    const QVariant orderLine2 = add(QStringLiteral("POrderDetail"), {{QStringLiteral("ProductKey"), ashtray},
                                                                    {QStringLiteral("ProductCode"), ashtrayCode},
                                                                    {QStringLiteral("Quantity"), 1.0},
                                                                    {QStringLiteral("Description"), ashtrayName},
                                                                    {QStringLiteral("UnitPrice"), 4.8},
                                                                    {QStringLiteral("Extention"), 4.8},
                                                                    {QStringLiteral("Taxable"), yes},
                                                                    {QStringLiteral("POrdNomer"), one}});
    // Both inserts run before either result is checked.
    if (!orderLine1.isValid() || !orderLine2.isValid())
        return false;

    // The receiving list links to the order by key and number and repeats its totals, so it also
    // owes 15.98. Its lines, written next, carry the 8% tax into their costs: 10.0 × 1.08 = 10.8
    // and 4.8 × 1.08 = 5.184, stored as 5.18. The || skips the second line when the first one
    // fails.
    if (!add(QStringLiteral("Receiver"), {{QStringLiteral("ReceiverNomer"), one},
                                          {QStringLiteral("Vendor"), vendor},
                                          {QStringLiteral("POrdKey"), order},
                                          {QStringLiteral("POrdNomer"), one},
                                          {QStringLiteral("Date"), today},
                                          {QStringLiteral("DateRequired"), today},
                                          {QStringLiteral("DateReceived"), today},
                                          {QStringLiteral("TaxRate"), 8.0},
                                          {QStringLiteral("SubTotal"), 14.8},
                                          {QStringLiteral("Tax"), 1.18},
                                          {QStringLiteral("Total"), orderTotal},
                                          {QStringLiteral("BalanceDue"), AmountFormatter::balanceDue(orderTotal, unpaid, places)},
                                          {QStringLiteral("CalcTax"), 1}})
             .isValid())
        return false;
    // The order's tax is carried into the landed costs (10.8 and 5.18).
    if (!add(QStringLiteral("ReceiverDetail"), {{QStringLiteral("ProductKey"), cooler},
                                                {QStringLiteral("ProductCode"), coolerCode},
                                                {QStringLiteral("Quantity"), 1.0},
                                                {QStringLiteral("Description"), coolerName},
                                                {QStringLiteral("UnitPrice"), 10.0},
                                                {QStringLiteral("ToDayReceiv"), 1.0},
                                                {QStringLiteral("POrdDetKey"), orderLine1},
                                                {QStringLiteral("Extention"), 10.8},
                                                {QStringLiteral("Costs"), 10.8},
                                                {QStringLiteral("ReceivPrice"), 10.0},
                                                {QStringLiteral("Taxable"), yes},
                                                {QStringLiteral("ReceiverNomer"), one}})
             .isValid()
        || !add(QStringLiteral("ReceiverDetail"), {{QStringLiteral("ProductKey"), ashtray},
                                                   {QStringLiteral("ProductCode"), ashtrayCode},
                                                   {QStringLiteral("Quantity"), 1.0},
                                                   {QStringLiteral("Description"), ashtrayName},
                                                   {QStringLiteral("UnitPrice"), 4.8},
                                                   {QStringLiteral("ToDayReceiv"), 1.0},
                                                   {QStringLiteral("POrdDetKey"), orderLine2},
                                                   {QStringLiteral("Costs"), 5.18},
                                                   {QStringLiteral("ReceivPrice"), 4.8},
                                                   {QStringLiteral("Extention"), 5.18},
                                                   {QStringLiteral("Taxable"), yes},
                                                   {QStringLiteral("ReceiverNomer"), one}})
                .isValid())
        return false;

    // The invoice sells product 3 to the second customer at its sales price of 6.0, and 8% tax
    // adds 0.48. balanceDue is given the full payment of 6.48, matching the payment written below.
    const QVariant invoice = add(QStringLiteral("Invoice"), {{QStringLiteral("InvNomer"), one},
                                                           {QStringLiteral("Customer"), customer},
                                                           {QStringLiteral("Date"), today},
                                                           {QStringLiteral("TaxRate"), 8.0},
                                                           {QStringLiteral("SubTotal"), 6.0},
                                                           {QStringLiteral("Tax"), 0.48},
                                                           {QStringLiteral("Total"), invoiceTotal},
                                                           {QStringLiteral("BalanceDue"),
                                                            AmountFormatter::balanceDue(invoiceTotal, invoicePaid, places)},
                                                           {QStringLiteral("CalcTax"), 1}});
    if (!invoice.isValid())
        return false;
    // The invoice line refers to the invoice by its number 1 only, and its unit price is product
    // 3's sales price.
    if (!add(QStringLiteral("InvoiceDetail"), {{QStringLiteral("ProductKey"), ashtray},
                                               {QStringLiteral("ProductCode"), ashtrayCode},
                                               {QStringLiteral("Quantity"), 1.0},
                                               {QStringLiteral("Description"), ashtrayName},
                                               {QStringLiteral("UnitPrice"), 6.0},
                                               {QStringLiteral("Extention"), 6.0},
                                               {QStringLiteral("Taxable"), yes},
                                               {QStringLiteral("InvNomer"), one}})
             .isValid())
        return false;

    // The payment is written before its detail, and the || skips the detail when the payment
    // fails. The detail ties the payment to the invoice by key and number, recording 6.48 owed
    // before payment and 6.48 paid.
    if (!add(QStringLiteral("Payment"), {{QStringLiteral("PaymentNomer"), one},
                                         {QStringLiteral("Customer"), customer},
                                         {QStringLiteral("Date"), today},
                                         {QStringLiteral("DatePaid"), today},
                                         {QStringLiteral("Total"), invoicePaid},
                                         {QStringLiteral("PaidAmount"), invoicePaid},
                                         {QStringLiteral("PaymentKind"), QStringLiteral("Credit card")}})
             .isValid()
        || !add(QStringLiteral("PaymentDetail"), {{QStringLiteral("PaymentNomer"), one},
                                                  {QStringLiteral("InvKey"), invoice},
                                                  {QStringLiteral("InvNomer"), one},
                                                  {QStringLiteral("Date"), today},
                                                  {QStringLiteral("BalanceDue"), invoiceTotal},
                                                  {QStringLiteral("PaidAmount"), invoicePaid},
                                                  {QStringLiteral("Payment"), QStringLiteral("Invoice")}})
                .isValid())
        return false;

    // The last numbers of the records above; sale orders and vendor payments
    // have none yet and start at "1".
    if (!db.exec(QStringLiteral("UPDATE LastNum SET CustomNomer = ?, VendorNomer = ?, ProductCode = ?, "
                                "POrdNomer = ?, ReceiverNomer = ?, InvNomer = ?, PaymentNomer = ?"),
                 {QStringLiteral("09"), QStringLiteral("09"), QStringLiteral("012345678919"), one, one, one, one}))
        return false;
    // The LastNum update above sets the highest card numbers used (09, 09 and the ninth product
    // code) and 1 for each document kind written. The commit's result is fill's result.
    return tx.commit();
}
