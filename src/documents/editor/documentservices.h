#pragma once
#include <QPoint>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

// Where a picker opens and who keeps it. The owner is the editor window:
// it keeps its card pickers, one per kind, until it is destroyed; without
// an owner every choice gets a picker of its own. The corner is a screen
// position; without one the picker opens where the window system puts it.
struct PickerPlace {
    QPointer<QWidget> owner;
    std::optional<QPoint> topLeft;
};

// What the editors use of other subsystems: the card and document pickers,
// the find dialog, the payments-of-a-document window and the outputs of a
// stored document. The lists and printing install the real ones; until
// then the stand-ins keep every road working.
class DocumentServices {
public:
    enum class Output { Print, Preview, Template, Email, Options };

    virtual ~DocumentServices() = default;

    // Card picker: regim "Customer", "Vendor" or "Product"; positioned on
    // the current key. The chosen key, or a value not above 0 for none.
    virtual qint32 pickCard(const QString& regim, qint32 currentKey) = 0;
    // Document picker: regim "Invoice", "Order", "POrder" or "Receiver";
    // a party above 0 restricts it to that party's documents.
    virtual qint32 pickDocument(const QString& regim, qint32 party) = 0;
    // The two pickers as an editor places and keeps them; services without
    // windows of their own ignore the place.
    virtual qint32 pickCardAt(const QString& regim, qint32 currentKey, const PickerPlace& place)
    {
        (void)place;
        return pickCard(regim, currentKey);
    }
    virtual qint32 pickDocumentAt(const QString& regim, qint32 party, const PickerPlace& place)
    {
        (void)place;
        return pickDocument(regim, party);
    }
    // Find dialog: the text to search for, nothing when no search was asked.
    virtual std::optional<QString> askFind() = 0;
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
