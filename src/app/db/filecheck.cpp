#include "app/db/filecheck.h"
#include "app/db/filechecknotices.h"
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <sqlite3.h>

namespace {
std::atomic<quint64> checksMade{0};
// How often another program's journal is rolled back before the check gives up.
constexpr int kRollbackRounds = 3;
}

struct FileCheck::State {
    QString file;
    quint64 id = 0;
    // How long it waited for locks (nanoseconds), written by the check's
    // thread only, and the most it waits: lockWait, or less once somebody
    // waits for the verdict.
    std::atomic<std::int64_t> waited{0};
    std::atomic<std::int64_t> waitLimit{0};
    // The check's thread's own: whether it stopped waiting for the bound.
    bool lockedOut = false;
    std::atomic<bool> cancelled{false};
    mutable std::mutex mutex;
    std::condition_variable done;
    sqlite3* db = nullptr;   // while the check runs, for an interruption
    bool started = false;
    bool finished = false;
    Outcome outcome;
};

namespace {

int stopWhenCancelled(void* state)
{
    return static_cast<const std::atomic<bool>*>(state)->load() ? 1 : 0;
}

QString errorOf(sqlite3* db, int rc)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

// Why a check could not run, for the status line: SQLite's words go beside.
QString inPlainWords(int rc, const QString& sqliteWords)
{
    QString plain;
    switch (rc & 0xff) {
    case SQLITE_CANTOPEN:
        plain = QStringLiteral("the file could not be opened");
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        plain = QStringLiteral("the program may not read the file");
        break;
    case SQLITE_READONLY:
        plain = QStringLiteral("another program's unfinished write could not be undone");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        plain = QStringLiteral("another program kept the file locked");
        break;
    case SQLITE_NOMEM:
        plain = QStringLiteral("the computer ran short of memory");
        break;
    default:
        plain = QStringLiteral("the file could not be read");
    }
    return QStringLiteral("%1 (%2)").arg(plain, sqliteWords);
}

}

FileCheck::FileCheck(const QString& file, std::chrono::milliseconds lockWait)
    : m_state(std::make_shared<State>())
    , m_id(++checksMade)
    , m_context(std::make_unique<QObject>())
{
    m_state->file = file;
    m_state->id = m_id;
    m_state->waitLimit = std::chrono::nanoseconds(lockWait).count();
    FileCheckNotices::instance().started(m_id, QFileInfo(file).size() >= LargeFile);
    QTimer::singleShot(0, m_context.get(), [this] { start(); });
}

FileCheck::~FileCheck()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->cancelled = true;
        if (m_state->db)
            sqlite3_interrupt(m_state->db);
    }
    FileCheckNotices::instance().dropped(m_id);
}

void FileCheck::start()
{
    launch(m_state);
}

void FileCheck::launch(const std::shared_ptr<State>& state)
{
    {
        std::lock_guard lock(state->mutex);
        if (state->started || state->cancelled)
            return;
        state->started = true;
    }
    // Never joined: closing a file must not wait for the end of its check.
    // The thread holds the state it shares with this object.
    std::thread(run, state).detach();
}

bool FileCheck::finished() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->finished;
}

FileCheck::Outcome FileCheck::outcome(std::chrono::nanoseconds lockWait) const
{
    // The check's thread reads the limit at each wait; only this thread lowers it.
    const std::int64_t waited = m_state->waited;
    if (lockWait.count() < m_state->waitLimit - waited)
        m_state->waitLimit = waited + lockWait.count();
    launch(m_state);
    std::unique_lock lock(m_state->mutex);
    m_state->done.wait(lock, [this] { return m_state->finished; });
    return m_state->outcome;
}

std::chrono::nanoseconds FileCheck::lockWaited() const
{
    return std::chrono::nanoseconds(m_state->waited.load());
}

void FileCheck::whenFinished(std::function<void()> fn)
{
    QObject::connect(&FileCheckNotices::instance(), &FileCheckNotices::verdict, m_context.get(),
                     [id = m_id, fn = std::move(fn)](quint64 ended) {
                         if (ended == id)
                             fn();
                     });
}

sqlite3* FileCheck::openConnection(State& s, int flags, int* rc)
{
    sqlite3* db = nullptr;
    *rc = sqlite3_open_v2(QFile::encodeName(s.file).constData(), &db, flags, nullptr);
    if (*rc == SQLITE_OK) {
        std::lock_guard lock(s.mutex);
        s.db = db;
    }
    return db;
}

