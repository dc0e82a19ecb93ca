// Writes a million invoice lines through the row set in one transaction and
// reads them back, then does the same with a bare prepared QSqlQuery, and
// prints both rates. Run: ./build/bench/rowset_bench [rows]
#include "app/db/database.h"
#include "app/db/rowset.h"
#include "app/db/schemacatalogue.h"
#include "barestatement.h"
#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Rows written and read by each benchmark; main replaces it with the first argument, but never
// with less than 1.
int g_rows = 1000000;
// Rows per second keyed by measurement name, filled by record; the ordered map makes main print
// them sorted by name.
std::map<std::string, double> g_rates;

// A fresh database file holding the schema.
std::unique_ptr<Database> freshDatabase(QTemporaryDir& dir)
{
    // The database file lives inside dir, so dir must outlive the returned database, as both
    // benchmarks ensure by declaring dir first; null when the schema cannot be made.
    auto db = std::make_unique<Database>();
    if (!SchemaCatalogue::get().createSqliteDatabase(*db, dir.filePath(QStringLiteral("bench.sqlite"))))
        return nullptr;
    return db;
}

// The values of line i, the same for both writers.
struct Line {
    QString nomer;
    int productKey;
    QString code;
    QString description;
    QString taxable;
    double quantity;
    double price;
};

Line lineOf(int i)
{
    // Ten consecutive lines share a number and the products cycle every 5000, e.g. i = 12345 gives
    // "101234", key 2345, "P-2345", "N" (12345 % 3 is 0), quantity 5 and price 86.25.
    return {QString::number(100000 + i / 10), i % 5000, QStringLiteral("P-%1").arg(i % 5000),
            QStringLiteral("Product %1, 500 g").arg(i % 5000), (i % 3) ? QStringLiteral("Y") : QStringLiteral("N"),
            static_cast<double>(1 + i % 7), 0.25 * (i % 400)};
}

void record(benchmark::State& state, const char* name, double seconds)
{
    // For example, 1,000,000 rows in 4 s gives 250,000 rows/s, kept for main's summary and shown
    // as the benchmark's own counter.
    const double rate = g_rows / seconds;
    g_rates[name] = rate;
    state.counters["rows/s"] = rate;
}

void BM_RowSetWrite(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        auto db = freshDatabase(dir);
        if (!db) {
            state.SkipWithError("cannot create the database");
            return;
        }
        RowSet rs;
        // The always-false filter fetches no rows, only the table's fields, so fieldIndex can
        // resolve names and addNew starts from an empty set.
        rs.open(*db, QStringLiteral("InvoiceDetail"), QStringLiteral("SELECT * FROM InvoiceDetail WHERE 1 = 0"));
        const int fNomer = rs.fieldIndex(QStringLiteral("InvNomer"));
        const int fKey = rs.fieldIndex(QStringLiteral("ProductKey"));
        const int fCode = rs.fieldIndex(QStringLiteral("ProductCode"));
        const int fDesc = rs.fieldIndex(QStringLiteral("Description"));
        const int fTax = rs.fieldIndex(QStringLiteral("Taxable"));
        const int fQty = rs.fieldIndex(QStringLiteral("Quantity"));
        const int fPrice = rs.fieldIndex(QStringLiteral("UnitPrice"));
        const int fExt = rs.fieldIndex(QStringLiteral("Extention"));
        // The clock starts after opening and field lookup, so only adding, setting and saving are
        // timed.
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < g_rows; ++i) {
            const Line l = lineOf(i);
            // addNew hands back the new row's index, which every setValue below addresses.
            const int r = rs.addNew();
            rs.setValue(r, fNomer, l.nomer);
            rs.setValue(r, fKey, l.productKey);
            rs.setValue(r, fCode, l.code);
            rs.setValue(r, fDesc, l.description);
            rs.setValue(r, fTax, l.taxable);
            rs.setValue(r, fQty, l.quantity);
            rs.setValue(r, fPrice, l.price);
            // The extension is computed here as quantity times price, exactly as the bare writer
            // binds it, so both tables hold the same figures.
            rs.setValue(r, fExt, l.quantity * l.price);
        }
        if (!rs.save()) {
            state.SkipWithError("save failed");
            return;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        record(state, "row set write", took.count());
        // The written million rows freed first: kept alive they would halve the read.
        rs.clear();

        // Opening is inside the timed span because it is where the rows are fetched.
        const auto readStart = std::chrono::steady_clock::now();
        RowSet back;
        back.open(*db, QStringLiteral("InvoiceDetail"), QStringLiteral("SELECT * FROM InvoiceDetail"));
        double sum = 0;
        // fExt still holds because both row sets select every column of the same table.
        for (int r = 0; r < back.rowCount(); ++r)
            sum += back.value(r, fExt).toDouble();
        benchmark::DoNotOptimize(sum);
        const std::chrono::duration<double> readTook = std::chrono::steady_clock::now() - readStart;
        // The count is checked after the clock stops, and the rate below is still recorded when
        // rows are missing.
        if (back.rowCount() != g_rows)
            state.SkipWithError("rows missing");
        record(state, "row set read", readTook.count());
    }
}

