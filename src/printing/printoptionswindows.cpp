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
            return std::unique_ptr<QDialog>(std::make_unique<frmPrintOptions>(*config, kind, owner));
        });
    }
}

}
