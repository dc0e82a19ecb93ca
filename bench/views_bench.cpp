// The views against hand-written queries over the same tables, in an SQLite
// file made from the schema catalogue (with its indexes): the shop of
// shopbenchdata.h, 100,000 products (and 50,000 invoices) or the number given.
// - the product list's three stock figures (on hand, allocated, on order) for
//   every product, against one hand-written aggregate over the lines;
// - one record at a time, as editors, cards and previews read: a product's
//   stock figures, a stock check for an invoice line, an invoice's paid sum,
//   a customer's balance and a payment's applied sum.
//   The product card's own query is among them, against the four keyed sums.
// - a click that sorts a list by a figure: the Invoices list by Balance and
//   by Paid (50,000 invoices), the Products list by On Hand, each as the two
//   statements the list runs (its first screen, then every key), against
//   the same two written from the schema as one plain query: the invoices
//   joined to their payment rows' sums grouped per invoice, the products
//   joined to their lines grouped per product;
// - a list's first screen as the program opens it: the Invoices list by key
//   and by Date against the same statement over the view as it stood before,
//   by Customer against the statement taking the paid sum by a sub-select
//   after the sort and the limit, and the Products list by code against each
//   product's sums written by hand;
// - lookups by a typed code or number, in another case than stored (a tenth
//   of the product codes begin with an accented letter, another tenth,
//   "ÄBC-ü<i>", share their letters up to a second one): a product by code,
//   the stock check of an invoice line and a number already taken, against
//   the keyed lookup of the index (NOCASE on SQLite, lower() on PostgreSQL);
//   then the "ÄBC-ü<i>" codes alone: a product by code, the stock check and
//   the import's look for a card.
// Each read runs through the program's facade (its statement cache), the
// hand-written query as one reused prepared statement, the two alternating in
// one benchmark, by this thread's processor time on SQLite and by the wall on
// the server. Each pair is held to what a user would feel, the reason printed
// beside it: every product's figures, which a clerk waits for as the list
// sorts by one and which grow with the shop, to a ratio (the median of the
// rounds' ratios) within 3x; a record, read once per typed code, opened
// card or line, within 3x or else to the time it adds per read over the
// hand-written query (the median of the rounds' differences), at most
// 0.1 ms; a list's first screen as its pair says (within 1.2x of the same
// statements before, 1.5x of the figures taken after the limit); a sorting
// click within 1.5x.
// Before the pairs, what each pair's two sides read must be equal: the
// stock figures and the invoices' paid sums and balances summed through the
// views, through the grouped forms a list sorted by a figure reads, and by
// hand; the payments' applied sums and balances weighted by the payment's
// key (the shop's payment rows differ from line to line, so a sum taken
// for the wrong payment shows); and each sorted list's rows, in order,
// against the plain query's.
// The verdict says whether every one held.
// With the ZORVEL_PG_* variables of scripts/pg-start set, the same again on
// PostgreSQL, in a database vacuumed once filled. There every read pays the
// server's round trip, most of a bare one-record read: a side counts as at
// least the round trip, which is printed, and a record is held to 2.5x and
// at most 0.5 ms more, so a read made three times over fails; a payment's
// applied sum and balance, which the view takes by one read of its rows,
// to 1.5x of the one read by hand.
// Run: ./build-rel/bench/views_bench [products]
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include "barestatement.h"
#include "benchclock.h"
#include "benchserver.h"
#include "shopbenchdata.h"
#include "csv/cardtable.h"
#include "documents/cards/productcard.h"
#include "documents/sales/stockcheck.h"
#include "lists/listkind.h"
#include "lists/listmodel.h"
#include "lists/listquery.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace shopBench;

// What a pair is held to, printed beside its figures.
struct Bound {
    double ratio = 0;       // the program's side within this many times the hand-written one,
    double marginMs = 0;    // or (when not 0) at most this many milliseconds more per read
    const char* why = "";
    bool both = false;      // the ratio and the margin, each
};

// Every product's figures, which a clerk waits for as the product list sorts
// by one and which grow with the shop: held to a ratio. The views read each
// product's lines by its index (so a card reads only its own) where the
// hand-written query groups every line once.
const Bound kWholeList{3.0, 0, "every product's figures: a wait that grows with the shop, so a ratio alone; the views "
                               "read each product's lines by its index, the hand-written query groups every line once"};
// A look-up runs once per typed code, opened card or invoice line: the
// ratio of two reads of some microseconds moves with the machine and is no
// wait anyone has, so one beyond 3x passes when it adds at most 0.1 ms: a
// thousand look-ups (an import's thousand rows) add at most 0.1 s, the
// least a person notices.
const Bound kPerRead{3.0, 0.1, "one record per typed code, card or line: past 3x, 0.1 ms more per look-up, so a "
                               "thousand look-ups (an import's thousand rows) add at most 0.1 s, the least a person "
                               "notices"};
// On a server every read pays its round trip (printed before the pairs),
// which is most of what a bare one-record read takes. The time added alone
// would pass a read made twice or three times over, each costing a round
// trip more, so the ratio is held too, with each side taken as at least
// the round trip (a side the clock saw quicker than that is noise): within
// 2.5x, halfway between a read made twice over (2x) and three times over
// (3x, which fails), and at most 0.5 ms more per look-up. A line's or
// card's few look-ups then add no wait a person notices, and an import's
// thousand rows at most 0.5 s to the thousands of round trips they cost
// anyway.
const Bound kPerReadOnServer{2.5, 0.5,
                             "one record per typed code, card or line, each side at least the server's round "
                             "trip: a read made three times over lands at 3x and fails; 0.5 ms more per look-up, so "
                             "a line's few look-ups add no wait a person notices and an import's thousand rows at "
                             "most 0.5 s to the thousands of round trips they cost anyway",
                             true};
