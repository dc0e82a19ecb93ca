#pragma once
#include "app/db/sessionconnection.h"
#include "printing/pageproducer.h"
#include "printing/previewengine.h"
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

class PrintTarget;
class QWidget;

// The logic of a preview window without its widgets: zoom, paging, the page
// box, the page size line, Export, E-mail and Print, over a batch laid out
// by the engine or over pages drawn by their own source (the label wizard's
// sheet, a report).
class PreviewLogic {
public:
    // A batch, read from the session's connection at each layout: a preview
    // beside the main window outlives the connection it was opened with.
    // The session gives the number formats too, the target the page size;
    // it prints.
    PreviewLogic(const PreviewBatch& batch, const Session& session, PrintTarget& target);
    // Pages of their own source, named by the caption ("Label" for the
    // label wizard's sheet, the report's name for a report).
    PreviewLogic(std::shared_ptr<PageSource> sheet, PrintTarget& target, const QString& caption);
    ~PreviewLogic();

    bool isTemplate() const { return m_engine && m_engine->batch().mode == PreviewMode::Template; }
    // Export and E-mail are offered for documents, payments and statements,
    // never over pages of their own source.
    bool offersExport() const;
    QString kindWord() const;
    PreviewEngine* engine() const { return m_engine.get(); }
    const PageSource& pages() const;
    PreviewPageState& state();
    // The target that gives the page size and prints.
    PrintTarget& target() const { return m_target; }
    const PreviewPageState& state() const;

    // Lays out the batch again (the page setup panel confirmed new margins):
    // page 1 at 100 %. False (said why, the pages kept) when the database it
    // was opened for is no longer open; false too when another program's
    // lock kept page 1 from being read (said, nothing laid out).
    bool reload();
    // Whether the batch stopped at another program's lock: a preview not to
    // be shown, nor printed, when it stopped before its first page.
    bool lockedOut() const { return m_engine && m_engine->lockedOut(); }
    // The same, or stopped at the server's lost connection (said).
    bool stoppedAtARead() const { return m_engine && m_engine->stoppedAtARead(); }
    // Lays out keys for at most the budget; false when the batch is complete.
    bool layoutSlice(std::chrono::milliseconds budget);
    bool layoutFinished() const { return !m_engine || m_engine->finished(); }

    // Zoom. The viewing area and the scroll bars, in twips.
    struct ViewArea {
        double width = 0;
        double height = 0;
        double scrollBarWidth = 0;   // of the vertical bar
        double scrollBarHeight = 0;  // of the horizontal bar
    };
    static QStringList zoomEntries();
    double zoom() const { return m_zoom; }
    // A list entry: a number in percent or one of the fit entries; false
    // for an entry it does not know.
    bool chooseZoom(const QString& entry, const ViewArea& area);
    // Typed text: the clamped text for the box (10 to 200), or nothing when
    // the text is no number (the zoom stays).
    std::optional<QString> typeZoom(const QString& text);
    // What the zoom box shows for the zoom in use: the entry chosen or the
    // value typed ("100" after a layout).
    QString zoomText() const { return m_zoomText; }
    double fitWidthZoom(const ViewArea& area) const;
    double fitHeightZoom(const ViewArea& area) const;
    double fitPageZoom(const ViewArea& area) const;

    // Pages.
    enum class Nav { First, Previous, Next, Last };
    void navigate(Nav nav);
    // Enter in the page box: true when the page changed; otherwise the box
    // should show pageBoxText() again.
    bool typePage(const QString& text);
    int currentPage() const { return state().CurrentPage; }
    int lastPage() const { return pages().pageCount(); }
    struct NavState {
        bool first = false, previous = false, next = false, last = false;
    };
    NavState navState() const;
    QString pageBoxText() const;
    static QString recordText() { return QStringLiteral("Record:"); }
    QString pageSizeText() const;

    // Commands.
    QString exportFileName();
    void exportHtml(QWidget* owner);
    void email();
    bool print(QWidget* owner);

private:
    void setZoom(double zoom);
    void finishLayout();
    // Whether the database the batch is read from is still open; says so when not.
    bool databaseOpen() const;
    // Lays out the rest of the batch for a command that puts it out (Print,
    // Export, E-mail); false, said once, when the preview lacks records.
    bool wholeForCommand();

    PreviewBatch m_batch;
    std::optional<SessionConnection> m_connection;   // with a batch
    PrintTarget& m_target;
    std::unique_ptr<PreviewEngine> m_engine;
    std::shared_ptr<PageSource> m_sheet;
    PreviewPageState m_sheetState;
    double m_zoom = 1.0;
    QString m_zoomText = QStringLiteral("100");
};
