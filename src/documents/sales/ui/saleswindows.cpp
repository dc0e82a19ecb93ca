/*
 * Registers the factory behind the "Invoice" window: for an invoice or order kind word it builds a
 * SaleDocument on the window session's database, loads the request into it and gives the document
 * to a new InvoiceWindow, which takes ownership of it.
 */
#include "documents/sales/ui/saleswindows.h"
#include "app/core/appstate.h"
#include "app/core/appcontext.h"
#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "documents/editor/ui/editorservices.h"
#include "documents/editor/ui/editorfactories.h"
#include "documents/sales/ui/invoicewindow.h"
#include "documents/sales/saledocument.h"
#include "documents/sales/saledocumentconfig.h"
#include <QDialog>

namespace SalesWindows {

void install()
{
    EditorFactories::setEditor(QStringLiteral("Invoice"), [](const EditorRequest& request, QWidget* owner)
                                                              -> std::unique_ptr<QDialog> {
        Session& session = windowSession();
        Database* db = session.DbConnection.get();
        // No database connection, or a kind word that is neither "Invoice" nor an order kind,
        // makes the factory return nullptr.
        if (!db || (request.kind != QLatin1String("Invoice") && !SaleDocumentConfig::isOrder(request.kind)))
            return nullptr;
        auto document = std::make_unique<SaleDocument>(request.kind, *db, session, EditorServices::get(), appState().iniPath());
        // A failed load also returns nullptr, so the document is dropped and no window is built.
        if (!document->load(request))
            return nullptr;
        return std::make_unique<InvoiceWindow>(std::move(document), owner);
    });
}

}
