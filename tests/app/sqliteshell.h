#pragma once
#include "app/db/viewdefinitions.h"
#include "systemtools.h"

// The sqlite3 shell, which registers nothing of the program: what another
// SQLite tool sees of a database file.
namespace SqliteShell {

inline QString integrityCheck(const QString& file)
{
    int exit = 0;
    return tool(QStringLiteral("sqlite3"), {file, QStringLiteral("PRAGMA integrity_check")}, {}, &exit).trimmed();
}

// "view: error" for every view of the program the shell cannot read.
inline QStringList unreadableViews(const QString& file)
{
    QStringList out;
    for (const QString& view : ViewDefinitions::names()) {
        int exit = 0;
        const QString said =
            tool(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file, QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(view)},
                 {}, &exit);
        if (exit != 0)
            out << view + QStringLiteral(": ") + said.trimmed();
    }
    return out;
}

}
