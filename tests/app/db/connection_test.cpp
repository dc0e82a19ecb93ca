/*
 * Tests how the program builds a connection from the settings file and opens the database it
 * names. SetDatabaseType reads the InventoryMain keys into the session's ConnectionString and
 * ConnectionType. ConnectDatabase then opens the file, asks the login gate, upgrades when needed,
 * and reads the Company row into the caption, the session values and the number formats. The
 * fixture gives connect a fake main window and drops the session's connection after each test.
 * Failures are checked as two boxes, one naming the file and one generic, and the file's bytes are
 * checked to stay as they were where nothing should be written.
 */
#include "fakemainwindow.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/connection.h"
#include "app/db/database.h"
#include "app/db/filechecknotices.h"
#include "app/settings/encryption.h"
#include "app/settings/inifile.h"
#include "companytable.h"
#include "fakes.h"
#include "loglines.h"
#include "sqliteshell.h"
#include "testenv.h"
#include "systemtools.h"
#include "watchdog.h"
#include <QDir>
#include <QFile>
#include <unistd.h>
#include <chrono>
#include <gtest/gtest.h>

namespace {

// The caption with no company open. A connected caption adds " of " and the company name.
const QString kTitle = QStringLiteral("Zorvel Inventory System");

// A null QVariant of a set type, so the row writer stores NULL in an integer or text column rather
// than an untyped value.
QVariant null() { return QVariant(QMetaType(QMetaType::Int)); }
QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }

// Uses a Database of its own, apart from the session's connection. If the file cannot be opened,
// it returns a marker text instead of a value.
QVariant readValue(const QString& file, const QString& sql)
{
    Database db;
    DbParams p;
    p.file = file;
    if (!db.open(p))
        return QStringLiteral("<cannot open>");
    return db.scalar(sql);
}

class ConnectFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Connect writes the caption through the current main window, so it must be registered
        // before any test connects. TearDown drops the session connection before unregistering it.
        MainWindowPort::setCurrent(&mainForm);
    }
    void TearDown() override
    {
        windowSession().DbConnection.reset();
        MainWindowPort::setCurrent(nullptr);
    }
    // Points the settings at a file of the data folder, as Connect does.
    QString useFile(const QString& name)
    {
        // The path is stored in single quotes, as the program writes it. Setting the type "0"
        // right after makes the session's next connect open this file, even one it has open
        // already.
        const QString path = folder.file(name);
        WriteINI(appState().iniPath(), "InventoryMain", "Database", "'" + path + "'");
        EXPECT_EQ(Connection::SetDatabaseType(windowSession(), appState().iniPath(), "0"), DatabaseTypeMark::File);
        return path;
    }
    QString makeFile(const QString& name, const QVariantMap& row, bool older = false)
    {
        const QString path = folder.file(name);
        EXPECT_TRUE(CompanyTable::createSqliteFile(path, row, older));
        return path;
    }
    // A current file "books.sqlite" in a sub-folder of its own, in use: its
    // first connect made the views, and it was closed again.
    QString currentFileIn(const QString& sub)
    {
        // Connects once, so the file's views are made and it is current, then drops the connection
        // so the test starts with the file closed but still named in the settings.
        EXPECT_TRUE(QDir(folder.path()).mkpath(sub));
        const QString name = sub + QStringLiteral("/books.sqlite");
        const QString path = makeFile(name, {{"CompanyName", "Books"}});
        useFile(name);
        EXPECT_TRUE(Connection::ConnectDatabase(windowSession())) << fakeMessages().texts().join("|").toStdString();
        windowSession().DbConnection.reset();
        return path;
    }

    TempDataFolder folder;
    FakeMainWindow mainForm;
};

