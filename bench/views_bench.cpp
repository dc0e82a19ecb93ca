// The views against hand-written queries over the same tables, in an SQLite
// file made from the schema catalogue (with its indexes): 100,000 products,
// 1,000,000 document lines, 100,000 invoices with their payments.
// - the product list's three stock figures (on hand, allocated, on order) for
//   every product, against one hand-written aggregate over the lines;
// - one record at a time, as editors, cards and previews read: a product's
//   stock figures, a stock check for an invoice line, an invoice's paid sum,
//   a customer's balance, a payment's applied sum, and the product list's
//   first screen (50 rows by code).
// Each view figure should stay within 3x of its hand-written query.
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kProducts = 100000;
constexpr int kHeaders = 25000;      // of each document kind
constexpr int kLinesPerKind = 250000; // four kinds: 1,000,000 lines
constexpr int kInvoices = 100000;      // the first kHeaders of them carry the invoice lines
constexpr int kCustomers = 1000;

// Rows made by the database itself from a counter, so building the file
// takes seconds rather than a million round trips.
QString counted(int n, const QString& insert)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) %2")
        .arg(n)
        .arg(insert);
}

void fail(Database& db, const char* what)
{
    std::fprintf(stderr, "%s failed:\n", what);
    for (const DbError& e : db.errors())
        std::fprintf(stderr, "  %s %s\n", qPrintable(e.number), qPrintable(e.description));
    std::exit(1);
}

struct BenchDatabase {
    QTemporaryDir dir;
    Database db;

    BenchDatabase()
    {
        const auto populate = [](Database& d) { return ViewDefinitions::createAll(d); };
        if (!SchemaCatalogue::get().createSqliteDatabase(db, dir.filePath(QStringLiteral("bench.sqlite")), populate))
            fail(db, "creating the database");
        // Purchase-order lines: product p(i), 1..9 ordered. Receiving lines:
        // the first 200,000 purchase-order lines received once, the first
        // 50,000 of them a second time, 1..5 each (sometimes beyond the order).
        // Sale-order lines: product q(i), 1..7. Invoice lines: the first
        // 150,000 invoice a sale-order line, the rest sell without an order.
        const QString p = QStringLiteral("((%1 * 7919) % 100000) + 1");
        const QString q = QStringLiteral("((%1 * 104729) % 100000) + 1");
        const QString rk = QStringLiteral("(CASE WHEN i <= 200000 THEN i ELSE i - 200000 END)");
        const QStringList statements = {
            counted(kProducts, QStringLiteral("INSERT INTO Product (ProductCode, InvDescription, SalesPrice, YourCost, "
                                              "NonStock, NonDepleting) SELECT 'P' || i, 'Product ' || i, 10.0, 4.0, "
                                              "CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END, "
                                              "CASE WHEN i % 97 = 0 THEN 1 ELSE 0 END FROM n")),
            counted(kHeaders, QStringLiteral("INSERT INTO POrder (POrdNomer, Vendor, Total) SELECT 'PO-' || i, 1, 100.0 FROM n")),
            counted(kHeaders, QStringLiteral("INSERT INTO Receiver (ReceiverNomer, POrdKey, Vendor, Total) "
                                             "SELECT 'RL-' || i, i, 1, 50.0 FROM n")),
            counted(kHeaders, QStringLiteral("INSERT INTO SOrder (InvNomer, Customer, Total) SELECT 'SO-' || i, 1, 70.0 FROM n")),
            counted(kCustomers, QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) "
                                               "SELECT 'C-' || i, 'Customer ' || i FROM n")),
            counted(kInvoices, QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, OrdKey, Total) "
                                              "SELECT 'IN-' || i, (i % 1000) + 1, "
                                              "CASE WHEN i <= 25000 THEN i END, 40.0 FROM n")),
            // Two payments on most invoices, one on the rest, some on sale orders.
            counted(kInvoices, QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, PaidAmount) "
                                              "SELECT 'PM-' || i, (i % 1000) + 1, 30.0 FROM n")),
            counted(2 * kInvoices, QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount) "
                                                  "SELECT 'PM-' || ((i + 1) / 2), "
                                                  "CASE WHEN i % 10 = 0 THEN 'Order' ELSE 'Invoice' END, "
                                                  "((i * 7) % 100000) + 1, 15.0 FROM n")),
            counted(kLinesPerKind,
                    QStringLiteral("INSERT INTO POrderDetail (POrdNomer, ProductKey, Description, Quantity, UnitPrice) "
                                   "SELECT 'PO-' || ((i - 1) / 10 + 1), %1, 'Product', (i % 9) + 1, 5.0 FROM n")
                        .arg(p.arg(QStringLiteral("i")))),
            counted(kLinesPerKind,
                    QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, POrdDetKey, ProductKey, Quantity, "
                                   "ToDayReceiv, Costs) SELECT 'RL-' || ((i - 1) / 10 + 1), %1, %2, (%1 % 9) + 1, "
                                   "(i % 5) + 1, 5.0 FROM n")
                        .arg(rk, p.arg(rk))),
            counted(kLinesPerKind,
                    QStringLiteral("INSERT INTO OrderDetail (InvNomer, ProductKey, Quantity, UnitPrice) "
                                   "SELECT 'SO-' || ((i - 1) / 10 + 1), %1, (i % 7) + 1, 10.0 FROM n")
                        .arg(q.arg(QStringLiteral("i")))),
            counted(kLinesPerKind,
                    QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, OrdDetKey, ProductKey, Quantity, UnitPrice) "
                                   "SELECT 'IN-' || ((i - 1) / 10 + 1), CASE WHEN i <= 150000 THEN i END, "
                                   "CASE WHEN i <= 150000 THEN %1 ELSE ((i * 31) % 100000) + 1 END, (i % 4) + 1, 10.0 "
                                   "FROM n")
                        .arg(q.arg(QStringLiteral("i")))),
        };
        if (!db.begin())
            fail(db, "begin");
        for (const QString& sql : statements)
            if (!db.exec(sql))
                fail(db, "filling the database");
        if (!db.commit())
            fail(db, "commit");
    }
};

