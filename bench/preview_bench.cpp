// Preview speed: the time until the first page of a preview is drawn, and
// the time of a page change, for a batch of 2000 invoices of 20 lines (one
// page each in the fixed layout, read from the database) against a batch of
// one; and the first page of 2000 invoices through their template against
// one. The layout is lazy, so every ratio must stay under 1.5.
#include "benchmain.h"
#include "app/db/windowsession.h"
#include "app/core/appstate.h"
#include "documentbenchdata.h"
#include "printing/layouts/documentlayout.h"
#include "printing/previewlogic.h"
#include "printing/ui/qprintertarget.h"
#include "templates/templaterenderer.h"
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <chrono>

namespace {
constexpr int kLargeBatch = 2000;
constexpr int kLines = 20;

struct Fixture {
    QTemporaryDir dir;
    // The session's connection: a preview reads it at each layout.
    Database& db = *(windowSession().DbConnection = std::make_unique<Database>());
    QPrinter printer;
    QPrinterTarget target{printer};
    QList<qint32> keys;

    Fixture()
    {
        appState().DataFolder = dir.path();
        if (!benchData::createInvoices(db, dir.filePath(QStringLiteral("bench.sqlite")), kLargeBatch, kLines)) {
            for (const DbError& e : db.errors())
                qFatal("%s - %s", qPrintable(e.number), qPrintable(e.description));
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        for (int k = 1; k <= kLargeBatch; ++k)
            keys.append(k);
        if (!benchData::writeInvoiceTemplate(appState().dataFile(QStringLiteral("Invoice.dtm"))))
            qFatal("the invoice template could not be written");
        DocumentLayout::install();
        TemplateRenderer::install();
    }
    ~Fixture() { windowSession().DbConnection.reset(); }

    PreviewBatch batch(int size, PreviewMode mode = PreviewMode::Fixed) const
    {
        PreviewBatch b;
        b.iniPath = appState().iniPath();
        b.kind = QStringLiteral("Invoice");
        b.keys = keys.mid(0, size);
        b.mode = mode;
        return b;
    }
};

// Opening a preview and drawing its first page on the screen.
double firstPage(Fixture& f, int size, PreviewMode mode)
{
    const auto t0 = std::chrono::steady_clock::now();
    PreviewLogic logic(f.batch(size, mode), windowSession(), f.target);
    const QImage page = logic.pages().pageImage(1, 1.0, 96);
    benchmark::DoNotOptimize(page.constBits());
    return benchMain::seconds(std::chrono::steady_clock::now() - t0);
}

void firstPageRatio(benchmark::State& state, PreviewMode mode)
{
    Fixture f;
    double large = 0, small = 0;
    for (auto _ : state) {
        large += firstPage(f, kLargeBatch, mode);
        small += firstPage(f, 1, mode);
    }
    const double n = double(state.iterations());
    state.counters["first_of_2000_ms"] = 1000 * large / n;
    state.counters["first_of_1_ms"] = 1000 * small / n;
    state.counters["time_ratio"] = large / small; // must stay at 1.5 or below
}

void BM_FirstPageOfLargeBatchAgainstOnePage(benchmark::State& state)
{
    firstPageRatio(state, PreviewMode::Fixed);
}
BENCHMARK(BM_FirstPageOfLargeBatchAgainstOnePage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same through the invoice template.
void BM_FirstTemplatePageOfLargeBatchAgainstOnePage(benchmark::State& state)
{
    firstPageRatio(state, PreviewMode::Template);
}
BENCHMARK(BM_FirstTemplatePageOfLargeBatchAgainstOnePage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Changing to page 1000 of 2000 against showing the page of a one-page batch.
void BM_PageChangeInLargeBatchAgainstOnePage(benchmark::State& state)
{
    Fixture f;
    PreviewLogic large(f.batch(kLargeBatch), windowSession(), f.target);
    PreviewLogic small(f.batch(1), windowSession(), f.target);
    large.typePage(QStringLiteral("1000"));
    large.engine()->finish();
    double tLarge = 0, tSmall = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        large.navigate(PreviewLogic::Nav::Previous);
        large.navigate(PreviewLogic::Nav::Next);
        benchmark::DoNotOptimize(large.pages().pageImage(large.currentPage(), 1.0, 96).constBits());
        auto t1 = std::chrono::steady_clock::now();
        small.navigate(PreviewLogic::Nav::First);
        benchmark::DoNotOptimize(small.pages().pageImage(small.currentPage(), 1.0, 96).constBits());
        auto t2 = std::chrono::steady_clock::now();
        tLarge += benchMain::seconds(t1 - t0);
        tSmall += benchMain::seconds(t2 - t1);
    }
    const double n = double(state.iterations());
    state.counters["page_1000_of_2000_ms"] = 1000 * tLarge / n;
    state.counters["page_1_of_1_ms"] = 1000 * tSmall / n;
    state.counters["time_ratio"] = tLarge / tSmall; // must stay at 1.5 or below
}
BENCHMARK(BM_PageChangeInLargeBatchAgainstOnePage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

int main(int argc, char** argv)
{
    return benchMain::run(argc, argv);
}
