/*
 * Reads a report's rows from a query into column-wise storage and, for a grouped report, shares
 * child rows out among parent rows. read() fills a single table and makes one group holding every
 * row index. readGrouped() reads a parent table and a child table, then places each child row
 * under the parent whose key for the group field matches: exactly first, then case-folded.
 * Table::read stores each cell as a double slot plus a kind byte; a text slot is an index into
 * that column's text vector. value(), number() and key() turn a slot back into a QVariant, a
 * number or a comparison text, and each read call rebuilds the source.
 */
#include "reports/reportrowsource.h"
#include "app/db/database.h"
#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <numeric>

bool ReportRowSource::read(Database& db, const QString& sql, const QVariantList& binds)
{
    // The grouped flag goes off before the read, so parentValue gives invalid values even if the
    // read fails.
    m_grouped = false;
    m_parents = {};
    m_groups.clear();
    // On failure m_groups stays empty and groupCount() is 0.
    if (!m_rows.read(db, sql, binds))
        return false;
    // For example, 3 rows make the single group {0, 1, 2}.
    std::vector<int> all(size_t(m_rows.count));
    std::iota(all.begin(), all.end(), 0);
    m_groups.push_back(std::move(all));
    return true;
}

bool ReportRowSource::readGrouped(Database& db, const QString& parentSql, const QVariantList& parentBinds,
                                  const QString& childSql, const QVariantList& childBinds, const QString& groupField)
{
    m_grouped = true;
    m_groups.clear();
    // The parents are read first; when they fail, the child query is not run.
    if (!m_parents.read(db, parentSql, parentBinds) || !m_rows.read(db, childSql, childBinds))
        return false;
    // One group per parent row is made before matching, so a parent without matching children
    // still has its (empty) group.
    m_groups.resize(size_t(m_parents.count));
    const int parentColumn = m_parents.column(groupField);
    const int childColumn = m_rows.column(groupField);
    // When either table lacks the field, every group stays empty, yet the read still counts as a
    // success.
    if (parentColumn < 0 || childColumn < 0)
        return true;
    QHash<QString, int> groupOf;
    // Text is grouped without regard to case: "A" is listed once for "A"
    // and "a", and the other spellings join it.
    QHash<QString, int> groupOfFolded;
    groupOf.reserve(m_parents.count);
    // When two parents share a folded key, for example "A" and "a", the later one owns the folded
    // entry, while exact lookups still find each of them.
    for (int g = 0; g < m_parents.count; ++g) {
        const QString key = m_parents.key(g, parentColumn);
        groupOf.insert(key, g);
        groupOfFolded.insert(key.toCaseFolded(), g);
    }
    for (int r = 0; r < m_rows.count; ++r) {
        const QString key = m_rows.key(r, childColumn);
        const auto exact = groupOf.constFind(key);
        // An exact key wins over a folded one: a child "a" joins a listed parent "a" rather than
        // "A", and a child "ABC" with only a parent "abc" joins that one. Children with neither
        // match are dropped.
        const int g = exact != groupOf.cend() ? *exact : groupOfFolded.value(key.toCaseFolded(), -1);
        if (g >= 0)
            m_groups[size_t(g)].push_back(r);
    }
    return true;
}

QVariant ReportRowSource::parentValue(int group, const QString& field) const
{
    // A flat source has no parent rows, so it gives an invalid QVariant.
    if (!m_grouped)
        return {};
    // A missing field gives column -1, which value() answers with an invalid QVariant.
    return m_parents.value(group, m_parents.column(field));
}

