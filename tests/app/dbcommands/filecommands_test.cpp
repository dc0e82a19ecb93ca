#include "dbcommandfixture.h"
#include "app/core/appstate.h"
#include "app/db/databaseupgrade.h"
#include "app/db/demodatabase.h"
#include "app/core/mainpages.h"
#include "app/db/booksfile.h"
#include "crashedfile.h"
#include "queuedinput.h"
#include "realboxes.h"
#include "recordingpage.h"
#include "sqliteshell.h"
#include "systemtools.h"
#include "watchdog.h"
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <chrono>
#include <functional>
#include <sqlite3.h>

using FileCommandsTest = DbCommandTest;

class NewFileDatabaseTest : public DbCommandTest, public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(NewFileDatabaseTest, IsCompleteAndBecomesTheCurrentDatabase)
{
    const auto& [item, width] = GetParam();
    const QString path = data.file("new shop.sqlite");
    choose(path);
    activate(QString::fromLatin1(item));

    const CommonDialogs::FileRequest& asked = fakeDialogs().fileRequests.last();
    EXPECT_EQ(asked.title, "Create new database");
    EXPECT_TRUE(iniBytes().contains("Database='" + QFile::encodeName(path) + "'")) << iniBytes().toStdString();
    ASSERT_TRUE(sharedOpenOn(path));
    Database& shop = db();
    for (const QString& table : SchemaCatalogue::get().tableNames())
        EXPECT_TRUE(DatabaseSchema::TableExists(table, shop)) << table.toStdString();
    for (const QString& view : ViewDefinitions::names())
        EXPECT_TRUE(DatabaseSchema::TableExists(view, shop)) << view.toStdString();
    EXPECT_EQ(shop.scalar("SELECT TaxHead FROM Company").toString(), DatabaseUpgrade::versionText());
    EXPECT_EQ(SchemaCatalogue::of(shop).descriptionWidth(), width);
    const QString wide(width, QLatin1Char('w'));
    EXPECT_TRUE(shop.exec("INSERT INTO Product (InvDescription) VALUES (?)", {wide}));
    EXPECT_EQ(shop.scalar("SELECT InvDescription FROM Product").toString(), wide);
    EXPECT_TRUE(w->menuItem("mnuAccess7")->isChecked());
    EXPECT_EQ(filesUnder(data.path()).filter(".new-"), QStringList()) << "no build left beside it";
}

INSTANTIATE_TEST_SUITE_P(Widths, NewFileDatabaseTest,
                         ::testing::Values(std::pair{"mnuNewAccess", 50}, std::pair{"mnuNewAccess250", 250}));

TEST_F(FileCommandsTest, NewDatabaseOverAnExistingFileAsksAndNeverLosesIt)
{
    const QString existing = databaseFile();
    const QByteArray before = sha256(existing);

    // No: untouched and still connected.
    choose(existing);
    fakeMessages().answers.push_back(MsgResult::No);
    activate("mnuNewAccess");
    ASSERT_FALSE(fakeMessages().shown.isEmpty());
    EXPECT_EQ(fakeMessages().shown.last().text, "Are you sure you want to replace existing file?");
    EXPECT_EQ(fakeMessages().shown.last().title, "Save");
    EXPECT_EQ(sha256(existing), before);
    EXPECT_TRUE(sharedOpenOn(existing));

    // Yes, and the build fails half-way: the file is as it was.
    DatabaseCommands::afterBuild = [](Database&) { return false; };
    choose(existing);
    fakeMessages().answers.push_back(MsgResult::Yes);
    activate("mnuNewAccess");
    EXPECT_TRUE(fakeMessages().texts().last().startsWith("The database ")) << fakeMessages().texts().last().toStdString();
    EXPECT_EQ(sha256(existing), before);
    EXPECT_EQ(countInFile(existing, "Customer"), 9);
    EXPECT_EQ(filesUnder(data.path()).filter(".new-"), QStringList());

    // Yes: replaced by an empty database (the open one included).
    DatabaseCommands::afterBuild = nullptr;
    choose(existing);
    fakeMessages().answers.push_back(MsgResult::Yes);
    activate("mnuNewAccess");
    ASSERT_TRUE(sharedOpenOn(existing));
    EXPECT_EQ(count(db(), "Customer"), 0);
}

TEST_F(FileCommandsTest, NewDatabaseOverTheOpenFileIsWrittenIntoItForEveryProgram)
{
    // Another program keeps the file open in write-ahead-log mode throughout.
    Database other;
    openAsAnotherProgram(other);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(count(other, "Invoice"), 0);

    choose(databaseFile());
    fakeMessages().answers.push_back(MsgResult::Yes);
    activate("mnuNewAccess");
    EXPECT_EQ(fakeMessages().texts(), QStringList{"Are you sure you want to replace existing file?"});
    ASSERT_TRUE(sharedOpenOn(databaseFile()));
    EXPECT_EQ(count(db(), "Invoice"), 0);
    EXPECT_EQ(count(db(), "Company"), 1) << "completed by the connect";

    EXPECT_EQ(count(other, "Invoice"), 0) << "the open connection reads the new database";
    EXPECT_EQ(count(other, "Customer"), 0);
    EXPECT_TRUE(other.exec("INSERT INTO Customer (CustomNomer) VALUES ('NEW')"))
        << other.errors().value(0).description.toStdString();
    EXPECT_EQ(count(db(), "Customer"), 1) << "written into the file the program works on";
    other.close();
    EXPECT_EQ(countInFile(databaseFile(), "Customer"), 1);
    EXPECT_EQ(filesUnder(data.path()).filter(".new-"), QStringList());
    EXPECT_EQ(filesUnder(data.path()).filter(".restore-"), QStringList());
}

