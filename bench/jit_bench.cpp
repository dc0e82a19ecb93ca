// The program's own reads on PostgreSQL with the server's JIT compilation
// on and off, over the shop of shopbenchdata.h (100,000 products or the
// number given): every list's first screen by every sort its menus offer,
// Last on the invoice and product lists, the product card's stock figures
// and an invoice line's stock check (a round reads a run of products), the
// product list's figures for every product, and the inventory and reorder
// reports read whole. Two connections opened as the program opens them, one
// with jit on, one with it off; each round runs both, the first changing
// from one round to the next, and the median of the rounds' ratios (off
// over on, by the wall: the work is the server's) and of the rounds'
// differences (the time jit off adds) are kept per read. The setting changes
// no plan, only whether the server compiles it: a read whose plan the server
// would not compile (its EXPLAIN shows no JIT) runs the same both ways, its
// ratio printed as the noise of two like connections.
// Verdict: with jit off no read the server compiles is slower than with it
// on by what a clerk would feel, each read held to a bound printed with its
// reason beside its figures: the time jit off adds (the median of the
// rounds' differences, the one figure judged) at most what a person does
// not notice for as often as the read comes, or a tenth of a longer wait.
// Needs the ZORVEL_PG_* variables of scripts/pg-start.
// Run: ./build-rel/bench/jit_bench [products]
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "barestatement.h"
#include "benchclock.h"
#include "benchserver.h"
#include "listscreen.h"
#include "shopbenchdata.h"
#include "documents/cards/productcard.h"
#include "documents/sales/stockcheck.h"
#include "lists/listkind.h"
#include "lists/listmodel.h"
#include "lists/listquery.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace shopBench;

// Rounds per read: each side's median stands on a shared machine; a quick
// read runs more rounds, until each side has run for kSideMs.
constexpr int kRounds = 9;
constexpr int kMaxRounds = 99;
constexpr double kSideMs = 500;
// A single look-up takes well under a millisecond: a round reads this many.
constexpr int kLookupsPerRound = 100;
// Two connections with the same setting differ round to round by some per
// cent on a shared machine; a read faster with jit off by no more than this
// is the same speed.
constexpr double kNoise = 1.10;
// A wait longer by a tenth is one nobody tells from the other; on a busy
// machine two like connections differ round to round by as much.
constexpr double kUnnoticedShare = 0.10;

// The time a read may add with jit off (the median of the rounds'
// differences), or kUnnoticedShare of its time where that is more, and why
// a clerk would not feel it.
struct Bound {
    double marginMs;
    const char* why;
};
const Bound kCommand{100, "read once per command (a list opened, sorted or paged, Last, a report): 0.1 s more, the "
                          "least a person notices, or a tenth of a longer wait"};
const Bound kLookups{10, "a round of 100 look-ups, one per typed code, card or line: 10 ms more, 0.1 ms a look-up, so "
                         "a thousand (an import's thousand rows) add at most 0.1 s, the least a person notices"};

struct Read {
    std::string name;
    std::function<void(Database&)> run;
    // Its main statement, for the plan: whether the server compiles it.
    QString sql;
    QVariantList binds;
    const Bound* bound;
};

void readAll(Database& db, const QString& sql)
{
    auto q = db.query(sql);
    if (!q)
        fail(db, qPrintable(sql));
    volatile int sink = 0;
    const int columns = q->record().count();
    while (q->next())
        for (int c = 0; c < columns; ++c)
            sink = sink + q->value(c).toString().size();
}

std::vector<Read> reads()
{
    std::vector<Read> out;
    for (const char* regim : listScreen::kEveryList) {
        const ListKind& kind = *ListKind::find(QString::fromLatin1(regim));
        for (const int column : QList<int>{-1} + kind.sortChoices()) {
            ListQuery query(kind, DbEngine::Postgres);
            query.setSort(column, false);
            const QString by = column < 0 ? kind.keyColumn : query.columns()[column].name;
            out.push_back({std::string(regim) + " list by " + by.toStdString(),
                           [query](Database& db) { listScreen::readFirstScreen(db, query); },
                           query.pageSql(ListModel::PageSize), query.binds(), &kCommand});
        }
    }
    for (const char* regim : {"Invoice", "Product"}) {
        ListQuery query(*ListKind::find(QString::fromLatin1(regim)), DbEngine::Postgres);
        out.push_back({std::string(regim) + " list Last", [query](Database& db) {
                           ListModel m(db, query);
                           if (!m.open(false) || !m.fetchAllKeys())
                               fail(db, "Last on a list");
                           volatile int sink = 0;
                           for (int c = 0; c < m.columnCount(); ++c)
                               sink = sink + m.data(m.index(m.rowCount() - 1, c)).toString().size();
                       },
                       query.keysSql(), query.binds(), &kCommand});
    }
    out.push_back({"product card's figures x100", [](Database& db) {
                       static int key = 1;
                       for (int i = 0; i < kLookupsPerRound; ++i) {
                           key = int(qint64(key) * 7919 % kProducts) + 1;
                           auto q = db.query(QString::fromLatin1(ProductCard::StockSql), {key, key, key});
                           if (!q || !q->next())
                               fail(db, "the product card's figures");
                       }
                   },
                   QString::fromLatin1(ProductCard::StockSql), {1, 1, 1}, &kLookups});
    out.push_back({"stock check by typed code x100", [](Database& db) {
                       static int key = 1;
                       for (int i = 0; i < kLookupsPerRound; ++i) {
                           key = int(qint64(key) * 7919 % kProducts) + 1;
                           StockCheck::warning(db, typedCode(key), QVariant(1));
                           if (!db.errors().isEmpty())
                               fail(db, "the stock check");
                       }
                   },
                   QStringLiteral("SELECT On_Hand FROM Stock WHERE lower(CustomNomer) = lower(?)"), {typedCode(5)},
                   &kLookups});
    const auto whole = [](const char* name, const QString& sql) {
        return Read{name, [sql](Database& db) { readAll(db, sql); }, sql, {}, &kCommand};
    };
    out.push_back(whole("product list's figures, every product",
                        QStringLiteral("SELECT s.CustomerKey, s.On_Hand, a.sAllocated, o.OnOrde FROM Stock s "
                                       "LEFT JOIN pAllocated a ON a.ProductKey = s.CustomerKey "
                                       "LEFT JOIN OnOrder2 o ON o.ProductKey = s.CustomerKey")));
    out.push_back(whole("inventory report", QStringLiteral("SELECT * FROM InvReport")));
    out.push_back(whole("reorder report", QStringLiteral("SELECT * FROM ReorderReport")));
    return out;
}

