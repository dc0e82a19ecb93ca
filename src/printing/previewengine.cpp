#include "printing/previewengine.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/connectionerrors.h"
#include "app/db/database.h"
#include "app/settings/settingskeys.h"
#include "printing/layouts/documentmodel.h"
#include "printing/pagerenderer.h"
#include "printing/pageproducers.h"
#include "printing/printtarget.h"
#include <QFileInfo>
#include <QLocale>
#include <QPageSize>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <exception>

static void initPrintingResources()
{
    Q_INIT_RESOURCE(printing);
}

namespace {
const char* const kMissingTemplate = "You should create template file before print or preview.Use button <Template>";

// A whole number of section "Printer"; a value that does not convert keeps
// the fallback.
int32_t printerNumber(const SettingEntry& entry, const QString& iniPath, int32_t fallback)
{
    return entry.readNumber(iniPath).value_or(fallback);
}
}

PreviewEngine::PreviewEngine(PreviewBatch batch, Database* db, NumberFormats formats, PrintTarget& target)
    : m_batch(std::move(batch)), m_kind(PreviewKind::find(m_batch.kind)), m_db(db), m_formats(std::move(formats)),
      m_logo(std::make_shared<PictureHolder>())
{
    Q_ASSERT(m_kind);
    m_batch.kind = m_kind->word;
    m_state.Zoom = 1;
    m_state.CurrentPage = 1;
    m_state.FirstActivation = true;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    if (m_batch.mode == PreviewMode::Template) {
        readPrinterSection();
        orientation = m_state.prOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
        target.setPageOrientation(orientation);
    } else {
        // The fixed layouts print in portrait, so they are laid out in it too.
        m_state.TopMargin = m_state.LeftMargin = m_state.BottomMargin = 700;
    }
    const QSizeF page = pageSizeTwips(target.pageLayout(), orientation);
    m_state.PageWidth = int32_t(qRound(page.width()));
    m_state.PageHeight = int32_t(qRound(page.height()));
    loadLogo(m_batch.iniPath, *m_logo);
    m_state.BuildPage = 0;
    m_state.LastPage = 0;
    m_producer = PageProducers::make(m_batch);
}

PreviewEngine::~PreviewEngine() = default;

void PreviewEngine::readPrinterSection()
{
    const QString& ini = m_batch.iniPath;
    m_state.TopMargin = printerNumber(Ini::PrinterTopMargin(), ini, 700);
    m_state.LeftMargin = printerNumber(Ini::PrinterLeftMargin(), ini, 700);
    m_state.BottomMargin = printerNumber(Ini::PrinterBottomMargin(), ini, 700);
    const QString whole = Ini::PrinterWholeDoc().read(ini).trimmed();
    bool numeric = false;
    const int n = whole.toInt(&numeric);
    m_state.WholeDoc = numeric ? n != 0 : whole.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    m_state.prOrientation = printerNumber(Ini::PrinterOrientation(), ini, 1) == 2 ? 2 : 1;
}

QSizeF PreviewEngine::pageSizeTwips(const QPageLayout& layout, QPageLayout::Orientation orientation)
{
    QPageSize size = layout.pageSize();
    if (!size.isValid() || size.size(QPageSize::Point).isEmpty())
        size = QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                               : QPageSize::A4);
    // From the unit the paper is defined in: Qt's other units are rounded.
    QSizeF twips = size.definitionSize();
    switch (size.definitionUnits()) {
    case QPageSize::Inch:
        twips *= 1440.0;
        break;
    case QPageSize::Millimeter:
        twips *= 1440.0 / 25.4;
        break;
    default:
        twips = size.size(QPageSize::Point) * 20.0;
        break;
    }
    if (orientation == QPageLayout::Landscape)
        twips.transpose();
    return twips;
}

QImage PreviewEngine::builtInLogo()
{
    initPrintingResources();
    return QImage(QStringLiteral(":/printing/defaultlogo.png"));
}

void PreviewEngine::loadLogo(const QString& iniPath, PictureHolder& holder)
{
    const QString path = Ini::Logo().read(iniPath);
    if (path.trimmed().isEmpty()) {
        holder.clear();
        return;
    }
    if (!QFileInfo(path).isFile() || !holder.load(path))
        holder.setImage(builtInLogo());
}

Database* PreviewEngine::connection() const
{
    return m_connection ? m_connection() : m_db;
}

