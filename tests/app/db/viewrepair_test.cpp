/*
 * Checks that a second connection's upgrade repairs views and indexes that differ from what the
 * program defines. SetUp upgrades the shared db() once. Each test then damages that database, or
 * rewrites its SQLite file through a raw handle, and opens a separate Database with the same
 * m_params. It covers an outdated InvPay view, two clients upgrading at the same moment, a connect
 * while another connection holds an open write, and a file written with a case-folding NOCASE and
 * its own round4 function.
 */
#include "app/db/database.h"
#include "app/db/databaseschema.h"
#include "app/db/viewdefinitions.h"
#include "enginefixture.h"
#include "sqliteshell.h"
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
        // A skipped or fatally failed base setup leaves no database to upgrade, so SetUp stops
        // here.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(DatabaseSchema::UpgradeDatabase(db())) << errorText();
    }

    // What the next start does: a new connection and its upgrade.
    bool connectAgain(Database& client, std::string* errors)
    {
        // The upgrade runs only if open succeeds. The errors of either step are collected even
        // when ok is true.
        const bool ok = client.open(m_params) && DatabaseSchema::UpgradeDatabase(client);
        for (const DbError& e : client.errors())
            *errors += (e.number + QLatin1Char(' ') + e.description + QLatin1Char('\n')).toStdString();
        return ok;
    }

    bool isCurrent(const QString& view)
    {
        // A view counts as current when the definition stored under its lower-cased name equals
        // the engine's signature for it.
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
    // Same name but a different SELECT: Paid is Total (100) and BalanceDue is 0, so the stored
    // signature no longer matches.
    ASSERT_TRUE(db().exec("CREATE VIEW InvPay AS SELECT i.InvKey AS InvKey, i.InvNomer AS InvNomer, "
                          "i.Total AS Paid, 0 AS BalanceDue FROM Invoice i"));
    EXPECT_FALSE(isCurrent("InvPay"));

    Database next;
    std::string errors;
    ASSERT_TRUE(connectAgain(next, &errors)) << errors;
    EXPECT_TRUE(isCurrent("InvPay"));
    // The repaired view is expected to give Paid 30 + 20 = 50 and BalanceDue 100 − 50 = 50, where
    // the old form gave 100 and 0.
    EXPECT_EQ(db().scalar("SELECT Paid FROM InvPay WHERE InvKey = 1").toDouble(), 50.0);
    EXPECT_EQ(db().scalar("SELECT BalanceDue FROM InvPay WHERE InvKey = 1").toDouble(), 50.0);
    for (const QString& name : ViewDefinitions::names())
        EXPECT_TRUE(isCurrent(name)) << name.toStdString();
}

TEST_P(ViewRepair, TwoClientsConnectingAtOnceToADatabaseThatNeedsItsViewsBothConnect)
{
    // Three views are dropped and InvPay is replaced, so both clients find the same work in their
    // upgrade.
    for (const char* view : {"InvReport", "ReorderReport", "Stock"})
        ASSERT_TRUE(db().exec(QStringLiteral("DROP VIEW %1").arg(QLatin1String(view))));
    ASSERT_TRUE(db().exec("DROP VIEW InvPay"));
    ASSERT_TRUE(db().exec("CREATE VIEW InvPay AS SELECT InvKey, InvNomer FROM Invoice"));
    // db() is closed so that only the two clients hold connections during the race.
    db().close();

    constexpr int kClients = 2;
    // The latch counts both threads, and each waits in arrive_and_wait until both arrive, so the
    // opens and upgrades overlap.
    std::latch start(kClients);
    bool ok[kClients] = {};
    std::string errors[kClients];
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        // i is captured by value so each thread writes only its own slot. The other captures are
        // read only after every thread is joined.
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

    // db() was closed before the race and isCurrent reads through it, so it is opened again.
    ASSERT_TRUE(db().open(m_params));
    for (const QString& name : ViewDefinitions::names())
        EXPECT_TRUE(isCurrent(name)) << name.toStdString();
}

TEST_P(ViewRepair, AConnectToACurrentDatabaseWaitsForNoOtherUsersOpenWrite)
{
    // Another user is half-way through a save: SQLite holds its write lock.
    Database writer;
    ASSERT_TRUE(writer.open(m_params));
    // The writer's transaction stays open across the whole connect below.
    ASSERT_TRUE(writer.begin());
    ASSERT_TRUE(writer.exec("INSERT INTO Invoice (InvNomer) VALUES ('OPEN-1')"));

    Database next;
    std::string errors;
    EXPECT_TRUE(connectAgain(next, &errors)) << errors;
    writer.rollback();
    // After the rollback the uncommitted OPEN-1 row is gone, so the new connection counts 0.
    EXPECT_EQ(next.scalar("SELECT COUNT(*) FROM Invoice").toInt(), 0);
}

