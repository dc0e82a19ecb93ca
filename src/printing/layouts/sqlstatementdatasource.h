#pragma once
#include "printing/layouts/layoutqueries.h"
#include "printing/layouts/statementdatasource.h"

// Reads statements from the database: invoices and customer payments for
// "Customer", receiving lists and vendor payments for "Vendor". Dates are
// bound as dates; "up to a day" is "before the next day", so a date stored
// with a time of day still counts.
class SqlStatementDataSource : public StatementDataSource {
public:
    explicit SqlStatementDataSource(Database& db) : m_queries(db) {}

    QSqlRecord company() override { return m_queries.company(); }
    std::optional<double> documentsBefore(const QString& kind, qint64 party, const QDate& day) override;
    std::optional<double> paymentsBefore(const QString& kind, qint64 party, const QDate& day) override;
    std::optional<std::vector<QSqlRecord>> documents(const QString& kind, const StatementPeriod& period) override;
    std::optional<std::vector<QSqlRecord>> payments(const QString& kind, const StatementPeriod& period) override;

private:
    std::optional<double> sum(const QString& sql, qint64 party, const QDate& day);

    LayoutQueries m_queries;
};
