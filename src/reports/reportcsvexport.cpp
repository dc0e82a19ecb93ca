/*
 * Exports the report page's rows to a CSV file in two steps that share m_statement. BuildCsvQuery
 * turns the report rows into one SQL statement with its binds and returns the caption line. write
 * then runs that statement and streams the result into the file. mnuSaveAs_Click drives both after
 * checking the dates and asking for the path. It reports a failure from the database's kept errors
 * when there are any, else with the file's message. A grouped report becomes an outer GROUP BY
 * over a subquery that spells each column, which yields each distinct combination once.
 */
#include "reports/reportcsvexport.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/db/connectionerrors.h"
#include "csv/cardcsvcommands.h"
#include "csv/csvcodec.h"
#include <QCursor>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlRecord>

ReportCsvExport::ReportCsvExport(const ReportRows& rows, Database& db)
    : m_rows(rows)
    , m_db(db)
{
}

QString ReportCsvExport::BuildCsvQuery()
{
    // The statement is reset first, so every early return leaves it empty rather than holding one
    // from an earlier call.
    m_statement = {};
    if (!m_rows.kind())
        return {};
    const ReportQuery query(m_rows, m_db);
    const int group = query.groupRow();
    QList<const ReportColumn*> exported;
    bool anyColumn = false;
    // A row with column 0 chooses nothing. A row with a column that is not shown still sets
    // anyColumn, which decides between a silent return and the "Report is empty" message. Example:
    // shown rows 0, 1 and 2 with row 2 as the group row give the order 2, 0, 1.
    for (int i = 0; i < ReportRows::Count; ++i) {
        const ReportRow& r = m_rows.row(i);
        if (r.column == 0)
            continue;
        anyColumn = true;
        // The group row's column leads.
        if (r.show)
            exported.insert(i == group ? 0 : exported.size(), &m_rows.columnOf(i));
    }
    if (!anyColumn)
        return {};
    if (exported.isEmpty()) {
        messages().info(QStringLiteral("Report is empty"));
        return {};
    }

    QStringList fields;
    QStringList captions;
    // Captions are quoted for CSV through CsvCodec::field, while the field names go into the SQL
    // as they stand.
    for (const ReportColumn* c : exported) {
        fields << c->field;
        captions << CsvCodec::field(c->caption);
    }
    ReportQuery::Statement where = query.where();
    const ReportColumn* sort = query.sortColumn();
    QString sql;
    QString order;
    // Ungrouped: a plain SELECT of the exported fields from the kind's view, with the criteria,
    // ordered by the query's sort column when it has one.
    if (!query.grouped()) {
        sql = QStringLiteral("SELECT %1 FROM %2").arg(fields.join(QLatin1Char(',')), query.kind().view);
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where.sql;
        if (sort)
            order = ReportQuery::orderExpression(*sort, m_db);
    } else {
        // Each combination once, text without regard to case in the spelling
        // its group shows, ordered by the sort column when it is exported and
        // then by every column, so both engines write the same file.
        QStringList spelled;
        QStringList named;
        QStringList orders;
        // Each exported column is renamed x0, x1 and so on, so the outer query can select, group
        // and order by plain names. With three columns it reads SELECT x0, x1, x2 FROM (...) AS
        // spelled GROUP BY x0, x1, x2. The sort column's order expression moves to the front when
        // that column is exported.
        for (qsizetype i = 0; i < exported.size(); ++i) {
            ReportColumn column = *exported[i];
            column.field = QStringLiteral("x%1").arg(i);
            spelled << ReportQuery::groupSpelling(*exported[i], m_db) + QStringLiteral(" AS ") + column.field;
            named << column.field;
            if (sort && exported[i]->field == sort->field)
                orders.prepend(ReportQuery::orderExpression(column, m_db));
            else
                orders << ReportQuery::orderExpression(column, m_db);
        }
        // Every condition before the grouping: the database refuses a HAVING
        // on columns that are not grouped.
        if (!query.groupCondition().isEmpty()) {
            // AND is added only when a WHERE already exists. The group condition's binds are
            // appended after the existing ones, in the same order its text follows in the SQL.
            if (!where.isEmpty())
                where.sql += QStringLiteral(" AND ");
            where.sql += query.groupCondition().sql;
            where.binds += query.groupCondition().binds;
        }
        QString rows = QStringLiteral("SELECT %1 FROM %2").arg(spelled.join(QStringLiteral(", ")), query.kind().view);
        if (!where.isEmpty())
            rows += QStringLiteral(" WHERE ") + where.sql;
        const QString list = named.join(QStringLiteral(", "));
        // %1 is used twice, so the same column list is both selected and grouped on.
        sql = QStringLiteral("SELECT %1 FROM (%2) AS spelled GROUP BY %1").arg(list, rows);
        order = orders.join(QStringLiteral(", "));
    }
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    // The binds kept are the WHERE's, which in the grouped case now include the group condition's.
    // They belong to the inner query's text.
    m_statement = {sql, where.binds};

    // An empty return is how the caller knows to stop; a non-empty one means m_statement is ready
    // for write.
    return captions.join(QLatin1Char(','));
}

