#include "lists/listmodel.h"
#include "app/db/commandwait.h"
#include "app/db/database.h"
#include "app/util/captiontext.h"
#include "lists/listformatter.h"
#include <QBrush>
#include <QPalette>
#include <QSqlRecord>
#include <QTimer>
#include <algorithm>
#include <utility>

ListModel::ListModel(Database& db, const ListQuery& query, QObject* parent)
    : QAbstractTableModel(parent)
    , m_db(db)
    , m_query(query)
{
    for (const ViewColumn& c : m_query.columns()) {
        ColumnFormat f;
        f.field = f.caption = c.name;
        m_formats << f;
    }
    m_retry = new QTimer(this);
    m_retry->setInterval(RetryMs);
    connect(m_retry, &QTimer::timeout, this, &ListModel::tryAgain);
    // Another list on the same books read through: the hold is over here too.
    connect(&HeldRows::instance(), &HeldRows::freed, this, [this](const QString& source) {
        const Database* db = connection();
        if (m_heldBack && db && HeldRows::sourceOf(*db) == source)
            readThrough();
    });
}

ListModel::~ListModel() = default;

Database* ListModel::connection() const
{
    return m_connection ? m_connection() : &m_db;
}

bool ListModel::open(bool background)
{
    beginResetModel();
    m_keys.clear();
    m_index.clear();
    m_indexed = 0;
    m_pages.clear();
    m_keyStream.reset();
    m_streamEnded = false;
    m_keysAside.clear();
    m_keysRead = 0;
    m_keysComplete = false;
    m_failed = false;
    m_heldBack.reset();
    m_failedPages.clear();
    m_shownEmpty.clear();
    m_keysHeldBack = false;
    m_retry->stop();
    m_marks.clear();
    m_markSet.clear();
    Database* db = connection();
    Page first;
    if (!db || !readFirstPage(*db, first)) {
        m_keys.clear();
        m_keysComplete = true;
        m_failed = true;
        endResetModel();
        return false;
    }
    // A first page that is not full is the whole list.
    m_keysComplete = m_keys.size() < PageSize;
    if (!m_keys.isEmpty())
        m_pages.insert(0, first);
    endResetModel();
    m_background = background;
    if (background)
        scheduleKeys();
    return true;
}

bool ListModel::readFirstPage(Database& db, Page& first)
{
    if (m_query.firstScreenByKeys()) {
        // Its keys in order, then those rows by key.
        bool held = false;
        auto keys = read(db, m_query.firstKeysSql(PageSize), m_query.binds(), held);
        if (!keys)
            return false;
        while (keys->next())
            m_keys << keys->value(0).toLongLong();
        keys->finish();
        if (m_keys.isEmpty())
            return true;
        const QVariantList binds(m_keys.cbegin(), m_keys.cend());
        auto q = read(db, m_query.rowsByKeysSql(static_cast<int>(m_keys.size())), binds, held);
        if (!q)
            return false;
        first.rows = rowsInKeyOrder(*q, 0, static_cast<int>(m_keys.size()));
        return true;
    }
    bool held = false;
    auto q = read(db, m_query.pageSql(PageSize), m_query.binds(), held);
    if (!q)
        return false;
    const int keyIndex = m_query.keyIndex();
    const int columns = static_cast<int>(m_query.columns().size());
    while (q->next()) {
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values << q->value(c);
        m_keys << values[keyIndex].toLongLong();
        first.rows << values;
    }
    q->finish();
    return true;
}

QVector<QVariantList> ListModel::rowsInKeyOrder(QSqlQuery& q, int first, int last) const
{
    const int keyIndex = m_query.keyIndex();
    const int columns = static_cast<int>(m_query.columns().size());
    QHash<qint64, int> positions;
    positions.reserve(last - first);
    for (int r = first; r < last; ++r)
        positions.insert(m_keys[r], r);
    QVector<QVariantList> rows(last - first);
    while (q.next()) {
        const auto at = positions.constFind(q.value(keyIndex).toLongLong());
        if (at == positions.constEnd())
            continue;
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values << q.value(c);
        rows[*at - first] = values;
    }
    q.finish();
    return rows;
}

void ListModel::scheduleKeys()
{
    if (m_scheduled || m_keysComplete || !m_background)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        if (fetchKeys(KeyChunk))
            scheduleKeys();
    });
}