TEST_F(ConnectFile, ReadsTheCompanyRowIntoCaptionGlobalsAndFormats)
{
    // BarCode sets the price's decimals and DataProvider the amount's: 3 and 0 give "###,##0.000"
    // and "###,##0". TaxHead 1.7.5 is a version that needs no upgrade.
    makeFile("books.sqlite", {{"CompanyNomer", "01"}, {"CompanyName", "Acme Tools "}, {"Email", "shop@acme.test"},
                              {"SMTP", "mail.acme.test"}, {"DefaultEmail", 1}, {"BarCode", 3},
                              {"DataProvider", 0}, {"TaxHead", "1.7.5"}});
    useFile("books.sqlite");
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession())) << fakeMessages().texts().join("|").toStdString();
    const Session& s = windowSession();
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    // The trailing space of the name is kept, both in the caption and in the session.
    EXPECT_EQ(mainForm.caption(), kTitle + " of Acme Tools ");
    EXPECT_EQ(s.OwnCompanyName, "Acme Tools ");
    EXPECT_EQ(s.OwnCompanyEmail, "shop@acme.test");
    EXPECT_EQ(s.OwnCompanySmtp, "mail.acme.test");
    EXPECT_TRUE(s.UseDefaultEmail);
    EXPECT_EQ(s.PriceFormat, "###,##0.000");
    EXPECT_EQ(s.AmountFormat, "###,##0");
    // The type "0" written by useFile becomes ConnectionType 0.
    EXPECT_EQ(s.ConnectionType, 0);
    ASSERT_TRUE(s.DbConnection);
    EXPECT_TRUE(s.DbConnection->isOpen());
}

struct FormatCase {
    const char* name;
    QVariant barCode;
    QVariant dataProvider;
    QVariant taxHead;
    const char* price;
    const char* amount;
};
// Lets gtest print a case by its name rather than dumping its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class ConnectFormats : public ConnectFile, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ConnectFormats, FollowTheDecimalsOfTheCompanyRow)
{
    const FormatCase& c = GetParam();
    makeFile("f.sqlite", {{"CompanyName", "F"}, {"BarCode", c.barCode}, {"DataProvider", c.dataProvider},
                          {"TaxHead", c.taxHead}, {"DefaultEmail", null()}},
             /*older*/ true);
    useFile("f.sqlite");
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession())) << fakeMessages().texts().join("|").toStdString();
    EXPECT_EQ(windowSession().PriceFormat, QString::fromLatin1(c.price));
    EXPECT_EQ(windowSession().AmountFormat, QString::fromLatin1(c.amount));
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

