#pragma once
#include "printing/layouts/documentdatasource.h"
#include <QHash>
#include <QSqlQuery>
#include <optional>

class Database;

// Reads a batch's documents with statements prepared once and bound for each
// document; the company row is read once per batch.
class SqlDocumentDataSource : public DocumentDataSource {
public:
    explicit SqlDocumentDataSource(Database& db) : m_db(db) {}

    QSqlRecord partner(const QString& kind, qint64 key) override;
    QSqlRecord company() override;
    std::vector<QSqlRecord> lines(const QString& kind, const QString& number) override;
    QString productComments(const QString& productCode) override;

private:
    // Runs a prepared statement (prepared on first use); false on failure.
    QSqlQuery* run(const QString& sql, const QVariantList& binds);

    Database& m_db;
    QHash<QString, QSqlQuery> m_queries;
    std::optional<QSqlRecord> m_company;
};
