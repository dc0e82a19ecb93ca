/*
 * Reads a payment's partner, the company row and its application rows, choosing customer or vendor
 * tables by kind through isCustomerKind.
 */
#include "printing/layouts/sqlpaymentdatasource.h"

std::optional<QSqlRecord> SqlPaymentDataSource::partner(const QString& kind, qint64 key)
{
    const QString sql = isCustomerKind(kind)
        ? QStringLiteral("select CustomNomer as Nomer, CompanyName, BillingAddress1, BillingAddress2,"
                         " BillingAddress3, BillingAddress4, Phone1 from Customer where CustomerKey = ?")
        : QStringLiteral("select VendorNomer as Nomer, CompanyName, BillingAddress1, BillingAddress2,"
                         " BillingAddress3, BillingAddress4, Phone1 from Vendor where VendorKey = ?");
    // The optional is passed on as it is, so readHead can return false when the partner cannot be
    // read.
    return m_queries.firstRow(sql, {key});
}

QSqlRecord SqlPaymentDataSource::company()
{
    return m_queries.company();
}

std::optional<std::vector<QSqlRecord>> SqlPaymentDataSource::applications(const QString& kind, const QString& number)
{
    // Both detail tables give the same six columns, which the payment model's column table reads
    // by name, in PayDetKey order.
    const QString sql = QStringLiteral("select Payment, InvNomer, Date, BalanceDue, PaidAmount, Notes from %1"
                                       " where PaymentNomer = ? order by PayDetKey")
                            .arg(isCustomerKind(kind) ? QStringLiteral("PaymentDetail")
                                                      : QStringLiteral("PaymentDetailVen"));
    return m_queries.rows(sql, {number});
}
