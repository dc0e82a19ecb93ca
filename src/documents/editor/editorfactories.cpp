/*
 * Registers one dialog factory per editor window name with the main commands. Each factory first
 * turns the opener's members into an EditorRequest, and if that fails it shows the error and opens
 * nothing. Otherwise it calls the editor registered for that name, or opens a placeholder that
 * shows the request. The registry is looked up on every open, so an editor may register or clear
 * itself after install has run.
 */
#include "documents/editor/editorfactories.h"
#include "app/core/appcontext.h"
#include "app/mainwindow/maincommands.h"
#include "app/mainwindow/placeholderdialog.h"
#include <QDialog>
#include <QHash>

namespace EditorFactories {

namespace {

QHash<QString, Factory>& editors()
{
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
    if (factory)
        editors().insert(window, std::move(factory));
    else
        editors().remove(window);
}

void install()
{
    for (const QString& window : windows()) {
        // The name is captured by value, so each factory keeps its own window name after the loop
        // ends.
        MainCommands::setDialogFactory(window, [window](const MainCommands::Target& target, QWidget* owner)
                                                   -> std::unique_ptr<QDialog> {
            QString error;
            const std::optional<EditorRequest> request = EditorRequest::fromMembers(target.members, &error);
            if (!request) {
                messages().info(error);
                return nullptr;
            }
            // An empty or missing factory converts to false, so setEditor with an empty factory
            // and a name never set both end in the placeholder.
            if (const Factory f = editors().value(window))
                return f(*request, owner);
            return std::make_unique<PlaceholderDialog>(window, request->members(), owner);
        });
    }
}

}
