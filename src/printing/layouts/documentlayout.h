#pragma once
#include "printing/layoutsettings.h"
#include "printing/layouts/documentdatasource.h"
#include "printing/pageproducer.h"
#include <memory>

// The fixed layout of sale orders, invoices, purchase orders and receiving
// lists: header, item lines and totals, one document per key.
class DocumentLayout : public PageProducer {
public:
    // Without a source, the layout reads the preview's database.
    explicit DocumentLayout(LayoutSettings settings, std::unique_ptr<DocumentDataSource> source = nullptr);

    bool layoutKey(PreviewContext& context) override;

    // Registers the layout as the fixed producer of the four document kinds.
    static void install();

private:
    LayoutSettings m_settings;
    std::unique_ptr<DocumentDataSource> m_source;
};
