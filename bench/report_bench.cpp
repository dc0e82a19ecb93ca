// Opens a flat and a grouped report (1,000 groups) over a view of 100,000
// rows of 13 columns in SQLite, each timed until its first page is laid out
// and drawn, against the bare query (the same SQL read to its end through a
// forward-only QSqlQuery) plus the layout and drawing of one page; and times
// turning to page 2,000 against laying out one page. The report page's
// print command is timed the same way over the same rows as the inventory
// kind's view: ten columns with their totals, flat and grouped by location.
// The two sides of every ratio alternate which goes first from one round to
// the next; the bare sides lay out their page on reports opened before the
// rounds. Each ratio must stay within 2.
// Then the inventory and reorder reports' views are read whole over the shop
// of shopbenchdata.h (100,000 products or the number given), against
// hand-written aggregates of the same figures (every line read once), in
// SQLite and, with the ZORVEL_PG_* variables of scripts/pg-start set, on
// PostgreSQL; each within 3x, once both give the same column totals.
// The verdict is printed and a broken bound exits with 1.
// Run: QT_QPA_PLATFORM=offscreen ./build/bench/report_bench [rows [products]]
#include "app/core/appstate.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/windowsession.h"
#include "barestatement.h"
#include "printing/previewengine.h"
#include "reports/reportengine.h"
#include "reports/reportpagelogic.h"
#include "benchserver.h"
#include "shopbenchdata.h"
#include <QFile>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

int g_rows = 100000;
constexpr int kGroups = 1000;
constexpr int kRounds = 5;
const QSizeF kLetter(12240, 15840);

