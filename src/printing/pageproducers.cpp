/*
 * Keeps two process-wide tables of producer factories, one per preview mode, keyed by kind word;
 * install, uninstall, reset, snapshot and restore edit them, and make looks a batch up by its mode
 * and kind.
 */
#include "printing/pageproducers.h"

namespace {
QHash<QString, PageProducers::Factory>& registry(PreviewMode mode)
{
    // Function-local statics are built on first use, so installs made during start-up find the
    // tables ready.
    static QHash<QString, PageProducers::Factory> fixed;
    static QHash<QString, PageProducers::Factory> templated;
    return mode == PreviewMode::Fixed ? fixed : templated;
}
}

void PageProducers::install(PreviewMode mode, const QString& kind, Factory factory)
{
    // A second install for the same kind replaces the first.
    registry(mode).insert(kind, std::move(factory));
}

void PageProducers::uninstall(PreviewMode mode, const QString& kind)
{
    registry(mode).remove(kind);
}

void PageProducers::reset()
{
    registry(PreviewMode::Fixed).clear();
    registry(PreviewMode::Template).clear();
}

PageProducers::Snapshot PageProducers::snapshot()
{
    return {registry(PreviewMode::Fixed), registry(PreviewMode::Template)};
}

void PageProducers::restore(Snapshot snapshot)
{
    registry(PreviewMode::Fixed) = std::move(snapshot.fixed);
    registry(PreviewMode::Template) = std::move(snapshot.templated);
}

bool PageProducers::has(PreviewMode mode, const QString& kind)
{
    return registry(mode).contains(kind);
}

std::unique_ptr<PageProducer> PageProducers::make(const PreviewBatch& batch)
{
    const auto& r = registry(batch.mode);
    const auto it = r.constFind(batch.kind);
    // A kind installed with an empty factory counts as missing, so an empty std::function is never
    // called.
    return it == r.constEnd() || !*it ? nullptr : (*it)(batch);
}
