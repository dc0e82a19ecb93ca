#pragma once
#include <QSqlQuery>
#include <QVariantMap>
#include <optional>

// The first row of a query's result by lower-case column name (PostgreSQL
// gives names in lower case); empty when the query failed or found nothing.
class QueryRow {
public:
    static QVariantMap first(std::optional<QSqlQuery> query);
};
