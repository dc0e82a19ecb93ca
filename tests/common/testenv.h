#pragma once
#include "app/db/dbparams.h"
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A temporary data folder for one test: the application state points at it.
class TempDataFolder {
public:
    TempDataFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The PostgreSQL server that ./test starts (ZORVEL_PG_* in the environment).
namespace PgTestServer {
bool available();
// Under CI a missing server is a failure; elsewhere the caller may skip.
bool required();
// Parameters of the server's maintenance database over the Unix socket (trusted).
DbParams adminParams();
// Creates a fresh, empty database with a unique name and gives its parameters.
DbParams createDatabase(const QString& prefix = QStringLiteral("zt"));
// Loopback TCP parameters (password logins).
DbParams tcpParams(const QString& database, const QString& user, const QString& password);
}

// Skips (or, under CI, fails) a PostgreSQL test when no server is there.
#define REQUIRE_PG()                                                              \
    do {                                                                          \
        if (!PgTestServer::available()) {                                         \
            if (PgTestServer::required())                                         \
                FAIL() << "PostgreSQL test server missing (ZORVEL_PG_PORT)";       \
            GTEST_SKIP() << "no PostgreSQL test server";                          \
        }                                                                         \
    } while (0)

// An empty SQLite database file in a temporary folder (created when missing).
QString tempSqlitePath(const QTemporaryDir& dir, const QString& name = QStringLiteral("test.sqlite"));
// Whole files as bytes: written over (a failed write fails the test), read
// back (empty when missing).
namespace testFile {
void put(const QString& path, const QByteArray& bytes);
QByteArray bytes(const QString& path);
}

// Folder for screenshots and other outputs of tests (inside the build tree).
QString testOutputDir();