bool PreviewEngine::openRecord(Database* db, const QString& sql, qint32 key, QSqlRecord& record, bool& found)
{
    record = QSqlRecord();
    found = false;
    // A lost connection fails the read with its plain words.
    if (!db)
        return false;
    auto q = db->query(sql, {key});
    if (!q)
        return false;
    if (q->next()) {
        record = q->record();
        found = true;
    }
    return true;
}

bool PreviewEngine::layoutNext()
{
    if (finished())
        return false;
    Database* db = connection();
    if (m_connection && !db) {
        stopForLostConnection();
        return false;
    }
    const qint32 key = m_batch.keys.at(m_next++);
    const DisplayList::Mark mark = m_list.mark();
    const int32_t lastBefore = m_state.LastPage;
    m_state.BuildPage += 1;
    m_state.DocPage = 1;
    const int32_t firstPage = m_state.BuildPage;
    const qsizetype errorsBefore = db ? db->errors().size() : 0;
    bool ok = false;
    try {
        ok = layoutKey(db, key);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        m_list.truncate(mark);
        m_state.BuildPage = firstPage;
        m_state.LastPage = lastBefore;
        if (stopForLock(db, errorsBefore) || stopForServerLoss(db)) {
            m_state.BuildPage = firstPage - 1;
            return true;
        }
        // The key keeps one empty page, as a key without a row does.
        m_failed.append(key);
    }
    if (m_batch.mode == PreviewMode::Fixed || !ok)
        m_state.LastPage = std::max(m_state.LastPage, m_state.BuildPage);
    if (m_next == 1 && ok)
        reserveForBatch();
    if (finished())
        reportFailures();
    return true;
}

// The first key's items, times the keys and an eighth more, bounded: a long
// batch of like documents then fills its arrays once instead of copying
// them at every doubling (each copy touching fresh memory).
void PreviewEngine::reserveForBatch()
{
    constexpr size_t kMostItems = 1 << 20;
    const DisplayList::Mark first = m_list.mark();
    const auto room = [&](size_t perKey) {
        const size_t all = perKey * size_t(m_batch.keys.size());
        return std::min(kMostItems, all + all / 8);
    };
    m_list.reserve({room(first.texts), room(first.lines), room(first.pictures), room(first.barcodes)});
}

// The pages of the keys laid out stay; the rest would be read from a
// connection that is gone, or from another database.
void PreviewEngine::stopForLostConnection()
{
    stopShort(Cut::ConnectionLost, m_next);
}

bool PreviewEngine::stopForServerLoss(Database* db)
{
    if (!db || !db->lost())
        return false;
    // Said here, once: the loss's own words, never "could not be read".
    const QString words = ConnectionErrors::FormatConnectionErrors(*db);
    db->clearErrors();
    stopShort(Cut::ServerLost, m_next - 1, words);
    return true;
}

bool PreviewEngine::stopForLock(Database* db, qsizetype errorsBefore)
{
    // Said here, once: the connection keeps none of it for a later box.
    const std::optional<DbError> said = db ? db->takeLockedOut(errorsBefore) : std::nullopt;
    if (!said)
        return false;
    m_lockedFile = db->params().file;
    // The key that met the lock is not among those shown. With none shown
    // no preview opens, and the lock's own words say what was not done.
    stopShort(Cut::LockedOut, m_next - 1, ConnectionErrors::FormatErrors({*said}));
    return true;
}

void PreviewEngine::stopShort(Cut cut, qsizetype done, const QString& noneShown)
{
    m_cut = cut;
    m_next = m_batch.keys.size();
    if (done == 0 && !noneShown.isEmpty()) {
        messages().info(noneShown);
    } else {
        QString text = QStringLiteral("%1 while this preview was being prepared, so it shows only %2 of its %3 records.")
                           .arg(cutCause())
                           .arg(done)
                           .arg(m_batch.keys.size());
        text[0] = text[0].toUpper();
        // Closed under it, the preview of a template is laid out again by its
        // Print Options; a lock's words say how the rest is had.
        if (cut == Cut::LockedOut)
            text += QLatin1Char(' ') + cutAdvice();
        messages().info(text);
    }
    reportFailures();
}

QString PreviewEngine::cutCause() const
{
    switch (m_cut) {
    case Cut::ConnectionLost:
        return QStringLiteral("the database was closed");
    case Cut::LockedOut:
        return QStringLiteral("another program was using the file '%1'").arg(m_lockedFile);
    case Cut::ServerLost:
        return QStringLiteral("the connection to the server was lost");
    case Cut::None:
        break;
    }
    return {};
}

