/*
 * Builds the SQL text and bind values for one list: the select list comes from the view's columns,
 * the WHERE clause from either the party restriction or the filter terms, and ORDER BY from the
 * sort column with the key as tie-breaker. where() both writes the clause and appends its values,
 * so binds() and every statement builder take the same values in the same order. sortsByFigure and
 * firstScreenByKeys tell callers which source and which first-screen path fit the current sort.
 * PostgreSQL and SQLite differ here in case folding, LIKE and the placement of nulls.
 */
#include "lists/listquery.h"
#include "app/db/enginefunctions.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include "lists/listkind.h"
#include <QStringList>

// The columns and the key's position are looked up once here; every later call indexes m_columns
// by them.
ListQuery::ListQuery(const ListKind& kind, DbEngine engine)
    : m_kind(&kind)
    , m_engine(engine)
    , m_columns(ViewColumns::of(kind.view))
    , m_keyIndex(ViewColumns::indexOf(m_columns, kind.keyColumn))
{
}

void ListQuery::setSort(int column, bool descending)
{
    // A position outside the view falls back to -1, key order; for example column 9 on a
    // five-column view sorts by the key. The direction is stored either way, but orderBy applies
    // it only when m_sort is 0 or more.
    m_sort = column >= 0 && column < m_columns.size() ? column : -1;
    m_descending = descending;
}

bool ListQuery::isValid(QString* why) const
{
    // A party restriction replaces the filter, and where() never reads the terms then, so they
    // need no check.
    if (m_party >= 1)
        return true;
    for (const ListFilterTerm& t : m_filter.terms) {
        // This is the same lookup where() makes; where() just skips a term whose column is
        // missing, so this check is how the caller learns of it.
        if (ViewColumns::indexOf(m_columns, t.column) < 0) {
            if (why)
                *why = QStringLiteral("The list %1 has no column %2.").arg(m_kind->view, t.column);
            return false;
        }
    }
    return true;
}

QString ListQuery::selectList() const
{
    QStringList names;
    for (const ViewColumn& c : m_columns)
        names << c.name;
    return names.join(QStringLiteral(", "));
}

// The form the case-insensitive indexes have, so a text sort or compare can use them.
QString ListQuery::textExpr(const QString& column) const
{
    // For example a column Name becomes lower(Name) on PostgreSQL and Name COLLATE NOCASE on
    // SQLite.
    return m_engine == DbEngine::Postgres ? QStringLiteral("lower(%1)").arg(column)
                                          : column + QStringLiteral(" COLLATE NOCASE");
}

