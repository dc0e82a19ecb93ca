#include "../app/productwrites.h"
#include "../app/sqliteshell.h"
#include "eventwaits.h"
#include "givencommand.h"
#include "listtestdb.h"
#include "watchdog.h"
#include "app/db/commandwait.h"
#include "app/db/filechecknotices.h"
#include "lists/listkind.h"
#include "lists/listlogic.h"
#include "app/core/appstate.h"
#include "lists/listmodel.h"
#include "lists/listquery.h"
#include <QEventLoop>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

// Another client writing a product and holding its write for 1.5 s: on
// SQLite the sqlite3 shell inside BEGIN IMMEDIATE (the file's write lock),
// on the server a second connection holding Product locked.
class OtherWriter {
public:
    OtherWriter(const DbParams& params, const QString& code)
    {
        const QString insert = QStringLiteral("INSERT INTO Product (ProductCode) VALUES ('%1')").arg(code);
        if (params.engine == DbEngine::Sqlite) {
            m_shell.emplace(params.file, insert);
            return;
        }
        m_thread = std::thread([this, params, insert] {
            Database d;
            const bool locked = d.open(params) && d.begin()
                && d.exec(QStringLiteral("LOCK TABLE Product IN EXCLUSIVE MODE")) && d.exec(insert);
            m_state = locked ? 1 : -1;
            m_state.notify_all();
            if (!locked)
                return;
            QThread::msleep(1500);
            m_committed = d.commit();
        });
        m_state.wait(0);
        EXPECT_EQ(m_state.load(), 1);
    }
    ~OtherWriter() { finish(); }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

    // Waits for its commit; true when it committed.
    bool finish()
    {
        if (m_shell)
            return m_shell->finish();
        if (m_thread.joinable())
            m_thread.join();
        return m_committed;
    }

private:
    std::optional<SqliteShell::WriteLock> m_shell;
    std::thread m_thread;
    std::atomic<int> m_state{0};
    bool m_committed = false;
};

} // namespace

class ListModelTest : public ListDbTest {
protected:
    // The invoice list by descending total: the generated invoices run from
    // 1000 down to 1 (keys 1003 down to 4), the three of the shop among them.
    std::unique_ptr<ListModel> open(bool background = false)
    {
        ListQuery q(*ListKind::find("Invoice"), shop().engine());
        q.setSort(6, true);
        auto m = std::make_unique<ListModel>(shop(), q);
        EXPECT_TRUE(m->open(background)) << shopErrors();
        return m;
    }
    // The rest of the keys fetched: every invoice once, in order.
    void expectEveryRowOnce(ListModel& m)
    {
        ASSERT_TRUE(m.fetchAllKeys()) << shopErrors();
        EXPECT_EQ(m.rowCount(), kGenerated + 3);
        QSet<qint64> keys;
        for (int r = 0; r < m.rowCount(); ++r)
            keys << m.key(r);
        EXPECT_EQ(keys.size(), kGenerated + 3);
        EXPECT_EQ(m.value(500, "InvNomer").toString(), "GEN-501");
        EXPECT_EQ(m.value(kGenerated + 2, "InvNomer").toString(), "GEN-1");
    }
    static constexpr int kGenerated = 1000;
};

