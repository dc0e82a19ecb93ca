/*
 * Checks, on both engines, that the database layer prepares each parameterised statement once per
 * text and reuses it, and that this cache stays true to the server and to the schema. The fixture
 * builds a table t of five rows, ids 1 to 5 named n1 to n5. Its helpers give a keyed name read, a
 * count of the server's prepared statements, and the column count of a read. The tests cover
 * repeated runs, a rerun while a first result is still open, failure inside a transaction, closing
 * and reopening, and shapes changed by this or another connection. On PostgreSQL most tests end by
 * checking that the server holds as many prepared statements as the cache counts.
 */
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
        // When the base fixture skipped the test or already failed, building the table would only
        // pile failures onto a test that is not going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE t (id integer PRIMARY KEY, name varchar(20))")));
        // Rows 1 to 5 named n1 to n5 are what nameOf, the pairs test and the row texts below
        // expect.
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO t (id, name) VALUES (?, ?)"),
                                  {i, QStringLiteral("n%1").arg(i)}))
                << errorText();
    }

    // For an id with no row the scalar gives no value, so the name comes back empty; the rollback
    // test reads that as a missing row.
    QString nameOf(int id) { return db().scalar(kByKey, {id}).toString(); }

    // Prepared statements the server holds for this session, counted by a
    // statement that is not prepared itself.
    int onServer()
    {
        // A failed count gives -1, which never equals a cache count, so it shows up as a mismatch
        // rather than passing.
        return db().withOwnStatement([](QSqlQuery& q) {
            if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements")) || !q.next())
                return -1;
            return q.value(0).toInt();
        });
    }

    // How many columns the read gives, -1 when it fails.
    int columnsOf(const QString& sql)
    {
        // Every caller's text has exactly one placeholder, bound here to 1; the record gives the
        // column count without stepping to a row.
        auto q = db().query(sql, {1});
        return q ? q->record().count() : -1;
    }

    // One shared text, so every nameOf call hits the same cache entry.
    const QString kByKey = QStringLiteral("SELECT name FROM t WHERE id = ?");
    const QString kInsert = QStringLiteral("INSERT INTO t (id, name) VALUES (?, ?)");
};

TEST_P(StatementCache, ARepeatedStatementRunsPreparedOnceWithEachRunsValues)
{
    // SetUp's inserts already put the insert in the cache, so the count is taken relative to this.
    const int before = db().cachedStatements();
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(nameOf(i), QStringLiteral("n%1").arg(i));
    // Five runs of one text with five different values add exactly one entry.
    EXPECT_EQ(db().cachedStatements(), before + 1);
    if (isPg()) {
        EXPECT_EQ(onServer(), db().cachedStatements());
        for (int i = 1; i <= 5; ++i)
            nameOf(i);
        // A second round of the same five reads prepares nothing new on the server.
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
    // Outer rows are 2 to 5, each paired with the first id at least two higher: 2 with 4 gives 24,
    // 3 with 5 gives 35, and 4 and 5 find none, giving 40 and 50.
    EXPECT_EQ(pairs, (QList<int>{24, 35, 40, 50}));
    // The outer read is let go before counting, so no run of the statement is still out when
    // server and cache are compared.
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
        // Key 1 already exists, so this run fails inside the open transaction.
        EXPECT_FALSE(db().exec(kInsert, {1, QStringLiteral("again")}));   // the key is taken
        if (isPg()) {
            // PostgreSQL refuses every statement in a failed transaction; SQLite goes on, so this
            // is checked on PostgreSQL only.
            EXPECT_FALSE(db().query(kByKey, {1}));   // the transaction has failed
        }
    }
    if (isPg()) {
        EXPECT_EQ(onServer(), db().cachedStatements());
    }
    db().clearErrors();
    // The transaction ended without a commit, so row 7 is gone and its name reads empty.
    EXPECT_TRUE(nameOf(7).isEmpty());
    // The same cached insert that failed inside the transaction runs cleanly afterwards.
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
    // This read is still held when the connection closes, to show that an outstanding statement
    // does not keep its entry alive.
    auto held = db().query(kByKey, {3});   // still out when the connection closes
    ASSERT_TRUE(held);
    EXPECT_GT(db().cachedStatements(), 0);
    db().close();
    EXPECT_EQ(db().cachedStatements(), 0);
    ASSERT_TRUE(db().open(m_params)) << errorText();
    // Letting the old read go only after reopening must put nothing into the new connection's
    // cache.
    held.reset();
    EXPECT_EQ(db().cachedStatements(), 0);
    if (isPg()) {
        // A fresh session on the server starts with no prepared statements.
        EXPECT_EQ(onServer(), 0);
    }
    EXPECT_EQ(nameOf(2), QStringLiteral("n2"));
    EXPECT_EQ(db().cachedStatements(), 1);
}

