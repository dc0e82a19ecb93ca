#pragma once
#include "documents/editor/typednumberpickers.h"

class ListPicker;
class QWidget;

// The lists' pickers for the editors: a card picker per editor window and
// kind, kept by the window and shown again for each choice; a new document
// picker for every choice. Before a picker is made the filter dialog is
// told to re-apply the criteria saved for the list. Find is the lists' Find
// dialog. A kind the lists do not know is asked for by its typed number.
class ListPickerServices : public DocumentPickers {
public:
    // Typed numbers are looked up on the session's connection.
    explicit ListPickerServices(const Session& session)
        : m_typed(session)
    {
    }

    qint32 pickCard(const QString& regim, qint32 currentKey) override;
    qint32 pickDocument(const QString& regim, qint32 party) override;
    qint32 pickCardAt(const QString& regim, qint32 currentKey, const PickerPlace& place) override;
    qint32 pickDocumentAt(const QString& regim, qint32 party, const PickerPlace& place) override;
    // The lists' own Find dialog, over the editor that asks.
    std::optional<QString> askFind() override;

    // The card picker of a kind that a window keeps; nullptr before its first use.
    static ListPicker* keptPicker(const QWidget& owner, const QString& regim);

private:
    TypedNumberPickers m_typed;
};
