/*
 * Answers whether a table or view of a given name exists by counting matching rows in PostgreSQL's
 * pg_class or SQLite's sqlite_master. Both checks share one helper that differs only in which
 * kinds of relation it counts. The one-argument upgrade makes its own DatabaseViews for the call
 * and hands over to the two-argument form, which runs DatabaseUpgrade.
 */
#include "app/db/databaseschema.h"
#include "app/db/database.h"
#include "app/db/databaseupgrade.h"
#include "app/db/databaseviews.h"

namespace DatabaseSchema {

namespace {

// With viewsOnly only views count; otherwise PostgreSQL counts plain, partitioned, materialized
// and foreign tables and views too, SQLite tables and views.
bool catalogueHas(const QString& name, Database& connection, bool viewsOnly)
{
    QString sql;
    if (connection.isPostgres()) {
        // The catalogue itself: information_schema hides what the login has no right on.
        sql = QStringLiteral("SELECT count(*) FROM pg_class WHERE relnamespace = current_schema()::regnamespace "
                             "AND relkind IN (%1) AND lower(relname) = lower(?)")
                  .arg(viewsOnly ? QStringLiteral("'v'") : QStringLiteral("'r', 'p', 'v', 'm', 'f'"));
    } else {
        sql = viewsOnly ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'view' "
                                         "AND name = ? COLLATE NOCASE")
                        : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table', 'view') "
                                         "AND name = ? COLLATE NOCASE");
    }
    // Any count above zero means found; case is ignored on both engines.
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
