#pragma once
#include "app/db/database.h"
#include <QString>

// Makes every insert, update and delete of a table fail in the database, as
// a provider that refuses the write would; on either engine.
inline bool refuseWrites(Database& db, const QString& table)
{
    if (db.isPostgres()) {
        return db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION zt_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                      "$$ BEGIN RAISE EXCEPTION 'writes refused'; END $$"))
            && db.exec(QStringLiteral("CREATE TRIGGER zt_refuse_%1 BEFORE INSERT OR UPDATE OR DELETE ON %1 "
                                      "FOR EACH ROW EXECUTE FUNCTION zt_refuse()")
                           .arg(table));
    }
    for (const char* what : {"INSERT", "UPDATE", "DELETE"}) {
        if (!db.exec(QStringLiteral("CREATE TRIGGER zt_refuse_%1_%2 BEFORE %2 ON %1 "
                                    "BEGIN SELECT RAISE(ABORT, 'writes refused'); END")
                         .arg(table, QLatin1String(what))))
            return false;
    }
    return true;
}
