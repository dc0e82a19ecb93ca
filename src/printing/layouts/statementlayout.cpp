/*
 * Builds one customer or vendor account statement per preview key. layoutKey turns the batch's
 * dates into a period, settles the party, and reads both row lists and the balances through the
 * data source into a StatementModel. It then lets the head, the documents table, the payments
 * table and the note place the model in that order, each starting from the CursorY the one before
 * leaves. install registers, for each of the two kinds, a factory that reads that kind's settings
 * from the batch's settings file.
 */
#include "printing/layouts/statementlayout.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/sqlstatementdatasource.h"
#include "printing/layouts/statementhead.h"
#include "printing/layouts/statementmodel.h"
#include "printing/layouts/statementnote.h"
#include "printing/layouts/statementtables.h"
#include "printing/pageproducers.h"

StatementLayout::StatementLayout(LayoutSettings settings, std::unique_ptr<StatementDataSource> source)
    : m_settings(std::move(settings)), m_source(std::move(source))
{
}

bool StatementLayout::layoutKey(PreviewContext& context)
{
    // A source made here serves every later key of this producer.
    if (!m_source)
        m_source = std::make_unique<SqlStatementDataSource>(context.db);
    StatementPeriod period;
    period.from = context.batch.dateFrom;
    period.to = context.batch.dateTo;
    if (!period.from.isValid() || !period.to.isValid())
        return false;
    // Both balance views name the party's key CustomerKey.
    const QVariant party = context.state.HeaderRs.value(QStringLiteral("CustomerKey"));
    // A Null CustomerKey falls back to the preview key: Null with key 42 gives party 42.
    period.party = party.isNull() ? context.key : party.toLongLong();

    // Everything is read before anything is laid out: a statement prints
    // whole or not at all.
    const QString& kind = m_settings.kind();
    const auto documents = m_source->documents(kind, period);
    const auto payments = m_source->payments(kind, period);
    if (!documents || !payments)
        return false;
    StatementModel model(m_settings, context.formats);
    if (!model.readHead(*m_source, period))
        return false;
    model.setParty(context.state.HeaderRs);
    model.setRows(StatementModel::Documents, *documents);
    model.setRows(StatementModel::Payments, *payments);
    const LayoutContext layout(context, m_settings);
    StatementHead::addStatementHeader(layout, model);
    StatementTables::addStatementInvoiceLines(layout, model);
    StatementTables::addStatementPaymentLines(layout, model);
    StatementNote::addStatementNote(layout);
    return true;
}

void StatementLayout::install()
{
    for (const char* kind : {"Customer", "Vendor"})
        PageProducers::install(PreviewMode::Fixed, QString::fromLatin1(kind), [](const PreviewBatch& batch) {
            return std::make_unique<StatementLayout>(LayoutSettings::read(batch.iniPath, batch.kind));
        });
}
