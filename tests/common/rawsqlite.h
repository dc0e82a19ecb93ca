#pragma once
#include "app/db/database.h"
#include <QSqlDriver>
#include <sqlite3.h>

// The SQLite connection under a database's file, for a test that reaches
// past the program to SQLite itself (its statements, its hooks); nullptr on
// a server. Only a server connection is ever replaced while it stays open.
inline sqlite3* rawSqlite(const Database& db)
{
    // Only the driver's handle is read: no statement runs.
    const QVariant h = const_cast<Database&>(db).withOwnStatement(
        [](QSqlQuery& q) { return q.driver() ? q.driver()->handle() : QVariant(); });
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}
