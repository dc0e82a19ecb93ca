#pragma once
#include "app/db/dbquery.h"
#include <QVariantMap>

// The first row of a query's result by lower-case column name (PostgreSQL
// gives names in lower case); empty when the query failed or found nothing.
class QueryRow {
public:
    static QVariantMap first(DbQuery query);
};
