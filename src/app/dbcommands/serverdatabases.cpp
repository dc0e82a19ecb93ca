/*
 * Manages whole databases on a PostgreSQL server through an admin connection to its maintenance
 * database. It finds, creates and drops them, swaps them in by rename, and resets key sequences
 * after keys were copied in. open, or openAndFind, must succeed before the statements that use the
 * admin connection. Errors collect on that connection, and errorText formats them. Database names
 * reach SQL either as bound values or through quoteIdentifier.
 */
#include "app/dbcommands/serverdatabases.h"
#include "app/db/session.h"
#include "app/db/connection.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/settings/encryption.h"
#include "app/settings/settingskeys.h"
#include "app/db/connectionerrors.h"
#include <QRandomGenerator>

DbParams ServerDatabases::loginFromSettings(const QString& iniPath)
{
    const QString password =
        Encryption::DecryptText(Ini::Password().read(iniPath), Encryption::StoredPasswordKey(iniPath));
    // Building the parameters records a connection type on the session
    // given; this login changes none of the program's.
    Session login;
    // The session lives only for this call. The constructor then sets the engine and database
    // again.
    return Connection::BuildConnectionString(login, QStringLiteral("2"), QStringLiteral("postgres"),
                                             Ini::UserID().read(iniPath), password, Ini::Server().read(iniPath));
}

ServerDatabases::ServerDatabases(const DbParams& login)
    : m_login(login)
{
    m_login.engine = DbEngine::Postgres;
    m_login.database = QStringLiteral("postgres");
}

bool ServerDatabases::open()
{
    return m_admin.open(m_login);
}

DbParams ServerDatabases::params(const QString& database) const
{
    DbParams p = m_login;
    p.database = database;
    return p;
}

std::optional<bool> ServerDatabases::exists(const QString& name)
{
    auto q = m_admin.query(QStringLiteral("SELECT datname FROM pg_database WHERE datname = ?"), {name});
    if (!q)
        return std::nullopt;
    // A row for the name means it exists; a failed query gives nullopt, not false.
    return q->next();
}

std::optional<bool> ServerDatabases::openAndFind(const QString& name)
{
    if (!m_admin.isOpen() && !open())
        return std::nullopt;
    return exists(name);
}

bool ServerDatabases::inUseBy(const Session& session, const QString& name)
{
    const std::unique_ptr<Database>& shared = session.DbConnection;
    // A connection the server lost is still in use: its next statement connects it again.
    if (!shared || !(shared->isOpen() || shared->lost()))
        return false;
    // The name alone: one server may be reached under several host names,
    // and a refusal too many costs less than the books in use.
    const DbParams& on = shared->params();
    return on.engine == DbEngine::Postgres && on.database == name;
}

QString ServerDatabases::temporaryName()
{
    for (;;) {
        const QString name = QStringLiteral("zorvel_new_%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                 QLatin1Char('0'));
        const std::optional<bool> taken = exists(name);
        // An unknown answer ends the loop with that name instead of drawing again.
        if (!taken || !*taken)
            return name;
    }
}

bool ServerDatabases::create(const QString& name)
{
    // template0 gives an empty copy, free of anything added to the default template.
    return m_admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0")
                            .arg(SchemaCatalogue::quoteIdentifier(name)));
}

bool ServerDatabases::drop(const QString& name)
{
    return m_admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(SchemaCatalogue::quoteIdentifier(name)));
}

bool ServerDatabases::replace(const QString& built, const QString& name, bool nameExists)
{
    if (nameExists && !drop(name)) {
        // The refused drop's errors are kept and those of the clean-up drop are discarded, so
        // errorText explains why the old database stayed.
        const QList<DbError> refused = m_admin.errors();
        drop(built);
        m_admin.keepFirstErrors(refused.size());
        return false;
    }
    // Runs only once the old name is free or was never taken.
    return m_admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                            .arg(SchemaCatalogue::quoteIdentifier(built), SchemaCatalogue::quoteIdentifier(name)));
}

bool ServerDatabases::resetKeySequences(Database& db)
{
    for (const TableDef& table : SchemaCatalogue::get().tables()) {
        const QString key = table.keyColumn();
        if (key.isEmpty())
            continue;
        // Table and column names come from the catalogue; the sequence is looked up by them.
        const QString sql = QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), "
                                           "COALESCE((SELECT MAX(%2) FROM %1), 0) + 1, false)")
                                .arg(table.name, key);
        // The names are lowered to match how PostgreSQL folds unquoted identifiers. The first
        // failing table stops the loop, and earlier tables stay already set.
        if (!db.query(sql, {table.name.toLower(), key.toLower()}))
            return false;
    }
    return true;
}

QString ServerDatabases::errorText() const
{
    return ConnectionErrors::FormatConnectionErrors(m_admin);
}
