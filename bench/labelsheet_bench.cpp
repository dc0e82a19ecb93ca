// Label sheet speed: a sheet of 1000 labels (CODE 128, two columns,
// description and price) printed to PDF through LabelSheet and the preview's
// printer routine, against the same outlines, texts and bars drawn straight
// onto a PDF writer, one rectangle per bar as the program fills them. The
// two sides alternate which goes first from one iteration to the next. Ours
// must reach at least half the direct rate, so time_ratio must stay at 2 or
// below; the verdict is printed and a broken bound exits with 1.
#include "benchmain.h"
#include "straightbarcode.h"
#include "printing/displaylist.h"
#include "printing/previewprinter.h"
#include "printing/textmeasurer.h"
#include "templates/labels/labelbclogic.h"
#include "templates/labels/labelsheet.h"
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {
const QSizeF kLetter(12240, 15840);
double g_ratio = 0; // ours over direct, from the last run

LabelBCLogic sheetOfThousand()
{
    LabelBCLogic logic([] { return QSizeF(11520, 15120); }, [] { return kLetter; });
    logic.load(QStringLiteral("012345678913"), QStringLiteral("Petro Man Ashtray, glass, round"), QStringLiteral("4.80"));
    logic.form().option = 7;
    logic.form().twoColumns = true;
    logic.form().quantity = QStringLiteral("1000");
    logic.UpdateLabelLayout();
    return logic;
}

QPdfWriter* writer(const QString& file)
{
    auto* w = new QPdfWriter(file);
    w->setPageSize(QPageSize(QPageSize::Letter));
    w->setResolution(1200);
    return w;
}

// The sheet through the program's path.
double ours(const LabelSheet& sheet, const QString& file)
{
    const auto t0 = std::chrono::steady_clock::now();
    std::unique_ptr<QPdfWriter> w(writer(file));
    PreviewPrinter::printPages(*w, sheet, {1, sheet.pageCount()}, false);
    return benchMain::seconds(std::chrono::steady_clock::now() - t0);
}

// The same items, composed beforehand, drawn with plain painter calls.
double direct(const LabelSheet& sheet, const QString& file)
{
    std::vector<DisplayList> pages(size_t(sheet.pageCount()));
    for (int p = 1; p <= sheet.pageCount(); ++p)
        sheet.composePage(p, pages[size_t(p - 1)]);
    const auto t0 = std::chrono::steady_clock::now();
    std::unique_ptr<QPdfWriter> w(writer(file));
    QPainter painter(w.get());
    const double scale = 1200.0 / 1440.0;
    painter.scale(scale, scale);
    for (int p = 1; p <= sheet.pageCount(); ++p) {
        if (p > 1)
            w->newPage();
        const DisplayList& list = pages[size_t(p - 1)];
        for (int i : list.page(p).texts) {
            const TextItem& t = list.texts()[i];
            painter.setFont(TextMeasurer::font(t.FontName, t.FontSize));
            painter.drawText(QPointF(t.Left, t.Top + 200), t.Text);
        }
        for (int i : list.page(p).lines) {
            const LineItem& l = list.lines()[i];
            painter.drawRect(QRectF(QPointF(l.X1, l.Y1), QPointF(l.X2, l.Y2)));
        }
        for (int i : list.page(p).barcodes)
            straightDrawing::barcode(painter, list.barcodes()[i], 1.0);
    }
    painter.end();
    return benchMain::seconds(std::chrono::steady_clock::now() - t0);
}

void BM_LabelSheetAgainstDirectDrawing(benchmark::State& state)
{
    QTemporaryDir dir;
    LabelBCLogic logic = sheetOfThousand();
    const std::shared_ptr<LabelSheet> sheet = logic.sheet();
    double tOurs = 0, tDirect = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst)
            tOurs += ours(*sheet, dir.filePath(QStringLiteral("ours.pdf")));
        tDirect += direct(*sheet, dir.filePath(QStringLiteral("direct.pdf")));
        if (!oursFirst)
            tOurs += ours(*sheet, dir.filePath(QStringLiteral("ours.pdf")));
        oursFirst = !oursFirst;
    }
    const double n = double(state.iterations());
    state.counters["labels_per_s_ours"] = 1000 * n / tOurs;
    state.counters["labels_per_s_direct"] = 1000 * n / tDirect;
    state.counters["time_ratio"] = tOurs / tDirect; // must stay at 2 or below
    g_ratio = tOurs / tDirect;
}
BENCHMARK(BM_LabelSheetAgainstDirectDrawing)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

int main(int argc, char** argv)
{
    benchMain::run(argc, argv);
    const bool ok = g_ratio > 0 && g_ratio <= 2;
    std::printf("label sheet: time ratio %.2f (bound 2): %s\n", g_ratio, ok ? "within bounds" : "OUT OF BOUNDS");
    return ok ? 0 : 1;
}
