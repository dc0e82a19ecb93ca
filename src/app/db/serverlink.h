#pragma once
#include <QString>
#include <QStringView>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Database;

// The link of one server connection to its server: whether the server or the
// network ended it, connecting it again in place (silently, with the
// parameters it was opened with), the memory of a server that did not let
// it connect, the one retry of a statement that cannot have written, and the
// plain words for all of these. A loss is mended where a statement needs the
// connection, outside a transaction only, and never while statements rely
// on their session (Database::PinnedToSession).
class ServerLink {
public:
    // What a statement would do, as its text tells: a plain read, or what may
    // change something (a write, a row lock, a sequence, a session lock or
    // setting); Either where nobody knows.
    enum class Meant { Read, Change, Either };

    // After a refused connect, how long the reads of what is shown as a
    // person moves (a list's rows read as it paints or scrolls, a preview's
    // later pages) wait before they may try to connect again: a silent
    // server costs each try a connect's whole wait. A command a person gives
    // tries at once, its reads of rows included.
    static std::chrono::milliseconds movesWaitAfterRefusal;

    explicit ServerLink(Database& db);
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // A new opening: nothing lost, nothing refused.
    void reset();
    bool lost() const { return m_lost; }
    bool lostAtCommit() const { return m_lostAtCommit; }
    const QString& unreachable() const { return m_unreachable; }
    // Whether a failed statement's error says the server or the network
    // ended the connection (`committing`: while a COMMIT was on its way);
    // marks it lost then.
    bool foundLost(const QString& sqlState, bool committing);
    // A transaction begins: what a cut COMMIT left unknown has been looked at.
    void beganTransaction() { m_lostAtCommit = false; }
    // While more than zero, statements rely on their session: a loss is never
    // mended under them.
    void pin(int by) { m_pinned += by; }

    // Connects a lost connection again, in place and silently, outside a
    // transaction. Not again for the command whose connect the server
    // refused, not twice for one statement, and for a read of what is shown
    // not until movesWaitAfterRefusal has passed since the last refused try.
    // The errors kept so far stay. True when it is open again.
    bool reconnect();
    // Runs a statement; when it is a plain read (by its text, meantBy) that
    // met a loss, and connecting again mends the loss, its errors are dropped
    // and it runs once more. Never when the statement tried to connect
    // itself: one statement waits for one connect at most.
    bool runRetryingRead(const QString& sql, const std::function<bool()>& run);
    // The same for a transaction's BEGIN, which writes nothing either.
    bool runRetryingBegin(const std::function<bool()>& run);
    // A statement refused on a connection that is not open: in plain words
    // when it was lost, as what `meant` was not done.
    void notOpen(Meant meant = Meant::Either);

    // What a statement refused for a lost connection would have done.
    static Meant meantBy(const QString& sql);
    // Whether the statement only reads rows: one SELECT, WITH, VALUES, SHOW or
    // TABLE that neither writes (a data-modifying WITH, SELECT ... INTO) nor
    // locks rows (FOR UPDATE, FOR SHARE and their kin), whatever blanks and
    // comments lie between its words, and no second statement after it.
    static bool onlyReads(QStringView sql);
    QString lostInPlainWords() const;
    QString unreachableInPlainWords(Meant meant) const;

private:
    bool runRetrying(bool retriable, Meant meant, const std::function<bool()>& run);
    // Drops the errors a statement met since errorsBefore and connects again:
    // true when open again; else the statement's errors are the words for
    // the server out of reach (or for the loss).
    bool reconnectAfterLoss(qsizetype errorsBefore, Meant meant);
    bool mayTryNow(const std::weak_ptr<const void>& command) const;

    Database& m_db;
    bool m_lost = false;
    bool m_lostAtCommit = false;
    // The server's words when connecting again was refused, the command they
    // were met in (which does not try again) and when; empty when none was.
    QString m_unreachable;
    std::weak_ptr<const void> m_refusedFor;
    std::optional<std::chrono::steady_clock::time_point> m_refusedAt;
    bool m_reconnecting = false;
    bool m_rerunning = false;   // a statement run again after a mended loss
    int m_pinned = 0;
    // Counts the connects tried: a statement that tried one tries no other.
    unsigned long long m_tries = 0;
};
