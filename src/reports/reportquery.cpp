/*
 * Turns the report rows into parameterised SQL for PostgreSQL or SQLite and reads the report
 * through it. The constructor walks the rows once, and each row with a column yields a condition
 * and a description piece. The group row's condition is kept for the groups statement, the others
 * are joined with AND for the rows statement, and the sort row sets the order. run executes the
 * groups statement first, then the rows statement, and files each row under the group whose value
 * matches exactly or, failing that, when case-folded.
 */
#include "reports/reportquery.h"
#include "app/db/database.h"
#include "app/db/enginefunctions.h"
#include "app/util/conversions.h"
#include "app/util/displayformat.h"
#include <QDate>
#include <QHash>
#include <QSqlRecord>

namespace {

// A typed number as the condition reads it, with the text the description shows.
std::pair<double, QString> number(const QString& typed)
{
    // Text that is not numeric compares as 0 and is described as "0", so typing "abc" with >
    // filters on > 0.
    if (!IsNumeric(typed))
        return {0.0, QStringLiteral("0")};
    return {ValOrZero(typed), typed};
}

// Case-insensitive text comparisons, as the lists compare.
QString textCompare(const QString& field, const QString& op, const Database& db)
{
    if (db.isPostgres())
        return QStringLiteral("lower(%1) %2 lower(?)").arg(field, op);
    return QStringLiteral("%1 COLLATE NOCASE %2 ?").arg(field, op);
}

// What text groups by: every letter folded, as the program's own lookups compare.
QString groupKey(const ReportColumn& column, const Database& db)
{
    if (!column.isText())
        return column.field;
    return db.isPostgres() ? QStringLiteral("lower(%1)").arg(column.field)
                           : QStringLiteral("%1 COLLATE %2").arg(column.field, QLatin1String(EngineFunctions::FoldCollation));
}

// The spelling a text group shows: the first in code-point order.
QString groupValue(const ReportColumn& column, const Database& db)
{
    if (!column.isText())
        return column.field;
    // MIN under a binary collation picks the spelling first by code point: of "apple" and "Apple"
    // it shows "Apple".
    return QStringLiteral("MIN(%1 COLLATE %2)").arg(column.field, db.isPostgres() ? QStringLiteral("\"C\"")
                                                                                  : QStringLiteral("BINARY"));
}

// A join of statements with " AND ", binds in the same order.
void append(ReportQuery::Statement& list, const ReportQuery::Statement& condition)
{
    if (condition.isEmpty())
        return;
    // An empty condition adds nothing, and the first one gets no leading AND, so the binds stay
    // aligned one for one with the question marks.
    if (!list.isEmpty())
        list.sql += QStringLiteral(" AND ");
    list.sql += condition.sql;
    list.binds += condition.binds;
}

}

ReportQuery::ReportQuery(const ReportRows& rows, const Database& db)
    : m_rows(rows)
    , m_db(db)
{
    const int group = rows.groupRow();
    // A group row out of range or without a column makes the report ungrouped.
    m_groupRow = group >= 0 && group < ReportRows::Count && rows.row(group).column != 0 ? group : -1;
    for (int i = 0; i < ReportRows::Count; ++i) {
        const ReportRow& r = rows.row(i);
        if (r.column == 0)
            continue;
        const ReportColumn& column = rows.columnOf(i);
        // Description pieces follow row order, the group row's included.
        const Condition c = rowCondition(column, rows.operatorText(i), r.first, r.second, db);
        m_description += c.piece;
        // The group row's condition filters only the groups statement; rows outside it find no
        // bucket in run and are dropped there.
        if (i == m_groupRow)
            m_groupCondition = c.where;
        else
            append(m_where, c.where);
        if (i == rows.sortRow())
            m_sort = &column;
    }
}

const ReportColumn* ReportQuery::groupColumn() const
{
    return m_groupRow >= 0 ? &m_rows.columnOf(m_groupRow) : nullptr;
}

QString ReportQuery::orderExpression(const ReportColumn& column, const Database& db)
{
    // Rows without a value first, as on the file engine, on both engines.
    const QString nullsFirst = QStringLiteral("CASE WHEN %1 IS NULL THEN 0 ELSE 1 END, ").arg(column.field);
    if (!column.isText())
        return nullsFirst + column.field;
    return nullsFirst + (db.isPostgres() ? QStringLiteral("lower(%1), %1").arg(column.field)
                                         : QStringLiteral("%1 COLLATE NOCASE, %1").arg(column.field));
}

