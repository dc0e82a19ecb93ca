// Printing speed of the fixed document layout and of the invoice template:
// 1000 invoices of 20 lines in an SQLite file, laid out through the data
// source and written to PDF by the print loop, against the same texts, lines,
// pictures and bars drawn straight onto a QPdfWriter in the same run (a bar
// is one filled rectangle, as the program fills it). Within each round the
// two sides alternate which goes first; the straight side draws the items
// of a batch laid out before the rounds. The program's median rate must
// reach at least 60 % of the straight drawing's for the template and half of
// it for the fixed layout. Prints the figures and exits with 1 when a bound
// is broken.
#include "app/core/appcontext.h"
#include "app/db/windowsession.h"
#include "app/dialogs/ui/windowservices.h"
#include "app/core/appstate.h"
#include "benchmain.h"
#include "documentbenchdata.h"
#include "straightbarcode.h"
#include "printing/layouts/documentlayout.h"
#include "printing/previewengine.h"
#include "printing/previewprinter.h"
#include "printing/ui/qprintertarget.h"
#include "printing/textmeasurer.h"
#include "templates/templaterenderer.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kInvoices = 1000;
constexpr int kLines = 20;
constexpr int kRounds = 5;

using benchData::fail;

void letterPdf(QPdfWriter& writer)
{
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
}

// The display list's primitives with plain painter calls: one font per text,
// twips scaled to the writer's resolution, nothing measured or clipped.
void drawStraight(const DisplayList& list, const QString& file)
{
    QPdfWriter writer(file);
    letterPdf(writer);
    QPainter painter(&writer);
    const double scale = writer.resolution() / 1440.0;
    for (int page = 1; page <= list.lastPage(); ++page) {
        if (page > 1)
            writer.newPage();
        const DisplayList::PageItems& items = list.page(page);
        for (int i : items.texts) {
            const TextItem& t = list.texts()[i];
            QFont font = TextMeasurer::font(t.FontName, t.FontSize);
            font.setBold(t.Bold);
            painter.setFont(font);
            painter.drawText(QPointF(t.Left * scale, (t.Top + t.FontSize * 20) * scale), t.Text);
        }
        for (int i : items.lines) {
            const LineItem& l = list.lines()[i];
            painter.drawLine(QPointF(l.X1 * scale, l.Y1 * scale), QPointF(l.X2 * scale, l.Y2 * scale));
        }
        for (int i : items.pictures) {
            const PictureItem& p = list.pictures()[i];
            if (p.Picture && !p.Picture->image().isNull())
                painter.drawImage(QRectF(p.Left * scale, p.Top * scale, p.Width * scale, p.Height * scale),
                                  p.Picture->image());
        }
        for (int i : items.barcodes)
            straightDrawing::barcode(painter, list.barcodes()[i], scale);
    }
}

struct Round {
    double layoutMs = 0;   // the batch laid out
    double programMs = 0;  // laid out and printed
    double straightMs = 0; // the same primitives drawn straight
    double rate() const { return straightMs / programMs; }
};

PreviewBatch batchOf(PreviewMode mode)
{
    PreviewBatch batch;
    batch.iniPath = appState().iniPath();
    batch.kind = QStringLiteral("Invoice");
    batch.mode = mode;
    for (int k = 1; k <= kInvoices; ++k)
        batch.keys.append(k);
    return batch;
}

// The program's way: lay out the batch from the database, then the print loop.
void program(Database& db, PrintTarget& printer, PreviewMode mode, const QTemporaryDir& dir, Round& r)
{
    QElapsedTimer timer;
    timer.start();
    PreviewEngine engine(batchOf(mode), &db, windowSession().formats(), printer);
    engine.finish();
    r.layoutMs = timer.nsecsElapsed() / 1e6;
    if (!engine.failedKeys().isEmpty() || engine.pageCount() != kInvoices)
        fail(db, "laying out the invoices");
    {
        QPdfWriter writer(dir.filePath(QStringLiteral("program.pdf")));
        letterPdf(writer);
        QString error;
        if (!PreviewPrinter::printPages(writer, engine, {1, engine.pageCount()}, true, &error)) {
            std::fprintf(stderr, "printing failed: %s\n", qPrintable(error));
            std::exit(2);
        }
    }
    r.programMs = timer.nsecsElapsed() / 1e6;
}

// One round of one layout: the program's way and the straight drawing of
// the same items, the one first in even rounds, the other in odd ones.
Round runRound(Database& db, PrintTarget& printer, PreviewMode mode, const DisplayList& items, const QTemporaryDir& dir,
               int round)
{
    Round r;
    const auto straight = [&] {
        QElapsedTimer timer;
        timer.start();
        drawStraight(items, dir.filePath(QStringLiteral("straight.pdf")));
        r.straightMs = timer.nsecsElapsed() / 1e6;
    };
    if (round % 2 == 1)
        straight();
    program(db, printer, mode, dir, r);
    if (round % 2 == 0)
        straight();
    return r;
}

// Prints the rounds of one layout; true when the median rate keeps the bound.
bool report(const char* name, QList<Round> rounds, double bound)
{
    std::sort(rounds.begin(), rounds.end(), [](const Round& a, const Round& b) { return a.rate() < b.rate(); });
    for (const Round& r : rounds)
        std::printf("%s: layout %.0f ms, layout and print %.0f ms; straight drawing %.0f ms; rate %.0f %%\n", name,
                    r.layoutMs, r.programMs, r.straightMs, 100 * r.rate());
    const double median = rounds[rounds.size() / 2].rate();
    std::printf("%s: rate min %.0f %%, median %.0f %%, max %.0f %% of the straight drawing (bound %.0f %%)\n", name,
                100 * rounds.first().rate(), 100 * median, 100 * rounds.last().rate(), 100 * bound);
    return median >= bound;
}

}

int main(int argc, char** argv)
{
    benchMain::headless();
    QApplication app(argc, argv);
    installWindowServices();
    QTemporaryDir dir;
    appState().DataFolder = dir.path();
    Database db;
    if (!benchData::createInvoices(db, dir.filePath(QStringLiteral("layout.sqlite")), kInvoices, kLines))
        fail(db, "building the SQLite file");
    if (!benchData::writeInvoiceTemplate(appState().dataFile(QStringLiteral("Invoice.dtm")))) {
        std::fprintf(stderr, "the invoice template could not be written\n");
        return 2;
    }
    DocumentLayout::install();
    TemplateRenderer::install();

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QPrinterTarget target(printer);
    // The items the straight side draws, laid out once before the rounds.
    PreviewEngine fixedItems(batchOf(PreviewMode::Fixed), &db, windowSession().formats(), target);
    fixedItems.finish();
    PreviewEngine templateItems(batchOf(PreviewMode::Template), &db, windowSession().formats(), target);
    templateItems.finish();
    QList<Round> fixed, templated;
    for (int r = 0; r < kRounds; ++r) {
        fixed << runRound(db, target, PreviewMode::Fixed, fixedItems.list(), dir, r);
        templated << runRound(db, target, PreviewMode::Template, templateItems.list(), dir, r);
    }
    std::printf("%d invoices of %d lines, one page each, %d rounds\n", kInvoices, kLines, kRounds);
    const bool ok = report("fixed layout", fixed, 0.5) & report("template", templated, 0.6);
    std::printf(ok ? "within bounds\n" : "OUT OF BOUNDS\n");
    return ok ? 0 : 1;
}
