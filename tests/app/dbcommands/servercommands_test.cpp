#include "dbcommandfixture.h"
#include "app/core/appstate.h"
#include "app/db/demodatabase.h"
#include "app/dbcommands/pgtools.h"
#include "app/dbcommands/ui/serverbackup.h"
#include "app/security/loginsql.h"
#include "app/db/connectionerrors.h"
#include "app/company/ui/companypage.h"
#include "app/company/ui/companywindows.h"
#include "app/core/mainpages.h"
#include "app/core/windowrequests.h"
#include "eventwaits.h"
#include "recordingpage.h"
#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kPassword = QStringLiteral("s3cret pass'word");

QString roleName()
{
    return QStringLiteral("zt_dbcmd_%1").arg(QCoreApplication::applicationPid());
}

}

// The file database stays the program's own; the server items work on the
// test server through a login role with a password, typed in the server
// login window as a person would.
class ServerCommandsTest : public DbCommandTest {
protected:
    void SetUp() override
    {
        REQUIRE_PG();
        DbCommandTest::SetUp();
        if (HasFatalFailure())
            return;
        appState().IsAccessEdition = false;
        LoginSql::shared() = LoginSql();
        ASSERT_TRUE(admin.open(PgTestServer::adminParams()));
        admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(roleName()));
        ASSERT_TRUE(admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB PASSWORD '%2'")
                                   .arg(roleName(), QString(kPassword).replace("'", "''"))));
    }
    void TearDown() override
    {
        if (admin.isOpen()) {
            for (const QString& name : databases())
                admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(SchemaCatalogue::quoteIdentifier(name)));
            admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(roleName()));
        }
        MainPages::setFactory(MainPages::Kind::Company, {});
        WindowRegistry::install<OpenSecurity>({});
        DbCommandTest::TearDown();
    }

    QString server() const
    {
        const DbParams p = PgTestServer::tcpParams({}, {}, {});
        return p.host + ":" + QString::number(p.port);
    }
    DbParams login(const QString& database) const { return PgTestServer::tcpParams(database, roleName(), kPassword); }

    // The server login window confirmed with the role, its password and that database.
    void typeServerLogin(const QString& database)
    {
        fakeModal().handlers.push_back([this, database](QDialog& d) {
            d.findChild<QLineEdit*>("txtUserID")->setText(roleName());
            d.findChild<QLineEdit*>("txtPassword")->setText(kPassword);
            d.findChild<QLineEdit*>("txtDatabase")->setText(database);
            d.findChild<QLineEdit*>("txtServer")->setText(server());
            d.findChild<QPushButton*>("cmdOK")->click();
            return d.result();
        });
    }

    // The same typed as a person types into the window: keys into each box
    // (what a box held replaced), then a click on the window's own OK.
    void typeServerLoginByKeys(const QString& database)
    {
        fakeModal().handlers.push_back([this, database](QDialog& d) {
            d.show();
            const std::pair<const char*, QString> boxes[] = {
                {"txtUserID", roleName()}, {"txtPassword", kPassword}, {"txtDatabase", database}, {"txtServer", server()}};
            for (const auto& [name, text] : boxes) {
                auto* box = d.findChild<QLineEdit*>(QLatin1String(name));
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(box, text);
            }
            QTest::mouseClick(d.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
            return d.result();
        });
    }

    // The databases the test's role owns (tests of other processes run beside it).
    QStringList databases()
    {
        QStringList names;
        if (auto q = admin.query("SELECT d.datname FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba "
                                 "WHERE r.rolname = ? ORDER BY d.datname",
                                 {roleName()}))
            while (q->next())
                names << q->value(0).toString();
        return names;
    }
    QStringList leftovers()
    {
        return databases().filter(QRegularExpression("^zorvel_new_"));
    }

    // A server database of the role holding the demonstration records (nine customers).
    void createShop(const QString& name)
    {
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(SchemaCatalogue::quoteIdentifier(name)));
        Database d;
        ASSERT_TRUE(SchemaCatalogue::get().createPostgresDatabase(d, login(name), [](Database& db) {
            return ViewDefinitions::createAll(db) && DemoDatabase(QString()).fill(db, QDate(2026, 3, 15));
        }));
    }
    qint64 countOn(const QString& database, const QString& table)
    {
        Database d;
        if (!d.open(login(database)))
            return -1;
        return count(d, table);
    }

    // Whether the program's shared connection is open on that server database.
    static bool sharedOnServer(const QString& database)
    {
        const auto& c = windowSession().DbConnection;
        return c && c->isOpen() && c->isPostgres() && c->params().database == database;
    }

    // Restores `archive` over `database` through the menu, Yes to the question.
    void restoreOver(const QString& archive, const QString& database)
    {
        choose(archive);
        typeServerLogin(database);
        fakeMessages().answers.push_back(MsgResult::Yes);
        activate("mnuRestoreSQL");
    }

    // Backs `database` up into `archive` through the menu.
    void backUp(const QString& database, const QString& archive)
    {
        typeServerLogin(database);
        choose(archive);
        activate("mnuBackupSQL");
    }

    Database admin;
};

