// Preview speed: the time until the first page of a preview is drawn, and
// the time of a page change, for a batch of 2000 document pages against a
// batch of one. The layout is lazy, so both ratios must stay under 1.5.
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include "printing/pageproducers.h"
#include "printing/previewlogic.h"
#include <QApplication>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {
constexpr int kLargeBatch = 2000;

// About 300 items, as a document page holds them: head texts, 48 rows of
// five cells with measured descriptions and right-aligned amounts, row
// dividers, the logo and a totals block.
class DocumentLikeProducer : public PageProducer {
public:
    bool layoutKey(PreviewContext& c) override
    {
        const int page = c.state.BuildPage;
        const QFont font = TextMeasurer::font(QStringLiteral("Arial"), 10);
        for (int row = 0; row < 48; ++row) {
            const float top = 2500 + row * 260;
            for (int col = 0; col < 5; ++col) {
                TextItem t;
                t.Page = page;
                t.Kind = 1;
                t.FontName = QStringLiteral("Arial");
                t.FontSize = 10;
                t.Top = top;
                t.Align = col >= 3 ? 1 : 0;
                t.Left = col >= 3 ? 8000 + (col - 3) * 3400 : 700 + col * 2400;
                t.Text = col >= 3 ? QString::number(1234.5 * row + col, 'f', 2)
                                  : QStringLiteral("Item %1-%2 text").arg(c.key).arg(row * 5 + col);
                // The layouts measure every cell to wrap it.
                if (c.measurer.width(font, t.Text) > 2300)
                    t.Text.chop(1);
                c.list.addText(t);
            }
            LineItem divider;
            divider.Page = page;
            divider.X1 = 700;
            divider.X2 = 11500;
            divider.Y1 = divider.Y2 = top + 250;
            divider.DrawWidth = 1;
            c.list.addLine(divider);
        }
        PictureItem logo;
        logo.Page = page;
        logo.Left = 9360;
        logo.Top = 700;
        logo.Width = logo.Height = 1440;
        logo.Picture = c.logo;
        c.list.addPicture(logo);
        for (int k = 0; k < 10; ++k) {
            TextItem t;
            t.Page = page;
            t.FontName = QStringLiteral("Arial");
            t.FontSize = 12;
            t.Bold = true;
            t.Top = 14000 + k * 100;
            t.Left = 700 + k * 1000;
            t.Text = QStringLiteral("Total%1").arg(k);
            c.list.addText(t);
        }
        c.state.DocNumber = QString::number(c.key);
        return true;
    }
};

struct Fixture {
    QTemporaryDir dir;
    Database db;
    QPrinter printer;
    QList<qint32> keys;

    Fixture()
    {
        appState().DataFolder = dir.path();
        DbParams p;
        p.engine = DbEngine::Sqlite;
        p.file = dir.filePath(QStringLiteral("bench.sqlite"));
        QFile(p.file).open(QIODevice::WriteOnly);
        db.open(p);
        const bool made = SchemaCatalogue::get().createSchema(db, [](Database& d) {
            if (!ViewDefinitions::createAll(d))
                return false;
            for (int k = 1; k <= kLargeBatch; ++k)
                if (!d.exec(QStringLiteral("insert into Invoice (InvKey, InvNomer) values (?, ?)"),
                            {k, QString::number(1000 + k)}))
                    return false;
            return true;
        });
        if (!made) {
            for (const DbError& e : db.errors())
                qFatal("%s - %s", qPrintable(e.number), qPrintable(e.description));
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        for (int k = 1; k <= kLargeBatch; ++k)
            keys.append(k);
        PageProducers::install(PreviewMode::Fixed, QStringLiteral("Invoice"),
                               [](const PreviewBatch&) { return std::make_unique<DocumentLikeProducer>(); });
    }

    PreviewBatch batch(int size) const
    {
        PreviewBatch b;
        b.kind = QStringLiteral("Invoice");
        b.keys = keys.mid(0, size);
        return b;
    }
};

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Opening a preview and drawing its first page on the screen.
double firstPage(Fixture& f, int size)
{
    const auto t0 = std::chrono::steady_clock::now();
    PreviewLogic logic(f.batch(size), &f.db, f.printer);
    const QImage page = logic.pages().pageImage(1, 1.0, 96);
    benchmark::DoNotOptimize(page.constBits());
    return seconds(std::chrono::steady_clock::now() - t0);
}

void BM_FirstPageOfLargeBatchAgainstOnePage(benchmark::State& state)
{
    Fixture f;
    double large = 0, small = 0;
    for (auto _ : state) {
        large += firstPage(f, kLargeBatch);
        small += firstPage(f, 1);
    }
    const double n = double(state.iterations());
    state.counters["first_of_2000_ms"] = 1000 * large / n;
    state.counters["first_of_1_ms"] = 1000 * small / n;
    state.counters["time_ratio"] = large / small; // must stay at 1.5 or below
}
BENCHMARK(BM_FirstPageOfLargeBatchAgainstOnePage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Changing to page 1000 of 2000 against showing the page of a one-page batch.
void BM_PageChangeInLargeBatchAgainstOnePage(benchmark::State& state)
{
    Fixture f;
    PreviewLogic large(f.batch(kLargeBatch), &f.db, f.printer);
    PreviewLogic small(f.batch(1), &f.db, f.printer);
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
        tLarge += seconds(t1 - t0);
        tSmall += seconds(t2 - t1);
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
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    appContext().installDefaults();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
