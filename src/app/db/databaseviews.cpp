#include "app/db/databaseviews.h"
#include "app/db/database.h"
#include "app/db/viewdefinitions.h"

QStringList DatabaseViews::names() const
{
    return ViewDefinitions::names();
}

bool DatabaseViews::createMissingOrOutdated(Database& db, const QStringList& outdated)
{
    QStringList todo;
    for (const QString& name : outdated) {
        if (ViewDefinitions::find(name) && !todo.contains(name, Qt::CaseInsensitive))
            todo << name;
    }
    for (const QString& name : ViewDefinitions::names()) {
        if (!todo.contains(name, Qt::CaseInsensitive) && !ViewDefinitions::exists(db, name))
            todo << name;
    }
    if (todo.isEmpty())
        return true;
    return ViewDefinitions::recreate(db, todo);
}