bool ListModel::fetchKeys(int max)
{
    if (m_keysComplete)
        return true;
    QVector<qint64> keys = std::exchange(m_keysAside, {});
    if (!m_streamEnded) {
        Database* db = connection();
        if (!db)
            m_keyStream.reset();
        if (!m_keyStream) {
            bool held = false;
            if (db)
                m_keyStream = read(*db, m_query.keysSql(), m_query.binds(), held);
            if (!m_keyStream) {
                // Never a list cut short for a lock or a lost connection: the rest is read again.
                m_keysHeldBack = held;
                m_keysComplete = !held;
                m_failed = m_failed || !held;
                return false;
            }
            m_keysHeldBack = false;
            m_keyStream.endBeforeWrites([this] { setKeysAside(); });
        }
        // The server's driver holds the connection while a result is read row
        // by row, so there the keys are read to the end at once.
        readKeys(db->isPostgres() ? -1 : max, keys);
    }
    takeKeys(keys);
    // A write while the keys were taken may have set the rest aside.
    if (m_streamEnded && m_keysAside.isEmpty())
        endKeys();
    return true;
}

void ListModel::readKeys(int max, QVector<qint64>& keys)
{
    for (int read = 0; max < 0 || read < max; ++read) {
        if (!m_keyStream->next()) {
            m_keyStream->finish();
            m_keyStream.reset();
            m_streamEnded = true;
            return;
        }
        keys << m_keyStream->value(0).toLongLong();
    }
}

void ListModel::setKeysAside()
{
    if (!m_keyStream)
        return;
    readKeys(-1, m_keysAside);
    scheduleKeys();
}

void ListModel::takeKeys(const QVector<qint64>& keys)
{
    QVector<qint64> fresh;
    for (const qint64 k : keys) {
        if (m_keysRead < m_keys.size()) {
            // The first screen was read a moment before; a row that moved since
            // takes the stream's key and is read again.
            if (m_keys[m_keysRead] != k) {
                m_index.remove(m_keys[m_keysRead]);
                m_keys[m_keysRead] = k;
                if (m_keysRead < m_indexed)
                    m_index.insert(k, m_keysRead);
                m_pages.remove(m_keysRead / PageSize);
                const QModelIndex at = index(m_keysRead, 0);
                emit dataChanged(at, at.siblingAtColumn(columnCount() - 1));
            }
        } else {
            fresh << k;
        }
        ++m_keysRead;
    }
    appendKeys(fresh);
}

void ListModel::endKeys()
{
    m_keysComplete = true;
    if (m_keysRead < m_keys.size()) {
        beginRemoveRows({}, m_keysRead, static_cast<int>(m_keys.size()) - 1);
        for (int r = m_keysRead; r < m_keys.size(); ++r)
            m_index.remove(m_keys[r]);
        m_keys.resize(m_keysRead);
        m_indexed = std::min<int>(m_indexed, m_keysRead);
        endRemoveRows();
    }
}

bool ListModel::fetchAllKeys()
{
    while (!m_keysComplete)
        if (!fetchKeys(KeyChunk * 8))
            return false;
    return !m_failed;
}

void ListModel::appendKeys(const QVector<qint64>& keys)
{
    if (keys.isEmpty())
        return;
    const int first = static_cast<int>(m_keys.size());
    beginInsertRows({}, first, first + static_cast<int>(keys.size()) - 1);
    m_keys.append(keys);
    endInsertRows();
}

qint64 ListModel::key(int row) const
{
    return row >= 0 && row < m_keys.size() ? m_keys[row] : -1;
}

int ListModel::findIndexed(qint64 key) const
{
    const auto it = m_index.constFind(key);
    return it != m_index.constEnd() && *it < m_indexed && m_keys[*it] == key ? *it : -1;
}

int ListModel::rowOfKey(qint64 key)
{
    int row = findIndexed(key);
    if (row >= 0)
        return row;
    // The index is built when positioning first needs it, not while keys arrive.
    if (!m_keysComplete)
        fetchAllKeys();
    for (; m_indexed < m_keys.size(); ++m_indexed)
        m_index.insert(m_keys[m_indexed], m_indexed);
    return findIndexed(key);
}