TEST_F(ServerCommandsTest, NewDatabaseUnderAnOddNameWhileTheProgramStaysOnItsOwn)
{
    const QString name = QStringLiteral("inv'test]");
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(SchemaCatalogue::quoteIdentifier(name)));

    typeServerLogin(name);
    fakeMessages().answers.push_back(MsgResult::Yes);
    activate("mnuNewSQL");
    ASSERT_FALSE(fakeMessages().shown.isEmpty());
    EXPECT_EQ(fakeMessages().shown.first().text, "Are you sure you want to create Database inv'test]?");
    EXPECT_EQ(fakeMessages().shown.first().title, "PostgreSQL Server ");
    EXPECT_EQ(fakeMessages().texts().last(), "Database create");
    EXPECT_TRUE(databases().contains(name)) << "created by the role under that name";
    EXPECT_TRUE(sharedOpenOn(databaseFile())) << "the program stays on its database";
    {
        Database made;
        ASSERT_TRUE(made.open(login(name)));
        for (const QString& table : SchemaCatalogue::get().tableNames())
            EXPECT_TRUE(DatabaseSchema::TableExists(table, made)) << table.toStdString();
        for (const QString& view : ViewDefinitions::names())
            EXPECT_TRUE(DatabaseSchema::TableExists(view, made)) << view.toStdString();
        ASSERT_TRUE(made.exec("INSERT INTO Customer (CompanyName) VALUES ('Kept')"));
    }

    // The same name again, and the build of its replacement fails: the old one stays.
    DatabaseCommands::afterBuild = [](Database&) { return false; };
    fakeMessages().shown.clear();
    typeServerLogin(name);
    fakeMessages().answers.push_back(MsgResult::Yes);
    activate("mnuNewSQL");
    ASSERT_FALSE(fakeMessages().shown.isEmpty());
    EXPECT_EQ(fakeMessages().shown.first().text,
              "Database inv'test] already exists.Are you sure you want to drop this database and create new?");
    EXPECT_EQ(fakeMessages().texts().last(), "Not connect with Database");
    EXPECT_EQ(countOn(name, "Customer"), 1);
    EXPECT_EQ(leftovers(), QStringList());

    // Without the failure: a new, empty database under that name.
    DatabaseCommands::afterBuild = nullptr;
    typeServerLogin(name);
    fakeMessages().answers.push_back(MsgResult::Yes);
    activate("mnuNewSQL");
    EXPECT_EQ(fakeMessages().texts().last(), "Database create");
    EXPECT_EQ(countOn(name, "Customer"), 0);
    EXPECT_EQ(leftovers(), QStringList());
}

