#pragma once
#include "app/db/dbparams.h"
#include "app/services/processrunner.h"
#include <QString>

class Database;

// PostgreSQL's own dump and restore programs, run on this computer through
// the process seam. The login travels in a connection string built here with
// every value quoted (nothing a user typed can add a keyword) and the
// password in the child's environment only.
class PgTools {
public:
    // Ties the programs to the server's major version (read from `admin`):
    // pg_dump refuses a server newer than itself.
    explicit PgTools(Database& admin);

    // The program of the server's major version, else the newest installed
    // one, else the name alone (found on the search path).
    QString program(const QString& name) const;
    static QString program(const QString& name, int serverMajor);

    static QString connectionString(const DbParams& params);
    static ProcessRequest request(const QString& program, const QStringList& arguments, const DbParams& login);

    // pg_dump in its custom format into `file`.
    ProcessResult dump(const DbParams& database, const QString& file) const;
    // pg_restore --list: reads the whole table of contents of a dump.
    ProcessResult list(const QString& file) const;
    // pg_restore into an existing, empty database, all or nothing.
    ProcessResult restore(const DbParams& database, const QString& file) const;

private:
    int m_serverMajor = 0;
};
