#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class Database;
struct DbParams;
class DatabaseViews;
struct DbError;

// Brings a database up to the program's version on every connect: adds the
// Company row when there is none, re-creates the views that the stored
// version or a probe says are missing or outdated, on a server makes the
// picture table when it is missing, and stores the version.
// A current database is only read: no lock, no write. Otherwise all of it is
// one transaction, taken by one client at a time: a failure leaves the
// database as it was, and the next connect tries again; one the login has no
// right to make says which change the database's owner must connect to make.
// The picture table and the version are no change the books need: a login
// the server refuses them (a desk connecting before the owner) goes on
// without them, each undone alone and logged, and the owner's connect makes
// them. A lost connection is never taken for such a refusal.
// On a server the indexes change after it, one client at a time: built
// beside their tables' readers and writers, then swapped in, within
// IndexWorkMs in all. On a file they change in one transaction of their
// own, waiting for other programs' locks IndexWorkMs at most. They only
// make the lists quicker: whatever the server or the file refuses leaves
// the rest to a later connect, which goes on from what was built, and the
// connect goes on; a connection to a server lost meanwhile fails it.
class DatabaseUpgrade {
public:
    static constexpr int Major = 1;
    static constexpr int Minor = 7;
    static constexpr int Revision = 5;
    static QString versionText();
    // How long a connect spends in all on its index changes, the builds and
    // every wait of theirs (for locks, other clients' writes and snapshots)
    // included: no statement starts past it, and a statement's waits each
    // end at what was left when it began. Only the last build runs beyond
    // it, by its own work and those waits.
    static constexpr int IndexWorkMs = 2000;
    // How long a step that locks a table against its readers (a small
    // table's changes, a swap) waits for that lock: every other desk's reads
    // and saves of the table queue behind it meanwhile. A table another
    // client holds longer is left to a later connect.
    static constexpr int LockWaitMs = 200;
    // How often a table another client held is tried again, after the
    // others: each try holds up every desk that reads or saves it meanwhile,
    // so a few at most, never for the whole bound.
    static constexpr int HeldTableRetries = 2;
    // A server's table smaller than this on disk has its indexes changed in
    // one short plain transaction, which builds them while its readers and
    // writers wait (about 10 ms per index at the most) and waits for no
    // other client's snapshot; a larger one's are built concurrently.
    // Tests set 0 to have every table's built concurrently.
    static inline qint64 SmallTableBytes = 2 * 1024 * 1024;

    // The mail client's first account, the default mail server and sender
    // address of the company; nothing where the account holds no value.
    struct MailDefaults {
        std::optional<QString> server;
        std::optional<QString> email;
        bool any() const { return server || email; }
    };
    static MailDefaults mailDefaults();

    struct Version {
        int major = 1;
        int minor = 0;
        int revision = 0;
    };
    // The stored version text as the upgrade reads it: "b.c.r"; a text
    // without points (a blank one too) is 1.0.0, one point only gives 1.0.0's
    // minor and revision; a part that is no number counts as 0.
    static Version parseVersion(const QString& text);
    // The views a database of that version needs re-created, before probes.
    static QStringList outdatedViews(const Version& v);

    // Brings an SQLite file indexed by an earlier version (under another
    // NOCASE than SQLite's own) to the built-in order, once, and marks it;
    // true at once for a current file or a server. False with the provider's
    // errors kept. Every opening of a file runs it (Database::open).
    static bool reindexByBuiltInNocase(Database& db);
    // Marks an SQLite file's indexes as following SQLite's built-in NOCASE
    // (a new file's, made by this version); true at once on a server.
    static bool markBuiltInNocase(Database& db);
    // Nothing, with SQLite's error kept, when another program's lock kept
    // the file's mark from being read: that says nothing of its order.
    // False for a file that holds no books of this program (holdsBooks).
    static std::optional<bool> needsNocaseReindex(Database& db);
    // Whether an SQLite file or a server database holds this program's
    // books, by its tables (on a server those its catalogue lists): what is
    // checked before anything is written to it. False for any other file or
    // database (another program's, an empty one, a file that is no database
    // at all); nothing, with the error kept, when its tables could not be
    // read (another program's lock, damage, a server out of reach).
    static std::optional<bool> holdsBooks(Database& db);
    // Whether a file with these tables (their names in lower case, as this
    // statement reads them) holds this program's books.
    static bool isBooks(const QStringList& tables);
    static constexpr const char* TableNamesSql = "SELECT lower(name) FROM sqlite_master WHERE type = 'table'";
    // Why a file that holds no books of this program was refused.
    static QString notBooks(const QString& file, bool empty);
    // The same of a server database.
    static QString notBooksOnServer(const DbParams& server);
    // Why a file of an earlier version this program may not write (the file
    // or its folder) cannot be opened, and what to do.
    static QString earlierVersionReadOnly(const QString& file);

    // Runs before each statement of the server's index changes (lets tests
    // end the connection between two of them).
    static std::function<void()> beforeIndexStatement;

    // The connection's login and the owner of the program's tables, as the
    // server names them; empty on a file or when they could not be read.
    struct Logins {
        QString login;
        QString owner;
    };
    static Logins logins(Database& db);

    DatabaseUpgrade(Database& db, DatabaseViews& views);
    // False with the provider's errors kept on the connection.
    bool run();

private:
    struct CompanyVersion {
        bool hasRow = false;
        QVariant key;
        QString stored;   // the version text, trimmed
    };
    std::optional<CompanyVersion> readCompany();
    // The views the version and the probes for newer views ask for.
    QStringList outdatedFor(const Version& version);
    struct Work {
        bool upgrade = false;   // the one transaction
        bool indexes = false;   // the index changes after it
    };
    // What the database needs; reads only. Nothing on a provider failure
    // (errors kept).
    std::optional<Work> toDo();
    bool upgradeInOneTransaction();
    // The transaction's steps; `change` names the one under way, for the
    // message when the server refuses it.
    bool upgradeSteps(QString& change);
    // Runs a step only the pictures or the version need under a savepoint
    // (on a server): when the server refuses it to the login, it alone is
    // undone, one line logged, and the upgrade goes on. Any other failure
    // fails the upgrade (errors kept).
    bool optionalStep(const QString& change, const std::function<bool()>& step);
    // Puts the message for a change the login has no right to make in place
    // of the server's errors (which go to the log).
    void explainRefusal(const QString& change);
    // The server's index changes within their bound; what it refuses or
    // has no time for goes to the log and is left to a later connect. False
    // when the connection was lost on the way (errors kept).
    bool changeIndexesOnServer();
    // The same on a file, where nothing is lost: always true.
    bool changeIndexesOfFile();
    // Logs why the index changes stopped: `stopped`, and the failures.
    static void logIndexesLeft(QString stopped, const QList<DbError>& failures);
    // Makes clients that connect at the same time upgrade one after another.
    bool lockAgainstOtherClients();

    Database& m_db;
    DatabaseViews& m_views;
};