// Connect to a server database that does not exist (a mistyped name), to
// an empty one and to another program's (which has a table Company): the
// server's refusal, or in one sentence, with no SQL in it, that it holds no
// database of this program; the settings file as it was, the database as
// it was, and the program still on the books it had open, at the next page
// too. The settings name a server database once a Connect reached it.
TEST_F(ServerCommandsTest, ARefusedConnectKeepsTheBooksAndTheSettings)
{
    RecordingPage::installForEveryKind();
    const QString missing = QStringLiteral("zt_missing_%1").arg(QCoreApplication::applicationPid());
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(SchemaCatalogue::quoteIdentifier(missing)));
    const QString empty = QStringLiteral("zt_empty_%1").arg(QCoreApplication::applicationPid());
    const QString foreign = QStringLiteral("zt_other_%1").arg(QCoreApplication::applicationPid());
    for (const QString& name : {empty, foreign}) {
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        ASSERT_TRUE(admin.exec(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(name, roleName())));
    }
    {
        Database d;
        ASSERT_TRUE(d.open(login(foreign)));
        ASSERT_TRUE(d.exec("CREATE TABLE Company (CompanyKey integer PRIMARY KEY, CompanyName text, TaxHead text)"));
        ASSERT_TRUE(d.exec("CREATE TABLE notes (body text)"));
    }
    const auto tables = [this](const QString& name) {
        Database d;
        EXPECT_TRUE(d.open(login(name)));
        return d.scalar("SELECT string_agg(relname, ',' ORDER BY relname) FROM pg_class "
                        "WHERE relnamespace = 'public'::regnamespace").toString();
    };
    const auto holdsNone = [this](const QString& name) {
        return QStringLiteral("The PostgreSQL server '%1', database '%2' holds no database of this program: it was "
                              "not opened, and nothing in it was changed.\r\n")
            .arg(server(), name);
    };
    const struct {
        const char* what;
        QString database;
        QString said;   // the first box, or the words it holds
        bool exactly;
    } cases[] = {
        {"a database the server does not have", missing, "database \"" + missing + "\" does not exist", false},
        {"an empty database", empty, holdsNone(empty), true},
        {"another program's database with a table Company", foreign, holdsNone(foreign), true},
    };
    const QByteArray ini = iniBytes();
    const QString caption = w->windowTitle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = c.database == missing ? QString() : tables(c.database);
        fakeMessages().shown.clear();
        typeServerLogin(c.database);
        activate("mnuSQL7");
        const QStringList said = fakeMessages().texts();
        ASSERT_EQ(said.size(), 2) << said.join('|').toStdString();
        if (c.exactly) {
            EXPECT_EQ(said[0], c.said);
        } else {
            EXPECT_TRUE(said[0].contains(c.said)) << said[0].toStdString();
        }
        EXPECT_EQ(said[1], "Not connect with Database");
        if (c.database != missing) {
            EXPECT_EQ(tables(c.database), before);
        }
        EXPECT_EQ(iniBytes(), ini);
        EXPECT_TRUE(sharedOpenOn(databaseFile()));
        EXPECT_EQ(w->windowTitle(), caption);
        EXPECT_TRUE(w->menuItem("mnuAccess7")->isChecked());
        EXPECT_FALSE(w->menuItem("mnuSQL7")->isChecked());

        nextPageOpensOn(databaseFile());
    }

    // Reached: the settings name it, and the next start opens it.
    const QString shop = QStringLiteral("zt_reached_%1").arg(QCoreApplication::applicationPid());
    createShop(shop);
    typeServerLogin(shop);
    activate("mnuSQL7");
    ASSERT_TRUE(sharedOnServer(shop)) << fakeMessages().texts().join('|').toStdString();
    EXPECT_TRUE(w->menuItem("mnuSQL7")->isChecked());
    EXPECT_EQ(Ini::DatabaseSQL().read(appState().iniPath()), shop);
    EXPECT_EQ(Ini::Type().read(appState().iniPath()), "2");
    Session later;
    Connection::SetDatabaseType(later, appState().iniPath(), "2");
    EXPECT_EQ(later.ConnectionString, windowSession().DbConnection->params());
    windowSession().DbConnection.reset();
}

