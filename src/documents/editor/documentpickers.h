#pragma once
#include <QPoint>
#include <QPointer>
#include <QString>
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

// How the editors choose a card or a document and ask what to find: the
// lists bring pickers of their own, the typed-number pickers stand in
// where there are none.
class DocumentPickers {
public:
    virtual ~DocumentPickers() = default;

    // Card picker: regim "Customer", "Vendor" or "Product"; positioned on
    // the current key. The chosen key, or a value not above 0 for none.
    virtual qint32 pickCard(const QString& regim, qint32 currentKey) = 0;
    // Document picker: regim "Invoice", "Order", "POrder" or "Receiver";
    // a party above 0 restricts it to that party's documents.
    virtual qint32 pickDocument(const QString& regim, qint32 party) = 0;
    // The two pickers as an editor places and keeps them; pickers without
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
};