TEST_P(ListModelTest, TheFirstScreenComesBeforeTheKeysAndTheKeysFollowInOrder)
{
    addInvoices(kGenerated);
    auto m = open();
    EXPECT_EQ(m->rowCount(), ListModel::PageSize);
    EXPECT_FALSE(m->keysComplete());
    EXPECT_EQ(m->cachedPageCount(), 1);
    EXPECT_EQ(m->value(0, "InvNomer").toString(), "IN-2");     // 1,234.50
    EXPECT_EQ(m->value(1, "InvNomer").toString(), "GEN-1000");

    QSignalSpy inserted(m.get(), &QAbstractItemModel::rowsInserted);
    ASSERT_TRUE(m->fetchKeys(100));
    if (!shop().isPostgres()) {
        EXPECT_EQ(m->rowCount(), ListModel::PageSize);   // the first 100 keys were known
    }
    ASSERT_TRUE(m->fetchAllKeys());
    EXPECT_TRUE(m->keysComplete());
    EXPECT_EQ(m->rowCount(), kGenerated + 3);
    EXPECT_GE(inserted.count(), 1);
    // Rows read by key land on their positions.
    for (int r : {0, 200, 500, 1000, kGenerated + 2}) {
        const qint64 key = m->key(r);
        EXPECT_EQ(m->rowOfKey(key), r);
        EXPECT_EQ(m->value(r, "InvKey").toLongLong(), key) << r;
    }
    EXPECT_EQ(m->value(500, "InvNomer").toString(), "GEN-501");
    // 100 both: the later key first, as the list runs descending.
    EXPECT_EQ(m->value(901, "InvNomer").toString(), "GEN-100");
    EXPECT_EQ(m->value(902, "InvNomer").toString(), "IN-1");
    EXPECT_EQ(m->value(kGenerated + 2, "InvNomer").toString(), "GEN-1");
    EXPECT_EQ(m->rowOfKey(99999), -1);
}

TEST_P(ListModelTest, TheKeysFollowOnTheEventLoop)
{
    addInvoices(kGenerated);
    auto m = open(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m->keysComplete(); }, 10000));
    EXPECT_EQ(m->rowCount(), kGenerated + 3);
}

TEST_P(ListModelTest, JumpingAroundKeepsOnlyAFewPagesOfRows)
{
    addInvoices(kGenerated);
    auto m = open();
    // Last on the freshly opened list.
    const int last = m->rowOfKey(4);
    EXPECT_EQ(last, kGenerated + 2);
    EXPECT_EQ(m->data(m->index(last, 1)).toString(), "GEN-1");
    EXPECT_EQ(m->cachedPageCount(), 2);
    for (int r = 0; r < m->rowCount(); r += 37)
        m->data(m->index(r, 1));
    EXPECT_LE(m->cachedPageCount(), ListModel::MaxPages);
    // A page dropped on the way is read again when the grid comes back.
    EXPECT_EQ(m->value(0, "InvNomer").toString(), "IN-2");
}

TEST_P(ListModelTest, MarksKeepTheirOrderAndADeletedRowLeaves)
{
    auto m = open();
    ASSERT_EQ(m->rowCount(), 3);   // IN-2, IN-1, IN-3
    m->toggleMark(2);
    m->toggleMark(0);
    m->toggleMark(1);
    m->toggleMark(0);
    EXPECT_EQ(m->marks(), QList<qint64>({3, 1}));
    EXPECT_TRUE(m->isMarked(2));
    EXPECT_FALSE(m->isMarked(0));
    EXPECT_TRUE(m->data(m->index(1, 1), ListModel::MarkedRole).toBool());

    ASSERT_TRUE(shop().exec("DELETE FROM Invoice WHERE InvKey = 1"));
    ASSERT_TRUE(m->removeKey(1));
    EXPECT_FALSE(m->removeKey(1));
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->marks(), QList<qint64>({3}));
    EXPECT_EQ(m->rowOfKey(3), 1);
    EXPECT_EQ(m->value(1, "InvNomer").toString(), "IN-3");
    EXPECT_TRUE(m->isMarked(1));
}

// A write while the keys are read part way ends their read at once, without
// touching the rows a grid shows in the middle of the write; the next fetch
// brings the rest, each key once and in order.
TEST_P(ListModelTest, AWriteSetsTheRestOfTheKeysAsideForTheNextFetch)
{
    addInvoices(kGenerated);
    auto m = open();
    ASSERT_TRUE(m->fetchKeys(300));
    const int before = m->rowCount();
    QSignalSpy inserted(m.get(), &QAbstractItemModel::rowsInserted);
    ASSERT_TRUE(productWrites().front().run(shop(), QStringLiteral("Ours"))) << shopErrors();
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(m->rowCount(), before);
    expectEveryRowOnce(*m);
}