QString ListQuery::where(QVariantList* binds) const
{
    QStringList parts;
    // Each "?" added to parts is matched by a value pushed onto binds in the same branch, so
    // placeholders and values stay in step; the card branch adds two parts but only one "?".
    if (m_party >= 1) {
        // Card lists show only the party's open balance; document lists its documents.
        if (m_kind->isCard())
            parts << QStringLiteral("BalanceDue > 0") << m_kind->keyColumn + QStringLiteral(" = ?");
        else
            parts << QStringLiteral("Customer = ?");
        *binds << m_party;
    } else {
        // Indexed by the Op value cast to int, so the comparison Op values must follow this order;
        // Like is handled before the table is read.
        static const char* const ops[] = {"=", "<>", "<", ">", "<=", ">="};
        for (const ListFilterTerm& t : m_filter.terms) {
            const int i = ViewColumns::indexOf(m_columns, t.column);
            if (i < 0)
                continue;
            const ViewColumn& c = m_columns[i];
            // Backslash is the escape, so a pattern can match a literal % or _; PostgreSQL needs
            // ILIKE for the case-insensitive match that SQLite's LIKE gives ASCII text by default.
            if (t.op == ListFilterTerm::Op::Like) {
                parts << (m_engine == DbEngine::Postgres ? QStringLiteral("%1 ILIKE ? ESCAPE '\\'")
                                                         : QStringLiteral("%1 LIKE ? ESCAPE '\\'"))
                             .arg(c.name);
            } else {
                const QString op = QString::fromLatin1(ops[static_cast<int>(t.op)]);
                // Numbers and dates compare as they are; text compares case-folded, on PostgreSQL
                // by lowering both sides, on SQLite by the engine's fold collation.
                if (!c.isText())
                    parts << QStringLiteral("%1 %2 ?").arg(c.name, op);
                else if (m_engine == DbEngine::Postgres)
                    parts << QStringLiteral("lower(%1) %2 lower(?)").arg(c.name, op);
                else
                    parts << QStringLiteral("%1 %2 ? COLLATE %3")
                                 .arg(c.name, op, QLatin1String(EngineFunctions::FoldCollation));
            }
            *binds << t.value;
        }
    }
    // No conditions give an empty string, so it can stand between FROM and ORDER BY either way;
    // two terms give " WHERE A = ? AND B > ?".
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QString ListQuery::orderBy() const
{
    const QString& key = m_kind->keyColumn;
    // Sorting by the key column itself, or by nothing, orders by the key alone.
    if (m_sort < 0 || m_sort == m_keyIndex)
        return QStringLiteral(" ORDER BY ") + key + (m_sort >= 0 && m_descending ? QStringLiteral(" DESC") : QString());
    const ViewColumn& c = m_columns[m_sort];
    const QString expr = c.isText() ? textExpr(c.name) : c.name;
    // The key breaks ties in the sort's own direction: an index on the
    // column (and the key) is then walked one way, never sorted afresh.
    const QString direction = m_descending ? QStringLiteral(" DESC") : QString();
    // Empty values come first going up, as SQLite orders them; PostgreSQL's
    // sort indexes hold them in that order too.
    QString nulls;
    if (m_engine == DbEngine::Postgres)
        nulls = m_descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
    // For example a descending sort on a text column Name under PostgreSQL gives " ORDER BY
    // lower(Name) DESC NULLS LAST, key DESC".
    return QStringLiteral(" ORDER BY %1%2%3, %4%2").arg(expr, direction, nulls, key);
}

QVariantList ListQuery::binds() const
{
    // where() runs here only for its values; the clause text is dropped.
    QVariantList b;
    where(&b);
    return b;
}

bool ListQuery::sortsByFigure() const
{
    // A summed column switches the row source to the grouped form (see source()).
    return m_sort >= 0 && m_columns[m_sort].isSum();
}

bool ListQuery::firstScreenByKeys() const
{
    // No sort, key order and sorts by a figure never take the keys-first path.
    if (m_sort < 0 || m_sort == m_keyIndex || sortsByFigure())
        return false;
    // The list's own table holds the column: its sort index serves the order.
    const QString& source = m_columns[m_sort].source;
    // Sources read "table.column"; a sort column from a table other than the key's always takes
    // the keys-first path.
    const QString table = source.section(QLatin1Char('.'), 0, 0);
    if (table.compare(m_columns[m_keyIndex].source.section(QLatin1Char('.'), 0, 0), Qt::CaseInsensitive) != 0)
        return true;
    const QString column = source.section(QLatin1Char('.'), 1);
    // Only an index without a WHERE part whose first column is the sort column counts; an index on
    // (CompanyName, CustomNomer) serves a CompanyName sort.
    for (const IndexDef& ix : SchemaCatalogue::get().indexes()) {
        if (ix.where.isEmpty() && ix.table.compare(table, Qt::CaseInsensitive) == 0
            && ix.columns.first().compare(column, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

QString ListQuery::source() const
{
    if (sortsByFigure()) {
        // An empty grouped form falls back to the plain view.
        const QString grouped = ViewDefinitions::groupedSelect(m_kind->view, m_engine);
        if (!grouped.isEmpty())
            return QStringLiteral("(%1) v").arg(grouped);
    }
    return m_kind->view;
}

QString ListQuery::pageSql(int limit) const
{
    // The full ordered statement cut by LIMIT; a limit of 50 appends " LIMIT 50".
    return allRowsSql() + QStringLiteral(" LIMIT %1").arg(limit);
}

QString ListQuery::firstKeysSql(int limit) const
{
    return keysSql() + QStringLiteral(" LIMIT %1").arg(limit);
}

QString ListQuery::allRowsSql() const
{
    QVariantList b;
    // The values are collected only so where() can run; callers take them from binds().
    return QStringLiteral("SELECT %1 FROM %2%3%4").arg(selectList(), source(), where(&b), orderBy());
}

QString ListQuery::keysSql() const
{
    QVariantList b;
    return QStringLiteral("SELECT %1 FROM %2%3%4").arg(m_kind->keyColumn, source(), where(&b), orderBy());
}

QString ListQuery::rowsByKeysSql(int count) const
{
    // One placeholder per key, so a count of 3 gives "IN (?,?,?)"; this always reads the plain
    // view and has no ORDER BY.
    QStringList marks;
    marks.reserve(count);
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
        .arg(selectList(), m_kind->view, m_kind->keyColumn, marks.join(QLatin1Char(',')));
}
