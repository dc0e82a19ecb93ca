/*
 * Checks the demonstration database that a first start makes in an empty data folder.
 * DemoDatabase::createIfMissing writes one file holding a company, nine customers, nine vendors,
 * nine products and one document each of several kinds, whose stored balances, views and last
 * numbers agree with what the program works out. A second call finds the file and leaves it
 * unchanged. A write stopped midway by the afterRecord hook leaves an empty folder and one
 * message, and the next call builds the file again. Each test reads the result through the
 * fixture's own connection, which openMade can only open once the file exists.
 */
#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/demodatabase.h"
#include "app/db/nextnumber.h"
#include "documents/editor/documentbalance.h"
#include "documents/editor/documentkind.h"
#include "demodatabasetest.h"
#include "fakes.h"
#include "testenv.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Hidden entries are listed as well, sorted by name, so anything a write leaves beside the
// database shows up in the comparison.
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Returns an empty array when the file cannot be opened. Otherwise it hashes the whole content, so
// two calls differ whenever any byte was rewritten.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}


TEST_F(DemoDatabaseTest, TheFirstStartBuildsTheDemoRecords)
{
    ASSERT_EQ(DemoDatabase::createIfMissing(data.path()), DemoDatabase::Result::Created);
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    // Exactly one entry means creation leaves no companion or temporary file behind.
    EXPECT_EQ(folderEntries(data.path()), QStringList{DemoDatabase::fileName()});
    openMade();
    EXPECT_EQ(one(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(SchemaCatalogue::of(made).descriptionWidth(), SchemaCatalogue::NarrowDescription);

    // rows() turns every value into text, so numeric columns are compared as their string forms,
    // here 2 for both flags.
    EXPECT_EQ(rows(QStringLiteral("SELECT CompanyNomer, CompanyName, BarCode, DataProvider FROM Company")),
              (QList<QStringList>{{"01", "Demo Trade", "2", "2"}}));
    const QList<QStringList> customers = {{"01", "Dole Food"},          {"02", "Flowers Industries"},
                                          {"03", "Duncan Aviation"},    {"04", "Griffin Hospital"},
                                          {"05", "Wegmans Food Markets"}, {"06", "Quaker Oats"},
                                          {"07", "Hormel Foods"},       {"08", "Interstate Bakeries"},
                                          {"09", "Ralston Purina"}};
    const QList<QStringList> vendors = {{"01", "Container Store"},    {"02", "Cisco Systems"},
                                        {"03", "TDIndustries"},       {"04", "Goldman Sachs Group"},
                                        {"05", "Kingston Technology"}, {"06", "Microsoft"},
                                        {"07", "Whole Foods Market"}, {"08", "Sun Microsystems"},
                                        {"09", "Hewlett-Packard"}};
    EXPECT_EQ(rows(QStringLiteral("SELECT CustomNomer, CompanyName FROM Customer ORDER BY CustomerKey")), customers);
    EXPECT_EQ(rows(QStringLiteral("SELECT VendorNomer, CompanyName FROM Vendor ORDER BY VendorKey")), vendors);

    // Each list price is four fifths of the sales price, for example 1.5 × 0.8 = 1.2 and 6 × 0.8 =
    // 4.8.
    const QList<QStringList> products = {
        {"012345678911", "Flame Cap With Orange Trim", "1.2", "1.5"},
        {"012345678912", "Genuine Hat", "2.8", "3.5"},
        {"012345678913", "Petro Man Ashtray", "4.8", "6"},
        {"012345678914", "Diamond Head Bottlehugger", "7.2", "9"},
        {"012345678915", "Diamond Head Can Cooler", "10", "12.5"},
        {"012345678916", "Diamond Head Shot Glass", "13.2", "16.5"},
        {"012345678917", "Petro Man Mouse Pad", "16.8", "21"},
        {"012345678918", "Petro Man Bottle Opener", "20.8", "26"},
        {"012345678919", "Polaris 340  Complete", "25.2", "31.5"},
    };
    EXPECT_EQ(rows(QStringLiteral("SELECT ProductCode, InvDescription, ListPrice, SalesPrice FROM Product "
                                  "ORDER BY ProductKey")),
              products);
    // All nine products share these settings; a single product differing would drop the count
    // below 9.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM Product WHERE PODescription = InvDescription AND "
                                 "MethodList = 'Manual' AND MethodSales = 'Manual' AND TaxInv = 1 AND TaxPo = 1"))
                  .toInt(),
              9);

    // The documents, dated today, each one of its kind.
    const QString today = fakeClock().today().toString(Qt::ISODate);
    // The dates come from the fake clock, so each of these tables must hold one row stamped with
    // the test's today.
    for (const char* t : {"POrder", "Receiver", "Invoice", "Payment", "PaymentDetail"})
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Date = ?").arg(QLatin1String(t)), {today}).toInt(), 1) << t;
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM Receiver WHERE DateReceived = ? AND DateRequired = ?"),
                  {today, today}).toInt(), 1);
    // The two receiving lines cost 10.8 + 5.18 = 15.98, the amount the receiving's balance and
    // vendor '08' still owe below.
    EXPECT_EQ(rows(QStringLiteral("SELECT ProductCode, Costs FROM ReceiverDetail ORDER BY RecDetKey")),
              (QList<QStringList>{{"012345678915", "10.8"}, {"012345678913", "5.18"}}));
    EXPECT_EQ(one(QStringLiteral("SELECT c.CompanyName FROM Invoice i JOIN Customer c ON c.CustomerKey = i.Customer")),
              QStringLiteral("Flowers Industries"));
    EXPECT_EQ(one(QStringLiteral("SELECT v.CompanyName FROM Receiver r JOIN Vendor v ON v.VendorKey = r.Vendor")),
              QStringLiteral("Sun Microsystems"));

    // Through the views: the invoice is paid, the vendor still waits for
    // 15.98, the order is received in full, one can cooler is in stock.
    EXPECT_EQ(rows(QStringLiteral("SELECT InvNomer, Total, BalanceDue FROM InvPay0")),
              (QList<QStringList>{{"1", "6.48", "0"}}));
    EXPECT_EQ(rows(QStringLiteral("SELECT InvNomer, BalanceDue FROM ReceivPay")), (QList<QStringList>{{"1", "15.98"}}));
    EXPECT_EQ(one(QStringLiteral("SELECT BalanceDue FROM CustomerBalance0 WHERE CustomNomer = '02'")).toDouble(), 0.0);
    // VendorBalance0 names its vendor-number column CustomNomer.
    EXPECT_EQ(one(QStringLiteral("SELECT BalanceDue FROM VendorBalance0 WHERE CustomNomer = '08'")).toDouble(), 15.98);
    // Both order lines show up in OnOrder2, yet nothing remains outstanding, since everything
    // ordered was received.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM OnOrder2")).toInt(), 2);
    EXPECT_EQ(one(QStringLiteral("SELECT SUM(OnOrde) FROM OnOrder2")).toDouble(), 0.0);
    // In the Stock view, CustomNomer holds the product code; only the can cooler has a nonzero
    // amount on hand.
    EXPECT_EQ(rows(QStringLiteral("SELECT CustomNomer, On_Hand FROM Stock WHERE On_Hand <> 0")),
              (QList<QStringList>{{"012345678915", "1"}}));
    EXPECT_EQ(one(QStringLiteral("SELECT On_Hand FROM Stock WHERE CustomNomer = '012345678913'")).toDouble(), 0.0);

    // The first new card or document of every kind gets a number still free.
    const struct {
        const char* column;
        const char* table;
        const char* number;
        const char* next;
    } kinds[] = {
        {"CustomNomer", "Customer", "CustomNomer", "10"},   {"VendorNomer", "Vendor", "VendorNomer", "10"},
        {"ProductCode", "Product", "ProductCode", "12345678920"}, {"POrdNomer", "POrder", "POrdNomer", "2"},
        {"ReceiverNomer", "Receiver", "ReceiverNomer", "2"}, {"SordNomer", "SOrder", "InvNomer", "1"},
        {"InvNomer", "Invoice", "InvNomer", "2"},           {"PaymentNomer", "Payment", "PaymentNomer", "2"},
        {"PayVenNomer", "PaymentVen", "PaymentNomer", "1"},
    };
    // All last numbers live in a single row; more than one row would make the scalar reads below
    // ambiguous.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM LastNum")).toInt(), 1);
    for (const auto& k : kinds) {
        // NextNumber steps the stored last number. The next numbers of 1 for SordNomer and
        // PayVenNomer mean the demo stores no sales order or vendor payment.
        const QString next = NextNumber(one(QStringLiteral("SELECT %1 FROM LastNum").arg(QLatin1String(k.column))));
        EXPECT_EQ(next, QLatin1String(k.next)) << k.column;
        // The proposal is only usable if no row of that table already carries it.
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(k.table), QLatin1String(k.number)),
                      {next}).toInt(),
                  0)
            << k.column;
    }
}

