#pragma once
#include "documents/editor/documentservices.h"
#include <functional>

// The services as one editor uses them: every picker it opens goes where
// the editor's window places it and is kept by that window; everything
// else is the installed services' own.
class PlacedServices : public DocumentServices {
public:
    // The place of a picker by its kind word ("Customer", "Product", "Order", ...).
    using Place = std::function<PickerPlace(const QString& regim)>;

    explicit PlacedServices(DocumentServices& services)
        : m_services(services)
    {
    }
    // Set by the window once it stands; until then pickers are neither placed nor kept.
    void setPlace(Place place) { m_place = std::move(place); }
    PickerPlace place(const QString& regim) const { return m_place ? m_place(regim) : PickerPlace{}; }

    qint32 pickCard(const QString& regim, qint32 currentKey) override
    {
        return m_services.pickCardAt(regim, currentKey, place(regim));
    }
    qint32 pickDocument(const QString& regim, qint32 party) override
    {
        return m_services.pickDocumentAt(regim, party, place(regim));
    }
    qint32 pickCardAt(const QString& regim, qint32 currentKey, const PickerPlace& at) override
    {
        return m_services.pickCardAt(regim, currentKey, at);
    }
    qint32 pickDocumentAt(const QString& regim, qint32 party, const PickerPlace& at) override
    {
        return m_services.pickDocumentAt(regim, party, at);
    }
    std::optional<QString> askFind() override { return m_services.askFind(); }
    bool showPayments(const QString& mode, qint32 key, const QString& number, qint32 party) override
    {
        return m_services.showPayments(mode, key, number, party);
    }
    void output(Output what, const QString& kind, qint32 key) override { m_services.output(what, kind, key); }
    void labelOutput(LabelOutput what, const QString& kind, const ProductLabel& product) override
    {
        m_services.labelOutput(what, kind, product);
    }

private:
    DocumentServices& m_services;
    Place m_place;
};
