/*
 * Presents a RowSet as a flat Qt table model: each row and field of the row set is one model row
 * and column, and the model keeps no copy of the values. Reads and edits go straight to the row
 * set, so a value the column cannot hold is refused there and no change is signalled. Rows are
 * added and removed only through addNew and deleteRow, each inside Qt's begin/end notifications,
 * so attached views stay in step.
 */
#include "app/db/rowsetmodel.h"
#include "app/db/rowset.h"

RowSetModel::RowSetModel(RowSet& rows, QObject* parent)
    : QAbstractTableModel(parent)
    , m_rows(rows)
{
}

void RowSetModel::reload()
{
    // An empty begin/end pair makes every attached view drop its cached rows and columns and read
    // them all again from the row set.
    beginResetModel();
    endResetModel();
}

int RowSetModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children, so any valid parent has none.
    return parent.isValid() ? 0 : m_rows.rowCount();
}

int RowSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.fieldCount();
}

QVariant RowSetModel::data(const QModelIndex& index, int role) const
{
    // Both roles return the stored value, so an editor opens on the same value the grid shows, a
    // Null cell included.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows.value(index.row(), index.column());
}

bool RowSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // A refused conversion, the key or a read-only field makes setData fail and emit nothing, so
    // the view keeps its old text.
    if (!m_rows.setValue(index.row(), index.column(), value))
        return false;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags RowSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Editability follows the row set field by field, so the key and computed fields never open an
    // editor.
    if (!m_rows.isReadOnly(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant RowSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_rows.fieldName(section);
    // Rows are numbered from 1 in the vertical header: section 0 shows 1.
    return section + 1;
}

bool RowSetModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // Only appending at the end is accepted, since addNew always appends; inserting at 0 in a
    // non-empty set fails and adds nothing.
    if (parent.isValid() || count < 1 || row != m_rows.rowCount())
        return false;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_rows.addNew();
    endInsertRows();
    return true;
}

bool RowSetModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || count < 1 || row < 0 || row + count > m_rows.rowCount())
        return false;
    // Every row is checked before any is removed, so one row that cannot be deleted leaves all of
    // them in place.
    for (int i = row; i < row + count; ++i) {
        if (!m_rows.canDelete(i))
            return false;
    }
    beginRemoveRows(parent, row, row + count - 1);
    // The same index is deleted count times because each deletion moves the later rows up; row 2
    // with count 3 removes the rows first at 2, 3 and 4.
    for (int i = 0; i < count; ++i)
        m_rows.deleteRow(row);
    endRemoveRows();
    return true;
}
