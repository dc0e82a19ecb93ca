#pragma once
#include "app/db/dbparams.h"
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A TCP proxy on the loopback between the program and a PostgreSQL server:
// it forwards the bytes of each connection both ways, and, when told, cuts
// a connection at the next COMMIT its client sends. Cut before the COMMIT,
// the server never gets it (and rolls the transaction back); cut after it,
// the server gets the COMMIT whole and keeps the transaction, but its reply
// never reaches the client. Either way both sides see the connection end,
// as when a network fails. It cuts so at any statement it is told of too.
// It stands for a stopped server (which refuses every connection) and for
// one switched off or cut off by the network (which never answers). It runs
// on a thread of its own, so a client that waits for the server inside a
// call is served meanwhile. The server may be named by its socket's folder.
class PgCutProxy {
public:
    enum class Cut { BeforeCommit, AfterCommit };

    // Listens on a free port of 127.0.0.1 and forwards to the server there.
    PgCutProxy(const QString& serverHost, int serverPort);
    ~PgCutProxy();
    PgCutProxy(const PgCutProxy&) = delete;
    PgCutProxy& operator=(const PgCutProxy&) = delete;

    // 0 when it could not listen.
    int port() const { return m_port; }
    // The parameters that reach the server of `server` through this proxy.
    DbParams through(DbParams server) const
    {
        server.host = QStringLiteral("127.0.0.1");
        server.port = m_port;
        return server;
    }
    // The next COMMIT any client sends cuts its connection, once.
    void cutAtNextCommit(Cut where);
    // The next statement any client sends for which `statement` holds (asked
    // of every statement, in order, on the proxy's thread) cuts its
    // connection, once.
    void cutAtNext(Cut where, std::function<bool(const std::string& statement)> statement);
    // How many statements the clients ran whose text contains `part` (a
    // prepared one counts at each run).
    int sent(const std::string& part) const;
    // The connections cut so far.
    int cuts() const { return m_cuts.load(); }
    // Down, it is as a stopped server: every connection it forwards ends,
    // and each new one is closed as soon as it comes; up again, it forwards.
    // Returns once the proxy is so.
    void setServerDown(bool down);
    // The connections turned away while it was down: each a try to connect.
    int turnedAway() const { return m_turnedAway.load(); }
    // Silent, it is as a host switched off: every connection it forwards is
    // cut, and each new one is taken and never answered (each then waits
    // its whole connect timeout); answering again, it forwards. Returns once
    // the proxy is so.
    void setServerSilent(bool silent);
    // The connections taken while it was silent: each a try to connect.
    int unanswered() const { return m_unanswered.load(); }

private:
    struct Pair;
    void run();
    // Forwards what the client sent as whole messages, cutting at a
    // statement when told; false once the pair is done.
    bool fromClient(Pair& p);
    // Tells the client's thread that the proxy is as asked.
    void setMode(std::atomic<bool>& mode, bool on);

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::string m_serverHost;
    int m_serverPort = 0;
    // Where the next statement that `m_cutWhen` holds for cuts, if any.
    mutable std::mutex m_lock;
    std::function<bool(const std::string&)> m_cutWhen;
    Cut m_cutWhere = Cut::BeforeCommit;
    std::vector<std::string> m_sent;
    std::atomic<int> m_cuts{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_down{false};
    std::atomic<bool> m_silent{false};
    std::atomic<int> m_unanswered{0};
    // Counts the changes asked of m_down, and those the proxy's thread has made.
    std::atomic<int> m_downAsked{0};
    std::atomic<int> m_downMade{0};
    std::atomic<int> m_turnedAway{0};
    std::thread m_thread;
};