// The earlier program's NOCASE: every letter folded, as its connections registered it.
int foldingNocase(void*, int n1, const void* v1, int n2, const void* v2)
{
    // Both sides are decoded as UTF-8 and fully case-folded, so "äa" sorts before "Äb". The
    // built-in NOCASE folds only ASCII letters and orders "Äb" first.
    const QString a = QString::fromUtf8(static_cast<const char*>(v1), n1).toCaseFolded();
    const QString b = QString::fromUtf8(static_cast<const char*>(v2), n2).toCaseFolded();
    const int c = a.compare(b);
    // The sign of the QString comparison is reduced to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void earlierRound4(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_double(ctx, Database::round4(sqlite3_value_double(argv[0])));
}

std::string errorsOf(const Database& db)
{
    std::string out;
    for (const DbError& e : db.errors())
        out += (e.number + QLatin1Char(' ') + e.description + QLatin1Char('\n')).toStdString();
    return out;
}

// Written as the earlier program did: its own NOCASE ordered the indexes
// ("äa" before "Äb"; SQLite's NOCASE puts "Äb" first) and a view called its
// own round4.
void writeAsTheEarlierProgram(const QString& file)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
    // The folding collation must be registered before REINDEX so that the indexes are sorted in
    // its order.
    sqlite3_create_collation(raw, "NOCASE", SQLITE_UTF8, nullptr, foldingNocase);
    sqlite3_create_function(raw, "round4", 1, SQLITE_UTF8, nullptr, earlierRound4, nullptr, nullptr);
    // The statements run in order. user_version 1 marks the file as the earlier program's.
    ASSERT_EQ(sqlite3_exec(raw,
                           "INSERT INTO Invoice (InvNomer, Total) VALUES ('B', 1), ('Äb', 2), ('äa', 3), ('C', 4);"
                           "REINDEX NOCASE; DROP VIEW CustomerTotal;"
                           "CREATE VIEW CustomerTotal AS SELECT CustomerKey, round4(0) AS Sum_Total FROM Customer;"
                           "PRAGMA user_version = 1",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(raw);
    sqlite3_close(raw);
    // The shell's built-in NOCASE disagrees with the index order. CustomerTotal calls a round4
    // that the shell lacks, so the check fails and the view is unreadable.
    EXPECT_NE(SqliteShell::integrityCheck(file), "ok") << "the earlier file shows the fault in the shell";
    EXPECT_FALSE(SqliteShell::unreadableViews(file).isEmpty());
}

// Every accented number found once by a lookup, and the file sound in the shell.
void expectSortedByTheBuiltInNocase(const DbParams& params)
{
    EXPECT_EQ(SqliteShell::integrityCheck(params.file), "ok");
    Database next;
    ASSERT_TRUE(next.open(params));
    // A repaired file carries user_version 2.
    EXPECT_EQ(next.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 2);
    // Each spelling differs in case from one stored number ("äa", "Äb", "B"). A count of exactly 1
    // means the lookup through ciEquals found it once.
    for (const char* number : {"ÄA", "äB", "b"}) {
        QVariantList binds;
        const QString where = next.ciEquals(QStringLiteral("InvNomer"), QString::fromUtf8(number), binds);
        EXPECT_EQ(next.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE %1").arg(where), binds).toInt(), 1)
            << number;
    }
}

TEST_P(ViewRepair, AnSQLiteFileOfTheEarlierVersionIsBroughtOverAtItsFirstConnect)
{
    if (isPg())
        GTEST_SKIP() << "PostgreSQL's lower() folds every letter already";
    db().close();
    writeAsTheEarlierProgram(m_params.file);

    Database next;
    std::string errors;
    ASSERT_TRUE(connectAgain(next, &errors)) << errors;
    // The connection is closed before the shell checks read the file.
    next.close();
    EXPECT_EQ(SqliteShell::unreadableViews(m_params.file), QStringList());
    expectSortedByTheBuiltInNocase(m_params);
}

// Backups, snapshots and tools open a file without the connect: the indexes
// are sorted again and marked all the same, before anything writes to them.
TEST_P(ViewRepair, AnSQLiteFileOfTheEarlierVersionOpenedWithoutTheConnectIsSortedAsWell)
{
    if (isPg())
        GTEST_SKIP() << "PostgreSQL's lower() folds every letter already";
    db().close();
    writeAsTheEarlierProgram(m_params.file);
    {
        Database core;
        // This is a plain open without UpgradeDatabase, and the insert must already land in
        // re-sorted indexes.
        ASSERT_TRUE(core.open(m_params)) << errorsOf(core);
        ASSERT_TRUE(core.exec(QStringLiteral("INSERT INTO Invoice (InvNomer, Total) VALUES ('ä0', 5)"))) << errorsOf(core);
    }
    // core has gone out of scope and is closed, so the shell sees the file as written.
    expectSortedByTheBuiltInNocase(m_params);
}

// Every test runs once per engine. The SQLite-file tests skip themselves on PostgreSQL.
INSTANTIATE_ON_BOTH_ENGINES(ViewRepair);

} // namespace
