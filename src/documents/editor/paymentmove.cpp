/*
 * Moves an order's payment detail rows onto the invoice or receiving list saved from it, as a save
 * step with two phases. step() reads the header through documentOf and calls ask() before the
 * transaction. A non-empty answer becomes a write closure that runs inside the save's transaction
 * and calls write(), which reads the header again. Both phases re-read the rows through
 * orderPayments, so write() moves only rows still attached to the order. After the updates, the
 * balances of both the order and the document are refreshed.
 */
#include "documents/editor/paymentmove.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/util/conversions.h"
#include "app/db/connectionerrors.h"
#include "documents/editor/documentbalance.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentkind.h"
#include <QSqlQuery>

namespace {
// Sale-order targets use the customer payment table; every other target uses the vendor table.
QString detailTable(PaymentTransfer::Target target)
{
    return target == PaymentTransfer::Target::InvoiceFromOrder ? QStringLiteral("PaymentDetail")
                                                               : QStringLiteral("PaymentDetailVen");
}

PaymentMove::Document documentOf(DocumentEditor& e, PaymentTransfer::Target target)
{
    const bool invoice = target == PaymentTransfer::Target::InvoiceFromOrder;
    RowSet& h = e.header();
    PaymentMove::Document doc;
    // A missing header value gives 0 or an empty string, and ask() treats a key of 0 as no order.
    doc.orderKey = h.value(invoice ? QStringLiteral("OrdKey") : QStringLiteral("POrdKey")).toInt();
    doc.orderNumbers = h.value(invoice ? QStringLiteral("OrdNomer") : QStringLiteral("POrdNomer")).toString();
    doc.key = h.value(e.kind().keyColumn).toInt();
    doc.number = e.number().trimmed();
    doc.date = h.value(QStringLiteral("Date")).toDate();
    // A blank BalanceDue counts as zero.
    doc.balanceDue = ToDouble(BlankToZero(h.value(QStringLiteral("BalanceDue"))));
    return doc;
}

// The order's payment rows in the order they move: key and paid amount.
std::optional<QList<std::pair<qint32, QVariant>>> orderPayments(Database& db, PaymentTransfer::Target target,
                                                                qint32 orderKey, QStringList* numbers = nullptr)
{
    // Sorting by PayDetKey keeps the same row order in ask() and write(), so the balances computed
    // in write() follow key order.
    auto q = db.query(QStringLiteral("SELECT PayDetKey, PaymentNomer, PaidAmount FROM %1 WHERE Payment = ? AND InvKey = ? "
                                     "ORDER BY PayDetKey")
                          .arg(detailTable(target)),
                      {PaymentTransfer::oldKind(target), orderKey});
    // A failed query gives nullopt, which is kept apart from an empty list meaning the order has
    // no payments.
    if (!q)
        return std::nullopt;
    QList<std::pair<qint32, QVariant>> rows;
    while (q->next()) {
        // The paid amount stays a QVariant so that a NULL reaches write() unchanged.
        rows.append({q->value(0).toInt(), q->value(2)});
        if (numbers)
            *numbers << q->value(1).toString();
    }
    return rows;
}
}

std::optional<QList<qint32>> PaymentMove::ask(Database& db, PaymentTransfer::Target target, const Document& doc)
{
    // A document not made from an order has nothing to move.
    if (doc.orderKey <= 0)
        return QList<qint32>();
    QStringList numbers;
    const auto rows = orderPayments(db, target, doc.orderKey, &numbers);
    if (!rows)
        return std::nullopt;
    if (rows->isEmpty())
        return QList<qint32>();
    MessageRequest ask;
    ask.text = PaymentTransfer::question(target, numbers, doc.orderNumbers, doc.number);
    ask.title = PaymentTransfer::questionTitle();
    ask.buttons = MsgButtons::YesNo;
    ask.icon = MsgIcon::Question;
    ask.defaultButton = MsgResult::No;
    ask.helpContext = 1000;
    // Any answer but Yes moves nothing, including closing the box, and the save still goes on.
    if (messages().show(ask) != MsgResult::Yes)
        return QList<qint32>();
    QList<qint32> keys;
    for (const auto& row : *rows)
        keys << row.first;
    return keys;
}

bool PaymentMove::write(Database& db, const NumberFormats& formats, PaymentTransfer::Target target,
                        const QList<qint32>& asked, const Document& doc)
{
    const auto rows = orderPayments(db, target, doc.orderKey);
    if (!rows)
        return false;
    QList<qint32> keys;
    QList<std::optional<double>> paid;
    // Asked keys that no longer pay the order are dropped. For example, if the user was asked
    // about {5, 7} and row 7 was moved elsewhere in the meantime, only 5 is updated.
    for (const auto& [key, amount] : *rows) {
        if (!asked.contains(key))
            continue;
        keys << key;
        // A NULL paid amount is passed as nullopt rather than zero, so PaymentTransfer::balances
        // can tell the two apart.
        paid << (amount.isNull() ? std::nullopt : std::optional<double>(amount.toDouble()));
    }
    const QList<double> balances = PaymentTransfer::balances(doc.balanceDue, paid);
    bool ok = true;
    // The loop stops at the first failed update, skips the remaining rows and returns false to the
    // caller.
    for (int i = 0; ok && i < keys.size(); ++i) {
        ok = db.exec(QStringLiteral("UPDATE %1 SET Payment = ?, InvKey = ?, InvNomer = ?, Date = ?, BalanceDue = ? "
                                    "WHERE PayDetKey = ?")
                         .arg(detailTable(target)),
                     {PaymentTransfer::newKind(target), doc.key, doc.number, doc.date, balances[i], keys[i]});
    }
    // The order owes again what the moved payments paid; the document that much less.
    const DocumentKind* order = DocumentKinds::applied(PaymentTransfer::oldKind(target));
    const DocumentKind* document = DocumentKinds::applied(PaymentTransfer::newKind(target));
    // If either kind is unknown, this returns false without refreshing; the refresh is also
    // skipped when an update failed.
    return ok && order && document && DocumentBalance::refresh(db, formats, {{order, doc.orderKey}, {document, doc.key}});
}

EditorConfig::SaveStep PaymentMove::step(PaymentTransfer::Target target)
{
    // Returning nullopt stops the save because the read failed. An empty Write lets the save go on
    // with nothing extra to write.
    return {[target](DocumentEditor& e) -> std::optional<EditorConfig::SaveStep::Write> {
        const auto keys = ask(e.database(), target, documentOf(e, target));
        if (!keys)
            return std::nullopt;
        if (keys->isEmpty())
            return EditorConfig::SaveStep::Write();
        // The document's key and balance as its save stores them.
        return [target, asked = *keys](DocumentEditor& saved) {
            // documentOf runs again on the saved editor, so the key and balance are the ones the
            // save stores.
            return write(saved.database(), saved.formats(), target, asked, documentOf(saved, target));
        };
    }};
}
