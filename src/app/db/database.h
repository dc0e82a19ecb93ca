#pragma once
#include "app/db/dbparams.h"
#include "app/db/dbquery.h"
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

class BooksFile;
class FileCheck;
class QSqlError;
class SchemaVersion;
class ServerLink;

// One error of the database provider, as ShowDbErrors lists it: the
// provider's code (SQLite's, the server's SQLSTATE) beside its words. The
// program's own words carry no number: a clerk could do nothing with one.
struct DbError {
    QString number;
    QString description;
};

// The facade over one Qt SQL connection (SQLite file or PostgreSQL server).
// Every statement takes its values as bound parameters; the provider's errors
// are collected until the next clearErrors() so ShowDbErrors can list them.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // How long an SQLite statement waits for another program's lock.
    static constexpr int BusyTimeoutMs = 5000;

    // While one lives, the statements of this connection wait for other
    // programs' locks on an SQLite file no longer than `limit` in all, the
    // wait for the file check's verdict included; one made inside another
    // waits within what the outer one has left. Each statement, a
    // transaction's begin and commit, and the opening of a file hold one of
    // a busy timeout, so none of them waits twice; and a command a person
    // gives waits once over all of them (CommandWait).
    class LockWaitBound {
    public:
        explicit LockWaitBound(Database& db, std::chrono::milliseconds limit = std::chrono::milliseconds(BusyTimeoutMs));
        ~LockWaitBound();
        LockWaitBound(const LockWaitBound&) = delete;
        LockWaitBound& operator=(const LockWaitBound&) = delete;

    private:
        Database& m_db;
    };

    // While one lives, the connection serves a command that stores what was
    // typed (a save): a server out of reach is said as nothing saved, the
    // window keeping what was typed, whatever statement met it (a save's
    // first statements read).
    class Storing {
    public:
        explicit Storing(Database& db) : m_db(db) { ++m_db.m_storing; }
        ~Storing() { --m_db.m_storing; }
        Storing(const Storing&) = delete;
        Storing& operator=(const Storing&) = delete;

    private:
        Database& m_db;
    };

    // While one lives, the statements rely on the session they run on (a
    // session lock, session settings): a loss fails every statement after it
    // and is never mended under them, so no statement of the sequence runs
    // on a new session. lost() stays true, and the connection is kept: the
    // next statement after it connects again.
    class PinnedToSession {
    public:
        explicit PinnedToSession(Database& db);
        ~PinnedToSession();
        PinnedToSession(const PinnedToSession&) = delete;
        PinnedToSession& operator=(const PinnedToSession&) = delete;

    private:
        Database& m_db;
    };

    // Which files an opening of an SQLite file takes.
    enum class Takes {
        AnyFile,
        // Only the program's books: whether the file holds them is read first
        // on a connection that cannot write, so no other file (another
        // program's database, a text, an empty file) is changed by the
        // opening, not even by SQLite's own recovery of a journal or a
        // write-ahead log. Any other file is refused in plain words. A
        // server database is refused the same way, by the tables its
        // catalogue lists, once connected and before anything is written.
        OnlyBooks,
    };
    bool open(const DbParams& params, Takes takes = Takes::AnyFile);
    void close();
    bool isOpen() const;
    // Whether statements can run now (a server connection the server or the
    // network ended is connected again first, as before any statement);
    // false, with the plain words kept as an error, when the connection is
    // not open. For a command that asks before its first statement: it says
    // these words, never a refusal of its own.
    bool usable();
    // Whether the server ended this connection (or the network failed): it
    // is connected again, silently and with the parameters it was opened
    // with, where the next statement needs it, outside a transaction. Still
    // true while that could not be done.
    bool lost() const;
    // Whether it was lost while a transaction's COMMIT was on its way: the
    // server may have kept that transaction or not. Until the next
    // transaction begins, a silent reconnect in between included.
    bool lostAtCommit() const;
    // The server's words when connecting again after a loss was refused;
    // empty when it was not (or has connected since).
    const QString& unreachable() const;
    // How long connecting again after a loss may wait for the server, at most.
    static constexpr int ReconnectTimeoutSec = 3;
    // How an open server connection finds a host gone quiet: probed after
    // that long idle, every interval, so many times; data the host does not
    // acknowledge ends it after the user timeout. A statement then ends as
    // a lost connection within ConnectionQuietBoundSec.
    static constexpr int KeepaliveIdleSec = 10;
    static constexpr int KeepaliveIntervalSec = 3;
    static constexpr int KeepaliveCount = 3;
    static constexpr int UserTimeoutMs = 10000;
    // The idle time and every probe, with a second to spare.
    static constexpr int ConnectionQuietBoundSec = KeepaliveIdleSec + KeepaliveIntervalSec * KeepaliveCount + 1;
    DbEngine engine() const { return m_params.engine; }
    bool isPostgres() const { return m_params.engine == DbEngine::Postgres; }
    const DbParams& params() const { return m_params; }
    // Runs fn with a statement of its own, made on the connection as it is
    // at this moment, and ends the statement when fn returns: for what the
    // statement cache must not serve (a mark read once at an opening, a
    // look at the engine itself). A silent reconnect replaces the
    // connection, and a statement made on the one it replaced has no driver
    // any more, so the connection is never handed out and no statement of
    // it outlives the call; every other statement goes through query() and
    // exec(), whose prepared forms are renewed with the connection.
    template <class Fn>
    auto withOwnStatement(Fn&& fn)
    {
        static_assert(!std::is_same_v<std::decay_t<std::invoke_result_t<Fn, QSqlQuery&>>, QSqlQuery>,
                      "a statement of the connection is never kept past the call");
        QSqlQuery q(handle());
        return std::forward<Fn>(fn)(q);
    }
    // Whether the last opening of an SQLite file has it read in full for
    // damage (every file but one this user's program closed cleanly and
    // nobody changed since). The check runs beside the connection from the
    // event loop's next turn on: reads go on meanwhile, the first write (or a
    // wait for the verdict) starts it if need be and waits for its verdict.
    bool checkedInFull() const { return m_checkedInFull; }
    // Whether the last opening of an SQLite file found that this program may
    // not write to the file or to its folder (where SQLite keeps its
    // journal): it is then open for reading only, and says so on the status
    // line while it stays open, rather than failing at the first save.
    bool readOnly() const { return m_readOnly; }
    bool checkRunning() const;
    // Waits for that verdict: true for a sound or trusted file (and a
    // server), false with the reason kept as an error for a damaged one,
    // which is never written to. A check that could not run (one kept from
    // the file longer than a statement waits for a lock, say) finds
    // nothing, and says why on the status line. The reads this connection
    // keeps open end first.
    bool waitForCheck();
    // Runs fn once the file is known sound: at once when it is (and on a
    // server), else in the event loop when the check ends with that verdict.
    // Dropped on damage or when the connection closes first. For a write
    // nobody waits for, which must neither hold up the first screen nor
    // reach a damaged file.
    void whenSound(std::function<void()> fn);
    // Runs now what whenSound still holds, waiting for the verdict: for a
    // window about to read rows those writes change, so its own save does
    // not take them for another user's.
    void runWhenSoundNow();

    // Runs one statement; false (and the error kept) on failure.
    bool exec(const QString& sql, const QVariantList& binds = {});
    // Runs a SELECT; empty (and the error kept) on failure. Statements with
    // the same SQL reuse one prepared form while it is not in use, and while
    // the tables and views it reads keep their shape: another program may
    // change them meanwhile.
    DbQuery query(const QString& sql, const QVariantList& binds = {}, bool forwardOnly = true);
    // First column of the first row, or the fallback when there is no row or on failure.
    QVariant scalar(const QString& sql, const QVariantList& binds = {}, const QVariant& fallback = {});
    // Runs an INSERT and gives the generated key of the new row (both engines
    // accept "RETURNING"); an invalid QVariant on failure.
    QVariant insertReturningKey(const QString& insertSql, const QVariantList& binds,
                                const QString& keyColumn);

    // Nested begin/commit count levels; only the outermost pair reaches the
    // server. A rollback at any level rolls the whole transaction back.
    bool begin();
    bool commit();
    void rollback();
    bool inTransaction() const { return m_depth > 0; }
    // Runs fn once the outermost transaction has committed (at once when no
    // transaction is open); dropped when that transaction rolls back. Lets a
    // writer inside a larger save settle its state only when the data is kept.
    void afterCommit(std::function<void()> fn);
    // Runs fn when the outermost transaction rolls back instead (latest
    // first); dropped when it commits. Lets a writer undo what it changed in
    // memory for data that was never kept. Outside a transaction: dropped.
    void afterRollback(std::function<void()> fn);
    // Holds a statement that failed (or is let go) inside a transaction until
    // the transaction ends: PostgreSQL refuses to free its prepared form in a
    // failed transaction, and one freed too early stays on the session for
    // good. Outside a transaction the statement is simply dropped.
    void keepFailed(QSqlQuery&& q);
    // What was read of the schema (the form a file was made in, say), kept
    // for this opening until the schema changes: by this connection, or on a
    // file by another program, as the next statement finds. Invalid when
    // not kept.
    QVariant schemaFact(const QString& name) const { return m_schemaFacts.value(name); }
    void keepSchemaFact(const QString& name, const QVariant& value) { m_schemaFacts.insert(name, value); }
    // How many prepared statements wait in the cache for their next run.
    int cachedStatements() const { return static_cast<int>(m_statements.size()); }

    // The connections made on the calling thread, and whether one keeps reads
    // open across turns of the event loop: for checks that none holds a read
    // where it must not.
    static std::vector<const Database*> ofThisThread();
    bool keepsOpenReads() const { return !m_openReads.empty(); }

    // Changes whenever the connection closes or is replaced, a silent
    // reconnect after a loss included: a sequence that relies on its
    // session tells by it that the session it began on is gone.
    quint64 generation() const { return m_generation; }

    // Expires when this object is destroyed, for holders that may outlive it.
    std::weak_ptr<int> lifetime() const { return m_lifetime; }

    const QList<DbError>& errors() const { return m_errors; }
    // Whether an error is SQLite's for another program's lock that outlasted
    // the wait (busy or locked, extended codes too). Such an error, and a
    // write refused on a file opened read-only, is kept in plain words with
    // SQLite's beside them; so is a server's refusal of a right, with the
    // server's.
    bool lockedOut(const QString& errorNumber) const;
    // The first such lock among the errors kept since there were
    // errorsBefore, taken with every error kept after errorsBefore: for
    // whoever says the lock once itself, so no later box repeats it.
    // Nothing (and the errors stay) when none of them is a lock.
    std::optional<DbError> takeLockedOut(qsizetype errorsBefore);
    void clearErrors() { m_errors.clear(); }
    // Drops the errors kept after the first `count` (what one step added).
    void keepFirstErrors(qsizetype count);
    void addError(const QSqlError& error);
    void addError(const QString& number, const QString& description);

    // Case-insensitive comparisons (codes, numbers and names compare without
    // regard to case on both engines).
    // The column equal to one value, served by the column's index on both
    // engines; the bound values are appended to `binds` in placeholder order.
    QString ciEquals(const QString& column, const QString& value, QVariantList& binds) const;
    // SQL with one '?' placeholder, bound to a LIKE pattern.
    QString ciLike(const QString& column) const;
    // The user's text as a LIKE pattern matching it literally, with the given
    // wildcards around it ("%" for contains).
    static QString likePattern(const QString& text, const QString& prefix, const QString& suffix);

    // A value as it is bound: dates as ISO text on SQLite, date-times as
    // "yyyy-MM-dd HH:mm:ss" on both engines, yes/no as 0/1, doubles rounded to
    // four places (the precision money columns keep).
    QVariant toBindValue(const QVariant& value) const;
    // A figure bound as it was read, never rounded: to find a row again by
    // a figure another program may have stored with more places.
    static QVariant asRead(double value) { return QVariant::fromValue(AsRead{value}); }
    static double round4(double v);

