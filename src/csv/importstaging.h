#pragma once
#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

// The rows of a file staged for the import: one text column per file column,
// titled by the table field it feeds (or a title holding "Nothing"). A cell
// without a value is a null string; the user may edit any cell, and the
// import takes the rows it appended away.
class ImportStaging : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every column and row: the titles, each column's size (0: no
    // cut) and, per row, the file's pieces as stage() takes them.
    void reset(const QStringList& titles, const QList<int>& sizes, const QList<QStringList>& pieceRows);
    // A row from the pieces of one file line: piece j goes to column j as a
    // single blank when empty or blank, cut to the column's size; pieces
    // beyond the last column are dropped, columns without a piece stay empty.
    QStringList stage(const QStringList& pieces) const;

    const QStringList& titles() const { return m_titles; }
    QString title(int column) const { return m_titles.value(column); }
    void setTitle(int column, const QString& title);
    // The text of a cell; a null string when it holds no value.
    const QString& cell(int row, int column) const { return m_rows[size_t(row)][column]; }
    // Takes the rows away (positions in any order).
    void removeRowsAt(std::vector<int> rows);
    // The grid's text turns red (the import's warning).
    void setWarned(bool warned);
    bool warned() const { return m_warned; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QStringList m_titles;
    QList<int> m_sizes;
    std::vector<QStringList> m_rows;
    bool m_warned = false;
};
