#include "app/db/database.h"
#include "app/db/booksfile.h"
#include "app/db/filecheck.h"
#include "app/db/filechecknotices.h"
#include "app/db/schemacatalogue.h"
#include "app/settings/userstore.h"
#include "companytable.h"
#include "damagedfile.h"
#include "productwrites.h"
#include "rawsqlite.h"
#include "sqliteshell.h"
#include "testenv.h"
#include "watchdog.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSignalSpy>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString errorsOf(const Database& db)
{
    QStringList out;
    for (const DbError& e : db.errors())
        out << e.description;
    return out.join(QLatin1Char('\n'));
}

// File names that mean something in a URI or a connect string.
const char* const kNames[] = {"plain.sqlite", "with space.sqlite", "q?mode=ro#x.sqlite", "per%20cent;x=1.sqlite",
                              "Caf\u00e9.sqlite"};

TEST(DatabaseOpen, AnSQLiteFileOpensForWritingWhateverItsNameHolds)
{
    TempDataFolder folder;
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const QString path = folder.file(QString::fromUtf8(name));
        ASSERT_TRUE(CompanyTable::createSqliteFile(path, {{"CompanyName", "Before"}}));
        Database db;
        DbParams p;
        p.file = path;
        ASSERT_TRUE(db.open(p)) << errorsOf(db).toStdString();
        EXPECT_TRUE(db.exec("UPDATE Company SET CompanyName = ?", {QString::fromUtf8(name)})) << errorsOf(db).toStdString();
        db.close();
        EXPECT_TRUE(bytesOf(path).contains(QByteArray(name)));
    }
}

TEST(DatabaseOpen, TheURIOfAMissingFileNeverCreatesIt)
{
    // The open itself refuses, not only the look before it: a file removed
    // between the two is never made again as an empty database.
    TempDataFolder folder;
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const QString path = folder.file(QString::fromUtf8(name));
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("uri-probe"));
            raw.setDatabaseName(BooksFile::uri(path, false));
            raw.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
            const bool opened = raw.open() && QSqlQuery(raw).exec(QStringLiteral("CREATE TABLE t (x integer)"));
            EXPECT_FALSE(opened);
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("uri-probe"));
        EXPECT_FALSE(QFile::exists(path));

        Database db;
        DbParams p;
        p.file = path;
        EXPECT_FALSE(db.open(p));
        EXPECT_FALSE(db.errors().isEmpty());
        EXPECT_FALSE(QFile::exists(path));
    }
}

QByteArray damage(const QString& path, const char* table = "Company")
{
    return DamagedFile::damageTable(path, table);
}