QString ReportQuery::groupSpelling(const ReportColumn& column, const Database& db)
{
    if (!column.isText())
        return column.field;
    // Each row gets its group's shown spelling through a window over the folded key, the same
    // value groupsStatement returns for that group.
    return groupValue(column, db) + QStringLiteral(" OVER (PARTITION BY %1)").arg(groupKey(column, db));
}

std::optional<QString> ReportQuery::dateRefusal(const ReportRows& rows)
{
    // Blank text passes, since an empty box is an open bound or no condition; only text that is
    // present and does not read as a date is refused.
    const auto unread = [](const QString& text) { return !text.trimmed().isEmpty() && !dateForm().read(text); };
    for (int i = 0; i < ReportRows::Count; ++i) {
        const ReportRow& r = rows.row(i);
        if (r.column == 0 || !rows.isDateRow(i) || !rows.showsFirst(i))
            continue;
        const bool range = rows.showsSecond(i);
        const QString& caption = rows.columnOf(i).caption;
        // For a range the message names the from box; for a single date it names no particular
        // box.
        if (unread(r.first))
            return QStringLiteral("Please enter a valid date in the %1box of %2.")
                .arg(range ? QStringLiteral("from ") : QString(), caption);
        if (range && unread(r.second))
            return QStringLiteral("Please enter a valid date in the to box of %1.").arg(caption);
    }
    return std::nullopt;
}

ReportQuery::Condition ReportQuery::rowCondition(const ReportColumn& column, const QString& op, const QString& first,
                                                 const QString& second, const Database& db)
{
    Condition c;
    const QString& field = column.field;
    const QString caption = column.caption;
    // No operator, All, or a Null-typed column adds neither a condition nor a description piece.
    if (op.isEmpty() || op == QLatin1String("All") || column.type == ReportColumnType::Null)
        return c;

    if (column.isText()) {
        if (op == QLatin1String("=")) {
            c.where.sql = db.ciEquals(field, first, c.where.binds);
            c.piece = caption + QStringLiteral(" = '") + first + QStringLiteral("'; ");
        } else if (op == QLatin1String("Like")) {
            // Wildcards typed keep their meaning; only the escape character is taken literally.
            QString pattern = first;
            // Example: typing a\b binds %a\\b%, so the backslash matches itself while a typed % or
            // _ stays a wildcard.
            pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
            c.where = {db.ciLike(field), {QLatin1Char('%') + pattern + QLatin1Char('%')}};
            c.piece = caption + QStringLiteral(" Like ") + first + QStringLiteral("; ");
        } else if (op == QLatin1String("From")) {
            // Blank bounds become " " and "Z", and the description shows them that way.
            const QString low = first.trimmed().isEmpty() ? QStringLiteral(" ") : first;
            const QString high = second.trimmed().isEmpty() ? QStringLiteral("Z") : second;
            const QString lowSql = textCompare(field, QStringLiteral(">="), db);
            const QString highSql = textCompare(field, QStringLiteral("<="), db);
            c.where = {QStringLiteral("(%1 AND %2)").arg(lowSql, highSql), {low, high}};
            c.piece = caption + QStringLiteral(" Between '") + low + QStringLiteral("' And '") + high
                    + QStringLiteral("'; ");
        }
        return c;
    }

    if (column.isNumber()) {
        const auto [low, lowText] = number(first);
        if (op == QLatin1String("From")) {
            const auto [high, highText] = number(second);
            c.where = {QStringLiteral("%1 BETWEEN ? AND ?").arg(field), {low, high}};
            c.piece = caption + QStringLiteral(" Between ") + lowText + QStringLiteral(" And ") + highText
                    + QStringLiteral("; ");
        } else {
            // Any other operator is put into the SQL text as given, with the number bound.
            c.where = {QStringLiteral("%1 %2 ?").arg(field, op), {low}};
            c.piece = caption + QLatin1Char(' ') + op + QLatin1Char(' ') + lowText + QStringLiteral("; ");
        }
        return c;
    }

    // Dates: a value that is no date is no condition, or an open bound of a range.
    const std::optional<QDate> from = dateForm().read(first);
    if (op == QLatin1String("From")) {
        const std::optional<QDate> to = dateForm().read(second);
        // An unreadable bound falls back to 1961-01-01 or 2161-01-01, so a readable from date with
        // a blank to date binds that date and 2161-01-01.
        c.where = {QStringLiteral("%1 BETWEEN ? AND ?").arg(field),
                   {from.value_or(QDate(1961, 1, 1)), to.value_or(QDate(2161, 1, 1))}};
        // The bounds of an open range are written whole.
        c.piece = caption + QStringLiteral(" Between ")
                + (from ? DisplayFormat::fixedDay(*from) : QStringLiteral("01/01/1961")) + QStringLiteral(" And ")
                + (to ? DisplayFormat::fixedDay(*to) : QStringLiteral("01/01/2161")) + QStringLiteral("; ");
    } else if (from) {
        c.where = {QStringLiteral("%1 %2 ?").arg(field, op), {*from}};
        c.piece = caption + QLatin1Char(' ') + op + QLatin1Char(' ') + DisplayFormat::fixedDay(*from) + QStringLiteral("; ");
    }
    return c;
}

