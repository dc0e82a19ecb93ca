#include "printing/layouts/sqldocumentdatasource.h"
#include "app/db/database.h"
#include <QSqlError>

namespace {

bool isVendorKind(const QString& kind)
{
    return kind == QLatin1String("POrder") || kind == QLatin1String("Receiver");
}

QString linesSql(const QString& kind)
{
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
                              " from ReceiverDetailq where ReceiverNomer = ?").arg(common);
    return {};
}

}

QSqlQuery* SqlDocumentDataSource::run(const QString& sql, const QVariantList& binds)
{
    auto it = m_queries.find(sql);
    if (it == m_queries.end()) {
        QSqlQuery q(m_db.handle());
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            m_db.addError(q.lastError());
            return nullptr;
        }
        it = m_queries.insert(sql, q);
    }
    QSqlQuery& q = it.value();
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, m_db.toBindValue(binds[i]));
    if (!q.exec()) {
        m_db.addError(q.lastError());
        return nullptr;
    }
    return &q;
}

QSqlRecord SqlDocumentDataSource::partner(const QString& kind, qint64 key)
{
    const QString sql = isVendorKind(kind)
        ? QStringLiteral("select VendorNomer as Nomer, CompanyName, BillingAddress1, BillingAddress2,"
                         " BillingAddress3, BillingAddress4 from Vendor where VendorKey = ?")
        : QStringLiteral("select CustomNomer as Nomer, CompanyName, BillingAddress1, BillingAddress2,"
                         " BillingAddress3, BillingAddress4 from Customer where CustomerKey = ?");
    QSqlQuery* q = run(sql, {key});
    QSqlRecord row;
    if (q && q->next())
        row = q->record();
    if (q)
        q->finish();
    return row;
}

QSqlRecord SqlDocumentDataSource::company()
{
    if (!m_company) {
        QSqlQuery* q = run(QStringLiteral("select CompanyName, BillingAddress1, BillingAddress2, BillingAddress3,"
                                          " BillingAddress4, Phone1 from Company"),
                           {});
        QSqlRecord row;
        if (q && q->next())
            row = q->record();
        if (q)
            q->finish();
        m_company = row;
    }
    return *m_company;
}

std::vector<QSqlRecord> SqlDocumentDataSource::lines(const QString& kind, const QString& number)
{
    std::vector<QSqlRecord> rows;
    const QString sql = linesSql(kind);
    if (sql.isEmpty())
        return rows;
    if (QSqlQuery* q = run(sql, {number})) {
        while (q->next())
            rows.push_back(q->record());
        q->finish();
    }
    return rows;
}

QString SqlDocumentDataSource::productComments(const QString& productCode)
{
    QSqlQuery* q = run(QStringLiteral("select Comments from Product where ProductCode = ?"), {productCode});
    QString comments;
    if (q && q->next())
        comments = q->value(0).toString();
    if (q)
        q->finish();
    return comments;
}
