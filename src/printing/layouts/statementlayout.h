#pragma once
#include "printing/layoutsettings.h"
#include "printing/layouts/statementdatasource.h"
#include "printing/pageproducer.h"
#include <memory>

// The account statement of customers ("Customer") and vendors ("Vendor")
// over the batch's period, one party per key: header and balances, the
// documents table, the payments table and the note.
class StatementLayout : public PageProducer {
public:
    // Without a source, the layout reads the preview's database.
    explicit StatementLayout(LayoutSettings settings, std::unique_ptr<StatementDataSource> source = nullptr);

    bool layoutKey(PreviewContext& context) override;

    // Registers the layout as the fixed producer of both statement kinds.
    static void install();

private:
    LayoutSettings m_settings;
    std::unique_ptr<StatementDataSource> m_source;
};
