#pragma once
#include <QList>
#include <QString>

struct PartyTable;

// One mode of the payment editor, by its mode word: the side (customer or
// vendor), the table kind its outputs use, and what a document row of the
// mode is — the kind a row made for a given document takes, the view it is
// read from and the document buttons' picker kinds. Any other word behaves
// as "Payment".
struct PaymentMode {
    // One document button of the editor in this mode.
    struct Source {
        QString picker;      // regim of the document picker
        QString view;        // view read for the chosen key
        QString rowKind;     // the row's Payment column
    };

    QString word;            // "Payment", "PaymentOrd", "PaymentVen", "PaymentVenOrd"
    bool vendor = false;
    QString tableKind;       // "Payment" or "PaymentVen"
    QString caption;         // window caption
    Source forDocument;      // a new payment made for one document (pbInvKey)
    Source invoiceButton;    // cmdProduct: "&Invoice" / "Receiver"
    Source orderButton;      // cmdOrder: "&Orders"

    const PartyTable& party() const;
    // The right a user needs to make a new payment of this side.
    QString newRight() const;

    static const QList<PaymentMode>& all();
    static const PaymentMode& of(const QString& word);
};
