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
#include "app/db/databaseschema.h"
#include "app/db/databaseupgrade.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include <QAtomicInt>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>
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


TEST_F(ConnectServer, AnIndexChangeAtConnectNeverHoldsOtherClientsLongerThanItsBound)
{
    // Books whose invoice date index an earlier version made, empty dates last.
    const DbParams books = PgTestServer::createDatabase(QStringLiteral("zidx"));
    {
        Database d;
        ASSERT_TRUE(d.open(books));
        ASSERT_TRUE(SchemaCatalogue::get().createSchema(d, [](Database& x) { return ViewDefinitions::createAll(x); }));
        ASSERT_TRUE(DatabaseSchema::UpgradeDatabase(d));
        ASSERT_TRUE(d.exec("INSERT INTO Invoice (InvNomer, Date) VALUES ('1', '2026-03-01'), ('2', NULL)"));
        IndexDef earlier = *std::find_if(SchemaCatalogue::get().indexes().begin(), SchemaCatalogue::get().indexes().end(),
                                         [](const IndexDef& ix) { return ix.name == "ix_Invoice_Date_InvKey"; });
        earlier.nullsFirst = false;
        ASSERT_TRUE(d.exec("DROP INDEX " + earlier.name));
        ASSERT_TRUE(d.exec(SchemaCatalogue::get().createIndexSql(earlier, DbEngine::Postgres)));
    }
    const auto dateIndex = [&] {
        return admin.scalar("SELECT indexdef FROM pg_indexes WHERE indexname = 'ix_invoice_date_invkey'").toString();
    };
    ASSERT_TRUE(admin.open([&] { DbParams p = PgTestServer::adminParams(); p.database = books.database; return p; }()));
    ASSERT_FALSE(dateIndex().contains("NULLS FIRST"));

    // Another desk's open transaction has read an invoice, and stays open.
    Database desk;
    ASSERT_TRUE(desk.open(books));
    ASSERT_TRUE(desk.exec("SET idle_in_transaction_session_timeout = '12s'"));   // never hangs the run
    ASSERT_TRUE(desk.begin());
    ASSERT_TRUE(desk.scalar("SELECT InvNomer FROM Invoice WHERE InvNomer = '1'").isValid());

    // A third desk reads one invoice as soon as the connect waits for a lock on Invoice.
    std::atomic<bool> sawWait = false;
    std::atomic<qint64> readMs = -1;
    std::thread third([&] {
        Database reader;
        if (!reader.open(books))
            return;
        QElapsedTimer polled;
        polled.start();
        while (polled.elapsed() < 10000) {
            if (reader.scalar("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND relation = 'invoice'::regclass").toInt() > 0) {
                sawWait = true;
                break;
            }
            QThread::msleep(10);
        }
        QElapsedTimer read;
        read.start();
        if (reader.scalar("SELECT InvNomer FROM Invoice WHERE InvNomer = '2'").toString() == "2")
            readMs = read.elapsed();
    });
    QElapsedTimer connect;
    connect.start();
    const bool connected = connectAs(socketServer(), books.database, "postgres", "pw");
    const qint64 connectMs = connect.elapsed();
    third.join();
    desk.rollback();

    // Generous bounds on how long the blocked steps took: the wait, not the speed.
    const qint64 bound = DatabaseUpgrade::IndexLockWaitMs + 1500;
    EXPECT_TRUE(connected) << fakeMessages().texts().join("|").toStdString();
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_TRUE(sawWait);
    EXPECT_LT(connectMs, bound);
    EXPECT_GE(readMs.load(), 0);
    EXPECT_LT(readMs.load(), bound);
    // Left to a later connect, which makes it once nobody holds the table.
    EXPECT_FALSE(dateIndex().contains("NULLS FIRST"));
    windowSession().DbConnection.reset();
    ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw")) << fakeMessages().texts().join("|").toStdString();
    EXPECT_TRUE(dateIndex().contains("NULLS FIRST")) << dateIndex().toStdString();
    EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM pg_indexes WHERE indexname LIKE '%renewed%'").toInt(), 0);
}

}