// BuildCsvQuery must have returned a non-empty caption line first. failure must point to a string,
// because every failing path writes into it.
bool ReportCsvExport::write(const QString& captionLine, const QString& path, QString* failure)
{
    // A failed query returns before the file is opened, so the old file is untouched.
    auto rows = m_db.query(m_statement.sql, m_statement.binds);
    if (!rows) {
        *failure = ConnectionErrors::FormatConnectionErrors(m_db);
        return false;
    }
    // Written aside and renamed into place when whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *failure = file.errorString();
        return false;
    }
    // The caption line and each row are encoded by CsvCodec::encode. A write returning -1 stops
    // the loop, and the file is cancelled below.
    bool ok = file.write(CsvCodec::encode(captionLine + QStringLiteral("\r\n"))) >= 0;
    // The column count is read once from the result's record. Each row then yields that many
    // values in SELECT order.
    const int columns = rows->record().count();
    while (ok && rows->next()) {
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values.append(rows->value(c));
        ok = file.write(CsvCodec::encode(CsvCodec::row(values) + QStringLiteral("\r\n"))) >= 0;
    }
    // An error met while fetching rows ends the loop the same way the last row does, so it is
    // checked afterwards. It is added to the database's error list so the caller shows it with the
    // connection errors, and the partial file is discarded.
    if (ok && rows->lastError().isValid()) {
        m_db.addError(rows->lastError());
        *failure = ConnectionErrors::FormatConnectionErrors(m_db);
        file.cancelWriting();
        return false;
    }
    // commit moves the finished file into place. If it or any write failed, cancelWriting leaves
    // the old file as it was.
    if (!ok || !file.commit()) {
        *failure = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

void ReportCsvExport::mnuSaveAs_Click(Database* connection, const ReportRows& rows, QWidget* owner)
{
    if (!connection)
        return;
    // When a date in the criteria does not read, the export stops with that message before the
    // file dialog opens.
    if (const std::optional<QString> refusal = ReportQuery::dateRefusal(rows)) {
        messages().info(*refusal);
        return;
    }
    const QString path = CardCsvCommands::chooseFile(owner, true, QStringLiteral("Save Report As .csv file"),
                                                     QStringLiteral("Excel Files (*.csv)|*.csv"), QStringLiteral("Report"));
    if (path.isEmpty() || !CardCsvCommands::confirmReplace(path))
        return;
    Database& db = *connection;
    // Errors are cleared first, so after a failed write a non-empty error list comes only from
    // this export and selects which message is shown.
    db.clearErrors();
    ReportCsvExport exporter(rows, db);
    const QString captions = exporter.BuildCsvQuery();
    if (captions.isEmpty())
        return;
    // The wait cursor covers only the query and the writing, and is restored before any message
    // box appears.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    const bool written = exporter.write(captions, path, &failure);
    QGuiApplication::restoreOverrideCursor();
    if (!written) {
        if (!db.errors().isEmpty())
            ConnectionErrors::ShowConnectionErrors(db);
        else
            messages().error(failure);
    }
}
