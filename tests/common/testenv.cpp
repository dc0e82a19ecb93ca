/*
 * Test helpers: a temporary data folder wired into appState, parameters and fresh databases on the
 * PostgreSQL test server read from ZORVEL_PG_* variables, whole-file and PNG helpers, and
 * environment checks. Failures go through ADD_FAILURE, so the calling test keeps running after
 * them.
 */
#include "testenv.h"
#include "app/core/appstate.h"
#include "app/db/database.h"
#include <QAtomicInt>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <gtest/gtest.h>

TempDataFolder::TempDataFolder()
{
    appState().DataFolder = m_dir.path();
}

namespace PgTestServer {

bool available()
{
    // Only checks that the port variable is set; it does not try to connect.
    return !qEnvironmentVariable("ZORVEL_PG_PORT").isEmpty();
}


DbParams adminParams()
{
    DbParams p;
    p.engine = DbEngine::Postgres;
    p.host = qEnvironmentVariable("ZORVEL_PG_SOCKET");
    p.port = qEnvironmentVariableIntValue("ZORVEL_PG_PORT");
    p.user = qEnvironmentVariable("ZORVEL_PG_USER", QStringLiteral("postgres"));
    p.database = QStringLiteral("postgres");
    return p;
}

DbParams createDatabase(const QString& prefix)
{
    // Atomic, so calls from different threads still get distinct suffixes.
    static QAtomicInt counter;
    // For prefix "ZT", process 4242 and counter 0 this gives "zt_4242_0".
    const QString name = QStringLiteral("%1_%2_%3")
                             .arg(prefix.toLower())
                             .arg(QCoreApplication::applicationPid())
                             .arg(counter.fetchAndAddRelaxed(1));
    Database admin;
    if (!admin.open(adminParams())) {
        ADD_FAILURE() << "cannot reach the PostgreSQL test server";
        // Default parameters; the test has already been marked failed.
        return {};
    }
    // Drops any leftover database of the same name first; its result is ignored.
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(name));
    if (!admin.exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(name)))
        ADD_FAILURE() << "cannot create test database " << name.toStdString();
    DbParams p = adminParams();
    p.database = name;
    return p;
}

DbParams ownLogin(Database& admin, const QString& role, const QString& database)
{
    // The role name is put in unquoted, so it must be a plain identifier.
    admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    if (!admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN SUPERUSER PASSWORD 'own-pw'").arg(role)))
        return tcpParams(database, QString(), QString());
    return tcpParams(database, role, QStringLiteral("own-pw"));
}

DbParams tcpParams(const QString& database, const QString& user, const QString& password)
{
    DbParams p;
    p.engine = DbEngine::Postgres;
    p.host = qEnvironmentVariable("ZORVEL_PG_HOST", QStringLiteral("127.0.0.1"));
    p.port = qEnvironmentVariableIntValue("ZORVEL_PG_PORT");
    p.database = database;
    p.user = user;
    p.password = password;
    return p;
}

}

QString tempSqlitePath(const QTemporaryDir& dir, const QString& name)
{
    // The facade never creates a missing database file; an empty file is an
    // empty SQLite database.
    const QString path = dir.filePath(name);
    QFile f(path);
    // An existing file is left as it is.
    if (!f.exists() && f.open(QIODevice::WriteOnly))
        f.close();
    return path;
}

QString testOutputDir()
{
    const QString path = QStringLiteral(ZORVEL_TEST_OUTPUT_DIR);
    QDir().mkpath(path);
    return path;
}

namespace testFile {

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // The file is truncated first; a short write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

QByteArray bytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray png(const QColor& colour)
{
    // A 3 by 2 picture filled with the one colour.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}

namespace TestEnv {

bool underCi()
{
    // Compared without case, so "TRUE" also counts.
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool haveProgram(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

}