TEST_P(StatementCache, AChangedViewIsReadInItsNewShape)
{
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE VIEW v AS SELECT id FROM t")));
    const QString sql = QStringLiteral("SELECT * FROM v WHERE id = ?");
    // The view first has one column; it is then dropped and rebuilt with two under the same text.
    EXPECT_EQ(db().query(sql, {1})->record().count(), 1);
    ASSERT_TRUE(db().exec(QStringLiteral("DROP VIEW v")));
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE VIEW v AS SELECT id, name FROM t")));
    auto q = db().query(sql, {1});
    ASSERT_TRUE(q) << errorText();
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(1).toString(), QStringLiteral("n1"));
}

// Another program changes tables and views while this one holds prepared
// statements on them: a second copy repairing its views, a newer version
// upgrading the database, the sqlite3 shell or psql.
class OutsideSchemaChange : public StatementCache {
protected:
    void SetUp() override
    {
        StatementCache::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A second connection on the same database, standing in for the outside program that
        // changes the schema.
        ASSERT_TRUE(m_other.open(m_params)) << errorText();
    }
    void changeElsewhere(const QString& ddl)
    {
        ASSERT_TRUE(m_other.exec(ddl)) << ddl.toStdString() << ": "
                                       << (m_other.errors().isEmpty() ? std::string()
                                                                      : m_other.errors().last().description.toStdString());
    }
    // The row of the key as the read gives it: its columns' names and values.
    std::string rowOf(const QString& sql, int id)
    {
        // Names are lowered so that both engines produce the same text, for example "id=2
        // name=n2".
        auto q = db().query(sql, {id});
        EXPECT_TRUE(q) << errorText();
        if (!q || !q->next())
            return {};
        QStringList out;
        const QSqlRecord r = q->record();
        for (int i = 0; i < r.count(); ++i)
            out << r.fieldName(i).toLower() + QLatin1Char('=') + q->value(i).toString();
        return out.join(QLatin1Char(' ')).toStdString();
    }

    Database m_other;
};

TEST_P(OutsideSchemaChange, CachedReadsFollowEachChangedShape)
{
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE VIEW v AS SELECT id, name FROM t")));
    const QString fromTable = QStringLiteral("SELECT * FROM t WHERE id = ?");
    const QString fromView = QStringLiteral("SELECT * FROM v WHERE id = ?");
    struct Step {
        const char* ddl;
        const char* table;
        const char* view;   // empty: no view
    };
    // The view lists its columns at creation, so adding columns to t widens the table read but not
    // the view; the rebuilt view gives them in its own order, b name id a.
    const Step steps[] = {
        {"", "id=2 name=n2", "id=2 name=n2"},
        {"ALTER TABLE t ADD COLUMN a varchar(5) DEFAULT 'x'", "id=2 name=n2 a=x", "id=2 name=n2"},
        {"ALTER TABLE t ADD COLUMN b integer DEFAULT 7", "id=2 name=n2 a=x b=7", "id=2 name=n2"},
        {"DROP VIEW v", "id=2 name=n2 a=x b=7", ""},
        {"CREATE VIEW v AS SELECT b, name, id, a FROM t", "id=2 name=n2 a=x b=7", "b=7 name=n2 id=2 a=x"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ddl);
        if (*s.ddl)
            changeElsewhere(QString::fromLatin1(s.ddl));
        // Twice each: the first read may prepare anew, the second comes from the cache.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(rowOf(fromTable, 2), s.table);
            // After DROP VIEW the view text is not read, because there is nothing to read.
            if (*s.view) {
                EXPECT_EQ(rowOf(fromView, 2), s.view);
            }
            EXPECT_EQ(nameOf(3), QStringLiteral("n3"));
        }
        // Errors recorded in one step would otherwise show up in the next step's failure messages.
        db().clearErrors();
    }
    if (isPg()) {
        EXPECT_EQ(onServer(), db().cachedStatements());
    }
}