TEST_F(ServerCommandsTest, BackupAndRestoreThroughTheDumpPrograms)
{
    const QString shop = QStringLiteral("zt_shop_%1").arg(QCoreApplication::applicationPid());
    createShop(shop);
    const QString archive = data.file("sql backup.zip");
    backUp(shop, archive);
    EXPECT_EQ(fakeModal().ran.first(), "frmLoginSQL");
    EXPECT_EQ(LoginSql::shared().caption, "Backup Database: Login PostgreSQL Server");
    ASSERT_EQ(fakeMessages().texts(), QStringList{"The SQL database " + shop + " Backup Successfully to " + archive});
    EXPECT_EQ(Ini::DatabaseCSQL().read(appState().iniPath()), archive);
    EXPECT_FALSE(windowSession().DbConnection);
    EXPECT_EQ(w->windowTitle(), appState().AppTitle);
    EXPECT_EQ(tool("zipinfo", {"-1", archive}), "TesmarSQL.dat\n");
    tool("unzip", {"-q", archive, "-d", data.file("check")});
    EXPECT_TRUE(tool(PgTools::program("pg_restore", 0), {"--list", data.file("check/TesmarSQL.dat")}).contains("TABLE public customer"));

    // Restored under a name the server does not have: created without a question.
    const QString copy = QStringLiteral("zt_copy_%1").arg(QCoreApplication::applicationPid());
    fakeMessages().shown.clear();
    choose(archive);
    typeServerLogin(copy);
    activate("mnuRestoreSQL");
    EXPECT_EQ(LoginSql::shared().caption, "Restore Database: Login PostgreSQL Server");
    EXPECT_EQ(fakeMessages().texts(), QStringList{archive + " Restored Successfully to database " + copy});
    for (const char* table : {"Customer", "Vendor", "Product", "Invoice", "InvoiceDetail", "Payment"})
        EXPECT_EQ(countOn(copy, table), countOn(shop, table)) << table;
    {
        // Keys go on after the largest one restored.
        Database d;
        ASSERT_TRUE(d.open(login(copy)));
        EXPECT_TRUE(d.insertReturningKey("INSERT INTO Customer (CompanyName) VALUES (?)", {"New"}, "CustomerKey").isValid())
            << ConnectionErrors::FormatConnectionErrors(d).toStdString();
    }

    // Over the existing database, after Yes: the backup's rows.
    {
        Database d;
        ASSERT_TRUE(d.open(login(shop)));
        ASSERT_TRUE(d.exec("DELETE FROM Customer WHERE CustomerKey NOT IN (SELECT Customer FROM Invoice)"));
    }
    ASSERT_LT(countOn(shop, "Customer"), 9);
    fakeMessages().shown.clear();
    restoreOver(archive, shop);
    EXPECT_EQ(fakeMessages().texts(), (QStringList{"Are you sure you want to replace existing datadase?",
                                                   archive + " Restored Successfully to database " + shop}));
    EXPECT_EQ(countOn(shop, "Customer"), 9);
    EXPECT_EQ(leftovers(), QStringList());

    // The password travelled in the children's environment only.
    ASSERT_FALSE(fakeProcesses().requests.isEmpty());
    for (const ProcessRequest& r : fakeProcesses().requests) {
        EXPECT_FALSE(r.arguments.join(' ').contains("s3cret")) << r.arguments.join(' ').toStdString();
        if (QFileInfo(r.program).fileName() == "pg_dump") {
            EXPECT_EQ(r.environment.value("PGPASSWORD"), kPassword);
        }
    }
}

