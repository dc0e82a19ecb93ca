/*
 * Holds in memory the rows a query read from one catalogued table, each with its values converted
 * by column class, the values as read and a state of Unchanged, Changed or Added. It also keeps
 * the keys of stored rows deleted since. Callers open, move a current position, edit, add and
 * delete, then save. save, in one transaction, deletes by key, updates only changed columns with a
 * check that each still holds what was read, and inserts new rows, taking back their keys. Rows
 * are marked saved before the commit; a rollback of an enclosing transaction calls undo, guarded
 * by the m_alive token that clear replaces and destruction releases.
 */
#include "app/db/rowset.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <limits>

namespace {

const QString kTimestampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Only the first ten characters are parsed, so a date-time text also yields its date.
QDate dateFromText(const QString& text)
{
    return QDate::fromString(text.left(10), Qt::ISODate);
}

// Tried in turn: the fixed format, ISO 8601, then a bare date whose trimmed text is exactly ten
// characters, taken at the start of its day; anything else gives an invalid value.
QDateTime dateTimeFromText(const QString& text)
{
    QDateTime dt = QDateTime::fromString(text, kTimestampFormat);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = dateFromText(text);
        if (d.isValid() && text.trimmed().size() == 10)
            dt = d.startOfDay();
    }
    return dt;
}

// Whole seconds: what both engines keep of a date-time.
QDateTime wholeSeconds(QDateTime dt)
{
    const QTime t = dt.time();
    dt.setTime(QTime(t.hour(), t.minute(), t.second()));
    return dt;
}

// Values arriving as text, bytes or a single character are parsed as text by the conversions below
// rather than converted by type.
bool isTextType(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray
        || v.typeId() == QMetaType::QChar;
}

} // namespace

RowSet::RowSet()
    : m_alive(std::make_shared<int>(0))
{
}

// Releasing m_alive here makes any pending rollback callback find its token gone.
RowSet::~RowSet() = default;

void RowSet::clear()
{
    // Without m_db a later save returns false; m_nextId keeps running, so row ids stay unique
    // across reopenings.
    m_db = nullptr;
    m_table.clear();
    m_tableDef = nullptr;
    m_fields.clear();
    m_names.clear();
    m_index.clear();
    m_keyField = -1;
    m_rows.clear();
    m_deletedKeys.clear();
    m_pos = -1;
    m_currentDeleted = false;
    // Settlements still waiting for an enclosing commit belong to the old rows.
    m_alive = std::make_shared<int>(0);
}

bool RowSet::open(Database& db, const QString& table, const QString& sql, const QVariantList& binds)
{
    // Cleared first, so a failed open leaves an empty set with no database to save to.
    clear();
    // The database's own form: a narrow file holds shorter descriptions.
    const TableDef* def = SchemaCatalogue::of(db).table(table);
    if (!def) {
        db.addError(QString(), QStringLiteral("Unknown table %1.").arg(table));
        return false;
    }
    auto q = db.query(sql, binds);
    if (!q)
        return false;
    m_db = &db;
    m_dbAlive = db.lifetime();
    m_tableDef = def;
    m_table = def->name;
    const QSqlRecord rec = q->record();
    const int n = rec.count();
    m_fields.reserve(n);
    for (int i = 0; i < n; ++i) {
        // A result field that is no column of the table gets no definition, which makes it
        // read-only and leaves it out of every save.
        const ColumnDef* c = def->column(rec.fieldName(i));
        // A column selected twice is written once, from its first field.
        if (c && m_index.contains(c->name.toLower()))
            c = nullptr;
        m_fields.push_back(c);
        m_names.append(c ? c->name : rec.fieldName(i));
        m_index.insert(m_names.last().toLower(), i);
        // The key field is needed to delete or update stored rows and to receive the key of an
        // inserted one.
        if (c && c->isKey())
            m_keyField = i;
    }
    while (q->next()) {
        Row row;
        row.values.reserve(n);
        for (int i = 0; i < n; ++i)
            row.values.append(fromDb(i, q->value(i)));
        row.original = row.values; // shared until the first edit
        row.id = m_nextId++;
        m_rows.push_back(std::move(row));
    }
    // An error met while fetching discards the rows read so far.
    if (q->lastError().isValid()) {
        db.addError(q->lastError());
        clear();
        return false;
    }
    m_pos = m_rows.empty() ? -1 : 0;
    return true;
}

QString RowSet::fieldName(int field) const
{
    return field >= 0 && field < fieldCount() ? m_names[field] : QString();
}

