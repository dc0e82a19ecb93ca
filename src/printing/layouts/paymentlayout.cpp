/*
 * Registers one fixed producer for both payment kinds. Each call to layoutKey lays out one
 * payment: first the head and rows, then the totals.
 */
#include "printing/layouts/paymentlayout.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/paymenthead.h"
#include "printing/layouts/paymentmodel.h"
#include "printing/layouts/paymenttotalsblock.h"
#include "printing/layouts/sqlpaymentdatasource.h"
#include "printing/pageproducers.h"

PaymentLayout::PaymentLayout(LayoutSettings settings, std::unique_ptr<PaymentDataSource> source)
    : m_settings(std::move(settings)), m_source(std::move(source))
{
}

bool PaymentLayout::layoutKey(PreviewContext& context)
{
    // When no source was given, one is created on the first key and kept for every later key of
    // this producer.
    if (!m_source)
        m_source = std::make_unique<SqlPaymentDataSource>(context.db);
    const LayoutContext layout(context, m_settings);
    PaymentModel model(m_settings, context.formats);
    if (!PaymentHead::addPaymentHeader(layout, model, *m_source))
        return false;
    PaymentTotalsBlock::addPaymentTotals(layout, model);
    return true;
}

void PaymentLayout::install()
{
    for (const char* kind : {"Payment", "PaymentVen"})
        PageProducers::install(PreviewMode::Fixed, QString::fromLatin1(kind), [](const PreviewBatch& batch) {
            // Each producer reads its settings from the batch's ini path with the batch's own
            // kind.
            return std::make_unique<PaymentLayout>(LayoutSettings::read(batch.iniPath, batch.kind));
        });
}
