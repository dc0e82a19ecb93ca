#pragma once
#include "printing/layouts/documentdatasource.h"
#include "printing/layouts/layoutqueries.h"

// Reads a batch's documents with statements prepared once and bound for each
// document; the company row is read once per batch.
class SqlDocumentDataSource : public DocumentDataSource {
public:
    explicit SqlDocumentDataSource(Database& db) : m_queries(db) {}

    QSqlRecord partner(const QString& kind, qint64 key) override;
    QSqlRecord company() override;
    std::vector<QSqlRecord> lines(const QString& kind, const QString& number) override;
    QString productComments(const QString& productCode) override;

private:
    LayoutQueries m_queries;
};
