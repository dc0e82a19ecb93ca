#include "app/db/database.h"
#include "enginefixture.h"
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

class StatementCache : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE t (id integer PRIMARY KEY, name varchar(20))")));
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO t (id, name) VALUES (?, ?)"),
                                  {i, QStringLiteral("n%1").arg(i)}))
                << errorText();
    }

    QString nameOf(int id) { return db().scalar(kByKey, {id}).toString(); }

    // Prepared statements the server holds for this session, counted by a
    // statement that is not prepared itself.
    int onServer()
    {
        QSqlQuery q(db().handle());
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements")) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    const QString kByKey = QStringLiteral("SELECT name FROM t WHERE id = ?");
    const QString kInsert = QStringLiteral("INSERT INTO t (id, name) VALUES (?, ?)");
};

TEST_P(StatementCache, ARepeatedStatementRunsPreparedOnceWithEachRunsValues)
{
    const int before = db().cachedStatements();
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(nameOf(i), QStringLiteral("n%1").arg(i));
    EXPECT_EQ(db().cachedStatements(), before + 1);
    if (isPg()) {
        EXPECT_EQ(onServer(), db().cachedStatements());
        for (int i = 1; i <= 5; ++i)
            nameOf(i);
        EXPECT_EQ(onServer(), db().cachedStatements());
    }
}

TEST_P(StatementCache, TheSameStatementRunWhileItsFirstRunIsReadGivesBothTheirRows)
{
    const QString sql = QStringLiteral("SELECT id FROM t WHERE id >= ? ORDER BY id");
    // Read whole first: PostgreSQL's driver streams a forward-only result
    // and can run nothing else on the connection until it is read.
    auto outer = db().query(sql, {2}, false);
    ASSERT_TRUE(outer);
    QList<int> pairs;
    while (outer->next()) {
        auto inner = db().query(sql, {outer->value(0).toInt() + 2});
        ASSERT_TRUE(inner) << errorText();
        pairs << outer->value(0).toInt() * 10 + (inner->next() ? inner->value(0).toInt() : 0);
    }
    EXPECT_EQ(pairs, (QList<int>{24, 35, 40, 50}));
    outer.reset();
    if (isPg()) {
        EXPECT_EQ(onServer(), db().cachedStatements());
    }
}

TEST_P(StatementCache, AStatementThatFailedInATransactionLeavesNothingBehindAndRunsAgainAfter)
{
    ASSERT_TRUE(db().exec(kInsert, {6, QStringLiteral("n6")}));
    EXPECT_EQ(nameOf(6), QStringLiteral("n6"));
    {
        Transaction tx(db());
        ASSERT_TRUE(tx.started());
        EXPECT_TRUE(db().exec(kInsert, {7, QStringLiteral("n7")}));
        EXPECT_FALSE(db().exec(kInsert, {1, QStringLiteral("again")}));   // the key is taken
        if (isPg()) {
            EXPECT_FALSE(db().query(kByKey, {1}));   // the transaction has failed
        }
    }
    if (isPg()) {
        EXPECT_EQ(onServer(), db().cachedStatements());
    }
    db().clearErrors();
    EXPECT_TRUE(nameOf(7).isEmpty());
    EXPECT_TRUE(db().exec(kInsert, {7, QStringLiteral("n7")})) << errorText();
    EXPECT_EQ(nameOf(7), QStringLiteral("n7"));
    EXPECT_EQ(nameOf(1), QStringLiteral("n1"));
    if (isPg()) {
        EXPECT_EQ(onServer(), db().cachedStatements());
    }
}

TEST_P(StatementCache, ClosingAndOpeningAgainStartsWithAnEmptyCache)
{
    EXPECT_EQ(nameOf(2), QStringLiteral("n2"));
    auto held = db().query(kByKey, {3});   // still out when the connection closes
    ASSERT_TRUE(held);
    EXPECT_GT(db().cachedStatements(), 0);
    db().close();
    EXPECT_EQ(db().cachedStatements(), 0);
    ASSERT_TRUE(db().open(m_params)) << errorText();
    held.reset();
    EXPECT_EQ(db().cachedStatements(), 0);
    if (isPg()) {
        EXPECT_EQ(onServer(), 0);
    }
    EXPECT_EQ(nameOf(2), QStringLiteral("n2"));
    EXPECT_EQ(db().cachedStatements(), 1);
}

TEST_P(StatementCache, AChangedViewIsReadInItsNewShape)
{
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE VIEW v AS SELECT id FROM t")));
    const QString sql = QStringLiteral("SELECT * FROM v WHERE id = ?");
    EXPECT_EQ(db().query(sql, {1})->record().count(), 1);
    ASSERT_TRUE(db().exec(QStringLiteral("DROP VIEW v")));
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE VIEW v AS SELECT id, name FROM t")));
    auto q = db().query(sql, {1});
    ASSERT_TRUE(q) << errorText();
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(1).toString(), QStringLiteral("n1"));
}

INSTANTIATE_ON_BOTH_ENGINES(StatementCache);

// A statement waiting in the cache holds no read lock: another connection
// writes at once (it would wait out the busy timeout and fail otherwise).
TEST(StatementCacheSqlite, AWaitingStatementLetsAnotherConnectionWrite)
{
    QTemporaryDir dir;
    DbParams p;
    p.file = tempSqlitePath(dir);
    Database reader;
    ASSERT_TRUE(reader.open(p));
    ASSERT_TRUE(reader.exec(QStringLiteral("CREATE TABLE t (id integer)")));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(reader.exec(QStringLiteral("INSERT INTO t (id) VALUES (?)"), {i}));
    {
        auto q = reader.query(QStringLiteral("SELECT id FROM t WHERE id >= ?"), {0});
        ASSERT_TRUE(q && q->next());   // one row read of three, then let go
    }
    ASSERT_GT(reader.cachedStatements(), 0);
    Database writer;
    ASSERT_TRUE(writer.open(p));
    EXPECT_TRUE(writer.exec(QStringLiteral("UPDATE t SET id = id + 10")));
}

}
