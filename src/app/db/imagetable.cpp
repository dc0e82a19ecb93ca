#include "app/db/imagetable.h"
#include "app/db/database.h"
#include "app/db/databaseschema.h"
#include "app/db/objectrights.h"
#include "app/db/schemacatalogue.h"

bool ImageTable::createIfMissing(Database& db)
{
    if (DatabaseSchema::TableExists(Name, db))
        return true;
    const SchemaCatalogue& catalogue = SchemaCatalogue::get();
    const TableDef* table = catalogue.table(Name);
    if (!table)
        return false;
    Transaction tx(db);
    if (!tx.started())
        return false;
    // On a server it shows what the products do: each login reads and
    // writes it as it does Product.
    const std::optional<ObjectRights> rights = ObjectRights::read(db, ObjectRights::Kind::Table);
    if (!rights || !db.exec(catalogue.createTableSql(*table, db.engine())))
        return false;
    for (const IndexDef& index : catalogue.indexes())
        if (index.table.compare(Name, Qt::CaseInsensitive) == 0 && !db.exec(catalogue.createIndexSql(index, db.engine())))
            return false;
    return rights->grantOn(db, Name, QStringLiteral("Product")) && tx.commit();
}
