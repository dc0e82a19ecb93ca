/*
 * Drives a preview window's state apart from its widgets: zoom, page movement, the page box, and
 * the Export, E-mail and Print commands. Pages come from one of two places. A PreviewEngine lays
 * out a batch key by key on a connection taken from the session. A ready PageSource has its size
 * and count copied once into a page state of its own. state() and pages() pick whichever is
 * present, so the other methods work the same over both. Moving ahead asks the engine for later
 * pages on demand, and each command first forces the whole layout and refuses a preview cut short.
 */
#include "printing/previewlogic.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/commandwait.h"
#include "app/db/session.h"
#include "app/dialogs/commondlg.h"
#include "app/util/twips.h"
#include "app/util/waitcursor.h"
#include "printing/previewmail.h"
#include "printing/previewprinter.h"
#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {
// Zoom bounds as factors: 10 % to 200 %.
constexpr double kMinZoom = 0.10;
constexpr double kMaxZoom = 2.00;
// The fixed-layout preview leaves this gap around a fitted page, whatever its margins.
constexpr double kFixedFitGap = 1400;

double clampZoom(double z)
{
    return std::clamp(z, kMinZoom, kMaxZoom);
}

// The whole text as a number in the user's or the plain notation.
std::optional<double> number(const QString& text)
{
    // A trailing percent sign is dropped. The user's locale is tried first, then the C locale, so
    // a point decimal is still read where the user's locale rejects it. Infinities and NaN are
    // refused.
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

}

// The batch is laid out up to page 1 during construction.
PreviewLogic::PreviewLogic(const PreviewBatch& batch, const Session& session, PrintTarget& target)
    : m_batch(batch), m_connection(std::in_place, session), m_target(target)
{
    reload();
}

PreviewLogic::PreviewLogic(std::shared_ptr<PageSource> sheet, PrintTarget& target, const QString& caption)
    : m_target(target), m_sheet(std::move(sheet))
{
    m_batch.kind = caption;
    const QSizeF size = m_sheet->pageSize();
    m_sheetState.PageWidth = int32_t(qRound(size.width()));
    m_sheetState.PageHeight = int32_t(qRound(size.height()));
    m_sheetState.LastPage = m_sheet->pageCount();
}

PreviewLogic::~PreviewLogic() = default;

bool PreviewLogic::reload()
{
    if (!m_sheet) {
        // The pages on screen stay; a layout under way stops and says so
        // itself. The first layout without a connection shows its keys as unread.
        if (m_engine && !m_engine->finished() && !m_connection->current()) {
            // The rest of the layout runs, stops at the missing connection and reports that
            // itself; the old engine and its pages stay.
            m_engine->finish();
            return false;
        }
        if (m_engine && !databaseOpen())
            return false;
        m_engine.reset();
        // The engine gets no fixed database. When begin() succeeds, each key asks a copy of the
        // connection for its database; otherwise the null database given here stays.
        m_engine = std::make_unique<PreviewEngine>(m_batch, nullptr, m_connection->session().formats(), m_target);
        if (m_connection->begin())
            m_engine->setConnection([connection = *m_connection] { return connection.begun(); });
        m_engine->ensurePage(1);
        // The engine has already reported a read stopped by a lock or a lost server.
        if (m_engine->stoppedAtARead())
            return false;
    }
    m_zoom = 1.0;
    m_zoomText = QStringLiteral("100");
    state().Zoom = 1;
    state().CurrentPage = 1;
    return true;
}

bool PreviewLogic::databaseOpen() const
{
    // A sheet preview has no connection and counts as open.
    if (!m_connection || m_connection->current())
        return true;
    messages().info(QStringLiteral("The database this preview was prepared from is no longer open. "
                                   "Close the preview and print again from the list."));
    return false;
}

bool PreviewLogic::offersExport() const
{
    if (!m_engine)
        return false;
    return m_engine->kind().family != PreviewKind::Family::LabelRecord;
}

QString PreviewLogic::kindWord() const
{
    return m_engine ? m_engine->kind().word : m_batch.kind;
}

const PageSource& PreviewLogic::pages() const
{
    if (m_engine)
        return *m_engine;
    return *m_sheet;
}

PreviewPageState& PreviewLogic::state()
{
    return m_engine ? m_engine->state() : m_sheetState;
}

const PreviewPageState& PreviewLogic::state() const
{
    return m_engine ? m_engine->state() : m_sheetState;
}