TEST_P(OutsideSchemaChange, ATransactionAfterAChangeRunsItsCachedStatementsAndCommits)
{
    const QString all = QStringLiteral("SELECT * FROM t WHERE id = ?");
    const QString rename = QStringLiteral("UPDATE t SET name = ? WHERE id = ?");
    EXPECT_EQ(rowOf(all, 1), "id=1 name=n1");
    ASSERT_TRUE(db().exec(rename, {QStringLiteral("m1"), 1}));
    ASSERT_TRUE(db().exec(kInsert, {6, QStringLiteral("n6")}));
    // Each new column defaults to the current id: a=6, then b=7. Row 1 reads "id=1 name=m1 a=6" in
    // the first round and "... a=6 b=7" in the second.
    int id = 6;
    std::string added;
    for (const char* column : {"a", "b"}) {
        SCOPED_TRACE(column);
        changeElsewhere(QStringLiteral("ALTER TABLE t ADD COLUMN %1 integer DEFAULT %2").arg(QLatin1String(column)).arg(id));
        added += " " + std::string(column) + "=" + std::to_string(id);
        // The id moves on after the column is added, so the rows inserted are 7 and then 8, and
        // each already carries the defaults added so far.
        ++id;
        {
            Transaction tx(db());
            ASSERT_TRUE(tx.started());
            EXPECT_EQ(rowOf(all, 1), "id=1 name=m1" + added);
            EXPECT_TRUE(db().exec(rename, {QStringLiteral("m%1").arg(id), 1})) << errorText();
            EXPECT_TRUE(db().exec(kInsert, {id, QStringLiteral("n%1").arg(id)})) << errorText();
            EXPECT_EQ(rowOf(all, id), QStringLiteral("id=%1 name=n%1").arg(id).toStdString() + added);
            EXPECT_TRUE(tx.commit()) << errorText();
        }
        EXPECT_EQ(nameOf(1), QStringLiteral("m%1").arg(id));
        EXPECT_EQ(nameOf(id), QStringLiteral("n%1").arg(id));
        // Row 1 is renamed back to m1, which the next round's first read expects.
        ASSERT_TRUE(db().exec(rename, {QStringLiteral("m1"), 1}));
        if (isPg()) {
            EXPECT_EQ(onServer(), db().cachedStatements());
        }
    }
}

// The program's own changes of the schema, however written, drop every
// prepared statement, so one read inside the same transaction takes the new shape.
TEST_P(StatementCache, OwnSchemaChangesEmptyTheCache)
{
    const QString all = QStringLiteral("SELECT * FROM t WHERE id = ?");
    struct Case {
        const char* ddl;
        bool throughQuery;
    };
    const Case cases[] = {
        {"ALTER TABLE t ADD COLUMN c1 integer", false},
        {"-- a new column\nALTER TABLE t ADD COLUMN c2 integer", false},
        {"  /* a new column */\n\t alter table t add column c3 integer", false},
        {"/* one */ -- two\n/* three */ ALTER TABLE t ADD COLUMN c4 integer", true},
        {"\n-- a view\nCREATE VIEW w AS SELECT * FROM t", true},
        {"/**/DROP VIEW w", true},
    };
    // id and name; each ADD COLUMN adds one, ending at six after c1 to c4, while the view cases
    // leave t as it is.
    int columns = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ddl);
        const QString ddl = QString::fromLatin1(c.ddl);
        Transaction tx(db());
        ASSERT_TRUE(tx.started());
        ASSERT_EQ(columnsOf(all), columns) << errorText();
        EXPECT_EQ(nameOf(1), QStringLiteral("n1"));
        ASSERT_GT(db().cachedStatements(), 0);
        // DDL passed through query must empty the cache just as exec does.
        if (c.throughQuery)
            EXPECT_TRUE(db().query(ddl)) << errorText();
        else
            EXPECT_TRUE(db().exec(ddl)) << errorText();
        // The cache is emptied at once, still inside the transaction, so the next read is prepared
        // against the new shape.
        EXPECT_EQ(db().cachedStatements(), 0);
        if (ddl.contains(QLatin1String("ADD COLUMN"), Qt::CaseInsensitive))
            ++columns;
        EXPECT_EQ(columnsOf(all), columns) << errorText();
        EXPECT_TRUE(tx.commit()) << errorText();
    }
    if (isPg()) {
        EXPECT_EQ(onServer(), db().cachedStatements());
    }
}

INSTANTIATE_ON_BOTH_ENGINES(StatementCache);
INSTANTIATE_ON_BOTH_ENGINES(OutsideSchemaChange);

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
        // One row of three is stepped, then the handle is dropped while its statement stays in the
        // cache.
        ASSERT_TRUE(q && q->next());   // one row read of three, then let go
    }
    ASSERT_GT(reader.cachedStatements(), 0);
    Database writer;
    ASSERT_TRUE(writer.open(p));
    // This write succeeds at once only if the cached statement left no read lock behind.
    EXPECT_TRUE(writer.exec(QStringLiteral("UPDATE t SET id = id + 10")));
}

}