int RowSet::fieldIndex(const QString& name) const
{
    return m_index.value(name.toLower(), -1);
}

const ColumnDef* RowSet::fieldColumn(int field) const
{
    return field >= 0 && field < fieldCount() ? m_fields[field] : nullptr;
}

// setValue checks this before toField, which needs a column definition.
bool RowSet::isReadOnly(int field) const
{
    const ColumnDef* c = fieldColumn(field);
    return !c || c->isKey();
}

RowSet::RowState RowSet::rowState(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[row].state : RowState::Unchanged;
}

// Pending deletions count as changes even when no row remains in the set.
bool RowSet::hasChanges() const
{
    if (!m_deletedKeys.isEmpty())
        return true;
    for (const Row& r : m_rows) {
        if (r.state != RowState::Unchanged)
            return true;
    }
    return false;
}

void RowSet::moveFirst()
{
    m_currentDeleted = false;
    m_pos = m_rows.empty() ? -1 : 0;
}

void RowSet::moveLast()
{
    m_currentDeleted = false;
    m_pos = rowCount() - 1;
}

// The position may step one past the last row, where there is no current row. For three rows with
// current row 1 deleted, the old row 2 now sits at 1, and moveNext only clears the flag so that
// row becomes current.
void RowSet::moveNext()
{
    // After a deletion the current position already holds the next row.
    if (m_currentDeleted)
        m_currentDeleted = false;
    else if (m_pos < rowCount())
        ++m_pos;
}

// Stops at -1, before the first row.
void RowSet::movePrevious()
{
    m_currentDeleted = false;
    if (m_pos >= 0)
        --m_pos;
}

bool RowSet::setBookmark(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    m_currentDeleted = false;
    m_pos = row;
    return true;
}

QVariant RowSet::value(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= fieldCount())
        return {};
    return m_rows[row].values[field];
}

QVariant RowSet::value(int field) const
{
    return hasCurrent() ? value(m_pos, field) : QVariant();
}

QVariant RowSet::value(const QString& name) const
{
    return value(fieldIndex(name));
}

// A read-only field, or a value that does not convert to the column's form, leaves the row
// untouched and returns false.
bool RowSet::setValue(int row, int field, const QVariant& v)
{
    if (row < 0 || row >= rowCount() || isReadOnly(field))
        return false;
    bool ok = false;
    QVariant converted = toField(field, v, &ok);
    if (!ok)
        return false;
    Row& r = m_rows[row];
    r.values[field] = std::move(converted);
    touch(r);
    return true;
}

bool RowSet::setValue(int field, const QVariant& v)
{
    return hasCurrent() && setValue(m_pos, field, v);
}

bool RowSet::setValue(const QString& name, const QVariant& v)
{
    return setValue(fieldIndex(name), v);
}

// An Added row stays Added, as it must still be inserted; a row edited back to its read value
// stays Changed, and save writes nothing for it.
void RowSet::touch(Row& row)
{
    if (row.state == RowState::Unchanged)
        row.state = RowState::Changed;
}

// Table fields start at the column's default and other fields at Null; the new row becomes
// current.
int RowSet::addNew()
{
    Row row;
    row.values.reserve(fieldCount());
    for (const ColumnDef* c : m_fields)
        row.values.append(c ? c->defaultValue : QVariant());
    row.state = RowState::Added;
    row.id = m_nextId++;
    m_rows.push_back(std::move(row));
    m_currentDeleted = false;
    m_pos = rowCount() - 1;
    return m_pos;
}

// Numeric columns other than the key then take the column's new-row value instead of the default.
int RowSet::addNewZeroed()
{
    const int row = addNew();
    for (int f = 0; f < fieldCount(); ++f) {
        const ColumnDef* c = m_fields[f];
        if (c && !c->isKey() && c->isNumeric())
            m_rows[row].values[f] = c->newRowValue();
    }
    return row;
}

// A row not yet stored can always go; a stored one only when its key was read and is not Null, as
// the DELETE finds it by key.
bool RowSet::canDelete(int row) const
{
    if (row < 0 || row >= rowCount())
        return false;
    const Row& r = m_rows[row];
    return r.state == RowState::Added || (m_keyField >= 0 && !r.values[m_keyField].isNull());
}

