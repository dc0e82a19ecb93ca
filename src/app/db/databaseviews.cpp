#include "app/db/databaseviews.h"
#include "app/db/database.h"
#include "app/db/viewdefinitions.h"
#include <QSet>

QStringList DatabaseViews::names() const
{
    return ViewDefinitions::names();
}

namespace {
// The names (lower case) of every view the database holds, in one query:
// the upgrade runs at every connect, so it must stay cheap.
QSet<QString> existingViews(Database& db)
{
    const QString sql = db.isPostgres()
        ? QStringLiteral("SELECT lower(viewname) FROM pg_views WHERE schemaname = current_schema()")
        : QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'view'");
    QSet<QString> names;
    if (auto q = db.query(sql)) {
        while (q->next())
            names.insert(q->value(0).toString());
    }
    return names;
}
}

bool DatabaseViews::createMissingOrOutdated(Database& db, const QStringList& outdated)
{
    const QSet<QString> existing = existingViews(db);
    QStringList todo;
    for (const QString& name : outdated) {
        if (ViewDefinitions::find(name) && !todo.contains(name, Qt::CaseInsensitive))
            todo << name;
    }
    for (const QString& name : ViewDefinitions::names()) {
        if (!todo.contains(name, Qt::CaseInsensitive) && !existing.contains(name.toLower()))
            todo << name;
    }
    if (todo.isEmpty())
        return true;
    return ViewDefinitions::recreate(db, todo);
}
