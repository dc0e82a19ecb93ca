#pragma once
#include "app/db/dbparams.h"
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

// A TCP proxy on the loopback between the program and a PostgreSQL server:
// it forwards the bytes of each connection both ways, and, when told, cuts
// a connection at the next COMMIT its client sends. Cut before the COMMIT,
// the server never gets it (and rolls the transaction back); cut after it,
// the server gets the COMMIT whole and keeps the transaction, but its reply
// never reaches the client. Either way both sides see the connection end,
// as when a network fails. It runs on a thread of its own, so a client that
// waits for the server inside a call is served meanwhile.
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
    // The connections cut so far.
    int cuts() const { return m_cuts.load(); }
    // Down, it is as a stopped server: every connection it forwards ends,
    // and each new one is closed as soon as it comes; up again, it forwards.
    // Returns once the proxy is so.
    void setServerDown(bool down);
    // The connections turned away while it was down: each a try to connect.
    int turnedAway() const { return m_turnedAway.load(); }

private:
    struct Pair;
    void run();
    // Forwards what the client sent as whole messages, cutting at a COMMIT
    // when told; false once the pair is done.
    bool fromClient(Pair& p);

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::string m_serverHost;
    int m_serverPort = 0;
    // 0: none; 1 + Cut: the next COMMIT cuts there.
    std::atomic<int> m_armed{0};
    std::atomic<int> m_cuts{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_down{false};
    // Counts the changes asked of m_down, and those the proxy's thread has made.
    std::atomic<int> m_downAsked{0};
    std::atomic<int> m_downMade{0};
    std::atomic<int> m_turnedAway{0};
    std::thread m_thread;
};
