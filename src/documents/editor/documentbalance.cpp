/*
 * Keeps each document's stored BalanceDue in step with what payments apply to it. named() gathers
 * the documents that payment rows point to, from rows in memory or from a stored payment.
 * ordered() sorts the documents and removes duplicates, giving one fixed order. lock() takes the
 * header row locks in that order, and refresh() locks and then rewrites each balance as Total less
 * the summed payments.
 */
#include "documents/editor/documentbalance.h"
#include "app/db/database.h"
#include "app/db/rowlock.h"
#include "app/db/rowset.h"
#include "app/util/numberformats.h"
#include "app/util/conversions.h"
#include "documents/editor/documentkind.h"
#include <algorithm>

namespace {

using Document = DocumentBalance::Document;

// A null, zero or negative key names no document, and a kind that DocumentKinds::applied does not
// recognise is dropped; the key is cut to a qint32, so 12.0 becomes 12.
void add(QList<Document>& out, const QVariant& rowKind, const QVariant& key)
{
    if (key.isNull() || ToDouble(key) <= 0)
        return;
    if (const DocumentKind* kind = DocumentKinds::applied(rowKind.toString().trimmed()))
        out.append({kind, static_cast<qint32>(ToDouble(key))});
}

// Each document once, in the one order every saver locks in.
QList<Document> ordered(QList<Document> documents)
{
    // Sorts by header table and then by key; std::unique removes only neighbouring duplicates, and
    // the sort places every duplicate next to its match.
    const auto before = [](const Document& a, const Document& b) {
        return a.kind->headerTable != b.kind->headerTable ? a.kind->headerTable < b.kind->headerTable : a.key < b.key;
    };
    std::sort(documents.begin(), documents.end(), before);
    const auto same = [](const Document& a, const Document& b) {
        return a.kind->headerTable == b.kind->headerTable && a.key == b.key;
    };
    documents.erase(std::unique(documents.begin(), documents.end(), same), documents.end());
    return documents;
}

}

QList<DocumentBalance::Document> DocumentBalance::named(const RowSet& rows)
{
    QList<Document> out;
    const int kindField = rows.fieldIndex(QStringLiteral("Payment"));
    const int keyField = rows.fieldIndex(QStringLiteral("InvKey"));
    for (int row = 0; row < rows.rowCount(); ++row)
        add(out, rows.value(row, kindField), rows.value(row, keyField));
    return out;
}

std::optional<QList<DocumentBalance::Document>> DocumentBalance::named(Database& db, const QString& lineTable,
                                                                        const QString& number)
{
    // The line table name is written into the SQL text, while the payment number is bound as a
    // parameter.
    auto q = db.query(QStringLiteral("SELECT Payment, InvKey FROM %1 WHERE PaymentNomer = ?").arg(lineTable), {number});
    // A failed query gives nullopt, as distinct from an empty list for a payment that has no
    // applied rows.
    if (!q)
        return std::nullopt;
    QList<Document> out;
    while (q->next())
        add(out, q->value(0), q->value(1));
    return out;
}

bool DocumentBalance::lock(Database& db, const QList<Document>& documents)
{
    // Locking stops at the first lock that fails.
    for (const Document& d : ordered(documents))
        if (!RowLock::take(db, d.kind->headerTable, d.kind->keyColumn, d.key))
            return false;
    return true;
}

bool DocumentBalance::refresh(Database& db, const NumberFormats& formats, const QList<Document>& documents)
{
    if (!lock(db, documents))
        return false;
    for (const Document& d : ordered(documents)) {
        // What the paid views sum, read from the tables: the kind compared
        // exactly, as the views compare it. Names come from the kinds table only.
        const DocumentKind* payments =
            DocumentKinds::find(d.kind->party == &DocumentKinds::vendors() ? QStringLiteral("PaymentVen")
                                                                            : QStringLiteral("Payment"));
        auto q = db.query(QStringLiteral("SELECT h.Total, (SELECT SUM(x.PaidAmount) FROM %3 x WHERE x.InvKey = h.%2 "
                                         "AND x.Payment = ? AND x.Payment || '' = ?) FROM %1 h WHERE h.%2 = ?")
                              .arg(d.kind->headerTable, d.kind->keyColumn, payments->lineTable),
                          {d.kind->appliedKind, d.kind->appliedKind, d.key});
        if (!q)
            return false;
        // A header row that is no longer there is skipped and leaves the other documents
        // unaffected.
        if (!q->next())
            continue;
        const double balance = formats.balanceDue(q->value(0), q->value(1));
        // The read is released before the UPDATE runs on the same database.
        q.reset();
        if (!db.exec(QStringLiteral("UPDATE %1 SET BalanceDue = ? WHERE %2 = ?").arg(d.kind->headerTable, d.kind->keyColumn),
                     {balance, d.key}))
            return false;
    }
    return true;
}