bool PreviewLogic::layoutSlice(std::chrono::milliseconds budget)
{
    if (!m_engine)
        return false;
    // The later pages belong to the move that opened the preview (or the
    // latest one since): a server out of reach costs them no wait of their own.
    const CommandWait::MoveRead move(CommandWait::MoveRead::Reads::Shown);
    QElapsedTimer timer;
    timer.start();
    // The budget is checked only before each key, so one key may run past it, and a zero budget
    // lays out none.
    while (!m_engine->finished() && timer.elapsed() < budget.count())
        m_engine->layoutNext();
    return !m_engine->finished();
}

void PreviewLogic::finishLayout()
{
    if (m_engine)
        m_engine->finish();
}

QStringList PreviewLogic::zoomEntries()
{
    return {QStringLiteral("200"),       QStringLiteral("150"),        QStringLiteral("125"),
            QStringLiteral("100"),       QStringLiteral("75"),         QStringLiteral("50"),
            QStringLiteral("25"),        QStringLiteral("Fit Width"), QStringLiteral("Fit Height"),
            QStringLiteral("Fit Page")};
}

void PreviewLogic::setZoom(double zoom)
{
    m_zoom = zoom;
    state().Zoom = float(zoom);
}

double PreviewLogic::fitWidthZoom(const ViewArea& area) const
{
    // Worked example for a fixed layout: an area 12000 wide with a 300 vertical bar and a page
    // 12240 wide gives (12000 - 300 - 1400) / 12240 ≈ 0.84. A page of zero width falls back to 100
    // %.
    const double gap = isTemplate() ? 2.0 * state().LeftMargin : kFixedFitGap;
    const double width = pages().pageSize().width();
    return width > 0 ? clampZoom((area.width - area.scrollBarWidth - gap) / width) : 1.0;
}

double PreviewLogic::fitHeightZoom(const ViewArea& area) const
{
    const double gap = isTemplate() ? 2.0 * state().TopMargin : kFixedFitGap;
    const double height = pages().pageSize().height();
    return height > 0 ? clampZoom((area.height - area.scrollBarHeight - gap) / height) : 1.0;
}

double PreviewLogic::fitPageZoom(const ViewArea& area) const
{
    return std::min(fitWidthZoom(area), fitHeightZoom(area));
}

bool PreviewLogic::chooseZoom(const QString& entry, const ViewArea& area)
{
    // A leading positive number is read as percent, so "75" and "75 %" both give 0.75. Zero is
    // refused, and this path applies no clamp.
    static const QRegularExpression leading(QStringLiteral(R"(^\s*(\d+(?:\.\d+)?))"));
    if (entry == QLatin1String("Fit Width"))
        setZoom(fitWidthZoom(area));
    else if (entry == QLatin1String("Fit Height"))
        setZoom(fitHeightZoom(area));
    else if (entry == QLatin1String("Fit Page"))
        setZoom(fitPageZoom(area));
    else if (const auto m = leading.match(entry); m.hasMatch() && m.captured(1).toDouble() > 0)
        setZoom(m.captured(1).toDouble() / 100.0);
    else
        return false;
    m_zoomText = entry;
    return true;
}

std::optional<QString> PreviewLogic::typeZoom(const QString& text)
{
    const auto v = number(text);
    if (!v)
        return std::nullopt;
    // The clamp works in percent: "250" gives 200 and "5" gives 10, and the box then shows the
    // clamped value.
    const double percent = std::clamp(*v, kMinZoom * 100, kMaxZoom * 100);
    setZoom(percent / 100.0);
    m_zoomText = QString::number(percent);
    return m_zoomText;
}

void PreviewLogic::navigate(Nav nav)
{
    PreviewPageState& s = state();
    switch (nav) {
    case Nav::First:
        s.CurrentPage = 1;
        break;
    case Nav::Previous:
        s.CurrentPage = std::max(1, s.CurrentPage - 1);
        break;
    case Nav::Next:
        // The next page is laid out first, so Next can reach a page not yet produced. The min
        // keeps the current page when the batch has no more pages.
        if (m_engine)
            m_engine->ensurePage(s.CurrentPage + 1);
        s.CurrentPage = std::min(s.CurrentPage + 1, std::max(1, lastPage()));
        break;
    case Nav::Last:
        finishLayout();
        s.CurrentPage = std::max(1, lastPage());
        break;
    }
}

