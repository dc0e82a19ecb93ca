// The views against hand-written queries over the same tables, in an SQLite
// file made from the schema catalogue (with its indexes): 100,000 products,
// 1,000,000 document lines, 100,000 invoices with their payments.
// - the product list's three stock figures (on hand, allocated, on order) for
//   every product, against one hand-written aggregate over the lines;
// - one record at a time, as editors, cards and previews read: a product's
//   stock figures, a stock check for an invoice line, an invoice's paid sum,
//   a customer's balance, a payment's applied sum, and the product list's
//   first screen (50 rows by code).
//   The product card's own query is among them, against the four keyed sums.
// Each per-record read runs through the program's facade (its statement
// cache), the hand-written query as one reused prepared statement, the two
// alternating in one benchmark; the ratio counter must stay within 3x.
// With the ZORVEL_PG_* variables of scripts/pg-start set, the same again on
// PostgreSQL.
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include "benchserver.h"
#include "documents/cards/productcard.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <iostream>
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

// Fills an empty database (tables and views made) with the shop.
bool fill(Database& db)
{
    // Purchase-order lines: product p(i), 1..9 ordered. Receiving lines:
    // the first 200,000 purchase-order lines received once, the first
    // 50,000 of them a second time, 1..5 each (sometimes beyond the order).
    // Sale-order lines: product q(i), 1..7. Invoice lines: the first
    // 150,000 invoice a sale-order line, the rest sell without an order.
    // The products are spread by a product beyond 32 bits, which PostgreSQL
    // computes only in BIGINT.
    const QString p = QStringLiteral("((CAST(%1 AS BIGINT) * 7919) % 100000) + 1");
    const QString q = QStringLiteral("((CAST(%1 AS BIGINT) * 104729) % 100000) + 1");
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
    for (const QString& sql : statements)
        if (!db.exec(sql))
            return false;
    return ViewDefinitions::createAll(db);
}

// The database the benchmarks read: the SQLite file first, then the server's.
Database* current = nullptr;

