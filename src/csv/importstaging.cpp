/*
 * Keeps the staged rows as a table model. reset() rebuilds every row from file pieces through
 * stage(), the grid edits cells through setData(), and the import takes appended rows away with
 * removeRowsAt(). Each change to the rows themselves is wrapped in a model reset, so attached
 * views re-read both rows and columns. Title and colour changes only signal header or data
 * changes. A column size above 0 cuts both staged pieces and edited text, so neither path can
 * write a longer cell.
 */
#include "csv/importstaging.h"
#include <QColor>
#include <algorithm>

void ImportStaging::reset(const QStringList& titles, const QList<int>& sizes, const QList<QStringList>& pieceRows)
{
    beginResetModel();
    m_titles = titles;
    m_sizes = sizes;
    m_rows.clear();
    m_rows.reserve(size_t(pieceRows.size()));
    // stage() reads m_titles and m_sizes, so both must be assigned before this loop; each row gets
    // exactly one cell per title.
    for (const QStringList& pieces : pieceRows)
        m_rows.push_back(stage(pieces));
    endResetModel();
}

QStringList ImportStaging::stage(const QStringList& pieces) const
{
    QStringList row;
    row.reserve(m_titles.size());
    for (qsizetype j = 0; j < m_titles.size(); ++j) {
        // A short line, with fewer pieces than titles, leaves the remaining cells as null strings,
        // the model's mark for a cell without a value.
        if (j >= pieces.size()) {
            row.append(QString());
            continue;
        }
        const QString& piece = pieces.at(j);
        // A blank piece becomes a single space, not null, so it stays distinct from a missing
        // piece; e.g. pieces {"a", "  "} under three titles give {"a", " ", null}.
        if (piece.trimmed().isEmpty())
            row.append(QStringLiteral(" "));
        else
            row.append(m_sizes.value(j) > 0 ? piece.left(m_sizes.value(j)) : piece);
    }
    return row;
}

void ImportStaging::setTitle(int column, const QString& title)
{
    // Out-of-range columns are ignored, and an unchanged title emits no header signal.
    if (column < 0 || column >= m_titles.size() || m_titles[column] == title)
        return;
    m_titles[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ImportStaging::removeRowsAt(std::vector<int> rows)
{
    if (rows.empty())
        return;
    // Sorting and dropping duplicates lets the single pass below walk rows and positions together
    // with one cursor; e.g. {5, 2, 5} becomes {2, 5}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // One pass and one reset: taking rows away one at a time would be
    // quadratic on a large file.
    beginResetModel();
    std::vector<QStringList> kept;
    // The reserve is clamped at zero, so it cannot wrap around when more positions than rows are
    // given.
    kept.reserve(m_rows.size() - std::min(m_rows.size(), rows.size()));
    size_t next = 0;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        // Positions at or beyond the row count sort last and never match a row, so they are simply
        // left unused.
        if (next < rows.size() && size_t(rows[next]) == r) {
            ++next;
            continue;
        }
        kept.push_back(std::move(m_rows[r]));
    }
    m_rows = std::move(kept);
    endResetModel();
}

void ImportStaging::setWarned(bool warned)
{
    if (m_warned == warned)
        return;
    m_warned = warned;
    // With no rows there is no valid index range to report, so nothing is emitted; otherwise every
    // cell is announced, for the foreground role only.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

int ImportStaging::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ImportStaging::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant ImportStaging::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cell(index.row(), index.column());
    // While warned, every cell is red at once; otherwise no colour is returned and the view uses
    // its default.
    if (role == Qt::ForegroundRole && m_warned)
        return QColor(255, 0, 0);
    return {};
}

QVariant ImportStaging::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return title(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ImportStaging::flags(const QModelIndex& index) const
{
    // Every cell is editable, whatever the base flags say.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool ImportStaging::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return false;
    // An edited cell keeps the column's size, as a staged piece does.
    QString text = value.toString();
    if (m_sizes.value(index.column()) > 0)
        text = text.left(m_sizes.value(index.column()));
    // The row and column were bounds-checked above, so this direct write cannot go out of range.
    m_rows[size_t(index.row())][index.column()] = text;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}
