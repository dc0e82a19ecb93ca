/*
 * Builds and runs the statements behind the company, party and detail records through one
 * LayoutQueries object. A document kind string picks each statement and the header column it
 * filters on. The company row is cached in m_company after the first successful read. Unknown
 * kinds give an empty record or list rather than nullopt, so a nullopt only ever comes back from
 * m_queries.
 */
#include "templates/templatedatasource.h"
#include "templates/templatefieldtables.h"

namespace {

// Each statement has a single ? bound to the document number and orders by its detail key, so
// lines come back in entry order. Order and Invoice share one column list over different views, as
// do the two payment kinds. An empty string marks a kind with no lines.
QString detailSql(const QString& kind)
{
    // TotalWeight is the product's weight times the line quantity, e.g. weight 2.5 and quantity 4
    // give 10. The left join keeps lines with no matching product, whose product columns are then
    // null.
    const auto saleLines = [](const char* view) {
        return QStringLiteral(
                   "select d.InvKey, d.InvDetKey, d.ProductCode, d.Description, d.Taxable, d.Quantity, d.UnitPrice,"
                   " d.Extention, d.ProductKey, d.InvNomer, d.Serial, d.DescriptionS, p.Comments, p.Weight,"
                   " p.StorageLoc, p.KeyCode, p.Weight * d.Quantity as TotalWeight"
                   " from %1 d left join Product p on p.ProductKey = d.ProductKey"
                   " where d.InvNomer = ? order by d.InvDetKey")
            .arg(QLatin1String(view));
    };
    // OldPaid is a second copy of PaidAmount under another name.
    const auto paymentLines = [](const char* table) {
        return QStringLiteral("select PayDetKey, PaymentNomer, InvKey, Payment, InvNomer, Date, BalanceDue,"
                              " PaidAmount, Notes, PaidAmount as OldPaid from %1"
                              " where PaymentNomer = ? order by PayDetKey")
            .arg(QLatin1String(table));
    };
    if (kind == QLatin1String("Order"))
        return saleLines("OrderDetailq");
    if (kind == QLatin1String("Invoice"))
        return saleLines("InvoiceDetailq");
    // Purchase order lines are renamed to the sale-line column names (POrdKey as InvKey) and get
    // an empty DescriptionS, with no product join.
    if (kind == QLatin1String("POrder"))
        return QStringLiteral("select POrdKey as InvKey, POrdDetKey, ProductCode, Description, Taxable, Quantity,"
                              " UnitPrice, Extention, ProductKey, POrdNomer, '' as DescriptionS from POrderDetail"
                              " where POrdNomer = ? order by POrdDetKey");
    // Receiver lines give the quantity received today and the cost under the Quantity and
    // UnitPrice names.
    if (kind == QLatin1String("Receiver"))
        return QStringLiteral("select RecDetKey, ProductCode, Description, Taxable, ToDayReceiv as Quantity,"
                              " Costs as UnitPrice, Extention, DescriptionS from ReceiverDetailq"
                              " where ReceiverNomer = ? order by RecDetKey");
    if (kind == QLatin1String("Payment"))
        return paymentLines("PaymentDetail");
    if (kind == QLatin1String("PaymentVen"))
        return paymentLines("PaymentDetailVen");
    return {};
}

}

// Must stay in step with detailSql: the column named here is the one each statement filters on,
// e.g. Invoice gives InvNomer. Any kind not listed gives an empty string.
QString TemplateDataSource::numberColumn(const QString& kind)
{
    if (kind == QLatin1String("Order") || kind == QLatin1String("Invoice"))
        return QStringLiteral("InvNomer");
    if (kind == QLatin1String("POrder"))
        return QStringLiteral("POrdNomer");
    if (kind == QLatin1String("Receiver"))
        return QStringLiteral("ReceiverNomer");
    if (kind == QLatin1String("Payment") || kind == QLatin1String("PaymentVen"))
        return QStringLiteral("PaymentNomer");
    return {};
}

// A failed read is not cached, so the next call tries again. Each call returns a copy, so dropping
// Phone2 for labels leaves the cached row whole.
std::optional<QSqlRecord> TemplateDataSource::company(bool labelKind)
{
    if (!m_company) {
        m_company = m_queries.firstRow(QStringLiteral("select CompanyName, BillingAddress1, BillingAddress2,"
                                                      " BillingAddress3, BillingAddress4, Phone1, Phone2 from Company"),
                                       {});
        if (!m_company)
            return std::nullopt;
    }
    QSqlRecord row = *m_company;
    // The isEmpty check skips the removal on a record with no fields.
    if (labelKind && !row.isEmpty())
        row.remove(row.indexOf(QStringLiteral("Phone2")));
    return row;
}

// The kind picks both the statement and the header column holding the party key: Customer for
// sales and both payment kinds, Vendor for purchase orders and receivers. An unknown kind, a
// header without that column, or a null key gives an empty record instead of running any query.
std::optional<QSqlRecord> TemplateDataSource::party(const QString& kind, const QSqlRecord& header)
{
    QString sql;
    QString keyColumn = QStringLiteral("Customer");
    if (kind == QLatin1String("Order") || kind == QLatin1String("Invoice")) {
        sql = QStringLiteral("select CustomNomer, CompanyName, BillingAddress1, BillingAddress2, BillingAddress3,"
                             " BillingAddress4, Phone1, Phone2 from Customer where CustomerKey = ?");
    } else if (kind == QLatin1String("POrder") || kind == QLatin1String("Receiver")) {
        keyColumn = QStringLiteral("Vendor");
        sql = QStringLiteral("select VendorNomer, CompanyName, BillingAddress1, BillingAddress2, BillingAddress3,"
                             " BillingAddress4 from Vendor where VendorKey = ?");
    } else if (kind == QLatin1String("Payment")) {
        sql = QStringLiteral("select CustomNomer, CompanyName, BillingAddress1, BillingAddress2, BillingAddress3,"
                             " BillingAddress4, Phone1 from Customer where CustomerKey = ?");
    } else if (kind == QLatin1String("PaymentVen")) {
        // The vendor payment keeps its vendor in the header's Customer column.
        sql = QStringLiteral("select VendorNomer as CustomNomer, CompanyName, BillingAddress1, BillingAddress2,"
                             " BillingAddress3, BillingAddress4, Phone1 from Vendor where VendorKey = ?");
    } else {
        return QSqlRecord();
    }
    // A negative index means the header lacks the column.
    const int at = TemplateFieldTables::FindFieldIndex(header, keyColumn);
    if (at < 0 || header.value(at).isNull())
        return QSqlRecord();
    return m_queries.firstRow(sql, {header.value(at)});
}

// A kind with no statement yields an empty list rather than a failure; otherwise the number is
// bound to the statement's single placeholder.
std::optional<std::vector<QSqlRecord>> TemplateDataSource::details(const QString& kind, const QString& number)
{
    const QString sql = detailSql(kind);
    if (sql.isEmpty())
        return std::vector<QSqlRecord>();
    return m_queries.rows(sql, {number});
}
