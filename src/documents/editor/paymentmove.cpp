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
const char* detailTable(PaymentTransfer::Target target)
{
    return target == PaymentTransfer::Target::InvoiceFromOrder ? "PaymentDetail" : "PaymentDetailVen";
}

PaymentMove::Document savedDocument(DocumentEditor& e, PaymentTransfer::Target target)
{
    const bool invoice = target == PaymentTransfer::Target::InvoiceFromOrder;
    RowSet& h = e.header();
    PaymentMove::Document doc;
    doc.orderKey = h.value(invoice ? QStringLiteral("OrdKey") : QStringLiteral("POrdKey")).toInt();
    doc.orderNumbers = h.value(invoice ? QStringLiteral("OrdNomer") : QStringLiteral("POrdNomer")).toString();
    doc.key = e.key();
    doc.number = e.number().trimmed();
    doc.date = h.value(QStringLiteral("Date")).toDate();
    doc.balanceDue = ToDouble(BlankToZero(h.value(QStringLiteral("BalanceDue"))));
    return doc;
}
}

bool PaymentMove::run(Database& db, const NumberFormats& formats, PaymentTransfer::Target target, const Document& doc)
{
    if (doc.orderKey <= 0)
        return true;
    const QString table = QLatin1String(detailTable(target));
    auto q = db.query(QStringLiteral("SELECT PayDetKey, PaymentNomer, PaidAmount FROM %1 WHERE Payment = ? AND InvKey = ? "
                                     "ORDER BY PayDetKey")
                          .arg(table),
                      {PaymentTransfer::oldKind(target), doc.orderKey});
    if (!q) {
        ConnectionErrors::ShowConnectionErrors(db);
        db.clearErrors();
        return false;
    }
    QList<qint32> keys;
    QStringList numbers;
    QList<std::optional<double>> paid;
    while (q->next()) {
        keys << q->value(0).toInt();
        numbers << q->value(1).toString();
        paid << (q->value(2).isNull() ? std::nullopt : std::optional<double>(q->value(2).toDouble()));
    }
    if (keys.isEmpty())
        return true;
    MessageRequest ask;
    ask.text = PaymentTransfer::question(target, numbers, doc.orderNumbers, doc.number);
    ask.title = PaymentTransfer::questionTitle();
    ask.buttons = MsgButtons::YesNo;
    ask.icon = MsgIcon::Question;
    ask.defaultButton = MsgResult::No;
    ask.helpContext = 1000;
    if (messages().show(ask) != MsgResult::Yes)
        return true;

    const QList<double> balances = PaymentTransfer::balances(doc.balanceDue, paid);
    bool ok = false;
    {
        Transaction t(db);
        ok = t.started();
        for (int i = 0; ok && i < keys.size(); ++i) {
            ok = db.exec(QStringLiteral("UPDATE %1 SET Payment = ?, InvKey = ?, InvNomer = ?, Date = ?, BalanceDue = ? "
                                        "WHERE PayDetKey = ?")
                             .arg(table),
                         {PaymentTransfer::newKind(target), doc.key, doc.number, doc.date, balances[i], keys[i]});
        }
        // The order owes again what the moved payments paid; the document that much less.
        const DocumentKind* order = DocumentKinds::applied(PaymentTransfer::oldKind(target));
        const DocumentKind* document = DocumentKinds::applied(PaymentTransfer::newKind(target));
        ok = ok && order && document && DocumentBalance::refresh(db, formats, {{order, doc.orderKey}, {document, doc.key}});
        ok = ok && t.commit();
    }
    if (!ok) {
        ConnectionErrors::ShowConnectionErrors(db);
        db.clearErrors();
    }
    return ok;
}

EditorConfig::AfterCommitStep PaymentMove::step(PaymentTransfer::Target target)
{
    return {[target](DocumentEditor& e) { run(e.database(), e.formats(), target, savedDocument(e, target)); },
            [target](DocumentEditor& e) {
                const Document doc = savedDocument(e, target);
                if (doc.orderKey <= 0
                    || e.database()
                               .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Payment = ? AND InvKey = ?")
                                           .arg(QLatin1String(detailTable(target))),
                                       {PaymentTransfer::oldKind(target), doc.orderKey}, 0)
                               .toInt()
                        == 0)
                    return QString();
                return QStringLiteral("the move of order %1's payments").arg(doc.orderNumbers.trimmed());
            }};
}
