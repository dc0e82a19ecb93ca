#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Moving the payments applied to an order onto the document made from it
// (an invoice from a sale order, a receiving list from a purchase order):
// the question the user answers and the running balances the moved rows get.
class PaymentTransfer {
public:
    enum class Target { InvoiceFromOrder, ReceivingFromPurchaseOrder };

    // "You have Payment # P7;P8; to Order number 12" CR " Want to transfer it
    // on Invoice number" <number> " ?". For an invoice the order number is
    // the last of its comma-separated list of sale orders.
    static QString question(Target target, const QStringList& paymentNumbers, const QString& orderNumbers,
                            const QString& documentNumber);
    // The last number of a list such as "12,15" (a final comma ignored).
    static QString lastOrderNumber(const QString& orderNumbers);
    // The balance each moved row gets, in order: the document's balance due,
    // then less each earlier row's paid amount (an empty one as 0).
    static QList<double> balances(double balanceDue, const QList<std::optional<double>>& paidAmounts);
    // The kind the moved rows get: "Invoice" or "Receive"; and the kind they had.
    static QString newKind(Target target);
    static QString oldKind(Target target);
    static QString questionTitle() { return QStringLiteral("Edit Payment  "); }
};
