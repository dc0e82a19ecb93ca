#include "app/db/databaseschema.h"
#include "app/db/database.h"
#include "app/db/databaseupgrade.h"
#include "app/db/databaseviews.h"

namespace DatabaseSchema {

namespace {

bool catalogueHas(const QString& name, Database& connection, bool viewsOnly)
{
    QString sql;
    if (connection.isPostgres()) {
        sql = viewsOnly ? QStringLiteral("SELECT count(*) FROM pg_views WHERE schemaname = current_schema() "
                                         "AND lower(viewname) = lower(?)")
                        : QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE "
                                         "table_schema = current_schema() AND lower(table_name) = lower(?)");
    } else {
        sql = viewsOnly ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'view' "
                                         "AND name = ? COLLATE NOCASE")
                        : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table', 'view') "
                                         "AND name = ? COLLATE NOCASE");
    }
    return connection.scalar(sql, {name}, 0).toInt() > 0;
}

}

bool TableExists(const QString& name, Database& connection)
{
    return catalogueHas(name, connection, false);
}

bool ViewExists(const QString& name, Database& connection)
{
    return catalogueHas(name, connection, true);
}

bool UpgradeDatabase(Database& connection)
{
    DatabaseViews views;
    return UpgradeDatabase(connection, views);
}

bool UpgradeDatabase(Database& connection, DatabaseViews& views)
{
    return DatabaseUpgrade(connection, views).run();
}

}
