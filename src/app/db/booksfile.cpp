#include "app/db/booksfile.h"
#include "app/db/databaseupgrade.h"
#include "app/settings/userstore.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The files last closed cleanly, remembered per user.
const QString kStore = QStringLiteral("Zorvel Inventory System");
const QString kCleanSection = QStringLiteral("CleanlyClosedFiles");
constexpr int kCleanFiles = 8;

QString fileKey(const QString& file)
{
    return QString::fromLatin1(QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Size and modification time to the nanosecond of the file and of its
// write-ahead log, if any: a writer that has touched either since changes them.
QString fileStamp(const QString& file)
{
    QStringList parts;
    for (const QString& f : {file, file + QStringLiteral("-wal")}) {
        struct stat st {};
        if (::stat(QFile::encodeName(f).constData(), &st) != 0) {
            parts << QStringLiteral("-");
            continue;
        }
        parts << QStringLiteral("%1 %2.%3 %4")
                     .arg(qint64(st.st_size))
                     .arg(qint64(st.st_mtim.tv_sec))
                     .arg(qint64(st.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'))
                     .arg(quint64(st.st_ino));
    }
    return parts.join(QLatin1Char(';'));
}

// The file as the SQLite URI with the options given, never creating it.
QString fileUri(const QString& file, const QString& options)
{
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded) + QLatin1Char('?')
        + options;
}

// SQLite's words for a failure of a connection (or of its opening).
QString errorOf(sqlite3* db, int code)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
}

}

BooksFile::BooksFile(const QString& file)
    : m_file(file)
{
}

QString BooksFile::target() const
{
    const QFileInfo info(m_file);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

BooksFile::Verdict BooksFile::holdsBooks(LockWait wait) const
{
    const QString file = target();
    // Read only, and never written beside: a write-ahead log's shared memory
    // is only read where it is there with the log (else a reader makes both
    // files), and a file kept with a log but without one is read as it
    // lies, unchanging.
    const QString asItLies = QStringLiteral("immutable=1");
    QString how = QStringLiteral("mode=ro");
    if (inWriteAheadLog()) {
        const QFileInfo log(file + QStringLiteral("-wal"));
        const bool logged = log.exists() && log.size() > 0;
        if (logged && !QFileInfo::exists(file + QStringLiteral("-shm")))
            return readPrivateCopy(false);
        how = logged ? QStringLiteral("mode=ro&readonly_shm=1") : asItLies;
    }
    const Verdict read = readTables(file, how, wait);
    // A connection that cannot write stops before a journal it would have to
    // roll back, and before a log whose shared memory it cannot make or
    // trust; a reading of the file as it lies, without its journal or log,
    // may find pages of a save cut off. The private copy shows what was
    // last committed. Another program's lock, damage and a file that is no
    // database are said as they are.
    const int code = read.number.toInt();
    const bool couldNotShow = (code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_CANTOPEN
        || (how == asItLies && !read.books && (code & 0xff) != SQLITE_NOTADB);
    if (read.books || !couldNotShow)
        return read;
    return readPrivateCopy(code == SQLITE_READONLY_ROLLBACK);
}

BooksFile::Verdict BooksFile::readTables(const QString& file, const QString& options, LockWait wait)
{
    // Only a private copy is opened so that SQLite may write it.
    const int mode = options.startsWith(QLatin1String("mode=rw")) ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(fileUri(file, options).toUtf8().constData(), &raw, mode | SQLITE_OPEN_URI, nullptr);
    QStringList tables;
    sqlite3_stmt* read = nullptr;
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(raw, 1);
        if (wait.handler)
            sqlite3_busy_handler(raw, wait.handler, wait.arg);
        code = sqlite3_prepare_v2(raw, DatabaseUpgrade::TableNamesSql, -1, &read, nullptr);
    }
    while (code == SQLITE_OK && (code = sqlite3_step(read)) == SQLITE_ROW) {
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)));
        code = SQLITE_OK;
    }
    if (code == SQLITE_DONE)
        code = SQLITE_OK;
    Verdict v;
    if (code == SQLITE_OK)
        v.books = DatabaseUpgrade::isBooks(tables);
    // A text, a picture or an archive: SQLite finds no database in it.
    else if ((code & 0xff) == SQLITE_NOTADB)
        v.books = false;
    if (code != SQLITE_OK) {
        v.number = QString::number(code);
        v.words = errorOf(raw, code);
    }
    sqlite3_finalize(read);
    sqlite3_close_v2(raw);
    return v;
}

