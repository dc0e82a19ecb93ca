/*
 * Copies one SQLite file's pages into another, existing file. Both files are opened through
 * handles that close their connection on every return. The backup then runs as a single step, and
 * a busy or locked result becomes a message that names the target.
 */
#include "app/db/sqlitefilecopy.h"
#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace {

class Handle {
public:
    Handle() = default;
    // sqlite3_open_v2 can leave a connection even when it fails, so the destructor closes it
    // either way; closing null does nothing.
    ~Handle() { sqlite3_close(m_db); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool open(const QString& path, int flags)
    {
        return sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) == SQLITE_OK;
    }
    sqlite3* get() const { return m_db; }
    // m_db is null only when SQLite could not allocate the connection.
    QString error() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory"); }

private:
    sqlite3* m_db = nullptr;
};

} // namespace

bool SqliteFileCopy::into(const QString& from, const QString& to, QString* why, int busyMs)
{
    Handle source;
    Handle target;
    if (!source.open(from, SQLITE_OPEN_READONLY)) {
        *why = source.error();
        return false;
    }
    // Never created here: the caller puts a new file in place by itself.
    if (!target.open(to, SQLITE_OPEN_READWRITE)) {
        *why = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(to), target.error());
        return false;
    }
    // Each connection waits up to busyMs for another program's lock instead of failing at once.
    sqlite3_busy_timeout(source.get(), busyMs);
    sqlite3_busy_timeout(target.get(), busyMs);
    sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (!backup) {
        *why = target.error();
        return false;
    }
    // All pages in one step: one write transaction on the target, which
    // another connection sees whole or not at all.
    const int step = sqlite3_backup_step(backup, -1);
    // Called on success and failure alike to release the backup.
    sqlite3_backup_finish(backup);
    if (step == SQLITE_DONE)
        return true;
    if (step == SQLITE_BUSY || step == SQLITE_LOCKED)
        *why = QStringLiteral("The database %1 is in use by another program.").arg(QDir::toNativeSeparators(to));
    else
        *why = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(to), QString::fromUtf8(sqlite3_errstr(step)));
    return false;
}