QString PreviewEngine::cutAdvice() const
{
    QString advice = QStringLiteral("Close the preview and print again from the list");
    if (m_cut == Cut::LockedOut)
        advice += QStringLiteral(" once that program has finished");
    return advice + QLatin1Char('.');
}

QString PreviewEngine::lacksText() const
{
    if (!cutShort())
        return {};
    return QStringLiteral("This preview lacks records: %1 while it was being prepared. %2").arg(cutCause(), cutAdvice());
}

bool PreviewEngine::layoutKey(Database* db, qint32 key)
{
    m_state.DocNumber.clear();
    m_state.PaidRs = QSqlRecord();
    bool found = false;
    if (!openRecord(db, m_kind->headerQuery(), key, m_state.HeaderRs, found))
        return false;
    if (!found)
        return true;
    const bool templated = m_batch.mode == PreviewMode::Template;
    PreviewContext context{m_batch, m_state, m_list, m_measurer, *db, m_formats, m_logo, key};
    if (templated)
        return layoutTemplateKey(context);
    // The document model settles the balance from the paid row.
    if (!m_kind->paidView.isEmpty() && !openRecord(db, m_kind->paidQuery(false), key, m_state.PaidRs, found))
        return false;
    return !m_producer || m_producer->layoutKey(context);
}

void PreviewEngine::settleBalance()
{
    // A template prints the header's columns: its BalanceDue is the one the document model settles.
    if (m_kind->paidView.isEmpty())
        return;
    m_state.HeaderRs.setValue(QStringLiteral("BalanceDue"),
                              DocumentModel::settledBalance(m_state.HeaderRs, m_state.PaidRs, m_formats));
}

bool PreviewEngine::layoutTemplateKey(PreviewContext& context)
{
    if (!m_templateFile) {
        const QString defaultFile = appState().dataFile(m_kind->word + QStringLiteral(".dtm"));
        QString file = Ini::Template(m_kind->word).read(m_batch.iniPath);
        if (file.trimmed().isEmpty())
            file = defaultFile;
        // Documents get a second chance at the default name; payments and labels do not.
        if (m_kind->family == PreviewKind::Family::Document && !QFileInfo::exists(file))
            file = defaultFile;
        m_templateFile = QFileInfo::exists(file) ? file : QString();
    }
    const QString& file = *m_templateFile;
    if (file.isEmpty()) {
        // Once for the batch: every key of a kind shares its template.
        if (!m_missingTemplateShown)
            messages().info(QString::fromLatin1(kMissingTemplate));
        m_missingTemplateShown = true;
        return true;
    }
    m_state.templateFile = file;
    m_state.DocPage = 0;
    bool found = false;
    if (m_kind->family == PreviewKind::Family::Document
        && !openRecord(&context.db, m_kind->paidQuery(true), context.key, m_state.PaidRs, found))
        return false;
    settleBalance();
    if (m_kind->family == PreviewKind::Family::LabelRecord) {
        // One page per record: the footer band alone, on a page of its own.
        m_state.BandTop = m_state.TopMargin;
        m_state.LastPage += 1;
        const bool ok = !m_producer || m_producer->layoutKey(context);
        m_state.BuildPage = m_state.LastPage;
        return ok;
    }
    return !m_producer || m_producer->layoutKey(context);
}

void PreviewEngine::ensurePage(int page)
{
    while (!finished() && completedPages() < page)
        layoutNext();
}

void PreviewEngine::finish()
{
    while (layoutNext()) {
    }
    reportFailures();
}

int PreviewEngine::completedPages() const
{
    if (finished())
        return m_state.LastPage;
    return std::max(m_state.BuildPage, m_state.LastPage);
}

void PreviewEngine::reportFailures()
{
    if (m_reported || !finished())
        return;
    m_reported = true;
    if (m_producer)
        for (const QString& text : m_producer->batchMessages())
            messages().info(text);
    if (m_failed.isEmpty())
        return;
    QStringList keys;
    for (qint32 k : m_failed)
        keys << QString::number(k);
    messages().info(QStringLiteral("These records could not be read; their pages are left empty: %1")
                        .arg(keys.join(QStringLiteral(", "))));
}

void PreviewEngine::drawPage(QPainter& painter, int page, double zoom) const
{
    PageRenderer renderer(m_list);
    renderer.setZoom(zoom);
    renderer.setPageSize(pageSize());
    renderer.drawPage(painter, page);
}
