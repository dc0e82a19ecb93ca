/*
 * Measures what a payment's rows apply to each document against the balance that stands open now,
 * for StandingCheck to compare at the save. read() folds the rows into one entry per document kind
 * and key, optionally locks the named documents, then reads each document's balance from its
 * kind's paid view. Because that view already counts this payment as stored, appliedBefore() adds
 * that share back, so the open figure is what this payment may apply. Each item carries ready-made
 * messages for a deleted, overpaid or changed document.
 */
#include "documents/payments/paymentstanding.h"
#include "app/db/database.h"
#include "app/db/rowset.h"
#include "app/util/amountformatter.h"
#include "app/util/numberformats.h"
#include "app/util/conversions.h"
#include "documents/editor/documentbalance.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentkind.h"

namespace {

QString id(const QString& kind, qint32 key)
{
    // The identity of one document across rows, such as "Invoice/12" for kind Invoice and key 12.
    return kind + QLatin1Char('/') + QString::number(key);
}

QString caption(const QString& kind, const QString& number)
{
    const DocumentKind* k = DocumentKinds::applied(kind);
    // Falls back to the raw kind when the kinds table has no caption for it; the number is
    // trimmed.
    return QStringLiteral("%1 %2").arg(k ? k->caption : kind, number.trimmed());
}

QString money(double v, const NumberFormats& formats)
{
    return AmountFormatter::text(v, formats.amountFormat());
}

// What the payment, as stored, applies to the document: the paid view
// counts it. Before the save that is the stored payment (replaced by the
// save); inside the transaction, after the writes, the rows just written.
double appliedBefore(DocumentEditor& payment, bool written, const QString& kind, qint32 key)
{
    Database& db = payment.database();
    QVariant number;
    // After the writes the editor's own number is the one stored; before them, a new payment has
    // nothing stored and yields 0.
    if (written)
        number = payment.number();
    else if (!payment.isNew())
        number = db.scalar(QStringLiteral("SELECT PaymentNomer FROM %1 WHERE PaymentKey = ?").arg(payment.kind().headerTable),
                           {payment.key()});
    if (number.isNull())
        return 0;
    QVariantList binds{key, kind};
    // The number is matched case-insensitively through ciEquals, which also adds its bind after
    // the key and kind.
    const QString sql = QStringLiteral("SELECT SUM(PaidAmount) FROM %1 WHERE InvKey = ? AND Payment = ? AND ")
                            .arg(payment.kind().lineTable)
        + db.ciEquals(QStringLiteral("PaymentNomer"), number.toString(), binds);
    return db.scalar(sql, binds, 0).toDouble();
}
}

bool PaymentStanding::read(DocumentEditor& payment, bool lock, QList<StandingCheck::Item>* items)
{
    struct Applied {
        QString kind, number;
        qint32 key = 0;
        double sum = 0;
    };
    QList<Applied> applied;
    const NumberFormats formats = payment.formats();
    RowSet& rows = payment.lines();
    const int keyField = rows.fieldIndex(QStringLiteral("InvKey"));
    const int kindField = rows.fieldIndex(QStringLiteral("Payment"));
    const int numberField = rows.fieldIndex(QStringLiteral("InvNomer"));
    const int paidField = rows.fieldIndex(QStringLiteral("PaidAmount"));
    QMap<QString, int> at;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QVariant key = rows.value(row, keyField);
        // Rows without a positive document key, such as a row not yet tied to a document, are left
        // out.
        if (key.isNull() || ToDouble(key) <= 0)
            continue;
        Applied a{rows.value(row, kindField).toString().trimmed(), rows.value(row, numberField).toString(),
                  static_cast<qint32>(ToDouble(key))};
        // A blank paid cell counts as zero, and each amount is rounded by the money format before
        // it is summed.
        const double paid = formats.money(ToDouble(BlankToZero(rows.value(row, paidField))));
        const QString k = id(a.kind, a.key);
        // Rows of one document add into one entry, kept in the order first seen: rows of
        // Invoice/12 paying 30 and 20 give one item taking 50.
        if (!at.contains(k)) {
            at.insert(k, static_cast<int>(applied.size()));
            applied << a;
        }
        applied[at[k]].sum += paid;
    }

    Database& db = payment.database();
    // Waits while another user's delete or payment holds a document; one deleted meanwhile is then missing.
    if (lock && !DocumentBalance::lock(db, DocumentBalance::named(rows)))
        return false;
    for (const Applied& a : applied) {
        const DocumentKind* k = DocumentKinds::applied(a.kind);
        // A kind the kinds table doesn't know gives no item at all.
        if (!k)
            continue;
        // Table, view and column names come from the kinds table only.
        auto q = db.query(QStringLiteral("SELECT BalanceDue FROM %1 WHERE InvKey = ?").arg(k->paidView), {a.key});
        // A failed query stops the read at once; the items gathered so far stay in the list.
        if (!q)
            return false;
        StandingCheck::Item item;
        item.id = id(a.kind, a.key);
        item.taken = formats.money(a.sum);
        if (q->next())
            item.open = formats.money(ToDouble(BlankToZero(q->value(0)))
                                      + appliedBefore(payment, lock, a.kind, a.key));
        const QString name = caption(a.kind, a.number);
        item.deleted = QStringLiteral("%1 was deleted by another user since this payment was opened. "
                                      "Delete its row before you save.")
                           .arg(name);
        item.over = QStringLiteral("%1 has %2 open now, and this payment applies %3 to it. Save anyway?")
                        .arg(name, money(item.open.value_or(0), formats), money(item.taken, formats));
        item.changed = QStringLiteral("%1 has %2 open now: another user changed it while you were asked. "
                                      "Save again to be asked about the new figure.")
                           .arg(name, money(item.open.value_or(0), formats));
        *items << item;
    }
    // The read succeeds only when the database recorded no errors along the way.
    return db.errors().isEmpty();
}
