// The invoice list over 100,000 invoices with their lines and payments, in an
// SQLite file made from the schema catalogue: opening it sorted by date until
// the first screen can be read from the model, against the bare prepared
// query of that page; Last on the freshly opened list, against the bare
// query of the keys alone; the list filtered by a name containing "12", its
// criteria built by the filter dialog's logic from saved keys, against the
// bare query with the same condition, order and limit; the open list read
// again after one save (a payment applied to a shown invoice), against the
// first screen of a list just opened, the two timed in turn. With the
// ZORVEL_PG_* variables of scripts/pg-start set, the same on PostgreSQL,
// where what the program adds to the server's bare queries must stay within
// 1.5 times what it adds to SQLite's.
// The first screen of a session: opening the database (with the check
// that refuses a damaged file and the connect's upgrade look) and the invoice
// list's first screen, the close not timed. In turns: a file of 128 MB or
// more as this user's program closed it within 1.3 times the demo file grown
// to a full screen of invoices (the demo file as made lists one invoice, so
// against it the big file's first screen pays a page of rows more: printed,
// not judged); a copy of it never closed by this user
// (checked in full, the check running beside the first screen, as a user
// meets it: the event loop turns between the opening and the list, as the
// windows show) within 1.3 times the big file closed cleanly; each first
// screen passes too within 10 ms more, no wait once per session; closing the
// copy while its check runs within 50 ms. The bare first screens prepare
// their page once, as the program's statement cache keeps its own.
// Every list's first screen by every sort its menus offer, each way, over
// 100,000 rows per list, on the file as the program keeps it and on a copy
// another tool analysed, in turns: a column of the list's own table walks an
// index on both (the plan's outer step printed), figures and the names of a
// document's party sort every row (their time printed), and the analysed
// copy stays within 2 times.
// Work done inside the program (all of SQLite's) is judged by the processor
// time of this thread, which a busy machine leaves as it is; a session, whose
// first screen may wait for the file's check in its own thread, by the wall
// less what the thread waited for a processor; the server's work by the
// wall. Every pair alternates its sides in one run, and the medians are
// compared. Prints the figures and exits with 1 when a bound is broken.
#include "app/core/appstate.h"
#include "app/db/database.h"
#include "app/db/demodatabase.h"
#include "app/db/databaseschema.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include "app/settings/inifile.h"
#include "barestatement.h"
#include "benchclock.h"
#include "benchserver.h"
#include "listscreen.h"
#include "lists/filterlogic.h"
#include "lists/listkind.h"
#include "lists/listmodel.h"
#include "lists/listquery.h"
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

constexpr int kInvoices = 100000;
// Rounds of each pair: enough that the median stands on a busy machine.
constexpr int kRuns = 15;
using listScreen::kScreenRows;

void fail(Database& db, const char* what)
{
    std::fprintf(stderr, "%s failed:\n", what);
    for (const DbError& e : db.errors())
        std::fprintf(stderr, "  %s %s\n", qPrintable(e.number), qPrintable(e.description));
    std::exit(2);
}

QString counted(int n, const QString& insert)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) %2")
        .arg(n)
        .arg(insert);
}

