#pragma once
#include <QString>

enum class DbEngine { Sqlite, Postgres };

// What a connection opens, as separate fields: nothing a user typed is ever
// spliced into a connection string.
struct DbParams {
    DbEngine engine = DbEngine::Sqlite;
    QString file;                 // SQLite database file
    QString host;                 // PostgreSQL host name, address or socket folder
    int port = -1;                // -1: the driver's default
    QString database;
    QString user;
    QString password;
    int connectTimeoutSec = 10;
    // A work file the program removes soon: its clean close is not
    // remembered, so it never takes the place of a user's file there.
    bool scratch = false;

    bool operator==(const DbParams&) const = default;
    bool isEmpty() const { return file.isEmpty() && database.isEmpty(); }
    // Names the database for messages ("Database file ..." or "PostgreSQL
    // server ..., database ..."); never holds the user or the password.
    QString describe() const;
};
