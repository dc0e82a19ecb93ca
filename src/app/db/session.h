#pragma once
#include "app/db/dbparams.h"
#include "app/util/numberformats.h"
#include <QString>
#include <memory>

class Database;

// One user's work with one database: the connection, who logged in, the own
// company's mail settings and the number formats of that database. Logic
// classes get it (or the part they need) passed in.
struct Session {
    Session();
    ~Session();
    Session(Session&&) noexcept;
    Session& operator=(Session&&) noexcept;

    std::unique_ptr<Database> DbConnection;   // the open connection, or none
    DbParams ConnectionString;                // what the connect operation opens
    DbParams OpenedConnectionString;          // exactly what was opened last
    qint32 ConnectionType = 0;                // 0 and 1: SQLite file; 2: PostgreSQL server
    bool ReopenRequested = false;             // a type change asks for a fresh opening
    bool IsAdmin = false;
    qint32 CurrentUserKey = 0;
    QString OwnCompanyName;
    QString OwnCompanyEmail;
    QString OwnCompanySmtp;
    bool UseDefaultEmail = false;
    QString PriceFormat;
    QString AmountFormat;

    // The number formats read from this database, as a value to pass on.
    NumberFormats formats() const { return {AmountFormat, PriceFormat}; }
    // The open connection; callers check DbConnection first when it may be missing.
    Database& db() const { return *DbConnection; }
    // Back to the start-up values: no connection, nobody logged in.
    void reset();
};
