#include "app/db/databaseviews.h"
#include "app/db/database.h"

// Placeholder until the view definitions land: no views, nothing to create.
QStringList DatabaseViews::names() const
{
    return {};
}

bool DatabaseViews::createMissingOrOutdated(Database&, const QStringList&)
{
    return true;
}