// The invoices with their lines and payments, made by the database from a
// counter, beside 1,000 customers and products. Dates spread over eight years.
bool fillInvoices(Database& db, int invoices)
{
    const QString date = db.isPostgres() ? QStringLiteral("DATE '2018-01-01' + ((i * 7919) % 3000)")
                                         : QStringLiteral("date('2018-01-01', '+' || ((i * 7919) % 3000) || ' days')");
    const QStringList statements = {
        counted(1000, QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) SELECT 'C' || i, 'Customer ' || i FROM n")),
        counted(1000, QStringLiteral("INSERT INTO Product (ProductCode, InvDescription, SalesPrice) "
                                     "SELECT 'P' || i, 'Product ' || i, 10.0 FROM n")),
        counted(invoices, QStringLiteral("INSERT INTO Invoice (InvNomer, Date, Customer, Total, KeyCode) "
                                         "SELECT 'IN-' || i, %1, (i % 1000) + 1, (i % 500) + 0.5, 'G' FROM n")
                              .arg(date)),
        counted(invoices * 3, QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductKey, Quantity, UnitPrice) "
                                             "SELECT 'IN-' || ((i - 1) / 3 + 1), (i % 1000) + 1, 1, 10.0 FROM n")),
        counted(invoices / 2, QStringLiteral("INSERT INTO Payment (PaymentNomer, Date, Customer, PaidAmount) "
                                             "SELECT 'PM-' || i, %1, (i % 1000) + 1, 20.0 FROM n")
                                  .arg(date)),
        counted(invoices / 2, QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount) "
                                             "SELECT 'PM-' || i, 'Invoice', 2 * i, 20.0 FROM n")),
    };
    for (const QString& sql : statements)
        if (!db.exec(sql))
            return false;
    return true;
}

bool fill(Database& db)
{
    return fillInvoices(db, kInvoices) && ViewDefinitions::createAll(db);
}

using benchClock::Lap;
using benchClock::median;

// The medians of one side's rounds, by each clock, in milliseconds.
struct Medians {
    double wall = 0;
    double cpu = 0;
    double own = 0;
};
Medians medians(const std::vector<Lap>& laps)
{
    std::vector<double> wall, cpu, own;
    for (const Lap& l : laps) {
        wall.push_back(l.wall);
        cpu.push_back(l.cpu);
        own.push_back(l.own);
    }
    return {median(wall), median(cpu), median(own)};
}

// Two sides timed in turn, the first of each round changing, so both meet
// the same machine; `before` and `after` run untimed around each time the
// side runs.
struct Side {
    std::function<void()> run;
    std::function<void()> before = {};
    std::function<void()> after = {};
};
std::vector<Medians> inTurns(const std::vector<Side>& sides)
{
    std::vector<std::vector<Lap>> runs(sides.size());
    for (int i = 0; i < kRuns; ++i) {
        for (std::size_t k = 0; k < sides.size(); ++k) {
            const std::size_t s = i % 2 == 0 ? k : sides.size() - 1 - k;
            if (sides[s].before)
                sides[s].before();
            runs[s].push_back(benchClock::lap(sides[s].run));
            if (sides[s].after)
                sides[s].after();
        }
    }
    std::vector<Medians> out;
    for (const auto& r : runs)
        out.push_back(medians(r));
    return out;
}

struct Figures {
    // On the server the work is the server's: judged on the wall. On
    // SQLite all of it is this thread's: judged by its processor time.
    bool server = false;
    Medians barePage;
    Medians open;
    Medians bareKeys;
    Medians last;
    int pagesHeld = 0;
    Medians bareFiltered;
    Medians filtered;
    Medians screenAgain;   // first screen, timed in turn with the reread
    Medians reread;

    double judged(const Medians& m) const { return server ? m.wall : m.cpu; }
    const char* clock() const { return server ? "wall" : "thread processor time"; }
};

using listScreen::readFirstScreen;
using listScreen::readScreen;

// The first screen of a list query: the bare page, prepared once and run
// again each round as the program's statement cache does, and the model.
void firstScreen(Database& db, const ListQuery& query, Medians& bare, Medians& open)
{
    const int columns = static_cast<int>(query.columns().size());
    volatile int sink = 0;
    QSqlQuery page = bareStatement(db);
    page.setForwardOnly(true);
    if (!page.prepare(query.pageSql(ListModel::PageSize))) {
        db.addError(page.lastError());
        fail(db, "preparing the bare page");
    }
    const std::vector<Medians> m = inTurns({
        {[&] {
             for (int i = 0; i < query.binds().size(); ++i)
                 page.bindValue(i, query.binds()[i]);
             page.exec();
             while (page.next())
                 for (int c = 0; c < columns; ++c)
                     sink = sink + page.value(c).toString().size();
             page.finish();
         }},
        {[&] { readFirstScreen(db, query); }},
    });
    bare = m[0];
    open = m[1];
}

