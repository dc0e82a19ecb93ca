/*
 * Thin wrappers over CsvCodec, plus RecordsetToCsv, which writes a query's rows from the current
 * one onward through CsvRow, each followed by CR LF.
 */
#include "csv/csvtext.h"
#include "app/core/appcontext.h"
#include "csv/csvcodec.h"
#include <QSqlQuery>
#include <QSqlRecord>

namespace CsvText {

QString CsvField(const QString& text)
{
    return CsvCodec::field(text);
}

QString CsvRow(const QVariantList& values)
{
    return CsvCodec::row(values);
}

QString RecordsetToCsv(QSqlQuery* rows)
{
    if (!rows) {
        messages().info(QStringLiteral("Report is empty"));
        return {};
    }
    if (!rows->isActive() || !rows->isSelect())
        return {};
    // A fresh query is moved to its first row. A query already past its end fails the isValid
    // check below.
    if (rows->at() == QSql::BeforeFirstRow && !rows->next())
        return {};
    if (!rows->isValid())
        return {};
    QString text;
    const int columns = rows->record().count();
    do {
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values.append(rows->value(c));
        text += CsvRow(values) + QStringLiteral("\r\n");
    } while (rows->next());
    return text;
}

}
