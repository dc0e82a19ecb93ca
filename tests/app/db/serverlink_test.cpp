#include "app/db/commandwait.h"
#include "app/db/database.h"
#include "app/db/serverlink.h"
#include "givencommand.h"
#include "pgcutproxy.h"
#include "testenv.h"
#include <QElapsedTimer>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

// The data layer's link to a server that ends the connection, or stops
// answering: which statements run again after a loss (a plain read, never
// one that may have written), and how long a connect may wait. The program
// reaches the server through a proxy of the tests, which cuts a connection
// at a statement after the server got it, and can fall silent.
namespace {

using Meant = ServerLink::Meant;

// Statements as the read test takes them: a plain read runs again after a
// loss, anything that may change something never does.
TEST(ServerLinkReadTest, OnlyAPlainReadCountsAsARead)
{
    const struct {
        const char* sql;
        Meant meant;
    } cases[] = {
        {"SELECT Name FROM Customer WHERE Key = ?", Meant::Read},
        {"  /* a note; with a semicolon */ select 1;", Meant::Read},
        {"-- FOR UPDATE\nWITH a AS (SELECT 1 AS k) SELECT k FROM a", Meant::Read},
        {"SELECT 'INSERT; FOR UPDATE', \"Update\" FROM t", Meant::Read},
        {"SELECT LastUpdate, Into_Date FROM t", Meant::Read},
        {"VALUES (1)", Meant::Read},
        {"SHOW jit", Meant::Read},
        {"WITH n AS (INSERT INTO t (v) VALUES (1) RETURNING k) SELECT k FROM n", Meant::Change},
        {"WITH d AS (DELETE FROM t RETURNING k) SELECT count(*) FROM d", Meant::Change},
        {"WITH u AS (UPDATE t SET v = 2 RETURNING k) SELECT k FROM u", Meant::Change},
        {"SELECT v INTO t2 FROM t", Meant::Change},
        {"SELECT k FROM t FOR UPDATE", Meant::Change},
        {"SELECT k FROM t FOR\nUPDATE", Meant::Change},
        {"SELECT k FROM t for  no\tkey\nupdate", Meant::Change},
        {"SELECT k FROM t FOR SHARE", Meant::Change},
        {"SELECT k FROM t FOR KEY\r\nSHARE", Meant::Change},
        {"SELECT 1; DELETE FROM t", Meant::Change},
        {"SELECT 1;SELECT 2", Meant::Change},
        {"SELECT nextval('t_k_seq')", Meant::Change},
        {"SELECT pg_try_advisory_lock(1)", Meant::Change},
        {"SELECT pg_advisory_xact_lock(1)", Meant::Change},
        {"SELECT set_config('lock_timeout', '1', false)", Meant::Change},
        {"INSERT INTO t (v) VALUES (1)", Meant::Change},
        {"BEGIN", Meant::Change},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerLink::meantBy(QString::fromLatin1(c.sql)), c.meant) << c.sql;
}

class ServerLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_PG();
        books = PgTestServer::createDatabase(QStringLiteral("zlink"));
        ASSERT_TRUE(admin.open(books));
        ASSERT_TRUE(admin.exec(QStringLiteral("CREATE TABLE t (k serial PRIMARY KEY, v text)")));
        ASSERT_TRUE(admin.exec(QStringLiteral("INSERT INTO t (v) VALUES ('first')")));
        proxy = std::make_unique<PgCutProxy>(books.host, books.port);
        ASSERT_NE(proxy->port(), 0);
        ASSERT_TRUE(db.open(proxy->through(books))) << db.errors().value(0).description.toStdString();
    }
    void TearDown() override
    {
        db.close();
        proxy.reset();
    }

    // The rows the server holds of that value, once the backend of the cut
    // connection has run what it got and ended.
    int rows(const QString& v)
    {
        QElapsedTimer waited;
        waited.start();
        while (admin.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ? AND "
                                           "pid <> pg_backend_pid() AND backend_type = 'client backend'"),
                            {books.database})
                       .toInt()
                   > 0
               && waited.elapsed() < 10000)
            QThread::msleep(10);
        return admin.scalar(QStringLiteral("SELECT count(*) FROM t WHERE v = ?"), {v}).toInt();
    }

    DbParams books;
    Database admin;
    std::unique_ptr<PgCutProxy> proxy;
    Database db;
};