// Backup and Restore ask their rights as they start: a user's login hides
// their menus, but an item reached all the same (a shortcut, another caller)
// is refused there, connected or not, before any dialog or login.
TEST_F(FileCommandsTest, BackupAndRestoreAskTheirRightsWhenTheirItemsAreTriggered)
{
    const struct {
        const char* item;
        const char* refusal;
    } items[] = {
        {"mnuFileSaveAs", "Your user rights do not allow Backup."},
        {"mnuBackupSQL", "Your user rights do not allow Backup."},
        {"mnuRestoreAccess", "Your user rights do not allow Restore."},
        {"mnuRestoreSQL", "Your user rights do not allow Restore."},
    };
    logInAsUser({"CustomerList", "InvoiceList"});
    EXPECT_FALSE(w->menuItem("mnuBackup")->isVisible());
    EXPECT_FALSE(w->menuItem("mnuRestore")->isVisible());
    const QByteArray before = sha256(databaseFile());
    for (const bool connected : {true, false}) {
        if (!connected)
            windowSession().DbConnection.reset();
        for (const auto& i : items) {
            SCOPED_TRACE(std::string(i.item) + (connected ? ", connected" : ", not connected"));
            fakeMessages().shown.clear();
            fakeModal().ran.clear();
            activate(QString::fromLatin1(i.item));
            EXPECT_EQ(fakeMessages().texts(), QStringList{i.refusal});
            EXPECT_TRUE(fakeDialogs().fileRequests.isEmpty());
            EXPECT_TRUE(fakeModal().ran.isEmpty()) << "no server login";
        }
    }
    EXPECT_EQ(sha256(databaseFile()), before);
    EXPECT_TRUE(filesUnder(data.path()).filter(".zip").isEmpty());

    // Given the rights, the same items go on to their file dialogs (cancelled).
    fakeModal().handlers.push_back(typeLogin("clerk", "c"));
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    ASSERT_TRUE(db().exec("UPDATE Users SET DbBackup = 1, DbRestore = 1 WHERE UserName = 'clerk'"));
    for (const char* item : {"mnuFileSaveAs", "mnuRestoreAccess"}) {
        SCOPED_TRACE(item);
        fakeMessages().shown.clear();
        fakeDialogs().fileRequests.clear();
        choose("");
        activate(QString::fromLatin1(item));
        EXPECT_EQ(fakeDialogs().fileRequests.size(), 1);
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
    }
}