// The decimals come from BarCode (price) and DataProvider (amount), and version 1.5.2 still
// follows them. A NULL decimal gives two places. A blank or NULL TaxHead gives two places to both,
// whatever the decimals say: with 0 and 4 it still gives ".00" twice.
INSTANTIATE_TEST_SUITE_P(
    Decimals, ConnectFormats,
    ::testing::Values(
        FormatCase{"none", 0, 0, "1.7.5", "###,##0", "###,##0"},
        FormatCase{"one_and_two", 1, 2, "1.7.5", "###,##0.0", "###,##0.00"},
        FormatCase{"three_and_four", 3, 4, "1.7.5", "###,##0.000", "###,##0.0000"},
        FormatCase{"four_and_three", 4, 3, "1.5.2", "###,##0.0000", "###,##0.000"},
        FormatCase{"null_decimals_fall_back_to_two", null(), null(), "1.7.5", "###,##0.00", "###,##0.00"},
        FormatCase{"blank_version_means_two", 0, 4, " ", "###,##0.00", "###,##0.00"},
        FormatCase{"null_version_means_two", 4, 0, nullText(), "###,##0.00", "###,##0.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// NULL and blank text columns each become a single space, so the caption ends with " of " and that
// space. A NULL DefaultEmail reads as false.
TEST_F(ConnectFile, NullAndBlankCompanyColumnsGiveOneBlank)
{
    makeFile("n.sqlite", {{"CompanyName", nullText()}, {"Email", "  "}, {"SMTP", nullText()},
                          {"DefaultEmail", null()}, {"TaxHead", "1.7.5"}},
             /*older*/ true);
    useFile("n.sqlite");
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession())) << fakeMessages().texts().join("|").toStdString();
    EXPECT_EQ(mainForm.caption(), kTitle + " of  ");
    EXPECT_EQ(windowSession().OwnCompanyName, " ");
    EXPECT_EQ(windowSession().OwnCompanyEmail, " ");
    EXPECT_EQ(windowSession().OwnCompanySmtp, " ");
    EXPECT_FALSE(windowSession().UseDefaultEmail);
}

TEST_F(ConnectFile, AMissingFileFailsCreatesNothingAndTheNextConnectWorks)
{
    // An earlier caption is set so that the test can see a failed connect put the bare title back.
    mainForm.setCaption(kTitle + " of Earlier");
    const QString path = useFile("missing.sqlite");
    EXPECT_FALSE(Connection::ConnectDatabase(windowSession()));
    const QStringList texts = fakeMessages().texts();
    // The first box names the missing path and the second is the generic failure. The connect must
    // not create the file it could not find.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(path)) << texts[0].toStdString();
    EXPECT_EQ(texts[1], "Not connect with Database");
    EXPECT_EQ(mainForm.caption(), kTitle);
    EXPECT_FALSE(windowSession().DbConnection);
    EXPECT_FALSE(QFile::exists(path));

    // The settings still name the file, so once it exists, the next connect finds it without the
    // type being set again.
    makeFile("missing.sqlite", {{"CompanyName", "Found"}, {"TaxHead", "1.7.5"}});
    fakeMessages().shown.clear();
    EXPECT_TRUE(Connection::ConnectDatabase(windowSession()));
    EXPECT_EQ(mainForm.caption(), kTitle + " of Found");
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

TEST_F(ConnectFile, AWindowsSettingsFileWithAnAccentedPathOpensThatDatabase)
{
    const QString path = makeFile(QString::fromUtf8("Caf\u00e9 M\u00fcller.sqlite"),
                                  {{"CompanyName", "Accents"}, {"TaxHead", "1.7.5"}});
    // Written as raw Latin-1 bytes with CRLF endings, as a Windows settings file would be. Connect
    // must still read the accented path to exactly the file made above.
    QFile ini(appState().iniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[InventoryMain]\r\nType=0\r\nDatabase='" + path.toLatin1() + "'\r\n");
    ini.close();

    ASSERT_EQ(Connection::SetDatabaseType(windowSession(), appState().iniPath(), "0"), DatabaseTypeMark::File);
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession())) << fakeMessages().texts().join("|").toStdString();
    EXPECT_EQ(windowSession().OpenedConnectionString.file, path);
    EXPECT_EQ(mainForm.caption(), kTitle + " of Accents");
}

TEST_F(ConnectFile, OpensOnceUntilTheTypeIsSetAgainAndRecomputesFormatsAfterASwitch)
{
    makeFile("a.sqlite", {{"CompanyName", "A"}, {"BarCode", 0}, {"DataProvider", 1}, {"TaxHead", "1.7.5"},
                          {"AdminName", " boss "}, {"AdminPwd", " digest "}});
    makeFile("b.sqlite", {{"CompanyName", "B"}, {"BarCode", 4}, {"DataProvider", 3}, {"TaxHead", "1.7.5"},
                          {"AdminName", "boss"}, {"AdminPwd", "digest"}});
    int logins = 0;
    FakeLoginGate gate;
    gate.answer = [&](const AdminLogin& admin) {
        ++logins;
        EXPECT_EQ(admin.name, "boss");
        EXPECT_EQ(admin.password, "digest");
        return true;
    };
    appContext().loginGate = &gate;
    useFile("a.sqlite");
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    // The second connect reuses the open connection, so the login is asked only once.
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(windowSession().PriceFormat, "###,##0");

    useFile("a.sqlite");   // setting the type again re-opens, as choosing the same file does
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    EXPECT_EQ(logins, 2);

    useFile("b.sqlite");
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    // The switch to b recomputes the formats: BarCode 4 and DataProvider 3 give "###,##0.0000" and
    // "###,##0.000".
    EXPECT_EQ(logins, 3);
    EXPECT_EQ(mainForm.caption(), kTitle + " of B");
    EXPECT_EQ(windowSession().PriceFormat, "###,##0.0000");
    EXPECT_EQ(windowSession().AmountFormat, "###,##0.000");
    EXPECT_EQ(windowSession().OpenedConnectionString.file, folder.file("b.sqlite"));
}

TEST_F(ConnectFile, ARefusedLoginDropsTheConnectionWithoutOpeningThePages)
{
    makeFile("l.sqlite", {{"CompanyName", "L"}, {"TaxHead", "1.7.5"}, {"AdminPwd", "digest"}});
    FakeLoginGate gate;   // refuses
    appContext().loginGate = &gate;
    useFile("l.sqlite");
    EXPECT_FALSE(Connection::ConnectDatabase(windowSession()));
    EXPECT_FALSE(windowSession().DbConnection);
    EXPECT_EQ(mainForm.caption(), kTitle);
    // A refused login drops the connection and resets the caption, but it is not reported as a
    // failure to connect.
    EXPECT_FALSE(fakeMessages().texts().contains("Not connect with Database"));
}

TEST_F(ConnectFile, ATypedFileNameOpensExactlyThatFile)
{
    makeFile("plain.sqlite", {{"CompanyName", "Plain"}, {"TaxHead", "1.7.5"}});
    // The name carries a quote and pieces that look like connection options. The caption "Typed",
    // not "Plain", shows they are taken as part of the file name only.
    const QString typed = QStringLiteral("plain.sqlite';Data Source=\"x\";Mode=ro;QSQLITE_OPEN_READONLY=1.sqlite");
    makeFile(typed, {{"CompanyName", "Typed"}, {"TaxHead", "1.7.5"}});
    useFile(typed);
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession())) << fakeMessages().texts().join("|").toStdString();
    EXPECT_EQ(mainForm.caption(), kTitle + " of Typed");
    // Opened for writing: the upgrade can store its version there.
    EXPECT_TRUE(db().exec("UPDATE Company SET Phone1 = ?", {"1"}));
}