struct timespec modifiedAt(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

// Sets the modification time, as a writer at that time would leave it.
void setModifiedAt(const QString& path, struct timespec t)
{
    const struct timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A statement of the caller's own on the connection, out of the statement
// cache, as an opening reads its marks.
bool runOwn(Database& db, const QString& sql)
{
    return db.withOwnStatement([&db, &sql](QSqlQuery& q) {
        if (q.prepare(sql) && q.exec())
            return true;
        db.addError(q.lastError());
        return false;
    });
}

// However a write comes, it waits for the check's verdict and is refused.
const struct Write {
    const char* what;
    std::function<bool(Database&)> run;
} kWrites[] = {
    {"a statement outside a transaction",
     [](Database& db) { return db.exec(QStringLiteral("UPDATE Company SET CompanyName = 'Changed'")); }},
    {"a statement with values",
     [](Database& db) {
         return db.exec(QStringLiteral("INSERT INTO Product (ProductCode) VALUES (?)"), {QStringLiteral("P1")});
     }},
    {"an insert giving its key",
     [](Database& db) {
         return db.insertReturningKey(QStringLiteral("INSERT INTO Product (ProductCode) VALUES (?)"),
                                      {QStringLiteral("P1")}, QStringLiteral("ProductKey"))
             .isValid();
     }},
    {"a save in a transaction",
     [](Database& db) {
         Transaction t(db);
         return t.started() && db.exec(QStringLiteral("UPDATE Company SET CompanyName = ?"), {QStringLiteral("X")})
             && t.commit();
     }},
    {"a statement of the caller's own", [](Database& db) { return runOwn(db, QStringLiteral("DELETE FROM Company")); }},
    {"a transaction of the caller's own", [](Database& db) { return runOwn(db, QStringLiteral("BEGIN IMMEDIATE")); }},
    {"a table made", [](Database& db) { return db.exec(QStringLiteral("CREATE TABLE Extra (x integer)")); }},
    {"a table dropped", [](Database& db) { return db.exec(QStringLiteral("DROP TABLE Product")); }},
    {"a setting of the file", [](Database& db) { return db.exec(QStringLiteral("PRAGMA user_version = 7")); }},
    {"the wait for the verdict", [](Database& db) { return db.waitForCheck(); }},
};

TEST(DatabaseOpen, ADamagedFileShowsWhatCanBeReadAndIsRefusedBeforeAnythingIsWritten)
{
    TempDataFolder folder;
    const QString made = folder.file(QStringLiteral("made.sqlite"));
    ASSERT_TRUE(CompanyTable::createSqliteFile(made, {{"CompanyName", "Damaged"}}));
    int n = 0;
    for (const Write& write : kWrites) {
        SCOPED_TRACE(write.what);
        // A copy: never opened by this program before.
        const QString path = folder.file(QStringLiteral("copy%1.sqlite").arg(++n));
        ASSERT_TRUE(QFile::copy(made, path));
        const QByteArray bytes = damage(path, "Customer");

        Database db;
        DbParams p;
        p.file = path;
        ASSERT_TRUE(db.open(p)) << errorsOf(db).toStdString();
        EXPECT_TRUE(db.checkedInFull());
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Damaged"));
        EXPECT_FALSE(write.run(db));
        EXPECT_TRUE(errorsOf(db).contains(QStringLiteral("is damaged and nothing is written to it")))
            << errorsOf(db).toStdString();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Product")).toInt(), 0);
        db.close();
        EXPECT_EQ(bytesOf(path), bytes);

        // Never taken for a file closed cleanly.
        ASSERT_TRUE(db.open(p));
        EXPECT_TRUE(db.checkedInFull());
        EXPECT_FALSE(db.waitForCheck());
    }
}

TEST(DatabaseOpen, ADamagedFileWhoseIndexesMustBeSortedAgainIsNotOpened)
{
    // Sorting the indexes writes at the opening: the verdict comes first.
    TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("earlier.sqlite"));
    ASSERT_TRUE(CompanyTable::createSqliteFile(path, {{"CompanyName", "Earlier"}}));
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, "PRAGMA user_version = 1", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    const QByteArray bytes = damage(path, "Customer");
    Database db;
    DbParams p;
    p.file = path;
    EXPECT_FALSE(db.open(p));
    EXPECT_TRUE(errorsOf(db).contains(QStringLiteral("is damaged and was not opened"))) << errorsOf(db).toStdString();
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(bytesOf(path), bytes);
}

// The full check reads the whole file; it is left out only for the file this
// user's program closed last, as long as its size and time are as it left them.
TEST(DatabaseOpen, OnlyTheFileLastClosedAndUnchangedSinceOpensWithoutTheFullCheck)
{
    TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("shop.sqlite"));
    const QString other = folder.file(QStringLiteral("other.sqlite"));
    ASSERT_TRUE(CompanyTable::createSqliteFile(path, {{"CompanyName", "Shop"}}));
    ASSERT_TRUE(CompanyTable::createSqliteFile(other, {{"CompanyName", "Other"}}));
    DbParams p;
    p.file = path;
    struct Step {
        const char* what;
        std::function<void()> change;
        bool inFull;
    };
    const std::vector<Step> steps = {
        {"made and closed by this program, unchanged", [] {}, false},
        {"opened and closed again, unchanged", [] {}, false},
        {"a later modification time",
         [&] {
             struct timespec t = modifiedAt(path);
             t.tv_sec += 1;
             setModifiedAt(path, t);
         },
         true},
        {"another size, the same time",
         [&] {
             const struct timespec t = modifiedAt(path);
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(4096, '\0'));
             f.close();
             setModifiedAt(path, t);
         },
         true},
        {"eight other files closed since",
         [&] {
             for (int i = 0; i < 8; ++i) {
                 const QString name = folder.file(QStringLiteral("other%1.sqlite").arg(i));
                 ASSERT_TRUE(QFile::copy(other, name));
                 DbParams o;
                 o.file = name;
                 Database db;
                 ASSERT_TRUE(db.open(o));
                 ASSERT_TRUE(db.waitForCheck());
             }
         },
         true},
        {"closed by this program again", [] {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Database db;
        ASSERT_TRUE(db.open(p)) << errorsOf(db).toStdString();
        EXPECT_EQ(db.checkedInFull(), step.inFull);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Shop"));
        EXPECT_TRUE(db.waitForCheck());
    }
}

TEST(DatabaseOpen, AFileDamagedAfterItsLastCleanCloseIsStillRefused)
{
    TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("shop.sqlite"));
    ASSERT_TRUE(CompanyTable::createSqliteFile(path, {{"CompanyName", "Shop"}}));
    DbParams p;
    p.file = path;
    {
        Database db;
        ASSERT_TRUE(db.open(p));
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Company SET CompanyName = ?"), {QStringLiteral("Kept")}));
    }
    // Damaged in place a moment later, the size kept.
    struct timespec t = modifiedAt(path);
    const QByteArray bytes = damage(path);
    t.tv_nsec += 1000000;
    if (t.tv_nsec >= 1000000000) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000;
    }
    setModifiedAt(path, t);

    Database db;
    ASSERT_TRUE(db.open(p));
    EXPECT_TRUE(db.checkedInFull());
    EXPECT_FALSE(db.exec(QStringLiteral("UPDATE Company SET CompanyName = ?"), {QStringLiteral("Lost")}));
    EXPECT_TRUE(errorsOf(db).contains(QStringLiteral("is damaged and nothing is written to it")))
        << errorsOf(db).toStdString();
    db.close();
    EXPECT_EQ(bytesOf(path), bytes);
}