// The proxy cuts the connection once the server has the statement, before
// its answer comes back: the server ran it. A plain read then runs once more
// on a new connection and gives its rows; a statement that may have changed
// something is never run again (the server got it once), and fails with the
// loss's plain words. After it, the connection is mended for the next one.
TEST_F(ServerLinkTest, AStatementThatMayHaveWrittenIsNeverRunAgainAfterALoss)
{
    const struct {
        const char* sql;
        bool rows;            // run as a query that gives rows, else as exec
        const char* written;  // the row it writes, if any
    } cases[] = {
        {"INSERT INTO t (v) VALUES ('plain')", false, "plain"},
        {"INSERT INTO t (v) VALUES (?)", true, "bound"},
        {"WITH n AS (INSERT INTO t (v) VALUES ('with') RETURNING k) SELECT k FROM n", true, "with"},
        {"WITH n AS (INSERT INTO t (v) VALUES ('withexec') RETURNING k) SELECT k FROM n", false, "withexec"},
        {"SELECT 1; INSERT INTO t (v) VALUES ('two')", false, "two"},
        {"SELECT v INTO t_copy FROM t", false, nullptr},
        {"SELECT k FROM t FOR UPDATE", true, nullptr},
        {"SELECT k FROM t FOR\nUPDATE", true, nullptr},
        {"SELECT k FROM t FOR NO KEY UPDATE", true, nullptr},
        {"SELECT k FROM t FOR SHARE", true, nullptr},
        {"SELECT k FROM t FOR KEY SHARE", true, nullptr},
        {"SELECT nextval('t_k_seq')", true, nullptr},
        {"SELECT pg_try_advisory_lock(41)", true, nullptr},
        {"SELECT set_config('application_name', 'cut', false)", true, nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Told apart on the wire by a comment of their own.
        const std::string mark = "/* form " + std::to_string(++n) + " */";
        const QString sql = QString::fromLatin1(c.sql) + QLatin1Char(' ') + QString::fromStdString(mark);
        proxy->cutAtNext(PgCutProxy::Cut::AfterCommit,
                         [mark](const std::string& statement) { return statement.find(mark) != std::string::npos; });
        const int cutsBefore = proxy->cuts();
        db.clearErrors();
        const QVariantList binds = QString::fromLatin1(c.sql).contains(QLatin1Char('?'))
            ? QVariantList{QString::fromLatin1(c.written)}
            : QVariantList{};
        const bool ran = c.rows ? db.query(sql, binds).has_value() : db.exec(sql, binds);
        EXPECT_FALSE(ran);
        EXPECT_EQ(proxy->cuts(), cutsBefore + 1);
        EXPECT_EQ(proxy->sent(mark), 1) << "run again after the loss";
        ASSERT_EQ(db.errors().size(), 1);
        EXPECT_TRUE(db.errors()[0].description.startsWith(QLatin1String("The connection to the server was lost")))
            << db.errors()[0].description.toStdString();
        if (c.written) {
            EXPECT_EQ(rows(QString::fromLatin1(c.written)), 1);
        }
        // The next statement connects again.
        db.clearErrors();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM t WHERE v = 'first'")).toInt(), 1);
        EXPECT_FALSE(db.lost());
    }

    // A plain read the same cut meets runs once more, and gives its rows.
    const std::string mark = "/* the read */";
    proxy->cutAtNext(PgCutProxy::Cut::AfterCommit,
                     [mark](const std::string& statement) { return statement.find(mark) != std::string::npos; });
    db.clearErrors();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT v FROM t WHERE k = 1 ") + QString::fromStdString(mark)).toString(),
              QStringLiteral("first"))
        << db.errors().value(0).description.toStdString();
    EXPECT_EQ(proxy->sent(mark), 2);
    EXPECT_TRUE(db.errors().isEmpty());
}