// Another program's write in progress holds the file for a moment: waited
// for, unless the check is being stopped or has waited its bound. A roll-back
// needs the file to itself, and a reader that never lets go would hold the
// check, and the first write with it, for ever.
int FileCheck::waitForLock(void* state, int)
{
    State& s = *static_cast<State*>(state);
    if (s.cancelled)
        return 0;
    const std::int64_t left = s.waitLimit - s.waited;
    if (left <= 0) {
        s.lockedOut = true;
        return 0;
    }
    const auto before = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(std::chrono::milliseconds(10),
                                                                   std::chrono::nanoseconds(left)));
    s.waited += std::chrono::nanoseconds(std::chrono::steady_clock::now() - before).count();
    return 1;
}

void FileCheck::closeConnection(State& s, sqlite3* db)
{
    {
        std::lock_guard lock(s.mutex);
        s.db = nullptr;
    }
    sqlite3_close(db);
}

int FileCheck::checkOnce(State& s, Outcome& out)
{
    out = {};
    int rc = SQLITE_OK;
    sqlite3* db = openConnection(s, SQLITE_OPEN_READONLY, &rc);
    if (rc != SQLITE_OK) {
        out.problems = errorOf(db, rc);
        closeConnection(s, db);
        return rc;
    }
    sqlite3_busy_handler(db, waitForLock, &s);
    // An interruption before the statement runs is lost: the check also
    // looks at the flag between its steps.
    sqlite3_progress_handler(db, 1000, stopWhenCancelled, &s.cancelled);
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    QStringList lines;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    if (rc == SQLITE_DONE) {
        out.verdict = lines == QStringList{QStringLiteral("ok")} ? Verdict::Sound : Verdict::Damaged;
        if (!out.sound())
            out.problems = lines.mid(0, 3).join(QStringLiteral("; "));
    } else {
        out.problems = errorOf(db, rc);
        switch (rc & 0xff) {
        case SQLITE_CORRUPT:   // a page too damaged to read stops the check itself
            out.verdict = Verdict::Damaged;
            break;
        case SQLITE_NOTADB:
            out.verdict = Verdict::NoDatabase;
            break;
        default:
            out.verdict = Verdict::NotRun;
        }
    }
    sqlite3_finalize(stmt);
    closeConnection(s, db);
    return rc;
}

int FileCheck::rollBack(State& s, QString* why)
{
    int rc = SQLITE_OK;
    sqlite3* db = openConnection(s, SQLITE_OPEN_READWRITE, &rc);
    if (rc == SQLITE_OK) {
        // The roll-back needs the file to itself for a moment.
        sqlite3_busy_handler(db, waitForLock, &s);
        rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK)
        *why = errorOf(db, rc);
    closeConnection(s, db);
    return rc;
}

void FileCheck::run(const std::shared_ptr<State>& state)
{
    State& s = *state;
    Outcome out;
    // A read-only connection cannot roll back the journal of a write another
    // program left unfinished (nor recover its write-ahead log's index): a
    // read-write one does, and the check runs again. Bounded, for a file
    // whose writers keep dying.
    int rc = SQLITE_OK;
    for (int round = 0;; ++round) {
        rc = checkOnce(s, out);
        if ((rc & 0xff) != SQLITE_READONLY || round == kRollbackRounds || s.cancelled)
            break;
        QString why;
        if (const int rolled = rollBack(s, &why); rolled != SQLITE_OK) {
            rc = rolled;
            out.problems = why;
            break;
        }
    }
    if (out.verdict == Verdict::NotRun && s.lockedOut) {
        // The bound it reached: its own, or what its waiter had left.
        const double bound = std::chrono::duration<double>(std::chrono::nanoseconds(s.waitLimit.load())).count();
        out.problems = bound >= 1 ? QStringLiteral("the file stayed locked for more than %1 seconds").arg(bound, 0, 'g', 2)
                                  : QStringLiteral("another program kept the file locked");
    } else if (out.verdict == Verdict::NotRun) {
        out.problems = inPlainWords(rc, out.problems);
    }
    {
        std::lock_guard lock(s.mutex);
        s.outcome = std::move(out);
        s.finished = true;
        // Posted under the lock, before the verdict is given: a check dropped
        // meanwhile says nothing (the program may be going), and whoever
        // waited for the verdict finds the notice in the event queue already.
        if (!s.cancelled) {
            FileCheckNotices* notices = &FileCheckNotices::instance();
            const quint64 id = s.id;
            const bool refused = s.outcome.refused();
            const QString notRun = s.outcome.verdict == Verdict::NotRun ? s.outcome.problems : QString();
            QMetaObject::invokeMethod(
                notices, [notices, id, refused, notRun] { notices->ended(id, refused, notRun); },
                Qt::QueuedConnection);
        }
    }
    s.done.notify_all();
}