// Every document of the demo stores the balance its own save works out
// from its total and the payments applied to it: the unpaid order and
// receiving list their totals, the paid invoice nothing.
TEST_F(DemoDatabaseTest, EveryDocumentStoresTheBalanceItsSaveWorksOut)
{
    ASSERT_EQ(DemoDatabase::createIfMissing(data.path()), DemoDatabase::Result::Created);
    openMade();
    QList<DocumentBalance::Document> documents;
    QStringList stored;
    // Reads each collected document's stored BalanceDue through its kind's header table and key
    // column, as "table key: balance".
    const auto balances = [&] {
        QStringList out;
        for (const DocumentBalance::Document& d : documents)
            out << QStringLiteral("%1 %2: %3").arg(d.kind->headerTable).arg(d.key).arg(
                       one(QStringLiteral("SELECT BalanceDue FROM %1 WHERE %2 = ?").arg(d.kind->headerTable,
                                                                                         d.kind->keyColumn),
                           {d.key})
                           .toString());
        return out;
    };
    // The Order kind's table holds no rows, so only the invoice, purchase order and receiving are
    // collected.
    for (const char* word : {"Order", "Invoice", "POrder", "Receiver"}) {
        const DocumentKind* kind = DocumentKinds::find(QString::fromLatin1(word));
        ASSERT_NE(kind, nullptr) << word;
        auto q = made.query(QStringLiteral("SELECT %1 FROM %2").arg(kind->keyColumn, kind->headerTable));
        ASSERT_TRUE(q.has_value());
        while (q->next())
            documents.append({kind, q->value(0).toInt()});
    }
    stored = balances();
    EXPECT_EQ(stored, (QStringList{"Invoice 1: 0", "POrder 1: 15.98", "Receiver 1: 15.98"}));
    // The refresh runs inside a transaction so its writes can be rolled back after the comparison.
    ASSERT_TRUE(made.begin());
    ASSERT_TRUE(DocumentBalance::refresh(made, NumberFormats(), documents));
    // Recomputing the balances as a save would changes nothing, so the demo's stored figures match
    // the program's own arithmetic.
    EXPECT_EQ(balances(), stored);
    made.rollback();
}

