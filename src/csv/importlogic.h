#pragma once
#include "csv/importstaging.h"
#include <QString>
#include <QStringList>
#include <optional>

class Database;
struct CardTable;

// The logic of the import window (frmImport): stages a comma-separated file
// in a grid whose column titles say which field of the target table each
// column feeds, lets the user re-title columns and re-read the file from
// another row, and runs the import.
class ImportLogic {
public:
    ImportLogic(Database& db, const CardTable& target);

    QString pbFileName;
    // The number column that must be imported: "CustomNomer", "VendorNomer" or "ProductCode".
    QString pbKeyField;
    // Rows appended by the last import.
    qint32 pbAdd = 0;
    // The first row Refresh stages, counted from 1 (the header line); a text
    // that is no number counts as 1.
    QString txtBegin = QStringLiteral("2");

    // Reads the file and stages every record after the first; the first one
    // only tells how many columns to stage (as many as it has pieces, at
    // most the target's, at least one), titled by the target's first fields.
    // False with the reason when the file cannot be read; nothing is staged.
    bool Form_Load(QString* failure);
    // Re-titles the staged columns for good ("Nothing_" and the column's
    // number for a column that feeds nothing) and re-reads the file from
    // txtBegin. A file that cannot be read is reported and the rows stay.
    void cmdRefresh_Click();
    // The column whose header was clicked; the field list then offers
    // comboItems() with comboText() chosen.
    void DataGrid1_HeadClick(int column);
    int clickedColumn() const { return m_clicked; }
    QStringList comboItems() const;
    QString comboText() const;
    // The clicked column takes the chosen title; another column that bore
    // it becomes "Nothing", so each field is fed by one column at most.
    void Combo1_Validate(const QString& text);
    // Appends the staged rows with new numbers and reports the count.
    void cmdImport_Click();

    ImportStaging& staging() { return m_staging; }
    int lastStagedColumn() const { return m_columns - 1; }
    static QString statusText();
    // The status line after the file was read: the hint, and what the file
    // was read as when it was no valid UTF-8.
    QString statusLine() const;

private:
    std::optional<QList<QStringList>> readFile(QString* failure);
    int sizeOf(const QString& field) const;

    Database& m_db;
    const CardTable& m_target;
    ImportStaging m_staging;
    int m_columns = 0;
    int m_clicked = -1;
    bool m_windows1252 = false;
};
