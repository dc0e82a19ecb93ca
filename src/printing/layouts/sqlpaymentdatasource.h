#pragma once
#include "printing/layouts/layoutqueries.h"
#include "printing/layouts/paymentdatasource.h"

// Reads a batch's payments with statements prepared once and bound for each
// payment; the company row is read once per batch.
class SqlPaymentDataSource : public PaymentDataSource {
public:
    explicit SqlPaymentDataSource(Database& db) : m_queries(db) {}

    std::optional<QSqlRecord> partner(const QString& kind, qint64 key) override;
    QSqlRecord company() override;
    std::optional<std::vector<QSqlRecord>> applications(const QString& kind, const QString& number) override;

    // Customer payments read customers and PaymentDetail; every other kind
    // vendors and PaymentDetailVen.
    static bool isCustomerKind(const QString& kind) { return kind == QLatin1String("Payment"); }

private:
    LayoutQueries m_queries;
};