private:
    friend class DbQuery;
    friend class ServerLink;
    struct AsRead {
        double value = 0;
    };
    QSqlDatabase handle() const;
    struct CachedStatement {
        QSqlQuery query;
        quint64 lastUse = 0;
        quint64 ranAt = 0;   // m_epoch at its last run
        bool givesRows = false;
    };
    // A prepared statement for the SQL, new or from the cache; binds set.
    std::optional<QSqlQuery> prepared(const QString& sql, const QVariantList& binds, bool forwardOnly);
    void bind(QSqlQuery& q, const QVariantList& binds) const;
    std::optional<QSqlQuery> statement(const QString& key, const QString& sql, const QVariantList& binds,
                                       bool forwardOnly);
    DbQuery runCached(const QString& sql, const QVariantList& binds, bool forwardOnly);
    // Runs the statement without the cache (schema changes, one-off statements).
    DbQuery runOnce(const QString& sql, const QVariantList& binds, bool forwardOnly);
    void giveBack(const QString& key, quint64 generation, quint64 ranAt, QSqlQuery&& q);
    // The reads left open across turns of the event loop (DbQuery::endBeforeWrites),
    // each with what ends it; ended all where that function says.
    quint64 keepOpenRead(std::function<void()> end);
    void forgetOpenRead(quint64 id);
    void endOpenReads();
    // Those of every connection, before the program waits on a person.
    static void endEveryOpenRead();
    void clearStatements();
    void rolledBack();
    bool prepareSqlite();
    // The verdict of the check, waited for; true when nothing was checked.
    bool soundFile();
    // The same with the reads this connection keeps open ended first.
    bool takeVerdict();
    // Whether the file closes as one that may be trusted without a check.
    bool closesClean() const;
    QString damageMessage(const char* outcome) const;
    // SQLite's authorizer while a check runs: any statement that would
    // write or lock the file waits for the verdict, and is refused on damage.
    static int authorize(void* self, int action, const char* arg1, const char* arg2, const char* database,
                         const char* trigger);
    // SQLite's busy handler: waits within the lock wait left.
    static int waitForLock(void* self, int count);
    std::chrono::nanoseconds lockWaitLeft() const;
    // What the running command may still wait for locks, over all its
    // statements (one busy timeout when no command runs).
    static std::chrono::nanoseconds commandWaitLeft();
    // Another wait for a lock (the check's, while its verdict was waited for).
    void spentOnLocks(std::chrono::nanoseconds waited);
    // Another program's lock that outlasted the opening's wait, in plain words.
    void explainLockedFile();
    // Whether the file of m_params (`empty`: of no bytes) holds the
    // program's books and can be opened as they are (`readOnly`: by a
    // connection that cannot write): false, with the reason kept as an
    // error, for any other file, and where its tables could not be read
    // (another program's lock, damage) or the books' unfinished save cannot
    // be undone.
    bool takesOnlyBooks(const BooksFile& file, bool empty, bool readOnly);
    // SQLite's words of a failed statement as the clerk reads them.
    QString inPlainWords(int code, const QString& sqliteWords) const;
    // A server's refusal of a right (which login may not read or change
    // what, that nothing was saved, who can give the right), with the
    // server's words beside it; empty for any other failure.
    QString refusalInPlainWords(const QString& sqlState, const QString& serverWords,
                                const QString& statement) const;
    // A failed statement's error, in plain words where there are some.
    void addError(const QSqlError& error, const QString& statement);
    bool beginOnServer();
    bool commitOnServer();
    // Whether a failed statement's error says the server or the network
    // ended the connection; marks it lost then.
    bool foundLost(const QString& sqlState);
    bool execOnce(const QString& sql);
    DbQuery queryOnce(const QString& sql, const QVariantList& binds, bool forwardOnly);
    // Opens the QSqlDatabase of m_params, waiting for a server at most
    // connectTimeoutSec.
    bool connectHandle(int connectTimeoutSec, Takes takes = Takes::AnyFile);
    void rollbackOnServer();

    QString m_name;
    DbParams m_params;
    // Lost, connected again, refused: the server connection's link.
    std::unique_ptr<ServerLink> m_link;
    int m_storing = 0;          // Storing scopes living
    bool m_committing = false;
    QList<DbError> m_errors;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    // The command turn a transaction was last committed in; none once
    // another begins.
    std::optional<unsigned long long> m_storedInTurn;
    std::vector<std::function<void()>> m_afterCommit;
    std::vector<std::function<void()>> m_afterRollback;
    std::vector<QSqlQuery> m_failedStatements;
    std::unordered_map<QString, CachedStatement> m_statements;
    QHash<QString, QVariant> m_schemaFacts;
    std::map<quint64, std::function<void()>> m_openReads;
    quint64 m_openReadIds = 0;
    quint64 m_uses = 0;
    // Counts the cache's emptyings and PostgreSQL's transactions: a statement
    // last run before the latest emptying is stale, and inside a transaction
    // on the server one that gives rows runs only once it ran in it (its
    // tables are locked from then on, so nobody changes them).
    quint64 m_epoch = 0;
    quint64 m_clearedAt = 0;
    quint64 m_transactionAt = 0;
    std::unique_ptr<SchemaVersion> m_schema;   // SQLite's
    // Counts openings and closings: a statement given back from an earlier
    // connection is dropped.
    quint64 m_generation = 0;
    bool m_checkedInFull = false;
    bool m_readOnly = false;
    // The status line's word on a read-only file, while it is open.
    quint64 m_readOnlyNotice = 0;
    std::unique_ptr<FileCheck> m_check;
    bool m_verdictTaken = false;
    // While a statement is prepared, and whether it waits for the verdict.
    bool m_preparing = false;
    bool m_verdictDue = false;
    std::vector<std::function<void()>> m_whenSound;
    QString m_damage;   // what the check found, once it found damage
    // The lock waits of the outermost LockWaitBound, and where each bound
    // living ends in those terms (inner ones last). Without one each step
    // of a statement waits on its own, from what a verdict's wait left.
    std::chrono::nanoseconds m_lockWaited{0};
    std::vector<std::chrono::nanoseconds> m_lockWaitEnds;
    bool m_lockWaitCarried = false;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

// Begins on construction, rolls back on destruction unless commit() ran.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool started() const { return m_started; }
    bool commit();

private:
    Database& m_db;
    bool m_started = false;
    bool m_done = false;
};
