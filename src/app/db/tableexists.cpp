/*
 * Asks Qt's driver for the connection's tables and views, then finds the name ignoring case.
 */
#include "app/db/tableexists.h"
#include "app/db/database.h"
#include <QSqlDatabase>
#include <QStringList>

namespace ModuleSQL {

bool TableExists(const QString& name, Database& db)
{
    const QStringList names = db.handle().tables(QSql::TableType(QSql::Tables | QSql::Views));
    return names.contains(name, Qt::CaseInsensitive);
}

}