void BM_BareQueryWrite(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        auto db = freshDatabase(dir);
        if (!db) {
            state.SkipWithError("cannot create the database");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        // The transaction is opened inside the timed span, so its begin and commit count toward
        // the write rate.
        db->begin();
        QSqlQuery q = bareStatement(*db);
        q.prepare(QStringLiteral("INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductKey, ProductCode, Description, "
                                 "Taxable, Quantity, UnitPrice, Extention, Serial, OrdDetKey) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < g_rows; ++i) {
            const Line l = lineOf(i);
            // The eleven placeholders follow the column list; InvKey, Serial and OrdDetKey are
            // bound as null.
            q.bindValue(0, QVariant());
            q.bindValue(1, l.nomer);
            q.bindValue(2, l.productKey);
            q.bindValue(3, l.code);
            q.bindValue(4, l.description);
            q.bindValue(5, l.taxable);
            q.bindValue(6, l.quantity);
            q.bindValue(7, l.price);
            q.bindValue(8, l.quantity * l.price);
            q.bindValue(9, QVariant());
            q.bindValue(10, QVariant());
            if (!q.exec()) {
                state.SkipWithError("insert failed");
                // Rolling back discards every line inserted before the failure.
                db->rollback();
                return;
            }
        }
        // The prepared statement is finished before the commit so it no longer holds the database.
        q.finish();
        db->commit();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        record(state, "bare write", took.count());

        const auto readStart = std::chrono::steady_clock::now();
        QSqlQuery r = bareStatement(*db);
        // Forward-only keeps the query from caching rows it has already passed.
        r.setForwardOnly(true);
        r.exec(QStringLiteral("SELECT * FROM InvoiceDetail"));
        double sum = 0;
        int n = 0;
        while (r.next()) {
            QVariantList values;
            // Each row's twelve values are copied into a list, so every value is fetched and held
            // as a row set would, before the tenth is summed.
            for (int c = 0; c < 12; ++c)
                values.append(r.value(c));
            sum += values[9].toDouble();
            ++n;
        }
        benchmark::DoNotOptimize(sum);
        const std::chrono::duration<double> readTook = std::chrono::steady_clock::now() - readStart;
        if (n != g_rows)
            state.SkipWithError("rows missing");
        record(state, "bare read", readTook.count());
    }
}

// Each body runs once and does its own timing; the framework's time is only the total.
BENCHMARK(BM_RowSetWrite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQueryWrite)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the benchmark flags from argv, so argv[1] is the first
    // remaining argument.
    if (argc > 1)
        g_rows = std::max(1, atoi(argv[1]));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%d invoice lines, SQLite, one transaction each:\n", g_rows);
    for (const auto& [name, rate] : g_rates)
        std::printf("  %-14s %12.0f rows/s\n", name.c_str(), rate);
    // The ratios are printed only when both writers ran, e.g. 250,000 against 500,000 rows/s
    // prints write 0.50.
    if (g_rates.count("bare write") && g_rates.count("row set write"))
        std::printf("  row set / bare: write %.2f, read %.2f\n", g_rates["row set write"] / g_rates["bare write"],
                    g_rates["row set read"] / g_rates["bare read"]);
    // No bound is checked, so the exit code is always 0.
    return 0;
}
