/*
 * Runs statements through the database and copies their results into QSqlRecords. The company row
 * is cached for as long as the object lives.
 */
#include "printing/layouts/layoutqueries.h"
#include "app/db/database.h"

std::optional<QSqlRecord> LayoutQueries::firstRow(const QString& sql, const QVariantList& binds)
{
    DbQuery q = m_db.query(sql, binds);
    // A failed statement gives nothing, but a statement with no rows gives an empty record, so
    // callers can tell the two apart.
    if (!q)
        return std::nullopt;
    QSqlRecord row;
    if (q->next())
        row = q->record();
    return row;
}

std::optional<std::vector<QSqlRecord>> LayoutQueries::rows(const QString& sql, const QVariantList& binds)
{
    DbQuery q = m_db.query(sql, binds);
    if (!q)
        return std::nullopt;
    std::vector<QSqlRecord> out;
    // The fields are the statement's: asked of the driver once, then each
    // row fills a copy with its values.
    QSqlRecord shape;
    // A value of -1 means no row has been read yet. The first row supplies the shape and is also
    // stored as it is.
    int columns = -1;
    while (q->next()) {
        if (columns < 0) {
            shape = q->record();
            columns = shape.count();
            out.push_back(shape);
            continue;
        }
        QSqlRecord row = shape;
        for (int i = 0; i < columns; ++i)
            row.setValue(i, q->value(i));
        out.push_back(std::move(row));
    }
    return out;
}

QSqlRecord LayoutQueries::company()
{
    // The cache is filled on the first call even when the read fails, so the read is not tried
    // again and every later call returns the same empty record.
    if (!m_company)
        m_company = firstRow(QStringLiteral("select CompanyName, BillingAddress1, BillingAddress2, BillingAddress3,"
                                            " BillingAddress4, Phone1 from Company"),
                             {})
                        .value_or(QSqlRecord());
    return *m_company;
}