// Rows of text, some 40 MB of them: a file whose check takes a while.
bool fillLarge(Database& db)
{
    return db.exec(QStringLiteral("CREATE TABLE Bulk (n integer PRIMARY KEY, t text)"))
        && db.exec(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 600000) "
                                  "INSERT INTO Bulk (t) SELECT printf('row %d of the bulk, padded to some length "
                                  "with words', i) FROM c"));
}

TEST(DatabaseOpen, TheCheckOfALargeFileRunsBesideTheReadsAndAFileClosedBeforeItsEndIsCheckedAgain)
{
    TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("large.sqlite"));
    {
        Database maker;
        ASSERT_TRUE(SchemaCatalogue::get().createSqliteDatabase(maker, path, fillLarge))
            << errorsOf(maker).toStdString();
    }
    ASSERT_GE(QFileInfo(path).size(), FileCheck::LargeFile);
    // Said on the status line while it runs; stopped with the connection.
    DbParams p;
    p.file = path;
    const QByteArray bytes = bytesOf(path);
    {
        Database db;
        ASSERT_TRUE(db.open(p));
        ASSERT_TRUE(db.checkRunning());
        EXPECT_FALSE(FileCheckNotices::instance().text().isEmpty());
        // The event loop's turn after the first screen starts the check.
        QCoreApplication::processEvents();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT t FROM Bulk WHERE n = 7")).toString(),
                  QStringLiteral("row 7 of the bulk, padded to some length with words"));
        ASSERT_TRUE(db.checkRunning());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(FileCheckNotices::instance().text(), QString());
    EXPECT_EQ(bytesOf(path), bytes);
    Database db;
    ASSERT_TRUE(db.open(p));
    EXPECT_TRUE(db.checkedInFull());
    // The first write waits for the verdict; after it the file closes clean.
    EXPECT_TRUE(db.exec(QStringLiteral("UPDATE Bulk SET t = 'first' WHERE n = 1"))) << errorsOf(db).toStdString();
    EXPECT_FALSE(db.checkRunning());
    QCoreApplication::processEvents();
    EXPECT_EQ(FileCheckNotices::instance().text(), QString());
    db.close();
    ASSERT_TRUE(db.open(p));
    EXPECT_FALSE(db.checkedInFull());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT t FROM Bulk WHERE n = 1")).toString(), QStringLiteral("first"));
}

TEST(DatabaseOpen, ADamagedFileSaysSoOnTheStatusLineWhileItIsOpen)
{
    TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("damaged.sqlite"));
    ASSERT_TRUE(CompanyTable::createSqliteFile(path, {{"CompanyName", "Damaged"}}));
    damage(path, "Customer");
    DbParams p;
    p.file = path;
    Database db;
    ASSERT_TRUE(db.open(p));
    EXPECT_FALSE(db.waitForCheck());
    QCoreApplication::processEvents();
    EXPECT_TRUE(FileCheckNotices::instance().text().contains(QStringLiteral("damaged")));
    db.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(FileCheckNotices::instance().text(), QString());
}

// The clean closes remembered are a few: work files of the program itself
// would push the user's files out of them.
TEST(DatabaseOpen, AWorkFileLeavesNoCleanCloseBehind)
{
    TempDataFolder folder;
    const QString built = folder.file(QStringLiteral("built.sqlite"));
    {
        Database db;
        ASSERT_TRUE(SchemaCatalogue::get().createSqliteDatabase(db, built)) << errorsOf(db).toStdString();
        ASSERT_TRUE(db.waitForCheck());
    }
    const QString store = QStringLiteral("Zorvel Inventory System");
    const QString section = QStringLiteral("CleanlyClosedFiles");
    QStringList remembered;
    for (const QString& key : UserStore::GetSetting(store, section, QStringLiteral("Order"), {}).split(QLatin1Char(',')))
        remembered << UserStore::GetSetting(store, section, key, {}).section(QLatin1Char('|'), 0, 0);
    EXPECT_TRUE(remembered.contains(QFileInfo(built).absoluteFilePath())) << remembered.join(' ').toStdString();
    for (const QString& file : remembered)
        EXPECT_FALSE(file.endsWith(QLatin1String(".tmp"))) << file.toStdString();

    const QString work = folder.file(QStringLiteral("work.sqlite"));
    ASSERT_TRUE(QFile::copy(built, work));
    DbParams p;
    p.file = work;
    p.scratch = true;
    Database db;
    ASSERT_TRUE(db.open(p));
    ASSERT_TRUE(db.waitForCheck());
    db.close();
    p.scratch = false;
    ASSERT_TRUE(db.open(p));
    EXPECT_TRUE(db.checkedInFull());
}

