#pragma once
#include "printing/displaylist.h"
#include "printing/pictureholder.h"
#include "printing/previewpagestate.h"
#include "printing/textmeasurer.h"
#include <QDate>
#include <QList>
#include <QStringList>
#include <QString>
#include <memory>

class Database;
struct NumberFormats;

// The two preview windows: fixed layouts, or layouts drawn as template files.
enum class PreviewMode { Fixed, Template };

// One request to a preview: what it lays out, fixed when it opens. The keys
// are a copy, so the caller may change its own list afterwards.
struct PreviewBatch {
    QString kind;          // the kind word ("Invoice", "Payment", "Customer", "Product", ...)
    QList<qint32> keys;    // in order; each key starts on a new page
    PreviewMode mode = PreviewMode::Fixed;
    QDate dateFrom;        // statements: the period
    QDate dateTo;
    QString iniPath;       // the settings file the layouts, page setup, logo and template are read from
};

// What a producer works with while it lays out one key.
struct PreviewContext {
    const PreviewBatch& batch;
    PreviewPageState& state;  // HeaderRs holds the key's header row
    DisplayList& list;
    const TextMeasurer& measurer;
    Database& db;
    const NumberFormats& formats; // the number formats values print in
    std::shared_ptr<PictureHolder> logo; // the window's logo holder (may hold no picture)
    qint32 key;
};

// Lays out keys of one kind into the preview's display list. A producer is
// made once per batch (take the kind's settings snapshot when constructed)
// and called once per key that has a header row, in the order of the keys.
//
// Fixed layouts: start on state.BuildPage with state.DocPage 1; leave
// state.BuildPage on the last page used and state.CursorY where they ended.
// Templates: the preview has set state.templateFile, state.DocPage 0 and,
// for the label kinds, state.BandTop and the new page in state.LastPage;
// the renderer raises state.LastPage and, for documents, leaves
// state.BuildPage at state.LastPage.
//
// Return false on a database failure (the errors kept in the database): the
// key's pages are left empty and the batch goes on. Thrown exceptions count
// as failures too.
class PageProducer {
public:
    virtual ~PageProducer() = default;
    virtual bool layoutKey(PreviewContext& context) = 0;
    // Messages gathered while laying out (a barcode's text that its symbology
    // refuses), taken once when the batch ends so each shows once.
    virtual QStringList batchMessages() { return {}; }
};
