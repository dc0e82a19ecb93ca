#include "app/core/startup.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/core/terminationsignals.h"
#include "app/db/database.h"
#include "app/dialogs/accessiblenames.h"
#include "app/services/currentprinter.h"
#include "app/mainwindow/frmmain.h"
#include "app/settings/modreg.h"
#include "app/settings/settingskeys.h"
#include <QApplication>
#include <QPointer>

namespace Module1 {

bool StartUp()
{
    AppState& s = appState();
    QString error;
    s.DataFolder = modReg::GetUserDataFolder(&error);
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
        && Ini::Edition().read() != QLatin1String("Server");
    return true;
}

int Main(QApplication& app, void (*installWindows)())
{
    appContext().installDefaults();
    if (!StartUp())
        return 1;
    installWindows();
    AccessibleNames::applyToEveryWindow();
    TerminationSignals endSignals;
    QPointer<frmMain> main = new frmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    appState().MainForm = main;
    main->show();
    const int code = programExit().requested() ? programExit().code() : app.exec();
    // Ended by a signal: the main window's unload has not run yet.
    if (programExit().ending() && main)
        main->close();
    // Torn down while Qt is still up: the window, then the connection.
    delete main;
    appState().MainForm = nullptr;
    windowSession().DbConnection.reset();
    resetCurrentPrinter();
    return code;
}

}
