#include "app/db/databaseviews.h"
#include "app/db/database.h"
#include "app/db/viewdefinitions.h"
#include <QSet>

QStringList DatabaseViews::names() const
{
    return ViewDefinitions::names();
}

QStringList DatabaseViews::toDo(Database& db, const QStringList& outdated) const
{
    // One query: the upgrade runs at every connect, so it must stay cheap.
    const QHash<QString, QString> stored = ViewDefinitions::stored(db);
    QStringList todo;
    for (const QString& name : outdated) {
        if (ViewDefinitions::find(name) && !todo.contains(name, Qt::CaseInsensitive))
            todo << name;
    }
    // A view that is missing or holds another form than the program's.
    for (const QString& name : ViewDefinitions::names()) {
        const auto it = stored.constFind(name.toLower());
        const bool current = it != stored.cend() && *it == ViewDefinitions::signature(name, db.engine());
        if (!todo.contains(name, Qt::CaseInsensitive) && !current)
            todo << name;
    }
    return todo;
}

bool DatabaseViews::createMissingOrOutdated(Database& db, const QStringList& outdated)
{
    const QStringList todo = toDo(db, outdated);
    return todo.isEmpty() || ViewDefinitions::recreate(db, todo);
}