// A save elsewhere, then the open list reads its shown rows again; timed in
// turn with opening the list to its first screen, so both meet the same machine.
void rereadAfterSave(Database& db, const ListQuery& query, Medians& open, Medians& reread)
{
    ListModel shown(db, query);
    if (!shown.open(false))
        fail(db, "opening the list");
    readScreen(shown);
    int saves = 0;
    const std::vector<Medians> m = inTurns({
        {[&] { readFirstScreen(db, query); }},
        {[&] {
             shown.reread();
             readScreen(shown);
         },
         [&] {
             if (!db.exec(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount) "
                                         "VALUES ('PB', 'Invoice', ?, 1)"),
                          {shown.key(saves++ % kScreenRows)}))
                 fail(db, "saving a payment");
         }},
    });
    open = m[0];
    reread = m[1];
}

Figures measure(Database& db)
{
    const ListKind& kind = *ListKind::find(QStringLiteral("Invoice"));
    ListQuery query(kind, db.engine());
    query.setSort(ViewColumns::indexOf(query.columns(), QStringLiteral("Date")), false);
    const int columns = static_cast<int>(query.columns().size());
    Figures f;
    f.server = db.isPostgres();
    volatile int sink = 0;

    firstScreen(db, query, f.barePage, f.open);
    // Last on a list just opened: the open itself is not timed.
    std::unique_ptr<ListModel> m;
    const std::vector<Medians> keysAndLast = inTurns({
        {[&] {
             QSqlQuery q = bareStatement(db);
             q.setForwardOnly(true);
             q.prepare(query.keysSql());
             q.exec();
             while (q.next())
                 sink = sink + static_cast<int>(q.value(0).toLongLong());
         }},
        {[&] {
             if (!m->fetchAllKeys())
                 fail(db, "reading the keys");
             const int last = m->rowCount() - 1;
             for (int c = 0; c < columns; ++c)
                 sink = sink + m->data(m->index(last, c)).toString().size();
         },
         [&] {
             m = std::make_unique<ListModel>(db, query);
             if (!m->open(false))
                 fail(db, "opening the list");
         }},
    });
    f.bareKeys = keysAndLast[0];
    f.last = keysAndLast[1];
    f.pagesHeld = m->cachedPageCount();
    if (m->rowCount() != kInvoices)
        fail(db, "counting the rows");

    // The saved criteria of the invoice list, as the filter dialog left them.
    WriteINI(appState().iniPath(), QStringLiteral("InvoiceList"), QStringLiteral("chkName"), QStringLiteral("1"));
    WriteINI(appState().iniPath(), QStringLiteral("InvoiceList"), QStringLiteral("cmbName"), QStringLiteral("Like"));
    WriteINI(appState().iniPath(), QStringLiteral("InvoiceList"), QStringLiteral("txtName"), QStringLiteral("12"));
    ListQuery filtered(kind, db.engine());
    filtered.setSort(ViewColumns::indexOf(filtered.columns(), QStringLiteral("Date")), false);
    filtered.setFilter(FilterLogic::savedFilter(appState().iniPath(), QStringLiteral("InvoiceList")));
    if (filtered.binds().isEmpty())
        fail(db, "building the saved criteria");
    firstScreen(db, filtered, f.bareFiltered, f.filtered);
    rereadAfterSave(db, query, f.screenAgain, f.reread);
    return f;
}

