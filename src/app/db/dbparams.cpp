#include "app/db/dbparams.h"

QString DbParams::describe() const
{
    if (engine == DbEngine::Sqlite)
        return file;
    QString where = host;
    if (port > 0)
        where += QLatin1Char(':') + QString::number(port);
    return QStringLiteral("%1/%2 (%3)").arg(where, database, user);
}
