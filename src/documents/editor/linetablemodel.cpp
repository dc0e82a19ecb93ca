#include "documents/editor/linetablemodel.h"
#include "app/db/rowset.h"
#include "app/db/rowsetmodel.h"
#include "app/util/amountformatter.h"
#include "app/util/captiontext.h"
#include "app/util/conversions.h"
#include "app/util/displayformat.h"

LineTableModel::LineTableModel(RowSetModel& source, QList<LineColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_source(source)
    , m_columns(std::move(columns))
{
    // The row set changes behind the grid in whole steps (fills, deletions,
    // relabelling, totals); the grid follows each one. A cell's editor is
    // committed while the rules run, so nothing it is on is taken from the
    // grid unless its line goes: lines added or removed are told as such,
    // and a reload that keeps the line count changes values only.
    m_shownLines = m_source.rowCount();
    connect(&m_source, &QAbstractItemModel::modelReset, this, [this] {
        if (m_source.rowCount() == m_shownLines) {
            if (rowCount() > 0)
                emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
            return;
        }
        beginResetModel();
        m_shownLines = m_source.rowCount();
        endResetModel();
    });
    // Lines appended come after the empty row for a new line, which becomes
    // the first of them: a cell being typed into there stays where it is.
    connect(&m_source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) {
                const int at = m_newLineRow && first == m_source.rowCount() ? first + 1 : first;
                beginInsertRows(QModelIndex(), at, at + last - first);
            });
    connect(&m_source, &QAbstractItemModel::rowsInserted, this, [this] {
        m_shownLines = m_source.rowCount();
        endInsertRows();
    });
    connect(&m_source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows(QModelIndex(), first, last); });
    connect(&m_source, &QAbstractItemModel::rowsRemoved, this, [this] {
        m_shownLines = m_source.rowCount();
        endRemoveRows();
    });
    connect(&m_source, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
        emit dataChanged(index(a.row(), 0), index(b.row(), columnCount() - 1));
    });
}

int LineTableModel::sourceColumn(int gridColumn) const
{
    if (gridColumn < 0 || gridColumn >= m_columns.size())
        return -1;
    return m_source.rowSet().fieldIndex(m_columns[gridColumn].field);
}

int LineTableModel::gridColumnOf(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void LineTableModel::setColumnVisible(int gridColumn, bool visible)
{
    if (gridColumn >= 0 && gridColumn < m_columns.size())
        m_columns[gridColumn].visible = visible;
    emit headerDataChanged(Qt::Horizontal, gridColumn, gridColumn);
}

void LineTableModel::setCaption(int gridColumn, const QString& caption)
{
    if (gridColumn >= 0 && gridColumn < m_columns.size())
        m_columns[gridColumn].caption = caption;
    emit headerDataChanged(Qt::Horizontal, gridColumn, gridColumn);
}

void LineTableModel::setFormat(int gridColumn, const QString& format)
{
    if (gridColumn >= 0 && gridColumn < m_columns.size())
        m_columns[gridColumn].format = format;
    if (rowCount() > 0)
        emit dataChanged(index(0, gridColumn), index(rowCount() - 1, gridColumn));
}

void LineTableModel::setNewLineRow(bool on)
{
    beginResetModel();
    m_newLineRow = on;
    m_shownLines = m_source.rowCount();
    endResetModel();
}

bool LineTableModel::isNewLineRow(int row) const
{
    return m_newLineRow && row == m_source.rowCount();
}

int LineTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_source.rowCount() + (m_newLineRow ? 1 : 0);
}

int LineTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant LineTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const LineColumn& c = m_columns.at(index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alignment);
    if (isNewLineRow(index.row()))
        return {};
    const QVariant v = m_source.rowSet().value(index.row(), sourceColumn(index.column()));
    if (role == Qt::DisplayRole) {
        // Dates in the form of the date boxes beside the grid, not the locale's.
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return DisplayFormat::boxDate(v);
        // Every figure in the user's locale, also where the column has no
        // format (a screen reader reads this text, not the painted one).
        if (AmountFormatter::isFigure(v) || !c.format.isEmpty())
            return DisplayFormat::apply(v, c.format);
        return m_source.data(m_source.index(index.row(), sourceColumn(index.column())));
    }
    if (role == Qt::EditRole) {
        // A number cell opens for typing with the text the grid shows; the
        // grid writes back only a text the user changed, so the places the
        // format hides stay stored until the user types over them.
        bool number = false;
        v.toDouble(&number);
        if (c.check == LineColumn::Check::Number && (v.isNull() || number))
            return data(index, Qt::DisplayRole);
        return m_source.data(m_source.index(index.row(), sourceColumn(index.column())), Qt::EditRole);
    }
    return {};
}

bool LineTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const LineColumn& c = m_columns.at(index.column());
    if (c.locked || sourceColumn(index.column()) < 0)
        return false;
    const LineColumn::Verdict v = c.verdict(value.toString());
    if (!v.accepted) {
        if (!v.message.isEmpty())
            emit cellRefused(index.row(), index.column(), v.message);
        return false;
    }
    QVariant taken = value;
    if (c.check == LineColumn::Check::Number && value.typeId() == QMetaType::QString)
        taken = value.toString().trimmed().isEmpty() ? QVariant() : QVariant(ToDouble(value));
    int row = index.row();
    if (isNewLineRow(row)) {
        if (!m_source.insertRows(m_source.rowCount(), 1))
            return false;
        row = m_source.rowCount() - 1;
    }
    if (!m_source.setData(m_source.index(row, sourceColumn(index.column())), taken, Qt::EditRole))
        return false;
    m_source.rowSet().setBookmark(row);
    emit cellEdited(row, index.column());
    return true;
}

Qt::ItemFlags LineTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_columns.at(index.column()).locked)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant LineTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        if (role == Qt::DisplayRole)
            return m_columns[section].caption;
        // A column kept hidden has no caption: a screen reader, which lists it all
        // the same, hears the field it holds.
        if (role == Qt::AccessibleTextRole) {
            const QString spoken = CaptionText::spoken(m_columns[section].caption);
            return spoken.isEmpty() ? m_columns[section].field : spoken;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