// A session's first screen: the connection opened as the connect opens it,
// the upgrade's look, then a turn of the event loop, as the windows showing
// before any list give it (a file never closed by this user starts its check
// there), and the invoice list's first screen read. `checkBeside`, when
// given, tells whether the file's check was still running once the screen
// was read, so it ran beside all of it.
std::unique_ptr<Database> sessionFirstScreen(const QString& file, bool* checkBeside = nullptr)
{
    DbParams p;
    p.file = file;
    auto db = std::make_unique<Database>();
    if (!db->open(p) || !DatabaseSchema::UpgradeDatabase(*db))
        fail(*db, "opening the file");
    QCoreApplication::processEvents();
    readFirstScreen(*db, ListQuery(*ListKind::find(QStringLiteral("Invoice")), db->engine()));
    if (checkBeside)
        *checkBeside = db->checkRunning();
    return db;
}

// A session that saves something waits for the file's check, so the file
// is closed cleanly.
void settledSession(const QString& file)
{
    std::unique_ptr<Database> db = sessionFirstScreen(file);
    if (!db->waitForCheck())
        fail(*db, "checking the file");
}

// The file as another program leaves it after a write: not as this user's
// program closed it, so its opening checks it in full.
void touch(const QString& file)
{
    if (::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), nullptr, 0) != 0) {
        std::fprintf(stderr, "cannot touch %s\n", qPrintable(file));
        std::exit(2);
    }
}

// The big file: the list's rows and a million more invoice lines.
bool fillBig(Database& db)
{
    return fill(db)
        && db.exec(counted(1000000, QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductKey, Description, "
                                                   "Quantity, UnitPrice) SELECT 'IN-' || ((i - 1) / 10 + 1), "
                                                   "(i % 1000) + 1, 'Product number ' || i || ', boxed in cartons', "
                                                   "1, 10.0 FROM n")));
}

void copyFile(const QString& from, const QString& to)
{
    if (!QFile::copy(from, to)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(from));
        std::exit(2);
    }
}

// The demo file lists one invoice, so its first screen reads one row where
// a shop's reads a page of them: the file whose first screen the big one's
// is held to is the demo file with a thousand invoices more, a full page.
QString grownDemo(const QString& demo, const QString& grown)
{
    copyFile(demo, grown);
    DbParams p;
    p.file = grown;
    Database db;
    if (!db.open(p) || !db.waitForCheck() || !fillInvoices(db, 1000))
        fail(db, "growing the demo file");
    return grown;
}

// A session's first screen is read once per opening of the program: a few
// milliseconds more is no wait a person notices, while reading the big file
// or checking it in full before the screen takes hundreds. So a first screen
// passes within 1.3x, or else at most this much more.
constexpr double kSessionMarginMs = 10;

bool withinSession(double ms, double against)
{
    return ms <= 1.3 * against || ms - against <= kSessionMarginMs;
}

