#include "app/db/rowlock.h"
#include "app/db/database.h"

bool RowLock::take(Database& db, const QString& table, const QString& keyColumn, const QVariant& key)
{
    if (!db.isPostgres())
        return true;
    auto q = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? FOR UPDATE").arg(keyColumn, table), {key});
    if (!q)
        return false;
    // Read to the end: the server has then locked every row it returns.
    while (q->next()) {
    }
    return true;
}
