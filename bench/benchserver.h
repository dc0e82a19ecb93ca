#pragma once
#include "app/db/database.h"
#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <functional>

// Runs `work` on a fresh PostgreSQL database of the server scripts/pg-start
// describes in the ZORVEL_PG_* variables, dropped afterwards; true without
// running anything when those variables are not set. A database that cannot
// be created ends the program with 2.
inline bool onBenchServer(const QString& stem, const std::function<bool(const DbParams&)>& work)
{
    if (!qEnvironmentVariableIsSet("ZORVEL_PG_PORT"))
        return true;
    DbParams admin;
    admin.engine = DbEngine::Postgres;
    admin.host = qEnvironmentVariable("ZORVEL_PG_SOCKET");
    admin.port = qEnvironmentVariableIntValue("ZORVEL_PG_PORT");
    admin.user = qEnvironmentVariable("ZORVEL_PG_USER", QStringLiteral("postgres"));
    admin.database = QStringLiteral("postgres");
    const QString name = QStringLiteral("%1_%2").arg(stem).arg(QCoreApplication::applicationPid());
    Database server;
    if (!server.open(admin) || !server.exec(QStringLiteral("CREATE DATABASE %1").arg(name))) {
        std::fprintf(stderr, "creating the PostgreSQL database failed\n");
        for (const DbError& e : server.errors())
            std::fprintf(stderr, "  %s - %s\n", qPrintable(e.number), qPrintable(e.description));
        std::exit(2);
    }
    DbParams p = admin;
    p.database = name;
    const bool ok = work(p);
    server.exec(QStringLiteral("DROP DATABASE %1").arg(name));
    return ok;
}

// The filled database as the server's own vacuum leaves it (statistics
// taken, pages marked visible): left to the server, the vacuum of the new
// rows starts within a minute, in the middle of the timing, and changes the
// plans of one side of a pair and not the other's.
inline bool settleOnServer(Database& db)
{
    return db.exec(QStringLiteral("VACUUM ANALYZE"));
}
