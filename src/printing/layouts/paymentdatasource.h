#pragma once
#include <QSqlRecord>
#include <QString>
#include <optional>
#include <vector>

// What the payment layout reads beyond the payment row the preview opened.
// Columns keep the names the layout prints from. A failed read gives
// nothing, and the payment's layout stops there.
class PaymentDataSource {
public:
    virtual ~PaymentDataSource() = default;
    // The customer ("Payment") or vendor ("PaymentVen") by key: account
    // number as "Nomer", CompanyName, BillingAddress1 to 4, Phone1; an empty
    // record when there is no such row.
    virtual std::optional<QSqlRecord> partner(const QString& kind, qint64 key) = 0;
    // The first Company row: CompanyName, BillingAddress1 to 4, Phone1;
    // empty when the table has none or cannot be read.
    virtual QSqlRecord company() = 0;
    // The rows applying the payment numbered `number`, by PayDetKey: Payment
    // (the applied document's kind), InvNomer, Date, BalanceDue, PaidAmount, Notes.
    virtual std::optional<std::vector<QSqlRecord>> applications(const QString& kind, const QString& number) = 0;
};
