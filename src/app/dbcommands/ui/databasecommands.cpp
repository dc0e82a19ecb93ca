#include "app/dbcommands/ui/databasecommands.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/connection.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include "app/dbcommands/ui/busydisplay.h"
#include "app/dbcommands/dbfilesteps.h"
#include "app/dbcommands/ui/dbcommandsteps.h"
#include "app/dbcommands/filebackup.h"
#include "app/dbcommands/serverdatabases.h"
#include "app/core/mainwindowport.h"
#include "app/security/ui/frmloginsql.h"
#include "app/settings/settingskeys.h"
#include "app/db/connectionerrors.h"
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

std::function<bool(Database&)> DatabaseCommands::afterBuild;

namespace {

const QString kDatabaseFilter = QStringLiteral("Database Files (*.sqlite)|*.sqlite");
const QString kServerTitle = QStringLiteral("PostgreSQL Server ");
constexpr int kServerHelpContext = 1000;

bool populate(Database& db)
{
    return ViewDefinitions::createAll(db) && (!DatabaseCommands::afterBuild || DatabaseCommands::afterBuild(db));
}

// The failure of a new server database: its errors, then the usual words.
void serverFailed(Database& db)
{
    ConnectionErrors::ShowConnectionErrors(db);
    messages().info(QStringLiteral("Not connect with Database"));
}

}

DatabaseCommands::DatabaseCommands(MainWindowPort& main)
    : m_main(main)
{
}

void DatabaseCommands::connectFile()
{
    const QString stored = Ini::Database().read(appState().iniPath(), appState().DataFolder);
    const QString path = DbFileSteps::chooseFile(m_main.commonDialog(), DbFileSteps::Dialog::Open,
                                                 QStringLiteral("Open"), kDatabaseFilter, QString(), stored);
    if (path.isEmpty()) {
        markTypeInUse();
        return;
    }
    QCoreApplication::processEvents();
    // No page stays on rows of the connection this one replaces.
    m_main.showMainPageWithoutConnecting();
    connectChosenFile(path, {});
}

void DatabaseCommands::connectChosenFile(const QString& path, const QString& done)
{
    connectTo(Connection::ConnectionParams(QStringLiteral("1"), path, {}, {}, {}), QStringLiteral("1"),
              QDir::toNativeSeparators(path), done, [&path] { return Ini::Database().write(appState().iniPath(), path); });
}

void DatabaseCommands::connectTo(const DbParams& target, const QString& type, const QString& name, const QString& done,
                                 const std::function<bool()>& remember)
{
    // The settings name the books only once they have connected: a refused
    // connect leaves the program on the books it had, at every page and at
    // the next start.
    Session& session = windowSession();
    if (!Connection::ConnectInstead(session, target, type.toInt())) {
        markTypeInUse();
        return;
    }
    const bool remembered = remember();
    m_main.setDatabaseType(type);
    // The connection just opened is the one the session goes on with (the
    // settings may name other books when they could not be written).
    session.ConnectionString = session.OpenedConnectionString;
    session.ReopenRequested = false;
    if (remembered)
        return;
    const QString iniPath = appState().iniPath();
    messages().info(done + QStringLiteral("Connected to the database %1. ").arg(name)
                    + QStringLiteral("The settings file %1 cannot be written, so the next start opens the database "
                                     "it names.")
                          .arg(QDir::toNativeSeparators(iniPath)));
}

void DatabaseCommands::markTypeInUse()
{
    const QString type = Ini::Type().read(appState().iniPath()).trimmed();
    if (QAction* file = m_main.menuItem(QStringLiteral("mnuAccess7")))
        file->setChecked(type == QLatin1String("0") || type == QLatin1String("1"));
    if (QAction* server = m_main.menuItem(QStringLiteral("mnuSQL7")))
        server->setChecked(type == QLatin1String("2"));
}

void DatabaseCommands::connectServer()
{
    if (!frmLoginSQL::showLogin(LoginSql::Command::Connect)) {
        markTypeInUse();
        return;
    }
    m_main.showMainPageWithoutConnecting();
    // The login's values wait beside the settings until the server took them.
    LoginSql& login = LoginSql::shared();
    const QString type = QStringLiteral("2");
    connectTo(Connection::ConnectionParams(type, login.database, login.userId, login.password(), login.server), type,
              login.database, {}, [&login] { return login.store(appState().iniPath()); });
    login.forgetPassword();
}

