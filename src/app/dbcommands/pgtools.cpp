/*
 * Builds and runs the PostgreSQL dump and restore programs through the process runner. The
 * constructor reads the server's major version once. program picks the matching binary under the
 * install root, or a fallback. connectionString and request turn login parameters into a quoted
 * connection string and a request that carries the password in PGPASSWORD. dump and restore pass
 * the login; list passes an empty one, so no password is set.
 */
#include "app/dbcommands/pgtools.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include <QDir>
#include <QFileInfo>
#include <QVersionNumber>

namespace {

QString quoted(const QString& value)
{
    QString v = value;
    // Backslashes are doubled before quotes are escaped, so the escape added for a quote is not
    // doubled again: O'Brien becomes 'O\'Brien'.
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

const QString kInstallRoot = QStringLiteral("/usr/lib/postgresql");

}

PgTools::PgTools(Database& admin)
{
    // server_version_num 160002 divided by 10000 gives 16. A read that yields 0 makes program skip
    // the exact path.
    m_serverMajor = admin.scalar(QStringLiteral("SELECT current_setting('server_version_num')::integer / 10000"), {}, 0)
                        .toInt();
}

QString PgTools::program(const QString& name) const
{
    return program(name, m_serverMajor);
}

QString PgTools::program(const QString& name, int serverMajor)
{
    const QString exact = QStringLiteral("%1/%2/bin/%3").arg(kInstallRoot).arg(serverMajor).arg(name);
    if (serverMajor > 0 && QFileInfo(exact).isExecutable())
        return exact;
    QStringList versions = QDir(kInstallRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorted as version numbers, not as text, so "9.6" comes before "10". The loop below then
    // tries the newest first.
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
        return QVersionNumber::fromString(a) < QVersionNumber::fromString(b);
    });
    for (qsizetype i = versions.size() - 1; i >= 0; --i) {
        const QString candidate = QStringLiteral("%1/%2/bin/%3").arg(kInstallRoot, versions[i], name);
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    // With no installed program found, the bare name is run as it is.
    return name;
}

QString PgTools::connectionString(const DbParams& p)
{
    QStringList parts;
    if (!p.host.isEmpty())
        parts << QStringLiteral("host=") + quoted(p.host);
    if (p.port > 0)
        parts << QStringLiteral("port=") + quoted(QString::number(p.port));
    if (!p.user.isEmpty())
        parts << QStringLiteral("user=") + quoted(p.user);
    // dbname and connect_timeout are always given. host, port and user are added only when set, so
    // libpq's defaults fill the rest.
    parts << QStringLiteral("dbname=") + quoted(p.database);
    parts << QStringLiteral("connect_timeout=") + quoted(QString::number(p.connectTimeoutSec));
    return parts.join(QLatin1Char(' '));
}

ProcessRequest PgTools::request(const QString& program, const QStringList& arguments, const DbParams& login)
{
    ProcessRequest r;
    r.program = program;
    r.arguments = arguments;
    if (!login.password.isEmpty())
        r.environment.insert(QStringLiteral("PGPASSWORD"), login.password);
    return r;
}

ProcessResult PgTools::dump(const DbParams& database, const QString& file) const
{
    return processRunner().run(request(program(QStringLiteral("pg_dump")),
                                       {QStringLiteral("--format=custom"), QStringLiteral("--file=") + file,
                                        QStringLiteral("--dbname=") + connectionString(database)},
                                       database));
}

ProcessResult PgTools::list(const QString& file) const
{
    return processRunner().run(request(program(QStringLiteral("pg_restore")), {QStringLiteral("--list"), file}, {}));
}

ProcessResult PgTools::restore(const DbParams& database, const QString& file) const
{
    return processRunner().run(request(program(QStringLiteral("pg_restore")),
                                       {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                                        QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                                        QStringLiteral("--dbname=") + connectionString(database), file},
                                       database));
}
