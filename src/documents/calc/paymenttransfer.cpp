/*
 * Builds the prompt and figures for moving an order's payments onto the invoice or receiving list
 * made from it. question uses lastOrderNumber only for an invoice. balances gives the moved rows
 * their running balances, and newKind and oldKind give the kind a moved row takes and the kind it
 * had.
 */
#include "documents/calc/paymenttransfer.h"

QString PaymentTransfer::lastOrderNumber(const QString& orderNumbers)
{
    // The backward search starts one place before the end, so a final comma is never the split
    // point: "12,15" gives "15", and "12," has no earlier comma and comes back whole.
    const int comma = orderNumbers.lastIndexOf(QLatin1Char(','), orderNumbers.size() - 2);
    return comma >= 0 && comma < orderNumbers.size() - 1 ? orderNumbers.mid(comma + 1) : orderNumbers;
}

QString PaymentTransfer::question(Target target, const QStringList& paymentNumbers, const QString& orderNumbers,
                                  const QString& documentNumber)
{
    QString q = QStringLiteral("You have Payment # ");
    for (const QString& n : paymentNumbers)
        q += n + QLatin1Char(';');
    if (target == Target::InvoiceFromOrder) {
        q += QStringLiteral(" to Order number ") + lastOrderNumber(orderNumbers) + QLatin1Char('\r')
            + QStringLiteral(" Want to transfer it on Invoice number");
    } else {
        q += QStringLiteral(" to Purchase Order number ") + orderNumbers + QLatin1Char('\r')
            + QStringLiteral(" Want to transfer it on Receiving List number");
    }
    return q + documentNumber + QStringLiteral(" ?");
}

QList<double> PaymentTransfer::balances(double balanceDue, const QList<std::optional<double>>& paidAmounts)
{
    QList<double> out;
    double running = balanceDue;
    for (const std::optional<double>& paid : paidAmounts) {
        // Each row gets the balance before its own payment: due 100 with paid 30, none and 20
        // gives 100, 70 and 70.
        out << running;
        running -= paid.value_or(0);
    }
    return out;
}

QString PaymentTransfer::newKind(Target target)
{
    return target == Target::InvoiceFromOrder ? QStringLiteral("Invoice") : QStringLiteral("Receive");
}

QString PaymentTransfer::oldKind(Target target)
{
    return target == Target::InvoiceFromOrder ? QStringLiteral("Order") : QStringLiteral("POrder");
}
