#pragma once
#include <QString>
#include <QVariantList>

class QSqlQuery;

// The comma-separated text of query rows, over the one CSV codec; kept
// with it so the application core needs nothing of the CSV subsystem.
namespace CsvText {

// The rows from the current one to the end as comma-separated text, each row
// followed by CR LF, no header, each row written by CsvCodec::row (Null as
// nothing, a value holding a comma, a quote or a line break quoted). No query:
// the "Report is empty" box and "". A query that was just run (before its
// first row) starts at its first row; an empty one, or one past its end,
// gives "". The query is left past its end.
QString RecordsetToCsv(QSqlQuery* rows);
// One row of that text, without the line end.
QString CsvRow(const QVariantList& values);
// One value of such a row.
QString CsvField(const QString& text);

}