// A shop's file this program has never opened: a copy of one it made.
QString neverOpenedShop(const TempDataFolder& folder)
{
    const QString made = folder.file(QStringLiteral("made.sqlite"));
    const QString path = folder.file(QStringLiteral("shop.sqlite"));
    if (!CompanyTable::createSqliteFile(made, {{"CompanyName", "Shop"}}) || !QFile::copy(made, path))
        return {};
    return path;
}

// A check that cannot go on (its file replaced by a pipe nobody writes to,
// so its opening blocks) does not hold up the close: the close never waits
// for the check's thread. The file is left as it was and checked again at
// its next opening.
TEST(DatabaseOpen, AFileClosedWhileItsCheckRunsClosesWithoutWaitingForItAndStaysIntact)
{
    TempDataFolder folder;
    const QString path = neverOpenedShop(folder);
    ASSERT_FALSE(path.isEmpty());
    const QByteArray bytes = bytesOf(path);
    const QString aside = folder.file(QStringLiteral("aside.sqlite"));
    DbParams p;
    p.file = path;
    Database db;
    ASSERT_TRUE(db.open(p));
    ASSERT_TRUE(db.checkRunning());
    ASSERT_TRUE(QFile::rename(path, aside));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Shop"));
    db.close();
    EXPECT_FALSE(db.isOpen());
    // The check's opening (once its thread got there) is let go: it reads an
    // empty pipe and its thread ends.
    int writer = -1;
    for (int tries = 0; writer < 0 && tries < 1000; ++tries) {
        writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (writer < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(writer, 0) << "the check never opened the pipe";
    if (writer >= 0)
        ::close(writer);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(aside, path));
    EXPECT_EQ(bytesOf(path), bytes);
    ASSERT_TRUE(db.open(p));
    EXPECT_TRUE(db.checkedInFull());
    EXPECT_TRUE(db.waitForCheck()) << errorsOf(db).toStdString();
}

// A check that cannot read the file (moved away for a moment while the check
// opens it) says why on the status line in plain words, SQLite's beside
// them, and finds nothing: the writes go ahead, and the file is checked in
// full again at its next opening.
TEST(DatabaseOpen, ACheckThatCouldNotRunDecidesNothing)
{
    TempDataFolder folder;
    const struct Unreadable {
        const char* name;
        bool folder;   // a folder in the file's place, or nothing
        const char* said;
    } unreadable[] = {
        {"missing.sqlite", false, "the file could not be opened (unable to open database file)"},
        {"folder.sqlite", true, "the file could not be read (disk I/O error)"},
    };
    for (const Unreadable& u : unreadable) {
        SCOPED_TRACE(u.name);
        const QString path = folder.file(QString::fromLatin1(u.name));
        if (u.folder) {
            ASSERT_TRUE(QDir().mkpath(path));
        }
        FileCheck check(path, std::chrono::seconds(5));
        const FileCheck::Outcome out = check.outcome();
        EXPECT_EQ(out.verdict, FileCheck::Verdict::NotRun);
        EXPECT_EQ(out.problems, QString::fromLatin1(u.said));
    }
    const QString path = neverOpenedShop(folder);
    ASSERT_FALSE(path.isEmpty());
    const QString aside = folder.file(QStringLiteral("aside.sqlite"));
    DbParams p;
    p.file = path;
    Database db;
    ASSERT_TRUE(db.open(p));
    ASSERT_TRUE(db.checkRunning());
    ASSERT_TRUE(QFile::rename(path, aside));
    EXPECT_TRUE(db.waitForCheck()) << errorsOf(db).toStdString();
    EXPECT_FALSE(db.checkRunning());
    ASSERT_TRUE(QFile::rename(aside, path));
    EXPECT_TRUE(db.exec(QStringLiteral("UPDATE Company SET CompanyName = ?"), {QStringLiteral("Kept")}))
        << errorsOf(db).toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(FileCheckNotices::instance().text(),
              QStringLiteral("The file check could not run: the file could not be opened (unable to open database file). "
                             "It runs again at the next opening."));
    db.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(FileCheckNotices::instance().text(), QString());

    ASSERT_TRUE(db.open(p));
    EXPECT_TRUE(db.checkedInFull());
    EXPECT_TRUE(db.waitForCheck()) << errorsOf(db).toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Kept"));
}

// Another program died in the middle of a write while a third one kept
// reading the file, and still reads: the journal left behind cannot be
// rolled back. The check waits for that no longer than a statement waits
// for a lock, finds nothing, and says so once on the status line while the
// file stays open; the writes go on, and lose nothing.
TEST(DatabaseOpen, ACheckHeldUpPastItsBoundCouldNotRunAndSaysSoOnce)
{
    REQUIRE_TOOL("sqlite3");
    TempDataFolder folder;
    const QString path = neverOpenedShop(folder);
    ASSERT_FALSE(path.isEmpty());
    DbParams p;
    p.file = path;
    Database db;
    ASSERT_TRUE(db.open(p));
    ASSERT_TRUE(db.checkRunning());
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* reading = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT CompanyName FROM Company", -1, &reading, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);
    {
        SqliteShell::UnfinishedWrite other(
            path,
            QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 5000) "
                           "INSERT INTO Customer (CustomNomer, CompanyName) SELECT 'O' || i, 'Other ' || i FROM c"),
            QStringLiteral("PRAGMA synchronous = OFF; PRAGMA busy_timeout = 200"));
    }
    ASSERT_TRUE(QFile::exists(path + QStringLiteral("-journal"))) << "no journal left behind";
    QSignalSpy changed(&FileCheckNotices::instance(), &FileCheckNotices::changed);

    const auto began = std::chrono::steady_clock::now();
    {
        Watchdog guard(std::chrono::seconds(60), "the wait for the check's verdict");
        EXPECT_TRUE(db.waitForCheck()) << errorsOf(db).toStdString();
    }
    const auto waited = std::chrono::steady_clock::now() - began;
    EXPECT_GE(waited, std::chrono::milliseconds(4900));
    EXPECT_LT(waited, std::chrono::seconds(30));
    QCoreApplication::processEvents();
    const QString said = QStringLiteral(
        "The file check could not run: the file stayed locked for more than 5 seconds. It runs again at the next opening.");
    EXPECT_EQ(FileCheckNotices::instance().text(), said);
    EXPECT_EQ(changed.count(), 1);

    sqlite3_finalize(reading);
    sqlite3_close(reader);
    for (const QString& name : {QStringLiteral("Kept"), QStringLiteral("Kept again")})
        EXPECT_TRUE(db.exec(QStringLiteral("UPDATE Company SET CompanyName = ?"), {name})) << errorsOf(db).toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(FileCheckNotices::instance().text(), said);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Customer WHERE CustomNomer LIKE 'O%'")).toInt(), 0);
    db.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(FileCheckNotices::instance().text(), QString());
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    EXPECT_EQ(SqliteShell::integrityCheck(path), QStringLiteral("ok"));

    ASSERT_TRUE(db.open(p));
    EXPECT_TRUE(db.checkedInFull());
    EXPECT_TRUE(db.waitForCheck()) << errorsOf(db).toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Kept again"));
    QCoreApplication::processEvents();
    EXPECT_EQ(FileCheckNotices::instance().text(), QString());
}

