/*
 * Registers a dialog factory with the main commands for each print options configuration. Each
 * factory reads the kind from the target's pbRegim member, builds frmPrintOptions over that
 * configuration and returns it to the caller as a plain QDialog.
 */
#include "printing/printoptionswindows.h"
#include "app/mainwindow/maincommands.h"
#include "printing/frmprintoptions.h"
#include <QDialog>

namespace Printing {

void installOptionsDialogs()
{
    for (const PrintOptionsConfig* config : PrintOptionsConfig::all()) {
        MainCommands::setDialogFactory(config->window, [config](const MainCommands::Target& target, QWidget* owner) {
            const QString kind = target.members.value(QStringLiteral("pbRegim")).toString();
            auto dialog = std::make_unique<frmPrintOptions>(*config, kind, owner);
            // An opener may hand the caption over with the members.
            if (const QVariant caption = target.members.value(QStringLiteral("Caption")); caption.isValid())
                dialog->setWindowTitle(caption.toString());
            return std::unique_ptr<QDialog>(std::move(dialog));
        });
    }
}

}
