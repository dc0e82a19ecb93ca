#pragma once
#include "app/db/dbparams.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class Database;

// The storage class of a column; the editors' checks, zero-fill and the
// import branch on it, so it is behaviour as much as storage.
enum class ColumnClass { Key, Int, Dbl, YesNo, Text, Memo, Date, Timestamp, Bytes };

struct ColumnDef {
    QString name;
    ColumnClass cls = ColumnClass::Text;
    int size = 0;              // defined size of a Text column; 0 for every other class
    bool notNull = false;
    QVariant defaultValue;     // the column's DEFAULT; null when it has none

    bool isKey() const { return cls == ColumnClass::Key; }
    bool isNumeric() const
    {
        return cls == ColumnClass::Key || cls == ColumnClass::Int || cls == ColumnClass::Dbl
            || cls == ColumnClass::YesNo;
    }
    bool isText() const { return cls == ColumnClass::Text || cls == ColumnClass::Memo; }
    bool isDate() const { return cls == ColumnClass::Date || cls == ColumnClass::Timestamp; }
    // What a new row holds here before the user types anything: 0 in every
    // number and yes/no column, Null elsewhere; the key is never assigned.
    QVariant newRowValue() const;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;

    // Position of a column, found without regard to case; -1 when unknown.
    int indexOf(const QString& column) const;
    const ColumnDef* column(const QString& column) const;
    // The key column's name, or "" for the tables without one.
    QString keyColumn() const;
};

struct IndexDef {
    QString name;
    QString table;
    QStringList columns;
    bool unique = false;
    // Its text columns compared without regard to case: SQLite NOCASE,
    // PostgreSQL lower(); other columns as they are.
    bool caseInsensitive = false;
    // The rows it holds, a condition on the table's columns; empty: every row.
    QString where;
    // It serves a list's sort: PostgreSQL keeps its first column's empty
    // values first, in the order the lists ask for (SQLite's own order).
    bool nullsFirst = false;
};

// Every table and column of the database, held once in the program. It
// generates the CREATE statements for both engines and answers the run-time
// questions about a column's class, defined size and new-row default (Qt's
// SQLite driver reports neither sizes nor dates).
class SchemaCatalogue {
public:
    // The two forms of a new database differ only in the width of the
    // product descriptions (and of the line descriptions copied from them).
    static constexpr int NarrowDescription = 50;
    static constexpr int WideDescription = 250;

    explicit SchemaCatalogue(int descriptionWidth = WideDescription);
    // Shared instances of the two forms; any other width gives the wide one.
    static const SchemaCatalogue& get(int descriptionWidth = WideDescription);
    // The form an open database was created with (read from its declared
    // product description width); the wide form when it cannot be told.
    static const SchemaCatalogue& of(Database& db);

    int descriptionWidth() const { return m_descriptionWidth; }
    QStringList tableNames() const;
    const QList<TableDef>& tables() const { return m_tables; }
    // Tables and columns are found without regard to case; nullptr when unknown.
    const TableDef* table(const QString& name) const;
    const ColumnDef* column(const QString& table, const QString& column) const;
    QStringList columnNames(const QString& table) const;

    // Run-time questions; an unknown column gives Text, size 0 and Null.
    ColumnClass columnClass(const QString& table, const QString& column) const;
    int columnSize(const QString& table, const QString& column) const;
    QVariant columnDefault(const QString& table, const QString& column) const;
    QVariant newRowValue(const QString& table, const QString& column) const;

    const QList<IndexDef>& indexes() const { return m_indexes; }

    QString columnSql(const ColumnDef& column, DbEngine engine) const;
    QString createTableSql(const TableDef& table, DbEngine engine) const;
    // Concurrently: PostgreSQL builds it while the table is written to.
    QString createIndexSql(const IndexDef& index, DbEngine engine, bool concurrently = false) const;
    QStringList createTableStatements(DbEngine engine) const;
    QStringList createIndexStatements(DbEngine engine) const;

    // Fills a new database further (views, first records) inside the
    // creating transaction; false makes the whole creation fail.
    using Populate = std::function<bool(Database&)>;

    // Creates every table and index plus the one all-Null LastNum row in an
    // open, empty database, then runs populate, all in one transaction;
    // false (errors kept in db) on failure.
    bool createSchema(Database& db, const Populate& populate = {}) const;