// SQLite's memory statistics lock the whole process at every allocation, a
// file's check in its thread against the first screen: they are off, which
// SQLite accepts only before it starts, here through Qt's driver.
TEST(DatabaseOpen, SQLiteKeepsNoMemoryStatistics)
{
    TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("shop.sqlite"));
    ASSERT_TRUE(CompanyTable::createSqliteFile(path, {{"CompanyName", "Shop"}}));
    DbParams p;
    p.file = path;
    Database db;
    ASSERT_TRUE(db.open(p));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Shop"));
    EXPECT_EQ(sqlite3_memory_used(), 0);
}

// A new shop file at `path` in SQLite's journal mode given, opened on db
// with its check's verdict taken.
void openShop(Database& db, const QString& path, const char* journal)
{
    ASSERT_TRUE(CompanyTable::createSqliteFile(path, {{"CompanyName", "Shop"}}));
    int exit = 0;
    tool(QStringLiteral("sqlite3"), {path, QStringLiteral("PRAGMA journal_mode = %1").arg(QLatin1String(journal))}, {},
         &exit);
    ASSERT_EQ(exit, 0);
    DbParams p;
    p.file = path;
    ASSERT_TRUE(db.open(p));
    ASSERT_TRUE(db.waitForCheck());
}

// Another program's write holds the file for a moment (1.5 s): a write of
// this program waits for it and succeeds however it is sent, in either of
// SQLite's journal modes.
TEST(DatabaseBusy, WritesWaitForAnotherProgramsWriteLock)
{
    TempDataFolder folder;
    int n = 0;
    for (const char* journal : {"DELETE", "WAL"}) {
        for (const ProductWrite& write : productWrites()) {
            SCOPED_TRACE(std::string(journal) + ": " + write.what);
            const QString path = folder.file(QStringLiteral("shop%1.sqlite").arg(++n));
            Database db;
            ASSERT_NO_FATAL_FAILURE(openShop(db, path, journal));
            // The second time its statement is held in the cache.
            for (const QString& code : {QStringLiteral("One"), QStringLiteral("Two")}) {
                SqliteShell::WriteLock other(path,
                                             QStringLiteral("INSERT INTO Product (ProductCode) VALUES ('Other %1')").arg(code));
                EXPECT_TRUE(write.run(db, code)) << errorsOf(db).toStdString();
                EXPECT_TRUE(other.finish());
                db.clearErrors();
            }
            // Each after the other's: both kept.
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(ProductCode, '|') FROM "
                                               "(SELECT ProductCode FROM Product ORDER BY ProductKey)"))
                          .toString(),
                      QStringLiteral("Other One|One|Other Two|Two"));
        }
    }
}