// Reads every row and every figure, as the product list does.
void readAll(benchmark::State& state, const QString& sql)
{
    Database& db = *current;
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
// The first branch names its empty columns' type: PostgreSQL types a union's
// bare NULLs as text.
const QString kHandWritten = QStringLiteral(
    "SELECT p.ProductKey, "
    "(CASE WHEN p.NonStock <> 0 THEN 0 ELSE COALESCE(f.Received, 0) END) - "
    "(CASE WHEN p.NonDepleting <> 0 THEN 0 ELSE COALESCE(f.Sold, 0) END), f.Allocated, f.OnOrder "
    "FROM Product p LEFT JOIN ("
    " SELECT ProductKey, SUM(Received) AS Received, SUM(Sold) AS Sold, "
    " SUM(Allocated) AS Allocated, SUM(OnOrder) AS OnOrder FROM ("
    "  SELECT ProductKey, ToDayReceiv AS Received, CAST(NULL AS DOUBLE PRECISION) AS Sold, "
    "  CAST(NULL AS DOUBLE PRECISION) AS Allocated, CAST(NULL AS DOUBLE PRECISION) AS OnOrder "
    "  FROM ReceiverDetail"
    "  UNION ALL SELECT ProductKey, NULL, Quantity, NULL, NULL FROM InvoiceDetail"
    "  UNION ALL SELECT d.ProductKey, NULL, NULL, CASE WHEN d.Quantity - COALESCE(x.Q, 0) < 0 THEN 0 "
    "  ELSE d.Quantity - COALESCE(x.Q, 0) END, NULL"
    "  FROM OrderDetail d LEFT JOIN (SELECT OrdDetKey, SUM(Quantity) AS Q FROM InvoiceDetail"
    "  GROUP BY OrdDetKey) x ON x.OrdDetKey = d.InvDetKey"
    "  UNION ALL SELECT d.ProductKey, NULL, NULL, NULL, CASE WHEN d.Quantity - COALESCE(x.Q, 0) < 0 THEN 0 "
    "  ELSE d.Quantity - COALESCE(x.Q, 0) END"
    "  FROM POrderDetail d LEFT JOIN (SELECT POrdDetKey, SUM(ToDayReceiv) AS Q FROM ReceiverDetail"
    "  GROUP BY POrdDetKey) x ON x.POrdDetKey = d.POrdDetKey"
    " ) l GROUP BY ProductKey"
    ") f ON f.ProductKey = p.ProductKey");

// The three figures summed over all products, to show both queries do the same work.
QString totals(const QString& sql)
{
    auto q = current->query(sql);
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

struct Single {
    const char* name;
    QString viaViews;
    QString byHand;
    int keys;
    int viewBinds = 1;
    int handBinds = 1;
};

// Reads every row of a result, summing its first column; the number of rows.
int drain(QSqlQuery& q)
{
    int rows = 0;
    double sum = 0;
    while (q.next()) {
        ++rows;
        sum += q.value(0).toDouble();
    }
    benchmark::DoNotOptimize(sum);
    return rows;
}

// One record read again and again, a different key each time: through the
// views by the program's facade, and by the hand-written query as one
// prepared statement, in turns. The time is the views' side; the counters
// give both sides and their ratio.
void readOnePair(benchmark::State& state, const Single& s)
{
    Database& db = *current;
    QSqlQuery hand(db.handle());
    hand.setForwardOnly(true);
    if (!hand.prepare(s.byHand)) {
        db.addError(hand.lastError());
        fail(db, "preparing the hand-written query");
    }
    qint64 viewNs = 0;
    qint64 handNs = 0;
    int key = 1;
    bool viewFirst = true;
    for (auto _ : state) {
        key = (key * 7919) % s.keys + 1;
        QElapsedTimer t;
        const auto views = [&] {
            t.start();
            auto q = db.query(s.viaViews, QVariantList(s.viewBinds, key));
            if (!q)
                fail(db, "the query through the views");
            if (drain(*q) == 0)
                state.SkipWithError("no row");
            viewNs += t.nsecsElapsed();
        };
        const auto byHand = [&] {
            t.start();
            for (int i = 0; i < s.handBinds; ++i)
                hand.bindValue(i, key);
            if (!hand.exec()) {
                db.addError(hand.lastError());
                fail(db, "the hand-written query");
            }
            drain(hand);
            hand.finish();
            handNs += t.nsecsElapsed();
        };
        if (viewFirst) {
            views();
            byHand();
        } else {
            byHand();
            views();
        }
        viewFirst = !viewFirst;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["views_us"] = viewNs / n / 1000.0;
    state.counters["hand_us"] = handNs / n / 1000.0;
    state.counters["ratio"] = handNs > 0 ? double(viewNs) / double(handNs) : 0.0;
}

// The open quantities of one product's order lines, never below 0.
QString openSum(const QString& lines, const QString& lineKey, const QString& taken, const QString& takenKey,
                const QString& quantity)
{
    const QString open = QStringLiteral("d.Quantity - COALESCE((SELECT SUM(x.%1) FROM %2 x WHERE x.%3 = d.%4), 0)")
                             .arg(quantity, taken, takenKey, lineKey);
    return QStringLiteral("(SELECT SUM(CASE WHEN %1 < 0 THEN 0 ELSE %1 END) FROM %2 d WHERE d.ProductKey = ?)")
        .arg(open, lines);
}

QString productSums(const QString& key)
{
    return QStringLiteral("(SELECT SUM(ToDayReceiv) FROM ReceiverDetail WHERE ProductKey = %1), "
                          "(SELECT SUM(Quantity) FROM InvoiceDetail WHERE ProductKey = %1)")
        .arg(key);
}

const Single kSingles[] = {
    {"ProductCardQuery", QString::fromLatin1(ProductCard::StockSql),
     QStringLiteral("SELECT (SELECT SUM(ToDayReceiv) FROM ReceiverDetail WHERE ProductKey = ?), "
                    "(SELECT SUM(Quantity) FROM InvoiceDetail WHERE ProductKey = ?), %1, %2")
         .arg(openSum(QStringLiteral("OrderDetail"), QStringLiteral("InvDetKey"), QStringLiteral("InvoiceDetail"),
                      QStringLiteral("OrdDetKey"), QStringLiteral("Quantity")),
              openSum(QStringLiteral("POrderDetail"), QStringLiteral("POrdDetKey"), QStringLiteral("ReceiverDetail"),
                      QStringLiteral("POrdDetKey"), QStringLiteral("ToDayReceiv"))),
     kProducts, 3, 4},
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

BENCHMARK(BM_StockFiguresThroughViews)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockFiguresHandWritten)->Unit(benchmark::kMillisecond)->Iterations(3);

void registerSingles()
{
    for (const Single& s : kSingles) {
        benchmark::RegisterBenchmark((std::string("BM_") + s.name).c_str(),
                                     [&s](benchmark::State& st) { readOnePair(st, s); })
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

// Checks that the views and the hand-written query give the same totals, then runs every benchmark.
bool runOn(const char* engine, Database& db)
{
    current = &db;
    const QString viaViews = totals(kThroughViews);
    const QString byHand = totals(kHandWritten);
    std::printf("%s: products, on hand, allocated, on order: views %s / by hand %s\n", engine, qPrintable(viaViews),
                qPrintable(byHand));
    std::fflush(stdout);
    if (viaViews.isEmpty() || viaViews != byHand)
        return false;
    // A reporter of our own for each engine: the library's default one does
    // not survive a second run in one process.
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cout);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return true;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerSingles();
    bool ok = true;
    {
        QTemporaryDir dir;
        Database lite;
        if (!SchemaCatalogue::get().createSqliteDatabase(lite, dir.filePath(QStringLiteral("bench.sqlite")), fill))
            fail(lite, "creating the database");
        DbParams p;
        p.file = dir.filePath(QStringLiteral("bench.sqlite"));
        if (!lite.open(p))
            fail(lite, "opening the database");
        ok = runOn("SQLite", lite);
    }
    ok = onBenchServer(QStringLiteral("zbench_views"), [](const DbParams& p) {
             Database pg;
             if (!pg.open(p) || !SchemaCatalogue::get().createSchema(pg, fill) || !pg.exec(QStringLiteral("ANALYZE")))
                 fail(pg, "building the PostgreSQL database");
             return runOn("PostgreSQL", pg);
         })
        && ok;
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
