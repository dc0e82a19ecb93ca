#pragma once
#include "app/db/database.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

// How an engine would run a statement, one line per step.

// SQLite's query plan.
inline QStringList sqlitePlan(Database& db, const QString& select, const QVariantList& binds)
{
    auto q = db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + select, binds);
    EXPECT_TRUE(q) << select.toStdString();
    QStringList out;
    while (q && q->next())
        out << q->value(3).toString();
    return out;
}

// PostgreSQL's plan with table scans and sorts priced out, so a plan that
// still scans or sorts shows no index serves the statement. PostgreSQL
// prepares no EXPLAIN: the values stand in the text (test values hold no quote).
inline QStringList postgresPlan(Database& db, QString select, const QVariantList& binds)
{
    for (const QVariant& b : binds)
        select.replace(select.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + b.toString() + QLatin1Char('\''));
    return db.withOwnStatement([&select](QSqlQuery& q) {
        EXPECT_TRUE(q.exec(QStringLiteral("SET enable_seqscan = off")));
        EXPECT_TRUE(q.exec(QStringLiteral("SET enable_sort = off")));
        const bool ran = q.exec(QStringLiteral("EXPLAIN ") + select);
        EXPECT_TRUE(ran) << q.lastError().text().toStdString() << " " << select.toStdString();
        QStringList out;
        while (ran && q.next())
            out << q.value(0).toString();
        EXPECT_TRUE(q.exec(QStringLiteral("RESET enable_seqscan")));
        EXPECT_TRUE(q.exec(QStringLiteral("RESET enable_sort")));
        return out;
    });
}
