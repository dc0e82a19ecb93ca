#pragma once
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Database;

// The result of Database::query: used as an optional QSqlQuery (empty after a
// failure). When it goes, its prepared statement goes back to the database's
// statement cache, so the next run of the same SQL skips the prepare (on
// PostgreSQL a round trip each for prepare and deallocate). A QSqlQuery moved
// out of it belongs to the caller and never returns to the cache.
class DbQuery {
public:
    DbQuery() = default;
    ~DbQuery();
    DbQuery(DbQuery&& other) noexcept;
    DbQuery& operator=(DbQuery&& other) noexcept;
    DbQuery(const DbQuery&) = delete;
    DbQuery& operator=(const DbQuery&) = delete;

    bool has_value() const { return m_query.has_value(); }
    explicit operator bool() const { return has_value(); }
    QSqlQuery* operator->() { return &*m_query; }
    const QSqlQuery* operator->() const { return &*m_query; }
    QSqlQuery& operator*() { return *m_query; }
    const QSqlQuery& operator*() const { return *m_query; }
    // Gives the statement back now.
    void reset();
    // For a read left open across turns of the event loop: SQLite refuses a
    // write of a connection that holds a read at once, without waiting for
    // another program's write lock, and the file's check cannot roll back
    // another program's journal beside it. So `end` is called, and must end
    // this read, before any transaction's start and any statement run
    // without the cache, and on SQLite also before any other write and any
    // wait for the check; on both engines also before any box or dialog
    // waits for the user. On a server a cached write does not call it: no
    // read stays open there (its driver holds the connection until a result
    // is read to its end).
    void endBeforeWrites(std::function<void()> end);

private:
    friend class Database;
    DbQuery(QSqlQuery&& query, Database* db, const QString& key, quint64 generation, quint64 ranAt);
    // One that never goes back to the cache.
    explicit DbQuery(QSqlQuery&& query);

    std::optional<QSqlQuery> m_query;
    Database* m_db = nullptr;
    std::weak_ptr<int> m_lifetime;
    QString m_key;
    quint64 m_generation = 0;
    quint64 m_ranAt = 0;
    quint64 m_openRead = 0;   // its place among the database's open reads
};