bool ListModel::loadPage(int page) const
{
    const int first = page * PageSize;
    const int last = std::min<int>(first + PageSize, static_cast<int>(m_keys.size()));
    if (first >= last)
        return false;
    QVariantList binds;
    for (int r = first; r < last; ++r)
        binds << m_keys[r];
    Database* db = connection();
    bool held = false;
    auto q = db ? read(*db, m_query.rowsByKeysSql(last - first), binds, held) : DbQuery();
    if (!q) {
        m_failed = m_failed || !held;
        m_failedPages.insert(page);
        m_shownEmpty.insert(page);
        return false;
    }
    Page p;
    p.rows = rowsInKeyOrder(*q, first, last);
    p.used = ++m_clock;
    m_pages.insert(page, p);
    evictFar(page);
    return true;
}

DbQuery ListModel::read(Database& db, const QString& sql, const QVariantList& binds, bool& held) const
{
    // A read no command began belongs to the person's latest move: a lost
    // connection is connected again for it, once for that move at most.
    const CommandWait::MoveRead move;
    const qsizetype errorsBefore = db.errors().size();
    // Met already on this file, and held still as far as the retries know:
    // the window comes back at once, and the rows come once they read through.
    std::optional<Database::LockWaitBound> noWait;
    if (HeldRows::instance().held(db) == HeldRows::Cause::Lock)
        noWait.emplace(db, std::chrono::milliseconds(0));
    DbQuery q = db.query(sql, binds);
    if (q) {
        readThrough();
        HeldRows::instance().passed(db);
        return q;
    }
    if (db.takeLockedOut(errorsBefore)) {
        held = true;
        heldBy(db, HeldRows::Cause::Lock);
    } else if (db.lost()) {
        // Said by the list, in its own words: no later box repeats it.
        db.keepFirstErrors(errorsBefore);
        held = true;
        heldBy(db, HeldRows::Cause::Lost);
    }
    return q;
}

void ListModel::heldBy(const Database& db, HeldRows::Cause cause) const
{
    m_heldBack = cause;
    if (!m_retry->isActive())
        m_retry->start();
    HeldRows::instance().met(db, cause, m_retry);
}

void ListModel::readThrough() const
{
    if (!std::exchange(m_heldBack, std::nullopt))
        return;
    m_retry->stop();
    // Not while the grid paints: the rows left empty are shown again after it.
    QTimer::singleShot(0, m_retry, [model = const_cast<ListModel*>(this)] { model->readFailedAgain(); });
}

void ListModel::readFailedAgain()
{
    m_failedPages.clear();
    const QSet<int> pages = std::exchange(m_shownEmpty, {});
    for (const int page : pages) {
        const int first = page * PageSize;
        const int last = std::min<int>(first + PageSize, rowCount()) - 1;
        if (first <= last)
            emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    }
    scheduleKeys();
}

void ListModel::tryAgain()
{
    const Database* db = connection();
    if (!m_heldBack || !db) {
        m_retry->stop();
        return;
    }
    // A server out of reach is tried again at the person's next move, never
    // by the timer: each try may wait for the server.
    if (db->lost())
        return;
    // Nothing left empty now: the first page tells whether the file is free.
    if (m_keysHeldBack)
        fetchKeys(KeyChunk);
    else if (rowCount() > 0)
        loadPage(m_shownEmpty.isEmpty() ? 0 : *std::min_element(m_shownEmpty.cbegin(), m_shownEmpty.cend()));
    else
        readThrough();
}

void ListModel::evictFar(int page) const
{
    while (m_pages.size() > MaxPages) {
        int farthest = page;
        for (auto it = m_pages.constBegin(); it != m_pages.constEnd(); ++it)
            if (std::abs(it.key() - page) > std::abs(farthest - page))
                farthest = it.key();
        if (farthest == page)
            break;
        m_pages.remove(farthest);
    }
}

const QVariantList* ListModel::row(int r) const
{
    if (r < 0 || r >= m_keys.size())
        return nullptr;
    const int page = r / PageSize;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        // A page left empty stays so until the person's next move: its other
        // cells do not ask again.
        const unsigned long long move = CommandWait::moves();
        if (std::exchange(m_failedMove, move) != move)
            m_failedPages.clear();
        else if (m_failedPages.contains(page))
            return nullptr;
        if (!loadPage(page))
            return nullptr;
        it = m_pages.find(page);
        if (it == m_pages.end())
            return nullptr;
    } else {
        it->used = ++m_clock;
    }
    const QVariantList& values = it->rows[r - page * PageSize];
    return values.isEmpty() ? nullptr : &values;
}

