/*
 * Keeps the number and name boxes of a document's party in step with the header's party key
 * column. load() reads the party by the key the header holds; pick() takes a key from the card
 * picker, and typed() looks up the trimmed number box text with case ignored. Both of these write
 * the key and the policy's copied columns into the header. Every party row comes through
 * QueryRow::first, which keys its columns by lower-case name, so each configured column name is
 * lowered before it is looked up.
 */
#include "documents/editor/partychooser.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/util/conversions.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/documentservices.h"
#include "documents/editor/queryrow.h"
#include "documents/editor/headerbinder.h"

namespace {

// Passes the value through BlankToSpace and returns it as text; every box value and every copied
// header column goes through it.
QString spaced(const QVariant& v)
{
    return BlankToSpace(v).toString();
}

}

PartyChooser::PartyChooser(const PartyTable& table, HeaderBinder& header, QString partyColumn, Database& db,
                           DocumentServices& services, PartyPolicy policy)
    : m_table(table)
    , m_header(header)
    , m_partyColumn(std::move(partyColumn))
    , m_db(db)
    , m_services(services)
    , m_policy(std::move(policy))
{
}

QVariantMap PartyChooser::partyByKey(qint32 key)
{
    // The table and key column are spliced into the SQL text and only the key is bound. The result
    // is an empty map when no row has that key or the query fails.
    return QueryRow::first(m_db.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(m_table.table, m_table.keyColumn),
                               {key}));
}

void PartyChooser::load()
{
    const QVariantMap party = partyByKey(m_header.column(m_partyColumn).toInt());
    // When no party is found (key 0, -1 or deleted), the name box becomes one blank and the number
    // box keeps whatever it held.
    if (party.isEmpty()) {
        m_name = QStringLiteral(" ");
        return;
    }
    m_number = spaced(party.value(m_table.numberColumn.toLower()));
    m_name = spaced(party.value(m_table.nameColumn.toLower()));
}

bool PartyChooser::pick()
{
    // The picker opens on the header's current party. A key of 0 or less means nothing was chosen,
    // and the header is left untouched.
    const qint32 key = m_services.pickCard(m_table.word, m_header.column(m_partyColumn).toInt());
    if (key <= 0)
        return false;
    const QVariantMap party = partyByKey(key);
    if (party.isEmpty())
        return false;
    // A party on hold is still chosen; the message only warns.
    if (party.value(QStringLiteral("hold")).toInt() != 0)
        messages().info(m_table.holdMessage);
    m_header.setColumn(m_partyColumn, key);
    for (const auto& [from, to] : m_policy.pickedCopy)
        m_header.setColumn(to, spaced(party.value(from.toLower())));
    // An empty commentsFlag turns this copy off. Otherwise the party's own flag column decides: a
    // value of 1 there copies its comments into the header's Comments column.
    if (!m_policy.commentsFlag.isEmpty() && party.value(m_policy.commentsFlag.toLower()).toInt() != 0)
        m_header.setColumn(QStringLiteral("Comments"), spaced(party.value(QStringLiteral("comments"))));
    m_number = spaced(party.value(m_table.numberColumn.toLower()));
    m_name = spaced(party.value(m_table.nameColumn.toLower()));
    return true;
}

bool PartyChooser::typed()
{
    const QString text = m_number.trimmed();
    if (text.isEmpty())
        return false;
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE ").arg(m_table.table) + m_db.ciEquals(m_table.numberColumn, text, binds);
    const QVariantMap party = QueryRow::first(m_db.query(sql, binds));
    // For an unknown number, the header's party becomes -1 and the listed columns become one
    // blank. It still reports a change, so the caller refreshes.
    if (party.isEmpty()) {
        m_header.setColumn(m_partyColumn, -1);
        for (const QString& c : m_policy.typedNotFoundBlank)
            m_header.setColumn(c, QStringLiteral(" "));
        m_number = QStringLiteral(" ");
        m_name = QStringLiteral(" ");
        return true;
    }
    // The number box keeps the text as the user typed it; only the name box is refilled.
    m_header.setColumn(m_partyColumn, party.value(m_table.keyColumn.toLower()).toInt());
    for (const auto& [from, to] : m_policy.typedCopy)
        m_header.setColumn(to, spaced(party.value(from.toLower())));
    m_name = spaced(party.value(m_table.nameColumn.toLower()));
    return true;
}
