#include "app/db/dbquery.h"
#include "app/db/database.h"
#include <utility>

DbQuery::DbQuery(QSqlQuery&& query, Database* db, const QString& key, quint64 generation)
    : m_query(std::move(query))
    , m_db(db)
    , m_lifetime(db->lifetime())
    , m_key(key)
    , m_generation(generation)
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
    }
    return *this;
}

void DbQuery::reset()
{
    if (!m_query)
        return;
    std::optional<QSqlQuery> q = std::exchange(m_query, std::nullopt);
    if (m_db && !m_lifetime.expired())
        m_db->giveBack(m_key, m_generation, std::move(*q));
    m_db = nullptr;
}