// Putting a new database in the place of an existing file is a restore: a
// user needs the Restore right for it, connected or not.
TEST_F(FileCommandsTest, NewDatabaseOverAnExistingFileNeedsTheRestoreRight)
{
    struct Case {
        const char* what;
        QStringList granted;
        bool connectionClosed;   // as a backup leaves it
        bool replaced;
    };
    const QStringList allButRestore = [] {
        QStringList r = SecurityDb::rightColumns();
        r.removeAll("DbRestore");
        return r;
    }();
    const Case cases[] = {
        {"no rights", {}, false, false},
        {"every right but Restore", allButRestore, false, false},
        {"every right but Restore, not connected", allButRestore, true, false},
        {"Restore", {"DbRestore"}, false, true},
        {"Restore, not connected", {"DbRestore"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on the demonstration database, the clerk logged in.
        windowSession().DbConnection.reset();
        ASSERT_TRUE(QFile::remove(databaseFile()));
        DemoDatabase::createIfMissing(data.path());
        windowSession().IsAdmin = true;
        ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
        logInAsUser(c.granted);
        const qint64 invoices = count(db(), "Invoice");
        ASSERT_GT(invoices, 0);
        if (c.connectionClosed)
            windowSession().DbConnection.reset();
        fakeMessages().shown.clear();
        const QByteArray before = sha256(databaseFile());

        choose(databaseFile());
        fakeMessages().answers.push_back(MsgResult::Yes);
        activate("mnuNewAccess");
        if (c.replaced) {
            EXPECT_EQ(fakeMessages().texts(), QStringList{"Are you sure you want to replace existing file?"});
            EXPECT_EQ(countInFile(databaseFile(), "Invoice"), 0);
        } else {
            EXPECT_EQ(fakeMessages().texts(), QStringList{"Your user rights do not allow replacing an existing database."});
            fakeMessages().answers.clear();
            EXPECT_EQ(sha256(databaseFile()), before);
            EXPECT_EQ(countInFile(databaseFile(), "Invoice"), invoices);
            EXPECT_EQ(bool(windowSession().DbConnection), !c.connectionClosed) << "left as it was";
        }
    }

    // A new file needs no right.
    windowSession().DbConnection.reset();
    fakeMessages().shown.clear();
    choose(data.file("fresh.sqlite"));
    activate("mnuNewAccess");
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
    EXPECT_TRUE(sharedOpenOn(data.file("fresh.sqlite")));
}

TEST_F(FileCommandsTest, ConnectSwitchesToTheChosenFile)
{
    CatalogueFile other("other.sqlite");
    other.setup.close();
    Ini::Database().write(appState().iniPath(), "  " + databaseFile());   // blanks kept by the apostrophes
    choose(other.params.file);
    activate("mnuAccess7");
    EXPECT_EQ(fakeDialogs().fileRequests.last().title, "Open");
    EXPECT_EQ(fakeDialogs().fileRequests.last().fileName, "  " + databaseFile());
    EXPECT_TRUE(sharedOpenOn(other.params.file));
    EXPECT_EQ(Ini::Database().read(appState().iniPath()), other.params.file);
    EXPECT_EQ(Ini::Type().read(appState().iniPath()), "1");
    EXPECT_EQ(w->currentTab(), MainPages::MainTab);
}

// A data folder this program may not write, where the settings file lives:
// Backup makes its archive and Connect opens the chosen file; each says
// what it did, with the settings file's words beside it, and the settings
// file stays as it was.
TEST_F(FileCommandsTest, ADataFolderItMayNotWriteKeepsNoCommandFromItsWork)
{
    REQUIRE_TOOL("unzip");
    CatalogueFile other("other.sqlite");
    other.setup.close();
    const QString archive = data.file("backups/shop.zip");
    ASSERT_TRUE(QDir().mkpath(data.file("backups")));
    Ini::Type().write(appState().iniPath(), "1");
    const QString ini = QDir::toNativeSeparators(appState().iniPath());
    const QByteArray before = iniBytes();
    const Unwritable locked(QFileInfo(appState().iniPath()).absolutePath());
    if (!locked.holds())
        GTEST_SKIP() << "nothing here stops this user writing " << ini.toStdString();

    fakeMessages().shown.clear();
    choose(archive);
    activate("mnuFileSaveAs");
    EXPECT_TRUE(tool("unzip", {"-t", archive}).contains("No errors detected"));
    EXPECT_EQ(fakeMessages().texts(),
              QStringList{"The backup " + QDir::toNativeSeparators(archive) + " was made. The settings file " + ini
                          + " cannot be written, so the next backup does not propose this archive."});

    fakeMessages().shown.clear();
    choose(other.params.file);
    activate("mnuAccess7");
    EXPECT_TRUE(sharedOpenOn(other.params.file));
    EXPECT_EQ(fakeMessages().texts(),
              QStringList{"Connected to the database " + QDir::toNativeSeparators(other.params.file)
                          + ". The settings file " + ini + " cannot be written, so the next start opens the database "
                          "it names."});
    EXPECT_EQ(iniBytes(), before);
}

// Another program holds the open file, readers shut out: Connect and Backup,
// given while a list shows, each open the file once, wait for it once and
// say so once, in plain words.
TEST_F(FileCommandsTest, ConnectAndBackupWaitOnceForAFileAnotherProgramHolds)
{
    REQUIRE_TOOL("sqlite3");
    const QString archive = data.file("shop.zip");
    const QString locked = QStringLiteral("Another program kept the file '%1' locked").arg(databaseFile());
    const struct Case {
        const char* item;
        QString chosen;
        QStringList said;   // what each box begins with, past the error's number
    } cases[] = {
        {"mnuAccess7", databaseFile(), {locked, "Not connect with Database"}},
        {"mnuFileSaveAs", archive, {locked}},
    };
    // A busy timeout, with a margin for a loaded machine; two waits take twice as long.
    constexpr auto kOneWait = std::chrono::milliseconds(Database::BusyTimeoutMs + 2500);
    RecordingPage::installForEveryKind();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
        activate("mnuListCustomer");
        ASSERT_EQ(w->currentTab(), 6);
        fakeMessages().shown.clear();
        SqliteShell::Hold other(databaseFile(), "BEGIN EXCLUSIVE");
        choose(c.chosen);
        const auto began = std::chrono::steady_clock::now();
        {
            Watchdog guard(std::chrono::seconds(60), "a command on a file another program holds");
            activate(QString::fromLatin1(c.item));
        }
        EXPECT_LT(std::chrono::steady_clock::now() - began, kOneWait);
        const QStringList said = fakeMessages().texts();
        EXPECT_EQ(said.size(), c.said.size()) << said.join('|').toStdString();
        for (qsizetype i = 0; i < std::min(said.size(), c.said.size()); ++i)
            EXPECT_TRUE(said[i].section(" - ", 1).startsWith(c.said[i]) || said[i] == c.said[i]) << said[i].toStdString();
        EXPECT_EQ(w->currentTab(), MainPages::MainTab);
        EXPECT_FALSE(QFileInfo::exists(archive));
    }
}

// Files that hold no books of this program, as a clerk may pick one by
// mistake: what SQLite would take for an empty database, files that are no
// database at all, other programs' databases (whose own schema version sits
// in the mark this program's older files carry; one with rows still in its
// write-ahead log, one with the journal of an unfinished write that an
// opening which may write would roll back), and a folder.
struct NotBooks {
    const char* what;
    std::function<void(const QString&)> make;
    bool empty;
    // What the clerk reads; nothing: that the file holds no books.
    const char* said = nullptr;
};

void anotherProgramsDatabase(const QString& path, const char* tables, int version)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    const QByteArray sql = QByteArray(tables)
        + " CREATE INDEX ix_notes ON notes (body COLLATE NOCASE);"
          " INSERT INTO notes (body) VALUES ('Ärger'), ('apple'), ('Zebra'), ('émile');"
          " PRAGMA user_version = " + QByteArray::number(version) + ";";
    EXPECT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

// Another program's database kept with a write-ahead log whose rows are
// not in the file yet: the file with its log and shared memory as that
// program, still writing, has them.
void anotherProgramsLoggedDatabase(const QString& path)
{
    const QTemporaryDir work;
    const QString source = work.filePath("logged.sqlite");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(source).constData(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                           " CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
                           " INSERT INTO notes (body) VALUES ('kept in the log'), ('only');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(raw);
    for (const char* side : {"", "-wal", "-shm"})
        EXPECT_TRUE(QFile::copy(source + side, path + side)) << side;
    sqlite3_close(raw);
    EXPECT_GT(QFileInfo(path + "-wal").size(), 0);
}

// Another program killed in the middle of a large write to the file, whose
// journal is left for the next opening that may write to roll back.
void leaveUnfinishedWrite(const QString& path, const QString& sql)
{
    SqliteShell::UnfinishedWrite other(path, sql);
    other.kill();
    ASSERT_TRUE(CrashedFile::hasHotJournal(path));
}

void anotherProgramsUnfinishedWrite(const QString& path)
{
    anotherProgramsDatabase(path, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);", 3);
    leaveUnfinishedWrite(path, "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 5000) "
                               "INSERT INTO notes (body) SELECT printf('%0100d', i) FROM c");
}

void anotherProgramsKilledTableCreation(const QString& path)
{
    anotherProgramsDatabase(path, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);", 3);
    CrashedFile::killTableCreation(path, 3);
}

// Another program's database kept with a write-ahead log, its tables only
// in the log, copied without the log's index.
void anotherProgramsTablesOnlyInLog(const QString& path)
{
    const QTemporaryDir work;
    const QString source = work.filePath("notes.sqlite");
    anotherProgramsDatabase(source, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);", 3);
    CrashedFile::tablesOnlyInLog(source, path);
}

// The file `make` leaves in the folder "elsewhere" beside the path, reached
// through a link at the path: SQLite keeps its side files beside the file
// the link points to.
std::function<void(const QString&)> throughLink(std::function<void(const QString&)> make)
{
    return [make](const QString& path) {
        const QFileInfo link(path);
        const QString target = link.absolutePath() + "/elsewhere/" + link.fileName();
        ASSERT_TRUE(QDir().mkpath(link.absolutePath() + "/elsewhere"));
        make(target);
        ASSERT_TRUE(QFile::link(target, path));
    };
}

const NotBooks kNotBooks[] = {
    {"an empty file", [](const QString& p) { writeFile(p, {}); }, true},
    {"a text", [](const QString& p) { writeFile(p, "These are no books.\n"); }, false},
    {"a picture",
     [](const QString& p) {
         QImage picture(16, 16, QImage::Format_RGB32);
         picture.fill(Qt::darkGreen);
         ASSERT_TRUE(picture.save(p, "PNG"));
     },
     false},
    {"an archive", [](const QString& p) { pythonZip(p, {{"notes.txt", "These are no books."}}); }, false},
    {"another program's database, version 0",
     [](const QString& p) { anotherProgramsDatabase(p, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);", 0); },
     false},
    {"another program's database, version 1",
     [](const QString& p) { anotherProgramsDatabase(p, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);", 1); },
     false},
    {"another program's database, version 7",
     [](const QString& p) { anotherProgramsDatabase(p, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);", 7); },
     false},
    {"another program's database with a table Company",
     [](const QString& p) {
         anotherProgramsDatabase(p,
                                 "CREATE TABLE Company (CompanyKey INTEGER PRIMARY KEY, CompanyName TEXT, TaxHead TEXT);"
                                 " CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);",
                                 0);
     },
     false},
    {"another program's database with rows still in its write-ahead log", anotherProgramsLoggedDatabase, false},
    {"another program's database with the journal of an unfinished write", anotherProgramsUnfinishedWrite, false},
    {"another program's database with the journal of a view re-creation killed inside its commit",
     [](const QString& p) {
         CrashedFile::anotherProgramsDatabaseWithViews(p);
         CrashedFile::killViewRecreation(p, 2);
     },
     false},
    {"another program's database with the journal of a table creation killed as its pages spilled",
     anotherProgramsKilledTableCreation, false},
    {"another program's database with its tables only in a write-ahead log without its index",
     anotherProgramsTablesOnlyInLog, false},
    {"another program's database with its tables only in a write-ahead log without its index, through a link",
     throughLink(anotherProgramsTablesOnlyInLog), false},
    {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, false,
     "'%1' is a folder, not a database file: it was not opened."},
};

// A file's name, and the endings of the files SQLite keeps beside it.
const char* const kWithSideFiles[] = {"", "-wal", "-shm", "-journal"};

// The file, or folder, gone with the files SQLite keeps beside it (a link
// with the file it points to).
void removeWithItsSideFiles(const QString& file)
{
    const QFileInfo info(file);
    if (info.isSymLink()) {
        removeWithItsSideFiles(info.symLinkTarget());
        QFile::remove(file);
        return;
    }
    if (info.isDir())
        QDir(file).removeRecursively();
    for (const char* side : kWithSideFiles)
        QFile::remove(file + side);
}

// A file that holds no books of this program, at start-up (the default
// file, or the file the settings name) and by the Database menu's Connect:
// the clerk reads in one sentence that it is no database of this program,
// nothing is connected to it, and the file stays byte for byte and to the
// nanosecond as it was, never replaced by the demonstration database,
// nothing made beside it. A Connect leaves the program on the books it had
// open, still open, and the settings as they were, so the next page and the
// next start open those books.
TEST_F(FileCommandsTest, AFileThatHoldsNoBooksOfThisProgramIsRefusedInPlainWordsAndLeftAsItIs)
{
    enum class Road { StartDefault, StartNamed, Connect };
    const struct {
        const char* what;
        Road road;
    } roads[] = {
        {"start-up, the default file", Road::StartDefault},
        {"start-up, the file the settings name", Road::StartNamed},
        {"the Database menu's Connect", Road::Connect},
    };
    REQUIRE_TOOL("sqlite3");
    RecordingPage::installForEveryKind();
    const CrashedFile::OwnTemporaryFolder temporary;
    const QString books = data.file("books.kept");
    windowSession().DbConnection.reset();
    ASSERT_TRUE(QFile::copy(databaseFile(), books));
    int n = 0;
    for (const NotBooks& kind : kNotBooks) {
        for (const auto& r : roads) {
            SCOPED_TRACE(std::string(kind.what) + ", " + r.what);
            // The program on its books, connected, its settings naming them.
            windowSession().DbConnection.reset();
            removeWithItsSideFiles(databaseFile());
            ASSERT_TRUE(QFile::copy(books, databaseFile()));
            Ini::Type().write(appState().iniPath(), "0");
            Ini::Database().write(appState().iniPath(), databaseFile());
            w->setDatabaseType("0");
            ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
            const QString caption = w->windowTitle();

            const QString file = r.road == Road::StartDefault ? databaseFile()
                                                              : data.file(QStringLiteral("chosen%1.sqlite").arg(++n));
            removeWithItsSideFiles(file);
            kind.make(file);
            ASSERT_FALSE(HasFatalFailure());
            const QByteArray stamp = CrashedFile::stampOf(file);
            const QByteArray ini = r.road == Road::Connect ? iniBytes() : QByteArray();
            const QStringList before = filesUnder(data.path());
            fakeMessages().shown.clear();
            if (r.road == Road::Connect) {
                choose(file);
                activate("mnuAccess7");
            } else {
                startOn(file);
            }
            const QStringList said = fakeMessages().texts();
            ASSERT_EQ(said.size(), 2) << said.join('|').toStdString();
            // The program's own words alone, with no number before them.
            EXPECT_EQ(said[0], (kind.said ? QString::fromLatin1(kind.said).arg(file)
                                          : DatabaseUpgrade::notBooks(file, kind.empty))
                                   + "\r\n");
            EXPECT_EQ(said[1], "Not connect with Database");
            EXPECT_EQ(CrashedFile::stampOf(file), stamp);
            EXPECT_EQ(filesUnder(data.path()), before);
            EXPECT_EQ(temporary.entries(), QStringList()) << "no private copy left";
            if (r.road != Road::Connect) {
                EXPECT_FALSE(windowSession().DbConnection);
                EXPECT_EQ(w->hostedPage(), nullptr);
                continue;
            }
            EXPECT_TRUE(sharedOpenOn(databaseFile()));
            EXPECT_EQ(iniBytes(), ini);
            EXPECT_TRUE(w->menuItem("mnuAccess7")->isChecked());
            EXPECT_EQ(w->windowTitle(), caption);
            nextPageOpensOn(databaseFile());
        }
    }
}

// The program's own books in their older forms, and as a crash leaves
// them (the journal of a write or of a schema change the program did not
// finish, killed inside its commit; the tables in a write-ahead log that
// lost its index; the same through a link), still connect at start-up and
// by Connect with no word, and are brought up to this version (the journal
// rolled back, their indexes sorted again, their version stored), with every
// row committed and nothing of the write cut off: the check of the tables
// refuses no form of its own.
TEST_F(FileCommandsTest, AnOlderFormOfTheProgramsOwnBooksConnectsAndIsUpgraded)
{
    REQUIRE_TOOL("sqlite3");
    const auto unfinishedWrite = [](const QString& file) {
        leaveUnfinishedWrite(file, "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                                   "WHERE i < 5000) INSERT INTO Customer (CustomNomer, CompanyName) "
                                   "SELECT 'O' || i, 'Other ' || i FROM c");
    };
    const auto viewsRecreatedUntil = [](int page) {
        return [page](const QString& file) { CrashedFile::killViewRecreation(file, page); };
    };
    const auto tableCreated = [](const QString& file) { CrashedFile::killTableCreation(file, 3); };
    const auto tablesOnlyInLog = [](const QString& file) {
        ASSERT_TRUE(QFile::rename(file, file + ".source"));
        CrashedFile::tablesOnlyInLog(file + ".source", file);
        QFile::remove(file + ".source");
    };
    const struct {
        const char* what;
        const char* change;
        std::function<void(const QString&)> crash;
        bool linked;
    } forms[] = {
        {"indexes sorted by an earlier version", "PRAGMA user_version = 1", nullptr, false},
        {"never marked", "PRAGMA user_version = 0", nullptr, false},
        {"the version of an earlier program", "UPDATE Company SET TaxHead = '1.7.4'", nullptr, false},
        {"without the picture table", "DROP TABLE ImageP", nullptr, false},
        {"with the journal of an unfinished write", "PRAGMA user_version = 1", unfinishedWrite, false},
        {"of the first version, with the journal of its views' re-creation killed at the 2nd page",
         "UPDATE Company SET TaxHead = '1.0.0'", viewsRecreatedUntil(2), false},
        {"of the first version, with the journal of its views' re-creation killed at the 8th page",
         "UPDATE Company SET TaxHead = '1.0.0'", viewsRecreatedUntil(8), false},
        {"with the journal of a table creation killed as its pages spilled", "PRAGMA user_version = 1", tableCreated,
         false},
        {"with the tables only in a write-ahead log without its index", "UPDATE Company SET TaxHead = '1.7.4'",
         tablesOnlyInLog, false},
        {"with the tables only in a write-ahead log without its index, through a link",
         "UPDATE Company SET TaxHead = '1.7.4'", tablesOnlyInLog, true},
    };
    RecordingPage::installForEveryKind();
    const CrashedFile::OwnTemporaryFolder temporary;
    ASSERT_TRUE(QDir().mkpath(data.file("elsewhere")));
    int n = 0;
    for (const bool atStart : {false, true}) {
        for (const auto& f : forms) {
            SCOPED_TRACE(std::string(f.what) + (atStart ? ", at start-up" : ", by Connect"));
            const QString name = QStringLiteral("older%1.sqlite").arg(++n);
            const QString older = data.file(name);
            const QString file = f.linked ? data.file("elsewhere/" + name) : older;
            ASSERT_TRUE(QFile::copy(databaseFile(), file));
            {
                sqlite3* raw = nullptr;
                ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &raw), SQLITE_OK);
                EXPECT_EQ(sqlite3_exec(raw, f.change, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
                sqlite3_close(raw);
            }
            if (f.crash)
                f.crash(file);
            if (f.linked) {
                ASSERT_TRUE(QFile::link(file, older));
            }
            ASSERT_FALSE(HasFatalFailure());
            fakeMessages().shown.clear();
            if (atStart) {
                startOn(older);
            } else {
                choose(older);
                activate("mnuAccess7");
            }
            EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
            ASSERT_TRUE(sharedOpenOn(older));
            EXPECT_EQ(db().scalar("PRAGMA user_version").toInt(), 2);
            EXPECT_EQ(db().scalar("SELECT TaxHead FROM Company").toString(), DatabaseUpgrade::versionText());
            EXPECT_EQ(count(db(), "Customer"), 9);
            for (const char* cut : {"q2junk", "cut_off"})
                EXPECT_FALSE(DatabaseSchema::TableExists(cut, db())) << cut;
            EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
            EXPECT_EQ(SqliteShell::integrityCheck(file), "ok");
            EXPECT_EQ(temporary.entries(), QStringList()) << "no private copy left";
            EXPECT_TRUE(iniBytes().contains("Database='" + QFile::encodeName(older) + "'")) << iniBytes().toStdString();
        }
    }
}

// The books with the journal of an unfinished save, in a folder this
// program may not write: they cannot be read until the save is undone,
// which only an opening that may write can do. At start-up and by Connect
// the clerk reads so, and what to do; nothing is written, and the books
// open once the folder may be written.
TEST_F(FileCommandsTest, TheBooksUnfinishedSaveInAFolderItMayNotWriteIsSaidAndNothingWritten)
{
    REQUIRE_TOOL("sqlite3");
    ASSERT_TRUE(QDir().mkpath(data.file("kept")));
    const QString file = data.file("kept/books.sqlite");
    ASSERT_TRUE(QFile::copy(databaseFile(), file));
    CrashedFile::killViewRecreation(file, 2);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray stamp = CrashedFile::stampOf(file);
    const CrashedFile::OwnTemporaryFolder temporary;
    {
        const Unwritable locked(data.file("kept"));
        if (!locked.holds())
            GTEST_SKIP() << "nothing here stops this user writing " << file.toStdString();
        for (const bool atStart : {false, true}) {
            SCOPED_TRACE(atStart ? "at start-up" : "by Connect");
            fakeMessages().shown.clear();
            if (atStart) {
                startOn(file);
            } else {
                choose(file);
                activate("mnuAccess7");
            }
            EXPECT_EQ(fakeMessages().texts(),
                      (QStringList{BooksFile::unfinishedSaveReadOnly(file) + "\r\n", "Not connect with Database"}));
            EXPECT_EQ(CrashedFile::stampOf(file), stamp);
            EXPECT_EQ(temporary.entries(), QStringList());
        }
    }
    fakeMessages().shown.clear();
    choose(file);
    activate("mnuAccess7");
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
    ASSERT_TRUE(sharedOpenOn(file));
    EXPECT_EQ(count(db(), "Customer"), 9);
    EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
}

// Every dialog of every command cancelled, and the login windows too:
// nothing written, the connection still open.
TEST_F(FileCommandsTest, CancelAtAnyDialogChangesNothing)
{
    appState().IsAccessEdition = false;
    const QByteArray ini = iniBytes();
    pythonZipFiles(data.file("good.zip"), {{"Stolvar11.sqlite", databaseFile()}});
    pythonZip(data.file("sql.zip"), {{"TesmarSQL.dat", "dump"}});
    const QByteArray database = sha256(databaseFile());
    const bool fileMark = w->menuItem("mnuAccess7")->isChecked();
    const bool serverMark = w->menuItem("mnuSQL7")->isChecked();

    struct Case {
        const char* item;
        const char* answered;    // archive chosen before the cancel; nullptr: the first dialog is cancelled
        bool loginCancelled;     // the login window cancelled (else the file dialog)
    };
    const Case cases[] = {
        {"mnuNewAccess", nullptr, false},   {"mnuNewAccess250", nullptr, false}, {"mnuAccess7", nullptr, false},
        {"mnuFileSaveAs", nullptr, false},  {"mnuRestoreAccess", nullptr, false}, {"mnuRestoreAccess", "good.zip", false},
        {"mnuNewSQL", nullptr, true},       {"mnuSQL7", nullptr, true},           {"mnuBackupSQL", nullptr, true},
        {"mnuRestoreSQL", nullptr, false},  {"mnuRestoreSQL", "sql.zip", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.answered ? " after " + std::string(c.answered) : std::string()));
        if (c.answered)
            choose(data.file(QString::fromLatin1(c.answered)));
        if (c.loginCancelled)
            fakeModal().handlers.push_back([](QDialog& d) { d.reject(); return int(QDialog::Rejected); });
        else
            choose(QString());
        activate(QString::fromLatin1(c.item));
        EXPECT_TRUE(fakeDialogs().files.empty());
        EXPECT_TRUE(fakeModal().handlers.empty());
        EXPECT_EQ(iniBytes(), ini);
        EXPECT_TRUE(sharedOpenOn(databaseFile()));
        EXPECT_EQ(sha256(databaseFile()), database);
        EXPECT_EQ(w->menuItem("mnuAccess7")->isChecked(), fileMark);
        EXPECT_EQ(w->menuItem("mnuSQL7")->isChecked(), serverMark);
    }
}

// The database commands chosen from the menus by their keys, each through a
// file dialog and then the busy display, a box or both, real boxes answered
// by Return: afterwards the keyboard is the main window's again, so Alt+D
// opens the Database menu with no click first.
TEST_F(FileCommandsTest, EveryDatabaseCommandByKeysGivesTheKeyboardBackToTheMainWindow)
{
    appContext().messages = std::make_unique<RealBoxes>();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QMenu* database = nullptr;
    for (QAction* a : w->findChild<QMenuBar*>()->actions()) {
        if (a->text() == QLatin1String("&Database"))
            database = a->menu();
    }
    ASSERT_NE(database, nullptr);
    const auto opensDatabaseMenu = [&] {
        QueuedInput::chord(Qt::Key_D);
        EXPECT_TRUE(QueuedInput::settle());
        return QApplication::activePopupWidget() == database;
    };
    const QString archive = data.file("shop.zip");
    const struct {
        const char* name;
        // After Alt+D: the submenu's letter, then the item's.
        Qt::Key submenu, item;
        std::function<void()> answers;
        bool busy;   // the busy display shows
    } commands[] = {
        {"Backup", Qt::Key_B, Qt::Key_S, [&] { choose(archive); }, true},
        {"Restore", Qt::Key_R, Qt::Key_S,
         [&] {
             choose(archive);
             choose(databaseFile());
             fakeMessages().answers.push_back(MsgResult::Yes);
         },
         true},
        {"New Database", Qt::Key_N, Qt::Key_S, [&] { choose(data.file("new shop.sqlite")); }, true},
        {"Connect", Qt::Key_O, Qt::Key_S, [&] { choose(databaseFile()); }, false},
    };
    // Each command begins in the menu the last one's Alt+D opened.
    ASSERT_TRUE(opensDatabaseMenu()) << "Alt+D opened nothing at first";
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        fakeMessages().shown.clear();
        c.answers();
        struct BusyShown : QObject {
            int times = 0;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Show && o->objectName() == QLatin1String("BusyDisplay"))
                    ++times;
                return false;
            }
        } busy;
        qApp->installEventFilter(&busy);
        QueuedInput::tap(c.submenu);
        ASSERT_TRUE(QueuedInput::settle());
        QueuedInput::tap(c.item);
        ASSERT_TRUE(QueuedInput::settle());
        qApp->removeEventFilter(&busy);
        EXPECT_EQ(busy.times > 0, c.busy);
        EXPECT_TRUE(fakeDialogs().files.empty()) << "the command asked for no file";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ASSERT_TRUE(opensDatabaseMenu()) << "Alt+D opened nothing after it: "
                                         << fakeMessages().texts().join(" | ").toStdString();
    }
    QueuedInput::tap(Qt::Key_Escape);
    ASSERT_TRUE(QueuedInput::settle());
}

