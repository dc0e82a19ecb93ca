/*
 * Wraps a QSqlQuery lent by a Database and gives it back when the wrapper ends. The destructor and
 * move-assignment both go through reset(), which returns the query under its key, generation and
 * run time, but only while the Database's lifetime token has not expired. A query wrapped without
 * a Database is dropped, never given back. Moves empty the source, so one query is returned at
 * most once.
 */
#include "app/db/dbquery.h"
#include "app/db/database.h"
#include <cstring>
#include <utility>

namespace {

// Whether the caller moved the QSqlQuery out (std::move(*q)): a moved-from
// QSqlQuery holds only a null private pointer, and every call on it crashes.
bool movedFrom(const QSqlQuery& q)
{
    static_assert(sizeof(QSqlQuery) == sizeof(void*), "QSqlQuery is one private pointer");
    const void* d = nullptr;
    // Reads the stored pointer's bytes without calling into the query, which on a moved-from query
    // would crash.
    std::memcpy(&d, static_cast<const void*>(&q), sizeof d);
    return d == nullptr;
}

}

DbQuery::DbQuery(QSqlQuery&& query, Database* db, const QString& key, quint64 generation, quint64 ranAt)
    : m_query(std::move(query))
    , m_db(db)
    , m_lifetime(db->lifetime())
    , m_key(key)
    , m_generation(generation)
    , m_ranAt(ranAt)
{
}

DbQuery::DbQuery(QSqlQuery&& query)
    : m_query(std::move(query))
{
}

DbQuery::~DbQuery()
{
    reset();
}

DbQuery::DbQuery(DbQuery&& other) noexcept
    : m_query(std::exchange(other.m_query, std::nullopt))
    , m_db(std::exchange(other.m_db, nullptr))
    , m_lifetime(std::move(other.m_lifetime))
    , m_key(std::move(other.m_key))
    , m_generation(other.m_generation)
    , m_ranAt(other.m_ranAt)
    , m_openRead(std::exchange(other.m_openRead, 0))
{
}

DbQuery& DbQuery::operator=(DbQuery&& other) noexcept
{
    if (this != &other) {
        reset();
        m_query = std::exchange(other.m_query, std::nullopt);
        m_db = std::exchange(other.m_db, nullptr);
        m_lifetime = std::move(other.m_lifetime);
        m_key = std::move(other.m_key);
        m_generation = other.m_generation;
        m_ranAt = other.m_ranAt;
        m_openRead = std::exchange(other.m_openRead, 0);
    }
    return *this;
}

void DbQuery::reset()
{
    if (!m_query)
        return;
    // Emptying m_query first makes a second reset() return at once.
    std::optional<QSqlQuery> q = std::exchange(m_query, std::nullopt);
    const bool alive = m_db && !m_lifetime.expired();
    if (alive && m_openRead)
        m_db->forgetOpenRead(m_openRead);
    m_openRead = 0;
    if (alive && !movedFrom(*q))
        m_db->giveBack(m_key, m_generation, m_ranAt, std::move(*q));
    m_db = nullptr;
}

void DbQuery::endBeforeWrites(std::function<void()> end)
{
    if (!m_query || !m_db || m_lifetime.expired())
        return;
    if (m_openRead)
        m_db->forgetOpenRead(m_openRead);
    // Replaces any earlier registration, so a query holds one open read at most.
    m_openRead = m_db->keepOpenRead(std::move(end));
}