// The file's change counter (4 bytes at offset 24 of its header), which
// every write transaction moves.
quint32 changeCounter(const QString& path)
{
    const QByteArray head = bytesOf(path).left(28);
    if (head.size() < 28)
        return 0;
    return (quint32(quint8(head[24])) << 24) | (quint32(quint8(head[25])) << 16) | (quint32(quint8(head[26])) << 8)
        | quint32(quint8(head[27]));
}

// What another program holding the file may cost one call: a busy timeout,
// with a margin for a loaded machine; two waits in a row take twice as long.
constexpr auto kOneWait = std::chrono::milliseconds(Database::BusyTimeoutMs + 2500);

// An opening of a file another program holds: it fails after one wait, in
// plain words, and leaves the connection closed.
void expectOpeningHeldUp(Database& db, const DbParams& p)
{
    const auto began = std::chrono::steady_clock::now();
    {
        Watchdog guard(std::chrono::seconds(60), "the opening of a file another program holds");
        EXPECT_FALSE(db.open(p));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, kOneWait);
    EXPECT_TRUE(errorsOf(db).startsWith(QStringLiteral("Another program kept the file '%1' locked").arg(p.file)))
        << errorsOf(db).toStdString();
    EXPECT_TRUE(errorsOf(db).endsWith(QStringLiteral("(database is locked)."))) << errorsOf(db).toStdString();
    EXPECT_FALSE(db.isOpen());
}

// Another program holds a current file this program never opened for 16 s,
// readers shut out: the opening waits one busy timeout, fails in plain
// words and writes nothing; once the other program is done it opens as it
// is, still without a write.
TEST(DatabaseBusy, AnOpeningWaitsOnceForAFileAnotherProgramHoldsAndChangesNothing)
{
    REQUIRE_TOOL("sqlite3");
    TempDataFolder folder;
    const QString path = neverOpenedShop(folder);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_EQ(SqliteShell::writeNow(path, QStringLiteral("PRAGMA user_version")), QStringLiteral("2"));
    const quint32 counter = changeCounter(path);
    DbParams p;
    p.file = path;
    Database db;
    {
        SqliteShell::WriteLock other(path, {}, 16, QStringLiteral("BEGIN EXCLUSIVE"));
        expectOpeningHeldUp(db, p);
        EXPECT_TRUE(other.finish());
    }
    EXPECT_EQ(changeCounter(path), counter);
    ASSERT_TRUE(db.open(p)) << errorsOf(db).toStdString();
    EXPECT_TRUE(db.waitForCheck());
    db.close();
    EXPECT_EQ(changeCounter(path), counter);
}

// A file of an earlier version, whose indexes the opening sorts again,
// while another program reads it for longer than a busy timeout: the
// re-sort's commit waits once, and the opening fails in the plain words of
// any opening held up, the file as it was.
TEST(DatabaseBusy, AnOpeningThatMustSortTheIndexesAgainBesideAnotherProgramsReadSaysSoInPlainWords)
{
    REQUIRE_TOOL("sqlite3");
    TempDataFolder folder;
    const QString path = neverOpenedShop(folder);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_EQ(SqliteShell::writeNow(path, QStringLiteral("PRAGMA user_version = 1")), QString());
    const quint32 counter = changeCounter(path);
    DbParams p;
    p.file = path;
    Database db;
    {
        SqliteShell::Hold reader(path, QStringLiteral("BEGIN; SELECT COUNT(*) FROM Company"));
        expectOpeningHeldUp(db, p);
    }
    EXPECT_EQ(changeCounter(path), counter);
    ASSERT_TRUE(db.open(p)) << errorsOf(db).toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 2);
}

// Whether this process holds the file open.
bool heldOpenHere(const QString& path)
{
    const std::filesystem::path file = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
    std::error_code err;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", err))
        if (std::filesystem::read_symlink(fd.path(), err) == file)
            return true;
    return false;
}

