#pragma once
#include <QString>
#include <QVariant>

class Database;

// Holds one row against other users' writes until the open transaction ends,
// so what is read about it next stays true until the commit. On PostgreSQL
// the row is locked (SELECT ... FOR UPDATE, waiting for a writer that holds
// it); an SQLite transaction already holds the file's write lock from its
// start, so there is nothing more to take.
class RowLock {
public:
    // Table and column come from the program's fixed tables only. False on a
    // database failure (kept in the database's errors); a missing row is no
    // failure.
    static bool take(Database& db, const QString& table, const QString& keyColumn, const QVariant& key);
};
