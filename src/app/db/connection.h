#pragma once
#include "app/db/dbparams.h"
#include "app/db/session.h"
#include <QString>

namespace Connection {

// The connect operation: opens the session's connection from its
// ConnectionString when there is none (or re-opens it when that
// changed), reads the Company row, asks the login gate of the application
// context when the row carries an administrator password, sets the caption
// and the session's own-company settings, and runs the upgrade on every call. False
// after a failure (the errors shown, the connection dropped) and whenever a
// password is set and no login succeeded. A connection the server or the
// network ended is never dropped for it: it stays with the session, and the
// data layer connects it again where a statement needs it, silently, as the
// clerk who logged in.
bool ConnectDatabase(Session& session);

// The connect operation to other books (Database > Connect): the session
// goes over to `target` (of ConnectionType `type`) only once it connected.
// A refusal is shown as the connect shows it, and leaves the session as it
// was, on the books it had open, still open.
bool ConnectInstead(Session& session, const DbParams& target, qint32 type);

// Sets the session's ConnectionType to the type as an integer and gives what
// type "0"/"1" (a SQLite file) or "2" (a PostgreSQL server, "host" or
// "host:port") opens; empty parameters for any other type. Every argument
// lands in a field of its own.
DbParams BuildConnectionString(Session& session, const QString& type, const QString& database, const QString& user,
                               const QString& password, const QString& server);
// What BuildConnectionString gives, without a session.
DbParams ConnectionParams(const QString& type, const QString& database, const QString& user, const QString& password,
                          const QString& server);

// Splits a typed server into host and port: "host", "host:port",
// "[v6-address]:port"; a text that is no such form stays whole as the host
// (and then fails to resolve rather than reaching another server).
void SplitServer(const QString& server, QString* host, int* port);

// Price and amount format for a number of decimals.
QString NumberFormat(int decimals);

}

// Which connect menu item the main window marks after a change of type.
enum class DatabaseTypeMark { None, File, Server };

namespace Connection {
// Stores the type ("Type" of "InventoryMain") in the settings file at
// iniPath and builds the session's ConnectionString from the settings
// there; does not connect. The next connect re-opens the connection even
// for the same database.
DatabaseTypeMark SetDatabaseType(Session& session, const QString& iniPath, const QString& type);
}
