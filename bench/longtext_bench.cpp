// Opening an invoice whose comment holds 3 MB of text (the database holds
// any length; another program may have written it), as one unbroken run and
// as lines of prose, against the same invoice with a comment of one line:
// the editor window built, loaded, shown and painted. Timed in turns; the
// long comment must open within one second.
// Prints the medians and its verdict.
#include "benchmain.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "documentbenchdata.h"
#include "documents/editor/ui/editorservices.h"
#include "app/core/windowrequests.h"
#include "documents/sales/ui/invoicewindow.h"
#include "documents/sales/saledocument.h"
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCommentChars = 3 * 1024 * 1024;
constexpr double kBoundSeconds = 1.0;

struct Fixture {
    QTemporaryDir dir;
    Database db;

    Fixture()
    {
        appState().DataFolder = dir.path();
        if (!benchData::createInvoices(db, dir.filePath(QStringLiteral("bench.sqlite")), 3, 5))
            qFatal("the invoices could not be made");
        QString prose;
        const QString line = QStringLiteral("Deliver to the back door; ring twice and wait for the clerk.\r\n");
        while (prose.size() < kCommentChars)
            prose += line;
        const QList<QPair<int, QString>> comments = {{1, QString(kCommentChars, QLatin1Char('x'))}, {2, prose}};
        for (const auto& [key, text] : comments)
            if (!db.exec(QStringLiteral("UPDATE Invoice SET Comments = ? WHERE InvKey = ?"), {text, key}))
                qFatal("the comment could not be written");
    }
};

double open(Fixture& f, qint32 key)
{
    const auto t0 = std::chrono::steady_clock::now();
    auto document = std::make_unique<SaleDocument>(QStringLiteral("Invoice"), f.db, windowSession(), EditorServices::get(), appState().iniPath());
    EditorRequest r{QStringLiteral("Invoice")};
    r.key = key;
    r.isNew = false;
    if (!document->load(r))
        qFatal("the invoice could not be loaded");
    InvoiceWindow w(std::move(document));
    w.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(w.grab().cacheKey());
    return benchMain::seconds(std::chrono::steady_clock::now() - t0);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_InvoiceWithA3MbCommentOpensAgainstAShortOne(benchmark::State& state)
{
    Fixture f;
    std::vector<double> run, prose, shortOne;
    for (auto _ : state) {
        run.push_back(open(f, 1));
        shortOne.push_back(open(f, 3));
        prose.push_back(open(f, 2));
    }
    const double unbroken = median(run), lines = median(prose), plain = median(shortOne);
    state.counters["unbroken_3MB_ms"] = 1000 * unbroken;
    state.counters["lines_3MB_ms"] = 1000 * lines;
    state.counters["short_ms"] = 1000 * plain;
    const bool pass = std::max(unbroken, lines) < kBoundSeconds;
    std::printf("3 MB comment opens in %.0f ms (unbroken) and %.0f ms (lines), a short one in %.0f ms: %s "
                "(bound %.0f ms)\n",
                1000 * unbroken, 1000 * lines, 1000 * plain, pass ? "PASS" : "FAIL", 1000 * kBoundSeconds);
}
BENCHMARK(BM_InvoiceWithA3MbCommentOpensAgainstAShortOne)->Unit(benchmark::kMillisecond)->Iterations(7);

}

int main(int argc, char** argv)
{
    return benchMain::run(argc, argv);
}
