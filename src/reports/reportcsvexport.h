#pragma once
#include "reports/reportquery.h"
#include <QString>
#include <QStringList>

class Database;
class QWidget;

// "Save as csv." of the report page: the shown columns of the rows that pass
// the criteria (the printed report's filter), or with a group row each
// distinct combination of them, written as comma-separated text.
class ReportCsvExport {
public:
    ReportCsvExport(const ReportRows& rows, Database& db);

    // The whole command: a date that does not read stops it with a message
    // (as the print); then the save dialog, the replace question, the query
    // and the file, read on db (none: nothing happens). Cancel asks and writes nothing.
    static void mnuSaveAs_Click(Database* db, const ReportRows& rows, QWidget* owner);

    // Builds the query; the caption line, or "" when there is nothing to
    // write ("Report is empty" shown when no column is shown).
    QString BuildCsvQuery();
    const ReportQuery::Statement& statement() const { return m_statement; }
    // Runs the query and writes the caption line and the rows, CR LF after
    // each, as they are read; the old file stays whole on any failure.
    // False with the reason (the provider's errors kept in the database).
    bool write(const QString& captionLine, const QString& path, QString* failure);

private:
    const ReportRows& m_rows;
    Database& m_db;
    ReportQuery::Statement m_statement;
};
