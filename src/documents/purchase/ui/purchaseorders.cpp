/*
 * Registers the "POrder" editor factory. Each request builds a PurchaseOrderEditor over the window
 * session's database and the shared services, loads the request into it, and wraps it in a
 * PurchaseOrderWindow under the given owner.
 */
#include "documents/purchase/ui/purchaseorders.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "documents/editor/ui/editorservices.h"
#include "documents/editor/ui/editorfactories.h"
#include "documents/purchase/ui/purchaseorderwindow.h"
#include <QDialog>

namespace PurchaseOrders {

void install()
{
    EditorFactories::setEditor(QStringLiteral("POrder"),
                               [](const EditorRequest& request, QWidget* owner) -> std::unique_ptr<QDialog> {
                                   Session& session = windowSession();
                                   Database* db = session.DbConnection.get();
                                   // With no open database connection, the factory yields no
                                   // window.
                                   if (!db)
                                       return nullptr;
                                   auto logic = std::make_unique<PurchaseOrderEditor>(*db, session, EditorServices::get(), appState().iniPath());
                                   // A failed load also yields null, so no window opens on a
                                   // document that did not load.
                                   if (!logic->load(request))
                                       return nullptr;
                                   return std::make_unique<PurchaseOrderWindow>(std::move(logic), owner);
                               });
}

}