bool sessions(const QTemporaryDir& dir)
{
    const QString demo = dir.filePath(QStringLiteral("demo.sqlite"));
    const QString big = dir.filePath(QStringLiteral("big.sqlite"));
    Database db;
    if (!SchemaCatalogue::get(SchemaCatalogue::NarrowDescription).createSqliteDatabase(db, demo, [](Database& d) {
            return ViewDefinitions::createAll(d) && DemoDatabase(QString()).fill(d, QDate::currentDate());
        }))
        fail(db, "building the demo file");
    if (!SchemaCatalogue::get().createSqliteDatabase(db, big, fillBig))
        fail(db, "building the big file");
    db.close();
    const QString grown = grownDemo(demo, dir.filePath(QStringLiteral("grown.sqlite")));
    // The first opening of each, as after the files were made.
    for (const QString& file : {demo, grown, big})
        settledSession(file);
    // A copy never closed by this user's program.
    const QString fresh = dir.filePath(QStringLiteral("fresh.sqlite"));
    copyFile(big, fresh);
    // The first screen alone is timed. Then the session ends: on the copy
    // while its check runs, that close timed too.
    std::unique_ptr<Database> held;
    std::vector<double> closes;
    const auto endSession = [&] {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const bool checking = held->checkRunning();
        const double ms = benchClock::lap([&] { held.reset(); }).wall;
        if (checking)
            closes.push_back(ms);
    };
    int besideRuns = 0;
    int freshRuns = 0;
    const auto freshScreen = [&] {
        bool beside = false;
        held = sessionFirstScreen(fresh, &beside);
        ++freshRuns;
        besideRuns += beside ? 1 : 0;
    };
    const std::vector<Medians> m = inTurns({
        {[&] { held = sessionFirstScreen(demo); }, {}, endSession},
        {[&] { held = sessionFirstScreen(grown); }, {}, endSession},
        {[&] { held = sessionFirstScreen(big); }, {}, endSession},
        {freshScreen, [&] { touch(fresh); }, endSession},
    });
    const Medians& onDemo = m[0];
    const Medians& onGrown = m[1];
    const Medians& onBig = m[2];
    const Medians& onFresh = m[3];
    const double bigMb = QFileInfo(big).size() / 1048576.0;
    const double grownMb = QFileInfo(grown).size() / 1048576.0;
    // Judged by the session's own time: the wall less what the thread waited
    // for a processor that other programs held, so a busy machine leaves it
    // as it is, while a wait for the check's thread still counts.
    const double ratio = onBig.own / onGrown.own;
    std::printf("SQLite: a session's first screen on the %.0f MB file %.2f ms (%.2f ms wall), on the demo file grown "
                "to a page of invoices (%.1f MB) %.2f ms (%.2f ms wall): %.2fx, bound 1.3x or %.0f ms more (read once "
                "per session: a few ms more is no wait, reading the file would take hundreds), the first screen "
                "reading one page whatever the file's size\n",
                bigMb, onBig.own, onBig.wall, grownMb, onGrown.own, onGrown.wall, ratio, kSessionMarginMs);
    std::printf("SQLite: on the demo file as made, which lists one invoice, %.2f ms (%.2f ms wall); the %.0f MB "
                "file's %.2fx of it is the page of rows it reads more, not judged\n",
                onDemo.own, onDemo.wall, bigMb, onBig.own / onDemo.own);
    const double freshRatio = onFresh.own / onBig.own;
    std::printf("SQLite: a session's first screen on a copy of the %.0f MB file never closed by this user %.2f ms "
                "(%.2f ms wall, %.2f ms processor time), its check running beside it in %d of %d screens, on the "
                "file closed cleanly %.2f ms (%.2f ms wall, %.2f ms processor time): %.2fx, bound 1.3x or %.0f ms "
                "more (read once per session: a few ms more is no wait, waiting for the full check would take "
                "hundreds)\n",
                bigMb, onFresh.own, onFresh.wall, onFresh.cpu, besideRuns, freshRuns, onBig.own, onBig.wall, onBig.cpu,
                freshRatio, kSessionMarginMs);
    const double slowestClose = closes.empty() ? 0 : *std::max_element(closes.begin(), closes.end());
    std::printf("SQLite: closing the copy while its check runs: median %.2f ms, slowest %.2f ms of %zu (bound 50 ms)\n",
                median(closes), slowestClose, closes.size());
    return withinSession(onBig.own, onGrown.own) && withinSession(onFresh.own, onBig.own) && besideRuns == freshRuns && !closes.empty() && slowestClose <= 50
        && QFileInfo(big).size() >= 128LL * 1024 * 1024;
}

// Every list's own table at 100,000 rows, shaped as a shop that never
// invoiced a sale order nor received against a purchase order, every
// document in one group: the statistics of such a file, once analysed, say
// that a look-up by the order finds every row.
constexpr int kListRows = 100000;

