#include "app/db/database.h"
#include "app/db/booksfile.h"
#include "app/db/commandwait.h"
#include "app/db/databaseupgrade.h"
#include "app/db/enginefunctions.h"
#include "app/db/filecheck.h"
#include "app/db/filechecknotices.h"
#include "app/db/foldedequals.h"
#include "app/db/schemaversion.h"
#include "app/db/serverlink.h"
#include "app/services/userwait.h"
#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <sqlite3.h>
#include <thread>
#include <utility>

namespace {
QAtomicInt connectionCounter;

// The connections keeping a read open across turns of the event loop (all on
// the program's one thread): their reads end before the program waits on a
// person.
std::vector<Database*>& holdingReads()
{
    static std::vector<Database*> connections;
    return connections;
}

void letGoReads(const Database* db)
{
    std::erase(holdingReads(), db);
}

// Every connection with the thread it was made on.
struct Made {
    const Database* db;
    QThread* thread;
};
QMutex madeLock;
std::vector<Made>& made()
{
    static std::vector<Made> connections;
    return connections;
}

// SQLite's codes, extended ones too, for another connection's lock.
bool isLock(int code)
{
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

QAtomicInteger<quint64> readOnlyNotices;
}

Database::Database()
    : m_name(QStringLiteral("zorvel-db-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
    , m_link(std::make_unique<ServerLink>(*this))
    , m_schema(std::make_unique<SchemaVersion>())
{
    // Before SQLite starts (Qt's driver uses the same library): its memory
    // statistics take one lock of the process at every allocation, which a
    // file's check in its thread would contend for with the first screen.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(configured);
    const QMutexLocker lock(&madeLock);
    made().push_back({this, QThread::currentThread()});
}

Database::~Database()
{
    close();
    const QMutexLocker lock(&madeLock);
    std::erase_if(made(), [this](const Made& m) { return m.db == this; });
}

std::vector<const Database*> Database::ofThisThread()
{
    const QMutexLocker lock(&madeLock);
    std::vector<const Database*> out;
    for (const Made& m : made())
        if (m.thread == QThread::currentThread())
            out.push_back(m.db);
    return out;
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_name, false);
}

bool Database::open(const DbParams& params, Takes takes)
{
    close();
    CommandWait::watchInput();
    // Another program holding the file costs the opening one wait in all,
    // the look at its tables included.
    const LockWaitBound oneWait(*this);
    m_params = params;
    m_errors.clear();
    m_link->reset();
    m_checkedInFull = false;
    m_verdictTaken = false;
    m_damage.clear();
    m_readOnly = false;
    if (!connectHandle(params.connectTimeoutSec, takes))
        return false;
    // A server database is looked at once connected, before anything is
    // written to it: its catalogue lists its tables.
    if (takes == Takes::AnyFile || !isPostgres())
        return true;
    const std::optional<bool> books = DatabaseUpgrade::holdsBooks(*this);
    if (books && !*books)
        addError(QString(), DatabaseUpgrade::notBooksOnServer(params));
    if (books && *books)
        return true;
    close();
    return false;
}

bool Database::takesOnlyBooks(const BooksFile& file, bool empty, bool readOnly)
{
    // SQLite takes an empty file for an empty database, and an opening
    // would write its marks into it.
    BooksFile::Verdict verdict;
    verdict.books = false;
    if (!empty)
        verdict = file.holdsBooks({waitForLock, this});
    if (!verdict.books) {
        addError(verdict.number, verdict.words);
        explainLockedFile();
        return false;
    }
    if (!*verdict.books) {
        addError(QString(), DatabaseUpgrade::notBooks(m_params.file, empty));
        return false;
    }
    // The books' own unfinished save is rolled back by the opening, which
    // must write to do so.
    if (verdict.unfinishedSave && readOnly) {
        addError(QString(), BooksFile::unfinishedSaveReadOnly(m_params.file));
        return false;
    }
    return true;
}

bool Database::connectHandle(int connectTimeoutSec, Takes takes)
{
    const DbParams& params = m_params;
    QSqlDatabase db;
    if (params.engine == DbEngine::Sqlite) {
        // Looked at first only for a clear message: the URI's mode=rw is what
        // makes sure a file removed meanwhile is never created empty.
        const QFileInfo info(params.file);
        if (info.isDir()) {
            addError(QString(), QStringLiteral("'%1' is a folder, not a database file: it was not opened.").arg(params.file));
            return false;
        }
        if (!info.isFile()) {
            addError(QString(), QStringLiteral("Could not find file '%1'.").arg(params.file));
            return false;
        }
        const BooksFile file(params.file);
        // Opened for reading only when it may not be written: the books can
        // still be read, and no write gets as far as the file.
        const bool readOnly = !file.mayWrite();
        if (takes == Takes::OnlyBooks && !takesOnlyBooks(file, info.size() == 0, readOnly))
            return false;
        m_readOnly = readOnly;
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(BooksFile::uri(params.file, m_readOnly));
        // The waits for other programs' locks are the connection's own (waitForLock).
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(params.host);
        if (params.port > 0)
            db.setPort(params.port);
        db.setDatabaseName(params.database);
        db.setUserName(params.user);
        db.setPassword(params.password);
        // An open connection whose host goes quiet (switched off, a network
        // gone) is found within seconds: libpq's keepalives probe an idle
        // one, and data the host does not acknowledge ends it after the
        // user timeout, where the system would wait a quarter of an hour.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=%2;"
                                            "keepalives_interval=%3;keepalives_count=%4;tcp_user_timeout=%5")
                                 .arg(connectTimeoutSec)
                                 .arg(KeepaliveIdleSec)
                                 .arg(KeepaliveIntervalSec)
                                 .arg(KeepaliveCount)
                                 .arg(UserTimeoutMs));
    }
    if (!db.open()) {
        addError(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    if (params.engine == DbEngine::Sqlite) {
        db = QSqlDatabase();
        if (!prepareSqlite()) {
            explainLockedFile();
            close();
            return false;
        }
        if (m_readOnly && !params.scratch) {
            m_readOnlyNotice = ++readOnlyNotices;
            FileCheckNotices::instance().openedReadOnly(m_readOnlyNotice, QFileInfo(params.file).absoluteFilePath());
        }
    } else {
        // Set again at every connect, a silent one after a loss included.
        QSqlQuery q(db);
        q.exec(QStringLiteral("SET client_min_messages TO WARNING"));
        // Compiling the program's statements costs the server more than it
        // saves: lists and reports read as fast or up to several times faster without.
        q.exec(QStringLiteral("SET jit = off"));
    }
    return true;
}

bool Database::lost() const
{
    return m_link->lost();
}

bool Database::lostAtCommit() const
{
    return m_link->lostAtCommit();
}

const QString& Database::unreachable() const
{
    return m_link->unreachable();
}

Database::PinnedToSession::PinnedToSession(Database& db)
    : m_db(db)
{
    m_db.m_link->pin(1);
}

Database::PinnedToSession::~PinnedToSession()
{
    m_db.m_link->pin(-1);
}

bool Database::prepareSqlite()
{
    const QSqlDatabase db = handle();
    const QVariant h = db.driver()->handle();
    sqlite3* raw = h.isValid() && std::strcmp(h.typeName(), "sqlite3*") == 0
        ? *static_cast<sqlite3* const*>(h.constData())
        : nullptr;
    if (raw)
        sqlite3_busy_handler(raw, waitForLock, this);
    // Another program holding the file costs the opening one wait in all.
    const LockWaitBound oneWait(*this);
    QString error;
    if (!EngineFunctions::installOnSqlite(db, &error)) {
        addError(QString(), error);
        return false;
    }
    QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // A damaged file is refused before anything is written to it. Reading a
    // large file in full takes long: the files this user's program closed
    // cleanly, unchanged since, are trusted as they were checked then; any
    // other is checked once its first screen is read, and its first write
    // waits for the verdict.
    const QString file = QFileInfo(m_params.file).absoluteFilePath();
    m_checkedInFull = !BooksFile(file).closedCleanlyAsItIs();
    if (m_checkedInFull) {
        m_check = std::make_unique<FileCheck>(file, std::chrono::milliseconds(BusyTimeoutMs));
        if (raw)
            sqlite3_set_authorizer(raw, authorize, this);
    }
    // Indexes of an earlier version's order are sorted again here, so no
    // opening of the file writes to them first. A mark another program's
    // lock kept from being read says nothing: the opening fails.
    const std::optional<bool> reindex = DatabaseUpgrade::needsNocaseReindex(*this);
    if (!reindex)
        return false;
    if (*reindex) {
        if (!soundFile()) {
            addError(QString(), damageMessage("was not opened"));
            return false;
        }
        return DatabaseUpgrade::reindexByBuiltInNocase(*this);
    }
    return true;
}

bool Database::checkRunning() const
{
    return m_check && !m_check->finished();
}

bool Database::waitForCheck()
{
    if (takeVerdict())
        return true;
    addError(QString(), damageMessage("nothing is written to it"));
    return false;
}

void Database::whenSound(std::function<void()> fn)
{
    if (!checkRunning()) {
        if (soundFile())
            fn();
        return;
    }
    if (m_whenSound.empty())
        m_check->whenFinished([this] { runWhenSoundNow(); });
    m_whenSound.push_back(std::move(fn));
}

void Database::runWhenSoundNow()
{
    if (m_whenSound.empty())
        return;
    const std::vector<std::function<void()>> due = std::exchange(m_whenSound, {});
    if (takeVerdict())
        for (const auto& fn : due)
            fn();
}

bool Database::takeVerdict()
{
    // A check that must roll back another program's journal needs the file
    // to itself: a read this connection holds would keep it waiting.
    if (checkRunning()) {
        m_schema->release();
        endOpenReads();
    }
    return soundFile();
}

bool Database::soundFile()
{
    if (m_check && !m_verdictTaken) {
        // Only a check that found damage refuses the writes; one that could
        // not run decides nothing, and the next opening checks again. Its
        // waits for another program's lock are the waiting statement's own.
        const std::chrono::nanoseconds before = m_check->lockWaited();
        const FileCheck::Outcome out = m_check->outcome(lockWaitLeft());
        spentOnLocks(m_check->lockWaited() - before);
        m_verdictTaken = true;
        if (out.refused())
            m_damage = out.problems.isEmpty() ? QStringLiteral("the check found damage") : out.problems;
    }
    return m_damage.isEmpty();
}

bool Database::closesClean() const
{
    if (!m_damage.isEmpty())
        return false;
    return !m_check || (m_check->finished() && m_check->outcome().sound());
}

Database::LockWaitBound::LockWaitBound(Database& db, std::chrono::milliseconds limit)
    : m_db(db)
{
    std::vector<std::chrono::nanoseconds>& ends = db.m_lockWaitEnds;
    if (ends.empty()) {
        db.m_lockWaited = {};
        db.m_lockWaitCarried = false;
    }
    const std::chrono::nanoseconds end = db.m_lockWaited + limit;
    ends.push_back(ends.empty() ? end : std::min(end, ends.back()));
}

Database::LockWaitBound::~LockWaitBound()
{
    m_db.m_lockWaitEnds.pop_back();
}

std::chrono::nanoseconds Database::lockWaitLeft() const
{
    const std::chrono::nanoseconds left = m_lockWaitEnds.empty()
        ? std::chrono::nanoseconds(std::chrono::milliseconds(BusyTimeoutMs))
        : std::max(m_lockWaitEnds.back() - m_lockWaited, std::chrono::nanoseconds(0));
    return std::min(left, commandWaitLeft());
}

std::chrono::nanoseconds Database::commandWaitLeft()
{
    const std::chrono::nanoseconds budget = std::chrono::milliseconds(BusyTimeoutMs);
    const std::optional<std::chrono::nanoseconds> waited = CommandWait::waited();
    return waited ? std::max(budget - *waited, std::chrono::nanoseconds(0)) : budget;
}

void Database::spentOnLocks(std::chrono::nanoseconds waited)
{
    CommandWait::spent(waited);
    if (!m_lockWaitEnds.empty()) {
        m_lockWaited += waited;
        return;
    }
    // A statement of the caller's own: its steps wait what is left.
    m_lockWaited = waited;
    m_lockWaitCarried = true;
}

int Database::waitForLock(void* self, int count)
{
    Database& d = *static_cast<Database*>(self);
    // SQLite counts from 0 at each step of a statement.
    if (d.m_lockWaitEnds.empty() && count == 0 && !std::exchange(d.m_lockWaitCarried, false))
        d.m_lockWaited = {};
    const std::chrono::nanoseconds end =
        d.m_lockWaitEnds.empty() ? std::chrono::milliseconds(BusyTimeoutMs) : d.m_lockWaitEnds.back();
    // The command's one wait may be spent already, by this statement or another.
    const std::chrono::nanoseconds left = std::min(end - d.m_lockWaited, commandWaitLeft());
    if (left <= std::chrono::nanoseconds(0))
        return 0;
    // SQLite's own steps: a lock let go soon is taken soon.
    static constexpr int kDelaysMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const int step = kDelaysMs[std::min<std::size_t>(count, std::size(kDelaysMs) - 1)];
    const std::chrono::nanoseconds delay = std::min<std::chrono::nanoseconds>(std::chrono::milliseconds(step), left);
    const auto before = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(delay);
    const std::chrono::nanoseconds slept = std::chrono::steady_clock::now() - before;
    d.m_lockWaited += slept;
    CommandWait::spent(slept);
    return 1;
}

bool Database::lockedOut(const QString& errorNumber) const
{
    return !isPostgres() && isLock(errorNumber.toInt());
}

std::optional<DbError> Database::takeLockedOut(qsizetype errorsBefore)
{
    const qsizetype from = std::clamp<qsizetype>(errorsBefore, 0, m_errors.size());
    const auto lock = std::find_if(m_errors.cbegin() + from, m_errors.cend(),
                                   [this](const DbError& e) { return lockedOut(e.number); });
    if (lock == m_errors.cend())
        return std::nullopt;
    const DbError taken = *lock;
    keepFirstErrors(from);
    return taken;
}

void Database::keepFirstErrors(qsizetype count)
{
    m_errors.erase(m_errors.cbegin() + std::clamp<qsizetype>(count, 0, m_errors.size()), m_errors.cend());
}

QString Database::inPlainWords(int code, const QString& sqliteWords) const
{
    // A read after a save of the same command (the document shown again):
    // what that save stored stays, and the clerk must not enter it twice.
    if (isLock(code) && m_storedInTurn == CommandWait::turn())
        return QStringLiteral("Another program is using the file '%1', so this was not done. What was saved just "
                              "before it is stored: do not enter it again. This works again once that program has "
                              "finished (%2).")
            .arg(m_params.file, sqliteWords);
    if (isLock(code))
        return QStringLiteral("Another program is using the file '%1', so this was not done: nothing was saved and "
                              "nothing in the file was changed. Save, or the command, works again once that program "
                              "has finished (%2).")
            .arg(m_params.file, sqliteWords);
    // A journal left by a save cut off, which a connection that cannot write
    // may not roll back: the file cannot be read until it is.
    if (code == SQLITE_READONLY_ROLLBACK)
        return BooksFile::unfinishedSaveReadOnly(m_params.file) + QStringLiteral(" (%1)").arg(sqliteWords);
    if ((code & 0xff) == SQLITE_CANTOPEN && m_readOnly && BooksFile(m_params.file).inWriteAheadLog())
        return QStringLiteral("The file '%1' cannot be opened: it is kept with a write-ahead log, whose files even "
                              "a reader must make beside it, and this program may not write to its folder. Open it "
                              "from a folder where this program may write, or copy it to such a folder and open the "
                              "copy (%2).")
            .arg(m_params.file, sqliteWords);
    if ((code & 0xff) == SQLITE_READONLY && code != SQLITE_READONLY_DBMOVED)
        return QStringLiteral("The file '%1' is open read-only, as this program may not write to it or to its "
                              "folder: nothing was saved (%2).")
            .arg(m_params.file, sqliteWords);
    // The file's own faults under an open connection (an opening that fails
    // says its own words): what happened to the file, what it left, and what
    // to do. Qt's driver gives SQLite's extended codes, which tell a file
    // moved from one the program may not write.
    if (!isOpen())
        return {};
    const QString left = m_storedInTurn == CommandWait::turn()
        ? QStringLiteral("this was not done; what was saved just before it is stored: do not enter it again")
        : QStringLiteral("nothing was saved, and the window keeps what was typed");
    if (code == SQLITE_READONLY_DBMOVED)
        return QStringLiteral("The file '%1' was moved, renamed, replaced or deleted since this program opened it, "
                              "so %2. Open the file where it now is, and save there (%3).")
            .arg(m_params.file, left, sqliteWords);
    if ((code & 0xff) == SQLITE_FULL)
        return QStringLiteral("The disk of the file '%1' is full, so %2. Save works again once there is room on "
                              "that disk (%3).")
            .arg(m_params.file, left, sqliteWords);
    if ((code & 0xff) == SQLITE_IOERR)
        return QStringLiteral("The file '%1' could not be written or read, as its disk or network reported a fault, "
                              "so %2. Save works again once the disk answers; if it does not, copy the file to "
                              "another disk and open the copy (%3).")
            .arg(m_params.file, left, sqliteWords);
    if ((code & 0xff) == SQLITE_CANTOPEN)
        return QStringLiteral("The file '%1' could not be opened for this, or the journal SQLite keeps beside it "
                              "could not be made, so %2. See that the file and its folder are still there and may "
                              "be written, then save again (%3).")
            .arg(m_params.file, left, sqliteWords);
    return {};
}

void Database::explainLockedFile()
{
    for (DbError& e : m_errors)
        if (lockedOut(e.number))
            e.description = QStringLiteral("Another program kept the file '%1' locked for more than %2 seconds: it "
                                           "was not opened, and nothing in it was changed. Open it again once that "
                                           "program has finished (%3).")
                                .arg(m_params.file)
                                .arg(BusyTimeoutMs / 1000)
                                .arg(QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)));
}