ReportQuery::Statement ReportQuery::rowsStatement() const
{
    // The binds are those of the joined conditions, in the order their placeholders appear.
    Statement s{QStringLiteral("SELECT * FROM ") + kind().view, m_where.binds};
    if (!m_where.isEmpty())
        s.sql += QStringLiteral(" WHERE ") + m_where.sql;
    if (m_sort)
        s.sql += QStringLiteral(" ORDER BY ") + orderExpression(*m_sort, m_db);
    return s;
}

ReportQuery::Statement ReportQuery::groupsStatement() const
{
    const ReportColumn* group = groupColumn();
    // Without a group row there is no groups statement.
    if (!group)
        return {};
    Statement s{QStringLiteral("SELECT %1 AS %2 FROM %3").arg(groupValue(*group, m_db), group->field, kind().view),
                m_groupCondition.binds};
    if (!m_groupCondition.isEmpty())
        s.sql += QStringLiteral(" WHERE ") + m_groupCondition.sql;
    // The value keeps PostgreSQL's C collation, in which lower() folds ASCII
    // letters and the order is by code point: SQLite's NOCASE order.
    ReportColumn shown = *group;
    // The order is computed on the aggregate itself, so groups sort like rows: nulls first, then
    // by folded spelling.
    shown.field = groupValue(*group, m_db);
    s.sql += QStringLiteral(" GROUP BY %1 ORDER BY %2").arg(groupKey(*group, m_db), orderExpression(shown, m_db));
    return s;
}

std::optional<ReportQuery::Result> ReportQuery::run(Database& db) const
{
    Result result;
    // The group values in order, each with its bucket.
    QHash<QString, int> bucketOf;
    QHash<QString, int> bucketOfFolded;
    // Null gets its own key so that the null group never merges with a text value.
    auto keyOf = [](const QVariant& v) { return v.isNull() ? QStringLiteral("\x01null") : v.toString(); };
    if (grouped()) {
        const Statement parent = groupsStatement();
        auto groups = db.query(parent.sql, parent.binds);
        // A failed groups query returns nullopt before any rows are read.
        if (!groups)
            return std::nullopt;
        while (groups->next()) {
            const QVariant value = groups->value(0);
            bucketOf.insert(keyOf(value), int(result.groups.size()));
            bucketOfFolded.insert(keyOf(value).toCaseFolded(), int(result.groups.size()));
            result.groups.append({value, {}});
        }
    } else {
        // An ungrouped read uses a single bucket with a null value.
        result.groups.append({QVariant(), {}});
    }

    const Statement child = rowsStatement();
    auto rows = db.query(child.sql, child.binds);
    if (!rows)
        return std::nullopt;
    result.columns = rows->record();
    // The group field is found in the rows' record by name.
    const int groupIndex = grouped() ? result.columns.indexOf(groupColumn()->field) : -1;
    while (rows->next()) {
        const QSqlRecord record = rows->record();
        if (groupIndex < 0) {
            result.groups.front().rows.append(record);
            continue;
        }
        // "A" and "a" are one group, listed under one of them.
        const QString key = keyOf(record.value(groupIndex));
        // The exact spelling is tried first, then the case-folded key; a value found by neither
        // has no bucket.
        const int bucket = bucketOf.value(key, bucketOfFolded.value(key.toCaseFolded(), -1));
        if (bucket >= 0)
            result.groups[bucket].rows.append(record);
    }
    return result;
}
