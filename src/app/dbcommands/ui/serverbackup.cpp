/*
 * Backs up a server database into a zip archive and restores one from it. Backup asks for a login,
 * the database name and the archive, then closes the shared connection. It dumps the database into
 * a private file in a temporary folder, zips it, and stores the archive path in the settings.
 * Restore checks the archive's entry before asking for the login, then extracts the dump.
 * restoreChecked builds a temporary database from it and checks it. Only after that does the
 * temporary database replace the named one.
 */
#include "app/dbcommands/ui/serverbackup.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/database.h"
#include "app/db/databaseupgrade.h"
#include "app/dbcommands/ui/busydisplay.h"
#include "app/dbcommands/dbfilesteps.h"
#include "app/dbcommands/ui/dbcommandsteps.h"
#include "app/dbcommands/pgtools.h"
#include "app/dbcommands/serverdatabases.h"
#include "app/core/mainwindowport.h"
#include "app/dialogs/ui/statusline.h"
#include "app/security/ui/frmloginsql.h"
#include "app/security/loginsql.h"
#include "app/settings/settingskeys.h"
#include "app/db/connectionerrors.h"
#include "app/util/pathnames.h"
#include "app/zip/cunzip.h"
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Description and pattern pairs separated by '|', as DbFileSteps::chooseFile takes them.
const QString kBackupFilter = QStringLiteral("Backup Files (*.zip)|*.zip|All Files (*.*)|*.*");

// Restores the dump under a temporary name, checks it is one of ours and
// puts it in the place of `name`; "" on success, else why not. A failure
// leaves the named database as it was and no temporary one behind.
QString restoreChecked(ServerDatabases& server, const QString& dump, const QString& name, bool exists)
{
    const PgTools tools(server.admin());
    // Listing the dump first rejects a file the restore tool cannot read before anything is
    // created on the server.
    const ProcessResult listed = tools.list(dump);
    if (!listed.ok())
        return listed.failureText();
    const QString temporary = server.temporaryName();
    if (!server.create(temporary))
        return server.errorText();
    // Drops the temporary database and passes the reason through. Every failure after create()
    // therefore leaves no temporary database.
    auto discard = [&server, &temporary](const QString& why) {
        server.drop(temporary);
        return why;
    };
    const ProcessResult restored = tools.restore(server.params(temporary), dump);
    if (!restored.ok())
        return discard(restored.failureText());
    {
        // Looked at by the tables its catalogue lists before anything else,
        // as a connect looks at a database.
        Database built;
        QString why;
        const bool opened = built.open(server.params(temporary));
        // nullopt when the database did not open or its tables could not be read; false when it
        // holds no books of this program.
        const std::optional<bool> books = opened ? DatabaseUpgrade::holdsBooks(built) : std::nullopt;
        if (!books)
            why = ConnectionErrors::FormatConnectionErrors(built);
        else if (!*books)
            why = QStringLiteral("The backup holds no database of this program; nothing was changed.");
        else if (!ServerDatabases::resetKeySequences(built))
            why = ConnectionErrors::FormatConnectionErrors(built);
        // Closed before the temporary database is dropped or renamed, so no connection of this
        // program stays on it.
        built.close();
        if (!why.isEmpty())
            return discard(why);
    }
    // The shared connection may be on the database being replaced.
    DbCommandSteps::closeShared(DbFileSteps::closedCaption());
    // exists tells replace() whether an old database of that name must give way.
    if (!server.replace(temporary, name, exists))
        return server.errorText();
    return QString();
}

}

ServerBackup::ServerBackup(MainWindowPort& main)
    : m_main(main)
{
}

// Without a status line, the text is shown nowhere but the busy display.
void ServerBackup::status(const QString& text)
{
    if (m_main.statusLine())
        m_main.statusLine()->setStext(text);
}

