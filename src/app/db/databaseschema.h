#pragma once
#include <QString>

class Database;
class DatabaseViews;

namespace DatabaseSchema {

// Whether the connection has a table or view of that name (names compare
// without regard to case: the server folds unquoted names to lower case).
// A catalogue lookup, so it is safe inside an open transaction, and it sees
// what the login has no right on too.
bool TableExists(const QString& name, Database& connection);
// The same for views only.
bool ViewExists(const QString& name, Database& connection);

// The upgrade of the connected database, with the program's views. False
// with the provider's errors kept on the connection; the database is then as
// it was before.
bool UpgradeDatabase(Database& connection);
bool UpgradeDatabase(Database& connection, DatabaseViews& views);

}
