#pragma once
#include "printing/pageproducer.h"
#include <QHash>
#include <functional>
#include <memory>

// The producers the layouts install at start-up, by mode and kind word: the
// fixed layouts of documents, payments and statements, and the template
// renderer. A kind without a producer lays out empty pages.
class PageProducers {
public:
    using Factory = std::function<std::unique_ptr<PageProducer>(const PreviewBatch& batch)>;

    static void install(PreviewMode mode, const QString& kind, Factory factory);
    static void uninstall(PreviewMode mode, const QString& kind);
    static bool has(PreviewMode mode, const QString& kind);
    // Every producer removed.
    static void reset();
    // The producers installed now, by mode and kind; restore() puts exactly those back.
    struct Snapshot {
        QHash<QString, Factory> fixed;
        QHash<QString, Factory> templated;
    };
    static Snapshot snapshot();
    static void restore(Snapshot snapshot);
    // A new producer for the batch, or nullptr when none is installed.
    static std::unique_ptr<PageProducer> make(const PreviewBatch& batch);
};