// Another program holds a file this program never opened, readers shut out,
// for longer than one wait: the opening cannot read the file's mark that
// says whether its indexes must be sorted again. That decides nothing: the
// opening starts neither the sort nor the file check a sort waits for, and
// fails in plain words once its wait is over. The check would be slow to
// come here (as on a slow share): meanwhile the file's name leads to a pipe
// nobody writes to until the other program is done.
TEST(DatabaseBusy, AMarkAnotherProgramKeepsUnreadDecidesNothingAndTheOpeningEndsWithItsWait)
{
    REQUIRE_TOOL("sqlite3");
    TempDataFolder folder;
    const QString path = neverOpenedShop(folder);
    ASSERT_FALSE(path.isEmpty());
    const QString aside = folder.file(QStringLiteral("aside.sqlite"));
    const quint32 counter = changeCounter(path);
    constexpr int kHeldSeconds = 9;
    DbParams p;
    p.file = path;
    Database db;
    {
        SqliteShell::WriteLock other(path, {}, kHeldSeconds, QStringLiteral("BEGIN EXCLUSIVE"));
        const auto heldUntil = std::chrono::steady_clock::now() + std::chrono::seconds(kHeldSeconds);
        std::atomic<bool> piped = false;
        std::atomic<bool> checkCame = false;
        std::thread pipe([&] {
            while (!heldOpenHere(path) && std::chrono::steady_clock::now() < heldUntil)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            piped = QFile::rename(path, aside) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
            // A reader waiting at the pipe by now is the check; it is let go.
            std::this_thread::sleep_until(heldUntil + std::chrono::milliseconds(500));
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            checkCame = writer >= 0;
            if (writer >= 0)
                ::close(writer);
        });
        expectOpeningHeldUp(db, p);
        pipe.join();
        EXPECT_TRUE(piped);
        EXPECT_FALSE(checkCame);
        EXPECT_TRUE(other.finish());
    }
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(aside, path));
    EXPECT_EQ(changeCounter(path), counter);
}

// Another program holds the file (readers shut out) for longer than a busy
// timeout: one write, however it is sent, waits for it once, whether or not
// the write must first wait for the file check's verdict; nothing is lost
// or written.
TEST(DatabaseBusy, AWriteWaitsOnceForAFileAnotherProgramHolds)
{
    REQUIRE_TOOL("sqlite3");
    TempDataFolder folder;
    std::vector<ProductWrite> writes = productWrites();
    writes.push_back({"a statement of the caller's own", [](Database& db, const QString& code) {
                          return runOwn(db, QStringLiteral("INSERT INTO Product (ProductCode) VALUES ('%1')").arg(code));
                      }});
    int n = 0;
    for (const bool checked : {true, false}) {
        for (const ProductWrite& write : writes) {
            SCOPED_TRACE(std::string(checked ? "the check pending, " : "a trusted file, ") + write.what);
            const QString path = folder.file(QStringLiteral("shop%1.sqlite").arg(++n));
            ASSERT_TRUE(CompanyTable::createSqliteFile(path, {{"CompanyName", "Shop"}}));
            if (checked) {
                // A copy: never opened by this program.
                ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".copy")));
                ASSERT_TRUE(QFile::copy(path + QStringLiteral(".copy"), path));
            }
            DbParams p;
            p.file = path;
            Database db;
            ASSERT_TRUE(db.open(p));
            ASSERT_EQ(db.checkRunning(), checked);
            // Its statements prepared and the schema read, as a window's would be.
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Product")).toInt(), 0);
            SqliteShell::Hold other(path, QStringLiteral("BEGIN EXCLUSIVE"));
            const auto began = std::chrono::steady_clock::now();
            {
                Watchdog guard(std::chrono::seconds(60), "a write to a file another program holds");
                EXPECT_FALSE(write.run(db, QStringLiteral("Ours")));
            }
            EXPECT_LT(std::chrono::steady_clock::now() - began, kOneWait);
            // In plain words, SQLite's beside them.
            EXPECT_TRUE(errorsOf(db).contains(QStringLiteral("Another program is using the file '%1'").arg(path)))
                << errorsOf(db).toStdString();
            EXPECT_TRUE(errorsOf(db).contains(QStringLiteral("database is locked"))) << errorsOf(db).toStdString();
            other.release();
            db.clearErrors();
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Product")).toInt(), 0);
            EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO Product (ProductCode) VALUES (?)"), {QStringLiteral("Later")}))
                << errorsOf(db).toStdString();
        }
    }
}

