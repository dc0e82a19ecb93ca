/*
 * Reads a document's partner, the company row, its lines and a product's comments with bound
 * parameters. The table names come only from fixed strings chosen by the kind. A read that yields
 * no value comes back as an empty record, vector or string through value_or, so callers see it the
 * same as no rows.
 */
#include "printing/layouts/sqldocumentdatasource.h"

namespace {

// POrder and Receiver read vendors; every other kind, unknown ones included, reads customers.
bool isVendorKind(const QString& kind)
{
    return kind == QLatin1String("POrder") || kind == QLatin1String("Receiver");
}

QString linesSql(const QString& kind)
{
    // Ends with a comma and a space so it splices into each select list. Every branch yields the
    // same column names: DescriptionS is blank for POrder, and Receiver renames ToDayReceiv and
    // Costs to Quantity and Price.
    const QString common = QStringLiteral("ProductCode, Description, Taxable, Extention, ");
    if (kind == QLatin1String("Order"))
        return QStringLiteral("select %1DescriptionS, Quantity, UnitPrice as Price from OrderDetailq"
                              " where InvNomer = ? order by InvDetKey").arg(common);
    if (kind == QLatin1String("Invoice"))
        return QStringLiteral("select %1DescriptionS, Quantity, UnitPrice as Price from InvoiceDetailq"
                              " where InvNomer = ? order by InvDetKey").arg(common);
    if (kind == QLatin1String("POrder"))
        return QStringLiteral("select %1'' as DescriptionS, Quantity, UnitPrice as Price from POrderDetail"
                              " where POrdNomer = ? order by POrdDetKey").arg(common);
    if (kind == QLatin1String("Receiver"))
        return QStringLiteral("select %1DescriptionS, ToDayReceiv as Quantity, Costs as Price"
                              " from ReceiverDetailq where ReceiverNomer = ? order by RecDetKey").arg(common);
    // An unknown kind gives no statement, and lines() then returns no rows without querying.
    return {};
}

}

QSqlRecord SqlDocumentDataSource::partner(const QString& kind, qint64 key)
{
    const QString sql = isVendorKind(kind)
        ? QStringLiteral("select VendorNomer as Nomer, CompanyName, BillingAddress1, BillingAddress2,"
                         " BillingAddress3, BillingAddress4 from Vendor where VendorKey = ?")
        : QStringLiteral("select CustomNomer as Nomer, CompanyName, BillingAddress1, BillingAddress2,"
                         " BillingAddress3, BillingAddress4 from Customer where CustomerKey = ?");
    return m_queries.firstRow(sql, {key}).value_or(QSqlRecord());
}

QSqlRecord SqlDocumentDataSource::company()
{
    return m_queries.company();
}

std::vector<QSqlRecord> SqlDocumentDataSource::lines(const QString& kind, const QString& number)
{
    const QString sql = linesSql(kind);
    if (sql.isEmpty())
        return {};
    return m_queries.rows(sql, {number}).value_or(std::vector<QSqlRecord>());
}

QString SqlDocumentDataSource::productComments(const QString& productCode)
{
    const std::optional<QSqlRecord> row =
        m_queries.firstRow(QStringLiteral("select Comments from Product where ProductCode = ?"), {productCode});
    // Column 0 is Comments, the only one selected; a product without a row gives an empty string.
    return row ? row->value(0).toString() : QString();
}