// Inside a transaction nothing runs again, a read neither: the statements
// after it would run on a new session outside the transaction, each kept on
// its own. The transaction fails whole.
TEST_F(ServerLinkTest, AReadInsideATransactionThatMeetsALossFailsTheTransactionWhole)
{
    const std::string mark = "/* inside */";
    proxy->cutAtNext(PgCutProxy::Cut::AfterCommit,
                     [mark](const std::string& statement) { return statement.find(mark) != std::string::npos; });
    bool ok = false;
    {
        Transaction t(db);
        ASSERT_TRUE(t.started());
        ok = db.exec(QStringLiteral("INSERT INTO t (v) VALUES ('before')"));
        ok = db.query(QStringLiteral("SELECT k FROM t ") + QString::fromStdString(mark)).has_value() && ok;
        ok = db.exec(QStringLiteral("INSERT INTO t (v) VALUES ('after')")) && ok;
        ok = t.commit() && ok;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(proxy->sent(mark), 1);
    EXPECT_EQ(rows(QStringLiteral("before")), 0);
    EXPECT_EQ(rows(QStringLiteral("after")), 0);
}

// Silent, the server takes the connect and never answers: connecting again
// waits the reconnect's own short bound, never the opening's, and a
// statement waits for one connect at most, even one no command began.
TEST_F(ServerLinkTest, OnASilentServerAStatementWaitsOneShortConnectAtMost)
{
    DbParams slow = proxy->through(books);
    slow.connectTimeoutSec = 10;
    db.close();
    ASSERT_TRUE(db.open(slow));
    proxy->setServerSilent(true);
    // Met by a statement no command began, then known lost when the next
    // begins, then in a command.
    for (const bool inCommand : {false, false, true}) {
        SCOPED_TRACE(inCommand ? "in a command" : db.lost() ? "outside any command, known lost" : "outside any command");
        db.clearErrors();
        const int before = proxy->unanswered();
        QElapsedTimer waited;
        waited.start();
        QVariant read;
        const auto statement = [&] { read = db.scalar(QStringLiteral("SELECT count(*) FROM t")); };
        if (inCommand)
            giveCommand(statement);
        else
            statement();
        const qint64 ms = waited.elapsed();
        EXPECT_FALSE(read.isValid());
        EXPECT_TRUE(db.lost());
        EXPECT_EQ(proxy->unanswered() - before, 1);
        EXPECT_GE(ms, Database::ReconnectTimeoutSec * 1000 - 500);
        EXPECT_LT(ms, Database::ReconnectTimeoutSec * 1000 + 1500);
        ASSERT_EQ(db.errors().size(), 1);
        EXPECT_TRUE(db.errors()[0].description.contains(QLatin1String("could not be reached")))
            << db.errors()[0].description.toStdString();
    }
    proxy->setServerSilent(false);
    db.clearErrors();
    giveCommand([&] { EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1); });
    EXPECT_FALSE(db.lost());
}

// Brings the loopback of the calling thread's network up or down.
bool setLoopback(bool up)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (ok) {
        request.ifr_flags = up ? short(request.ifr_flags | IFF_UP | IFF_RUNNING) : short(request.ifr_flags & ~IFF_UP);
        ok = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    ::close(fd);
    return ok;
}

// An open connection whose host falls silent (switched off, its network
// gone): no answer, no acknowledgement, no refusal. Made real by a network
// of the test's own (its loopback taken down) between the program and the
// proxy, which reaches the server by its socket. The statement sent then
// ends as a lost connection within the bound the program states, where the
// system alone would wait a quarter of an hour.
TEST(ServerLinkQuietHost, AStatementOnAConnectionWhoseHostFallsSilentEndsAsALossWithinTheBound)
{
    REQUIRE_PG();
    const DbParams server = PgTestServer::adminParams();
    struct Outcome {
        bool own = false;   // a network of its own could be made
        bool opened = false;
        bool failed = false;
        bool lost = false;
        QString words;
        qint64 ms = 0;
    };
    std::promise<int> network;   // the thread's network, kept open
    std::future<int> networkMade = network.get_future();
    std::packaged_task<Outcome()> task([&server, &network] {
        Outcome out;
        out.own = ::unshare(CLONE_NEWNET) == 0 && setLoopback(true);
        network.set_value(out.own ? ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC) : -1);
        if (!out.own)
            return out;
        PgCutProxy proxy(server.host, server.port);
        Database db;
        out.opened = proxy.port() != 0 && db.open(proxy.through(server)) && db.scalar(QStringLiteral("SELECT 1")).toInt() == 1;
        if (!out.opened)
            return out;
        setLoopback(false);
        QElapsedTimer waited;
        waited.start();
        out.failed = !db.scalar(QStringLiteral("SELECT 2")).isValid();
        out.ms = waited.elapsed();
        out.lost = db.lost();
        out.words = db.errors().value(0).description;
        db.close();
        return out;
    });
    std::future<Outcome> done = task.get_future();
    std::thread worker(std::move(task));
    const int netns = networkMade.get();
    // Past the bound the host answers again, so a statement that would wait
    // for the system's own timeout ends, and the test with it.
    const auto bound = std::chrono::seconds(Database::ConnectionQuietBoundSec);
    if (done.wait_for(bound + std::chrono::seconds(3)) != std::future_status::ready && netns >= 0) {
        std::thread([netns] {
            if (::setns(netns, CLONE_NEWNET) == 0)
                setLoopback(true);
        }).join();
    }
    worker.join();
    if (netns >= 0)
        ::close(netns);
    const Outcome out = done.get();
    if (!out.own)
        GTEST_SKIP() << "a network of the test's own needs CAP_SYS_ADMIN";
    ASSERT_TRUE(out.opened);
    EXPECT_TRUE(out.failed);
    EXPECT_TRUE(out.lost);
    EXPECT_TRUE(out.words.startsWith(QLatin1String("The connection to the server was lost"))
                || out.words.contains(QLatin1String("could not be reached")))
        << out.words.toStdString();
    EXPECT_LT(out.ms, std::chrono::milliseconds(bound).count());
}

}
