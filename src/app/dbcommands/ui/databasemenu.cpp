/*
 * Routes each OpenDatabaseCommand to the file or server variant of new, connect, backup or
 * restore. A run is accepted only when its owner is a main window, and only one runs at a time.
 * Backup and Restore first check the user's rights through DbCommandSteps. The file backup gets
 * BusyDisplay and the shared-connection close as its window-side callbacks.
 */
#include "app/dbcommands/ui/databasemenu.h"
#include "app/db/schemacatalogue.h"
#include "app/dbcommands/filebackup.h"
#include "app/dbcommands/ui/busydisplay.h"
#include "app/dbcommands/ui/databasecommands.h"
#include "app/dbcommands/dbfilesteps.h"
#include "app/dbcommands/ui/dbcommandsteps.h"
#include "app/dbcommands/ui/serverbackup.h"
#include "app/core/mainwindowport.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include <QDialog>

namespace {

// Guards against re-entry. BusyDisplay and the dialogs run the event loop, so a second menu
// command could arrive while one is still running.
bool running = false;

// The file backup's window side: the busy display over the main window, and
// the shared connection closed as the other commands close it.
FileBackup fileBackup(MainWindowPort& main)
{
    // Each busy step of the file backup opens its own display over the main window and returns it
    // as BusySteps.
    return FileBackup(main, {[&main](const QString& text) -> std::unique_ptr<BusySteps> {
                                 return std::make_unique<BusyDisplay>(main.widget(), text);
                             },
                             [] { DbCommandSteps::closeShared(DbFileSteps::closedCaption()); }});
}

}

void DatabaseMenu::installWindowFactories()
{
    WindowRegistry::install<OpenDatabaseCommand>(
        [](const OpenDatabaseCommand& command, QWidget* owner) -> std::unique_ptr<QDialog> {
            // The command runs at once inside the factory. Returning nullptr means no window is
            // opened for it.
            run(command, owner);
            return nullptr;
        });
}

bool DatabaseMenu::run(const OpenDatabaseCommand& command, QWidget* owner)
{
    auto* main = dynamic_cast<MainWindowPort*>(owner);
    if (!main)
        return false;
    // A command that arrives during a run is dropped, but still reported as handled.
    if (running)
        return true;
    running = true;
    // The destructor clears the flag on every exit, including early returns from the commands.
    struct Done {
        ~Done() { running = false; }
    } done;

    using A = OpenDatabaseCommand::Action;
    const bool server = command.server;
    switch (command.action) {
    case A::New: {
        DatabaseCommands commands(*main);
        if (server)
            commands.newServer();
        else
            commands.newFile(command.descriptionWidth ? command.descriptionWidth : SchemaCatalogue::NarrowDescription);
        break;
    }
    case A::Connect: {
        DatabaseCommands commands(*main);
        server ? commands.connectServer() : commands.connectFile();
        break;
    }
    case A::Backup:
        // A refused right shows its refusal inside allowed(), and nothing else runs.
        if (DbCommandSteps::allowed(*main, QStringLiteral("DbBackup"), QStringLiteral("Backup")))
            server ? ServerBackup(*main).backup() : fileBackup(*main).backup();
        break;
    case A::Restore:
        if (DbCommandSteps::allowed(*main, QStringLiteral("DbRestore"), QStringLiteral("Restore")))
            server ? ServerBackup(*main).restore() : fileBackup(*main).restore();
        break;
    }
    return true;
}
