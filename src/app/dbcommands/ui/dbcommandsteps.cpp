#include "app/dbcommands/ui/dbcommandsteps.h"
#include "app/core/appcontext.h"
#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "app/core/mainwindowport.h"
#include "app/security/userrights.h"
#include <QAction>

void DbCommandSteps::closeShared(const QString& caption)
{
    MainWindowPort* main = MainWindowPort::current();
    // No page stays on rows read through the connection that goes.
    if (main)
        main->showMainPageWithoutConnecting();
    Session& session = windowSession();
    if (session.DbConnection) {
        session.DbConnection->close();
        session.DbConnection.reset();
    }
    if (main && !caption.isEmpty())
        main->setCaption(caption);
}

bool DbCommandSteps::mayUse(const MainWindowPort& main, const QString& column)
{
    const Session& s = windowSession();
    // The user's row says what stands now; without a connection, the rights
    // the login put on the menus.
    if (s.IsAdmin || (s.DbConnection && s.DbConnection->isOpen()))
        return UserRights::held(s, column);
    const QAction* item = main.menuItem(UserRights::menuItemOf(column));
    return item && item->isVisible();
}

bool DbCommandSteps::allowed(const MainWindowPort& main, const QString& column, const QString& what)
{
    if (mayUse(main, column))
        return true;
    messages().info(UserRights::refusal(what));
    return false;
}

QString DbCommandSteps::replaceRefusedText()
{
    return UserRights::refusal(QStringLiteral("replacing an existing database"));
}

bool DbCommandSteps::mayReplaceDatabases(const MainWindowPort& main)
{
    return mayUse(main, QStringLiteral("DbRestore"));
}
