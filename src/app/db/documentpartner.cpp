/*
 * Looks up the party key of a stored document. The kind picks one of six fixed SELECT statements,
 * the record key is bound to it, and the first column of the first row comes back as a 32-bit key,
 * or -1 otherwise.
 */
#include "app/db/documentpartner.h"
#include "app/db/database.h"
#include <limits>

namespace DocumentPartner {

qint32 GetDocumentPartner(Database& db, const QString& kind, qint32 recordKey)
{
    static const struct {
        const char* kind;
        const char* sql;
    } queries[] = {
        {"Invoice", "Select Customer From Invoice where InvKey=?"},
        {"SOrder", "Select Customer From SOrder where InvKey=?"},
        {"POrder", "Select Vendor AS Customer From POrder where POrdKey=?"},
        {"Receiver", "Select Vendor AS Customer From Receiver where ReceiverKey=?"},
        {"Payment", "Select Customer From Payment where PaymentKey=?"},
        {"PaymentVen", "Select Customer From PaymentVen where PaymentKey=?"},
    };
    const char* sql = nullptr;
    // Exact, case-sensitive match on the kind.
    for (const auto& q : queries)
        if (kind == QLatin1String(q.kind))
            sql = q.sql;
    if (!sql)
        return -1;
    DbQuery q = db.query(QString::fromLatin1(sql), {recordKey});
    if (!q || !q->next())
        return -1;
    const QVariant v = q->value(0);
    if (v.isNull())
        return -1;
    bool ok = false;
    const qlonglong partner = v.toLongLong(&ok);
    // The value is read as 64 bits and must fit in qint32, so 3000000000 gives -1.
    if (!ok || partner < std::numeric_limits<qint32>::min() || partner > std::numeric_limits<qint32>::max())
        return -1;
    return qint32(partner);
}

}
