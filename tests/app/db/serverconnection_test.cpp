#include "fakemainwindow.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/connection.h"
#include "app/db/database.h"
#include "app/settings/inifile.h"
#include "app/security/loginsql.h"
#include "companytable.h"
#include "fakes.h"
#include "testenv.h"
#include <QAtomicInt>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

const QString kTitle = QStringLiteral("Zorvel Inventory System");

QString quoted(QString name)
{
    return '"' + name.replace('"', "\"\"") + '"';
}

class ConnectServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_PG();
        MainWindowPort::setCurrent(&mainForm);
        ASSERT_TRUE(admin.open(PgTestServer::adminParams()));
    }
    void TearDown() override
    {
        windowSession().DbConnection.reset();
        MainWindowPort::setCurrent(nullptr);
    }
    // A database of that name holding a Company row.
    void makeCompanyDb(const QString& name, const QString& company, const QVariant& version = "1.7.5")
    {
        ASSERT_TRUE(admin.exec("CREATE DATABASE " + quoted(name)));
        DbParams p = PgTestServer::adminParams();
        p.database = name;
        Database d;
        ASSERT_TRUE(d.open(p));
        ASSERT_TRUE(CompanyTable::create(d));
        ASSERT_TRUE(CompanyTable::insert(d, {{"CompanyName", company}, {"TaxHead", version}}));
    }
    QString unique(const QString& prefix)
    {
        static QAtomicInt counter;
        return QStringLiteral("%1_%2_%3").arg(prefix).arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    }
    // A login role that owns what the connect operation writes in that database.
    void makeRole(const QString& role, const QString& password, const QString& database)
    {
        ASSERT_TRUE(admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(quoted(role), password)));
        DbParams p = PgTestServer::adminParams();
        p.database = database;
        Database d;
        ASSERT_TRUE(d.open(p));
        ASSERT_TRUE(d.exec("GRANT ALL ON SCHEMA public TO " + quoted(role)));
        ASSERT_TRUE(d.exec("GRANT ALL ON ALL TABLES IN SCHEMA public TO " + quoted(role)));
        ASSERT_TRUE(d.exec("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO " + quoted(role)));
    }
    // What the server login window's OK and the connect command do.
    bool connectAs(const QString& server, const QString& database, const QString& user, const QString& password)
    {
        LoginSql login;
        login.load(appState().iniPath());
        login.server = server;
        login.database = database;
        login.userId = user;
        EXPECT_TRUE(login.ok(appState().iniPath(), password));
        EXPECT_EQ(Connection::SetDatabaseType(windowSession(), appState().iniPath(), "2"), DatabaseTypeMark::Server);
        fakeMessages().shown.clear();
        return Connection::ConnectDatabase(windowSession());
    }
    QString socketServer() const
    {
        return qEnvironmentVariable("ZORVEL_PG_SOCKET") + ':' + qEnvironmentVariable("ZORVEL_PG_PORT");
    }

    TempDataFolder folder;
    FakeMainWindow mainForm;
    Database admin;
};

TEST_F(ConnectServer, ARefusedPasswordFailsCleanlyAndTheRightOneConnectsAndUpgrades)
{
    const QString name = unique("zsrv");
    const QString role = unique("zclerk");
    makeCompanyDb(name, "Server Books", QVariant(QMetaType(QMetaType::QString)));
    makeRole(role, "right-pw", name);
    const DbParams tcp = PgTestServer::tcpParams(name, role, {});
    const QString server = tcp.host + ':' + QString::number(tcp.port);

    EXPECT_FALSE(connectAs(server, name, role, "wrong-pw"));
    const QStringList texts = fakeMessages().texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains("password authentication failed")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("PostgreSQL server '" + server + "', database '" + name + "'"))
        << texts[0].toStdString();
    EXPECT_FALSE(texts[0].contains("wrong-pw"));
    EXPECT_EQ(texts[1], "Not connect with Database");
    EXPECT_FALSE(windowSession().DbConnection);
    EXPECT_EQ(mainForm.caption(), kTitle);
    EXPECT_FALSE(ReadINI(appState().iniPath(), "InventoryMain", "Password", "").contains("wrong-pw"));

    EXPECT_TRUE(connectAs(server, name, role, "right-pw")) << fakeMessages().texts().join("|").toStdString();
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_EQ(mainForm.caption(), kTitle + " of Server Books");
    EXPECT_EQ(db().scalar("SELECT current_user").toString(), role);
    EXPECT_EQ(db().scalar("SELECT TaxHead FROM Company").toString(), "1.7.5");
    EXPECT_EQ(windowSession().PriceFormat, "###,##0.00");
    EXPECT_EQ(windowSession().ConnectionType, 2);
}

TEST_F(ConnectServer, TypedTextCannotChangeWhichServerOrDatabaseIsOpened)
{
    const QString decoy = unique("zdecoy");
    makeCompanyDb(decoy, "Decoy");
    const QString literalDb = unique("zl") + "' dbname='" + decoy + "' a=\"b\";c";
    makeCompanyDb(literalDb, "Literal");
    const QString literalRole = unique("zr") + "' dbname='" + decoy + "';x=\"y\"";
    makeRole(literalRole, "pw", literalDb);
    const QString sock = qEnvironmentVariable("ZORVEL_PG_SOCKET");
    const QString port = qEnvironmentVariable("ZORVEL_PG_PORT");

    const struct {
        const char* name;
        QString server;
        QString database;
        QString user;
        const char* opens;   // nullptr: no connection at all
    } cases[] = {
        {"database with quotes, = and ; is one name", socketServer(), literalDb, "postgres", "Literal"},
        {"user with quotes, = and ; is one name", socketServer(), literalDb, literalRole, "Literal"},
        {"database cannot add a dbname", socketServer(), "nosuch' dbname='" + decoy, "postgres", nullptr},
        {"user cannot add a dbname", socketServer(), "nosuch", "postgres' dbname='" + decoy + "' x='", nullptr},
        {"server cannot add a dbname", sock + " dbname=" + decoy + ":" + port, "nosuch", "postgres", nullptr},
        {"server port cannot add a dbname", sock + ":" + port + " dbname=" + decoy, "nosuch", "postgres", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windowSession().DbConnection.reset();
        const bool opened = connectAs(c.server, c.database, c.user, "pw");
        EXPECT_EQ(opened, c.opens != nullptr) << fakeMessages().texts().join("|").toStdString();
        if (c.opens) {
            EXPECT_EQ(mainForm.caption(), kTitle + " of " + c.opens);
            if (opened) {
                EXPECT_EQ(db().scalar("SELECT current_database()").toString(), c.database);
                EXPECT_EQ(db().scalar("SELECT current_user").toString(), c.user);
            }
        } else {
            EXPECT_EQ(mainForm.caption(), kTitle);
            EXPECT_FALSE(windowSession().DbConnection);
        }
    }
}

}
