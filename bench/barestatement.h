#pragma once
#include "app/db/database.h"
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>

// A statement of the bench's own on a connection, outside the program's
// facade: the hand-written side a read through the facade is measured
// against, prepared once and run again and again. The program keeps no such
// statement (a silent reconnect after a loss would leave it without a
// driver); a bench runs on a connection nobody ends.
inline QSqlQuery bareStatement(Database& db)
{
    QSqlDriver* driver = db.withOwnStatement([](QSqlQuery& q) { return const_cast<QSqlDriver*>(q.driver()); });
    return QSqlQuery(driver->createResult());
}
