/*
 * Lays a batch out through the program's own print path and returns the texts of its display list
 * in layout order, and picks out those written as amounts. A ProgramProducers value installs the
 * document, payment and statement layouts and the template renderer for the length of one of()
 * call and resets the producers on return, so each call registers them anew.
 */
#include "printedtexts.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "printing/displaylist.h"
#include "pdftarget.h"
#include "printing/layouts/documentlayout.h"
#include "printing/layouts/paymentlayout.h"
#include "printing/layouts/statementlayout.h"
#include "printing/pageproducers.h"
#include "printing/previewengine.h"
#include "templates/templaterenderer.h"
#include <QRegularExpression>

namespace {
// The producers the program lays printed pages out with, for one batch: no
// window is needed to lay them out, so the windows' wiring is left out.
struct ProgramProducers {
    ProgramProducers()
    {
        DocumentLayout::install();
        PaymentLayout::install();
        StatementLayout::install();
        TemplateRenderer::install();
    }
    ~ProgramProducers() { PageProducers::reset(); }
};
}

namespace printedTexts {

QStringList of(Database& db, const QString& kind, const QList<qint32>& keys, const QDate& from, const QDate& to)
{
    const ProgramProducers producers;
    PreviewBatch batch;
    batch.iniPath = appState().iniPath();
    batch.kind = kind;
    batch.keys = keys;
    batch.dateFrom = from;
    batch.dateTo = to;
    PdfTarget printer;
    PreviewEngine engine(batch, &db, windowSession().formats(), printer);
    // finish() runs the layout; the display list is read only after it.
    engine.finish();
    QStringList out;
    for (const TextItem& t : engine.list().texts())
        out << t.Text;
    return out;
}

QStringList amounts(const QStringList& texts)
{
    // Whole-string match after trimming: "-1,234.50" and "30.00" pass, while "1234.50" fails
    // because more than three digits need comma groups.
    static const QRegularExpression amount(QStringLiteral("^-?\\d{1,3}(,\\d{3})*\\.\\d\\d$"));
    QStringList out;
    for (const QString& t : texts)
        if (amount.match(t.trimmed()).hasMatch())
            out << t.trimmed();
    return out;
}

}