// Whatever the provider says, the user learns which file could not be used.
TEST_F(ConnectFile, AFileThatIsNoDatabaseIsNamedInTheErrors)
{
    const QString path = useFile("letter.sqlite");
    QFile letter(path);
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    // About 6000 bytes of plain text with no SQLite header, so the provider cannot read it as a
    // database.
    letter.write(QByteArray("Dear supplier,\n").repeated(400));
    letter.close();
    mainForm.setCaption(kTitle + " of Earlier");

    EXPECT_FALSE(Connection::ConnectDatabase(windowSession()));
    const QStringList texts = fakeMessages().texts();
    ASSERT_EQ(texts.size(), 2);
    // The box names the file and says it was neither opened nor changed, whatever text the
    // provider gives.
    EXPECT_TRUE(texts[0].contains("The file '" + path + "' is not a database of this program: it was not opened, and it "
                                  "was left as it is."))
        << texts[0].toStdString();
    EXPECT_EQ(texts[1], "Not connect with Database");
    EXPECT_EQ(mainForm.caption(), kTitle);
    EXPECT_FALSE(windowSession().DbConnection);
}

TEST_F(ConnectFile, AFailedUpgradeOfAnOlderDatabaseChangesNothingAndTheNextConnectUpgrades)
{
    // A NULL TaxHead marks a file older than this program, which the connect must upgrade.
    const QString path = makeFile("old.sqlite", {{"CompanyName", "Old"}, {"TaxHead", nullText()}});
    {
        Database raw;
        DbParams p;
        p.file = path;
        ASSERT_TRUE(raw.open(p));
        ASSERT_TRUE(raw.exec("CREATE TABLE Guard (refuse INTEGER)"));
        ASSERT_TRUE(raw.exec("INSERT INTO Guard VALUES (1)"));
        // While Guard.refuse is 1, any update of Company aborts with a known text, so the
        // upgrade's version write fails.
        ASSERT_TRUE(raw.exec("CREATE TRIGGER company_guard BEFORE UPDATE ON Company "
                             "WHEN (SELECT refuse FROM Guard) = 1 "
                             "BEGIN SELECT RAISE(ABORT, 'version write refused'); END"));
    }
    useFile("old.sqlite");
    EXPECT_FALSE(Connection::ConnectDatabase(windowSession()));
    const QStringList texts = fakeMessages().texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains("version write refused")) << texts[0].toStdString();
    EXPECT_EQ(texts[1], "Not connect with Database");
    EXPECT_EQ(mainForm.caption(), kTitle);
    EXPECT_FALSE(windowSession().DbConnection);
    // The version is still NULL, so the failed upgrade kept none of its changes.
    EXPECT_TRUE(readValue(path, "SELECT TaxHead FROM Company").isNull());

    {
        Database raw;
        DbParams p;
        p.file = path;
        ASSERT_TRUE(raw.open(p));
        // Lifts the guard, so the next connect can write the version 1.7.5.
        ASSERT_TRUE(raw.exec("UPDATE Guard SET refuse = 0"));
    }
    fakeMessages().shown.clear();
    EXPECT_TRUE(Connection::ConnectDatabase(windowSession()));
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_EQ(readValue(path, "SELECT TaxHead FROM Company").toString(), "1.7.5");
}

