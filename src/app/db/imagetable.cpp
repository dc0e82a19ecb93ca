#include "app/db/imagetable.h"
#include "app/db/database.h"
#include "app/db/databaseschema.h"
#include "app/db/schemacatalogue.h"

bool ImageTable::createIfMissing(Database& db)
{
    static const QString name = QStringLiteral("ImageP");
    if (DatabaseSchema::TableExists(name, db))
        return true;
    const SchemaCatalogue& catalogue = SchemaCatalogue::get();
    const TableDef* table = catalogue.table(name);
    if (!table)
        return false;
    Transaction tx(db);
    if (!tx.started() || !db.exec(catalogue.createTableSql(*table, db.engine())))
        return false;
    for (const IndexDef& index : catalogue.indexes())
        if (index.table.compare(name, Qt::CaseInsensitive) == 0 && !db.exec(catalogue.createIndexSql(index, db.engine())))
            return false;
    return tx.commit();
}