TEST_F(ServerCommandsTest, ARefusedRestoreLeavesTheDatabaseAsItWas)
{
    const QString shop = QStringLiteral("zt_kept_%1").arg(QCoreApplication::applicationPid());
    createShop(shop);
    const QString archive = data.file("good.zip");
    backUp(shop, archive);
    {
        Database d;
        ASSERT_TRUE(d.open(login(shop)));
        ASSERT_TRUE(d.exec("DELETE FROM Customer WHERE CustomerKey NOT IN (SELECT Customer FROM Invoice)"));
    }
    const qint64 before = countOn(shop, "Customer");

    // A damaged dump, a dump of some other database, and a drop the server
    // refuses because another user is connected.
    writeFile(data.file("bad/TesmarSQL.dat"), QByteArray("PGDMP") + QByteArray(3000, '\x17'));
    tool("zip", {"-jq", data.file("damaged.zip"), data.file("bad/TesmarSQL.dat")});
    // Backups of other programs' databases, one of them with a table Company.
    const auto foreignBackup = [this](const char* kind, const QString& tables) {
        const QString foreign = QStringLiteral("zt_%1_%2").arg(QLatin1String(kind)).arg(QCoreApplication::applicationPid());
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(foreign));
        ASSERT_TRUE(admin.exec(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(foreign, roleName())));
        {
            Database d;
            ASSERT_TRUE(d.open(login(foreign)));
            for (const QString& sql : tables.split(';'))
                ASSERT_TRUE(d.exec(sql));
        }
        const QString folder = data.file(QLatin1String(kind));
        QDir().mkpath(folder);
        QProcess dump;
        dump.setProcessEnvironment([] {
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert("PGPASSWORD", kPassword);
            return e;
        }());
        dump.start(PgTools::program("pg_dump", 0),
                   {"-Fc", "-f", folder + "/TesmarSQL.dat", PgTools::connectionString(login(foreign))});
        ASSERT_TRUE(dump.waitForFinished(60000));
        ASSERT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().toStdString();
        tool("zip", {"-jq", folder + ".zip", folder + "/TesmarSQL.dat"});
    };
    foreignBackup("foreign", "CREATE TABLE notes (body text)");
    foreignBackup("company",
                  "CREATE TABLE Company (CompanyKey serial PRIMARY KEY, CompanyName text, TaxHead text);"
                  "INSERT INTO Company (CompanyName, TaxHead) VALUES ('Other', '1.0.0');"
                  "CREATE TABLE Customer (CustomerKey serial PRIMARY KEY, CompanyName text)");
    ASSERT_FALSE(HasFatalFailure());

    struct Case {
        QString archive;
        bool otherUserConnected;
        const char* why;   // the reason shown under the message
    };
    const Case cases[] = {{data.file("damaged.zip"), false, "pg_restore: error"},
                          {data.file("foreign.zip"), false,
                           "\r\nThe backup holds no database of this program; nothing was changed."},
                          {data.file("company.zip"), false,
                           "\r\nThe backup holds no database of this program; nothing was changed."},
                          {archive, true, "being accessed by other users"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive.toStdString());
        Database other;
        if (c.otherUserConnected) {
            ASSERT_TRUE(other.open(login(shop)));
        }
        fakeMessages().shown.clear();
        restoreOver(c.archive, shop);
        ASSERT_EQ(fakeMessages().texts().size(), 2);
        EXPECT_TRUE(fakeMessages().texts().last().startsWith(c.archive + " Restored Not Successfull "))
            << fakeMessages().texts().last().toStdString();
        EXPECT_TRUE(fakeMessages().texts().last().contains(QLatin1String(c.why))) << fakeMessages().texts().last().toStdString();
        other.close();
        EXPECT_EQ(countOn(shop, "Customer"), before);
        EXPECT_EQ(leftovers(), QStringList());
    }
}