    // What an existing database lacks or holds beyond the catalogue: its
    // non-unique indexes missing (on the tables it has), the indexes of
    // earlier versions that others replaced, and those it holds in another
    // order of empty values than the catalogue's (PostgreSQL). On a server
    // an outdated index is built anew beside the old one, as its twin named
    // "<name>_renewed"; a twin built already is kept, and an index of ours
    // that a cut build left unusable, or a twin nothing needs, is a leftover.
    // The leftovers and obsolete ones a cut left unusable are named in
    // unusable, the one cut longest ago first. A table where a step was cut
    // (it holds an index left unusable) is named in cutTables, the one whose
    // step was cut longest ago first. A table another client holds or waits
    // to lock at the moment of reading is named in busyTables: a drop or
    // swap on it waits for that client, and so may a build. A table of fewer
    // than smallTableBytes on disk is named in smallTables.
    struct IndexChanges {
        QList<IndexDef> missing;
        QStringList obsolete;
        QList<IndexDef> outdated;
        QStringList twinsBuilt;   // of the outdated ones, by name
        QStringList leftovers;
        QStringList unusable;     // of the leftovers and obsolete ones
        QStringList cutTables;    // lower case
        QStringList busyTables;   // lower case
        QStringList smallTables;  // lower case
        QHash<QString, QString> tableOf;   // lower-case index name -> lower-case table, of those held
        bool isEmpty() const
        {
            return missing.isEmpty() && obsolete.isEmpty() && outdated.isEmpty() && leftovers.isEmpty();
        }
    };
    // Read only; nothing (errors kept in db) on failure.
    std::optional<IndexChanges> indexChanges(Database& db, qint64 smallTableBytes = 0) const;
    // The statements of the changes, in the order they run. On SQLite every
    // step is plain statements for the caller's transaction. On a server a
    // small table's changes come first, each table's one plain transaction
    // (its unusable and obsolete indexes dropped, the others built under
    // their own names): it waits for no other client's snapshot and leaves
    // no index unusable, so no long transaction elsewhere stops it. On the
    // other tables the leftovers and the obsolete indexes are dropped and
    // the indexes built CONCURRENTLY, each alone outside any transaction, so
    // that no reader or writer waits for them; each outdated index is
    // swapped for its twin (drop and rename) in a short transaction of its
    // own, the only time its table is locked against reads: right after the
    // twin is built, or on a busy table once all its twins are built.
    // Every concurrent drop and build holds an unusable index while it runs
    // and leaves it when cut, so the unusable ones are dropped before them,
    // in their order but those on busy tables last; a caller that stops at
    // the first cut then never holds one more than it found.
    // The tables go in one order, the small ones and then the others: the
    // free tables no cut held up first, then the free cut ones in the order
    // of cutTables, then the busy ones in the same order.
    struct IndexStep {
        QStringList statements;
        bool alone = false;   // one statement, outside any transaction
        bool build = false;   // works as well as waits
        QString table;        // the one it works on, lower case
    };
    QList<IndexStep> indexChangeSteps(const IndexChanges& changes, DbEngine engine) const;
    // Drops the obsolete indexes, replaces the outdated ones and creates the
    // missing ones of an SQLite file in the caller's transaction; false
    // (errors kept in db) on failure.
    bool applyIndexChanges(Database& db) const;

    // A new empty SQLite file database. It is built in a temporary file in the
    // same folder and renamed into place, so a failure leaves no file; an
    // existing file is never replaced. On success db is open on the new file;
    // on failure db is closed and holds the errors.
    bool createSqliteDatabase(Database& db, const QString& file, const Populate& populate = {}) const;
    // A new PostgreSQL database named server.database, created through the
    // server's maintenance database "postgres" with the same login. On
    // success db is open on it; on failure nothing is left behind and db
    // (closed) holds the errors.
    bool createPostgresDatabase(Database& db, const DbParams& server, const Populate& populate = {}) const;

    // An identifier quoted for PostgreSQL (database names the user typed).
    static QString quoteIdentifier(const QString& name);

private:
    void build();

    int m_descriptionWidth;
    QList<TableDef> m_tables;
    QHash<QString, int> m_tableIndex; // lower-case name -> position
    QList<IndexDef> m_indexes;
};