bool RowSet::deleteRow(int row)
{
    if (!canDelete(row)) {
        if (m_db && row >= 0 && row < rowCount())
            m_db->addError(QString(),
                           QStringLiteral("A row of %1 read without its key cannot be deleted.").arg(m_table));
        return false;
    }
    const Row& r = m_rows[row];
    // Only stored rows leave a key to delete on save; an added row simply vanishes.
    if (r.state != RowState::Added)
        m_deletedKeys.append(r.values[m_keyField]);
    m_rows.erase(m_rows.begin() + row);
    // The position stays on the same row: with current row 3, deleting row 1 moves it to 2.
    // Deleting the current row leaves the position on its successor and sets the flag moveNext
    // reads.
    if (row < m_pos)
        --m_pos;
    else if (row == m_pos)
        m_currentDeleted = true;
    return true;
}

bool RowSet::deleteCurrent()
{
    return hasCurrent() && deleteRow(m_pos);
}

// Null comes back as an invalid QVariant and a field without a column as read; otherwise the value
// takes the column's type, with dates and timestamps parsed when the driver returned text.
QVariant RowSet::fromDb(int field, const QVariant& v) const
{
    const ColumnDef* c = m_fields[field];
    if (v.isNull() || !c)
        return v.isNull() ? QVariant() : v;
    switch (c->cls) {
    case ColumnClass::Key:
    case ColumnClass::Int:
    case ColumnClass::YesNo:
        return v.toInt();
    case ColumnClass::Dbl:
        return v.toDouble();
    case ColumnClass::Text:
    case ColumnClass::Memo:
        return v.toString();
    case ColumnClass::Date:
        return isTextType(v) ? QVariant(dateFromText(v.toString())) : QVariant(v.toDate());
    case ColumnClass::Timestamp:
        return isTextType(v) ? QVariant(dateTimeFromText(v.toString())) : QVariant(v.toDateTime());
    case ColumnClass::Bytes:
        return v.toByteArray();
    }
    return v;
}

