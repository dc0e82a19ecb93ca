#pragma once
#include "app/util/numberformats.h"
#include "printing/pageproducer.h"
#include "printing/pagesource.h"
#include "printing/previewkind.h"
#include <QPageLayout>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>

class PrintTarget;

// The load of a preview window without its widgets: the page state, the
// logo, and the layout of every key of the batch into the display list
// through the kind's producer. The layout runs key by key, so a window can
// show page 1 as soon as it is complete and lay out the rest while the user
// looks at it; pages never change once a later key has begun.
class PreviewEngine : public PageSource {
public:
    // The kind must be known (PreviewKind::find) and offered by the batch's
    // mode. db may be null (no connection: every key fails). Values print
    // in the formats given. The target gives the page size; a template
    // batch applies its saved orientation to it.
    PreviewEngine(PreviewBatch batch, Database* db, NumberFormats formats, PrintTarget& target);
    ~PreviewEngine() override;

    // Where the engine finds its connection at each key instead of db: the
    // connection the layout began on, nullptr once the program closed or
    // replaced it. The layout then stops where it stands, says so, and
    // keeps the pages done so far.
    using Connection = std::function<Database*()>;
    void setConnection(Connection connection) { m_connection = std::move(connection); }
    // Whether the layout stopped so.
    bool connectionLost() const { return m_cut == Cut::ConnectionLost; }
    // Whether the layout stopped at a record another program's lock kept
    // from being read: the lock is said once, and no later key is read
    // (each would wait for it again). What was laid out before it stays.
    bool lockedOut() const { return m_cut == Cut::LockedOut; }
    // Whether it stopped so, or at a record the server's lost connection
    // kept from being read (said once in the loss's plain words; the next
    // statement connects again): nothing to show when no record was laid out.
    bool stoppedAtARead() const { return m_cut == Cut::LockedOut || m_cut == Cut::ServerLost; }
    // Whether the layout stopped short of its last record, either way.
    bool cutShort() const { return m_cut != Cut::None; }
    // What a command over a preview cut short says: what it lacks, why, and
    // how the whole batch is had. Empty for a whole preview.
    QString lacksText() const;

    const PreviewBatch& batch() const { return m_batch; }
    const PreviewKind& kind() const { return *m_kind; }
    PreviewPageState& state() { return m_state; }
    const PreviewPageState& state() const { return m_state; }
    const DisplayList& list() const { return m_list; }
    const std::shared_ptr<PictureHolder>& logo() const { return m_logo; }

    // Lays out the next key; false once every key is done.
    bool layoutNext();
    bool finished() const { return m_next >= m_batch.keys.size(); }
    // Lays out keys until the page is complete or the batch ends.
    void ensurePage(int page);
    void finish();
    // Pages no later key can change.
    int completedPages() const;
    // The keys whose layout failed so far.
    const QList<qint32>& failedKeys() const { return m_failed; }

    // PageSource: the pages laid out so far.
    int pageCount() const override { return m_state.LastPage; }
    QSizeF pageSize() const override { return {double(m_state.PageWidth), double(m_state.PageHeight)}; }
    void drawPage(QPainter& painter, int page, double zoom) const override;

    // The page of a printer layout in twips, in the orientation; the
    // locale's paper (Letter or A4) when the layout has no usable page.
    static QSizeF pageSizeTwips(const QPageLayout& layout, QPageLayout::Orientation orientation);
    // The logo of the fixed layouts: the picture named by the setting of the
    // settings file at iniPath, the built-in picture when that file is
    // missing or unreadable, none when the setting is present but empty.
    static void loadLogo(const QString& iniPath, PictureHolder& holder);
    static QImage builtInLogo();

private:
    void readPrinterSection();
    bool layoutKey(Database* db, qint32 key);
    void reserveForBatch();
    bool layoutTemplateKey(PreviewContext& context);
    // For a template, a document's header row takes BalanceDue as the model settles it.
    void settleBalance();
    bool openRecord(Database* db, const QString& sql, qint32 key, QSqlRecord& record, bool& found);
    Database* connection() const;
    enum class Cut { None, ConnectionLost, LockedOut, ServerLost };
    // Stops the batch after the first `done` keys for the cause, and says
    // what the preview then shows; `noneShown` instead, when given and no
    // key was done.
    void stopShort(Cut cut, qsizetype done, const QString& noneShown = {});
    // Why the layout stopped short, as a clause; and how it is done again.
    QString cutCause() const;
    QString cutAdvice() const;
    void stopForLostConnection();
    // The server ended the connection under the key's read: the loss is said,
    // and no later key is read on it. False for any other failure.
    bool stopForServerLoss(Database* db);
    // Whether the failed key's reads (the errors after `errorsBefore`) met
    // another program's lock; if so, the batch stops and says it.
    bool stopForLock(Database* db, qsizetype errorsBefore);
    void reportFailures();

    PreviewBatch m_batch;
    const PreviewKind* m_kind;
    Database* m_db;
    Connection m_connection;
    Cut m_cut = Cut::None;
    // The file another program's lock kept unread.
    QString m_lockedFile;
    NumberFormats m_formats;
    PreviewPageState m_state;
    DisplayList m_list;
    std::shared_ptr<PictureHolder> m_logo;
    TextMeasurer m_measurer;
    std::unique_ptr<PageProducer> m_producer;
    qsizetype m_next = 0;
    QList<qint32> m_failed;
    bool m_reported = false;
    bool m_missingTemplateShown = false;
    // The template file, found once: every key of a batch shares its kind's.
    std::optional<QString> m_templateFile;
};
