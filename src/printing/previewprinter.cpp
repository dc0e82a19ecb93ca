/*
 * Turns the print dialog's choice into a page range and draws those pages on the target's paged
 * device. printCommand asks the PrintTarget for a choice, derives the range with range(), sets the
 * copy count and hands the device to printPages. If the device is missing or printPages fails, the
 * job is abandoned and one message is shown. printPages paints each page through one QPainter,
 * shifted so the corner of the paint rectangle is the origin.
 */
#include "printing/previewprinter.h"
#include "app/core/appcontext.h"
#include "printing/pagesource.h"
#include "printing/printtarget.h"
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {
// The flag bit that says the dialog reported a page range.
constexpr int kPageNums = 2;
}

PreviewPrinter::Range PreviewPrinter::range(int flags, int fromPage, int toPage, int lastPage)
{
    Range r;
    if (flags & kPageNums) {
        // Reversed bounds are swapped: from 5, to 2 gives pages 2 to 5.
        r.from = std::min(fromPage, toPage);
        r.to = std::max(fromPage, toPage);
    } else {
        r.from = 1;
        // With no pages (lastPage 0) this gives 1, and the clamp below lowers `to` to 0, so the
        // range comes out empty.
        r.to = lastPage <= 0 ? 1 : lastPage;
    }
    r.to = std::min(r.to, lastPage);
    return r;
}

bool PreviewPrinter::printCommand(QWidget* owner, PrintTarget& target, const PageSource& pages, bool fixedOrientation)
{
    const int lastPage = pages.pageCount();
    const std::optional<PrintTarget::Choice> choice = target.choosePages(owner, lastPage);
    if (!choice)
        return false;
    const Range r = range(choice->flags, choice->fromPage, choice->toPage, lastPage);
    // The copy count is set before the empty check, so a zero or negative count becomes 1.
    target.setCopyCount(choice->copies > 0 ? choice->copies : 1);
    if (r.isEmpty())
        return false;
    QString error = QStringLiteral("the printer could not start the job.");
    QPagedPaintDevice* device = target.device();
    if (!device || !printPages(*device, pages, r, fixedOrientation, &error)) {
        // A job that failed on its way is thrown away, not left half sent.
        target.abandonJob();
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
    QPainter painter;
    const auto fail = [&](const QString& why) {
        if (painter.isActive())
            painter.end();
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
        // A painter that ended during drawPage means the job stopped partway.
        if (!painter.isActive())
            return fail(QStringLiteral("the printer stopped at page %1.").arg(page));
    }
    if (!painter.end())
        return fail(QStringLiteral("the printer could not finish the job."));
    return true;
}