BooksFile::Verdict BooksFile::readPrivateCopy(bool unfinishedSave) const
{
    // A folder only this user may enter, gone with everything in it once
    // the tables are read: no copy of the books stays where others read.
    const QString file = target();
    const QTemporaryDir work(QDir::temp().filePath(QStringLiteral("zorvel-look-XXXXXX")));
    const QString copy = work.filePath(QStringLiteral("copy"));
    QString failed;
    if (!work.isValid())
        failed = work.errorString();
    // The file with what was written beside it, its journal or its log (the
    // log's shared memory is only an index, which SQLite makes again).
    for (const QString side : {"", "-journal", "-wal"}) {
        if (!failed.isEmpty() || (!side.isEmpty() && !QFileInfo::exists(file + side)))
            continue;
        QFile from(file + side);
        // SQLite recovers the copy in place: it must be the user's to write,
        // whatever the file's own mode.
        if (!from.copy(copy + side))
            failed = from.errorString();
        else
            QFile::setPermissions(copy + side, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (!failed.isEmpty()) {
        Verdict v;
        v.words = QStringLiteral("The file '%1' holds a save that was cut off or a write-ahead log without its index, "
                                 "so whether it holds this program's books can only be read from a copy; but no copy "
                                 "could be made in the temporary folder '%2' (%3). It was not opened, and nothing in "
                                 "it was changed. Make room there and open it again.")
                      .arg(m_file, QDir::toNativeSeparators(QDir::tempPath()), failed);
        return v;
    }
    Verdict v = readTables(copy, QStringLiteral("mode=rw"), {});
    v.unfinishedSave = unfinishedSave;
    return v;
}

bool BooksFile::mayWrite() const
{
    // The journal is made beside the file a link points to.
    const QFileInfo info(target());
    const auto writable = [](const QString& path) {
        return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
    };
    return writable(info.absoluteFilePath()) && writable(info.absolutePath());
}

bool BooksFile::inWriteAheadLog() const
{
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(20);
    return head.size() == 20 && head[18] == 2 && head[19] == 2;
}

bool BooksFile::closedCleanlyAsItIs() const
{
    const QString file = QFileInfo(m_file).absoluteFilePath();
    const QString stored = UserStore::GetSetting(kStore, kCleanSection, fileKey(file), {});
    return !stored.isEmpty() && stored == file + QLatin1Char('|') + fileStamp(target());
}

void BooksFile::rememberCleanClose() const
{
    const QString file = QFileInfo(m_file).absoluteFilePath();
    const QString key = fileKey(file);
    QStringList order = UserStore::GetSetting(kStore, kCleanSection, QStringLiteral("Order"), {})
                            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    order.removeAll(key);
    order.prepend(key);
    while (order.size() > kCleanFiles)
        UserStore::DeleteSetting(kStore, kCleanSection, order.takeLast());
    UserStore::SaveSetting(kStore, kCleanSection, QStringLiteral("Order"), order.join(QLatin1Char(',')));
    UserStore::SaveSetting(kStore, kCleanSection, key, file + QLatin1Char('|') + fileStamp(target()));
}

QString BooksFile::uri(const QString& file, bool readOnly)
{
    return fileUri(file, readOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
}

QString BooksFile::unfinishedSaveReadOnly(const QString& file)
{
    return QStringLiteral("The file '%1' holds an unfinished save that must be undone before it can be read, and this "
                          "program may not write to the file or to its folder: it was not opened, and nothing in it "
                          "was changed. Open it from a folder where this program may write, with its journal '%2' "
                          "beside it.")
        .arg(file, BooksFile(file).target() + QStringLiteral("-journal"));
}
