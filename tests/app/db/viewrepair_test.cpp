#include "app/db/database.h"
#include "app/db/modulesql.h"
#include "app/db/viewdefinitions.h"
#include "enginefixture.h"
#include <QSqlQuery>
#include <latch>
#include <sqlite3.h>
#include <thread>

namespace {

// A database of the whole schema that has been connected to once (it holds the
// Company row and every view).
class ViewRepair : public CatalogueEngineTest {
protected:
    void SetUp() override
    {
        CatalogueEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(ModuleSQL::UpgradeDatabase(db())) << errorText();
    }

    // What the next start does: a new connection and its upgrade.
    bool connectAgain(Database& client, std::string* errors)
    {
        const bool ok = client.open(m_params) && ModuleSQL::UpgradeDatabase(client);
        for (const DbError& e : client.errors())
            *errors += (e.number + QLatin1Char(' ') + e.description + QLatin1Char('\n')).toStdString();
        return ok;
    }

    bool isCurrent(const QString& view)
    {
        return ViewDefinitions::stored(db()).value(view.toLower()) == ViewDefinitions::signature(view, m_params.engine);
    }
};

TEST_P(ViewRepair, AnOutdatedViewGetsTheProgramsFormAtTheNextConnect)
{
    ASSERT_TRUE(db().exec("INSERT INTO Invoice (InvKey, InvNomer, Total) VALUES (1, 'IN-1', 100)"));
    ASSERT_TRUE(db().exec("INSERT INTO PaymentDetail (Payment, InvKey, PaidAmount) VALUES ('Invoice', 1, 30)"));
    ASSERT_TRUE(db().exec("INSERT INTO PaymentDetail (Payment, InvKey, PaidAmount) VALUES ('Invoice', 1, 20)"));
    // An earlier program's InvPay, with the same name and another SELECT.
    ASSERT_TRUE(db().exec("DROP VIEW InvPay"));
    ASSERT_TRUE(db().exec("CREATE VIEW InvPay AS SELECT i.InvKey AS InvKey, i.InvNomer AS InvNomer, "
                          "i.Total AS Paid, 0 AS BalanceDue FROM Invoice i"));
    EXPECT_FALSE(isCurrent("InvPay"));

    Database next;
    std::string errors;
    ASSERT_TRUE(connectAgain(next, &errors)) << errors;
    EXPECT_TRUE(isCurrent("InvPay"));
    EXPECT_EQ(db().scalar("SELECT Paid FROM InvPay WHERE InvKey = 1").toDouble(), 50.0);
    EXPECT_EQ(db().scalar("SELECT BalanceDue FROM InvPay WHERE InvKey = 1").toDouble(), 50.0);
    for (const QString& name : ViewDefinitions::names())
        EXPECT_TRUE(isCurrent(name)) << name.toStdString();
}

TEST_P(ViewRepair, TwoClientsConnectingAtOnceToADatabaseThatNeedsItsViewsBothConnect)
{
    for (const char* view : {"InvReport", "ReorderReport", "Stock"})
        ASSERT_TRUE(db().exec(QStringLiteral("DROP VIEW %1").arg(QLatin1String(view))));
    ASSERT_TRUE(db().exec("DROP VIEW InvPay"));
    ASSERT_TRUE(db().exec("CREATE VIEW InvPay AS SELECT InvKey, InvNomer FROM Invoice"));
    db().close();

    constexpr int kClients = 2;
    std::latch start(kClients);
    bool ok[kClients] = {};
    std::string errors[kClients];
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            Database client;
            start.arrive_and_wait();
            ok[i] = connectAgain(client, &errors[i]);
        });
    }
    for (std::thread& t : clients)
        t.join();
    for (int i = 0; i < kClients; ++i)
        EXPECT_TRUE(ok[i]) << "client " << i << ": " << errors[i];

    ASSERT_TRUE(db().open(m_params));
    for (const QString& name : ViewDefinitions::names())
        EXPECT_TRUE(isCurrent(name)) << name.toStdString();
}

TEST_P(ViewRepair, AConnectToACurrentDatabaseWaitsForNoOtherUsersOpenWrite)
{
    // Another user is half-way through a save: SQLite holds its write lock.
    Database writer;
    ASSERT_TRUE(writer.open(m_params));
    ASSERT_TRUE(writer.begin());
    ASSERT_TRUE(writer.exec("INSERT INTO Invoice (InvNomer) VALUES ('OPEN-1')"));

    Database next;
    std::string errors;
    EXPECT_TRUE(connectAgain(next, &errors)) << errors;
    writer.rollback();
    EXPECT_EQ(next.scalar("SELECT COUNT(*) FROM Invoice").toInt(), 0);
}

TEST_P(ViewRepair, AnSQLiteFileIndexedByTheEnginesOwnNocaseIsSortedAgain)
{
    if (isPg())
        GTEST_SKIP() << "PostgreSQL's lower() folds every letter already";
    db().close();
    // Written by a plain SQLite connection, whose NOCASE folds ASCII only:
    // "Äb" sorts before "äa" there, after it once every letter folds.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(m_params.file.toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "PRAGMA user_version = 0; INSERT INTO Invoice (InvNomer) VALUES ('B'), ('Äb'), ('äa'), ('C')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    Database next;
    std::string errors;
    ASSERT_TRUE(connectAgain(next, &errors)) << errors;
    EXPECT_EQ(next.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    for (const char* number : {"ÄA", "äB", "b"}) {
        EXPECT_EQ(next.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE %1").arg(next.ciEquals("InvNomer")),
                              {QString::fromUtf8(number)})
                      .toInt(),
                  1)
            << number;
    }
}

INSTANTIATE_ON_BOTH_ENGINES(ViewRepair);

} // namespace