bool PreviewLogic::typePage(const QString& text)
{
    // Only the leading signed number counts: "3 of 9" gives 3, "2.5" gives 2, and "-2" is refused
    // by the range check.
    static const QRegularExpression leading(QStringLiteral(R"(^\s*([+-]?\d+(?:\.\d*)?))"));
    const auto m = leading.match(text);
    if (!m.hasMatch())
        return false;
    // Halves go to the even number.
    const double page = std::nearbyint(m.captured(1).toDouble());
    if (page < 1 || page > 1e9)
        return false;
    // Laying out up to the page first lets the box reach pages beyond those produced so far; the
    // upper bound above keeps the int conversion in range.
    if (m_engine)
        m_engine->ensurePage(int(page));
    if (page > lastPage())
        return false;
    state().CurrentPage = int(page);
    return true;
}

PreviewLogic::NavState PreviewLogic::navState() const
{
    NavState n;
    const int current = currentPage();
    n.first = n.previous = current != 1;
    // Next and Last stay enabled on the last laid-out page while layout continues, because more
    // pages may follow.
    n.next = n.last = current < lastPage() || !layoutFinished();
    return n;
}

QString PreviewLogic::pageBoxText() const
{
    return QStringLiteral("%1 / %2").arg(currentPage()).arg(lastPage());
}

QString PreviewLogic::pageSizeText() const
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto cm = [&locale](double twips) {
        return locale.toString(Twips::toUnit(QStringLiteral("Cm"), float(twips)), 'f', 2);
    };
    const QSizeF size = pages().pageSize();
    return cm(size.width()) + QStringLiteral("cm x ") + cm(size.height()) + QStringLiteral("cm");
}

QString PreviewLogic::exportFileName()
{
    // The whole batch is laid out first, so the document number is read from the finished page
    // state.
    finishLayout();
    return kindWord() + state().DocNumber;
}

bool PreviewLogic::wholeForCommand()
{
    if (!m_engine)
        return true;
    // The command's lacksText is shown when the cut predates this call, or when the new cut is a
    // lost connection rather than a read stop. A read stop met during this finish has only the
    // engine's own message.
    const bool cutBefore = m_engine->cutShort();
    finishLayout();
    if (!m_engine->cutShort())
        return true;
    // A lock this very layout met was said with how the rest is had: one
    // sentence for the command.
    if (cutBefore || !m_engine->stoppedAtARead())
        messages().info(m_engine->lacksText());
    return false;
}

void PreviewLogic::exportHtml(QWidget* owner)
{
    if (!offersExport() || !databaseOpen())
        return;
    WaitCursor wait;
    if (!wholeForCommand())
        return;
    const QString html =
        PreviewMail::instance().toHtml(kindWord(), m_batch.keys, m_batch.dateFrom, m_batch.dateTo);
    // Text with fewer than two non-blank characters is taken as nothing to save.
    if (html.trimmed().size() < 2)
        return;
    CommonDlg dlg(owner);
    dlg.DialogTitle = QStringLiteral("Save document as html file");
    dlg.CancelError = false;
    dlg.Filter = QStringLiteral("HTML Files (*.htm)|*.htm");
    dlg.DefaultExt = QStringLiteral("htm");
    dlg.Filename = exportFileName();
    dlg.InitialDir = appState().DataFolder;
    // FLAGS is zeroed before the dialog. A zero after it counts as cancelled, as does an empty
    // file name.
    dlg.FLAGS = 0;
    dlg.ShowSave();
    if (dlg.Filename.isEmpty() || dlg.FLAGS == 0)
        return;
    const QString failure = PreviewMail::instance().saveHtml(dlg.Filename, html);
    if (!failure.isEmpty())
        messages().info(failure);
}

void PreviewLogic::email()
{
    if (!offersExport() || m_batch.keys.isEmpty() || !databaseOpen())
        return;
    {
        // The wait cursor covers only the layout, so it is gone before the mail step starts.
        WaitCursor wait;
        if (!wholeForCommand())
            return;
    }
    // Only statements pass the batch's date range; the first key is passed apart from the rest.
    const bool statement = m_engine->kind().family == PreviewKind::Family::Statement;
    PreviewMail::instance().emailDocument(kindWord(), m_batch.keys, m_batch.keys.first(),
                                          statement ? m_batch.dateFrom : QDate(), statement ? m_batch.dateTo : QDate());
}

bool PreviewLogic::print(QWidget* owner)
{
    // Only a whole batch is printed.
    if (!wholeForCommand())
        return false;
    // Fixed layouts, reports and the label sheet name their paper's
    // orientation; templates keep the printer's.
    return PreviewPrinter::printCommand(owner, m_target, pages(), !isTemplate());
}
