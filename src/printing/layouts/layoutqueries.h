#pragma once
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>
#include <optional>
#include <vector>

class Database;

// The statements a fixed layout reads a batch with: each prepared on first
// use and bound again for every key. A failed read gives nothing and keeps
// its error in the database.
class LayoutQueries {
public:
    explicit LayoutQueries(Database& db) : m_db(db) {}

    std::optional<std::vector<QSqlRecord>> rows(const QString& sql, const QVariantList& binds);
    // The first row, or an empty record when there is none.
    std::optional<QSqlRecord> firstRow(const QString& sql, const QVariantList& binds);
    // The first Company row: CompanyName, BillingAddress1 to 4, Phone1; read
    // once per batch.
    std::optional<QSqlRecord> company();

private:
    QSqlQuery* run(const QString& sql, const QVariantList& binds);

    Database& m_db;
    QHash<QString, QSqlQuery> m_queries;
    std::optional<QSqlRecord> m_company;
};
