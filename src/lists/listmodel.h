#pragma once
#include "app/db/dbquery.h"
#include "lists/columnformat.h"
#include "lists/heldrows.h"
#include "lists/listquery.h"
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlQuery>
#include <QVector>
#include <functional>
#include <optional>

class Database;
class QTimer;

// The rows of one list as a grid sees them, without ever holding the table:
// the first screen comes from one page query; the ordered keys follow in
// chunks (on the event loop, or at once when a jump needs them, and read to
// their end before the connection writes, so no write meets them); rows are
// read by key a page at a time and dropped again when far from where the
// grid looks. A key -> row index serves positioning, marks are kept as keys
// in marking order, and a deleted row can leave the list without a reload.
// Another program's lock met by a read no command began (rows read while
// the grid paints, the timer's keys) costs at most what the person's move
// has left of its one wait: what was not read stays so until the next move
// (its cells empty, the keys not complete), the lock is said once for the
// file (HeldRows), and while it stands every list on the file tries again
// without waiting, so the rows come as soon as the file is free. A server
// connection lost under such a read is connected again by the read itself;
// when the server cannot be reached it is kept the same way: said once, and
// read again at the next move (never by the timer, as each try may wait for
// the server).
class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageSize = 128;   // rows read at a time (and the first screen)
    static constexpr int KeyChunk = 8192;  // keys read per turn of the event loop
    static constexpr int MaxPages = 6;     // row pages kept at most

    // The raw value of a cell, and whether its row is marked.
    static constexpr int ValueRole = Qt::UserRole + 1;
    static constexpr int MarkedRole = Qt::UserRole + 2;

    ListModel(Database& db, const ListQuery& query, QObject* parent = nullptr);
    ~ListModel() override;

    // Where the model finds its connection at each read: a list on the shared
    // connection must not read through one that was closed (the database
    // commands close it). Nullptr: none now, and nothing more is read.
    using Connection = std::function<Database*()>;
    void setConnection(Connection connection) { m_connection = std::move(connection); }

    // The connection the list reads through now; nullptr when it has none.
    Database* connection() const;

    // Reads the first screen; false on failure: errors kept on the
    // connection, or, for another program's lock and a lost connection,
    // heldBack() set.
    // With background true the remaining keys follow on the event loop.
    bool open(bool background = true);
    const ListQuery& query() const { return m_query; }

    void setFormats(const QList<ColumnFormat>& formats);
    const QList<ColumnFormat>& formats() const { return m_formats; }
    int columnOf(const QString& name) const;

    // Keys: how many are known, whether all are, and reading more of them.
    bool keysComplete() const { return m_keysComplete; }
    // Reads up to max keys more (on PostgreSQL all of them); false on failure.
    bool fetchKeys(int max);
    bool fetchAllKeys();

    qint64 key(int row) const;
    // The row of a key, reading keys until it is found; -1 when it is not listed.
    int rowOfKey(qint64 key);
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const;

    // Marks, in the order they were set. A reload makes a new model; the
    // list hands the marks it keeps over with setMarks.
    void toggleMark(int row);
    bool isMarked(int row) const;
    const QList<qint64>& marks() const { return m_marks; }
    void clearMarks();
    // Marks these keys in this order (keys not listed stay marked unseen).
    void setMarks(const QList<qint64>& keys);

    // Reads again the rows the grid shows (after a save elsewhere): the held
    // pages are dropped, so only the rows looked at are read; keys, order and
    // marks stay.
    void reread();

    // Takes a row out of the list (a deleted record); false when it is not listed.
    bool removeKey(qint64 key);

    // Row pages held now.
    int cachedPageCount() const { return static_cast<int>(m_pages.size()); }
    // Whether reading failed since open (the grid then shows empty cells),
    // another program's lock and a lost connection aside: what those kept
    // unread is read again.
    bool failed() const { return m_failed; }
    // Whether a read met another program's lock and none went through since.
    bool lockedOut() const { return m_heldBack == HeldRows::Cause::Lock; }
    // What keeps rows of this list unread now (a lock, a lost connection), if anything.
    std::optional<HeldRows::Cause> heldBack() const { return m_heldBack; }
    // Reads the row's page if need be (once per move); true when it could
    // not be read, so its cells are empty for no fault of the record.
    bool unread(int row) const;
    // How often the list tries again while the lock stands.
    static constexpr int RetryMs = 250;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Page {
        QVector<QVariantList> rows;
        quint64 used = 0;
    };
    const QVariantList* row(int r) const;
    // The first page and its keys, in list order; false on failure.
    bool readFirstPage(Database& db, Page& first);
    // The rows of keys first..last-1 from a read by those keys, in key order
    // (a key whose row did not come stays empty).
    QVector<QVariantList> rowsInKeyOrder(QSqlQuery& q, int first, int last) const;
    bool loadPage(int page) const;
    // Runs one read of the list's: within the person's latest move when no
    // command runs, and without waiting while a lock met before on the file
    // stands. Empty on failure, with `held` set when another program's lock
    // or a lost connection kept it (said once, and not kept on the connection).
    DbQuery read(Database& db, const QString& sql, const QVariantList& binds, bool& held) const;
    // A read was kept from the rows by the cause.
    void heldBy(const Database& db, HeldRows::Cause cause) const;
    // A read went through: what a lock kept unread is read again.
    void readThrough() const;
    // While the lock stands: the keys held back, or one page left empty, tried again.
    void tryAgain();
    void readFailedAgain();
    void evictFar(int page) const;
    void scheduleKeys();
    // Reads up to max keys of the stream (all when max < 0) into keys; the
    // stream ends once read to its end.
    void readKeys(int max, QVector<qint64>& keys);
    // Before a write of the connection: the rest of the stream is read and
    // held for the next fetch, so no read of the list stands in its way.
    void setKeysAside();
    // Takes keys read in the stream's order.
    void takeKeys(const QVector<qint64>& keys);
    void endKeys();
    void appendKeys(const QVector<qint64>& keys);
    int findIndexed(qint64 key) const;

    Database& m_db;
    Connection m_connection;
    ListQuery m_query;
    QList<ColumnFormat> m_formats;
    QVector<qint64> m_keys;
    QHash<qint64, int> m_index;   // key -> row for the first m_indexed rows
    int m_indexed = 0;
    DbQuery m_keyStream;
    bool m_streamEnded = false;
    QVector<qint64> m_keysAside;
    int m_keysRead = 0;
    bool m_keysComplete = false;
    bool m_background = false;
    bool m_scheduled = false;
    QList<qint64> m_marks;
    QSet<qint64> m_markSet;
    mutable QHash<int, Page> m_pages;
    mutable quint64 m_clock = 0;
    mutable bool m_failed = false;
    // Another program's lock or a lost connection met, and no read through since.
    mutable std::optional<HeldRows::Cause> m_heldBack;
    // The pages left empty since the person's move m_failedMove.
    mutable QSet<int> m_failedPages;
    // Every page left empty since the last read through: the grid is told
    // of them once they can be read.
    mutable QSet<int> m_shownEmpty;
    mutable unsigned long long m_failedMove = 0;
    // The rest of the keys met a lock: the list is not complete.
    bool m_keysHeldBack = false;
    QTimer* m_retry = nullptr;
};
