/*
 * Routes the four database menu windows to the commands that do their work. Each window name gets
 * a factory that runs the item at once and returns no dialog. run picks the command object by
 * window name and by the "engine" member, which means a file unless it is exactly "server". A
 * file-scope flag keeps a second item from starting while one is still running.
 */
#include "app/dbcommands/databasemenu.h"
#include "app/db/schemacatalogue.h"
#include "app/dbcommands/databasecommands.h"
#include "app/dbcommands/filebackup.h"
#include "app/dbcommands/serverbackup.h"
#include "app/mainwindow/frmmain.h"
#include "app/mainwindow/maincommands.h"
#include <QDialog>

namespace {

const char* const kWindows[] = {"NewDatabase", "ConnectDatabase", "BackupDatabase", "RestoreDatabase"};

// Set only inside run, and cleared by Done's destructor on every way out of it.
bool running = false;

}

void DatabaseMenu::installWindowFactories()
{
    for (const char* window : kWindows) {
        MainCommands::setDialogFactory(QString::fromLatin1(window),
                                       [](const MainCommands::Target& target, QWidget* owner) -> std::unique_ptr<QDialog> {
                                           // No dialog is returned because the item has already
                                           // run to its end inside run.
                                           run(target.window, target.members, owner);
                                           return nullptr;
                                       });
    }
}

bool DatabaseMenu::run(const QString& window, const QVariantMap& members, QWidget* owner)
{
    auto* main = qobject_cast<frmMain*>(owner);
    if (!main)
        return false;
    // A call while one is running reports the name as handled, so it does not look unknown.
    if (running)
        return true;
    running = true;
    struct Done {
        ~Done() { running = false; }
    } done;

    const bool server = members.value(QStringLiteral("engine")).toString() == QLatin1String("server");
    bool known = true;
    if (window == QLatin1String("NewDatabase")) {
        DatabaseCommands commands(*main);
        if (server)
            commands.newServer();
        else
            commands.newFile(members.value(QStringLiteral("descriptionWidth"), SchemaCatalogue::NarrowDescription).toInt());
    } else if (window == QLatin1String("ConnectDatabase")) {
        DatabaseCommands commands(*main);
        server ? commands.connectServer() : commands.connectFile();
    } else if (window == QLatin1String("BackupDatabase")) {
        server ? ServerBackup(*main).backup() : FileBackup(*main).backup();
    } else if (window == QLatin1String("RestoreDatabase")) {
        server ? ServerBackup(*main).restore() : FileBackup(*main).restore();
    } else {
        known = false;
    }
    return known;
}