bool fillEveryList(Database& db)
{
    // {n}: the row count; {date}: a date spread over eight years.
    const char* const statements[] = {
        "INSERT INTO Customer (CustomNomer, CompanyName, Phone1, KeyCode, Email) SELECT 'C' || i, "
        "'Customer ' || ((i * 7919) % {n}), '555-' || (i % 9973), 'G' || (i % 7), 'c' || i || '@example.com' FROM n",
        "INSERT INTO Vendor (VendorNomer, CompanyName, Phone1, KeyCode, Email) SELECT 'V' || i, "
        "'Vendor ' || ((i * 7919) % {n}), '777-' || (i % 9973), 'G' || (i % 7), 'v' || i || '@example.com' FROM n",
        "INSERT INTO Product (ProductCode, InvDescription, SalesPrice, YourCost, ListPrice, StorageLoc, KeyCode, "
        "NonStock, NonDepleting) SELECT 'P' || ((i * 7919) % {n}), 'Product ' || i, i % 500 + 0.5, i % 300 + 0.25, "
        "i % 600, 'Shelf ' || (i % 97), 'G' || (i % 7), 0, 0 FROM n",
        "INSERT INTO Invoice (InvNomer, Date, Customer, Total, KeyCode, OrdNomer) "
        "SELECT 'IN-' || i, {date}, (i % 1000) + 1, (i % 500) + 0.5, 'G', '' FROM n",
        "INSERT INTO InvoiceDetail (InvNomer, ProductKey, Quantity, UnitPrice) SELECT 'IN-' || i, i, 1, 10.0 FROM n",
        "INSERT INTO SOrder (InvNomer, Date, Customer, Total, KeyCode) "
        "SELECT 'SO-' || i, {date}, (i % 1000) + 1, (i % 400) + 0.5, 'G' FROM n",
        "INSERT INTO POrder (POrdNomer, Date, DateRequired, Vendor, Total, KeyCode) "
        "SELECT 'PO-' || i, {date}, {date}, (i % 1000) + 1, (i % 300) + 0.5, 'G' FROM n",
        "INSERT INTO Receiver (ReceiverNomer, Date, Vendor, Total, VendorInv, KeyCode) "
        "SELECT 'RC-' || i, {date}, (i % 1000) + 1, (i % 300) + 0.5, 'VI-' || i, 'G' FROM n",
        "INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, Quantity, ToDayReceiv, Costs) "
        "SELECT 'RC-' || i, i, 2, 2, 4.0 FROM n",
        "INSERT INTO Payment (PaymentNomer, Date, Customer, PaymentKind, PaidAmount, Deposit, KeyCode) "
        "SELECT 'PM-' || i, {date}, (i % 1000) + 1, 'Cash', 20.0, 0, 'G' FROM n",
        "INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount) SELECT 'PM-' || i, 'Invoice', i, 20.0 FROM n",
        "INSERT INTO PaymentVen (PaymentNomer, Date, Customer, PaymentKind, PaidAmount, Deposit, KeyCode) "
        "SELECT 'PV-' || i, {date}, (i % 1000) + 1, 'Cheque', 20.0, 0, 'G' FROM n",
        "INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, PaidAmount) "
        "SELECT 'PV-' || i, 'Receive', i, 20.0 FROM n",
    };
    for (const char* sql : statements) {
        const QString statement = QString::fromLatin1(sql)
                                      .replace(QStringLiteral("{n}"), QString::number(kListRows))
                                      .replace(QStringLiteral("{date}"),
                                               QStringLiteral("date('2018-01-01', '+' || ((i * 7919) % 3000) || ' days')"));
        if (!db.exec(counted(kListRows, statement)))
            return false;
    }
    return ViewDefinitions::createAll(db);
}

// The plan of a list statement on SQLite: how its order is reached, "" when
// rows are sorted first.
QString orderReachedBy(Database& db, const QString& sql, const QVariantList& binds)
{
    auto q = db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, binds);
    if (!q)
        fail(db, "reading a plan");
    QString outer;
    bool sorted = false;
    while (q->next()) {
        const QString step = q->value(3).toString();
        sorted = sorted || step.contains(QStringLiteral("FOR ORDER BY"));
        if (outer.isEmpty())
            outer = step;
    }
    return sorted ? QString() : outer;
}