// A large list still reading its keys chunk by chunk holds a read of the
// shared connection; a write of that connection meanwhile, while another
// client holds the write lock, waits for it and succeeds, and the list still
// shows every row once, in order.
TEST_P(ListModelTest, AWriteWaitsForAnotherWriterWhileTheKeysStream)
{
    if (!isPg()) {
        REQUIRE_TOOL("sqlite3");
    }
    constexpr int kMany = 200000;
    addInvoices(kMany);
    QVector<qint64> expected;
    {
        ListQuery q(*ListKind::find("Invoice"), shop().engine());
        q.setSort(6, true);
        auto keys = shop().query(q.keysSql(), q.binds());
        ASSERT_TRUE(keys) << shopErrors();
        while (keys->next())
            expected << keys->value(0).toLongLong();
    }
    ASSERT_EQ(expected.size(), kMany + 3);
    int n = 0;
    for (const ProductWrite& write : productWrites()) {
        SCOPED_TRACE(write.what);
        const QString code = QStringLiteral("Ours %1").arg(++n);
        auto m = open(true);
        ASSERT_TRUE(m->fetchKeys(ListModel::KeyChunk)) << shopErrors();
        if (!isPg()) {
            // The keys' read is still open on the connection.
            EXPECT_FALSE(m->keysComplete());
        }
        OtherWriter other(m_params, QStringLiteral("Other %1").arg(n));
        EXPECT_TRUE(write.run(shop(), code)) << shopErrors();
        EXPECT_TRUE(other.finish());
        shop().clearErrors();
        EXPECT_EQ(shop().scalar(QStringLiteral("SELECT COUNT(*) FROM Product WHERE ProductCode IN (?, ?)"),
                                {code, QStringLiteral("Other %1").arg(n)})
                      .toInt(),
                  2);

        ASSERT_TRUE(QTest::qWaitFor([&] { return m->keysComplete(); }, 30000));
        EXPECT_FALSE(m->failed());
        QVector<qint64> shown;
        shown.reserve(m->rowCount());
        for (int r = 0; r < m->rowCount(); ++r)
            shown << m->key(r);
        EXPECT_TRUE(shown == expected) << shown.size() << " keys shown";
    }
}

// A box, a question, an input box or a standard dialog asked while the list
// still reads its keys: the read ends before it shows, so another program's
// save goes through at once however long it stays open, and the list still
// shows every row once, in order.
TEST_P(ListModelTest, NoBoxOrDialogShowsOverTheKeysRead)
{
    if (isPg())
        GTEST_SKIP() << "a server's reads keep no other program's write waiting";
    REQUIRE_TOOL("sqlite3");
    addInvoices(kGenerated);
    const struct Seam {
        const char* name;
        std::function<void()> ask;
    } seams[] = {
        {"box", [] { messages().info(QStringLiteral("Saved.")); }},
        {"question", [] { messages().askYesNo(QStringLiteral("Go on?")); }},
        {"input box", [] { messages().input(QStringLiteral("Name"), QString(), QString()); }},
        {"print dialog",
         [] {
             fakeDialogs().printers.push_back(CommonDialogs::PrintChoice{});
             commonDialogs().choosePrinter({});
         }},
    };
    int n = 0;
    for (const Seam& seam : seams) {
        SCOPED_TRACE(seam.name);
        auto m = open();
        ASSERT_TRUE(m->fetchKeys(300)) << shopErrors();
        ASSERT_FALSE(m->keysComplete());
        const QString code = QStringLiteral("Other %1").arg(++n);
        QString said = QStringLiteral("nothing showed");
        const auto otherProgram = [&] {
            said = SqliteShell::writeNow(m_params.file,
                                         QStringLiteral("INSERT INTO Product (ProductCode) VALUES ('%1')").arg(code));
        };
        fakeMessages().whileOpen = [&](const MessageRequest&) { otherProgram(); };
        fakeDialogs().onPrint = otherProgram;
        seam.ask();
        fakeMessages().whileOpen = nullptr;
        fakeDialogs().onPrint = nullptr;
        EXPECT_EQ(said, QString()) << said.toStdString();
        EXPECT_EQ(shop().scalar(QStringLiteral("SELECT COUNT(*) FROM Product WHERE ProductCode = ?"), {code}).toInt(), 1);

        expectEveryRowOnce(*m);
    }
}

