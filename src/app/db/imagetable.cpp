/*
 * Creates the picture table when a database lacks it and decides whether a connection can show
 * pictures. create() builds the table and its indexes from the schema catalogue and grants on it
 * the rights each login holds on Product. createIfMissing runs create() in a transaction of its
 * own unless one is already open. forPictures makes the table only on a writable file. On a server
 * it explains the missing pictures once per connection and database, through the shared told()
 * record.
 */
#include "app/db/imagetable.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/db/databaseschema.h"
#include "app/db/databaseupgrade.h"
#include "app/db/objectrights.h"
#include "app/db/schemacatalogue.h"
#include <memory>

namespace {

bool create(Database& db)
{
    const SchemaCatalogue& catalogue = SchemaCatalogue::get();
    const TableDef* table = catalogue.table(ImageTable::Name);
    if (!table)
        return false;
    // On a server it shows what the products do: each login reads and
    // writes it as it does Product.
    const std::optional<ObjectRights> rights = ObjectRights::read(db, ObjectRights::Kind::Table);
    // The rights are read before anything is made: when they cannot be read, no table is created.
    if (!rights || !db.exec(catalogue.createTableSql(*table, db.engine())))
        return false;
    // Only the catalogue's indexes on this table, matched without regard to case, are made; the
    // first one that fails makes the whole call return false.
    for (const IndexDef& index : catalogue.indexes())
        if (index.table.compare(ImageTable::Name, Qt::CaseInsensitive) == 0
            && !db.exec(catalogue.createIndexSql(index, db.engine())))
            return false;
    return rights->grantOn(db, ImageTable::Name, QStringLiteral("Product"));
}

// The connection last told that its pictures wait: told once while it
// stays open on the same database.
struct Told {
    std::weak_ptr<int> connection;
    QString database;
};
Told& told()
{
    static Told t;
    return t;
}

}

bool ImageTable::createIfMissing(Database& db)
{
    if (DatabaseSchema::TableExists(Name, db))
        return true;
    // Inside the caller's transaction a failure is left to the caller; otherwise the own
    // transaction commits only when create succeeds.
    if (db.inTransaction())
        return create(db);
    Transaction tx(db);
    return tx.started() && create(db) && tx.commit();
}

std::optional<bool> ImageTable::forPictures(Database& db)
{
    // The error count taken before the lookup separates a failed lookup from a missing table: a
    // false TableExists that added an error returns nothing.
    const qsizetype errors = db.errors().size();
    if (DatabaseSchema::TableExists(Name, db))
        return true;
    if (db.errors().size() > errors)
        return std::nullopt;
    // Made at connect on a server, by a login the server lets make it.
    if (db.isPostgres()) {
        Told& t = told();
        const QString database = db.params().describe();
        // The stored weak pointer locks to null once its connection is gone. A new connection, or
        // the same one on another database, therefore gets the message again.
        if (t.connection.lock() != db.lifetime().lock() || t.database != database) {
            t = {db.lifetime(), database};
            messages().info(whyNone(db));
        }
        return false;
    }
    // A read-only file answers false without trying to make the table.
    if (db.readOnly())
        return false;
    if (!createIfMissing(db))
        return std::nullopt;
    return true;
}

QString ImageTable::whyNone(Database& db)
{
    if (!db.isPostgres())
        return QStringLiteral("The file '%1' is open read-only and holds no table for the products' pictures: "
                              "the product cards show none, and a picture cannot be kept.")
            .arg(db.params().file);
    const DatabaseUpgrade::Logins names = DatabaseUpgrade::logins(db);
    // An empty owner name, or the owner being the login itself, leads to the second message.
    if (!names.owner.isEmpty() && names.owner != names.login)
        return QStringLiteral("The products' pictures wait until the database's owner (\"%1\") connects once with "
                              "this version, which makes their table %2; the login \"%3\" may not make it, so the "
                              "product cards show no picture until then.")
            .arg(names.owner, Name, names.login);
    return QStringLiteral("The server does not let the login \"%1\" make the table %2 that keeps the products' "
                          "pictures (the log says why), so the product cards show no picture.")
        .arg(names.login, Name);
}