void ServerBackup::backup()
{
    if (!frmLoginSQL::showLogin(LoginSql::Command::Backup))
        return;
    // An empty default, so a missing key reads as empty and stops with the message below.
    const QString name = Ini::DatabaseSQL().read(appState().iniPath(), QString());
    if (name.trimmed().isEmpty()) {
        messages().info(QStringLiteral("The SQL database is not indicated"));
        return;
    }
    // The last archive path. Its folder and file name start the save dialog.
    const QString stored = Ini::DatabaseCSQL().read(appState().iniPath());
    const QString archive = DbFileSteps::chooseFile(m_main.commonDialog(), DbFileSteps::Dialog::Save,
                                                    QStringLiteral("Backup PostgreSQL database As"), kBackupFilter,
                                                    PathNames::ExtractFolder(stored), PathNames::ExtractFileName(stored),
                                                    QStringLiteral("zip"));
    if (archive.isEmpty())
        return;
    // The page goes first, before the overwrite question and the busy display.
    m_main.showMainPageWithoutConnecting();
    if (QFileInfo::exists(archive) && !DbFileSteps::askSave(QStringLiteral("Are you sure you want to replace existing file?")))
        return;

    ServerDatabases server(ServerDatabases::loginFromSettings(appState().iniPath()));
    // nullopt means the server could not be opened or searched. false means it has no database of
    // that name.
    const std::optional<bool> exists = server.openAndFind(name);
    if (!exists) {
        messages().info(server.errorText());
        return;
    }
    if (!*exists) {
        messages().info(QStringLiteral("The SQL Database '") + name + QStringLiteral("' is absent!"));
        return;
    }
    // The dump runs with the shared connection closed. The main window's caption becomes the
    // program title.
    DbCommandSteps::closeShared(appState().AppTitle);

    QString why;
    {
        // Scoped so the busy display hides and the cursor returns before any message box opens.
        BusyDisplay busy(m_main.widget(), QStringLiteral("Backup Database"));
        status(QStringLiteral("Create Backup file from SQL server.Please wait!"));
        busy.step(QStringLiteral("Create Backup file from SQL server.Please wait!"));
        // The temporary folder, and the dump in it, are removed when this block ends, after the
        // zip is written.
        QTemporaryDir work;
        const QString dump = work.filePath(entryName());
        // pg_dump writes into the private file it finds, keeping its mode.
        if (!work.isValid()) {
            why = QStringLiteral("No temporary folder can be made.");
        } else if (DbFileSteps::createPrivateFile(dump, &why)) {
            const ProcessResult dumped = PgTools(server.admin()).dump(server.params(name), dump);
            if (!dumped.ok())
                why = dumped.failureText();
        }
        // The archive is written only when the dump succeeded.
        if (why.isEmpty()) {
            status(QStringLiteral("Compress Backup file.Please wait!"));
            busy.step(QStringLiteral("Compress Backup file.Please wait!"));
            why = DbFileSteps::zipOneFile(archive, dump);
        }
    }
    if (!why.isEmpty()) {
        status(QStringLiteral("Main form of Inventory System"));
        messages().info(why);
        return;
    }
    // The next backup or restore dialog opens at this archive.
    DbFileSteps::store(Ini::DatabaseCSQL(), archive);
    messages().info(QStringLiteral("The SQL database ") + name + QStringLiteral(" Backup Successfully to ") + archive);
    status(QStringLiteral("Main form of Inventory System"));
}

void ServerBackup::restore()
{
    const QString stored = Ini::DatabaseCSQL().read(appState().iniPath());
    const QString archive = DbFileSteps::chooseFile(m_main.commonDialog(), DbFileSteps::Dialog::Open,
                                                    QStringLiteral("Restore PostgreSQL database from"), kBackupFilter,
                                                    PathNames::ExtractFolder(stored), PathNames::ExtractFileName(stored));
    if (archive.isEmpty())
        return;
    m_main.showMainPageWithoutConnecting();
    cUnzip unzip;
    // The archive must hold a ".dat" entry. Otherwise restore stops before any login or server
    // work.
    if (!DbFileSteps::listBackup(unzip, archive, QStringLiteral(".dat")))
        return;
    if (!frmLoginSQL::showLogin(LoginSql::Command::Restore))
        return;
    const QString name = Ini::DatabaseSQL().read(appState().iniPath());
    ServerDatabases server(ServerDatabases::loginFromSettings(appState().iniPath()));
    const std::optional<bool> exists = server.openAndFind(name);
    if (!exists) {
        messages().info(server.errorText());
        return;
    }
    // The replace question comes only when the named database exists. A new name is restored
    // without asking.
    if (*exists && !DbFileSteps::askSave(QStringLiteral("Are you sure you want to replace existing datadase?")))
        return;

    // The dump is listed, restored under a temporary name and checked; only
    // then does it take the place of the named database.
    QString why;
    {
        BusyDisplay busy(m_main.widget(), QStringLiteral("Restore Database"));
        status(QStringLiteral("Decompress Backup file.Please wait!"));
        busy.step(QStringLiteral("Decompress Backup file.Please wait!"));
        QTemporaryDir work;
        // The dump is extracted only into a valid folder. An empty result means extraction failed
        // and why holds the reason.
        const QString dump = work.isValid() ? DbFileSteps::extractFirstEntry(unzip, work.path(), &why) : QString();
        if (!work.isValid())
            why = QStringLiteral("No temporary folder can be made.");
        // With no dump, the restore is skipped and why carries the failure.
        if (!dump.isEmpty()) {
            status(QStringLiteral("Restore SQL Database.Please wait!"));
            busy.step(QStringLiteral("Restore SQL Database.Please wait!"));
            why = restoreChecked(server, dump, name, *exists);
        }
    }
    // Success is reported only when every step left why empty.
    if (why.isEmpty())
        messages().info(archive + QStringLiteral(" Restored Successfully to database ") + name);
    else
        messages().info(archive + QStringLiteral(" Restored Not Successfull ") + QStringLiteral("\r\n") + why);
}
