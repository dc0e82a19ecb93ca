/*
 * Sets up the application state and Qt's application identity, then runs the main window inside
 * the program's wiring and termination-signal handling. Once the window's loop returns, it
 * releases the database connection and the current printer.
 */
#include "startup.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/core/ui/terminationsignals.h"
#include "app/db/database.h"
#include "app/services/ui/currentprinter.h"
#include "app/dialogs/ui/windowservices.h"
#include "app/settings/userstore.h"
#include "app/settings/settingskeys.h"
#include "programwiring.h"
#include <QApplication>

namespace Startup {

bool StartUp()
{
    AppState& s = appState();
    QString error;
    // The error is checked only after the application name, organization and version are set, so
    // those hold on both the failing and the succeeding path.
    s.DataFolder = UserStore::GetUserDataFolder(&error);
    s.AppTitle = QStringLiteral("Zorvel Inventory System");
    QCoreApplication::setApplicationName(s.AppTitle);
    QCoreApplication::setOrganizationName(s.AppTitle);
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORVEL_VERSION));
    if (!error.isEmpty()) {
        messages().info(error);
        return false;
    }
    windowSession().IsAdmin = true;
    // The settings file may choose the edition that shows the server
    // commands and the Security window.
    s.IsAccessEdition = s.AppTitle.indexOf(QLatin1String("Zorvel")) >= 0
        && Ini::Edition().read(appState().iniPath()) != QLatin1String("Server");
    return true;
}

int Main(QApplication& app, int (*runMainWindow)(QApplication& app))
{
    installWindowServices();
    if (!StartUp())
        return 1;
    // wiring and endSignals live until Main returns, so they outlast the main window and are
    // destroyed only after the connection and printer have been reset.
    const ProgramWiring wiring(windowSession());
    TerminationSignals endSignals;
    const int code = runMainWindow(app);
    endSignals.leaveEndingLine();
    windowSession().DbConnection.reset();
    resetCurrentPrinter();
    return code;
}

}
