/*
 * Registers under the name Receiver the factory that opens a receiving list. It builds a
 * ReceiverEditor on the window session's database connection, loads the requested document and
 * wraps it in a ReceiverWindow.
 */
#include "documents/receiving/ui/receivers.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "documents/editor/ui/editorservices.h"
#include "documents/editor/ui/editorfactories.h"
#include "documents/receiving/ui/receiverwindow.h"
#include <QDialog>

namespace Receivers {

void install()
{
    EditorFactories::setEditor(QStringLiteral("Receiver"),
                               [](const EditorRequest& request, QWidget* owner) -> std::unique_ptr<QDialog> {
                                   Session& session = windowSession();
                                   Database* db = session.DbConnection.get();
                                   // Without a connection, or when the load fails, the factory
                                   // returns null and no window is opened.
                                   if (!db)
                                       return nullptr;
                                   auto logic = std::make_unique<ReceiverEditor>(*db, session, EditorServices::get(), appState().iniPath());
                                   if (!logic->load(request))
                                       return nullptr;
                                   return std::make_unique<ReceiverWindow>(std::move(logic), owner);
                               });
}

}
