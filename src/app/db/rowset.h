#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class Database;
struct ColumnDef;
struct TableDef;

// The rows of one table that an editor binds to its boxes and grids: read
// once, held in memory with their added/changed/deleted state, and written
// back together by save() in one transaction.
//
// Values are held as the catalogue's class says: keys, integers and yes/no
// as int (yes/no 0 or 1), amounts as double rounded to 4 places, dates as
// QDate, date-times as QDateTime, texts as QString, pictures as QByteArray;
// Null as an invalid QVariant. Fields are found by name without regard to case.
class RowSet {
public:
    enum class RowState { Unchanged, Added, Changed };

    RowSet();
    ~RowSet();
    RowSet(const RowSet&) = delete;
    RowSet& operator=(const RowSet&) = delete;

    // Runs a SELECT on one table of the catalogue and holds its rows. Fields
    // the catalogue does not know (computed columns) are read-only. False
    // (errors kept in db) on failure; the row set is then empty. Column
    // sizes are those of the database's own form. A save after db is gone
    // fails; db re-opened in place keeps serving the rows.
    bool open(Database& db, const QString& table, const QString& sql, const QVariantList& binds = {});
    void clear();
    bool isOpen() const { return m_db != nullptr; }
    Database* database() const { return m_db; }
    const QString& table() const { return m_table; }

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    // The catalogue's spelling of the field's name (the result's otherwise).
    QString fieldName(int field) const;
    int fieldIndex(const QString& name) const;
    // The field's column in the catalogue; nullptr for a computed field.
    const ColumnDef* fieldColumn(int field) const;
    bool isReadOnly(int field) const;
    int keyField() const { return m_keyField; }

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    RowState rowState(int row) const;
    bool hasChanges() const;
    int pendingDeletes() const { return static_cast<int>(m_deletedKeys.size()); }

    // Current row: BOF before the first, EOF after the last, both when empty.
    bool bof() const { return m_rows.empty() || m_pos < 0; }
    bool eof() const { return m_rows.empty() || m_pos >= rowCount(); }
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // A bookmark is the row's position; valid until the next save or delete.
    int bookmark() const { return m_pos; }
    bool setBookmark(int row);
    bool hasCurrent() const { return !m_currentDeleted && m_pos >= 0 && m_pos < rowCount(); }

    QVariant value(int row, int field) const;
    QVariant value(const QString& name) const;
    QVariant value(int field) const;
    // Converts the value to the column's class (texts "1"/"0" into yes/no,
    // blank text into Null for numbers and dates, ISO text into dates) and
    // marks the row changed. False, nothing changed, for the key, a read-only
    // field, an unknown name or a value the column cannot hold.
    bool setValue(int row, int field, const QVariant& value);
    bool setValue(const QString& name, const QVariant& value);
    bool setValue(int field, const QVariant& value);

    // Appends a row holding the columns' defaults and makes it current.
    int addNew();
    // The same with 0 in every number and yes/no field (the key excepted),
    // as a record that an editor starts.
    int addNewZeroed();
    // Removes a row; a saved row is deleted from the table by the next save.
    // Deleting the current row leaves no current row until the next move.
    bool deleteRow(int row);
    // A row can be deleted when it is new or its key was read.
    bool canDelete(int row) const;
    bool deleteCurrent();

    // Writes every deletion, change and addition in one transaction (nested
    // in the caller's when one is open): DELETE by key, UPDATE of the changed
    // fields only, INSERT filling the new key back into the row. An UPDATE
    // finds the row by its key and the changed fields' values as read, so a
    // row another user changed or deleted meanwhile is never overwritten:
    // the save then fails with conflictMessage() and lastSaveConflict().
    // After a save the rows read as saved (new keys included, so a second
    // save inside the same transaction writes nothing twice); when the
    // outermost transaction rolls back instead, they return to their earlier
    // states. On failure the database stays as it was, the row set keeps
    // every change for a retry and the provider's errors are kept in the
    // database.
    bool save();
    // Takes a row as the database holds it now (every field, its key too),
    // as a look after a save whose outcome was unknown found it: what the
    // row holds besides is a change for the next save.
    void takeAsStored(int row, const QVariantList& stored);
    // Whether the last save failed because another user had changed or
    // deleted one of the rows.
    bool lastSaveConflict() const { return m_conflict; }
    static QString conflictMessage();

private:
    struct Row {
        QVariantList values;
        QVariantList original; // as the database holds it (empty for a new row)
        RowState state = RowState::Unchanged;
        quint64 id = 0; // identity across positions
    };
    // A row written by a save, to be put back when the transaction rolls back.
    struct Written {
        quint64 id;
        int hint;              // its position when written
        bool inserted;
        QVariantList original; // before the save
        QVariant key;          // the new key of an added row
    };

    QVariant toField(int field, const QVariant& value, bool* ok) const;
    QVariant fromDb(int field, const QVariant& value) const;
    void touch(Row& row);
    void undo(const std::vector<Written>& rows, const QVariantList& deletedKeys, const QVariantList& newKeys);
    int findRow(quint64 id, int hint) const;
    bool conflict();

    Database* m_db = nullptr;
    std::weak_ptr<int> m_dbAlive;
    QString m_table;
    const TableDef* m_tableDef = nullptr;
    std::vector<const ColumnDef*> m_fields;
    QStringList m_names;
    QHash<QString, int> m_index; // lower-case name -> field
    int m_keyField = -1;
    std::vector<Row> m_rows;
    QVariantList m_deletedKeys;
    int m_pos = -1;
    bool m_currentDeleted = false;
    quint64 m_nextId = 1;
    bool m_conflict = false;
    std::shared_ptr<int> m_alive;
};