// SQLite's codes for another connection's lock, the extended ones too, are
// a lock; every other code is not.
TEST(DatabaseBusy, EveryCodeOfALockIsALockAndNoOtherCodeIs)
{
    const struct Code {
        int code;
        bool lock;
    } codes[] = {
        {SQLITE_BUSY, true},
        {SQLITE_BUSY_RECOVERY, true},
        {SQLITE_BUSY_SNAPSHOT, true},
        {SQLITE_BUSY_TIMEOUT, true},
        {SQLITE_LOCKED, true},
        {SQLITE_LOCKED_SHAREDCACHE, true},
        {SQLITE_LOCKED_VTAB, true},
        {SQLITE_OK, false},
        {SQLITE_ERROR, false},
        {SQLITE_READONLY, false},
        {SQLITE_READONLY_DBMOVED, false},
        {SQLITE_CANTOPEN, false},
        {SQLITE_CORRUPT, false},
        {SQLITE_CONSTRAINT_UNIQUE, false},
        {SQLITE_IOERR_LOCK, false},
    };
    Database db;
    for (const Code& c : codes) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(db.lockedOut(QString::number(c.code)), c.lock);
    }
    EXPECT_FALSE(db.lockedOut(QString()));
    EXPECT_FALSE(db.lockedOut(QStringLiteral("55P03")));
}

// The codes another program really gives, each made here: a write while it
// holds the file (busy), a write of a read that another program's commit
// made stale in a write-ahead-log file (busy snapshot), and a write beside
// another connection of one shared cache (locked). Each is told as another
// program using the file, SQLite's words beside.
TEST(DatabaseBusy, EachLockAnotherConnectionGivesIsToldInPlainWords)
{
    REQUIRE_TOOL("sqlite3");
    TempDataFolder folder;
    const struct Case {
        const char* what;
        const char* journal;
    } cases[] = {{"held by another program", "DELETE"}, {"a stale read in a write-ahead log", "WAL"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.file(QStringLiteral("shop%1.sqlite").arg(++n));
        Database db;
        ASSERT_NO_FATAL_FAILURE(openShop(db, path, c.journal));
        sqlite3* raw = rawSqlite(db);
        bool failed = false;
        if (QLatin1String(c.journal) == QLatin1String("WAL")) {
            // This connection reads; another program then writes and commits.
            ASSERT_EQ(sqlite3_exec(raw, "BEGIN; SELECT COUNT(*) FROM Company", nullptr, nullptr, nullptr), SQLITE_OK);
            ASSERT_EQ(SqliteShell::writeNow(path, QStringLiteral("UPDATE Company SET CompanyName = 'Other'")), QString());
            failed = !db.exec(QStringLiteral("UPDATE Company SET CompanyName = 'Ours'"));
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            SqliteShell::Hold other(path, QStringLiteral("BEGIN EXCLUSIVE"));
            failed = !db.exec(QStringLiteral("UPDATE Company SET CompanyName = 'Ours'"));
        }
        ASSERT_TRUE(failed);
        ASSERT_EQ(db.errors().size(), 1);
        EXPECT_TRUE(db.lockedOut(db.errors()[0].number)) << db.errors()[0].number.toStdString();
        EXPECT_TRUE(errorsOf(db).startsWith(QStringLiteral("Another program is using the file '%1'").arg(path)))
            << errorsOf(db).toStdString();
        EXPECT_TRUE(errorsOf(db).contains(QStringLiteral("database is locked"))) << errorsOf(db).toStdString();
        db.clearErrors();
        EXPECT_NE(db.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Ours"));
    }

    // Two connections of one shared cache in this process: the second may
    // not write while the first reads the table.
    const QString path = folder.file(QStringLiteral("shared.sqlite"));
    ASSERT_TRUE(CompanyTable::createSqliteFile(path, {{"CompanyName", "Shop"}}));
    const QByteArray uri = QStringLiteral("file:%1?cache=shared").arg(path).toUtf8();
    sqlite3* first = nullptr;
    sqlite3* second = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI;
    ASSERT_EQ(sqlite3_open_v2(uri.constData(), &first, flags, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_open_v2(uri.constData(), &second, flags, nullptr), SQLITE_OK);
    sqlite3_extended_result_codes(second, 1);
    ASSERT_EQ(sqlite3_exec(first, "BEGIN; SELECT COUNT(*) FROM Company", nullptr, nullptr, nullptr), SQLITE_OK);
    const int code = sqlite3_exec(second, "UPDATE Company SET CompanyName = 'Ours'", nullptr, nullptr, nullptr);
    EXPECT_EQ(code & 0xff, SQLITE_LOCKED) << sqlite3_errmsg(second);
    EXPECT_EQ(sqlite3_extended_errcode(second), SQLITE_LOCKED_SHAREDCACHE) << sqlite3_errmsg(second);
    Database db;
    EXPECT_TRUE(db.lockedOut(QString::number(sqlite3_extended_errcode(second))));
    sqlite3_close(second);
    sqlite3_exec(first, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(first);
}

} // namespace