// Every list's first screen by every sort its menus offer (and by the key),
// each way, on the file as the program keeps it and on a copy another tool
// analysed, the two in turns: a sort of a column of the list's own table
// walks an index on both, and the analysed copy stays within 2 times.
bool sortPages(const QDir& dir)
{
    const QString plainFile = dir.filePath(QStringLiteral("every-list.sqlite"));
    const QString analysedFile = dir.filePath(QStringLiteral("every-list-analysed.sqlite"));
    {
        Database db;
        if (!SchemaCatalogue::get().createSqliteDatabase(db, plainFile, fillEveryList))
            fail(db, "building the file of every list");
    }
    if (!QFile::copy(plainFile, analysedFile)) {
        std::fprintf(stderr, "cannot copy the file of every list\n");
        std::exit(2);
    }
    DbParams p;
    p.file = plainFile;
    Database plain;
    if (!plain.open(p))
        fail(plain, "opening the file of every list");
    p.file = analysedFile;
    Database analysed;
    if (!analysed.open(p) || !analysed.exec(QStringLiteral("ANALYZE")))
        fail(analysed, "analysing the copy");

    bool ok = true;
    int walked = 0;
    int linear = 0;
    double worst = 0;
    for (const char* regim : listScreen::kEveryList) {
        const ListKind& kind = *ListKind::find(QString::fromLatin1(regim));
        for (const int column : QList<int>{-1} + kind.sortChoices()) {
            ListQuery query(kind, DbEngine::Sqlite);
            const QString table = query.columns()[query.keyIndex()].source.section(QLatin1Char('.'), 0, 0);
            const QString name = column < 0 ? kind.keyColumn : query.columns()[column].name;
            const QString source = column < 0 ? QString() : query.columns()[column].source;
            const bool own = column < 0 || source.section(QLatin1Char('.'), 0, 0) == table;
            for (const bool descending : {false, true}) {
                query.setSort(column, descending);
                const QString sql = query.pageSql(ListModel::PageSize);
                const QString plainPlan = orderReachedBy(plain, sql, query.binds());
                const QString analysedPlan = orderReachedBy(analysed, sql, query.binds());
                const bool walks = !plainPlan.isEmpty() && !analysedPlan.isEmpty();
                // Sorting every row first takes long enough for three rounds.
                const int runs = walks ? kRuns : 3;
                std::vector<Lap> laps[2];
                for (int i = 0; i < runs; ++i)
                    for (const int side : {i % 2, 1 - i % 2})
                        laps[side].push_back(
                            benchClock::lap([&] { readFirstScreen(side == 0 ? plain : analysed, query); }));
                const Medians onPlain = medians(laps[0]);
                const Medians onAnalysed = medians(laps[1]);
                const double t = onPlain.wall;
                const double ta = onAnalysed.wall;
                // Judged by the work the statement costs this thread, which other
                // programs busy on the machine leave as it is.
                const double ratio = onAnalysed.cpu / onPlain.cpu;
                worst = std::max(worst, ratio);
                const char* what = column < 0 ? "the key" : own ? "its column" : source.isEmpty() ? "a figure" : "a joined column";
                std::printf("SQLite: %-10s by %-15s %-4s (%s): %8.2f ms, analysed %8.2f ms (work %.2fx); %s\n",
                            regim, qPrintable(name), descending ? "desc" : "asc", what, t, ta, ratio,
                            walks ? qPrintable(QStringLiteral("walks: ") + plainPlan
                                               + (analysedPlan == plainPlan ? QString() : QStringLiteral(" / analysed: ") + analysedPlan))
                                  : "sorts every row");
                if (own && !walks)
                    ok = false;
                (walks ? walked : linear) += 1;
                ok = ok && ratio <= 2.0;
            }
        }
    }
    std::printf("SQLite: %d list pages walk an index, %d sort every row (figures and joined names); the analysed copy's "
                "first screens at most %.2fx the work of the plain file's (bound 2x)\n",
                walked, linear, worst);
    return ok;
}