// The file's index names, lower case.
QStringList indexNames(const QString& file)
{
    // The sqlite3 tool prints one name per line, so splitting by newline gives the list, sorted by
    // the ORDER BY.
    return SqliteShell::writeNow(file, QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'index' "
                                                      "ORDER BY 1"))
        .split('\n');
}

// A file that needs nothing but an index change, which only makes the
// lists quicker: another program reading it for longer than any wait does
// not keep it from opening; the change is left to a later connect, which
// makes it once the reader is gone.
TEST_F(ConnectFile, AnIndexChangeAnotherProgramsReadHoldsUpIsLeftForALaterConnect)
{
    REQUIRE_TOOL("sqlite3");
    // made is whether the index exists after the later connect: the earlier version's index is
    // dropped and the missing one is made.
    const struct Change {
        const char* what;
        const char* sql;
        const char* index;
        bool made;   // whether the later connect makes it, or drops it
    } changes[] = {
        {"an index of an earlier version to drop", "CREATE INDEX ix_Product_ProductCode ON Product (ProductCode)",
         "ix_product_productcode", false},
        {"a missing index to make", "DROP INDEX ix_Invoice_Date_InvKey", "ix_invoice_date_invkey", true},
    };
    int n = 0;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const QString name = QStringLiteral("books%1.sqlite").arg(++n);
        const QString path = makeFile(name, {{"CompanyName", "Books"}});
        useFile(name);
        // Its first connect makes the views: from then on it is current.
        ASSERT_TRUE(Connection::ConnectDatabase(windowSession())) << fakeMessages().texts().join("|").toStdString();
        windowSession().DbConnection.reset();
        // Empty output from the tool means the change ran without an error.
        ASSERT_EQ(SqliteShell::writeNow(path, QString::fromLatin1(change.sql)), QString());
        const QStringList before = indexNames(path);
        // Before the held read, each index must still need its change: the old one present, the
        // missing one absent.
        ASSERT_NE(before.contains(QString::fromLatin1(change.index)), change.made);
        {
            // The open read transaction takes SQLite's shared lock, so no change to the indexes
            // can commit while this block lasts.
            SqliteShell::Hold reader(path, QStringLiteral("BEGIN; SELECT COUNT(*) FROM Company"));
            LogLines log;
            const auto began = std::chrono::steady_clock::now();
            {
                // Fails the test rather than letting it hang if the connect waits without end.
                Watchdog guard(std::chrono::seconds(60), "a connect beside another program's read");
                ASSERT_TRUE(Connection::ConnectDatabase(windowSession())) << fakeMessages().texts().join("|").toStdString();
            }
            // The connect must finish before the busy timeout would run out, so it leaves the
            // indexes instead of waiting for the lock.
            EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(Database::BusyTimeoutMs));
            EXPECT_TRUE(fakeMessages().shown.isEmpty());
            EXPECT_EQ(mainForm.caption(), kTitle + " of Books");
            const QString logged = log.text();
            // The log must say the change was left for later and carry SQLite's "database is
            // locked". Neither reaches the user's boxes or the connection's errors.
            EXPECT_TRUE(logged.contains("The indexes are left for a later connect to change: ")) << logged.toStdString();
            EXPECT_TRUE(logged.contains("database is locked")) << logged.toStdString();
            EXPECT_TRUE(db().errors().isEmpty());
            EXPECT_EQ(db().scalar("SELECT CompanyName FROM Company").toString(), "Books");
            EXPECT_EQ(indexNames(path), before);
        }
        // Once the reader is gone, a fresh connect makes the change it had left.
        windowSession().DbConnection.reset();
        ASSERT_TRUE(Connection::ConnectDatabase(windowSession())) << fakeMessages().texts().join("|").toStdString();
        EXPECT_EQ(indexNames(path).contains(QString::fromLatin1(change.index)), change.made);
        windowSession().DbConnection.reset();
    }
}