TEST_F(DemoDatabaseTest, ASecondStartWritesNothing)
{
    ASSERT_EQ(DemoDatabase::createIfMissing(data.path()), DemoDatabase::Result::Created);
    // Both hash and modification time are taken, so a rewrite with identical bytes is caught as
    // well.
    const QByteArray before = fileHash(file());
    const QDateTime modified = QFileInfo(file()).lastModified();
    // Moving the clock three days on means a rebuild would stamp different dates and so change the
    // hash.
    fakeClock().fixedNow = fakeClock().fixedNow.addDays(3);
    EXPECT_EQ(DemoDatabase::createIfMissing(data.path()), DemoDatabase::Result::Present);
    EXPECT_EQ(fileHash(file()), before);
    EXPECT_EQ(QFileInfo(file()).lastModified(), modified);
    EXPECT_EQ(folderEntries(data.path()), QStringList{DemoDatabase::fileName()});
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

TEST_F(DemoDatabaseTest, AFailureHalfWayLeavesNoFileAndTheNextStartTriesAgain)
{
    // An instance, rather than the static call, lets the test set the afterRecord hook before
    // creating.
    DemoDatabase demo(data.path());
    QStringList reached;
    // The hook is called after each record with its table and the count written so far; returning
    // false stops the write.
    demo.afterRecord = [&reached](const QString& table, int written) {
        reached.append(table);
        // The hook returns false when written reaches 25. With 1 company + 9 customers + 9 vendors
        // = 19 records, records 20 to 25 are the first six products.
        return written < 25;   // the company, customers, vendors and some products
    };
    EXPECT_EQ(demo.createIfMissing(), DemoDatabase::Result::Failed);
    EXPECT_EQ(reached.size(), 25);
    EXPECT_EQ(reached.last(), QStringLiteral("Product"));
    // Not even the partly written file may remain, or the next start would find it Present.
    EXPECT_TRUE(folderEntries(data.path()).isEmpty()) << folderEntries(data.path()).join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_TRUE(fakeMessages().shown[0].text.contains(QStringLiteral("could not be created")));
    EXPECT_TRUE(fakeMessages().shown[0].text.contains(QStringLiteral("Writing stopped after 25 records")));

    // The messages are cleared so the following checks see only what the retry shows.
    fakeMessages().shown.clear();
    EXPECT_EQ(DemoDatabase::createIfMissing(data.path()), DemoDatabase::Result::Created);
    openMade();
    // The retry writes without the hook and reaches PaymentDetail, a table the stopped run never
    // got to.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM PaymentDetail")).toInt(), 1);
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}
