#pragma once
#include <optional>

class QSqlDatabase;
struct sqlite3_stmt;

// The version SQLite keeps of a file's schema, which every change of a
// table, view or index moves, whichever connection makes it. A statement
// prepared before the version moved must not run again: its result may have
// other columns than the driver took from it.
class SchemaVersion {
public:
    SchemaVersion() = default;
    ~SchemaVersion();
    SchemaVersion(const SchemaVersion&) = delete;
    SchemaVersion& operator=(const SchemaVersion&) = delete;

    // Reads the version and keeps that read open until release(), so the
    // next statement's first step sees the same schema: no other connection
    // changes it in between. False when the version moved since the last
    // read (the connection has then read the new schema), or cannot be read.
    bool holdUnchanged(const QSqlDatabase& db);
    void release();
    // Frees what it holds on the connection; before the connection closes.
    void forget();

private:
    sqlite3_stmt* m_read = nullptr;
    sqlite3_stmt* m_reload = nullptr;
    std::optional<int> m_known;
};
