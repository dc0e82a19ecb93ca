#include "app/db/sessionconnection.h"
#include "app/db/database.h"
#include "app/db/session.h"

SessionConnection::SessionConnection(const Session& session)
    : m_session(&session)
{
    if (session.DbConnection)
        m_params = session.DbConnection->params();
}

Database* SessionConnection::current() const
{
    Database* db = m_session->DbConnection.get();
    // A connection the server lost is still this one: its next statement
    // connects it again in place, and says so while the server is out of reach.
    return db && (db->isOpen() || db->lost()) && db->params() == m_params ? db : nullptr;
}

bool SessionConnection::begin()
{
    m_begun = current();
    m_alive = m_begun ? m_begun->lifetime() : std::weak_ptr<int>();
    return m_begun != nullptr;
}

Database* SessionConnection::begun() const
{
    // A new connection may stand where the old one stood: the lifetime tells them apart.
    if (m_alive.expired())
        return nullptr;
    Database* db = current();
    return db == m_begun ? db : nullptr;
}