bool ReportRowSource::Table::read(Database& db, const QString& sql, const QVariantList& binds)
{
    *this = {};
    auto q = db.query(sql, binds, true);
    if (!q)
        return false;
    const QSqlRecord record = q->record();
    const int n = record.count();
    columns.resize(size_t(n));
    for (int c = 0; c < n; ++c)
        names.append(record.fieldName(c));
    while (q->next()) {
        for (int c = 0; c < n; ++c) {
            Column& col = columns[size_t(c)];
            const QVariant v = q->value(c);
            // An SQL NULL keeps slot 0 with kind Null.
            double slot = 0;
            Kind kind = Null;
            if (!v.isNull()) {
                switch (v.typeId()) {
                case QMetaType::QString:
                    kind = Text;
                    // The slot is the text's position in the column: the third text stored gets
                    // slot 2.
                    slot = double(col.texts.size());
                    col.texts.push_back(v.toString());
                    break;
                case QMetaType::QDate:
                    kind = Date;
                    slot = double(v.toDate().toJulianDay());
                    break;
                case QMetaType::QDateTime:
                    kind = DateTime;
                    // Milliseconds fit a double exactly because they stay well below 2^53.
                    slot = double(v.toDateTime().toMSecsSinceEpoch());
                    break;
                default: {
                    // Any other type is tried as a number. When it does not convert, it is kept as
                    // its string, like a QString.
                    bool ok = false;
                    slot = v.toDouble(&ok);
                    kind = Number;
                    if (!ok) {
                        kind = Text;
                        slot = double(col.texts.size());
                        col.texts.push_back(v.toString());
                    }
                }
                }
            }
            // cells and kinds grow together: one entry per row in each column.
            col.cells.push_back(slot);
            col.kinds.push_back(kind);
        }
        ++count;
    }
    return true;
}

int ReportRowSource::Table::column(const QString& field) const
{
    // This is a linear search that returns the first name equal to the field without regard to
    // case.
    for (int c = 0; c < names.size(); ++c)
        if (names[c].compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant ReportRowSource::Table::value(int row, int column) const
{
    // A row or column out of range gives an invalid QVariant.
    if (column < 0 || column >= int(columns.size()) || row < 0 || row >= count)
        return {};
    const Column& col = columns[size_t(column)];
    const double slot = col.cells[size_t(row)];
    switch (Kind(col.kinds[size_t(row)])) {
    case Number:
        // Every number comes back as a double, including integers read from the database.
        return slot;
    case Text:
        return col.texts[size_t(slot)];
    case Date:
        return QDate::fromJulianDay(qint64(slot));
    case DateTime:
        return QDateTime::fromMSecsSinceEpoch(qint64(slot));
    case Null:
        break;
    }
    // A Null cell gives a null QVariant of type QString, unlike the invalid QVariant that
    // out-of-range positions give.
    return QVariant(QMetaType::fromType<QString>());
}

double ReportRowSource::Table::number(int row, int column) const
{
    if (column < 0 || column >= int(columns.size()) || row < 0 || row >= count)
        return 0;
    const Column& col = columns[size_t(column)];
    const double slot = col.cells[size_t(row)];
    switch (Kind(col.kinds[size_t(row)])) {
    case Number:
        return slot;
    case Text: {
        bool ok = false;
        // The text is trimmed before parsing: " 12.5 " gives 12.5, while "abc" gives 0.
        const double v = col.texts[size_t(slot)].trimmed().toDouble(&ok);
        return ok ? v : 0;
    }
    default:
        // Dates, date-times and Nulls count as 0.
        return 0;
    }
}

QString ReportRowSource::Table::key(int row, int column) const
{
    // There is no bounds check here; readGrouped calls this only with found columns and rows below
    // count.
    const Column& col = columns[size_t(column)];
    const double slot = col.cells[size_t(row)];
    switch (Kind(col.kinds[size_t(row)])) {
    case Number:
        // Seventeen significant digits keep distinct doubles apart: 3 gives "3" and 0.1 gives
        // "0.10000000000000001". A number 3 therefore keys the same as a text "3".
        return QString::number(slot, 'g', 17);
    case Text:
        return col.texts[size_t(slot)];
    case Date:
        // Dates and date-times key as ISO text, so they match text cells spelled the same way.
        return QDate::fromJulianDay(qint64(slot)).toString(Qt::ISODate);
    case DateTime:
        return QDateTime::fromMSecsSinceEpoch(qint64(slot)).toString(Qt::ISODate);
    case Null:
        break;
    }
    // Null parents gather the Null children; no text is a lone NUL.
    return QString(QChar(0));
}
