/*
 * Helpers for tests of SQLite files left by a crash. They drive a separate writer program that
 * stops at a numbered write and is then killed, leaving the file with a hot rollback journal or
 * with an uncheckpointed WAL log. column reads a file read-only through a URI, and hasHotJournal
 * tells a hot journal by the result code of a read. stampOf fingerprints a file and its side files
 * so a test can see that nothing touched them. OwnTemporaryFolder points TMPDIR at a folder of its
 * own for one scope.
 */
#include "crashedfile.h"
#include "systemtools.h"
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace CrashedFile {

// The writer gets the file and n as arguments and the statements on standard input: the before
// statements first, then a "-- counted" line, then sql. It must say "stopped" before it is killed;
// an end without that line means it finished before write n.
void killInsideWrite(const QString& file, const QString& sql, int n, const QString& before)
{
    QProcess writer;
    writer.setProcessChannelMode(QProcess::MergedChannels);
    writer.start(QStringLiteral(ZORVEL_STOPPED_WRITER), {file, QString::number(n)});
    ASSERT_TRUE(writer.waitForStarted(30000));
    writer.write((before.isEmpty() ? QString() : before + QStringLiteral(";\n")).toUtf8());
    writer.write("-- counted\n");
    writer.write(sql.toUtf8());
    writer.closeWriteChannel();
    QByteArray said;
    // Reading stops at the first full line, or when 30 seconds pass with nothing new.
    while (!said.contains('\n') && writer.waitForReadyRead(30000))
        said += writer.readAll();
    // The kill, not a normal end, leaves the write half done, so the exit status must be a crash.
    writer.kill();
    writer.waitForFinished(30000);
    EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);
    ASSERT_EQ(said, "stopped\n") << "the writer ended before its write " << n;
}