using Clock = std::chrono::steady_clock;
double since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool fill(Database& db)
{
    QString columns = QStringLiteral("RowKey integer primary key, Grp varchar(20)");
    for (int c = 1; c <= 5; ++c)
        columns += QStringLiteral(", Txt%1 varchar(50)").arg(c);
    for (int c = 1; c <= 6; ++c)
        columns += QStringLiteral(", Num%1 double precision").arg(c);
    // The inventory kind's view over the same rows, for the print command.
    const QString inventory = QStringLiteral(
        "create view InvReport as select RowKey, Grp as StorageLoc, Txt1 as KeyCode, Txt2 as ProductCode, "
        "Txt3 as InvDescription, Num1 as OnHand, Num2 as sAllocated, Num3 as OnOrde, Num4 as YourCost, "
        "Num5 as CostValue, Num6 as SalesPrice, Num1 * Num6 as SalesValue, Txt4 as UserName, Txt5 as DateEdit "
        "from Bench");
    if (!db.exec(QStringLiteral("create table Bench (%1)").arg(columns))
        || !db.exec(QStringLiteral("create view BenchView as select * from Bench")) || !db.exec(inventory))
        return false;
    db.begin();
    QSqlQuery q = bareStatement(db);
    q.prepare(QStringLiteral("insert into Bench values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < g_rows; ++i) {
        q.bindValue(0, i + 1);
        q.bindValue(1, QStringLiteral("G%1").arg(i % kGroups, 4, 10, QLatin1Char('0')));
        for (int c = 0; c < 5; ++c)
            q.bindValue(2 + c, QStringLiteral("Text %1 of row %2").arg(c).arg(i));
        for (int c = 0; c < 6; ++c)
            q.bindValue(7 + c, (i % 997) * 0.25 + c);
        if (!q.exec())
            return false;
    }
    return db.commit();
}

// Thirteen columns side by side, a subtotal per group and a total.
ReportDefinition definition()
{
    using B = ReportBandKind;
    ReportDefinition d;
    d.caption = QStringLiteral("Bench");
    d.orientation = QPageLayout::Landscape;
    d.band(B::ReportHeader).height = 825;
    d.addLabel(B::ReportHeader, QStringLiteral("lblHeaderReport"), QStringLiteral("Bench"), 0, 0, 5610).font.size = 14.4;
    d.addLabel(B::ReportHeader, QStringLiteral("LblDate"), QStringLiteral("%d"), 5790, 60, 1440);
    d.band(B::PageHeader).height = 789;
    d.addLabel(B::PageHeader, QStringLiteral("lblPage"), QStringLiteral("Page"), 5550, 45, 750);
    d.addLabel(B::PageHeader, QStringLiteral("lblPageNom"), QStringLiteral("%p"), 6390, 30, 495);
    d.band(B::GroupHeader).height = 345;
    d.addField(B::GroupHeader, QStringLiteral("txtGroup"), QStringLiteral("Grp"), 120, 60, 2000);
    d.band(B::Detail).height = 291;
    d.band(B::GroupFooter).height = 435;
    d.band(B::ReportFooter).height = 882;
    const QStringList fields{QStringLiteral("RowKey"), QStringLiteral("Grp"),  QStringLiteral("Txt1"),
                             QStringLiteral("Txt2"),   QStringLiteral("Txt3"), QStringLiteral("Txt4"),
                             QStringLiteral("Txt5"),   QStringLiteral("Num1"), QStringLiteral("Num2"),
                             QStringLiteral("Num3"),   QStringLiteral("Num4"), QStringLiteral("Num5"),
                             QStringLiteral("Num6")};
    double left = 0;
    for (int c = 0; c < fields.size(); ++c) {
        const bool number = c >= 7;
        const double width = number ? 700 : 1100;
        d.addLabel(B::PageHeader, QStringLiteral("Label%1").arg(c + 1), fields[c], left, 405, width, 2);
        d.addField(B::Detail, QStringLiteral("Text%1").arg(c + 1), fields[c], left, 0, width, number ? 1 : 0,
                   number ? QStringLiteral("###,##0.00") : QString());
        if (number) {
            d.addSum(B::GroupFooter, QStringLiteral("SubTotal%1").arg(c), fields[c], left, 135, width,
                     QStringLiteral("###,##0.00"));
            d.addSum(B::ReportFooter, QStringLiteral("Total%1").arg(c), fields[c], left, 150, width,
                     QStringLiteral("###,##0.00"));
        }
        left += width + 100;
    }
    return d;
}

const QString kChild = QStringLiteral("select * from BenchView order by Grp, RowKey");
const QString kFlat = QStringLiteral("select * from BenchView order by RowKey");
const QString kParent = QStringLiteral("select Grp from BenchView group by Grp order by Grp");

std::map<std::string, std::vector<double>> g_ms;

// The bare query read to its end, every value fetched.
double bareQuery(Database& db, const QString& sql)
{
    const auto start = Clock::now();
    QSqlQuery q = bareStatement(db);
    q.setForwardOnly(true);
    q.exec(sql);
    const int columns = q.record().count();
    double sum = 0;
    while (q.next())
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(q.value(c));
    benchmark::DoNotOptimize(sum);
    return since(start);
}

// Lays out and draws one page not laid out before.
double onePage(const ReportEngine& report, int page)
{
    const auto start = Clock::now();
    benchmark::DoNotOptimize(report.pageImage(page, 1.0, 96));
    return since(start);
}

// The inventory kind's rows as a clerk sets them: location, code,
// description and seven numbers shown, the numbers summed; grouped by location.
void chooseRows(ReportPageLogic& page, bool grouped)
{
    page.chooseKind(QStringLiteral("Inventory Report"));
    ReportRows& rows = page.rows();
    // Location, Product Code, Product Description, On Hand ... Sales Value.
    const int columns[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < ReportRows::Count; ++i) {
        rows.setColumn(i, i < 10 ? columns[i] : 0);
        rows.setShow(i, i < 10);
        rows.setSum(i, i >= 3 && i < 10);
    }
    rows.setGroupRow(grouped ? 0 : -1);
}

// What the print command makes: layout, rows read, the report over them.
struct Printed {
    ReportPageLogic::PrintLayout made;
    std::unique_ptr<ReportEngine> report;
};

// Runs the print command up to its report, nothing drawn; null when it made none.
std::unique_ptr<Printed> printCommand(Database& db, bool grouped)
{
    ReportPageLogic page(appState().dataFile(QString::fromLatin1(ReportPageLogic::ChoicesFile)));
    chooseRows(page, grouped);
    auto out = std::make_unique<Printed>();
    const QSizeF a4(11906, 16838);
    out->made = page.layout(false, db, windowSession().formats(), a4);
    if (out->made.outcome != ReportPageLogic::PrintLayout::Ready)
        return nullptr;
    const auto rows = out->made.readRows(db);
    if (!rows)
        return nullptr;
    const QPageLayout paper(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    const QSizeF pageSize = PreviewEngine::pageSizeTwips(paper, out->made.report.orientation);
    out->report = std::make_unique<ReportEngine>(out->made.report, rows, pageSize, QDate(2026, 3, 15));
    return out;
}

// Opens the report over its rows; null when the query was refused.
std::unique_ptr<ReportEngine> openReport(Database& db, bool grouped)
{
    auto rows = std::make_shared<ReportRowSource>();
    const bool read = grouped ? rows->readGrouped(db, kParent, {}, kChild, {}, QStringLiteral("Grp"))
                              : rows->read(db, kFlat);
    if (!read)
        return nullptr;
    return std::make_unique<ReportEngine>(definition(), rows, kLetter.transposed(), QDate(2026, 3, 15));
}

// Runs two timed sides in the order of the round: the first given first in
// even rounds, the second first in odd ones.
void alternate(int round, const std::function<void()>& a, const std::function<void()>& b)
{
    if (round % 2 == 0) {
        a();
        b();
    } else {
        b();
        a();
    }
}

void BM_Report(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        appState().DataFolder = dir.path();
        Database db;
        DbParams p;
        p.file = dir.filePath(QStringLiteral("bench.sqlite"));
        // The connection opens files that exist; an empty one is a database.
        QFile(p.file).open(QIODevice::WriteOnly);
        if (!db.open(p) || !fill(db)) {
            state.SkipWithError("cannot build the database");
            return;
        }
        // The bare sides lay out one page of a report already open: these,
        // opened before the rounds, each round on a page not laid out before.
        std::unique_ptr<ReportEngine> open[2];
        std::unique_ptr<Printed> printed[2];
        for (const bool grouped : {false, true}) {
            open[grouped] = openReport(db, grouped);
            printed[grouped] = printCommand(db, grouped);
            if (!open[grouped] || !printed[grouped]) {
                state.SkipWithError("the report or the print command made no report");
                return;
            }
            benchmark::DoNotOptimize(open[grouped]->pageImage(1, 1.0, 96));
            benchmark::DoNotOptimize(printed[grouped]->report->pageImage(1, 1.0, 96));
        }
        for (int round = 0; round < kRounds; ++round) {
            for (const bool grouped : {false, true}) {
                const std::string kind = grouped ? "grouped" : "flat";
                std::unique_ptr<ReportEngine> report;
                alternate(
                    round,
                    [&] {
                        const auto start = Clock::now();
                        report = openReport(db, grouped);
                        if (report)
                            benchmark::DoNotOptimize(report->pageImage(1, 1.0, 96));
                        g_ms[kind + " first page"].push_back(since(start));
                    },
                    [&] {
                        g_ms[kind + " bare query + one page"].push_back(bareQuery(db, grouped ? kChild : kFlat)
                                                                        + onePage(*open[grouped], 2 + round));
                    });
                if (!report) {
                    state.SkipWithError("query refused");
                    return;
                }
                const int far = std::min(2000, report->pageCount());
                alternate(
                    round, [&] { g_ms[kind + " one page"].push_back(onePage(*report, 3)); },
                    [&] { g_ms[kind + " page 2000"].push_back(onePage(*report, far)); });
                g_ms[kind + " pages"].push_back(report->pageCount());
                bool made = true;
                alternate(
                    round,
                    [&] {
                        const auto start = Clock::now();
                        const auto p = printCommand(db, grouped);
                        if (p)
                            benchmark::DoNotOptimize(p->report->pageImage(1, 1.0, 96));
                        made = p != nullptr;
                        g_ms[kind + " print first page"].push_back(since(start));
                    },
                    [&] {
                        // The same queries (the groups' too), then one page of the report already open.
                        const Printed& p = *printed[grouped];
                        const double groups = grouped ? bareQuery(db, p.made.groups.sql) : 0;
                        g_ms[kind + " print bare query + one page"].push_back(groups + bareQuery(db, p.made.rows.sql)
                                                                              + onePage(*p.report, 2 + round));
                    });
                if (!made) {
                    state.SkipWithError("the print command made no report");
                    return;
                }
            }
        }
    }
}

BENCHMARK(BM_Report)->Iterations(1)->Unit(benchmark::kMillisecond);

// A report's view and a hand-written query of the same columns.
struct StockReport {
    const char* name;
    QString view;
    QString byHand;
};

std::vector<StockReport> stockReports()
{
    using shopBench::handFigures;
    const QString onHand = shopBench::handOnHand();
    const QString inventory =
        QStringLiteral("SELECT p.ProductKey, p.ProductCode, p.InvDescription, p.SalesPrice, p.YourCost, p.StorageLoc, "
                       "p.ListPrice, u.UserName, p.DateEdit, %1, f.ReceivedCost, f.SoldValue, p.KeyCode, p.TaxInv, "
                       "COALESCE(p.YourCost, 0) * %1, f.OnOrder, f.Allocated, COALESCE(p.SalesPrice, 0) * %1 "
                       "FROM Product p LEFT JOIN Users u ON u.UserKey = p.UserKey "
                       "LEFT JOIN (%2) f ON f.ProductKey = p.ProductKey")
            .arg(onHand, handFigures({QStringLiteral("Received"), QStringLiteral("Sold"), QStringLiteral("Allocated"),
                                      QStringLiteral("OnOrder"), QStringLiteral("ReceivedCost"),
                                      QStringLiteral("SoldValue")}));
    // Without the product list's rule: what came in less what went out.
    const QString left = QStringLiteral("(COALESCE(f.Received, 0) - COALESCE(f.Sold, 0))");
    const QString reorder =
        QStringLiteral("(p.TargetQuantity - COALESCE(f.Received, 0) + COALESCE(f.Sold, 0) - COALESCE(f.OnOrder, 0))");
    const QString reorderSql =
        QStringLiteral("SELECT p.StorageLoc, p.KeyCode, p.ProductCode, p.InvDescription, p.PODescription, p.PrefVendor, "
                       "p.YourCost, p.ListPrice, %1, CASE WHEN p.TaxPo = 0 THEN 'N' ELSE 'Y' END, "
                       "COALESCE(f.OnOrder, 0), p.MinQuantity, p.MaxQuantity, p.TargetQuantity, %2, "
                       "COALESCE(p.YourCost, 0) * %2, %1 - p.MaxQuantity, COALESCE(p.YourCost, 0) * (%1 - p.MaxQuantity) "
                       "FROM Product p LEFT JOIN (%3) f ON f.ProductKey = p.ProductKey")
            .arg(left, reorder,
                 handFigures({QStringLiteral("Received"), QStringLiteral("Sold"), QStringLiteral("OnOrder")}));
    return {{"inventory", QStringLiteral("SELECT * FROM InvReport"), inventory},
            {"reorder", QStringLiteral("SELECT * FROM ReorderReport"), reorderSql}};
}

// Reads every row and value; the row count and each column's total.
QString readWhole(Database& db, const QString& sql)
{
    auto q = db.query(sql);
    if (!q)
        shopBench::fail(db, "a stock report's query");
    std::vector<double> totals(q->record().count(), 0.0);
    int rows = 0;
    while (q->next()) {
        ++rows;
        for (size_t c = 0; c < totals.size(); ++c)
            totals[c] += q->value(int(c)).toDouble();
    }
    QString out = QString::number(rows);
    for (const double t : totals)
        out += QLatin1Char(' ') + QString::number(t, 'f', 2);
    return out;
}

// Both reports on one engine, the view and the hand-written query in turns;
// false when their figures differ.
bool stockReportsOn(const std::string& engine, Database& db)
{
    const std::vector<StockReport> reports = stockReports();
    for (const StockReport& r : reports) {
        const QString view = readWhole(db, r.view);
        const QString hand = readWhole(db, r.byHand);
        std::printf("%s %s report: rows and column totals\n  view    %s\n  by hand %s\n", engine.c_str(), r.name,
                    qPrintable(view), qPrintable(hand));
        if (view != hand)
            return false;
    }
    for (int round = 0; round < kRounds; ++round) {
        for (const StockReport& r : reports) {
            const std::string key = engine + " " + r.name + " report";
            const auto timed = [&](const QString& sql, const std::string& side) {
                return [&db, sql, name = key + side] {
                    const auto start = Clock::now();
                    benchmark::DoNotOptimize(readWhole(db, sql));
                    g_ms[name].push_back(since(start));
                };
            };
            alternate(round, timed(r.view, " view"), timed(r.byHand, " by hand"));
        }
    }
    return true;
}

bool g_stockFiguresAgree = true;

void BM_StockReports(benchmark::State& state)
{
    for (auto _ : state) {
        {
            QTemporaryDir dir;
            Database lite;
            DbParams p;
            p.file = dir.filePath(QStringLiteral("shop.sqlite"));
            if (!SchemaCatalogue::get().createSqliteDatabase(lite, p.file, shopBench::fill) || !lite.open(p)) {
                state.SkipWithError("cannot build the shop");
                return;
            }
            g_stockFiguresAgree = stockReportsOn("SQLite", lite) && g_stockFiguresAgree;
        }
        onBenchServer(QStringLiteral("zbench_reports"), [](const DbParams& p) {
            Database pg;
            if (!pg.open(p) || !SchemaCatalogue::get().createSchema(pg, shopBench::fill)
                || !settleOnServer(pg))
                shopBench::fail(pg, "building the PostgreSQL shop");
            g_stockFiguresAgree = stockReportsOn("PostgreSQL", pg) && g_stockFiguresAgree;
            return true;
        });
    }
}

BENCHMARK(BM_StockReports)->Iterations(1)->Unit(benchmark::kMillisecond);

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc > 1)
        g_rows = std::max(1, atoi(argv[1]));
    if (argc > 2)
        shopBench::sizeFor(std::max(1000, atoi(argv[2])) / 100 * 100);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%d rows of 13 columns, SQLite; %d products for the stock reports; median of %d alternating "
                "rounds (ms):\n",
                g_rows, shopBench::kProducts, kRounds);
    for (const auto& [name, ms] : g_ms)
        std::printf("  %-34s %10.1f\n", name.c_str(), median(ms));
    // The bounds: a first page within 2x of the bare query and one page,
    // page 2,000 within 2x of one page, the print command as the first page.
    bool ok = true;
    const auto ratio = [&](const char* kind, const char* what, const std::string& a, const std::string& b) {
        if (g_ms[a].empty() || g_ms[b].empty())
            return;   // left out by a --benchmark_filter
        const double r = median(g_ms[a]) / median(g_ms[b]);
        ok = ok && r <= 2;
        std::printf("  %-8s %s %.2f (bound 2)\n", kind, what, r);
    };
    for (const char* kind : {"flat", "grouped"}) {
        const std::string k = kind;
        ratio(kind, "first page / (bare query + one page)", k + " first page", k + " bare query + one page");
        ratio(kind, "page 2000 / one page", k + " page 2000", k + " one page");
        ratio(kind, "print command: first page / (bare query + one page)", k + " print first page",
              k + " print bare query + one page");
    }
    // The stock reports' views within 3x of the hand-written aggregates.
    for (const char* engine : {"SQLite", "PostgreSQL"}) {
        for (const char* name : {"inventory", "reorder"}) {
            const std::string k = std::string(engine) + " " + name + " report";
            if (g_ms[k + " by hand"].empty())
                continue;
            const double r = median(g_ms[k + " view"]) / median(g_ms[k + " by hand"]);
            ok = ok && r <= 3;
            std::printf("  %-10s %s report: view / hand aggregate %.2f (bound 3)\n", engine, name, r);
        }
    }
    if (!g_stockFiguresAgree) {
        ok = false;
        std::printf("  the stock reports' views and the hand aggregates gave different figures\n");
    }
    std::printf(ok ? "within bounds\n" : "OUT OF BOUNDS\n");
    return ok ? 0 : 1;
}
