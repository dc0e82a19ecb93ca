/*
 * Reads and writes one column of LastNum's single row, and proposes numbers for new records. Only
 * the nine listed names ever reach the SQL text: canonical maps any spelling, without regard to
 * case, to the listed one, and returns empty for anything else. startNew reads the stored value
 * and steps with NextNumber past taken numbers. saved writes the number inside the save's
 * transaction, and clears m_pending only once that transaction commits.
 */
#include "app/db/lastnumber.h"
#include "app/db/database.h"
#include "app/db/nextnumber.h"
#include <QSet>
#include <QStringList>

namespace {

const QStringList& lastNumColumns()
{
    static const QStringList columns = {
        QStringLiteral("CustomNomer"),   QStringLiteral("VendorNomer"),   QStringLiteral("ProductCode"),
        QStringLiteral("POrdNomer"),     QStringLiteral("ReceiverNomer"), QStringLiteral("SordNomer"),
        QStringLiteral("InvNomer"),      QStringLiteral("PaymentNomer"),  QStringLiteral("PayVenNomer"),
    };
    return columns;
}

// The catalogue's spelling of a LastNum column, or "" for any other name;
// only these names ever reach the SQL text.
QString canonical(const QString& column)
{
    for (const QString& c : lastNumColumns())
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

}

// An unknown column leaves m_column empty, so isValid is false and startNew never arms the
// write-back.
LastNumber::LastNumber(const QString& column)
    : m_column(canonical(column))
    , m_alive(std::make_shared<int>(0))
{
}

LastNumber::~LastNumber() = default;

QString LastNumber::columnOfKind(const QString& kind)
{
    static const struct {
        const char* kind;
        const char* column;
    } kinds[] = {
        {"Invoice", "InvNomer"},         {"Order", "SordNomer"},          {"POrder", "POrdNomer"},
        {"Receiver", "ReceiverNomer"},   {"Payment", "PaymentNomer"},     {"PaymentVen", "PayVenNomer"},
        {"Customer", "CustomNomer"},     {"Vendor", "VendorNomer"},       {"Product", "ProductCode"},
    };
    // The kind word must match exactly, case included: "invoice" yields an empty column.
    for (const auto& k : kinds)
        if (kind == QLatin1String(k.kind))
            return QString::fromLatin1(k.column);
    return {};
}

bool LastNumber::isColumn(const QString& column)
{
    return !canonical(column).isEmpty();
}

bool LastNumber::read(Database& db, const QString& column, QVariant* value)
{
    const QString c = canonical(column);
    *value = QVariant();
    // value is cleared before this check, so every false return leaves it Null rather than holding
    // an older value.
    if (c.isEmpty())
        return false;
    auto q = db.query(QStringLiteral("SELECT %1 FROM LastNum").arg(c));
    if (!q || !q->next())
        return false;
    *value = q->value(0);
    return true;
}

bool LastNumber::write(Database& db, const QString& column, const QString& number)
{
    const QString c = canonical(column);
    if (c.isEmpty()) {
        db.addError(QString(), QStringLiteral("LastNum has no column %1.").arg(column));
        return false;
    }
    Transaction tx(db);
    if (!tx.started())
        return false;
    // COUNT(*) chooses between INSERT and UPDATE, because an UPDATE on the empty table would
    // change no row. An invalid result means the query failed.
    const QVariant rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM LastNum"));
    if (!rows.isValid())
        return false;
    const QString sql = rows.toInt() == 0 ? QStringLiteral("INSERT INTO LastNum (%1) VALUES (?)").arg(c)
                                          : QStringLiteral("UPDATE LastNum SET %1 = ?").arg(c);
    if (!db.exec(sql, {number}))
        return false;
    return tx.commit();
}

QString LastNumber::startNew(Database& db, const Taken& taken)
{
    m_pending = isValid();
    QVariant last;
    // With no LastNum row, or a failed read, the proposal starts at "1".
    QString proposal = read(db, m_column, &last) ? NextNumber(last) : QStringLiteral("1");
    if (!taken)
        return proposal;
    // The one-character step walks past "Z" into "a", the twin of a stored
    // "A" to a case-blind lookup; past "}" it starts again at "0".
    QSet<QString> seen;
    // seen catches a cycle: when NextNumber leads back to a number already tried, the loop stops
    // at once with an empty proposal instead of spending the remaining steps.
    for (int step = 0; step < MaxProposalSteps; ++step) {
        if (!taken(proposal))
            return proposal;
        seen.insert(proposal);
        proposal = NextNumber(proposal);
        if (seen.contains(proposal))
            break;
    }
    return {};
}

bool LastNumber::saved(Database& db, const QString& number)
{
    // An existing record, or a column that was refused, writes nothing and counts as success.
    if (!m_pending)
        return true;
    if (!write(db, m_column, number))
        return false;
    // A weak copy of m_alive is kept: if this LastNumber is destroyed before the commit, lock()
    // yields null and the callback leaves this alone.
    std::weak_ptr<int> alive = m_alive;
    db.afterCommit([this, alive] {
        if (alive.lock())
            m_pending = false;
    });
    return true;
}
