/*
 * Builds the four payment modes once, on the first call to all(), into a static list: two customer
 * modes and two vendor modes, each pairing a table kind and caption with the three document
 * sources a row can come from. of() finds a mode by its word and falls back to the first mode,
 * "Payment", for any word not in the list. party() and newRight() derive the party table and the
 * needed right from the side and the table kind.
 */
#include "documents/payments/paymentmode.h"
#include "app/security/userrights.h"
#include "documents/editor/documentkind.h"

QString PaymentMode::newRight() const
{
    return UserRights::newRightOf(tableKind)->column;
}

const PartyTable& PaymentMode::party() const
{
    // The side alone picks the table: every vendor mode reads vendors and every customer mode
    // reads customers.
    return vendor ? DocumentKinds::vendors() : DocumentKinds::customers();
}

const QList<PaymentMode>& PaymentMode::all()
{
    // A function-local static, so the lambda runs once and every later call returns the same list.
    static const QList<PaymentMode> modes = [] {
        const Source invoice{QStringLiteral("Invoice"), QStringLiteral("InvPay"), QStringLiteral("Invoice")};
        const Source order{QStringLiteral("Order"), QStringLiteral("OrderSale"), QStringLiteral("Order")};
        const Source receiver{QStringLiteral("Receiver"), QStringLiteral("ReceivPay"), QStringLiteral("Receive")};
        const Source porder{QStringLiteral("POrder"), QStringLiteral("POrderPay"), QStringLiteral("POrder")};
        const QString customerCaption = QStringLiteral("Payment");
        const QString vendorCaption = QStringLiteral("Payment to the Vendor");
        // Both modes of a side share the invoice and order buttons; they differ only in the source
        // a new payment made for one document takes.
        return QList<PaymentMode>{
            {QStringLiteral("Payment"), false, QStringLiteral("Payment"), customerCaption, invoice, invoice, order},
            {QStringLiteral("PaymentOrd"), false, QStringLiteral("Payment"), customerCaption, order, invoice, order},
            {QStringLiteral("PaymentVen"), true, QStringLiteral("PaymentVen"), vendorCaption, receiver, receiver, porder},
            {QStringLiteral("PaymentVenOrd"), true, QStringLiteral("PaymentVen"), vendorCaption, porder, receiver,
             porder},
        };
    }();
    return modes;
}

const PaymentMode& PaymentMode::of(const QString& word)
{
    for (const PaymentMode& m : all()) {
        if (m.word == word)
            return m;
    }
    // An unknown word gets "Payment", the first entry.
    return all().first();
}
