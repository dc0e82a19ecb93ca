// Page display list speed: laying out and writing a large batch to PDF
// against drawing the same primitives straight onto a PDF writer, and the
// cost of drawing one page of a large list against that of a tiny one.
#include "printing/pagerenderer.h"
#include "printing/textmeasurer.h"
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {
// Faces are picked by column and sizes by row plus column, so every face meets every size on each
// page.
const char* const kFaces[] = {"Arial", "Times New Roman", "Courier New"};
const float kSizes[] = {8, 10, 12};

// A single holder is built on the first call and shared by every picture item and by the direct
// drawing.
std::shared_ptr<PictureHolder> logo()
{
    static auto holder = [] {
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        return std::make_shared<PictureHolder>(image);
    }();
    return holder;
}

// About 300 items as a document page holds them: a logo, rows of texts
// (amounts right-aligned), row dividers and a head box.
void layOutPage(DisplayList& list, int page)
{
    PictureItem pic;
    pic.Page = page;
    pic.Left = 700;
    pic.Top = 700;
    pic.Width = 1800;
    pic.Height = 900;
    pic.Picture = logo();
    list.addPicture(pic);
    LineItem head;
    head.Page = page;
    head.X1 = 700;
    head.Y1 = 1800;
    head.X2 = 11500;
    head.Y2 = 2400;
    head.DrawWidth = 2;
    // primitivesOf maps Shape 1 to a rectangle and any other shape to a line, so the head is drawn
    // as a box.
    head.Shape = 1;
    list.addLine(head);
    // Forty-eight rows of five texts and a divider, plus the picture, the head and 8 totals, give
    // 298 items per page.
    for (int row = 0; row < 48; ++row) {
        // Rows are spaced 260 apart; row 47's top is 2500 + 47·260 = 14720.
        const float top = 2500 + row * 260;
        for (int col = 0; col < 5; ++col) {
            TextItem t;
            t.Page = page;
            t.Kind = 1;
            t.FontName = QString::fromLatin1(kFaces[col % 3]);
            t.FontSize = kSizes[(row + col) % 3];
            t.Top = top;
            // Columns 3 and 4 are right-aligned at Left 8000 and 11400. Columns 0 to 2 start at
            // 700, 3100 and 5500.
            t.Align = col >= 3 ? 1 : 0;
            t.Left = col >= 3 ? 8000 + (col - 3) * 3400 : 700 + col * 2400;
            // For example, row 2, column 3 prints 1234.5·2 + 3 = 2472.00.
            t.Text = col >= 3 ? QString::number(1234.5 * row + col, 'f', 2)
                              : QStringLiteral("Item %1-%2 text").arg(page).arg(row * 5 + col);
            list.addText(t);
        }
        LineItem divider;
        divider.Page = page;
        divider.X1 = 700;
        divider.Y1 = top + 250;
        divider.X2 = 11500;
        divider.Y2 = top + 250;
        divider.DrawWidth = 1;
        list.addLine(divider);
    }
    for (int k = 0; k < 8; ++k) { // totals block
        TextItem t;
        t.Page = page;
        t.FontName = QStringLiteral("Arial");
        t.FontSize = 10;
        t.Bold = true;
        t.Top = 15000 - k * 20;
        t.Left = 700 + k * 1300;
        t.Text = QStringLiteral("Total%1").arg(k);
        list.addText(t);
    }
}

DisplayList layOut(int pages)
{
    DisplayList list;
    for (int p = 1; p <= pages; ++p)
        layOutPage(list, p);
    return list;
}

// A Letter page with no margins at 1200 dpi. The renderer's page size of 12240 × 15840 is 8.5 × 11
// inches at 1440 units per inch.
void setUpWriter(QPdfWriter& writer)
{
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
}

// The same primitives in device units, drawn without a list or a renderer.
struct Primitive {
    enum Kind { Text, Line, Rect, Picture } kind;
    // Text uses only the origin. A line runs from topLeft to bottomRight. A rectangle or picture
    // uses the whole rect.
    QRectF geometry; // text: origin in topLeft
    int font = 0;
    QString text;
    double pen = 1;
};

std::vector<Primitive> primitivesOf(const DisplayList& list, int page, std::vector<QFont>& fonts)
{
    // Converts 1440 units per inch to 1200 dpi device pixels; for example, Left 8000 becomes about
    // 6666.7.
    const double k = 1200.0 / 1440.0;
    std::vector<Primitive> out;
    for (int i : list.page(page).texts) {
        const TextItem& t = list.texts()[i];
        QFont f(t.FontName);
        // 10 pt gives int(10·1200/72) = 166 pixels.
        f.setPixelSize(int(t.FontSize * 1200 / 72));
        f.setBold(t.Bold);
        int index = -1;
        // Duplicates are never added, so at most one entry matches. The fonts end up as 9 face and
        // size pairs plus bold Arial 10.
        for (size_t j = 0; j < fonts.size(); ++j)
            if (fonts[j] == f)
                index = int(j);
        if (index < 0) {
            fonts.push_back(f);
            index = int(fonts.size()) - 1;
        }
        const QFontMetricsF fm(f);
        // Right-aligned text starts one text width before Left so that it ends there. Adding the
        // ascent turns the top into the baseline that drawText expects.
        const double x = t.Align == 1 ? t.Left * k - fm.horizontalAdvance(t.Text) : t.Left * k;
        out.push_back({Primitive::Text, QRectF(x, t.Top * k + fm.ascent(), 0, 0), index, t.Text, 0});
    }
    for (int i : list.page(page).lines) {
        const LineItem& l = list.lines()[i];
        // Pen width is DrawWidth times 12.5 device pixels, so a width of 2 gives 25.
        out.push_back({l.Shape == 1 ? Primitive::Rect : Primitive::Line,
                       QRectF(QPointF(l.X1 * k, l.Y1 * k), QPointF(l.X2 * k, l.Y2 * k)), 0, QString(),
                       l.DrawWidth * 12.5});
    }
    for (int i : list.page(page).pictures) {
        const PictureItem& p = list.pictures()[i];
        out.push_back({Primitive::Picture, QRectF(p.Left * k, p.Top * k, p.Width * k, p.Height * k), 0, QString(), 0});
    }
    return out;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_PdfBatchAgainstDirectDrawing(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    double ours = 0, direct = 0, layout = 0;
    for (auto _ : state) {
        // Our time covers layout as well as drawing. Layout is also summed on its own for
        // layout_share.
        auto t0 = std::chrono::steady_clock::now();
        const DisplayList list = layOut(pages);
        auto t1 = std::chrono::steady_clock::now();
        {
            QPdfWriter writer(dir.filePath(QStringLiteral("ours.pdf")));
            setUpWriter(writer);
            PageRenderer renderer(list);
            renderer.setPageSize(QSizeF(12240, 15840));
            QPainter painter(&writer);
            for (int p = 1; p <= pages; ++p) {
                // A new page is started before every page except the first.
                if (p > 1)
                    writer.newPage();
                renderer.drawPage(painter, p);
            }
        }
        auto t2 = std::chrono::steady_clock::now();
        layout += seconds(t1 - t0);
        ours += seconds(t2 - t0);

        // The direct drawing gets its primitives ready-made, outside the clock.
        std::vector<QFont> fonts;
        // A single font list is shared across pages, so each primitive's font index stays valid.
        std::vector<std::vector<Primitive>> prims;
        for (int p = 1; p <= pages; ++p)
            prims.push_back(primitivesOf(list, p, fonts));
        // The direct clock starts only now, so font lookup and text measuring are left out of its
        // time.
        auto t3 = std::chrono::steady_clock::now();
        {
            QPdfWriter writer(dir.filePath(QStringLiteral("direct.pdf")));
            setUpWriter(writer);
            QPainter painter(&writer);
            for (int p = 0; p < pages; ++p) {
                if (p > 0)
                    writer.newPage();
                for (const Primitive& x : prims[p]) {
                    switch (x.kind) {
                    case Primitive::Text:
                        painter.setFont(fonts[x.font]);
                        painter.setPen(Qt::black);
                        painter.drawText(x.geometry.topLeft(), x.text);
                        break;
                    case Primitive::Line:
                        painter.setPen(QPen(Qt::black, x.pen));
                        painter.drawLine(x.geometry.topLeft(), x.geometry.bottomRight());
                        break;
                    case Primitive::Rect:
                        painter.setPen(QPen(Qt::black, x.pen));
                        painter.drawRect(x.geometry);
                        break;
                    case Primitive::Picture:
                        painter.drawImage(x.geometry, logo()->image());
                        break;
                    }
                }
            }
        }
        direct += seconds(std::chrono::steady_clock::now() - t3);
    }
    // With Iterations(1) and Arg(1000), n is 1000 pages.
    const double n = static_cast<double>(state.iterations()) * pages;
    state.counters["ours_pages_per_s"] = n / ours;
    state.counters["direct_pages_per_s"] = n / direct;
    state.counters["layout_share"] = layout / ours;
    // This is direct time over our time; for example, ours 4 s against direct 2 s gives 0.5.
    state.counters["rate_ratio"] = (n / ours) / (n / direct); // must stay at 0.5 or above
}
// Exactly one iteration, since each one writes 1000 pages twice.
BENCHMARK(BM_PdfBatchAgainstDirectDrawing)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

// One page on a screen picture: the last page of a large list costs about
// what the only page of a one-page list costs.
void BM_LastPageOfLargeListAgainstOnlyPage(benchmark::State& state)
{
    // Both lists and renderers are built once. Only drawPage is timed.
    const DisplayList large = layOut(2000);
    const DisplayList small = layOut(1);
    PageRenderer big(large), one(small);
    big.setPageSize(QSizeF(12240, 15840));
    one.setPageSize(QSizeF(12240, 15840));
    // The surface is one fifteenth of the page size: 12240/15 = 816 and 15840/15 = 1056.
    QImage surface(816, 1056, QImage::Format_RGB32);
    double tLarge = 0, tSmall = 0;
    for (auto _ : state) {
        // Clearing happens outside both clocks.
        surface.fill(Qt::white);
        auto t0 = std::chrono::steady_clock::now();
        {
            QPainter painter(&surface);
            big.drawPage(painter, 2000);
        }
        auto t1 = std::chrono::steady_clock::now();
        surface.fill(Qt::white);
        auto t2 = std::chrono::steady_clock::now();
        {
            QPainter painter(&surface);
            one.drawPage(painter, 1);
        }
        auto t3 = std::chrono::steady_clock::now();
        tLarge += seconds(t1 - t0);
        tSmall += seconds(t3 - t2);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["last_of_2000_ms"] = 1000 * tLarge / n;
    state.counters["only_of_1_ms"] = 1000 * tSmall / n;
    // For example, 1.2 ms against 1.0 ms gives 1.2.
    state.counters["cost_ratio"] = tLarge / tSmall; // must stay under 1.5
}
// Repeats for at least 2 seconds so that short draws average out.
BENCHMARK(BM_LastPageOfLargeListAgainstOnlyPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

int main(int argc, char** argv)
{
    // Keeps a platform the caller set. Otherwise it uses offscreen, and this must happen before
    // the application is created.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