QString Database::damageMessage(const char* outcome) const
{
    // A file that holds no database at all: the engine's words.
    if (m_check && m_check->outcome().verdict == FileCheck::Verdict::NoDatabase)
        return m_damage;
    return QStringLiteral("The database file '%1' is damaged and %2: %3")
        .arg(m_params.file, QLatin1String(outcome), m_damage);
}

namespace {

// What a statement may do without the check's verdict: read, and anything
// on the connection's own temporary tables. A ROLLBACK undoes.
bool leavesTheFileAlone(int action, const char* arg1, const char* arg2, const char* database)
{
    const bool temp = database && std::strcmp(database, "temp") == 0;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
        return true;
    case SQLITE_PRAGMA:
        return arg2 == nullptr;   // a pragma read, not set
    case SQLITE_TRANSACTION:
        return arg1 && std::strcmp(arg1, "ROLLBACK") == 0;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        return temp;
    default:
        return false;
    }
}

}

int Database::authorize(void* self, int action, const char* arg1, const char* arg2, const char* database,
                        const char*)
{
    if (leavesTheFileAlone(action, arg1, arg2, database))
        return SQLITE_OK;
    Database& d = *static_cast<Database*>(self);
    // Inside the prepare the connection's reads cannot be ended: the verdict
    // is taken once the prepare is done, before the statement's first step.
    if (d.m_preparing && d.checkRunning()) {
        d.m_verdictDue = true;
        return SQLITE_OK;
    }
    return d.soundFile() ? SQLITE_OK : SQLITE_DENY;
}

