/*
 * Registers two window factories with the application. The editor factory "Payment" builds a
 * PaymentEditor for the requested kind, loads it and wraps it in a PaymentWindow. The main command
 * "PaymentInv" reads the document's key, regim, number and customer from the target's members and
 * opens the list of that document's payments. Both factories give no dialog when the window
 * session has no database connection or when the load fails.
 */
#include "documents/payments/payments.h"
#include "app/core/appcontext.h"
#include "app/db/windowsession.h"
#include "app/mainwindow/maincommands.h"
#include "documents/editor/documentservices.h"
#include "documents/editor/editorfactories.h"
#include "documents/payments/paymentsofdocumentwindow.h"
#include "documents/payments/paymentwindow.h"
#include <QDialog>

namespace Payments {

void install()
{
    EditorFactories::setEditor(QStringLiteral("Payment"),
                               [](const EditorRequest& request, QWidget* owner) -> std::unique_ptr<QDialog> {
                                   Database* db = windowSession().DbConnection.get();
                                   if (!db)
                                       return nullptr;
                                   auto logic = std::make_unique<PaymentEditor>(request.kind, *db, EditorServices::get());
                                   // A failed load yields no window, so nothing opens.
                                   if (!logic->load(request))
                                       return nullptr;
                                   return std::make_unique<PaymentWindow>(std::move(logic), owner);
                               });
    MainCommands::setDialogFactory(QStringLiteral("PaymentInv"), [](const MainCommands::Target& target, QWidget* owner)
                                                                     -> std::unique_ptr<QDialog> {
        Database* db = windowSession().DbConnection.get();
        if (!db)
            return nullptr;
        const QVariantMap& m = target.members;
        bool ok = false;
        // The key must convert to an integer; otherwise the user sees the raw value in a message
        // and no window opens.
        const qint32 key = m.value(QStringLiteral("pbInvKey")).toInt(&ok);
        if (!ok) {
            messages().info(QStringLiteral("The key \"%1\" is not a number.").arg(m.value(QStringLiteral("pbInvKey")).toString()));
            return nullptr;
        }
        // A missing pbCustomer member becomes -1; the regim and number pass as text.
        auto logic = std::make_unique<PaymentsOfDocument>(*db, m.value(QStringLiteral("pbRegim")).toString(), key,
                                                          m.value(QStringLiteral("pbInvNomer")).toString(),
                                                          m.value(QStringLiteral("pbCustomer"), -1).toInt());
        if (!logic->load())
            return nullptr;
        return std::make_unique<PaymentsOfDocumentWindow>(std::move(logic), owner);
    });
}

}
