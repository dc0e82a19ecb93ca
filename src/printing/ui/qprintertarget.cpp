/*
 * Implements the print target over a QPrinter: either one the caller passed in, or the program's
 * current printer looked up on every call. The print and page setup choices run through CommonDlg.
 */
#include "printing/ui/qprintertarget.h"
#include "app/dialogs/commondlg.h"
#include "app/services/ui/currentprinter.h"
#include <QPrinter>

namespace {
constexpr int kNoSelection = 4;
}

QPrinter& QPrinterTarget::printer() const
{
    // With no printer given, currentPrinter() is fetched on each call, so a printer changed in the
    // meantime is used.
    return m_printer ? *m_printer : currentPrinter();
}

QPageLayout QPrinterTarget::pageLayout() const
{
    return printer().pageLayout();
}

void QPrinterTarget::setPageOrientation(QPageLayout::Orientation orientation)
{
    printer().setPageOrientation(orientation);
}

std::optional<PrintTarget::Choice> QPrinterTarget::choosePages(QWidget* owner, int lastPage)
{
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
    // A FLAGS value of 0 after the dialog is treated as no choice, and nothing is returned.
    if (dlg.FLAGS == 0)
        return std::nullopt;
    return Choice{dlg.FLAGS, dlg.FromPage, dlg.ToPage, dlg.Copies};
}

bool QPrinterTarget::pageSetup(QWidget* owner)
{
    CommonDlg dlg(owner);
    dlg.DialogTitle = QStringLiteral("Page Setup");
    dlg.CancelError = true;
    return dlg.ShowPageSetup();
}

void QPrinterTarget::setCopyCount(int copies)
{
    printer().setCopyCount(copies);
}

QPagedPaintDevice* QPrinterTarget::device()
{
    return &printer();
}

void QPrinterTarget::abandonJob()
{
    printer().abort();
}

void QPrinterTarget::install()
{
    PrintTarget::install(std::make_unique<QPrinterTarget>());
}
