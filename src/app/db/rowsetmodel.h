#pragma once
#include <QAbstractTableModel>

class RowSet;

// A grid's view of a row set: one column per field, headed with the
// catalogue's spelling. Edits go through the row set (converted to the
// column's class, the row marked changed); the key and computed fields are
// read-only. Call reload() after changing the row set behind the model's back.
class RowSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowSetModel(RowSet& rows, QObject* parent = nullptr);

    RowSet& rowSet() const { return m_rows; }
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // New rows are appended only (row == rowCount()), as the row set adds them.
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    RowSet& m_rows;
};
