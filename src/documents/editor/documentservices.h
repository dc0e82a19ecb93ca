#pragma once
#include "documents/editor/documentpickers.h"
#include <QString>

// What the editors use of other subsystems: the card and document pickers,
// the find dialog, the payments-of-a-document window and the outputs of a
// stored document. The program installs its own (see EditorServices).
class DocumentServices : public DocumentPickers {
public:
    enum class Output { Print, Preview, Template, Email, Options };

    // Payments of a document (mode "Payment", "PaymentOrd", "PaymentVen",
    // "PaymentVenOrd", "Received", "Sold"); true when a payment was saved.
    virtual bool showPayments(const QString& mode, qint32 key, const QString& number, qint32 party) = 0;
    // Print, preview, template designer, e-mail or print options of a
    // document kind; the key is the stored document's (Options ignores it).
    virtual void output(Output what, const QString& kind, qint32 key) = 0;

    // The label outputs of one product (label mode): the label wizard, the
    // label template designer and the label template preview.
    enum class LabelOutput { Wizard, Template, Print };
    struct ProductLabel {
        qint32 key = -1;
        QString code;          // ProductCode
        QString description;   // InvDescription
        QString salesPrice;    // "#0.00"
    };
    virtual void labelOutput(LabelOutput what, const QString& kind, const ProductLabel& product) = 0;
};
