#include "printedtexts.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "printing/displaylist.h"
#include "pdftarget.h"
#include "printing/previewengine.h"
#include "programwiring.h"
#include <QRegularExpression>

namespace printedTexts {

QStringList of(Database& db, const QString& kind, const QList<qint32>& keys, const QDate& from, const QDate& to)
{
    const ProgramWiring wiring(windowSession());
    PreviewBatch batch;
    batch.iniPath = appState().iniPath();
    batch.kind = kind;
    batch.keys = keys;
    batch.dateFrom = from;
    batch.dateTo = to;
    PdfTarget printer;
    PreviewEngine engine(batch, &db, windowSession().formats(), printer);
    engine.finish();
    QStringList out;
    for (const TextItem& t : engine.list().texts())
        out << t.Text;
    return out;
}

QStringList amounts(const QStringList& texts)
{
    static const QRegularExpression amount(QStringLiteral("^-?\\d{1,3}(,\\d{3})*\\.\\d\\d$"));
    QStringList out;
    for (const QString& t : texts)
        if (amount.match(t.trimmed()).hasMatch())
            out << t.trimmed();
    return out;
}

}