TEST_F(ServerCommandsTest, BackupOfAMissingOrUnnamedDatabaseStops)
{
    typeServerLogin(QString());
    activate("mnuBackupSQL");
    EXPECT_EQ(fakeMessages().texts(), QStringList{"The SQL database is not indicated"});
    EXPECT_TRUE(fakeDialogs().fileRequests.isEmpty());

    fakeMessages().shown.clear();
    backUp("zt_absent", data.file("none.zip"));
    EXPECT_EQ(fakeMessages().texts(), QStringList{"The SQL Database 'zt_absent' is absent!"});
    EXPECT_FALSE(QFileInfo::exists(data.file("none.zip")));
    EXPECT_TRUE(sharedOpenOn(databaseFile()));
}

// The program works on a server database, connected through the menu, and
// the database commands run beside it and on it.
TEST_F(ServerCommandsTest, NewDatabaseAndRestoreWhileTheProgramWorksOnTheServer)
{
    const QString shop = QStringLiteral("zt_live_%1").arg(QCoreApplication::applicationPid());
    const QString other = QStringLiteral("zt_other_%1").arg(QCoreApplication::applicationPid());
    createShop(shop);
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(other));
    const QString archive = data.file("live.zip");
    backUp(shop, archive);
    ASSERT_EQ(fakeMessages().texts().size(), 1) << fakeMessages().texts().join('|').toStdString();

    typeServerLogin(shop);
    activate("mnuSQL7");
    ASSERT_TRUE(sharedOnServer(shop));
    EXPECT_TRUE(w->menuItem("mnuSQL7")->isChecked());
    const qint64 invoices = count(db(), "Invoice");
    ASSERT_GT(invoices, 0);

    // Created anew under its own name: refused while the program is on it, nothing asked.
    fakeMessages().shown.clear();
    typeServerLogin(shop);
    fakeMessages().answers.push_back(MsgResult::Yes);
    activate("mnuNewSQL");
    EXPECT_EQ(fakeMessages().texts(),
              QStringList{"The database " + shop + " is the one this program is connected to; it is not dropped "
                          "while connected. Connect to another database first."});
    fakeMessages().answers.clear();
    ASSERT_TRUE(sharedOnServer(shop));
    EXPECT_EQ(count(db(), "Invoice"), invoices);

    // Another database is made beside it; the program stays where it is.
    fakeMessages().shown.clear();
    typeServerLogin(other);
    fakeMessages().answers.push_back(MsgResult::Yes);
    activate("mnuNewSQL");
    EXPECT_EQ(fakeMessages().texts().last(), "Database create");
    EXPECT_EQ(countOn(other, "Customer"), 0);
    EXPECT_TRUE(sharedOnServer(shop));
    EXPECT_EQ(count(db(), "Invoice"), invoices);

    // The books in use, restored from the backup over what was changed since.
    ASSERT_TRUE(db().exec("DELETE FROM Customer WHERE CustomerKey NOT IN (SELECT Customer FROM Invoice)"));
    ASSERT_LT(count(db(), "Customer"), 9);
    fakeMessages().shown.clear();
    restoreOver(archive, shop);
    EXPECT_EQ(fakeMessages().texts(), (QStringList{"Are you sure you want to replace existing datadase?",
                                                   archive + " Restored Successfully to database " + shop}));
    EXPECT_FALSE(windowSession().DbConnection) << "closed; the next command connects again";
    typeServerLogin(shop);
    activate("mnuSQL7");
    ASSERT_TRUE(sharedOnServer(shop));
    EXPECT_EQ(count(db(), "Customer"), 9);
    EXPECT_EQ(count(db(), "Invoice"), invoices);
    EXPECT_EQ(leftovers(), QStringList());

    // A user without the Restore right drops no database to create it anew.
    {
        Database d;
        ASSERT_TRUE(d.open(login(other)));
        ASSERT_TRUE(d.exec("INSERT INTO Customer (CompanyName) VALUES ('Kept')"));
    }
    logInAsUser({"DbBackup"});
    EXPECT_FALSE(w->menuItem("mnuRestore")->isVisible());
    fakeMessages().shown.clear();
    typeServerLogin(other);
    fakeMessages().answers.push_back(MsgResult::Yes);
    activate("mnuNewSQL");
    EXPECT_EQ(fakeMessages().texts(), QStringList{"Your user rights do not allow replacing an existing database."});
    fakeMessages().answers.clear();
    EXPECT_EQ(countOn(other, "Customer"), 1);
    EXPECT_TRUE(sharedOnServer(shop));
    windowSession().DbConnection.reset();
}