BenchDatabase& bench()
{
    static BenchDatabase b;
    return b;
}

// Reads every row and every figure, as the product list does.
void readAll(benchmark::State& state, const QString& sql)
{
    Database& db = bench().db;
    for (auto _ : state) {
        auto q = db.query(sql);
        if (!q) {
            state.SkipWithError("query failed");
            fail(db, "the query");
        }
        int rows = 0;
        double sum = 0;
        while (q->next()) {
            ++rows;
            sum += q->value(1).toDouble() + q->value(2).toDouble() + q->value(3).toDouble();
        }
        benchmark::DoNotOptimize(sum);
        if (rows != kProducts)
            state.SkipWithError("wrong number of products");
    }
}

const QString kThroughViews = QStringLiteral(
    "SELECT s.CustomerKey, s.On_Hand, a.sAllocated, o.OnOrde FROM Stock s "
    "LEFT JOIN pAllocated a ON a.ProductKey = s.CustomerKey "
    "LEFT JOIN OnOrder2 o ON o.ProductKey = s.CustomerKey");

// Every line read once: received and sold quantities per product, and the open
// quantities of order lines against what was received or invoiced from them.
const QString kHandWritten = QStringLiteral(
    "SELECT p.ProductKey, "
    "(CASE WHEN p.NonStock <> 0 THEN 0 ELSE COALESCE(f.Received, 0) END) - "
    "(CASE WHEN p.NonDepleting <> 0 THEN 0 ELSE COALESCE(f.Sold, 0) END), f.Allocated, f.OnOrder "
    "FROM Product p LEFT JOIN ("
    " SELECT ProductKey, SUM(Received) AS Received, SUM(Sold) AS Sold, "
    " SUM(Allocated) AS Allocated, SUM(OnOrder) AS OnOrder FROM ("
    "  SELECT ProductKey, ToDayReceiv AS Received, NULL AS Sold, NULL AS Allocated, NULL AS OnOrder "
    "  FROM ReceiverDetail"
    "  UNION ALL SELECT ProductKey, NULL, Quantity, NULL, NULL FROM InvoiceDetail"
    "  UNION ALL SELECT d.ProductKey, NULL, NULL, MAX(0, d.Quantity - COALESCE(x.Q, 0)), NULL"
    "  FROM OrderDetail d LEFT JOIN (SELECT OrdDetKey, SUM(Quantity) AS Q FROM InvoiceDetail"
    "  GROUP BY OrdDetKey) x ON x.OrdDetKey = d.InvDetKey"
    "  UNION ALL SELECT d.ProductKey, NULL, NULL, NULL, MAX(0, d.Quantity - COALESCE(x.Q, 0))"
    "  FROM POrderDetail d LEFT JOIN (SELECT POrdDetKey, SUM(ToDayReceiv) AS Q FROM ReceiverDetail"
    "  GROUP BY POrdDetKey) x ON x.POrdDetKey = d.POrdDetKey"
    " ) l GROUP BY ProductKey"
    ") f ON f.ProductKey = p.ProductKey");

// The three figures summed over all products, to show both queries do the same work.
QString totals(const QString& sql)
{
    auto q = bench().db.query(sql);
    if (!q)
        return {};
    int rows = 0;
    double sums[3] = {0, 0, 0};
    while (q->next()) {
        ++rows;
        for (int i = 0; i < 3; ++i)
            sums[i] += q->value(i + 1).toDouble();
    }
    return QStringLiteral("%1 %2 %3 %4").arg(rows).arg(sums[0]).arg(sums[1]).arg(sums[2]);
}