// Whether the server compiles the statement's plan (on a connection with jit on).
bool compiled(Database& db, const Read& r)
{
    // The server prepares no EXPLAIN: the values go into its text.
    QString sql = r.sql;
    for (const QVariant& v : r.binds) {
        const QString literal = v.typeId() == QMetaType::QString
            ? QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'')
            : v.toString();
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, literal);
    }
    QSqlQuery q = bareStatement(db);
    if (!q.exec(QStringLiteral("EXPLAIN (FORMAT JSON) ") + sql) || !q.next()) {
        db.addError(q.lastError());
        fail(db, "reading a plan");
    }
    return q.value(0).toString().contains(QLatin1String("\"JIT\""));
}

// Opened as the program opens a server connection, then jit set as asked.
void openWithJit(Database& db, const DbParams& p, bool jit)
{
    if (!db.open(p) || !db.exec(jit ? QStringLiteral("SET jit = on") : QStringLiteral("SET jit = off")))
        fail(db, "opening a connection");
}

bool compare(const DbParams& p)
{
    Database on;
    Database off;
    openWithJit(on, p, true);
    openWithJit(off, p, false);
    if (!on.scalar(QStringLiteral("SELECT pg_jit_available()")).toBool()) {
        std::printf("this server has no JIT: nothing to compare\n");
        return true;
    }
    bool ok = true;
    std::vector<std::string> fasterOn;
    std::vector<std::string> fasterOff;
    for (const Read& r : reads()) {
        // Once each untimed: both connections' statement caches hold it.
        r.run(on);
        r.run(off);
        const bool jitted = compiled(on, r);
        std::vector<double> onMs, offMs, ratios, added;
        double spent = 0;
        for (int i = 0; i < kMaxRounds && (i < kRounds || spent < kSideMs); ++i) {
            double t[2];
            for (const int side : {i % 2, 1 - i % 2})
                t[side] = benchClock::lap([&] { r.run(side == 0 ? on : off); }).wall;
            onMs.push_back(t[0]);
            offMs.push_back(t[1]);
            ratios.push_back(t[1] / t[0]);
            added.push_back(t[1] - t[0]);
            spent += std::min(t[0], t[1]);
        }
        const double ratio = benchClock::median(ratios);
        const double addedMs = benchClock::median(added);
        const double allowedMs = std::max(r.bound->marginMs, kUnnoticedShare * benchClock::median(onMs));
        const bool holds = !jitted || addedMs <= allowedMs;
        ok = ok && holds;
        if (jitted && ratio < 1 / kNoise)
            fasterOff.push_back(r.name);
        if (!holds)
            fasterOn.push_back(r.name);
        std::printf("%-45s jit on %9.2f ms, off %9.2f ms: off/on %.2fx, %+.2f ms, over %zu rounds; ", r.name.c_str(),
                    benchClock::median(onMs), benchClock::median(offMs), ratio, addedMs, ratios.size());
        if (jitted)
            std::printf("compiled: %s %.1f ms more (%s)\n", holds ? "within" : "SLOWER WITHOUT JIT, beyond", allowedMs,
                        r.bound->why);
        else
            std::printf("not compiled, the same plan both ways\n");
        std::fflush(stdout);
    }
    std::printf("compiled reads faster with jit off (beyond %.2fx): %zu", kNoise, fasterOff.size());
    for (const std::string& n : fasterOff)
        std::printf("; %s", n.c_str());
    std::printf("\ncompiled reads slower with jit off beyond their bounds: %zu", fasterOn.size());
    for (const std::string& n : fasterOn)
        std::printf("; %s", n.c_str());
    std::printf("\nverdict: %s\n", ok ? "no read of the program is slower with jit off by what a clerk would feel"
                                       : "a read of the program is slower with jit off by what a clerk would feel");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1) {
        const int products = QString::fromLocal8Bit(argv[1]).toInt();
        if (products < 1000) {
            std::fprintf(stderr, "usage: jit_bench [products, at least 1000]\n");
            return 1;
        }
        sizeFor(products / 100 * 100);
    }
    if (!qEnvironmentVariableIsSet("ZORVEL_PG_PORT")) {
        std::fprintf(stderr, "jit_bench reads a PostgreSQL server: set the ZORVEL_PG_* variables of scripts/pg-start\n");
        return 2;
    }
    std::printf("%d products, %d document lines\n", kProducts, 4 * kLinesPerKind);
    const bool ok = onBenchServer(QStringLiteral("zbench_jit"), [](const DbParams& p) {
        {
            Database pg;
            if (!pg.open(p) || !SchemaCatalogue::get().createSchema(pg, fill) || !settleOnServer(pg))
                fail(pg, "building the PostgreSQL database");
        }
        return compare(p);
    });
    return ok ? 0 : 1;
}