// The server ends the list's connection (an administrator, a restart):
// the rows read while the grid paints connect again at once, silently, and
// come. While the server refuses every connection, those reads and the keys
// the timer reads say so once in plain words, the list is never cut short,
// and the same move tries no second connect; the next move reads them.
TEST_P(ListModelTest, ARowsReadThatMeetsALostConnectionConnectsAgainOrSaysItOnceAndReadsThemAtTheNextMove)
{
    if (!isPg())
        GTEST_SKIP() << "a server connection";
    addInvoices(kGenerated);
    auto m = open(false);
    ASSERT_TRUE(m->fetchAllKeys()) << shopErrors();
    // A list as a window reads it, through the session's connection.
    FakeMenus menus;
    ListLogic hosted(*ListKind::find("Invoice"), menus, windowSession(), appState().iniPath());
    ASSERT_TRUE(hosted.Form_Load()) << shopErrors();
    ASSERT_TRUE(hosted.model()->fetchAllKeys()) << shopErrors();
    fakeMessages().shown.clear();
    Database admin;
    DbParams elsewhere = m_params;
    elsewhere.database = QStringLiteral("postgres");
    ASSERT_TRUE(admin.open(elsewhere));
    const auto endTheShopsBackend = [&] {
        const int backend = shop().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        ASSERT_TRUE(admin.scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {backend}).toBool());
    };
    const auto allowConnections = [&](bool allow) {
        ASSERT_TRUE(admin.exec(QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS %2")
                                   .arg(m_params.database, allow ? QStringLiteral("true") : QStringLiteral("false"))));
    };

    // Ended, the server up: read as the grid paints it, at once.
    ASSERT_NO_FATAL_FAILURE(endTheShopsBackend());
    EXPECT_EQ(m->value(500, "InvNomer").toString(), "GEN-501");
    EXPECT_FALSE(hosted.model()->value(700, "InvNomer").toString().isEmpty());
    EXPECT_FALSE(shop().lost());
    EXPECT_FALSE(m->heldBack());
    ASSERT_TRUE(drainEvents(m.get()));
    EXPECT_EQ(fakeMessages().texts(), QStringList());

    // Ended, and no connection let in: the keys the timer reads and the rows
    // the grid paints meet it.
    auto rest = open(true);   // its keys follow on the event loop
    ASSERT_FALSE(rest->keysComplete());
    ASSERT_NO_FATAL_FAILURE(allowConnections(false));
    ASSERT_NO_FATAL_FAILURE(endTheShopsBackend());
    const auto sentences = [] { return fakeMessages().texts().join('|').count(QStringLiteral("could not be reached")); };
    giveCommand([] {});
    EXPECT_FALSE(m->value(300, "InvNomer").isValid());
    EXPECT_TRUE(shop().lost());
    EXPECT_EQ(m->heldBack(), HeldRows::Cause::Lost);
    EXPECT_FALSE(m->value(900, "InvNomer").isValid());
    EXPECT_FALSE(hosted.model()->value(400, "InvNomer").isValid());
    ASSERT_TRUE(drainEvents(m.get()));
    ASSERT_TRUE(drainEvents(rest.get()));
    EXPECT_EQ(sentences(), 1) << fakeMessages().texts().join('|').toStdString();
    EXPECT_EQ(fakeMessages().shown.size(), 1) << fakeMessages().texts().join('|').toStdString();
    EXPECT_TRUE(shop().errors().isEmpty()) << shopErrors();
    // Never a list cut short: the rest of the keys is held back, not ended.
    EXPECT_FALSE(rest->keysComplete());
    EXPECT_FALSE(rest->failed());
    EXPECT_FALSE(m->failed());
    EXPECT_TRUE(shop().lost());

    // The server lets connections in again: the next command connects
    // again, the move after it reads the rows, and the lists read on by
    // themselves.
    ASSERT_NO_FATAL_FAILURE(allowConnections(true));
    giveCommand([&] { EXPECT_TRUE(shop().usable()); });
    EXPECT_TRUE(m->value(300, "InvNomer").toString().startsWith(QLatin1String("GEN-")));
    EXPECT_FALSE(shop().lost());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m->heldBack() && rest->keysComplete() && !hosted.model()->heldBack(); },
                                10 * ListModel::RetryMs + 5000));
    EXPECT_FALSE(hosted.model()->value(400, "InvNomer").toString().isEmpty());
    expectEveryRowOnce(*rest);
    EXPECT_EQ(sentences(), 1);
}