void BM_StockFiguresThroughViews(benchmark::State& state)
{
    readAll(state, kThroughViews);
}

void BM_StockFiguresHandWritten(benchmark::State& state)
{
    readAll(state, kHandWritten);
}

// One record read again and again, a different key each time.
void readOne(benchmark::State& state, const QString& sql, int keys)
{
    Database& db = bench().db;
    int key = 1;
    for (auto _ : state) {
        key = (key * 7919) % keys + 1;
        auto q = db.query(sql, {key});
        if (!q)
            fail(db, "the query");
        int rows = 0;
        double sum = 0;
        while (q->next()) {
            ++rows;
            sum += q->value(0).toDouble();
        }
        benchmark::DoNotOptimize(sum);
        if (rows == 0)
            state.SkipWithError("no row");
    }
}

struct Single {
    const char* name;
    QString viaViews;
    QString byHand;
    int keys;
};

QString productSums(const QString& key)
{
    return QStringLiteral("(SELECT SUM(ToDayReceiv) FROM ReceiverDetail WHERE ProductKey = %1), "
                          "(SELECT SUM(Quantity) FROM InvoiceDetail WHERE ProductKey = %1)")
        .arg(key);
}

const Single kSingles[] = {
    {"ProductCard", QStringLiteral("SELECT On_Hand, Sum_ToDayReceiv, Sum_Quantity FROM Stock WHERE CustomerKey = ?"),
     QStringLiteral("SELECT p.NonStock, %1 FROM Product p WHERE p.ProductKey = ?").arg(productSums("p.ProductKey")),
     kProducts},
    {"StockCheck", QStringLiteral("SELECT OnHand FROM ProdOnHand WHERE ProductKey = ?"),
     QStringLiteral("SELECT p.NonStock, %1 FROM Product p WHERE p.ProductKey = ?").arg(productSums("p.ProductKey")),
     kProducts},
    {"InvoicePaid", QStringLiteral("SELECT Paid, BalanceDue FROM InvPay0 WHERE InvKey = ?"),
     QStringLiteral("SELECT SUM(PaidAmount) FROM PaymentDetail WHERE Payment = 'Invoice' AND InvKey = ?"), kInvoices},
    {"CustomerBalance", QStringLiteral("SELECT BalanceDue FROM CustomerBalance0 WHERE CustomerKey = ?"),
     QStringLiteral("SELECT (SELECT SUM(Total) FROM Invoice WHERE Customer = c.CustomerKey) - "
                    "(SELECT SUM(PaidAmount) FROM Payment WHERE Customer = c.CustomerKey) "
                    "FROM Customer c WHERE c.CustomerKey = ?"),
     kCustomers},
    {"PaymentApplied", QStringLiteral("SELECT ApplyAmount, BalanceDue FROM PaymentApply WHERE InvKey = ?"),
     QStringLiteral("SELECT SUM(d.PaidAmount), SUM(d.BalanceDue) FROM Payment p "
                    "JOIN PaymentDetail d ON d.PaymentNomer = p.PaymentNomer WHERE p.PaymentKey = ?"),
     kInvoices},
    // The key only shifts the screen's start, so each read is a first screen.
    {"FirstScreen", QStringLiteral("SELECT On_Hand, CustomNomer FROM Stock WHERE CustomerKey > ? - 1000000 "
                                   "ORDER BY CustomNomer LIMIT 50"),
     QStringLiteral("SELECT %1, p.ProductCode FROM Product p WHERE p.ProductKey > ? - 1000000 "
                    "ORDER BY p.ProductCode LIMIT 50")
         .arg(productSums("p.ProductKey")),
     kProducts},
};

BENCHMARK(BM_StockFiguresThroughViews)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StockFiguresHandWritten)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void registerSingles()
{
    for (const Single& s : kSingles) {
        benchmark::RegisterBenchmark((std::string("BM_") + s.name + "ThroughViews").c_str(),
                                     [&s](benchmark::State& st) { readOne(st, s.viaViews, s.keys); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_") + s.name + "HandWritten").c_str(),
                                     [&s](benchmark::State& st) { readOne(st, s.byHand, s.keys); })
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerSingles();
    bench(); // built before the clock starts
    const QString viaViews = totals(kThroughViews);
    const QString byHand = totals(kHandWritten);
    std::printf("products, on hand, allocated, on order: views %s / by hand %s\n", qPrintable(viaViews),
                qPrintable(byHand));
    if (viaViews.isEmpty() || viaViews != byHand)
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