namespace {

// The rows of one column of a statement on the file, read as another tool
// would (with the URI's options given).
QStringList column(const QString& file, const char* sql, const QString& options = {})
{
    QStringList out;
    sqlite3* raw = nullptr;
    sqlite3_stmt* q = nullptr;
    // The path is written as a file URI so that options such as immutable=1 can follow the '?'.
    const QByteArray uri = (QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QLatin1Char('?') + options).toUtf8();
    // If the open or the prepare fails, the list stays empty; finalize and close accept null
    // handles.
    if (sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(raw, sql, -1, &q, nullptr) == SQLITE_OK)
        while (sqlite3_step(q) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
    sqlite3_close(raw);
    return out;
}

}

void killViewRecreation(const QString& file, int n)
{
    // Names and CREATE statements are read in the same rowid order, so each pair lines up. The
    // transaction drops every view and makes it again, rewriting the schema pages.
    const QStringList names = column(file, "SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY rowid");
    const QStringList made = column(file, "SELECT sql FROM sqlite_master WHERE type = 'view' ORDER BY rowid");
    ASSERT_FALSE(names.isEmpty()) << file.toStdString();
    QString sql = QStringLiteral("BEGIN;\n");
    for (const QString& name : names)
        sql += QStringLiteral("DROP VIEW \"%1\";\n").arg(name);
    for (const QString& create : made)
        sql += create + QStringLiteral(";\n");
    killInsideWrite(file, sql + QStringLiteral("COMMIT;\n"), n);
    EXPECT_TRUE(hasHotJournal(file));
}

void killTableCreation(const QString& file, int n)
{
    // A cache of only 10 pages makes the writer spill changed pages into the file before the
    // commit. A kill among the 3000 rows of 200 characters then leaves the old pages in the
    // journal.
    killInsideWrite(file,
                    QStringLiteral("BEGIN;\n"
                                   "CREATE TABLE q2junk (id INTEGER PRIMARY KEY, body TEXT);\n"
                                   "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 3000) "
                                   "INSERT INTO q2junk (body) SELECT printf('%0200d', i) FROM c;\n"
                                   "COMMIT;\n"),
                    n, QStringLiteral("PRAGMA cache_size = 10"));
    EXPECT_TRUE(hasHotJournal(file));
}

void tablesOnlyInLog(const QString& from, const QString& to)
{
    const QTemporaryDir work;
    const QString written = work.filePath(QStringLiteral("logged.sqlite"));
    // The dump of from is replayed into a new file in WAL mode with automatic checkpoints off, so
    // the tables stay in the -wal file.
    const QString dump = tool(QStringLiteral("sqlite3"), {from, QStringLiteral(".dump")});
    ASSERT_TRUE(dump.contains(QStringLiteral("CREATE TABLE"))) << dump.left(200).toStdString();
    // The log is never copied into the file; the last write is cut off.
    killInsideWrite(written, QStringLiteral("CREATE TABLE cut_off (x);\n"), 1,
                    QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;\n") + dump);
    // Read as immutable, which ignores the log, the main file has no tables.
    ASSERT_TRUE(column(written, "SELECT name FROM sqlite_master", QStringLiteral("immutable=1")).isEmpty());
    // Only the main file and its -wal are copied.
    for (const char* side : {"", "-wal"})
        ASSERT_TRUE(QFile::copy(written + side, to + side)) << side;
    ASSERT_GT(QFileInfo(to + "-wal").size(), 0);
}

// Thirty views of 20 columns each, every column with a 40 character literal.
void anotherProgramsDatabaseWithViews(const QString& path)
{
    QString sql = QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
                                 " INSERT INTO notes (body) VALUES ('first'), ('second');");
    // Long enough that their schema takes several pages.
    for (int v = 0; v < 30; ++v) {
        QStringList columns;
        for (int c = 0; c < 20; ++c)
            columns << QStringLiteral("body || '%1' AS column_%2").arg(QString(40, QLatin1Char('n'))).arg(c);
        sql += QStringLiteral(" CREATE VIEW notes_%1 AS SELECT %2 FROM notes;").arg(v).arg(columns.join(", "));
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

QByteArray stampOf(const QString& file)
{
    // Side files are looked for beside the target when file is a link; the main file is read by
    // the path as given.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    const QString target = canonical.isEmpty() ? file : canonical;
    QByteArray stamp;
    for (const char* side : {"", "-wal", "-shm", "-journal"}) {
        const QString f = (*side ? target : file) + side;
        struct stat st {};
        if (::stat(QFile::encodeName(f).constData(), &st) != 0) {
            stamp += "missing; ";
            continue;
        }
        // Each part holds the SHA-256 of the content, the size and the modification time to the
        // nanosecond. A file that does not exist reads "missing".
        stamp += QCryptographicHash::hash(readFile(f), QCryptographicHash::Sha256).toHex() + ' '
            + QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.'
            + QByteArray::number(qint64(st.st_mtim.tv_nsec)) + "; ";
    }
    return stamp;
}

bool hasHotJournal(const QString& path)
{
    // Opened read-only, SQLite cannot roll back a hot journal, so the first read fails with
    // SQLITE_READONLY_ROLLBACK. Extended codes must be on, or that code reads as plain
    // SQLITE_READONLY.
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_extended_result_codes(raw, 1);
    const int code = sqlite3_exec(raw, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    return code == SQLITE_READONLY_ROLLBACK;
}

// The old value and whether it was set are kept so the destructor can restore it or unset it.
OwnTemporaryFolder::OwnTemporaryFolder()
    : m_before(qgetenv("TMPDIR"))
    , m_wasSet(qEnvironmentVariableIsSet("TMPDIR"))
{
    qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
}

OwnTemporaryFolder::~OwnTemporaryFolder()
{
    if (m_wasSet)
        qputenv("TMPDIR", m_before);
    else
        qunsetenv("TMPDIR");
}

QStringList OwnTemporaryFolder::entries() const
{
    QStringList out;
    // Every entry is listed, hidden ones and those in subfolders, as a path relative to the
    // folder.
    QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(m_dir.path()).relativeFilePath(it.next());
    return out;
}

}