void DatabaseCommands::newFile(int descriptionWidth)
{
    const QString path = DbFileSteps::chooseFile(m_main.commonDialog(), DbFileSteps::Dialog::Save,
                                                 QStringLiteral("Create new database"), kDatabaseFilter,
                                                 appState().DataFolder, QStringLiteral("Stolvar.sqlite"),
                                                 QStringLiteral("sqlite"));
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)) {
        if (!DbCommandSteps::mayReplaceDatabases(m_main)) {
            messages().info(DbCommandSteps::replaceRefusedText());
            return;
        }
        if (!DbFileSteps::askSave(QStringLiteral("Are you sure you want to replace existing file?")))
            return;
    }
    m_main.showMainPageWithoutConnecting();

    // Built beside the chosen path and put in its place only when complete:
    // a failure leaves the file that was there, and the connection, as they were.
    const QString built = DbFileSteps::siblingName(path, QStringLiteral("new"));
    QString errors;
    bool ok = false;
    {
        BusyDisplay busy(m_main.widget(), QStringLiteral("Create Database"));
        Database db;
        ok = SchemaCatalogue::get(descriptionWidth).createSqliteDatabase(db, built, populate);
        errors = ConnectionErrors::FormatConnectionErrors(db);
        db.close();
    }
    if (!ok) {
        QFile::remove(built);
        messages().info(QStringLiteral("The database %1 could not be created:\r\n%2")
                            .arg(QDir::toNativeSeparators(path), errors));
        return;
    }
    DbCommandSteps::closeShared(DbFileSteps::closedCaption());
    // Written into an existing database through SQLite, as a restore is: a
    // program that has it open goes on in the new database, not in a file
    // that is gone.
    QString why;
    const bool placed = FileBackup::putInPlace(built, path, &why);
    QFile::remove(built);
    if (!placed) {
        messages().info(why);
        return;
    }
    // The upgrade of the first connect adds the Company row and the version.
    connectChosenFile(path, QStringLiteral("The database %1 was created. ").arg(QDir::toNativeSeparators(path)));
}

void DatabaseCommands::newServer()
{
    if (!frmLoginSQL::showLogin(LoginSql::Command::NewDatabase))
        return;
    ServerDatabases server(ServerDatabases::loginFromSettings(appState().iniPath()));
    const QString name = Ini::DatabaseSQL().read(appState().iniPath());
    const std::optional<bool> exists = server.openAndFind(name);
    if (!exists) {
        serverFailed(server.admin());
        return;
    }
    if (*exists) {
        if (!DbCommandSteps::mayReplaceDatabases(m_main)) {
            messages().info(DbCommandSteps::replaceRefusedText());
            return;
        }
        // The program stays on its database until the user connects to
        // another: the one it is on can never be dropped under it.
        if (ServerDatabases::inUseBy(windowSession(), name)) {
            messages().info(QStringLiteral("The database %1 is the one this program is connected to; it is not "
                                           "dropped while connected. Connect to another database first.")
                                .arg(name));
            return;
        }
    }
    const QString question = *exists
        ? QStringLiteral("Database ") + name + QStringLiteral(" already exists.Are you sure you want to drop this database and create new?")
        : QStringLiteral("Are you sure you want to create Database ") + name + QLatin1Char('?');
    if (!messages().askYesNo(question, kServerTitle, kServerHelpContext))
        return;
    // A replacement closes the shared connection: the page on it goes first,
    // before the busy display, as for a new file.
    if (*exists)
        m_main.showMainPageWithoutConnecting();

    if (build(server, name, *exists))
        messages().info(QStringLiteral("Database create"));
}

bool DatabaseCommands::build(ServerDatabases& server, const QString& name, bool exists)
{
    const SchemaCatalogue& catalogue = SchemaCatalogue::get();
    std::optional<BusyDisplay> busy(std::in_place, m_main.widget(), QStringLiteral("Create Database"));
    auto failed = [&busy](Database& db) {
        busy.reset();
        serverFailed(db);
        return false;
    };
    Database built;
    if (!exists) {
        // The program stays on its database until the user connects to the new one.
        if (!catalogue.createPostgresDatabase(built, server.params(name), populate))
            return failed(built);
        return true;
    }
    // Nothing half-built stays: the old database goes only when its
    // replacement is complete.
    const QString temporary = server.temporaryName();
    if (!catalogue.createPostgresDatabase(built, server.params(temporary), populate))
        return failed(built);
    built.close();
    // A drop closes the shared connection first (never the database it is
    // on: that one was refused before the question).
    DbCommandSteps::closeShared();
    if (!server.replace(temporary, name, true))
        return failed(server.admin());
    return true;
}