// ok starts true and is cleared only by a value that does not fit; Null, and a blank entry into a
// non-text, non-byte column, both become Null successfully.
QVariant RowSet::toField(int field, const QVariant& v, bool* ok) const
{
    *ok = true;
    const ColumnDef* c = m_fields[field];
    if (v.isNull())
        return {};
    const bool text = isTextType(v);
    if (!c->isText() && c->cls != ColumnClass::Bytes && text && v.toString().trimmed().isEmpty())
        return {}; // a blank box means no value
    switch (c->cls) {
    case ColumnClass::Key:
    case ColumnClass::Int:
    // Integers go through double: "7.6" gives 8, halves round away from zero, an infinite value or
    // one beyond the int range is refused, and a YesNo column stores any non-zero as 1.
    case ColumnClass::YesNo: {
        double d = 0;
        if (v.typeId() == QMetaType::Bool) {
            d = v.toBool() ? 1 : 0;
        } else if (text) {
            const QString s = v.toString().trimmed();
            if (c->cls == ColumnClass::YesNo && s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                d = 1;
            else if (c->cls == ColumnClass::YesNo && s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                d = 0;
            else
                d = s.toDouble(ok);
        } else {
            d = v.toDouble(ok);
        }
        if (!*ok || !std::isfinite(d) || std::abs(d) > std::numeric_limits<int>::max()) {
            *ok = false;
            return {};
        }
        if (c->cls == ColumnClass::YesNo)
            return d != 0 ? 1 : 0;
        return static_cast<int>(std::lround(d));
    }
    case ColumnClass::Dbl: {
        const double d = text ? v.toString().trimmed().toDouble(ok) : v.toDouble(ok);
        if (!*ok || !std::isfinite(d)) {
            *ok = false;
            return {};
        }
        return Database::round4(d);
    }
    case ColumnClass::Text:
    case ColumnClass::Memo:
        if (!v.canConvert<QString>()) {
            *ok = false;
            return {};
        }
        return v.toString();
    // A date-time given to a date column keeps only its date; text is parsed as a date.
    case ColumnClass::Date: {
        QDate d;
        if (v.typeId() == QMetaType::QDate)
            d = v.toDate();
        else if (v.typeId() == QMetaType::QDateTime)
            d = v.toDateTime().date();
        else if (text)
            d = dateFromText(v.toString().trimmed());
        *ok = d.isValid();
        return *ok ? QVariant(d) : QVariant();
    }
    // A date given to a timestamp column starts at midnight; the result is cut to whole seconds.
    case ColumnClass::Timestamp: {
        QDateTime dt;
        if (v.typeId() == QMetaType::QDateTime)
            dt = v.toDateTime();
        else if (v.typeId() == QMetaType::QDate)
            dt = v.toDate().startOfDay();
        else if (text)
            dt = dateTimeFromText(v.toString().trimmed());
        *ok = dt.isValid();
        return *ok ? QVariant(wholeSeconds(dt)) : QVariant();
    }
    case ColumnClass::Bytes:
        return v.toByteArray();
    }
    *ok = false;
    return {};
}

QString RowSet::conflictMessage()
{
    return QStringLiteral("The record was changed or deleted by another user after you opened it. "
                          "Nothing was saved and your changes are still here; open the record again "
                          "to see the other user's work.");
}

// Flags the conflict for the caller, records the message on the database, and returns false so
// save leaves before its commit.
bool RowSet::conflict()
{
    m_conflict = true;
    m_db->addError(QString(), conflictMessage());
    return false;
}

namespace {

// A value read from the database, bound to find its row again: doubles as
// read, not rounded, so a figure another program stored with more places
// still matches.
QVariant whereValue(const QVariant& v)
{
    return v.typeId() == QMetaType::Double ? Database::asRead(v.toDouble()) : v;
}

} // namespace

bool RowSet::save()
{
    // The conflict flag describes only this save.
    m_conflict = false;
    // A connection closed for good since the rows were read has nothing to save to.
    if (!m_db || m_dbAlive.expired())
        return false;
    // Nothing to write is a success without opening a transaction.
    if (!hasChanges())
        return true;
    Database& db = *m_db;
    const QString key = m_tableDef->keyColumn();
    // Every table column but the key, which the server assigns on insert; fields without a column
    // never reach the database.
    std::vector<int> written; // fields an INSERT writes
    for (int i = 0; i < fieldCount(); ++i) {
        if (m_fields[i] && !m_fields[i]->isKey())
            written.push_back(i);
    }
    // Every statement goes through the database (its cache of prepared
    // statements keeps a failed one until the rollback, as a server frees a
    // prepared statement only outside a failed transaction): none is kept
    // here across another, on a connection a reconnect may have replaced.
    Transaction tx(db);
    if (!tx.started())
        return false;
    std::vector<Written> done;
    QVariantList newKeys;

    // Deletions come first, and each must remove exactly one row; none means another user already
    // deleted it, which stops the save as a conflict.
    if (!m_deletedKeys.isEmpty()) {
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, key);
        for (const QVariant& k : std::as_const(m_deletedKeys)) {
            const DbQuery q = db.query(sql, {k});
            if (!q)
                return false;
            if (q->numRowsAffected() != 1)
                return conflict();
        }
    }

    // NULL-safe equality, which finds a field read as Null as well.
    const QString same = db.isPostgres() ? QStringLiteral("%1 IS NOT DISTINCT FROM ?") : QStringLiteral("%1 IS ?");
    for (int i = 0; i < rowCount(); ++i) {
        const Row& r = m_rows[i];
        if (r.state != RowState::Changed)
            continue;
        if (m_keyField < 0) {
            db.addError(QString(),
                        QStringLiteral("Rows of %1 read without their key cannot be changed.").arg(m_table));
            return false;
        }
        // The row is found by key and by each changed column still holding the value read, so a
        // concurrent edit to those columns makes the update miss; unchanged columns are not
        // checked. With key 5 and Name changed from A to B, the binds are B, 5, A.
        QStringList sets, checks{QStringLiteral("%1 = ?").arg(key)};
        QVariantList setBinds, checkBinds{r.values[m_keyField]};
        for (int f : written) {
            if (r.values[f] == r.original[f])
                continue;
            sets << m_names[f] + QStringLiteral(" = ?");
            setBinds << r.values[f];
            // Another SQLite tool may have stored a text as bytes; it was read
            // as its text, and is compared as its text.
            const bool asText = !db.isPostgres() && m_fields[f]->isText();
            checks << same.arg(asText ? QStringLiteral("CAST(%1 AS TEXT)").arg(m_names[f]) : m_names[f]);
            checkBinds << whereValue(r.original[f]);
        }
        // A Changed row whose values all equal those read writes nothing but is still marked saved
        // below.
        if (!sets.isEmpty()) {
            const DbQuery q = db.query(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                           .arg(m_table, sets.join(QStringLiteral(", ")),
                                                checks.join(QStringLiteral(" AND "))),
                                       setBinds + checkBinds);
            if (!q)
                return false;
            if (q->numRowsAffected() != 1)
                return conflict();
        }
        done.push_back({r.id, i, false, r.original, {}});
    }

    bool anyAdded = false;
    for (const Row& r : m_rows)
        anyAdded |= r.state == RowState::Added;
    if (anyAdded) {
        QStringList cols, marks;
        for (int f : written) {
            cols.append(m_names[f]);
            marks.append(QStringLiteral("?"));
        }
        const bool returning = m_keyField >= 0;
        // With no writable column the row takes the table's defaults; RETURNING is asked only when
        // the key field was read, so the new key can go into the row.
        QString sql = cols.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(m_table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        if (returning)
            sql += QStringLiteral(" RETURNING ") + key;
        for (int i = 0; i < rowCount(); ++i) {
            const Row& r = m_rows[i];
            if (r.state != RowState::Added)
                continue;
            QVariantList values;
            for (int f : written)
                values << r.values[f];
            DbQuery q = db.query(sql, values);
            if (!q)
                return false;
            QVariant newKey;
            if (returning) {
                if (!q->next()) {
                    if (q->lastError().isValid())
                        db.addError(q->lastError());
                    else
                        db.addError(QString(), QStringLiteral("A new row of %1 was not given its key.").arg(m_table));
                    return false;
                }
                // The key is kept for the row and listed in newKeys for undo.
                newKey = q->value(0).toInt();
                newKeys << newKey;
            }
            // SQLite refuses to commit while a RETURNING statement is still open.
            q.reset();
            done.push_back({r.id, i, true, {}, std::move(newKey)});
        }
    }

    // The rows read as saved from here on; a rollback of the enclosing
    // transaction puts them back.
    const QVariantList deletedKeys = m_deletedKeys;
    m_deletedKeys.clear();
    for (const Written& w : done) {
        // Rows have not moved during the save, so the hint indexes each one directly.
        Row& r = m_rows[w.hint];
        if (w.key.isValid())
            r.values[m_keyField] = w.key;
        r.original = r.values;
        r.state = RowState::Unchanged;
    }
    std::weak_ptr<int> alive = m_alive;
    // The callback holds only a weak token, so after clear or destruction it does nothing.
    db.afterRollback([this, alive, done = std::move(done), deletedKeys, newKeys] {
        if (alive.lock())
            undo(done, deletedKeys, newKeys);
    });
    return tx.commit();
}

// Takes the given values as what the database holds for a row, key included; the row is Unchanged
// if its current values match them and Changed otherwise. A bad index or a list of another length
// is ignored.
void RowSet::takeAsStored(int row, const QVariantList& stored)
{
    if (row < 0 || row >= rowCount() || stored.size() != fieldCount())
        return;
    Row& r = m_rows[row];
    if (m_keyField >= 0)
        r.values[m_keyField] = stored[m_keyField];
    r.original = stored;
    r.state = r.values == r.original ? RowState::Unchanged : RowState::Changed;
}

// The hint is the row's index at save time; rows added or deleted since may have moved it, so the
// id, unique within the set, is searched when the hint no longer matches, giving -1 if the row is
// gone.
int RowSet::findRow(quint64 id, int hint) const
{
    if (hint >= 0 && hint < rowCount() && m_rows[hint].id == id)
        return hint;
    for (int i = 0; i < rowCount(); ++i) {
        if (m_rows[i].id == id)
            return i;
    }
    return -1;
}

void RowSet::undo(const std::vector<Written>& rows, const QVariantList& deletedKeys, const QVariantList& newKeys)
{
    // A row added by the save and deleted since was never kept.
    QVariantList stillDeleted;
    // For a row the save inserted with key 12 and that was then deleted, 12 is dropped here, while
    // keys the save deleted come back as pending ahead of later deletions.
    for (const QVariant& k : std::as_const(m_deletedKeys)) {
        if (!newKeys.contains(k))
            stillDeleted << k;
    }
    m_deletedKeys = deletedKeys + stillDeleted;
    for (const Written& w : rows) {
        const int i = findRow(w.id, w.hint);
        if (i < 0)
            continue;
        Row& r = m_rows[i];
        r.original = w.original;
        // An inserted row loses the key the rolled-back insert gave it and is Added again; an
        // updated one is Changed with its old read values, so the next save repeats the same
        // checks.
        if (w.inserted && m_keyField >= 0)
            r.values[m_keyField] = QVariant();
        r.state = w.inserted ? RowState::Added : RowState::Changed;
    }
}