void Database::close()
{
    ++m_generation;
    letGoReads(this);
    // A file closed before its check ended is checked again at its next opening.
    const bool clean = closesClean();
    m_check.reset();
    if (m_readOnlyNotice)
        FileCheckNotices::instance().closedReadOnly(std::exchange(m_readOnlyNotice, 0));
    m_whenSound.clear();
    if (!QSqlDatabase::contains(m_name))
        return;
    m_statements.clear();
    m_schemaFacts.clear();
    m_failedStatements.clear();
    m_openReads.clear();
    m_schema->forget();
    bool wasOpen = false;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        wasOpen = db.isOpen();
        if (wasOpen)
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    if (wasOpen && clean && m_params.engine == DbEngine::Sqlite && !m_params.scratch)
        BooksFile(m_params.file).rememberCleanClose();
    const bool open = m_depth > 0;
    m_depth = 0;
    m_rollbackOnly = false;
    if (open)
        rolledBack();
    m_afterCommit.clear();
    m_afterRollback.clear();
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && handle().isOpen();
}

void Database::addError(const QSqlError& error)
{
    addError(error, {});
}

void Database::addError(const QSqlError& error, const QString& statement)
{
    // A statement the authorizer refused: the reason is the file's damage.
    if (!m_damage.isEmpty() && error.nativeErrorCode() == QString::number(SQLITE_AUTH)) {
        addError(QString(), damageMessage("nothing is written to it"));
        return;
    }
    QString number = error.nativeErrorCode();
    if (number.isEmpty())
        number = QString::number(static_cast<int>(error.type()));
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    // The driver's words on a lost connection tell the clerk nothing he can
    // act on: they go to the log. (An opening that fails lost nothing.)
    if (error.type() != QSqlError::ConnectionError && foundLost(error.nativeErrorCode())) {
        qWarning("The connection to the server was lost: %s - %s", qUtf8Printable(number),
                 qUtf8Printable((error.driverText() + QLatin1Char(' ') + text).simplified()));
        addError(QStringLiteral("08006"), m_link->lostInPlainWords());
        return;
    }
    // Qt's drivers refuse a statement on a closed connection without a word
    // (a server's once it noticed the connection lost).
    if (text.isEmpty() && error.driverText().isEmpty()) {
        addError(QString(), QStringLiteral("The database connection is not open."));
        return;
    }
    const QString plain = isPostgres() ? refusalInPlainWords(number, error.databaseText().simplified(), statement)
                                       : inPlainWords(number.toInt(), error.databaseText().trimmed());
    if (!plain.isEmpty()) {
        addError(number, plain);
        return;
    }
    if (!error.driverText().isEmpty() && !text.contains(error.driverText()))
        text = error.driverText() + QStringLiteral(": ") + text;
    addError(number, text.trimmed());
}

