#pragma once
#include "app/db/dbparams.h"
#include <memory>

class Database;
struct Session;

// How an object that lives beside the main window reaches the session's
// connection. The program closes and replaces that connection (leaving the
// Company page, Connect, New Database, Backup, Restore), so it is asked for
// at each use and never kept. Made for the database the session has open;
// a connection to another database is never handed out.
class SessionConnection {
public:
    explicit SessionConnection(const Session& session);

    const Session& session() const { return *m_session; }
    // The database this was made for (empty when none was open).
    const DbParams& params() const { return m_params; }

    // The session's connection when it is open on this database, or lost
    // (connected again at the next command); nullptr otherwise.
    Database* current() const;

    // Starts a piece of work that spans several events (a layout in slices)
    // on the connection open now; false (nothing started) when current() has none.
    bool begin();
    // The connection the work began on while the session still has it open
    // on this database; nullptr once it was closed or replaced, even by a
    // new connection to this database.
    Database* begun() const;

private:
    const Session* m_session;
    DbParams m_params;
    Database* m_begun = nullptr;            // compared only while m_alive holds
    std::weak_ptr<int> m_alive;
};