// Every product's figures take a second or so a side: rounds enough for a
// median that a busy machine does not move.
constexpr int kStockRounds = 9;

// Each pair's figures, by benchmark name, for the verdict.
struct Judged {
    double ratio = 0;
    double extraMs = 0;   // the program's side over the hand-written one, per read
    const Bound* bound = nullptr;
};
std::map<std::string, Judged> g_judged;

// The database the benchmarks read: the SQLite file first, then the server's.
Database* current = nullptr;
// The least either side of a round is taken as in its ratio: the server's
// round trip, none on SQLite.
double g_floorMs = 0;

// Reads every row and every figure, as the product list does; the number of rows.
int readAll(const QString& sql)
{
    Database& db = *current;
    auto q = db.query(sql);
    if (!q)
        fail(db, "the query");
    int rows = 0;
    double sum = 0;
    while (q->next()) {
        ++rows;
        sum += q->value(1).toDouble() + q->value(2).toDouble() + q->value(3).toDouble();
    }
    benchmark::DoNotOptimize(sum);
    return rows;
}

// Runs the program's side and the hand-written side of a pair in turns, the
// first side swapping each round, after `next` readies the round; the time
// is the program's side, the counters give both sides (per round, in `unit`s
// of nanoseconds), their ratio and the time the program adds per round,
// kept under `name` with the `bound` the verdict holds them to. Each
// round is timed by the clock that holds on a busy machine: on SQLite, which
// works in this thread, by the processor time the thread used; on the
// server by the wall. The ratio and the time added are the medians of the
// rounds' own, so a round another program cut into does not decide them.
template <typename Next, typename Program, typename ByHand>
void alternate(benchmark::State& state, const std::string& name, const Bound& bound, double unit,
               const char* unitName, Next next, Program program, ByHand byHand)
{
    const bool wall = current->isPostgres();
    double programMs = 0;
    double handMs = 0;
    std::vector<double> ratios;
    std::vector<double> extras;
    bool programFirst = true;
    const auto timed = [wall](auto& side) {
        QElapsedTimer t;
        t.start();
        const double cpu = benchClock::threadCpuMs();
        side();
        return wall ? t.nsecsElapsed() / 1e6 : benchClock::threadCpuMs() - cpu;
    };
    for (auto _ : state) {
        next();
        double p = 0;
        double h = 0;
        if (programFirst) {
            p = timed(program);
            h = timed(byHand);
        } else {
            h = timed(byHand);
            p = timed(program);
        }
        programMs += p;
        handMs += h;
        if (std::max(h, g_floorMs) > 0)
            ratios.push_back(std::max(p, g_floorMs) / std::max(h, g_floorMs));
        extras.push_back(p - h);
        programFirst = !programFirst;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters[std::string("views_") + unitName] = programMs * 1e6 / n / unit;
    state.counters[std::string("hand_") + unitName] = handMs * 1e6 / n / unit;
    const double ratio = benchClock::median(ratios);
    state.counters["ratio"] = ratio;
    g_judged[name] = {ratio, benchClock::median(extras), &bound};
}

const QString kThroughViews = QStringLiteral(
    "SELECT s.CustomerKey, s.On_Hand, a.sAllocated, o.OnOrde FROM Stock s "
    "LEFT JOIN pAllocated a ON a.ProductKey = s.CustomerKey "
    "LEFT JOIN OnOrder2 o ON o.ProductKey = s.CustomerKey");

// Every line read once: received and sold quantities per product, and the open
// quantities of order lines against what was received or invoiced from them.
const QString kHandWritten = QStringLiteral("SELECT p.ProductKey, %1, f.Allocated, f.OnOrder FROM Product p "
                                            "LEFT JOIN (%2) f ON f.ProductKey = p.ProductKey")
                                 .arg(handOnHand(), handFigures({QStringLiteral("Received"), QStringLiteral("Sold"),
                                                  QStringLiteral("Allocated"), QStringLiteral("OnOrder")}));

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

// Every product's figures. The views sum one product's lines by the
// product's index (so one card and the list's first screen read only their
// own lines) where the hand-written query groups every line once: the views
// pay an index read per product and figure.
void BM_StockFigures(benchmark::State& state)
{
    const auto side = [&state](const QString& sql) {
        return [&state, sql] {
            if (readAll(sql) != kProducts)
                state.SkipWithError("wrong number of products");
        };
    };
    alternate(state, "StockFigures", kWholeList, 1e6, "ms", [] {}, side(kThroughViews), side(kHandWritten));
}

struct Single {
    const char* name;
    QString viaViews;
    QString byHand;
    int keys;
    int viewBinds = 1;
    int handBinds = 1;
    // Held on the server to this; else, and on SQLite, as a single read.
    const Bound* onServer = nullptr;
};

// What a single read is held to on the engine being read.
const Bound& perRead()
{
    return current->isPostgres() ? kPerReadOnServer : kPerRead;
}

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
    QSqlQuery hand = bareStatement(db);
    hand.setForwardOnly(true);
    if (!hand.prepare(s.byHand)) {
        db.addError(hand.lastError());
        fail(db, "preparing the hand-written query");
    }
    int key = 1;
    alternate(
        state, s.name, current->isPostgres() && s.onServer ? *s.onServer : perRead(), 1e3, "us",
        [&] { key = int(qint64(key) * 7919 % s.keys) + 1; },
        [&] {
            auto q = db.query(s.viaViews, QVariantList(s.viewBinds, key));
            if (!q)
                fail(db, "the query through the views");
            if (drain(*q) == 0)
                state.SkipWithError("no row");
        },
        [&] {
            for (int i = 0; i < s.handBinds; ++i)
                hand.bindValue(i, key);
            if (!hand.exec()) {
                db.addError(hand.lastError());
                fail(db, "the hand-written query");
            }
            drain(hand);
            hand.finish();
        });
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

// A payment's rows: its number paired as the indexes hold it, NOCASE on
// SQLite (the plain test) and lower() on PostgreSQL, where the plain test
// alone would read every payment's rows.
const QString kPaymentRows = QStringLiteral("Payment p JOIN PaymentDetail d ON d.PaymentNomer = p.PaymentNomer "
                                            "AND lower(d.PaymentNomer) = lower(p.PaymentNomer)");
const QString kPaymentSums = QStringLiteral("SUM(d.PaidAmount) AS a, SUM(d.BalanceDue) AS b");

// A record's figures the view takes by one read of its rows, as the
// hand-written query does: on the server, where each side counts as at
// least the round trip, within 1.5x; the rows read once per figure landed
// at 2x.
const Bound kOnePassRead{1.5, 0, "a record's figures from one read of its rows, as by hand, each side at least the "
                                 "server's round trip; its rows read once per figure land at 2x"};

// Built once the size is known.
const std::vector<Single>& singles()
{
    static const std::vector<Single> all = {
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
    // The paid sum and the balance on both sides: the hand-written query
    // reads the invoice's total as the view does.
    {"InvoicePaid", QStringLiteral("SELECT Paid, BalanceDue FROM InvPay0 WHERE InvKey = ?"),
     QStringLiteral("SELECT x.Paid, COALESCE(i.Total, 0) - COALESCE(x.Paid, 0) FROM Invoice i, "
                    "(SELECT SUM(PaidAmount) AS Paid FROM PaymentDetail WHERE Payment = 'Invoice' AND InvKey = ?) x "
                    "WHERE i.InvKey = ?"),
     kInvoices, 1, 2},
    {"CustomerBalance", QStringLiteral("SELECT BalanceDue FROM CustomerBalance0 WHERE CustomerKey = ?"),
     QStringLiteral("SELECT (SELECT SUM(Total) FROM Invoice WHERE Customer = c.CustomerKey) - "
                    "(SELECT SUM(PaidAmount) FROM Payment WHERE Customer = c.CustomerKey) "
                    "FROM Customer c WHERE c.CustomerKey = ?"),
     kCustomers},
    // The payment's own rows on both sides, read once for both sums.
    {"PaymentApplied", QStringLiteral("SELECT ApplyAmount, BalanceDue FROM PaymentApply WHERE InvKey = ?"),
     QStringLiteral("SELECT %1 FROM %2 WHERE p.PaymentKey = ?").arg(kPaymentSums, kPaymentRows), kInvoices, 1, 1,
     &kOnePassRead},
    };
    return all;
}

// A lookup by a typed code: the program's, given the code as typed, against
// the keyed lookups of the index, given the code as stored.
struct CodeLookup {
    const char* name;
    std::function<void(Database&, const QString& typed)> program;
    std::vector<std::pair<QString, QString>> byHand;   // SELECT and column of each keyed lookup
    std::function<QString(int key)> typed;
    std::function<QString(int key)> stored;
    int keys;
    // The key of the n-th of the `keys` looked up (1-based).
    std::function<int(int n)> keyOf = [](int n) { return n; };
    // Run once before the lookups, untimed.
    std::function<void(Database&)> ready = [](Database&) {};
};

QString keyedLookup(const QString& select, const QString& column)
{
    return current->isPostgres() ? QStringLiteral("%1 WHERE lower(%2) = lower(?)").arg(select, column)
                                 : QStringLiteral("%1 WHERE %2 = ? COLLATE NOCASE").arg(select, column);
}

// The program's SELECT with its lookup, run through the facade; fails without a row.
void lookUp(Database& db, const QString& select, const QString& column, const QString& typed)
{
    QVariantList binds;
    auto q = db.query(select + QStringLiteral(" WHERE ") + db.ciEquals(column, typed, binds), binds);
    if (!q)
        fail(db, "the program's lookup");
    if (drain(*q) != 1)
        fail(db, "the program's lookup (no row)");
}

std::vector<CodeLookup> codeLookups()
{
    const QString product = QStringLiteral("SELECT * FROM Product");
    const QString invoice = QStringLiteral("SELECT InvKey FROM Invoice");
    const auto byCode = [product](Database& db, const QString& typed) {
        lookUp(db, product, QStringLiteral("ProductCode"), typed);
    };
    const auto stockCheck = [](Database& db, const QString& typed) {
        benchmark::DoNotOptimize(StockCheck::warning(db, typed, QVariant(1)));
        if (!db.errors().isEmpty())
            fail(db, "the stock check");
    };
    // The import's look for a card of the number in the file; the import
    // finds the card's table once per run.
    const auto card = std::make_shared<const CardTable*>(nullptr);
    const auto findCard = [card](Database& db) {
        *card = CardTable::find(QStringLiteral("Product"), db);
        if (!*card)
            fail(db, "the product card's table");
    };
    const auto importSeek = [card](Database& db, const QString& typed) {
        QVariantList binds;
        auto q = db.query((*card)->seekSql(db, typed, binds), binds);
        if (!q)
            fail(db, "the import's seek");
        if (drain(*q) != 1)
            fail(db, "the import's seek (no row)");
    };
    const std::vector<std::pair<QString, QString>> productByCode{{product, QStringLiteral("ProductCode")}};
    const std::vector<std::pair<QString, QString>> stockByCode{
        {QStringLiteral("SELECT NonStock, NonDepleting FROM Product"), QStringLiteral("ProductCode")},
        {QStringLiteral("SELECT On_Hand FROM Stock"), QStringLiteral("CustomNomer")}};
    const std::vector<std::pair<QString, QString>> seekByCode{
        {QStringLiteral("SELECT ProductKey, ProductCode FROM Product"), QStringLiteral("ProductCode")}};
    // The codes "ÄBC-ü<i>" alone: they share their letters up to the Ü.
    const int accented = kProducts / 10;
    const auto accentedKey = [](int n) { return (n - 1) * 10 + 5; };
    return {
        {"ProductByCode", byCode, productByCode, typedCode, storedCode, kProducts},
        {"StockCheckByCode", stockCheck, stockByCode, typedCode, storedCode, kProducts},
        {"NumberTaken",
         [invoice](Database& db, const QString& typed) { lookUp(db, invoice, QStringLiteral("InvNomer"), typed); },
         {{invoice, QStringLiteral("InvNomer")}}, [](int key) { return QStringLiteral("in-%1").arg(key); },
         [](int key) { return QStringLiteral("IN-%1").arg(key); }, kInvoices},
        {"ProductByAccentedCode", byCode, productByCode, typedCode, storedCode, accented, accentedKey},
        {"StockCheckByAccentedCode", stockCheck, stockByCode, typedCode, storedCode, accented, accentedKey},
        {"ImportSeekByAccentedCode", importSeek, seekByCode, typedCode, storedCode, accented, accentedKey, findCard},
    };
}

void readByCode(benchmark::State& state, const CodeLookup& l)
{
    Database& db = *current;
    std::vector<QSqlQuery> hand;
    hand.reserve(l.byHand.size());
    for (const auto& [select, column] : l.byHand) {
        hand.push_back(bareStatement(db));
        hand.back().setForwardOnly(true);
        if (!hand.back().prepare(keyedLookup(select, column))) {
            db.addError(hand.back().lastError());
            fail(db, "preparing the keyed lookup");
        }
    }
    l.ready(db);
    int n = 1;
    int key = 1;
    alternate(
        state, l.name, perRead(), 1e3, "us",
        [&] {
            n = int(qint64(n) * 7919 % l.keys) + 1;
            key = l.keyOf(n);
        },
        [&] { l.program(db, l.typed(key)); },
        [&] {
            for (QSqlQuery& q : hand) {
                q.bindValue(0, l.stored(key));
                if (!q.exec()) {
                    db.addError(q.lastError());
                    fail(db, "the keyed lookup");
                }
                if (drain(q) != 1)
                    fail(db, "the keyed lookup (no row)");
                q.finish();
            }
        });
}

// A figure rounded as the views round it, in the engine's words.
QString rounded(const QString& expr)
{
    return current->isPostgres() ? QStringLiteral("round4(%1)").arg(expr) : QStringLiteral("round(%1, 4)").arg(expr);
}

// A list's view written from the schema as one plain query: each column's
// expression by the view's name for it (lower case), over `from`, whose
// lines are grouped per row of the list before they are joined. A statement
// that shows more than the key and the figures joins `shown` too.
struct OnePass {
    QString from;
    QHash<QString, QString> columns;
    QString shown = {};
};

// The Invoices list: each invoice joined to its paid sum, the invoice
// payment rows grouped per invoice first, every row summed once.
OnePass onePassInvoices()
{
    const QString paid = rounded(QStringLiteral("d.Paid"));
    return {QStringLiteral("Invoice i LEFT JOIN (SELECT InvKey, SUM(PaidAmount) AS Paid FROM PaymentDetail "
                           "WHERE Payment = 'Invoice' GROUP BY InvKey) d ON d.InvKey = i.InvKey"),
            {{QStringLiteral("invkey"), QStringLiteral("i.InvKey")},
             {QStringLiteral("invnomer"), QStringLiteral("i.InvNomer")},
             {QStringLiteral("date"), QStringLiteral("i.Date")},
             {QStringLiteral("customer"), QStringLiteral("i.Customer")},
             {QStringLiteral("companyname"), QStringLiteral("c.CompanyName")},
             {QStringLiteral("balancedue"), rounded(QStringLiteral("COALESCE(i.Total, 0) - COALESCE(%1, 0)").arg(paid))},
             {QStringLiteral("total"), QStringLiteral("i.Total")},
             {QStringLiteral("paid"), paid},
             {QStringLiteral("keycode"), QStringLiteral("i.KeyCode")},
             {QStringLiteral("ordnomer"), QStringLiteral("i.OrdNomer")}},
            QStringLiteral(" LEFT JOIN Customer c ON c.CustomerKey = i.Customer")};
}

// The Products list: each product joined to its receiving lines and its
// invoice lines, each kind grouped per product once (joined together
// ungrouped, they would multiply each other).
OnePass onePassProducts()
{
    const QString received = QStringLiteral("r.Received");
    const QString sold = QStringLiteral("s.Sold");
    return {QStringLiteral("Product p LEFT JOIN (SELECT ProductKey, SUM(ToDayReceiv) AS Received, "
                           "SUM(ToDayReceiv * Costs) AS ReceivedCost FROM ReceiverDetail GROUP BY ProductKey) r "
                           "ON r.ProductKey = p.ProductKey "
                           "LEFT JOIN (SELECT ProductKey, SUM(Quantity) AS Sold, SUM(Quantity * UnitPrice) AS SoldValue "
                           "FROM InvoiceDetail GROUP BY ProductKey) s ON s.ProductKey = p.ProductKey"),
            {{QStringLiteral("customerkey"), QStringLiteral("p.ProductKey")},
             {QStringLiteral("customnomer"), QStringLiteral("p.ProductCode")},
             {QStringLiteral("companyname"), QStringLiteral("p.InvDescription")},
             {QStringLiteral("salesprice"), QStringLiteral("p.SalesPrice")},
             {QStringLiteral("on_hand"), rounded(handOnHand()
                                                     .replace(QStringLiteral("f.Received"), received)
                                                     .replace(QStringLiteral("f.Sold"), sold))},
             {QStringLiteral("yourcost"), QStringLiteral("p.YourCost")},
             {QStringLiteral("storageloc"), QStringLiteral("p.StorageLoc")},
             {QStringLiteral("listprice"), QStringLiteral("p.ListPrice")},
             {QStringLiteral("sum_todayreceiv"), rounded(received)},
             {QStringLiteral("sum_quantity"), rounded(sold)},
             {QStringLiteral("sum_paid"), rounded(QStringLiteral("r.ReceivedCost"))},
             {QStringLiteral("sum_sale"), rounded(QStringLiteral("s.SoldValue"))},
             {QStringLiteral("keycode"), QStringLiteral("p.KeyCode")},
             {QStringLiteral("taxinv"), QStringLiteral("p.TaxInv")}}};
}

// The one-pass query with the columns named, in that order, as the view
// names them; `shown`: it shows more than the key and the figures.
QString onePassSelect(const OnePass& o, const QStringList& columns, bool shown, const QString& orderBy = {})
{
    QStringList select;
    for (const QString& c : columns)
        select << QStringLiteral("%1 AS %2").arg(o.columns.value(c.toLower()), c);
    return QStringLiteral("SELECT %1 FROM %2%3%4")
        .arg(select.join(QStringLiteral(", ")), o.from, shown ? o.shown : QString(), orderBy);
}

// Every column of the invoices' one-pass query, as a table to read from.
QString onePassInvoicesTable()
{
    const OnePass o = onePassInvoices();
    return QStringLiteral("(%1) v").arg(onePassSelect(
        o, {QStringLiteral("InvKey"), QStringLiteral("Paid"), QStringLiteral("BalanceDue")}, false));
}

// A count and two sums that `sql` reads, as one line.
QString countAndSums(const QString& sql)
{
    auto q = current->query(sql);
    if (!q || !q->next())
        return {};
    return QStringLiteral("%1 %2 %3")
        .arg(q->value(0).toLongLong())
        .arg(q->value(1).toDouble(), 0, 'f', 4)
        .arg(q->value(2).toDouble(), 0, 'f', 4);
}

// Invoices: rows, paid and balance summed, through the view or in one pass.
QString invoiceTotals(const QString& from)
{
    return countAndSums(QStringLiteral("SELECT COUNT(*), SUM(Paid), SUM(BalanceDue) FROM %1").arg(from));
}

// Payments: those with rows, and their applied sums and balances weighted
// by the payment's key, through the view or by hand: equal only when each
// payment gets its own rows' sums.
QString paymentTotals(const QString& from)
{
    return countAndSums(QStringLiteral("SELECT COUNT(a), SUM(k * a), SUM(k * b) FROM (%1) x").arg(from));
}

// A click that sorts a list by a figure: the two statements the list runs
// (its first screen, then every key in the new order), read to the end,
// against the same two written from the schema as one plain query.
struct SortedList {
    const char* name;
    const char* regim;
    const char* column;
    OnePass (*onePass)();
};

const SortedList kSortedLists[] = {
    {"InvoicesByBalance", "Invoice", "BalanceDue", onePassInvoices},
    {"InvoicesByPaid", "Invoice", "Paid", onePassInvoices},
    {"ProductsByOnHand", "Product", "On_Hand", onePassProducts},
};

// A list sorted by a figure reads the view's grouped form, one pass over
// the lines: the work of the plain query written from the schema, so within
// 1.5x; the per-record form (an index read per row) landed at 2.1-4.7x, and
// a figure taken twice or a line read per row fails.
const Bound kSorted{1.5, 0, "a click that sorts a list by a figure, which waits for every row's figure: the list reads "
                            "the grouped form, one pass over the lines as the plain query written from the schema; an "
                            "index read per row lands past 2x"};

// The list query of a sorted list, going up.
std::unique_ptr<ListQuery> sortedQuery(const SortedList& s)
{
    auto query = std::make_unique<ListQuery>(*ListKind::find(QString::fromLatin1(s.regim)), current->engine());
    query->setSort(ViewColumns::indexOf(query->columns(), QString::fromLatin1(s.column)), false);
    return query;
}

// The list's two statements, as it runs them.
QStringList sortedByTheList(const ListQuery& query)
{
    return {query.pageSql(ListModel::PageSize), query.keysSql()};
}

// The same two written over the plain one-pass query, in the list's order:
// empty figures first going up, then by the key.
QStringList sortedInOnePass(const ListQuery& query, const SortedList& s)
{
    const OnePass o = s.onePass();
    QStringList columns;
    for (const ViewColumn& c : query.columns())
        columns << c.name;
    const QString orderBy = QStringLiteral(" ORDER BY %1%2, %3")
                                .arg(o.columns.value(QString::fromLatin1(s.column).toLower()),
                                     current->isPostgres() ? QStringLiteral(" NULLS FIRST") : QString(),
                                     o.columns.value(query.kind().keyColumn.toLower()));
    return {onePassSelect(o, columns, true, orderBy) + QStringLiteral(" LIMIT %1").arg(ListModel::PageSize),
            onePassSelect(o, {query.kind().keyColumn}, false, orderBy)};
}

// Reads every row of the statements, each value passed to `value`; the number of rows.
template <typename Value>
int readStatements(const QStringList& statements, const QVariantList& binds, Value value)
{
    Database& db = *current;
    int rows = 0;
    for (const QString& sql : statements) {
        auto q = db.query(sql, binds);
        if (!q)
            fail(db, "a statement of the sorted list");
        const int columns = q->record().count();
        while (q->next()) {
            ++rows;
            for (int c = 0; c < columns; ++c)
                value(q->value(c));
        }
    }
    return rows;
}

// What the statements read, rows and values in their order, as one line.
QString sortedLine(const QStringList& statements, const QVariantList& binds)
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    const int rows = readStatements(statements, binds, [&digest](const QVariant& v) {
        digest.addData(v.toString().toUtf8() + '|');
    });
    return QStringLiteral("%1 rows %2").arg(rows).arg(QString::fromLatin1(digest.result().toHex().left(16)));
}

