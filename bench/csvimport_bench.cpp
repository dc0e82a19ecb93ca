// The import of a file of 100,000 customers (staging and run, the lookup of
// every number included) into an empty customer table, against the bare
// parse of the file followed by a prepared INSERT of its rows in one
// transaction. The import must stay within 3 times that, on SQLite and, with
// the ZORVEL_PG_* variables of scripts/pg-start set, on PostgreSQL against
// its own baseline. Prints the medians and exits with 1 when a bound is broken.
// Run: ./build/bench/csvimport_bench [rows]
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "barestatement.h"
#include "benchserver.h"
#include "csv/cardtable.h"
#include "csv/csvcodec.h"
#include "csv/importlogic.h"
#include "csv/importrun.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The number of rows written to the file and expected back from the import. argv[1] can replace
// it, with a minimum of 1.
int g_rows = 100000;

// Exits with 2, which sets a failed step apart from the 1 that main returns for a broken bound.
[[noreturn]] void fail(const Database& db, const char* what)
{
    std::fprintf(stderr, "%s failed\n", what);
    for (const DbError& e : db.errors())
        std::fprintf(stderr, "  %s - %s\n", qPrintable(e.number), qPrintable(e.description));
    std::exit(2);
}

// A file as the export writes it: the header, one customer a line, an empty last line.
void writeFile(const QString& path, const CardTable& t)
{
    // The header line holds the column names joined by commas. Every line ends with CRLF.
    QString text = t.columns.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (int i = 0; i < g_rows; ++i) {
        QVariantList v;
        for (const QString& c : t.columns) {
            const ColumnDef* d = t.def->column(c);
            // Each number is unique, for example "CU-000042", so no row duplicates another and
            // every row should be appended. Yes/no values alternate 0 and 1. Memo values carry an
            // embedded CRLF. Other columns cycle through 977 values.
            if (c == t.numberColumn)
                v << QStringLiteral("CU-%1").arg(i, 6, 10, QLatin1Char('0'));
            else if (c == QLatin1String("CompanyName"))
                v << QStringLiteral("Customer %1, Ltd.").arg(i);
            else if (d->cls == ColumnClass::YesNo)
                v << (i % 2);
            else if (d->cls == ColumnClass::Memo)
                v << QStringLiteral("note %1\r\nsecond line").arg(i);
            else
                v << QStringLiteral("%1 %2").arg(c).arg(i % 977);
        }
        text += CsvCodec::row(v) + QStringLiteral("\r\n");
    }
    // This extra CRLF makes the empty last line. The bare insert skips records that have no
    // fields.
    text += QStringLiteral("\r\n");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(CsvCodec::encode(text)) < 0)
        std::exit(2);
}

// Median milliseconds of `runs` timed runs, each after its own reset.
double median(int runs, const std::function<void()>& reset, const std::function<void()>& work)
{
    // Needs runs ≥ 1. reset runs before the timer starts, so emptying the table is not counted.
    // With 3 runs, the median is sorted index 1.
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        reset();
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

bool measure(const char* engine, Database& db, const QString& file)
{
    const CardTable* t = CardTable::find(QStringLiteral("Customer"), db);
    const auto empty = [&] {
        if (!db.exec(QStringLiteral("DELETE FROM Customer")))
            fail(db, "emptying the table");
    };
    // The baseline reads and parses the whole file, then binds and runs a single prepared INSERT
    // for each row, all inside one transaction.
    const double bare = median(3, empty, [&] {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            std::exit(2);
        const CsvCodec::Parsed p = CsvCodec::parse(CsvCodec::decode(f.readAll()));
        Transaction tx(db);
        QSqlQuery q = bareStatement(db);
        const QString sql = QStringLiteral("INSERT INTO Customer (%1) VALUES (%2)")
                                .arg(t->columns.join(QStringLiteral(", ")),
                                     QStringList(t->columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        if (!q.prepare(sql))
            fail(db, "preparing the insert");
        // Starts at record 1 to skip the header.
        for (qsizetype r = 1; r < p.records.size(); ++r) {
            const QStringList& fields = p.records[r].fields;
            if (fields.isEmpty())
                continue;
            // value(c) gives an empty string for a field the record lacks, instead of indexing out
            // of range.
            for (qsizetype c = 0; c < t->columns.size(); ++c)
                q.bindValue(int(c), fields.value(c));
            if (!q.exec()) {
                // Adds the statement's own error to the connection's list, so fail prints it.
                db.addError(q.lastError());
                fail(db, "the bare insert");
            }
        }
        if (!tx.commit())
            fail(db, "committing the bare insert");
    });
    int appended = 0;
    // The import side stages the file through Form_Load, then runs the import keyed on the number
    // column.
    const double import = median(3, empty, [&] {
        ImportLogic logic(db, *t);
        logic.pbFileName = file;
        logic.pbKeyField = t->numberColumn;
        QString failure;
        if (!logic.Form_Load(&failure))
            std::exit(2);
        const ImportRun::Outcome out = ImportRun::run(db, *t, logic.staging(), logic.pbKeyField);
        if (out.status != ImportRun::Status::Done)
            fail(db, "the import");
        appended = out.appended;
    });
    // A short append would make the import look cheap, so the program stops instead of comparing.
    if (appended != g_rows) {
        std::fprintf(stderr, "%s: %d rows appended of %d\n", engine, appended, g_rows);
        std::exit(2);
    }
    // For example, an import of 900 ms against a bare 400 ms gives 2.25, which is within the
    // bound.
    const double ratio = import / bare;
    std::printf("%s: import of %d customers %.0f ms; bare parse and insert %.0f ms; %.2fx (bound 3x)\n", engine,
                g_rows, import, bare, ratio);
    return ratio <= 3.0;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        g_rows = std::max(1, std::atoi(argv[1]));
    bool ok = true;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("customers.csv"));
    {
        // This scope ends before the PostgreSQL leg starts. The CSV file it writes is reused
        // there.
        Database lite;
        if (!SchemaCatalogue::get().createSqliteDatabase(lite, dir.filePath(QStringLiteral("bench.sqlite"))))
            fail(lite, "building the SQLite file");
        writeFile(file, *CardTable::find(QStringLiteral("Customer"), lite));
        // measure comes first so it runs even when ok is already false.
        ok = measure("SQLite", lite, file) && ok;
    }
    // When the server variables are unset, onBenchServer returns true and this leg leaves ok
    // unchanged.
    ok = onBenchServer(QStringLiteral("zbench_csv"), [&](const DbParams& p) {
             Database pg;
             if (!pg.open(p) || !SchemaCatalogue::get().createSchema(pg))
                 fail(pg, "building the PostgreSQL database");
             return measure("PostgreSQL", pg, file);
         })
        && ok;
    std::printf(ok ? "within bounds\n" : "OUT OF BOUNDS\n");
    return ok ? 0 : 1;
}
