#include "printing/printdocument.h"
#include "app/core/mainwindowport.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/database.h"
#include "app/services/currentprinter.h"
#include "app/settings/settingskeys.h"
#include "printing/pageproducers.h"
#include "printing/previewkind.h"
#include "printing/previewwindow.h"
#include <QRegularExpression>

namespace Printing {

namespace {
enum class Show { Modal, Beside };

// Template layouts when the kind has only those, or when its print options
// ask for them and a template renderer is installed.
PreviewMode modeFor(const PreviewKind& kind)
{
    if (!kind.fixed)
        return PreviewMode::Template;
    if (kind.templated && Ini::optTemplate(kind.word).read() == QLatin1String("True")
        && PageProducers::has(PreviewMode::Template, kind.word))
        return PreviewMode::Template;
    return PreviewMode::Fixed;
}

Database* connection()
{
    return appState().DbConnection.get();
}

void showWindow(std::unique_ptr<PreviewLogic> logic, Show show)
{
    if (show == Show::Modal) {
        PreviewWindow window(std::move(logic), MainWindowPort::owner());
        modalRunner().run(window);
        return;
    }
    auto* window = new PreviewWindow(std::move(logic), MainWindowPort::owner());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::NonModal);
    window->show();
}

void open(PreviewBatch batch, OutputMode mode, Show show)
{
    const PreviewKind* kind = PreviewKind::find(batch.kind);
    if (!kind || kind->family == PreviewKind::Family::LabelSheet) {
        messages().info(QStringLiteral("There is no layout to print or preview \"%1\".").arg(batch.kind));
        return;
    }
    batch.kind = kind->word;
    batch.mode = modeFor(*kind);
    auto logic = std::make_unique<PreviewLogic>(batch, connection(), currentPrinter());
    if (mode == OutputMode::Print && batch.mode == PreviewMode::Fixed) {
        // Printed without ever showing the preview.
        logic->print(MainWindowPort::owner());
        return;
    }
    showWindow(std::move(logic), show);
}
}

void printDocument(const QString& kind, qint32 key, OutputMode mode)
{
    PreviewBatch batch;
    batch.kind = kind;
    batch.keys = {key};
    open(batch, mode, Show::Modal);
}

void printDocuments(const QString& kind, const QList<qint32>& keys)
{
    PreviewBatch batch;
    batch.kind = kind;
    batch.keys = keys;
    open(batch, OutputMode::Preview, Show::Beside);
}

void printStatements(const QString& kind, const QList<qint32>& keys, const QDate& from, const QDate& to)
{
    PreviewBatch batch;
    batch.kind = kind;
    batch.keys = keys;
    batch.dateFrom = from;
    batch.dateTo = to;
    open(batch, OutputMode::Preview, Show::Beside);
}

QDate statementDate(const QString& mmddyy)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2})\s*$)"));
    const auto m = form.match(mmddyy);
    if (!m.hasMatch())
        return {};
    const int yy = m.captured(3).toInt();
    return QDate(yy < 30 ? 2000 + yy : 1900 + yy, m.captured(1).toInt(), m.captured(2).toInt());
}

void previewPages(std::shared_ptr<PageSource> pages, const QString& caption)
{
    if (!pages)
        return;
    showWindow(std::make_unique<PreviewLogic>(std::move(pages), currentPrinter(), caption), Show::Modal);
}

void previewLabelSheet(std::shared_ptr<PageSource> sheet)
{
    previewPages(std::move(sheet), QStringLiteral("Label"));
}

}
