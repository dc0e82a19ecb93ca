/*
 * Builds the texts of the About box: the program version, the SQLite and PostgreSQL client library
 * versions, and a multi-line system summary. Each version is asked from its library at call time.
 * An unavailable one shows as "not available".
 */
#include "app/dialogs/aboutinfo.h"
#include "app/core/appstate.h"
#include <QCoreApplication>
#include <QLibrary>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

QString AboutInfo::webAddress()
{
    return QStringLiteral("https://www.zorvel.example/");
}

QString AboutInfo::versionText()
{
    // The number comes from a macro fixed at build time.
    return QStringLiteral("Version ") + QStringLiteral(ZORVEL_VERSION);
}

QString AboutInfo::sqliteVersion()
{
    QString version;
    // A unique connection name cannot clash with any connection the program already holds.
    const QString name = QStringLiteral("about-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // An in-memory database, so no file is touched.
        probe.setDatabaseName(QStringLiteral(":memory:"));
        if (probe.open()) {
            QSqlQuery q(probe);
            if (q.exec(QStringLiteral("SELECT sqlite_version()")) && q.next())
                version = q.value(0).toString();
        }
        // Closed inside the scope so no QSqlDatabase handle is left when removeDatabase runs.
        probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    return version;
}

QString AboutInfo::postgresClientVersion()
{
    // The library the PostgreSQL driver loads; asked directly so the box
    // needs no server.
    QLibrary pq(QStringLiteral("pq"), 5);
    using LibVersion = int (*)();
    // A null result, when the library or symbol is missing, gives an empty text.
    auto fn = reinterpret_cast<LibVersion>(pq.resolve("PQlibVersion"));
    if (!fn)
        return {};
    const int v = fn();
    // From version 10 on: major * 10000 + minor.
    if (v >= 100000)
        return QStringLiteral("%1.%2").arg(v / 10000).arg(v % 10000);
    // For versions before 10: major * 10000 + minor * 100 + revision, for example 90624 gives
    // 9.6.24. Newer versions skip the middle field, for example 150004 gives 15.4.
    return QStringLiteral("%1.%2.%3").arg(v / 10000).arg(v / 100 % 100).arg(v % 100);
}

QString AboutInfo::systemInfoText()
{
    const AppState& s = appState();
    auto orNone = [](const QString& t) { return t.isEmpty() ? QStringLiteral("not available") : t; };
    QStringList lines;
    lines << s.AppTitle + QLatin1Char(' ') + versionText();
    lines << QStringLiteral("Qt: ") + QString::fromLatin1(qVersion());
    lines << QStringLiteral("SQLite: ") + orNone(sqliteVersion());
    lines << QStringLiteral("PostgreSQL client: ") + orNone(postgresClientVersion());
    lines << QStringLiteral("Data folder: ") + orNone(s.DataFolder);
    // Without a data folder the settings path is not built, and the line reads "not available".
    lines << QStringLiteral("Settings file: ") + (s.DataFolder.isEmpty() ? orNone({}) : s.iniPath());
    return lines.join(QLatin1Char('\n'));
}