bool Database::usable()
{
    if (isOpen() || m_link->reconnect())
        return true;
    m_link->notOpen();
    return false;
}

bool Database::foundLost(const QString& sqlState)
{
    return m_link->foundLost(sqlState, m_committing);
}

void Database::addError(const QString& number, const QString& description)
{
    m_errors.append({number, description});
}

double Database::round4(double v)
{
    if (!std::isfinite(v))
        return v;
    // Half away from zero, in the very steps the round4 of both engines takes,
    // so a figure rounds alike wherever it is computed; + 0.0 drops a -0.
    const double sign = v < 0 ? -1.0 : (v > 0 ? 1.0 : 0.0);
    return sign * std::floor(std::abs(v) * 10000.0 + 0.5) / 10000.0 + 0.0;
}

QVariant Database::toBindValue(const QVariant& value) const
{
    if (value.isNull())
        return value;
    if (value.metaType() == QMetaType::fromType<AsRead>())
        return value.value<AsRead>().value;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return round4(value.toDouble());
    case QMetaType::QDate:
        if (m_params.engine == DbEngine::Sqlite)
            return value.toDate().toString(Qt::ISODate);
        return value;
    case QMetaType::QDateTime:
        // As wall-clock text on both engines: PostgreSQL's driver would send a
        // QDateTime as UTC with a zone, shifting it by the session's time zone.
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        // Yes/no columns hold 0 or 1 (PostgreSQL refuses true for a smallint).
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

namespace {

// Statements kept prepared per connection: the program's recurring reads and
// writes are a few dozen.
constexpr int kCachedStatements = 64;

// Where the statement's first word starts, past blanks and comments.
qsizetype firstWordAt(QStringView sql)
{
    qsizetype i = 0;
    while (i < sql.size()) {
        if (sql[i].isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == u"--") {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? sql.size() : end + 1;
        } else if (sql.mid(i, 2) == u"/*") {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            i = end < 0 ? sql.size() : end + 2;
        } else {
            break;
        }
    }
    return i;
}

// Schema changes drop the prepared statements: their tables and views may
// now give other columns.
bool changesSchema(QStringView sql)
{
    const QStringView head = sql.mid(firstWordAt(sql));
    for (QStringView word : {u"CREATE", u"DROP", u"ALTER"}) {
        if (head.startsWith(word, Qt::CaseInsensitive)
            && (head.size() == word.size() || !head[word.size()].isLetterOrNumber()))
            return true;
    }
    return false;
}

// Whether the statement reads or writes rows of tables and views. Others
// (PRAGMA, VACUUM, ATTACH...) may refuse to run beside another statement
// of the connection, and read no table's columns anyway.
bool touchesRows(QStringView sql)
{
    const QStringView head = sql.mid(firstWordAt(sql));
    for (QStringView word : {u"SELECT", u"WITH", u"VALUES", u"INSERT", u"UPDATE", u"DELETE", u"REPLACE"}) {
        if (head.startsWith(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Whether an SQLite statement changes the file (as prepared; no step taken).
bool writes(const QSqlQuery& q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (!h.isValid() || std::strcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return false;
    return sqlite3_stmt_readonly(*static_cast<sqlite3_stmt* const*>(h.constData())) == 0;
}

// PostgreSQL's refusal of a prepared statement whose result columns changed
// since it was prepared ("cached plan must not change result type").
bool resultShapeChanged(const QSqlError& error)
{
    return error.nativeErrorCode() == QLatin1String("0A000");
}

}

QString Database::refusalInPlainWords(const QString& sqlState, const QString& serverWords,
                                     const QString& statement) const
{
    // The server's own refusal of a right the login lacks.
    if (sqlState != QLatin1String("42501"))
        return {};
    // Making or renaming a database (New Database, Restore) takes a right of
    // the whole server, not of one database: no database's owner can give it.
    static const QRegularExpression serverRight(QStringLiteral("permission denied to (create|rename) database"));
    if (const QRegularExpressionMatch m = serverRight.match(serverWords); m.hasMatch())
        return QStringLiteral("The login \"%1\" may not %2 databases on this server, so nothing was changed. That "
                              "needs the server's CREATEDB right, which only a server administrator can give the "
                              "login (%3).")
            .arg(m_params.user, m.captured(1), serverWords);
    static const QRegularExpression object(QStringLiteral(
        "\\b(?:for|of) (table|view|materialized view|sequence|schema|function|relation|column) \"?([^\\s\"]+)"));
    const QRegularExpressionMatch m = object.match(serverWords);
    const bool reads = !statement.isEmpty() && ServerLink::onlyReads(statement);
    // Inside a transaction the whole save ends with it: nothing of it is kept.
    const QString outcome = m_depth > 0 || !reads
        ? QStringLiteral(", so nothing was saved and the window keeps what was typed")
        : QString();
    const QString verb = m.captured(1) == QLatin1String("function") ? QStringLiteral("use")
        : reads                                                     ? QStringLiteral("read")
                                                                    : QStringLiteral("change");
    const QString what = m.hasMatch() ? QStringLiteral("%1 the %2 %3").arg(verb, m.captured(1), m.captured(2))
                                      : QStringLiteral("do this");
    return QStringLiteral("The login \"%1\" may not %2 in this database%3. The database's owner can give the "
                          "login that right (%4).")
        .arg(m_params.user, what, outcome, serverWords);
}

std::optional<QSqlQuery> Database::prepared(const QString& sql, const QVariantList& binds, bool forwardOnly)
{
    std::optional<QSqlQuery> q(std::in_place, handle());
    q->setForwardOnly(forwardOnly);
    m_preparing = true;
    m_verdictDue = false;
    const bool ok = q->prepare(sql);
    m_preparing = false;
    if (!ok) {
        addError(q->lastError());
        keepFailed(std::move(*q));
        return std::nullopt;
    }
    // A statement that would write to a file whose check is still running
    // waits for its verdict here, never stepped before it.
    if (m_verdictDue && !waitForCheck()) {
        keepFailed(std::move(*q));
        return std::nullopt;
    }
    bind(*q, binds);
    return q;
}

void Database::bind(QSqlQuery& q, const QVariantList& binds) const
{
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, toBindValue(binds[i]));
}

std::optional<QSqlQuery> Database::statement(const QString& key, const QString& sql, const QVariantList& binds,
                                             bool forwardOnly)
{
    const auto cached = m_statements.find(key);
    if (cached == m_statements.end())
        return prepared(sql, binds, forwardOnly);
    CachedStatement c = std::move(cached->second);
    m_statements.erase(cached);
    // A table or view may have changed on the server since the statement
    // last ran, and its failure would end the whole transaction.
    if (c.givesRows && isPostgres() && m_depth > 0 && c.ranAt < m_transactionAt) {
        keepFailed(std::move(c.query));
        return prepared(sql, binds, forwardOnly);
    }
    bind(c.query, binds);
    return std::move(c.query);
}

void Database::giveBack(const QString& key, quint64 generation, quint64 ranAt, QSqlQuery&& q)
{
    if (generation != m_generation || !isOpen())
        return;
    const bool givesRows = q.isSelect();
    // Ends the read: an SQLite statement left stepping would hold its read
    // lock (and snapshot) for as long as it waits here.
    q.finish();
    // Stale (the cache was emptied while it ran), or a second one from a
    // nested run of the same SQL.
    if (ranAt < m_clearedAt || m_statements.count(key) > 0) {
        keepFailed(std::move(q));
        return;
    }
    if (m_statements.size() >= std::size_t(kCachedStatements)) {
        auto oldest = m_statements.begin();
        for (auto it = m_statements.begin(); it != m_statements.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        keepFailed(std::move(oldest->second.query));
        m_statements.erase(oldest);
    }
    m_statements.emplace(key, CachedStatement{std::move(q), ++m_uses, ranAt, givesRows});
}

quint64 Database::keepOpenRead(std::function<void()> end)
{
    // A box or dialog left open for minutes would otherwise keep the read
    // (and on a file its lock, which every other program's save waits for).
    static const bool installed = (UserWait::install(&endEveryOpenRead), true);
    Q_UNUSED(installed);
    if (m_openReads.empty())
        holdingReads().push_back(this);
    m_openReads.emplace(++m_openReadIds, std::move(end));
    return m_openReadIds;
}

void Database::forgetOpenRead(quint64 id)
{
    m_openReads.erase(id);
    if (m_openReads.empty())
        letGoReads(this);
}

void Database::endEveryOpenRead()
{
    // Each ending takes its connection out, and may end another's reads too.
    while (!holdingReads().empty())
        holdingReads().front()->endOpenReads();
}

void Database::endOpenReads()
{
    // Each is taken out before it runs: ending it gives its query back.
    while (!m_openReads.empty()) {
        const std::function<void()> end = std::move(m_openReads.begin()->second);
        m_openReads.erase(m_openReads.begin());
        end();
    }
    letGoReads(this);
}

void Database::clearStatements()
{
    for (auto& entry : m_statements)
        keepFailed(std::move(entry.second.query));
    m_statements.clear();
    m_schemaFacts.clear();
    m_clearedAt = ++m_epoch;
}

bool Database::exec(const QString& sql, const QVariantList& binds)
{
    if (!binds.isEmpty())
        return query(sql, binds).has_value();
    return m_link->runRetryingRead(sql, [&] { return execOnce(sql); });
}

bool Database::execOnce(const QString& sql)
{
    if (!isOpen() && !m_link->reconnect()) {
        m_link->notOpen(ServerLink::meantBy(sql));
        return false;
    }
    const LockWaitBound oneWait(*this);
    if (changesSchema(sql))
        clearStatements();
    return runOnce(sql, {}, false).has_value();
}

DbQuery Database::query(const QString& sql, const QVariantList& binds, bool forwardOnly)
{
    DbQuery result;
    m_link->runRetryingRead(sql, [&] {
        result = queryOnce(sql, binds, forwardOnly);
        return result.has_value();
    });
    return result;
}

DbQuery Database::queryOnce(const QString& sql, const QVariantList& binds, bool forwardOnly)
{
    if (!isOpen() && !m_link->reconnect()) {
        m_link->notOpen(ServerLink::meantBy(sql));
        return {};
    }
    // The schema's read, the verdict and the statement's first step wait once.
    const LockWaitBound oneWait(*this);
    if (changesSchema(sql)) {
        clearStatements();
        return runOnce(sql, binds, forwardOnly);
    }
    if (isPostgres())
        return runCached(sql, binds, forwardOnly);
    // SQLite prepares a statement again at its first step when the schema
    // moved, and Qt's driver then reads more columns than it made room for.
    // Held from this check to that step, the schema cannot move unseen.
    if (!m_schema->holdUnchanged(handle()))
        clearStatements();
    if (!touchesRows(sql))
        m_schema->release();
    DbQuery q = runCached(sql, binds, forwardOnly);
    m_schema->release();
    return q;
}

DbQuery Database::runCached(const QString& sql, const QVariantList& binds, bool forwardOnly)
{
    const QString key = (forwardOnly ? QLatin1Char('f') : QLatin1Char('s')) + sql;
    std::optional<QSqlQuery> q = statement(key, sql, binds, forwardOnly);
    if (!q)
        return {};
    // From inside a read SQLite refuses the write lock at once, busy timeout
    // or not (waiting there could deadlock with the writer it waits for), so
    // the schema's read ends before a write's first step. A write gives no
    // columns, or the one key it returns, whatever schema it meets.
    if (!isPostgres() && writes(*q)) {
        m_schema->release();
        endOpenReads();
    }
    bool ok = q->exec();
    // Its table or view was changed by another program since it was
    // prepared: prepared anew, it runs once more. Inside a transaction the
    // server has ended the transaction with the failure.
    if (!ok && isPostgres() && m_depth == 0 && resultShapeChanged(q->lastError())) {
        q.reset();
        q = prepared(sql, binds, forwardOnly);
        if (!q)
            return {};
        ok = q->exec();
    }
    if (!ok) {
        // Never cached again: a failed statement is freed once its transaction ends.
        addError(q->lastError(), sql);
        keepFailed(std::move(*q));
        return {};
    }
    return DbQuery(std::move(*q), this, key, m_generation, m_epoch);
}

DbQuery Database::runOnce(const QString& sql, const QVariantList& binds, bool forwardOnly)
{
    // Schema changes and one-off writes: no read of this connection in their way.
    endOpenReads();
    // Without values it is sent as it stands: a server prepares no schema change.
    std::optional<QSqlQuery> q;
    if (binds.isEmpty()) {
        q.emplace(handle());
        q->setForwardOnly(forwardOnly);
    } else if (!(q = prepared(sql, binds, forwardOnly))) {
        return {};
    }
    if (!(binds.isEmpty() ? q->exec(sql) : q->exec())) {
        addError(q->lastError(), sql);
        keepFailed(std::move(*q));
        return {};
    }
    return DbQuery(std::move(*q));
}

QVariant Database::scalar(const QString& sql, const QVariantList& binds, const QVariant& fallback)
{
    auto q = query(sql, binds);
    if (!q || !q->next())
        return fallback;
    return q->value(0);
}

QVariant Database::insertReturningKey(const QString& insertSql, const QVariantList& binds,
                                      const QString& keyColumn)
{
    auto q = query(insertSql + QStringLiteral(" RETURNING ") + keyColumn, binds);
    if (!q || !q->next())
        return {};
    return q->value(0);
}

bool Database::begin()
{
    if (m_depth > 0) {
        ++m_depth;
        return true;
    }
    // Nothing begun, nothing written: a loss it meets is mended, and it
    // begins once more.
    const bool begun = m_link->runRetryingBegin([this] {
        if (!isOpen() && !m_link->reconnect()) {
            m_link->notOpen(ServerLink::Meant::Change);
            return false;
        }
        // A save begun anew stores nothing until it commits, and what a cut
        // COMMIT left unknown has been looked at by now.
        m_storedInTurn.reset();
        m_link->beganTransaction();
        const LockWaitBound oneWait(*this);
        return beginOnServer();
    });
    if (!begun)
        return false;
    m_transactionAt = ++m_epoch;
    m_depth = 1;
    m_rollbackOnly = false;
    return true;
}

bool Database::commit()
{
    if (m_depth == 0)
        return false;
    if (--m_depth > 0)
        return !m_rollbackOnly;
    if (m_rollbackOnly) {
        rollbackOnServer();
        m_rollbackOnly = false;
        rolledBack();
        return false;
    }
    if (const LockWaitBound oneWait(*this); !commitOnServer()) {
        rollbackOnServer();
        rolledBack();
        return false;
    }
    m_afterRollback.clear();
    m_failedStatements.clear();
    m_storedInTurn = CommandWait::turn();
    const auto settled = std::move(m_afterCommit);
    m_afterCommit.clear();
    for (const auto& fn : settled)
        fn();
    return true;
}

void Database::afterCommit(std::function<void()> fn)
{
    if (m_depth == 0)
        fn();
    else
        m_afterCommit.push_back(std::move(fn));
}

void Database::rollback()
{
    if (m_depth == 0)
        return;
    if (--m_depth > 0) {
        m_rollbackOnly = true;
        return;
    }
    rollbackOnServer();
    m_rollbackOnly = false;
    rolledBack();
}

void Database::afterRollback(std::function<void()> fn)
{
    if (m_depth > 0)
        m_afterRollback.push_back(std::move(fn));
}

void Database::rolledBack()
{
    // What was read of a schema the transaction changed is undone with it.
    m_schemaFacts.clear();
    m_afterCommit.clear();
    const auto undo = std::move(m_afterRollback);
    m_afterRollback.clear();
    for (auto it = undo.rbegin(); it != undo.rend(); ++it)
        (*it)();
}

bool Database::beginOnServer()
{
    // A transaction's first write would meet them (and a server refuses
    // any command while a result is still read row by row).
    endOpenReads();
    QSqlDatabase db = handle();
    if (isPostgres()) {
        if (!db.transaction()) {
            addError(db.lastError());
            return false;
        }
        return true;
    }
    // Takes the write lock at once: a deferred transaction that reads and then
    // writes gets "database is locked" at once when another writer came
    // between, whatever the busy timeout.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        addError(q.lastError());
        return false;
    }
    return true;
}

bool Database::commitOnServer()
{
    QSqlDatabase db = handle();
    if (isPostgres()) {
        if (db.commit())
            return true;
        m_committing = true;
        addError(db.lastError());
        m_committing = false;
        return false;
    }
    // Run as a statement: the driver's own commit drops SQLite's code, and
    // with it what tells another program's lock from any other failure.
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("COMMIT")))
        return true;
    addError(q.lastError());
    return false;
}

void Database::rollbackOnServer()
{
    handle().rollback();
    // Now the server takes their prepared forms back.
    m_failedStatements.clear();
}

void Database::keepFailed(QSqlQuery&& q)
{
    if (m_depth > 0)
        m_failedStatements.push_back(std::move(q));
}

QString Database::ciEquals(const QString& column, const QString& value, QVariantList& binds) const
{
    if (!isPostgres())
        return FoldedEquals::sqlite(column, value, binds);
    binds << value;
    return QStringLiteral("lower(%1) = lower(?)").arg(column);
}

QString Database::ciLike(const QString& column) const
{
    if (isPostgres())
        return QStringLiteral("%1 ILIKE ? ESCAPE '\\'").arg(column);
    // SQLite's LIKE ignores the case of ASCII letters only: both sides folded.
    return QStringLiteral("fold(%1) LIKE fold(?) ESCAPE '\\'").arg(column);
}

QString Database::likePattern(const QString& text, const QString& prefix, const QString& suffix)
{
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return prefix + escaped + suffix;
}

Transaction::Transaction(Database& db)
    : m_db(db)
{
    m_started = m_db.begin();
}

Transaction::~Transaction()
{
    if (m_started && !m_done)
        m_db.rollback();
}

bool Transaction::commit()
{
    if (!m_started || m_done)
        return false;
    m_done = true;
    return m_db.commit();
}