void sortedListPair(benchmark::State& state, const SortedList& s)
{
    const std::unique_ptr<ListQuery> query = sortedQuery(s);
    const auto click = [&state, &query](const QStringList& statements) {
        return [&state, &query, statements] {
            double sink = 0;
            if (readStatements(statements, query->binds(), [&sink](const QVariant& v) { sink += v.toString().size(); }) == 0)
                state.SkipWithError("no row");
            benchmark::DoNotOptimize(sink);
        };
    };
    alternate(state, s.name, kSorted, 1e6, "ms", [] {}, click(sortedByTheList(*query)),
              click(sortedInOnePass(*query, s)));
}

// A view's SELECT as the engine holds it.
QString viewSelect(const QString& view)
{
    const QString create = ViewDefinitions::createStatement(view, current->engine());
    return create.mid(create.indexOf(QStringLiteral(" AS ")) + 4);
}

// The Invoices list's view as it stood before the server's kind test let the
// planner see its rows: the payment rows tested twice, the second test hiding
// their number. On SQLite the view still reads them so.
QString invoicesAsBefore()
{
    return viewSelect(QStringLiteral("InvPay0"))
        .replace(QStringLiteral("PaymentDetaili"),
                 QStringLiteral("(SELECT * FROM PaymentDetail WHERE Payment = 'Invoice' AND Payment || '' = 'Invoice')"));
}

