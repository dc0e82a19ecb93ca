#pragma once
#include <QPageLayout>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QWidget;

// The printer as the previews, the page setup panel, the label wizard and
// the reports use it: its paper, the print and page setup dialogs, and the
// device a job is drawn on. The windows' wiring installs the program's real
// printer; tests install targets that write PDF files or answer from a
// script. The owner passed to the dialogs only parents them.
class PrintTarget {
public:
    // What the print dialog answered: flags (page range adds 2), the pages
    // asked for and the number of copies.
    struct Choice {
        int flags = 0;
        int fromPage = 0;
        int toPage = 0;
        int copies = 1;
    };

    virtual ~PrintTarget() = default;

    // Paper, orientation and margins of the next job.
    virtual QPageLayout pageLayout() const = 0;
    virtual void setPageOrientation(QPageLayout::Orientation orientation) = 0;
    // The print dialog over pages 1 to lastPage; nothing after a cancel.
    virtual std::optional<Choice> choosePages(QWidget* owner, int lastPage) = 0;
    // The page setup dialog; true when it was confirmed.
    virtual bool pageSetup(QWidget* owner) = 0;
    virtual void setCopyCount(int copies) = 0;
    // The device the next job is drawn on; null when there is none.
    virtual QPagedPaintDevice* device() = 0;
    // Throws away a job that failed on its way.
    virtual void abandonJob() = 0;

    // The program's printer: the one installed, or until then a target
    // with the locale's paper that offers no dialog and prints nothing.
    static PrintTarget& program();
    // Installs the program's printer (nullptr: none again); gives the one replaced.
    static std::unique_ptr<PrintTarget> install(std::unique_ptr<PrintTarget> target);
};
