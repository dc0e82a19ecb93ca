#pragma once
#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <optional>
#include <vector>

// Whose statement and over which days, both ends included.
struct StatementPeriod {
    qint64 party = 0; // CustomerKey or VendorKey
    QDate from;
    QDate to;
};

// What the statement layout reads for one party of a "Customer" or "Vendor"
// statement. Columns keep the names the layout prints from. A read that fails
// gives nothing, so a statement never prints figures that could not be read.
class StatementDataSource {
public:
    virtual ~StatementDataSource() = default;
    // The first Company row: CompanyName, BillingAddress1 to 4, Phone1;
    // empty when the table has none.
    virtual QSqlRecord company() = 0;
    // Sum of Total of the party's invoices (receiving lists for "Vendor")
    // dated before the day; 0 over no rows.
    virtual std::optional<double> documentsBefore(const QString& kind, qint64 party, const QDate& day) = 0;
    // The same over the party's payments.
    virtual std::optional<double> paymentsBefore(const QString& kind, qint64 party, const QDate& day) = 0;
    // The party's documents of the period by Date, then number: Date,
    // InvNomer, Notes, Total and Paid (what all payments applied to it, Null
    // when none did).
    virtual std::optional<std::vector<QSqlRecord>> documents(const QString& kind, const StatementPeriod& period) = 0;
    // The party's payments of the period by Date, then number: Date,
    // PaymentNomer, Comments, Total, PaidAmount, Deposit.
    virtual std::optional<std::vector<QSqlRecord>> payments(const QString& kind, const StatementPeriod& period) = 0;
};
