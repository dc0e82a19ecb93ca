/*
 * Entry points that fill a PreviewBatch and hand it to open. open resolves the kind, picks fixed
 * or template layouts, builds a PreviewLogic and gives it to the installed PreviewPresenter,
 * either to print directly or to show. Unknown kinds and label sheet kinds are refused with a
 * message. Reports and label sheets skip the batch and wrap a ready PageSource instead.
 */
#include "printing/printdocument.h"
#include "app/core/appcontext.h"
#include "app/db/session.h"
#include "app/settings/settingskeys.h"
#include "printing/pageproducers.h"
#include "printing/previewkind.h"
#include "printing/previewlogic.h"
#include "printing/previewpresenter.h"
#include "printing/printtarget.h"

namespace Printing {

namespace {
using Show = PreviewPresenter::Show;

// Template layouts when the kind has only those, or when its print options
// ask for them and a template renderer is installed.
PreviewMode modeFor(const PreviewKind& kind, const QString& iniPath)
{
    if (!kind.fixed)
        return PreviewMode::Template;
    // The option must read exactly "True", and a template producer must be registered for this
    // kind word; otherwise the fixed layout is kept.
    if (kind.templated && Ini::optTemplate(kind.word).read(iniPath) == QLatin1String("True")
        && PageProducers::has(PreviewMode::Template, kind.word))
        return PreviewMode::Template;
    return PreviewMode::Fixed;
}

void open(Session& session, PreviewBatch batch, OutputMode mode, Show show)
{
    const PreviewKind* kind = PreviewKind::find(batch.kind);
    // A label sheet kind is refused here like an unknown word; previewLabelSheet shows a sheet
    // from its own PageSource instead.
    if (!kind || kind->family == PreviewKind::Family::LabelSheet) {
        messages().info(QStringLiteral("There is no layout to print or preview \"%1\".").arg(batch.kind));
        return;
    }
    // The batch takes the word of the kind that was found, not the caller's string.
    batch.kind = kind->word;
    batch.mode = modeFor(*kind, batch.iniPath);
    auto logic = std::make_unique<PreviewLogic>(batch, session, PrintTarget::program());
    // Said once by the layout; neither an empty preview nor an empty page follows.
    if (logic->stoppedAtARead())
        return;
    // Template layouts always open a window, even for Print.
    if (mode == OutputMode::Print && batch.mode == PreviewMode::Fixed) {
        // Printed without ever showing the preview.
        PreviewPresenter::instance().print(*logic);
        return;
    }
    PreviewPresenter::instance().show(std::move(logic), show);
}
}

void printDocument(Session& session, const QString& iniPath, const QString& kind, qint32 key, OutputMode mode)
{
    PreviewBatch batch;
    batch.iniPath = iniPath;
    batch.kind = kind;
    batch.keys = {key};
    open(session, batch, mode, Show::Modal);
}

void printDocuments(Session& session, const QString& iniPath, const QString& kind, const QList<qint32>& keys)
{
    PreviewBatch batch;
    batch.iniPath = iniPath;
    batch.kind = kind;
    batch.keys = keys;
    open(session, batch, OutputMode::Preview, Show::Beside);
}

void printStatements(Session& session, const QString& iniPath, const QString& kind, const QList<qint32>& keys,
                     const QDate& from, const QDate& to)
{
    PreviewBatch batch;
    batch.iniPath = iniPath;
    batch.kind = kind;
    batch.keys = keys;
    batch.dateFrom = from;
    batch.dateTo = to;
    open(session, batch, OutputMode::Preview, Show::Beside);
}

void previewPages(std::shared_ptr<PageSource> pages, const QString& caption)
{
    // A null source shows nothing and gives no message.
    if (!pages)
        return;
    auto logic = std::make_unique<PreviewLogic>(std::move(pages), PrintTarget::program(), caption);
    PreviewPresenter::instance().show(std::move(logic), Show::Modal);
}

void previewLabelSheet(std::shared_ptr<PageSource> sheet)
{
    previewPages(std::move(sheet), QStringLiteral("Label"));
}

}
