#pragma once
#include <QSqlRecord>
#include <QVariantList>
#include <optional>
#include <vector>

class Database;

// The reads of the fixed layouts' data sources: each statement runs through
// the database's cache of prepared statements, prepared once and bound
// afresh for every key; the company row is read once per batch. Failures
// keep their errors in the database.
class LayoutQueries {
public:
    explicit LayoutQueries(Database& db) : m_db(db) {}

    // The first row, an empty record when there is none; nothing on failure.
    std::optional<QSqlRecord> firstRow(const QString& sql, const QVariantList& binds);
    // Every row in the order the statement gives; nothing on failure.
    std::optional<std::vector<QSqlRecord>> rows(const QString& sql, const QVariantList& binds);
    // The first Company row: CompanyName, BillingAddress1 to 4, Phone1;
    // empty when the table has none or cannot be read.
    QSqlRecord company();

private:
    Database& m_db;
    std::optional<QSqlRecord> m_company;
};
