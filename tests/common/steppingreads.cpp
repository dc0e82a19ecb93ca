/*
 * Gathers the reads that hold data on the open connections of this thread: the database's own
 * kept-open flag, and for SQLite each prepared statement that sqlite3_stmt_busy reports as
 * mid-step. expectNoSteppingRead turns a non-empty list into a non-fatal test failure.
 */
#include "steppingreads.h"
#include "app/db/database.h"
#include "rawsqlite.h"
#include <gtest/gtest.h>

QStringList steppingReads()
{
    QStringList out;
    for (const Database* db : Database::ofThisThread()) {
        if (!db->isOpen())
            continue;
        // Checked for both engines; only the SQLite statement walk below is skipped for
        // PostgreSQL.
        if (db->keepsOpenReads())
            out << QStringLiteral("a read kept open on %1")
                       .arg(db->isPostgres() ? db->params().database : db->params().file);
        if (db->isPostgres())
            continue;
        sqlite3* file = rawSqlite(*db);
        if (!file)
            continue;
        for (sqlite3_stmt* s = sqlite3_next_stmt(file, nullptr); s; s = sqlite3_next_stmt(file, s))
            if (sqlite3_stmt_busy(s))
                out << QString::fromUtf8(sqlite3_sql(s));
    }
    return out;
}

void expectNoSteppingRead(const QString& what)
{
    const QStringList reads = steppingReads();
    if (!reads.isEmpty())
        ADD_FAILURE() << what.toStdString() << " shown while a read steps: "
                      << reads.join(QStringLiteral(" | ")).toStdString();
}