INSTANTIATE_ON_BOTH_ENGINES(ListModelTest);

// Another program holds the file, readers shut out, when the timer reads the
// rest of the keys: the list is not cut at its first screen without a word.
// The lock is said once and not kept for a later box, a jump to the end
// meets it without waiting again, and the rest comes once the file is free.
class HeldFileList : public ListModelTest {};

TEST_P(HeldFileList, TheRestOfTheKeysComesOnceTheFileIsFree)
{
    REQUIRE_TOOL("sqlite3");
    addInvoices(kGenerated);
    fakeMessages().shown.clear();
    auto m = open(true);
    ASSERT_EQ(m->rowCount(), ListModel::PageSize);
    const auto lockSentences = [] {
        return fakeMessages().texts().join('|').count(QStringLiteral("Another program is using the file"));
    };
    {
        SqliteShell::Hold other(m_params.file, QStringLiteral("BEGIN EXCLUSIVE"));
        Watchdog guard(std::chrono::seconds(60), "the keys of a list on a held file");
        const auto began = std::chrono::steady_clock::now();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m->lockedOut(); }, Database::BusyTimeoutMs + 2500));
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(Database::BusyTimeoutMs + 2500));
        EXPECT_FALSE(m->keysComplete());
        EXPECT_EQ(m->rowCount(), ListModel::PageSize);
        const auto jumped = std::chrono::steady_clock::now();
        EXPECT_FALSE(m->fetchAllKeys());
        EXPECT_LT(std::chrono::steady_clock::now() - jumped, std::chrono::milliseconds(Database::BusyTimeoutMs / 2));
        EXPECT_FALSE(m->keysComplete());
        ASSERT_TRUE(drainEvents(m.get()));
        EXPECT_EQ(lockSentences(), 1) << fakeMessages().texts().join('|').toStdString();
        EXPECT_TRUE(shop().errors().isEmpty()) << shopErrors();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return m->keysComplete(); }, 10 * ListModel::RetryMs + 5000));
    EXPECT_FALSE(m->lockedOut());
    expectEveryRowOnce(*m);
    EXPECT_EQ(lockSentences(), 1);
}

namespace {

// Runs `command` when a key reaches it.
class KeyCommand : public QObject {
public:
    explicit KeyCommand(std::function<void()> command)
        : m_command(std::move(command))
    {
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return QObject::event(e);
        m_command();
        return true;
    }

private:
    std::function<void()> m_command;
};

}

