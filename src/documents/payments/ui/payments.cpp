/*
 * Registers two window factories: the "Payment" editor, and the OpenPayments list of one
 * document's payments. Each factory takes the session's database connection, builds its logic
 * object, loads it and only then wraps it in a window, which takes ownership of the logic. A
 * factory returns null, so no window opens, when there is no connection or the load fails.
 */
#include "documents/payments/ui/payments.h"
#include "app/core/appstate.h"
#include "app/core/appcontext.h"
#include "app/db/windowsession.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "documents/editor/ui/editorservices.h"
#include "documents/editor/ui/editorfactories.h"
#include "documents/payments/ui/paymentsofdocumentwindow.h"
#include "documents/payments/ui/paymentwindow.h"
#include <QDialog>

namespace Payments {

void install()
{
    EditorFactories::setEditor(QStringLiteral("Payment"),
                               [](const EditorRequest& request, QWidget* owner) -> std::unique_ptr<QDialog> {
                                   Session& session = windowSession();
                                   Database* db = session.DbConnection.get();
                                   if (!db)
                                       return nullptr;
                                   // The editor gets the request's kind, the database, the
                                   // session, the shared editor services and the ini path from the
                                   // app state.
                                   auto logic = std::make_unique<PaymentEditor>(request.kind, *db, session, EditorServices::get(),
                                                                                   appState().iniPath());
                                   // A failed load gives no dialog at all rather than an empty
                                   // editor.
                                   if (!logic->load(request))
                                       return nullptr;
                                   return std::make_unique<PaymentWindow>(std::move(logic), owner);
                               });
    WindowRegistry::install<OpenPayments>([](const OpenPayments& request, QWidget* owner) -> std::unique_ptr<QDialog> {
        Database* db = windowSession().DbConnection.get();
        if (!db)
            return nullptr;
        // The list logic takes the request's mode, document key, document number and party.
        auto logic = std::make_unique<PaymentsOfDocument>(*db, request.kind, request.document, request.number, request.party);
        if (!logic->load())
            return nullptr;
        return std::make_unique<PaymentsOfDocumentWindow>(std::move(logic), owner);
    });
}

}