// The Invoices list's view with the paid sum a sub-select per row, which the
// server takes after the sort and the limit: SQLite's own form of the view.
QString invoicesBySubSelect()
{
    const ViewDefinition* v = ViewDefinitions::find(QStringLiteral("InvPay0"));
    return current->isPostgres() ? v->sqliteSelect : viewSelect(v->name);
}

// The Products list's view written by hand, each product's sums by sub-selects.
QString productsBySubSelect()
{
    const auto of = [](const char* expr, const char* lines) {
        return QStringLiteral("(SELECT SUM(x.%1) FROM %2 x WHERE x.ProductKey = p.ProductKey)")
            .arg(QLatin1String(expr), QLatin1String(lines));
    };
    const QString received = of("ToDayReceiv", "ReceiverDetail");
    const QString sold = of("Quantity", "InvoiceDetail");
    return QStringLiteral("SELECT p.ProductKey AS CustomerKey, p.ProductCode AS CustomNomer, "
                          "p.InvDescription AS CompanyName, p.SalesPrice AS SalesPrice, %1 AS On_Hand, "
                          "p.YourCost AS YourCost, p.StorageLoc AS StorageLoc, p.ListPrice AS ListPrice, "
                          "%2 AS Sum_ToDayReceiv, %3 AS Sum_Quantity, %4 AS Sum_Paid, %5 AS Sum_Sale, "
                          "p.KeyCode AS KeyCode, p.TaxInv AS TaxInv FROM Product p")
        .arg(rounded(handOnHand().replace(QStringLiteral("f.Received"), received).replace(QStringLiteral("f.Sold"), sold)),
             received, sold, of("ToDayReceiv * x.Costs", "ReceiverDetail"), of("Quantity * x.UnitPrice", "InvoiceDetail"));
}