// A file this program may not write, or one in a folder it may not write
// (where SQLite makes its journal), opens for reading and says so on the
// status line at once; a write then says in plain words that nothing was
// saved, and the file stays as it was.
TEST_F(ConnectFile, AFileItMayNotWriteOpensForReadingAndSaysSoAtOnce)
{
    // A folder that may not be written also stops SQLite from making its journal there, so both
    // cases must open for reading only.
    const struct Case {
        const char* what;
        bool folder;
    } cases[] = {{"a file it may not write", false}, {"a folder it may not write", true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = currentFileIn(QStringLiteral("books%1").arg(++n));
        const QByteArray before = readFile(path);
        {
            const Unwritable locked(c.folder ? QFileInfo(path).absolutePath() : path);
            // Skips where the lock cannot take hold, for a user whom no permission stops from
            // writing.
            if (!locked.holds())
                GTEST_SKIP() << "nothing here stops this user writing " << path.toStdString();
            ASSERT_TRUE(Connection::ConnectDatabase(windowSession())) << fakeMessages().texts().join("|").toStdString();
            EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join("|").toStdString();
            EXPECT_EQ(mainForm.caption(), kTitle + " of Books");
            EXPECT_EQ(FileCheckNotices::instance().text(),
                      QStringLiteral("books.sqlite is open read-only, nothing can be saved: this program may not write "
                                     "to the database file '%1' or to its folder. Its books can be read.")
                          .arg(path));
            // The write fails, and the last error starts with plain words that nothing was saved,
            // naming the file.
            EXPECT_FALSE(db().exec(QStringLiteral("UPDATE Company SET CompanyName = 'Changed'")));
            ASSERT_FALSE(db().errors().isEmpty());
            EXPECT_TRUE(db().errors().last().description.startsWith(
                QStringLiteral("The file '%1' is open read-only, as this program may not write to it or to its "
                               "folder: nothing was saved (")
                    .arg(path)))
                << db().errors().last().description.toStdString();
            // Dropping the connection clears the read-only notice from the status line.
            windowSession().DbConnection.reset();
            EXPECT_EQ(FileCheckNotices::instance().text(), QString());
        }
        // The file's bytes are compared once the lock is lifted, to show that nothing was written.
        EXPECT_EQ(readFile(path), before);
    }
}

// A file of an earlier version, or one kept with a write-ahead log, in a
// folder this program may not write: it cannot be opened, and the box says
// why and what to do, never that anything was saved or that codes are
// stored twice. The file stays as it was, and opens once it may be written.
TEST_F(ConnectFile, AFileItMayNotWriteThatCannotBeReadAsItIsSaysWhy)
{
    REQUIRE_TOOL("sqlite3");
    const struct Case {
        const char* what;
        const char* change;   // what makes it so, after its first connect
        // Each change makes a current file need a write before it can be used, which a folder that
        // may not be written prevents.
        const char* said;     // how the box begins, after the file's name
    } cases[] = {
        {"indexes sorted by an earlier version", "PRAGMA user_version = 1",
         "' was made by an earlier version of this program"},
        {"the version of an earlier program", "UPDATE Company SET TaxHead = '1.7.4'",
         "' was made by an earlier version of this program"},
        {"a write-ahead log", "PRAGMA journal_mode = WAL",
         "' cannot be opened: it is kept with a write-ahead log"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = currentFileIn(QStringLiteral("earlier%1").arg(++n));
        ASSERT_EQ(SqliteShell::writeNow(path, QString::fromLatin1(c.change)).remove(QStringLiteral("wal")), QString());
        const QByteArray before = readFile(path);
        {
            const Unwritable locked(QFileInfo(path).absolutePath());
            if (!locked.holds())
                GTEST_SKIP() << "nothing here stops this user writing " << path.toStdString();
            // Every page's connect alike.
            for (int click = 0; click < 2; ++click) {
                fakeMessages().shown.clear();
                EXPECT_FALSE(Connection::ConnectDatabase(windowSession()));
                const QStringList said = fakeMessages().texts();
                ASSERT_EQ(said.size(), 2) << said.join("|").toStdString();
                EXPECT_TRUE(said[0].contains(QStringLiteral("The file '") + path + QString::fromLatin1(c.said)))
                    << said[0].toStdString();
                // Either wording is accepted, as long as the box says to copy the file to a folder
                // that may be written.
                EXPECT_TRUE(said[0].contains(QStringLiteral("copy it to a folder where it may")) ||
                            said[0].contains(QStringLiteral("copy it to such a folder")))
                    << said[0].toStdString();
                EXPECT_FALSE(said[0].contains(QStringLiteral("saved"))) << said[0].toStdString();
                EXPECT_FALSE(said[0].contains(QStringLiteral("stored twice"))) << said[0].toStdString();
                EXPECT_EQ(said[1], QStringLiteral("Not connect with Database"));
            }
            EXPECT_EQ(readFile(path), before);
        }
        fakeMessages().shown.clear();
        // With the folder writable again, the connect makes what the file needs and opens it.
        ASSERT_TRUE(Connection::ConnectDatabase(windowSession())) << fakeMessages().texts().join("|").toStdString();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Books"));
        windowSession().DbConnection.reset();
    }
}

struct TypeCase {
    const char* name;
    QString type;
    QVariantMap settings;   // keys of InventoryMain
    DbParams expected;
    int connectionType;
    DatabaseTypeMark mark;
};

// Builds the PostgreSQL parameters a server setting must give, with the connect timeout of 10
// seconds.
DbParams server(const QString& host, int port, const QString& database, const QString& user,
                const QString& password)
{
    DbParams p;
    p.engine = DbEngine::Postgres;
    p.host = host;
    p.port = port;
    p.database = database;
    p.user = user;
    p.password = password;
    p.connectTimeoutSec = 10;
    return p;
}

DbParams file(const QString& path)
{
    DbParams p;
    p.file = path;
    return p;
}

TEST(SetDatabaseType, BuildsTheConnectionFromTheSettings)
{
    TempDataFolder folder;
    // The password is stored encrypted with a key taken from the settings file's path, and in
    // quotes, as the program saves it. SetDatabaseType must decrypt it back to "s3cret".
    const QString cipheredSecret = "'" + Encryption::EncryptText("s3cret", Encryption::StoredPasswordKey(appState().iniPath())) + "'";
    const DbParams untouched = file("/earlier.sqlite");
    // The Server setting is split at the last colon only when the part after it is a number, so
    // "db:5432;dbname=x" stays the whole host and the port stays -1. Brackets are removed from
    // "[::1]:5433", while a bare "::1" is kept whole. An unknown type leaves the parameters as
    // they were.
    const TypeCase cases[] = {
        {"file by default", "0", {}, file(folder.path() + "/Stolvar11.sqlite"), 0, DatabaseTypeMark::File},
        {"file from the settings", "1", {{"Database", "'/data/shop books.sqlite'"}}, file("/data/shop books.sqlite"),
         1, DatabaseTypeMark::File},
        {"server by default", "2", {}, server("127.0.0.1", -1, "inventory", "postgres", ""), 2, DatabaseTypeMark::Server},
        {"server with port and password", "2",
         {{"Server", "db.example:6543"}, {"DatabaseSQL", "shop"}, {"UserID", "clerk"}, {"Password", cipheredSecret}},
         server("db.example", 6543, "shop", "clerk", "s3cret"), 2, DatabaseTypeMark::Server},
        {"bracketed v6 address", "2", {{"Server", "[::1]:5433"}}, server("::1", 5433, "inventory", "postgres", ""), 2,
         DatabaseTypeMark::Server},
        {"bare v6 address stays whole", "2", {{"Server", "::1"}}, server("::1", -1, "inventory", "postgres", ""), 2,
         DatabaseTypeMark::Server},
        {"a port that is no number stays in the host", "2", {{"Server", "db:5432;dbname=x"}},
         server("db:5432;dbname=x", -1, "inventory", "postgres", ""), 2, DatabaseTypeMark::Server},
        {"unknown type leaves everything", "7", {}, untouched, 5, DatabaseTypeMark::None},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings file is removed for each case so that keys of an earlier case cannot leak
        // into it.
        QFile::remove(appState().iniPath());
        for (auto it = c.settings.begin(); it != c.settings.end(); ++it)
            WriteINI(appState().iniPath(), "InventoryMain", it.key(), it.value().toString());
        // The session is preset to a known file and type 5, so any field SetDatabaseType does not
        // set shows up as unchanged.
        windowSession().ConnectionString = untouched;
        windowSession().ConnectionType = 5;
        EXPECT_EQ(Connection::SetDatabaseType(windowSession(), appState().iniPath(), c.type), c.mark);
        const DbParams& got = windowSession().ConnectionString;
        EXPECT_EQ(got.engine, c.expected.engine);
        EXPECT_EQ(got.file, c.expected.file);
        EXPECT_EQ(got.host, c.expected.host);
        EXPECT_EQ(got.port, c.expected.port);
        EXPECT_EQ(got.database, c.expected.database);
        EXPECT_EQ(got.user, c.expected.user);
        EXPECT_EQ(got.password, c.expected.password);
        if (c.expected.engine == DbEngine::Postgres) {
            EXPECT_EQ(got.connectTimeoutSec, 10);
        }
        EXPECT_EQ(windowSession().ConnectionType, c.connectionType);
        // The type is written back to the settings file, even the unknown "7".
        EXPECT_EQ(ReadINI(appState().iniPath(), "InventoryMain", "Type", ""), c.type);
    }
}

TEST(BuildConnectionString, AnUnknownTypeGivesNothingButSetsTheType)
{
    // With an unknown type no connection string is built, yet ConnectionType still takes the
    // number, here 7.
    EXPECT_TRUE(Connection::BuildConnectionString(windowSession(), "7", "db", "u", "p", "s").isEmpty());
    EXPECT_EQ(windowSession().ConnectionType, 7);
}

}