TEST_F(FileCommandsTest, BackupIsASnapshotTheZipToolsRead)
{
    // Another program has committed a change that still lives only in its
    // write-ahead log (a copy of the file alone would miss it), and is
    // half-way through one it has not committed.
    Database writer;
    DbParams p;
    p.file = databaseFile();
    ASSERT_TRUE(writer.open(p));
    ASSERT_EQ(writer.scalar("PRAGMA journal_mode = WAL").toString(), "wal");
    writer.scalar("PRAGMA wal_autocheckpoint = 0");
    ASSERT_TRUE(writer.exec("DELETE FROM Customer WHERE CustomerKey = (SELECT MAX(CustomerKey) FROM Customer)"));
    ASSERT_TRUE(writer.begin());
    ASSERT_TRUE(writer.exec("DELETE FROM Customer"));

    const QString archive = data.file("backups/shop.zip");
    QDir().mkpath(data.file("backups"));
    choose(archive);
    activate("mnuFileSaveAs");
    writer.rollback();

    const CommonDialogs::FileRequest& asked = fakeDialogs().fileRequests.last();
    EXPECT_EQ(asked.title, "Backup current database As");
    EXPECT_EQ(asked.fileName, "C_Stolvar.zip");
    EXPECT_EQ(tool("zipinfo", {"-1", archive}), "Stolvar11.sqlite\n");
    EXPECT_TRUE(tool("unzip", {"-t", archive}).contains("No errors detected"));
    tool("unzip", {"-q", archive, "-d", data.file("check")});
    const QString copy = data.file("check/Stolvar11.sqlite");
    Database checked;
    p.file = copy;
    ASSERT_TRUE(checked.open(p));
    EXPECT_EQ(checked.scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(count(checked, "Customer"), 8) << "the last committed state";
    EXPECT_EQ(Ini::DatabaseC().read(appState().iniPath()), archive);
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('\n').toStdString();

    // Twice into one archive: asked, and still one entry.
    choose(archive);
    fakeMessages().answers.push_back(MsgResult::Yes);
    activate("mnuFileSaveAs");
    EXPECT_EQ(fakeMessages().texts(), QStringList{"Are you sure you want to replace existing file?"});
    EXPECT_EQ(tool("zipinfo", {"-1", archive}), "Stolvar11.sqlite\n");
}

// A backup is a whole copy of the books: readable by its owner only, whatever
// the umask, also where it replaces an archive others could read.
TEST_F(FileCommandsTest, BackupArchivesAreForTheirOwnerOnly)
{
    const ScopedUmask openToAll(0);
    const QString fresh = data.file("fresh.zip");
    choose(fresh);
    activate("mnuFileSaveAs");
    ASSERT_EQ(tool("zipinfo", {"-1", fresh}), "Stolvar11.sqlite\n") << fakeMessages().texts().join('|').toStdString();
    EXPECT_EQ(modeOf(fresh), "600");
    EXPECT_TRUE(tool("zipinfo", {fresh}).contains("-rw-------")) << "the snapshot it holds as well";

    const QString readable = data.file("readable.zip");
    writeFile(readable, "an archive others may read");
    ASSERT_TRUE(QFile::setPermissions(readable, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_EQ(modeOf(readable), "644");
    choose(readable);
    fakeMessages().answers.push_back(MsgResult::Yes);
    activate("mnuFileSaveAs");
    EXPECT_EQ(tool("zipinfo", {"-1", readable}), "Stolvar11.sqlite\n");
    EXPECT_EQ(modeOf(readable), "600");
}

TEST_F(FileCommandsTest, BackupRefusesWhatIsNoDatabaseArchive)
{
    const QByteArray ini = iniBytes();
    const QByteArray database = sha256(databaseFile());
    // The database chosen as its own archive.
    choose(databaseFile());
    activate("mnuFileSaveAs");
    EXPECT_EQ(fakeMessages().texts(), QStringList{"The database cannot be its own backup archive."});
    EXPECT_EQ(sha256(databaseFile()), database);
    EXPECT_EQ(iniBytes(), ini);

    // A current database that is missing, or no SQLite file.
    fakeMessages().shown.clear();
    writeFile(data.file("notes.txt"), "not a database");
    for (const QString& path : {data.file("gone.sqlite"), data.file("notes.txt")}) {
        ASSERT_TRUE(Ini::Database().write(appState().iniPath(), path));
        activate("mnuFileSaveAs");
    }
    EXPECT_EQ(fakeMessages().texts(), (QStringList{" Can not find a current database!Use Menu item 'Connect'",
                                                   data.file("notes.txt") + " is no database file."}));
    EXPECT_TRUE(fakeDialogs().fileRequests.size() == 1) << "no dialog for them";

    // Another program's database, with the journal of its unfinished write:
    // refused, and left as it is, the journal too.
    REQUIRE_TOOL("sqlite3");
    const QString other = data.file("other.sqlite");
    anotherProgramsUnfinishedWrite(other);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray stamp = CrashedFile::stampOf(other);
    ASSERT_TRUE(Ini::Database().write(appState().iniPath(), other));
    fakeMessages().shown.clear();
    const QString archive = data.file("other.zip");
    choose(archive);
    activate("mnuFileSaveAs");
    EXPECT_EQ(fakeMessages().texts(), QStringList{DatabaseUpgrade::notBooks(other, false)});
    EXPECT_EQ(CrashedFile::stampOf(other), stamp);
    EXPECT_FALSE(QFileInfo::exists(archive));
}

// A backup of the books, and an archive of an older form of them, put back
// in place of the open books on a fresh install (the settings name no
// database): the restore proposes the books' own file, and the next page
// shows the restored books, brought up to this version.
TEST_F(FileCommandsTest, RestorePutsTheBackupBackInPlaceOfTheOpenDatabase)
{
    ASSERT_EQ(Ini::Database().read(appState().iniPath(), "none"), "none") << "a fresh install";
    RecordingPage::installForEveryKind();
    const struct {
        const char* what;
        const char* older;   // what makes the archived books an older form
    } archives[] = {
        {"a backup of the books", nullptr},
        {"an older form of the books", "PRAGMA user_version = 1; UPDATE Company SET TaxHead = '1.7.4'; DROP TABLE ImageP"},
    };
    for (const auto& a : archives) {
        SCOPED_TRACE(a.what);
        const QString archive = data.file("shop.zip");
        QFile::remove(archive);
        if (a.older) {
            const QString older = data.file("older/Stolvar11.sqlite");
            ASSERT_TRUE(QDir().mkpath(data.file("older")));
            ASSERT_TRUE(QFile::copy(databaseFile(), older));
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(older).constData(), &raw), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(raw, a.older, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
            sqlite3_close(raw);
            pythonZipFiles(archive, {{"Stolvar11.sqlite", older}});
        } else {
            choose(archive);
            activate("mnuFileSaveAs");
            EXPECT_FALSE(windowSession().DbConnection) << "a backup closes the connection";
        }
        ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
        ASSERT_TRUE(db().exec("DELETE FROM Customer WHERE CustomerKey = (SELECT MIN(CustomerKey) FROM Customer)"));
        ASSERT_EQ(count(db(), "Customer"), 8);

        fakeMessages().shown.clear();
        fakeDialogs().fileRequests.clear();
        choose(archive);
        choose(databaseFile());
        fakeMessages().answers.push_back(MsgResult::Yes);
        activate("mnuRestoreAccess");
        ASSERT_EQ(fakeDialogs().fileRequests.size(), 2);
        EXPECT_EQ(fakeDialogs().fileRequests[0].title, "Restore  database from backup file");
        const CommonDialogs::FileRequest& target = fakeDialogs().fileRequests[1];
        EXPECT_EQ(target.title, "Restore database As");
        EXPECT_EQ(target.initialDir + "/" + target.fileName, databaseFile()) << "the books' own file";
        EXPECT_EQ(fakeMessages().texts(), (QStringList{"Are you sure you want to replace current database?",
                                                       archive + " Restored Successfully to " + databaseFile()}));
        EXPECT_FALSE(windowSession().DbConnection) << "closed; the next command connects again";
        EXPECT_EQ(w->windowTitle(), "Inventory System");
        EXPECT_EQ(filesUnder(data.path()).filter(".restore-"), QStringList());

        // The next page shows the restored books.
        nextPageOpensOn(databaseFile());
        ASSERT_TRUE(sharedOpenOn(databaseFile()));
        EXPECT_EQ(db().scalar("PRAGMA user_version").toInt(), 2);
        EXPECT_EQ(db().scalar("SELECT TaxHead FROM Company").toString(), DatabaseUpgrade::versionText());
    }
}

TEST_F(FileCommandsTest, AnotherProgramWithTheDatabaseOpenReadsTheRestoredBooksAndWrites)
{
    const QString archive = data.file("shop.zip");
    choose(archive);
    activate("mnuFileSaveAs");
    // Another program keeps the file open in write-ahead-log mode throughout.
    Database other;
    openAsAnotherProgram(other);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(other.exec("DELETE FROM Customer WHERE CustomerKey = (SELECT MAX(CustomerKey) FROM Customer)"));
    ASSERT_EQ(count(other, "Customer"), 8);

    choose(archive);
    choose(databaseFile());
    fakeMessages().answers.push_back(MsgResult::Yes);
    activate("mnuRestoreAccess");
    EXPECT_EQ(fakeMessages().texts().last(), archive + " Restored Successfully to " + databaseFile());
    EXPECT_FALSE(fakeDialogs().fileRequests.last().confirmOverwrite) << "the program asks; the dialog does not";
    EXPECT_EQ(count(other, "Customer"), 9) << "the open connection reads the restored books";
    EXPECT_TRUE(other.exec("INSERT INTO Customer (CustomNomer) VALUES ('NEW')")) << other.errors().value(0).description.toStdString();
    other.close();
    EXPECT_EQ(countInFile(databaseFile(), "Customer"), 10);
    EXPECT_EQ(filesUnder(data.path()).filter(".restore-"), QStringList());
}

TEST_F(FileCommandsTest, RestoreToANewFileMakesIt)
{
    const QString archive = data.file("shop.zip");
    choose(archive);
    activate("mnuFileSaveAs");
    const QString target = data.file("copy of the shop.sqlite");
    choose(archive);
    choose(target);
    activate("mnuRestoreAccess");
    EXPECT_EQ(fakeMessages().texts(), QStringList{archive + " Restored Successfully to " + target});
    EXPECT_EQ(countInFile(target, "Customer"), 9);
    EXPECT_EQ(filesUnder(data.path()).filter(".restore-"), QStringList());
}

struct BadArchive {
    const char* name;
    const char* message;
};
void PrintTo(const BadArchive& b, std::ostream* os) { *os << b.name; }

class BadArchiveTest : public DbCommandTest, public ::testing::WithParamInterface<BadArchive> {
protected:
    // The archive of the case, built in a folder of its own.
    QString build(const QString& kind)
    {
        QDir().mkpath(data.file("src"));
        const QString archive = data.file("src/bad.zip");
        const QString sqliteCopy = data.file("src/copy.sqlite");
        QFile::copy(databaseFile(), sqliteCopy);
        if (kind == "empty") {
            pythonZip(archive, {});
        } else if (kind == "text first") {
            pythonZipFiles(archive, {{"a.txt", databaseFile()}, {"Stolvar11.sqlite", databaseFile()}});
        } else if (kind == "damaged") {
            QByteArray bytes = readFile(databaseFile());
            for (qsizetype i = 4096; i < bytes.size(); i += 97)
                bytes[i] = char(bytes[i] ^ 0x5a);
            writeFile(data.file("src/damaged.sqlite"), bytes);
            pythonZipFiles(archive, {{"Stolvar11.sqlite", data.file("src/damaged.sqlite")}});
        } else if (kind == "foreign" || kind == "company only") {
            // Another program's database; one whose only table has a name
            // common among business programs.
            Database other;
            DbParams p;
            p.file = data.file("src/foreign.sqlite");
            writeFile(p.file, {});
            EXPECT_TRUE(other.open(p));
            EXPECT_TRUE(other.exec(kind == "foreign" ? "CREATE TABLE Notes (Body TEXT)"
                                                     : "CREATE TABLE Company (CompanyKey INTEGER PRIMARY KEY, "
                                                       "CompanyName TEXT, TaxHead TEXT)"));
            other.close();
            pythonZipFiles(archive, {{"Stolvar11.sqlite", p.file}});
        } else if (kind == "not a database") {
            writeFile(data.file("src/notes.sqlite"), "These are no books.\n");
            pythonZipFiles(archive, {{"Stolvar11.sqlite", data.file("src/notes.sqlite")}});
        } else if (kind == "escape") {
            pythonZipFiles(archive, {{"../../evil.sqlite", sqliteCopy}});
        } else if (kind == "truncated") {
            pythonZipFiles(archive, {{"Stolvar11.sqlite", sqliteCopy}});
            writeFile(archive, readFile(archive).left(2000));
        }
        return archive;
    }
};

TEST_P(BadArchiveTest, IsRefusedAndTheDatabaseKept)
{
    const BadArchive& c = GetParam();
    const QString archive = build(QString::fromLatin1(c.name));
    const QByteArray before = sha256(databaseFile());
    const QStringList files = filesUnder(data.path());

    choose(archive);
    choose(databaseFile());
    fakeMessages().answers.push_back(MsgResult::Yes);
    activate("mnuRestoreAccess");
    // Refused after the archive was chosen, before any other dialog or question.
    EXPECT_EQ(fakeDialogs().fileRequests.size(), 1);
    EXPECT_EQ(fakeDialogs().files.size(), 1u);
    EXPECT_EQ(fakeMessages().answers.size(), 1u);
    fakeDialogs().files.clear();
    fakeMessages().answers.clear();

    ASSERT_EQ(fakeMessages().texts().size(), 1) << fakeMessages().texts().join('|').toStdString();
    EXPECT_EQ(fakeMessages().texts().last(), QString::fromLatin1(c.message).replace("%archive", archive));
    EXPECT_EQ(sha256(databaseFile()), before);
    EXPECT_EQ(filesUnder(data.path()), files) << "nothing written, nothing left";
    EXPECT_FALSE(QFileInfo::exists(data.file("../evil.sqlite")));
    EXPECT_FALSE(QFileInfo::exists(data.file("evil.sqlite")));
    EXPECT_TRUE(sharedOpenOn(databaseFile()));
}

INSTANTIATE_TEST_SUITE_P(
    Archives, BadArchiveTest,
    ::testing::Values(BadArchive{"empty", "Backup file is empty!"}, BadArchive{"text first", "Backup file is empty!"},
                      BadArchive{"damaged", "%archive Restored Not Successfull \r\n"
                                            "The archive holds a damaged database; nothing was changed."},
                      BadArchive{"foreign", "%archive Restored Not Successfull \r\n"
                                            "The archive holds no database of this program; nothing was changed."},
                      BadArchive{"company only", "%archive Restored Not Successfull \r\n"
                                                 "The archive holds no database of this program; nothing was changed."},
                      BadArchive{"not a database", "%archive Restored Not Successfull \r\n"
                                                   "The archive holds no database of this program; nothing was changed."},
                      BadArchive{"escape", "%archive Restored Not Successfull \r\n"
                                           "The entry ../../evil.sqlite names a place outside the archive."},
                      BadArchive{"truncated", "Backup file is empty!"}),
    [](const ::testing::TestParamInfo<BadArchive>& info) {
        QString n = QString::fromLatin1(info.param.name);
        n.remove(' ');
        return n.toStdString();
    });
