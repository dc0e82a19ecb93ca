// Printing speed of the fixed document layout: 1000 invoices of 20 lines in
// an SQLite file, laid out through the data source and written to PDF by the
// print loop, against the same texts, lines and pictures drawn straight onto
// a QPdfWriter in the same run. The program's rate must reach at least half
// of the straight drawing's. Prints the figures and exits with 1 when the
// bound is broken.
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "documentbenchdata.h"
#include "printing/layouts/documentlayout.h"
#include "printing/previewengine.h"
#include "printing/previewprinter.h"
#include "printing/textmeasurer.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kInvoices = 1000;
constexpr int kLines = 20;

void fail(Database& db, const char* what)
{
    std::fprintf(stderr, "%s failed:\n", what);
    for (const DbError& e : db.errors())
        std::fprintf(stderr, "  %s %s\n", qPrintable(e.number), qPrintable(e.description));
    std::exit(2);
}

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
    }
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    appContext().installDefaults();
    QTemporaryDir dir;
    appState().DataFolder = dir.path();
    Database db;
    if (!benchData::createInvoices(db, dir.filePath(QStringLiteral("layout.sqlite")), kInvoices, kLines))
        fail(db, "building the SQLite file");
    DocumentLayout::install();

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    PreviewBatch batch;
    batch.kind = QStringLiteral("Invoice");
    batch.mode = PreviewMode::Fixed;
    for (int k = 1; k <= kInvoices; ++k)
        batch.keys.append(k);

    // The program's way: lay out the batch from the database, then the print loop.
    QElapsedTimer timer;
    timer.start();
    PreviewEngine engine(batch, &db, printer);
    engine.finish();
    const double layoutMs = timer.nsecsElapsed() / 1e6;
    if (!engine.failedKeys().isEmpty() || engine.pageCount() != kInvoices)
        fail(db, "laying out the invoices");
    {
        QPdfWriter writer(dir.filePath(QStringLiteral("program.pdf")));
        letterPdf(writer);
        QString error;
        if (!PreviewPrinter::printPages(writer, engine, {1, engine.pageCount()}, true, &error)) {
            std::fprintf(stderr, "printing failed: %s\n", qPrintable(error));
            return 2;
        }
    }
    const double programMs = timer.nsecsElapsed() / 1e6;

    timer.restart();
    drawStraight(engine.list(), dir.filePath(QStringLiteral("straight.pdf")));
    const double straightMs = timer.nsecsElapsed() / 1e6;

    const double rate = straightMs / programMs;
    std::printf("%d invoices of %d lines, %d pages: layout %.0f ms, layout and print %.0f ms; "
                "straight drawing %.0f ms; rate %.0f %% of the straight drawing (bound 50 %%)\n",
                kInvoices, kLines, engine.pageCount(), layoutMs, programMs, straightMs, 100 * rate);
    const bool ok = rate >= 0.5;
    std::printf(ok ? "within bounds\n" : "OUT OF BOUNDS\n");
    return ok ? 0 : 1;
}