// A backup is a whole copy of the books: the archive, and the dump while
// it is made, readable by their owner only, whatever the umask.
TEST_F(ServerCommandsTest, BackupArchivesAreForTheirOwnerOnly)
{
    const QString shop = QStringLiteral("zt_private_%1").arg(QCoreApplication::applicationPid());
    createShop(shop);
    const ScopedUmask openToAll(0);
    const QString archive = data.file("server backup.zip");
    backUp(shop, archive);
    ASSERT_EQ(fakeMessages().texts(), QStringList{"The SQL database " + shop + " Backup Successfully to " + archive});
    EXPECT_EQ(modeOf(archive), "600");
    EXPECT_TRUE(tool("zipinfo", {archive}).contains("-rw-------")) << "the dump it holds as well";
}

// The Company page shown on a server database while New Database replaces
// another server database, its login typed into the real window: the page
// is left before the shared connection closes, so nothing is read or saved
// through the connection that went, and the page opened again saves on the
// connection opened for it.
TEST_F(ServerCommandsTest, NewDatabaseOverAnExistingNameLeavesTheCompanyPage)
{
    const QString shop = QStringLiteral("zt_desk_%1").arg(QCoreApplication::applicationPid());
    const QString other = QStringLiteral("zt_spare_%1").arg(QCoreApplication::applicationPid());
    createShop(shop);
    createShop(other);
    CompanyWindows::Install();
    typeServerLogin(shop);
    activate("mnuSQL7");
    ASSERT_TRUE(sharedOnServer(shop));
    w->show();

    ASSERT_TRUE(w->runCommand("cmdCompany"));
    QPointer<CompanyPage> page = qobject_cast<CompanyPage*>(w->hostedPage());
    ASSERT_TRUE(page);
    QTest::keyClicks(page->textBox("Phone1"), "555");
    ASSERT_TRUE(page->cmdOK->isEnabled());

    fakeMessages().shown.clear();
    typeServerLoginByKeys(other);
    fakeMessages().answers.push_back(MsgResult::Yes);
    activate("mnuNewSQL");
    EXPECT_EQ(fakeModal().ran.last(), "frmLoginSQL");
    EXPECT_TRUE(fakeModal().handlers.empty()) << "the login's OK was taken";
    EXPECT_EQ(fakeMessages().texts(),
              (QStringList{"Database " + other + " already exists.Are you sure you want to drop this database and create new?",
                           "Database create"}));
    EXPECT_EQ(countOn(other, "Customer"), 0) << "replaced by a new, empty database";
    EXPECT_EQ(w->currentTab(), 12);
    EXPECT_EQ(w->hostedPage(), nullptr);
    ASSERT_TRUE(drainEvents());
    EXPECT_TRUE(page.isNull()) << "the page and its row are gone";
    EXPECT_FALSE(windowSession().DbConnection);

    // Opened again: on the database the program is on, the edit saved there.
    ASSERT_TRUE(w->runCommand("cmdCompany"));
    page = qobject_cast<CompanyPage*>(w->hostedPage());
    ASSERT_TRUE(page);
    ASSERT_TRUE(sharedOnServer(shop));
    QTest::keyClicks(page->textBox("Phone1"), "555");
    QTest::mouseClick(page->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->currentTab(), 12);
    Database d;
    ASSERT_TRUE(d.open(login(shop)));
    EXPECT_EQ(d.scalar("SELECT Phone1 FROM Company").toString(), "555");
    EXPECT_EQ(fakeMessages().texts().size(), 2) << fakeMessages().texts().join('|').toStdString();
}