// A list's first screen as the program opens it (the model's own statements)
// against the list's first-screen statement over another form of its view.
struct ListScreen {
    const char* name;
    const char* regim;
    const char* column;       // "" orders by the key
    QString (*otherForm)();   // the view's other form
    const Bound* onFile;
    const Bound* onServer;
};

// The first screen in an order an index serves reads as it did: the same
// statements, within 1.2x of the form before in one run; one read of every
// row's figures, or a sort of every row, lands far past it.
const Bound kAsBefore{1.2, 0, "a first screen in an indexed order, as the list read it before: the same statements, "
                              "so within noise; a figure read for every row lands far past"};
// A first screen in an order no index serves reads its keys, then those rows
// with their figures: within 1.5x of one statement taking the figures after
// the sort and the limit (its second statement is one more read of 128 rows
// by key); taking every row's figure before the sort lands past 4x.
const Bound kAsSubSelect{1.5, 0, "a first screen in an order no index serves: its keys, then 128 rows by key, against "
                                 "the figures taken after the sort and the limit; every row's figure lands past 4x"};
// The product list's first screen by code against each product's sums by
// hand, read by sub-selects (on hand takes two of them again). On SQLite the
// view reads the same sub-selects, and the list's model and its columns'
// values come to about 1.3x; on the server the view takes each sum once by
// its LATERAL read, where the hand-written statement takes on hand's twice,
// about 0.6x. Each bound fails a screen read three times over.
const Bound kProductScreenOnFile{2.0, 0, "the product list's first screen by code, against each product's sums by hand "
                                         "(about 1.3x with the model); a screen read three times over lands near 4x"};
