#pragma once
#include "app/db/dbparams.h"
#include <QColor>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class Database;

// A temporary data folder for one test: the application state points at it.
class TempDataFolder {
public:
    TempDataFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Runs under a default locale and puts the one before back.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~LocaleScope() { QLocale::setDefault(m_before); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale m_before;
};

// The PostgreSQL server that ./test starts (ZORVEL_PG_* in the environment).
namespace PgTestServer {
bool available();
// Parameters of the server's maintenance database over the Unix socket (trusted).
DbParams adminParams();
// Creates a fresh, empty database with a unique name and gives its parameters.
DbParams createDatabase(const QString& prefix = QStringLiteral("zt"));
// Loopback TCP parameters (password logins).
DbParams tcpParams(const QString& database, const QString& user, const QString& password);
// A superuser login of its own, `role` (made anew by `admin`, a superuser's
// connection), that reaches `database` over TCP with a password; the
// parameters, with no user when it could not be made.
DbParams ownLogin(Database& admin, const QString& role, const QString& database);
}

namespace TestEnv {
// True under CI (.ci/run exports CI=true): there every tool and server the
// tests use must be present.
bool underCi();
// True when the program is on the PATH.
bool haveProgram(const QString& program);
}

// Skips a test when something it needs is missing; under CI that is a failure.
#define REQUIRE_UNDER_CI(present, what)                                                    \
    do {                                                                                   \
        if (!(present)) {                                                                  \
            if (TestEnv::underCi())                                                        \
                FAIL() << qPrintable(QString(what)) << " missing (scripts/install-deps)";  \
            GTEST_SKIP() << qPrintable(QString(what)) << " missing";                       \
        }                                                                                  \
    } while (0)

// A PostgreSQL test needs the server ./test starts (ZORVEL_PG_PORT).
#define REQUIRE_PG() REQUIRE_UNDER_CI(PgTestServer::available(), QStringLiteral("PostgreSQL test server"))
// A test that runs an outside program.
#define REQUIRE_TOOL(program) REQUIRE_UNDER_CI(TestEnv::haveProgram(QString(program)), QString(program))

// An empty SQLite database file in a temporary folder (created when missing).
QString tempSqlitePath(const QTemporaryDir& dir, const QString& name = QStringLiteral("test.sqlite"));
// Whole files as bytes: written over (a failed write fails the test), read
// back (empty when missing).
namespace testFile {
void put(const QString& path, const QByteArray& bytes);
QByteArray bytes(const QString& path);
// A small picture as a PNG file holds it.
QByteArray png(const QColor& colour = Qt::red);
}

// Folder for screenshots and other outputs of tests (inside the build tree).
QString testOutputDir();
