/*
 * Holds the import window's state. readFile decodes and parses pbFileName into plain field lists.
 * Form_Load stages them under titles taken from the target's columns. Header clicks and the combo
 * re-title columns, cmdRefresh_Click re-reads the file keeping those titles, and cmdImport_Click
 * hands the staged rows to ImportRun and reports the count. Form_Load has to run first, because it
 * sets m_columns, which cmdRefresh_Click and lastStagedColumn use. Each read also sets
 * m_windows1252, which statusLine reports.
 */
#include "csv/importlogic.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/connectionerrors.h"
#include "csv/cardtable.h"
#include "csv/csvcodec.h"
#include "csv/importrun.h"
#include <QFile>
#include <QLocale>
#include <algorithm>

namespace {

// Titles are matched with contains, so both "Nothing" and "Nothing_3" mark a column that feeds no
// field.
const QString kNothing = QStringLiteral("Nothing");

}

ImportLogic::ImportLogic(Database& db, const CardTable& target) : m_db(db), m_target(target) {}

QString ImportLogic::statusText()
{
    return QStringLiteral("You can change a title of column if will click on the grid header");
}

QString ImportLogic::statusLine() const
{
    if (!m_windows1252)
        return statusText();
    return QStringLiteral("The file is not UTF-8 and was read as Windows-1252. ") + statusText();
}

std::optional<QList<QStringList>> ImportLogic::readFile(QString* failure)
{
    QFile file(pbFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *failure = file.errorString();
        return std::nullopt;
    }
    // m_windows1252 is overwritten on every read, so statusLine describes the latest one.
    const CsvCodec::Parsed parsed = CsvCodec::parse(CsvCodec::decode(file.readAll(), &m_windows1252));
    if (!parsed.ok()) {
        *failure = CsvCodec::errorMessage(parsed);
        return std::nullopt;
    }
    QList<QStringList> records;
    records.reserve(parsed.records.size());
    for (const CsvCodec::Record& r : parsed.records)
        records.append(r.fields);
    return records;
}

int ImportLogic::sizeOf(const QString& field) const
{
    const ColumnDef* column = m_target.def->column(field);
    // Only text columns get a width; any other column, or a title the table lacks, gets 0.
    return column && column->cls == ColumnClass::Text ? column->size : 0;
}

bool ImportLogic::Form_Load(QString* failure)
{
    std::optional<QList<QStringList>> records = readFile(failure);
    if (!records)
        return false;
    // For example, a first record of 5 pieces against 12 target columns stages 5 columns, and 20
    // pieces stage 12. An empty file stages 1 column with no rows.
    const qsizetype pieces = records->isEmpty() ? 0 : records->first().size();
    m_columns = int(std::clamp<qsizetype>(pieces, 1, m_target.columns.size()));
    QStringList titles;
    QList<int> sizes;
    for (int i = 0; i < m_columns; ++i) {
        titles << m_target.columns[i];
        sizes << sizeOf(titles.last());
    }
    if (!records->isEmpty())
        records->removeFirst();
    m_staging.reset(titles, sizes, *records);
    return true;
}

void ImportLogic::cmdRefresh_Click()
{
    QString failure;
    std::optional<QList<QStringList>> records = readFile(&failure);
    if (!records) {
        messages().error(failure);
        return;
    }
    QStringList titles;
    QList<int> sizes;
    for (int k = 0; k < m_columns; ++k) {
        const QString title = m_staging.title(k);
        if (title.contains(kNothing)) {
            titles << kNothing + QLatin1Char('_') + QString::number(k);
            // Each column that feeds nothing gets its own numbered title and a width of 12.
            sizes << 12;
        } else {
            titles << title;
            sizes << sizeOf(title);
        }
    }
    bool numeric = false;
    // The C locale reads "." as the decimal point. "2" drops 1 record (the header), "3.2" rounds
    // up to 4 and drops 3, "0" or a negative number drops none, and a number past the end drops
    // all.
    const double begin = QLocale::c().toDouble(txtBegin.trimmed(), &numeric);
    const qsizetype skip = numeric ? qsizetype(std::clamp(std::ceil(begin) - 1, 0.0, double(records->size()))) : 0;
    records->remove(0, skip);
    m_staging.reset(titles, sizes, *records);
}

void ImportLogic::DataGrid1_HeadClick(int column)
{
    // An index outside the staged columns is ignored and the previous click stays.
    if (column >= 0 && column < m_staging.columnCount())
        m_clicked = column;
}

QStringList ImportLogic::comboItems() const
{
    return m_target.columns + QStringList{kNothing};
}

QString ImportLogic::comboText() const
{
    const QString title = m_staging.title(m_clicked);
    return title.contains(kNothing) ? kNothing : title;
}

void ImportLogic::Combo1_Validate(const QString& text)
{
    // A text that is not a target column or "Nothing" leaves every title as it was.
    if (m_clicked < 0 || !comboItems().contains(text))
        return;
    m_staging.setTitle(m_clicked, text);
    for (int k = 0; k < m_staging.columnCount(); ++k) {
        if (k != m_clicked && m_staging.title(k) == text)
            m_staging.setTitle(k, kNothing);
    }
}

void ImportLogic::cmdImport_Click()
{
    const ImportRun::Outcome out = ImportRun::run(m_db, m_target, m_staging, pbKeyField);
    switch (out.status) {
    case ImportRun::Status::NoKeyColumn:
        messages().info(QStringLiteral("The import without column '") + pbKeyField
                        + QStringLiteral("' is impossible"));
        return;
    case ImportRun::Status::Failed:
        // A failed run appends nothing, since ImportRun returns its outcome before committing.
        pbAdd = 0;
        ConnectionErrors::ShowConnectionErrors(m_db);
        return;
    case ImportRun::Status::Done:
        break;
    }
    pbAdd = out.appended;
    QString text = QStringLiteral("Append ") + QString::number(pbAdd) + QStringLiteral(" records. ");
    if (out.skippedNumbers) {
        // The rows with duplicate numbers stay staged, because ImportRun removes only the rows it
        // appended.
        m_staging.setWarned(true);
        text += QStringLiteral("Some lines are not added in the table. They have nonunique numbers. Try change ")
              + pbKeyField + QStringLiteral(" and repeat import.");
    }
    messages().info(text);
}