const Bound kProductScreenOnServer{1.5, 0, "the product list's first screen by code, against each product's sums by hand, "
                                           "which takes on hand's twice (about 0.6x); a screen read three times over "
                                           "lands past 1.7x"};

void listScreenPair(benchmark::State& state, const ListScreen& s)
{
    Database& db = *current;
    ListQuery query(*ListKind::find(QString::fromLatin1(s.regim)), db.engine());
    if (*s.column)
        query.setSort(ViewColumns::indexOf(query.columns(), QString::fromLatin1(s.column)), false);
    const int columns = static_cast<int>(query.columns().size());
    const QString other = query.pageSql(ListModel::PageSize)
                              .replace(QStringLiteral(" FROM ") + query.kind().view + QLatin1Char(' '),
                                       QStringLiteral(" FROM (%1) v ").arg(s.otherForm()));
    // Each cell's value as the model holds it, both sides. The model is made
    // before the round: its timer and formats are no statement's cost.
    double sink = 0;
    std::unique_ptr<ListModel> model;
    alternate(
        state, s.name, db.isPostgres() ? *s.onServer : *s.onFile, 1e6, "ms", [&] { model = std::make_unique<ListModel>(db, query); },
        [&] {
            ListModel& m = *model;
            if (!m.open(false))
                fail(db, "opening the list");
            for (int r = 0; r < m.rowCount(); ++r)
                for (int c = 0; c < columns; ++c)
                    sink += m.value(r, c).toString().size();
        },
        [&] {
            auto q = db.query(other, query.binds());
            if (!q)
                fail(db, "the list's statement over the other form");
            QVariantList values;
            while (q->next()) {
                values.clear();
                for (int c = 0; c < columns; ++c)
                    values << q->value(c);
                for (const QVariant& v : values)
                    sink += v.toString().size();
            }
        });
    benchmark::DoNotOptimize(sink);
}

