#pragma once
#include "printing/layoutsettings.h"
#include "printing/layouts/paymentdatasource.h"
#include "printing/pageproducer.h"
#include <memory>

// The fixed layout of customer payments ("Payment") and payments to vendors
// ("PaymentVen"): header, application rows and totals, one payment per key.
class PaymentLayout : public PageProducer {
public:
    // Without a source, the layout reads the preview's database.
    explicit PaymentLayout(LayoutSettings settings, std::unique_ptr<PaymentDataSource> source = nullptr);

    bool layoutKey(PreviewContext& context) override;

    // Registers the layout as the fixed producer of both payment kinds.
    static void install();

private:
    LayoutSettings m_settings;
    std::unique_ptr<PaymentDataSource> m_source;
};
