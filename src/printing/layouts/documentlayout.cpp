/*
 * Builds a DocumentModel for the preview's current key and passes it to the head and totals
 * placers in a fixed order. The data source is injected or, failing that, created from the
 * preview's database on first use and then kept. install registers one factory per document kind,
 * and each factory reads that kind's settings from the batch.
 */
#include "printing/layouts/documentlayout.h"
#include "printing/layouts/documenthead.h"
#include "printing/layouts/documentmodel.h"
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
    // The source is made only once, so later keys reuse it.
    if (!m_source)
        m_source = std::make_unique<SqlDocumentDataSource>(context.db);
    DocumentModel model(m_settings, DocumentModel::Forms::print(), context.formats);
    model.build(context.state.HeaderRs, context.state.PaidRs, *m_source);
    const LayoutContext layout(context, m_settings);
    // The head is placed before the totals because addTotalsLabels starts from the current CursorY
    // and may begin a new page.
    DocumentHead::addDocumentHeadLabels(layout, model);
    DocumentHead::addDocumentHeadFields(layout, model);
    DocumentTotals::addTotalsLabels(layout, model);
    DocumentTotals::addTotalsValues(layout, model);
    return true;
}

void DocumentLayout::install()
{
    // Each of the four kinds gets its own factory, built from the batch's ini file and kind.
    for (const char* kind : {"Order", "Invoice", "POrder", "Receiver"})
        PageProducers::install(PreviewMode::Fixed, QString::fromLatin1(kind), [](const PreviewBatch& batch) {
            return std::make_unique<DocumentLayout>(LayoutSettings::read(batch.iniPath, batch.kind));
        });
}