// First screens read again and again: rounds enough for a median that noise
// of a few milliseconds does not move.
constexpr int kScreenRounds = 61;

void registerListScreens()
{
    static const ListScreen screens[] = {
        {"InvoicesFirstScreenByKey", "Invoice", "", invoicesAsBefore, &kAsBefore, &kAsBefore},
        {"InvoicesFirstScreenByDate", "Invoice", "Date", invoicesAsBefore, &kAsBefore, &kAsBefore},
        {"InvoicesFirstScreenByCustomer", "Invoice", "CompanyName", invoicesBySubSelect, &kAsSubSelect, &kAsSubSelect},
        // The product list by code, as it opens, against each product's sums by hand.
        {"ProductsFirstScreenByCode", "Product", "CustomNomer", productsBySubSelect, &kProductScreenOnFile,
         &kProductScreenOnServer},
    };
    for (const ListScreen& l : screens) {
        benchmark::RegisterBenchmark((std::string("BM_") + l.name).c_str(),
                                     [&l](benchmark::State& st) { listScreenPair(st, l); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kScreenRounds);
    }
}

void registerSortedLists()
{
    for (const SortedList& l : kSortedLists) {
        benchmark::RegisterBenchmark((std::string("BM_") + l.name).c_str(),
                                     [&l](benchmark::State& st) { sortedListPair(st, l); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kStockRounds);
    }
}

BENCHMARK(BM_StockFigures)->Unit(benchmark::kMillisecond)->Iterations(kStockRounds);

void registerSingles()
{
    for (const Single& s : singles()) {
        benchmark::RegisterBenchmark((std::string("BM_") + s.name).c_str(),
                                     [&s](benchmark::State& st) { readOnePair(st, s); })
            ->Unit(benchmark::kMicrosecond);
    }
}

void registerCodeLookups()
{
    static const std::vector<CodeLookup> lookups = codeLookups();
    for (const CodeLookup& l : lookups) {
        benchmark::RegisterBenchmark((std::string("BM_") + l.name).c_str(),
                                     [&l](benchmark::State& st) { readByCode(st, l); })
            ->Unit(benchmark::kMicrosecond);
    }
}

// Prints each pair's figures against its bound and the bound's reason; true
// when every one holds.
bool verdict(const char* engine)
{
    bool ok = true;
    for (const auto& [name, j] : g_judged) {
        const Bound& b = *j.bound;
        const bool inRatio = j.ratio > 0 && b.ratio > 0 && j.ratio <= b.ratio;
        const bool inMargin = j.ratio > 0 && b.marginMs > 0 && j.extraMs <= b.marginMs;
        const bool holds = b.both ? inRatio && inMargin : inRatio || inMargin;
        ok = ok && holds;
        char limit[64];
        if (b.both)
            std::snprintf(limit, sizeof limit, "%gx and %g ms more per read", b.ratio, b.marginMs);
        else if (b.marginMs > 0 && b.ratio > 0)
            std::snprintf(limit, sizeof limit, "%gx or %g ms more per read", b.ratio, b.marginMs);
        else if (b.marginMs > 0)
            std::snprintf(limit, sizeof limit, "%g ms more per read", b.marginMs);
        else
            std::snprintf(limit, sizeof limit, "%gx", b.ratio);
        std::printf("%s %s: %.2fx, %+.3f ms per read: %s %s (%s)\n", engine, name.c_str(), j.ratio, j.extraMs,
                    holds ? "within" : "BEYOND", limit, b.why);
    }
    std::printf("%s verdict: %s\n", engine, ok ? "every pair within its bound" : "a pair beyond its bound");
    std::fflush(stdout);
    g_judged.clear();
    return ok;
}

// The server's round trip: the median of many bare one-value reads by one
// prepared statement, in milliseconds.
double roundTripMs(Database& db)
{
    QSqlQuery q = bareStatement(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT ?"))) {
        db.addError(q.lastError());
        fail(db, "preparing the bare read");
    }
    std::vector<double> laps;
    for (int i = 0; i < 2000; ++i) {
        QElapsedTimer t;
        t.start();
        q.bindValue(0, i);
        if (!q.exec() || !q.next()) {
            db.addError(q.lastError());
            fail(db, "the bare read");
        }
        q.finish();
        laps.push_back(t.nsecsElapsed() / 1e6);
    }
    return benchClock::median(laps);
}

// Prints one equality line; whether both sides read the same thing.
bool sameLine(const char* engine, const QString& what, const char* oneSide, const QString& one, const char* otherSide,
              const QString& other)
{
    std::printf("%s: %s: %s %s / %s %s\n", engine, qPrintable(what), oneSide, qPrintable(one), otherSide,
                qPrintable(other));
    std::fflush(stdout);
    return !one.isEmpty() && one == other;
}

} // namespace

// Checks that each pair's two sides read the same, then runs every benchmark.
bool runOn(const char* engine, Database& db)
{
    current = &db;
    g_floorMs = db.isPostgres() ? roundTripMs(db) : 0;
    if (db.isPostgres())
        std::printf("%s round trip (a bare one-value read, median of 2000), the least a side counts as: %.3f ms\n",
                    engine, g_floorMs);
    bool same = sameLine(engine, QStringLiteral("products, on hand, allocated, on order"), "views",
                         totals(kThroughViews), "by hand", totals(kHandWritten));
    const QString invoicesInOnePass = invoiceTotals(onePassInvoicesTable());
    same = sameLine(engine, QStringLiteral("invoices, paid, balance"), "views",
                    invoiceTotals(QStringLiteral("InvPay0")), "in one pass", invoicesInOnePass)
        && same;
    // The grouped forms the lists read when sorted by a figure, against the views.
    const auto grouped = [&db](const char* view) {
        return QStringLiteral("(%1) v").arg(ViewDefinitions::groupedSelect(QString::fromLatin1(view), db.engine()));
    };
    same = sameLine(engine, QStringLiteral("invoices, paid, balance"), "sorted by a figure",
                    invoiceTotals(grouped("InvPay0")), "in one pass", invoicesInOnePass)
        && same;
    const QString productFigures = QStringLiteral("SELECT CustomerKey, On_Hand, Sum_ToDayReceiv, Sum_Quantity FROM %1");
    same = sameLine(engine, QStringLiteral("products, on hand, received, sold"), "views",
                    totals(productFigures.arg(QStringLiteral("Stock"))), "sorted by a figure",
                    totals(productFigures.arg(grouped("Stock"))))
        && same;
    same = sameLine(engine, QStringLiteral("payments, applied and balance by key"), "views",
                    paymentTotals(QStringLiteral("SELECT InvKey AS k, ApplyAmount AS a, BalanceDue AS b FROM PaymentApply")),
                    "by hand",
                    paymentTotals(QStringLiteral("SELECT p.PaymentKey AS k, %1 FROM %2 GROUP BY p.PaymentKey")
                                      .arg(kPaymentSums, kPaymentRows)))
        && same;
    // Each sorted list's two statements, what they read in order, against the plain query's.
    for (const SortedList& s : kSortedLists) {
        const std::unique_ptr<ListQuery> query = sortedQuery(s);
        same = sameLine(engine, QString::fromLatin1(s.name), "the list",
                        sortedLine(sortedByTheList(*query), query->binds()), "in one pass",
                        sortedLine(sortedInOnePass(*query, s), query->binds()))
            && same;
    }
    if (!same)
        return false;
    // A reporter of our own for each engine: the library's default one does
    // not survive a second run in one process.
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cout);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return verdict(engine);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        const int products = QString::fromLocal8Bit(argv[1]).toInt();
        if (products < 1000) {
            std::fprintf(stderr, "usage: views_bench [products, at least 1000]\n");
            return 1;
        }
        sizeFor(products / 100 * 100);
        --argc;
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("%d products, %d document lines\n", kProducts, 4 * kLinesPerKind);
    registerSingles();
    registerCodeLookups();
    registerSortedLists();
    registerListScreens();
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
             if (!pg.open(p) || !SchemaCatalogue::get().createSchema(pg, fill) || !settleOnServer(pg))
                 fail(pg, "building the PostgreSQL database");
             return runOn("PostgreSQL", pg);
         })
        && ok;
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
