#include "programmainwindow.h"
#include "app/core/appcontext.h"
#include "app/core/mainwindowport.h"
#include "app/dialogs/ui/accessiblenames.h"
#include "app/mainwindow/ui/frmmain.h"
#include <QApplication>
#include <QPointer>

namespace ProgramMainWindow {

int run(QApplication& app)
{
    AccessibleNames::applyToEveryWindow();
    QPointer<frmMain> main = new frmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    MainWindowPort::setCurrent(main);
    main->show();
    const int code = programExit().requested() ? programExit().code() : app.exec();
    // Ended by a signal: the main window's unload has not run yet.
    if (programExit().ending() && main)
        main->close();
    // Torn down while Qt is still up: the window first, the connection after.
    delete main;
    MainWindowPort::setCurrent(nullptr);
    return code;
}

}
