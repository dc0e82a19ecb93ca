#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;
struct TableDef;

// What the export and import of one card kind work on: its table, row key,
// number column and the columns a file carries, in file order. The names
// come from the schema catalogue, so no file text ever names a column.
struct CardTable {
    QString regim;         // "Customer", "Vendor" or "Product"
    QString table;
    QString keyColumn;     // the row key, never exported
    QString numberColumn;  // the number a row is looked up by
    QStringList columns;   // the number first, then the rest up to the last exported one
    const TableDef* def = nullptr;   // the catalogue's table of the open database

    // The kind's description for the database's form of the catalogue;
    // nullptr for any other kind word.
    static const CardTable* find(const QString& regim, Database& db);

    // "SELECT <columns> FROM <table> ORDER BY <key>".
    QString selectSql() const;
    // The row of one number, compared without regard to case; its bound
    // values are appended to `binds`.
    QString seekSql(const Database& db, const QString& number, QVariantList& binds) const;
};
