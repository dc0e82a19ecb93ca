#include "csv/cardtable.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include <QHash>

namespace {

// The exported columns run from the number to these, in the table's order:
// the balance, the saving user and the time of saving stay out.
struct Kind {
    const char* regim;
    const char* table;
    const char* lastColumn;
};
const Kind kKinds[] = {
    {"Customer", "Customer", "Web"},
    {"Vendor", "Vendor", "Web"},
    {"Product", "Product", "Comments"},
};

CardTable describe(const Kind& kind, const SchemaCatalogue& catalogue)
{
    CardTable t;
    t.regim = QString::fromLatin1(kind.regim);
    t.table = QString::fromLatin1(kind.table);
    t.def = catalogue.table(t.table);
    t.keyColumn = t.def->keyColumn();
    for (qsizetype i = 1; i < t.def->columns.size(); ++i) {
        t.columns << t.def->columns[i].name;
        if (t.def->columns[i].name == QLatin1String(kind.lastColumn))
            break;
    }
    t.numberColumn = t.columns.first();
    return t;
}

}

const CardTable* CardTable::find(const QString& regim, Database& db)
{
    const SchemaCatalogue& catalogue = SchemaCatalogue::of(db);
    // One description per kind and form of the catalogue, built once.
    static QHash<QString, CardTable> built;
    for (const Kind& kind : kKinds) {
        if (regim != QLatin1String(kind.regim))
            continue;
        const QString id = regim + QString::number(catalogue.descriptionWidth());
        auto it = built.find(id);
        if (it == built.end())
            it = built.insert(id, describe(kind, catalogue));
        return &it.value();
    }
    return nullptr;
}

QString CardTable::selectSql() const
{
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columns.join(QStringLiteral(", ")), table, keyColumn);
}

QString CardTable::seekSql(const Database& db, const QString& number, QVariantList& binds) const
{
    return QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4")
        .arg(keyColumn, numberColumn, table, db.ciEquals(numberColumn, number, binds));
}