// The program's side over the bare query's, each by the engine's clock.
struct Pair {
    const char* name;
    Medians Figures::*program;
    Medians Figures::*bare;
};
const Pair kPairs[] = {
    {"first screen", &Figures::open, &Figures::barePage},
    {"Last", &Figures::last, &Figures::bareKeys},
    {"filtered first screen", &Figures::filtered, &Figures::bareFiltered},
};

double over(const Figures& f, const Pair& p)
{
    return f.judged(f.*p.program) / f.judged(f.*p.bare);
}

bool report(const char* engine, const Figures& f)
{
    bool ok = true;
    for (const Pair& p : kPairs) {
        const double ratio = over(f, p);
        std::printf("%s: %s %.2f ms (bare query %.2f ms, %.2fx, bound 3x; %s)\n", engine, p.name,
                    f.judged(f.*p.program), f.judged(f.*p.bare), ratio, f.clock());
        ok = ok && ratio <= 3.0;
    }
    std::printf("%s: %d pages of rows held after Last\n", engine, f.pagesHeld);
    const double rereadRatio = f.judged(f.reread) / f.judged(f.screenAgain);
    std::printf("%s: reread after a save %.2f ms (first screen %.2f ms, %.2fx, bound 2x; %s)\n", engine,
                f.judged(f.reread), f.judged(f.screenAgain), rereadRatio, f.clock());
    return ok && rereadRatio <= 2.0;
}

// The server answers over a connection and runs each statement in a process
// of its own: its bare prepared query alone takes several times SQLite's in
// the program's own thread, and no program can take that round trip away.
// What the program controls is what it adds to the engine's bare query: on
// the server within 1.5 times what it adds on the file. The times against
// SQLite's are printed beside it, measured apart, not judged.
bool serverAgainstFile(const Figures& pg, const Figures& lite)
{
    bool ok = true;
    for (const Pair& p : kPairs) {
        const double onServer = over(pg, p);
        const double onFile = over(lite, p);
        const double ratio = onServer / onFile;
        std::printf("PostgreSQL against SQLite: %s over its bare query %.2fx against %.2fx (%.2fx, bound 1.5x); "
                    "on the wall %.2f ms against %.2f ms (%.2fx), the bare queries %.2f ms against %.2f ms (%.2fx)\n",
                    p.name, onServer, onFile, ratio, (pg.*p.program).wall, (lite.*p.program).wall,
                    (pg.*p.program).wall / (lite.*p.program).wall, (pg.*p.bare).wall, (lite.*p.bare).wall,
                    (pg.*p.bare).wall / (lite.*p.bare).wall);
        ok = ok && ratio <= 1.5;
    }
    return ok;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool ok = true;

    QTemporaryDir dir;
    appState().DataFolder = dir.path();
    // ZORVEL_BENCH_FILE keeps the SQLite file where it says, for a look at the plans.
    const QString file = qEnvironmentVariable("ZORVEL_BENCH_FILE", dir.filePath(QStringLiteral("lists.sqlite")));
    Database lite;
    if (!SchemaCatalogue::get().createSqliteDatabase(lite, file, fill))
        fail(lite, "building the SQLite file");
    const Figures sqlite = measure(lite);
    ok = report("SQLite", sqlite) && ok;
    ok = sessions(dir) && ok;
    // Beside ZORVEL_BENCH_FILE when it is set, for a look at the plans.
    ok = sortPages(QFileInfo(file).absoluteDir()) && ok;

    ok = onBenchServer(QStringLiteral("zbench_lists"), [&](const DbParams& p) {
             Database pg;
             if (!pg.open(p) || !SchemaCatalogue::get().createSchema(pg, fill) || !settleOnServer(pg))
                 fail(pg, "building the PostgreSQL database");
             const Figures f = measure(pg);
             const bool within = report("PostgreSQL", f);
             return serverAgainstFile(f, sqlite) && within;
         })
        && ok;
    std::printf(ok ? "within bounds\n" : "OUT OF BOUNDS\n");
    return ok ? 0 : 1;
}