bool ListModel::unread(int r) const
{
    return r >= 0 && r < m_keys.size() && !row(r) && m_failedPages.contains(r / PageSize);
}

QVariant ListModel::value(int r, int column) const
{
    const QVariantList* values = row(r);
    return values && column >= 0 && column < values->size() ? values->at(column) : QVariant();
}

QVariant ListModel::value(int r, const QString& column) const
{
    return value(r, columnOf(column));
}

int ListModel::columnOf(const QString& name) const
{
    return ViewColumns::indexOf(m_query.columns(), name);
}

void ListModel::setFormats(const QList<ColumnFormat>& formats)
{
    if (formats.size() != m_formats.size())
        return;
    m_formats = formats;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ListModel::reread()
{
    m_pages.clear();
    m_failedPages.clear();
    m_shownEmpty.clear();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ListModel::toggleMark(int r)
{
    const qint64 k = key(r);
    if (r < 0 || r >= m_keys.size())
        return;
    if (m_markSet.remove(k))
        m_marks.removeOne(k);
    else {
        m_markSet.insert(k);
        m_marks << k;
    }
    emit dataChanged(index(r, 0), index(r, columnCount() - 1));
}

bool ListModel::isMarked(int r) const
{
    return m_markSet.contains(key(r));
}

void ListModel::setMarks(const QList<qint64>& keys)
{
    m_marks.clear();
    m_markSet.clear();
    for (const qint64 k : keys) {
        if (!m_markSet.contains(k)) {
            m_markSet.insert(k);
            m_marks << k;
        }
    }
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ListModel::clearMarks()
{
    m_marks.clear();
    m_markSet.clear();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool ListModel::removeKey(qint64 k)
{
    // Positions shift: every key must be known before one leaves.
    if (!fetchAllKeys() && !m_keysComplete)
        return false;
    const int r = rowOfKey(k);
    if (r < 0)
        return false;
    beginRemoveRows({}, r, r);
    m_keys.remove(r);
    m_index.remove(k);
    // Positions after it are indexed again when next asked for.
    m_indexed = r;
    // Pages from the removed row on no longer match their positions.
    for (auto it = m_pages.begin(); it != m_pages.end();)
        it = it.key() >= r / PageSize ? m_pages.erase(it) : std::next(it);
    m_failedPages.removeIf([r](int page) { return page >= r / PageSize; });
    m_shownEmpty.removeIf([r](int page) { return page >= r / PageSize; });
    if (m_markSet.remove(k))
        m_marks.removeOne(k);
    --m_keysRead;
    endRemoveRows();
    return true;
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_keys.size());
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_query.columns().size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // What the view shows as the person moves over it; a command reads
    // through value().
    const CommandWait::MoveRead shown(CommandWait::MoveRead::Reads::Shown);
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return ListFormatter::display(value(index.row(), c), m_query.columns()[c].cls, m_formats[c].format);
    case ValueRole:
        return value(index.row(), c);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (m_formats[c].rightAligned ? Qt::AlignRight : Qt::AlignLeft));
    case MarkedRole:
        return isMarked(index.row());
    case Qt::CheckStateRole:
        // Read by screen readers as the cell's checked state.
        return isMarked(index.row()) ? QVariant(Qt::Checked) : QVariant();
    case Qt::BackgroundRole:
        return isMarked(index.row()) ? QVariant(QPalette().brush(QPalette::Highlight)) : QVariant();
    case Qt::ForegroundRole:
        return isMarked(index.row()) ? QVariant(QPalette().brush(QPalette::HighlightedText)) : QVariant();
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_formats.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_formats[section].caption;
    // A screen reader lists the hidden columns too: those are heard by the field
    // they hold, which two columns never share ("SubTotal" captioned "Total").
    if (role == Qt::AccessibleTextRole)
        return m_formats[section].hidden ? m_formats[section].field : CaptionText::spoken(m_formats[section].caption);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (m_formats[section].rightAligned ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    // Every column is read-only.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}
