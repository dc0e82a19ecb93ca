#include "app/dbcommands/ui/databasemenu.h"
#include "app/db/schemacatalogue.h"
#include "app/dbcommands/ui/databasecommands.h"
#include "app/dbcommands/ui/dbcommandsteps.h"
#include "app/dbcommands/ui/filebackup.h"
#include "app/dbcommands/ui/serverbackup.h"
#include "app/core/mainwindowport.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include <QDialog>

namespace {

bool running = false;

}

void DatabaseMenu::installWindowFactories()
{
    WindowRegistry::install<OpenDatabaseCommand>(
        [](const OpenDatabaseCommand& command, QWidget* owner) -> std::unique_ptr<QDialog> {
            run(command, owner);
            return nullptr;
        });
}

bool DatabaseMenu::run(const OpenDatabaseCommand& command, QWidget* owner)
{
    auto* main = dynamic_cast<MainWindowPort*>(owner);
    if (!main)
        return false;
    if (running)
        return true;
    running = true;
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
        if (DbCommandSteps::allowed(*main, QStringLiteral("DbBackup"), QStringLiteral("Backup")))
            server ? ServerBackup(*main).backup() : FileBackup(*main).backup();
        break;
    case A::Restore:
        if (DbCommandSteps::allowed(*main, QStringLiteral("DbRestore"), QStringLiteral("Restore")))
            server ? ServerBackup(*main).restore() : FileBackup(*main).restore();
        break;
    }
    return true;
}
