#pragma once
#include <QString>

class PageSource;
class PrintTarget;
class QPagedPaintDevice;
class QWidget;

// The Print command of the previews: the target's print dialog, then the chosen pages drawn at zoom 1, each once (the printer
// makes the copies). Nothing of the window changes.
class PreviewPrinter {
public:
    struct Range {
        int from = 1;
        int to = 0;
        bool isEmpty() const { return from > to; }
    };

    // The pages to send: the dialog's page range in ascending order when it
    // reports one (flag 2), else 1 to the last page; never past the last page.
    static Range range(int flags, int fromPage, int toPage, int lastPage);

    // Shows the dialog and prints; false when nothing was printed (cancel,
    // no pages, or a failure, which shows one message). `fixedOrientation`
    // turns the paper to the source's orientation (the fixed layouts and
    // reports); without it the printer keeps its own (templates).
    // The owner only parents the dialog.
    static bool printCommand(QWidget* owner, PrintTarget& target, const PageSource& pages, bool fixedOrientation);

    // Draws pages from..to on the device, origin at the paper's corner, a
    // new sheet between pages and none after the last. False with the
    // reason in `error` when the device refused.
    static bool printPages(QPagedPaintDevice& device, const PageSource& pages, Range range, bool fixedOrientation,
                           QString* error = nullptr);
};
