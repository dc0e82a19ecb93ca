#include "app/db/dbparams.h"
#include <QDir>

QString DbParams::describe() const
{
    if (engine == DbEngine::Sqlite)
        return QStringLiteral("Database file '%1'").arg(QDir::toNativeSeparators(file));
    // No host is the local server, reached through its socket.
    QString where = host.isEmpty() ? QStringLiteral("localhost") : host;
    if (port > 0)
        where += QLatin1Char(':') + QString::number(port);
    return QStringLiteral("PostgreSQL server '%1', database '%2'").arg(where, database);
}
