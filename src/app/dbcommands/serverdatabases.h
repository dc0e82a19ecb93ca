#pragma once
#include "app/db/database.h"
#include "app/db/dbparams.h"
#include <QString>
#include <optional>

struct Session;

// The databases of one server, reached through its maintenance database
// "postgres" with the login of the settings file. A database is replaced
// only by a complete one: the new one is built under a temporary name, the
// old one dropped and the new one renamed in its place.
class ServerDatabases {
public:
    // The login (server, user and password) of the settings file at iniPath.
    static DbParams loginFromSettings(const QString& iniPath);

    explicit ServerDatabases(const DbParams& login);
    bool open();
    Database& admin() { return m_admin; }
    // The login's parameters for a database of this server.
    DbParams params(const QString& database) const;

    // Whether a database of that name exists (the name a bound value);
    // nullopt when the server cannot say.
    std::optional<bool> exists(const QString& name);
    // The same after opening the maintenance database when it is not open.
    std::optional<bool> openAndFind(const QString& name);
    // Whether the session's connection is open on a server database of that name.
    static bool inUseBy(const Session& session, const QString& name);
    // A name no database has, for building a replacement.
    QString temporaryName();
    bool create(const QString& name);
    bool drop(const QString& name);
    // Puts the complete database `built` in the place of `name`, dropping the
    // old one first when there is one. A drop the server refuses (users still
    // connected) leaves the old one, drops `built` and gives false.
    bool replace(const QString& built, const QString& name, bool nameExists);

    // Every key sequence set past the largest key of its table, so new
    // records after a copy of explicit keys do not collide.
    static bool resetKeySequences(Database& db);

    // The provider errors collected, one per line.
    QString errorText() const;

private:
    DbParams m_login;
    Database m_admin;
};
