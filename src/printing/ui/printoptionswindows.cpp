/*
 * Registers the factory that WindowRegistry calls for OpenPrintOptions requests. The factory
 * builds a frmPrintOptions dialog with the configuration of the requested family and the request's
 * kind.
 */
#include "printing/ui/printoptionswindows.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "printing/ui/frmprintoptions.h"
#include <QDialog>

namespace Printing {

void installOptionsDialogs()
{
    WindowRegistry::install<OpenPrintOptions>([](const OpenPrintOptions& request, QWidget* owner) {
        using F = OpenPrintOptions::Family;
        // Payments and Statement get their own configurations; every other family, Documents
        // included, gets the documents configuration.
        const PrintOptionsConfig& config = request.family == F::Payments    ? PrintOptionsConfig::payments()
                                         : request.family == F::Statement ? PrintOptionsConfig::statements()
                                                                          : PrintOptionsConfig::documents();
        auto dialog = std::make_unique<frmPrintOptions>(config, request.kind, owner);
        // An opener may hand its own caption over.
        if (!request.caption.isEmpty())
            dialog->setWindowTitle(request.caption);
        return std::unique_ptr<QDialog>(std::move(dialog));
    });
}

}
