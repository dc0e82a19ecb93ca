/*
 * Keeps one process-wide map from an editor window's name to the factory that builds it, and
 * registers a single EditorRequest handler in the WindowRegistry. The handler turns a request's
 * kind into its window name through DocumentKinds, checks the New right for new records and calls
 * the installed factory. snapshot and restore copy the whole map out and back in.
 */
#include "documents/editor/ui/editorfactories.h"
#include "app/core/appcontext.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/db/windowsession.h"
#include "app/security/userrights.h"
#include "documents/editor/documentkind.h"
#include <QDialog>
#include <QHash>

namespace EditorFactories {

namespace {

QHash<QString, Factory>& editors()
{
    // Function-local static: made on first use.
    static QHash<QString, Factory> map;
    return map;
}

}

QStringList windows()
{
    return {QStringLiteral("Invoice"), QStringLiteral("POrder"), QStringLiteral("Receiver"),
            QStringLiteral("Payment"), QStringLiteral("CustDet"), QStringLiteral("ProduDet")};
}

void setEditor(const QString& window, Factory factory)
{
    // An empty factory removes the window's entry.
    if (factory)
        editors().insert(window, std::move(factory));
    else
        editors().remove(window);
}

Snapshot snapshot()
{
    return editors();
}

void restore(Snapshot snapshot)
{
    editors() = std::move(snapshot);
}

void install()
{
    WindowRegistry::install<EditorRequest>([](const EditorRequest& request, QWidget* owner) -> std::unique_ptr<QDialog> {
        const DocumentKind* kind = DocumentKinds::find(request.kind);
        if (!kind) {
            messages().info(QStringLiteral("Unknown kind of document: %1").arg(request.kind));
            return nullptr;
        }
        // Every way to a new record comes here (the lists, their menus, the
        // pickers, the main window): the kind's New right is asked once, here.
        if (request.isNew && !UserRights::mayCreate(windowSession(), request.kind))
            return nullptr;
        // A window with no entry gives an empty Factory, which tests false.
        if (const Factory f = editors().value(kind->window))
            return f(request, owner);
        // Reported as the request's name with the window in parentheses; nothing opens.
        WindowRegistry::reportMissing(QStringLiteral("%1 (%2)").arg(QLatin1String(EditorRequest::name), kind->window).toUtf8().constData());
        return nullptr;
    });
}

}
