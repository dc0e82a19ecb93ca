#include "printing/layouts/documentlayout.h"
#include "printing/layouts/documenthead.h"
#include "printing/layouts/documenttotals.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/sqldocumentdatasource.h"
#include "printing/pageproducers.h"

DocumentLayout::DocumentLayout(LayoutSettings settings, std::unique_ptr<DocumentDataSource> source)
    : m_settings(std::move(settings)), m_source(std::move(source))
{
}

bool DocumentLayout::layoutKey(PreviewContext& context)
{
    if (!m_source)
        m_source = std::make_unique<SqlDocumentDataSource>(context.db);
    const LayoutContext layout(context, m_settings, m_source.get());
    DocumentHead::addDocumentHeadLabels(layout);
    DocumentHead::addDocumentHeadFields(layout);
    DocumentTotals::addTotalsLabels(layout);
    DocumentTotals::addTotalsValues(layout);
    return true;
}

void DocumentLayout::install()
{
    for (const char* kind : {"Order", "Invoice", "POrder", "Receiver"})
        PageProducers::install(PreviewMode::Fixed, QString::fromLatin1(kind), [](const PreviewBatch& batch) {
            return std::make_unique<DocumentLayout>(LayoutSettings::read(batch.kind));
        });
}