// A read no command runs (a paint's or a timer's, once the event loop has
// waited after a person's move) belongs to that move: when the move's
// command spent its one wait on the lock, the read does not wait again.
TEST_P(HeldFileList, AReadAfterAMoveWaitsOnlyWhatTheMovesCommandLeft)
{
    REQUIRE_TOOL("sqlite3");
    addInvoices(kGenerated);
    auto m = open(false);
    ASSERT_TRUE(m->fetchAllKeys()) << shopErrors();
    fakeMessages().shown.clear();
    SqliteShell::Hold other(m_params.file, QStringLiteral("BEGIN EXCLUSIVE"));
    Watchdog guard(std::chrono::seconds(60), "a move and a read after it on a held file");
    using SteadyClock = std::chrono::steady_clock;
    SteadyClock::duration commandTook{}, readTook{};
    QVariant read = QStringLiteral("not read");
    KeyCommand command([&] {
        EXPECT_FALSE(shop().query(QStringLiteral("SELECT COUNT(*) FROM Invoice")));
        shop().clearErrors();
    });
    QEventLoop loop;
    QTimer::singleShot(0, &command, [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&press);   // as the window system gives it
        const auto began = SteadyClock::now();
        QCoreApplication::instance()->notify(&command, &press);
        commandTook = SteadyClock::now() - began;
        // Once the loop has waited for the next event, the command is over.
        QTimer::singleShot(20, &command, [&] {
            const auto readBegan = SteadyClock::now();
            read = m->value(m->rowCount() - 1, "InvNomer");
            readTook = SteadyClock::now() - readBegan;
            loop.quit();
        });
    });
    loop.exec();
    EXPECT_GT(commandTook, std::chrono::milliseconds(Database::BusyTimeoutMs - 500));
    EXPECT_LT(readTook, std::chrono::milliseconds(Database::BusyTimeoutMs / 2));
    EXPECT_FALSE(read.isValid()) << read.toString().toStdString();
    EXPECT_TRUE(m->lockedOut());
}

// Two lists on one file (a list and a picker beside it): the lock one met
// is the file's, so a move in the other, during the same hold, neither
// waits for it again nor says it again; once the file is free, both lists
// have their rows.
TEST_P(HeldFileList, TwoListsMovedInOneHoldWaitOnceAndSayTheLockOnce)
{
    REQUIRE_TOOL("sqlite3");
    addInvoices(kGenerated);
    auto first = open(false);
    ASSERT_TRUE(first->fetchAllKeys()) << shopErrors();
    ListQuery byNumber(*ListKind::find("Invoice"), shop().engine());
    byNumber.setSort(1, false);
    auto second = std::make_unique<ListModel>(shop(), byNumber);
    ASSERT_TRUE(second->open(false)) << shopErrors();
    ASSERT_TRUE(second->fetchAllKeys()) << shopErrors();
    fakeMessages().shown.clear();
    const auto lockSentences = [] {
        return fakeMessages().texts().join('|').count(QStringLiteral("Another program is using the file"));
    };
    using SteadyClock = std::chrono::steady_clock;
    // A key press on the list, as the window system gives it, whose command
    // reads a row no page holds.
    const auto move = [](ListModel& m, int row) {
        SteadyClock::duration took{};
        QVariant read = QStringLiteral("not read");
        KeyCommand command([&] {
            const auto began = SteadyClock::now();
            read = m.value(row, "InvNomer");
            took = SteadyClock::now() - began;
        });
        QEventLoop loop;
        QTimer::singleShot(0, &command, [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QSpontaneKeyEvent::setSpontaneous(&press);
            QCoreApplication::instance()->notify(&command, &press);
            loop.quit();
        });
        loop.exec();
        EXPECT_FALSE(read.isValid()) << read.toString().toStdString();
        return took;
    };
    {
        SqliteShell::Hold other(m_params.file, QStringLiteral("BEGIN EXCLUSIVE"));
        Watchdog guard(std::chrono::seconds(60), "two lists moved on a held file");
        EXPECT_GT(move(*first, 700), std::chrono::milliseconds(Database::BusyTimeoutMs - 500));
        ASSERT_TRUE(drainEvents(first.get()));
        EXPECT_LT(move(*second, 700), std::chrono::milliseconds(Database::BusyTimeoutMs / 2));
        EXPECT_LT(move(*second, 900), std::chrono::milliseconds(Database::BusyTimeoutMs / 2));
        ASSERT_TRUE(drainEvents(second.get()));
        EXPECT_EQ(lockSentences(), 1) << fakeMessages().texts().join('|').toStdString();
        EXPECT_TRUE(first->lockedOut());
        EXPECT_TRUE(second->lockedOut());
        EXPECT_TRUE(shop().errors().isEmpty()) << shopErrors();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first->lockedOut() && !second->lockedOut(); },
                                10 * ListModel::RetryMs + 5000));
    EXPECT_EQ(first->value(700, "InvNomer").toString(), "GEN-301");
    EXPECT_FALSE(second->value(700, "InvNomer").toString().isEmpty());
    EXPECT_EQ(lockSentences(), 1);
}

