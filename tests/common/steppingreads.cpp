#include "steppingreads.h"
#include "app/db/database.h"
#include <QSqlDriver>
#include <gtest/gtest.h>
#include <sqlite3.h>

QStringList steppingReads()
{
    QStringList out;
    for (const Database* db : Database::ofThisThread()) {
        if (!db->isOpen())
            continue;
        if (db->keepsOpenReads())
            out << QStringLiteral("a read kept open on %1").arg(db->handle().connectionName());
        if (db->isPostgres())
            continue;
        const QVariant handle = db->handle().driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
            continue;
        sqlite3* file = *static_cast<sqlite3* const*>(handle.constData());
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
