#pragma once
#include <QString>
#include <QVariantMap>

class Database;

// The Company table the connection and the upgrade read, created by hand
// until the schema catalogue can create it. `older` leaves out the NOT NULL
// defaults, as in a database carried over from an older version.
namespace CompanyTable {
bool create(Database& db, bool older = false);
// Adds one row with the given columns.
bool insert(Database& db, const QVariantMap& columns);
// A new SQLite file holding the Company table (and the row, when given).
bool createSqliteFile(const QString& path, const QVariantMap& row = {}, bool older = false);
}
