#include "printing/previewprinter.h"
#include "app/core/appcontext.h"
#include "app/dialogs/commondlg.h"
#include "printing/pagesource.h"
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace {
constexpr int kPageNums = 2;
constexpr int kNoSelection = 4;
}

PreviewPrinter::Range PreviewPrinter::range(int flags, int fromPage, int toPage, int lastPage)
{
    Range r;
    if (flags & kPageNums) {
        r.from = std::min(fromPage, toPage);
        r.to = std::max(fromPage, toPage);
    } else {
        r.from = 1;
        r.to = lastPage <= 0 ? 1 : lastPage;
    }
    r.to = std::min(r.to, lastPage);
    return r;
}

bool PreviewPrinter::printCommand(QWidget* owner, QPrinter& printer, const PageSource& pages, bool fixedOrientation)
{
    const int lastPage = pages.pageCount();
    CommonDlg dlg(owner);
    dlg.DialogTitle = QStringLiteral("Print");
    dlg.CancelError = true;
    dlg.FLAGS = kNoSelection;
    dlg.FromPage = 1;
    dlg.ToPage = lastPage;
    dlg.Min = 1;
    dlg.Max = lastPage;
    dlg.Copies = 1;
    dlg.ShowPrinter();
    if (dlg.FLAGS == 0)
        return false;
    const Range r = range(dlg.FLAGS, dlg.FromPage, dlg.ToPage, lastPage);
    printer.setCopyCount(dlg.Copies > 0 ? dlg.Copies : 1);
    if (r.isEmpty())
        return false;
    QString error;
    if (!printPages(printer, pages, r, fixedOrientation, &error)) {
        messages().info(QStringLiteral("Printing was aborted: %1").arg(error));
        return false;
    }
    return true;
}

bool PreviewPrinter::printPages(QPagedPaintDevice& device, const PageSource& pages, Range range,
                                bool fixedOrientation, QString* error)
{
    if (range.isEmpty())
        return true;
    if (fixedOrientation)
        device.setPageOrientation(pages.orientation());
    auto* printer = dynamic_cast<QPrinter*>(&device);
    QPainter painter;
    const auto fail = [&](const QString& why) {
        if (painter.isActive())
            painter.end();
        if (printer)
            printer->abort();
        if (error)
            *error = why;
        return false;
    };
    if (!painter.begin(&device))
        return fail(QStringLiteral("the printer could not start the job."));
    // The layouts measure from the paper's corner, not from the printable area.
    const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
    for (int page = range.from; page <= range.to; ++page) {
        if (page > range.from && !device.newPage())
            return fail(QStringLiteral("the printer refused page %1.").arg(page));
        painter.save();
        painter.translate(-paint.topLeft());
        pages.drawPage(painter, page, 1.0);
        painter.restore();
        if (!painter.isActive())
            return fail(QStringLiteral("the printer stopped at page %1.").arg(page));
    }
    if (!painter.end())
        return fail(QStringLiteral("the printer could not finish the job."));
    return true;
}