INSTANTIATE_TEST_SUITE_P(File, HeldFileList, ::testing::Values(DbEngine::Sqlite), engineName);

// A copy of the shop this program never opened: its check reads it in full
// beside the work, and its first write waits for the verdict. Another
// program dies in the middle of a write while the list still reads its keys
// (so that program never got to write to the file itself, and leaves its
// journal for the next reader to roll back), and the check must roll that
// journal back, which needs the file to itself.
class UncheckedListTest : public ListDbTest {};

TEST_P(UncheckedListTest, AWriteWhileTheCheckMustRollBackAnotherProgramsJournalReturnsAndLosesNothing)
{
    REQUIRE_TOOL("sqlite3");
    constexpr int kMany = 20000;
    addInvoices(kMany);
    // The connection's own wait for another program's lock.
    constexpr auto kBusyTimeout = std::chrono::seconds(5);
    struct Moment {
        const char* what;
        bool checkStarted;
    };
    const Moment moments[] = {
        {"the check not started yet", false},
        {"the check waiting to roll the journal back", true},
    };
    int n = 0;
    for (const Moment& moment : moments) {
        for (const ProductWrite& write : productWrites()) {
            SCOPED_TRACE(std::string(moment.what) + ", " + write.what);
            const QString path = data.file(QStringLiteral("copy%1.sqlite").arg(++n));
            ASSERT_TRUE(QFile::copy(m_params.file, path));
            DbParams p;
            p.file = path;
            Database db;
            ASSERT_TRUE(db.open(p));
            ASSERT_TRUE(db.checkRunning());
            ListQuery q(*ListKind::find("Invoice"), DbEngine::Sqlite);
            q.setSort(6, true);
            ListModel list(db, q);
            ASSERT_TRUE(list.open());
            ASSERT_TRUE(list.fetchKeys(ListModel::KeyChunk));
            ASSERT_FALSE(list.keysComplete());
            {
                // Its cache spills into the file only once nobody reads it:
                // it waits for that a moment and writes on in memory.
                SqliteShell::UnfinishedWrite other(path, QStringLiteral("UPDATE Invoice SET KeyCode = 'other'"),
                                                   QStringLiteral("PRAGMA synchronous = OFF; PRAGMA busy_timeout = 200"));
            }
            ASSERT_TRUE(QFile::exists(path + QStringLiteral("-journal"))) << "no journal left behind";
            if (moment.checkStarted) {
                ASSERT_TRUE(drainEvents());
                for (int tries = 0; openedHere(path) < 2 && tries < 10000; ++tries)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ASSERT_GE(openedHere(path), 2) << "the check never opened the file";
            }
            ASSERT_TRUE(db.checkRunning());

            const QString code = QStringLiteral("Ours %1").arg(n);
            const auto began = std::chrono::steady_clock::now();
            {
                Watchdog guard(std::chrono::seconds(60), "a write while the check was pending");
                EXPECT_TRUE(write.run(db, code))
                    << (db.errors().isEmpty() ? QString() : db.errors().first().description).toStdString();
            }
            EXPECT_LT(std::chrono::steady_clock::now() - began, kBusyTimeout);
            EXPECT_FALSE(db.checkRunning());
            EXPECT_TRUE(db.waitForCheck());

            // The row written, the list's keys in full, none of the other
            // program's write.
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Product WHERE ProductCode = ?"), {code}).toInt(), 1);
            ASSERT_TRUE(list.fetchAllKeys());
            EXPECT_EQ(list.rowCount(), kMany + 3);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInt(), kMany + 3);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE KeyCode = 'other'")).toInt(), 0);
            ASSERT_TRUE(drainEvents());
            EXPECT_EQ(FileCheckNotices::instance().text(), QString());
            db.close();
            EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
            EXPECT_EQ(SqliteShell::integrityCheck(path), QStringLiteral("ok"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, UncheckedListTest, ::testing::Values(DbEngine::Sqlite), engineName);
