#pragma once
#include "documents/editor/linecolumn.h"
#include <QAbstractTableModel>
#include <QList>

class RowSetModel;

// The line grid's columns over the line row set's model: each grid column
// shows one field with its caption, alignment and number format; locked
// columns take no edits; a typed cell passes its column's check first (a
// refused one keeps its old value and may show a warning). Below the lines
// the grid has a new-line row: typing into it adds a line first.
class LineTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    LineTableModel(RowSetModel& source, QList<LineColumn> columns, QObject* parent = nullptr);

    const QList<LineColumn>& columns() const { return m_columns; }
    const LineColumn& column(int gridColumn) const { return m_columns.at(gridColumn); }
    int gridColumnOf(const QString& field) const;   // -1 when not shown
    void setColumnVisible(int gridColumn, bool visible);
    void setCaption(int gridColumn, const QString& caption);
    void setFormat(int gridColumn, const QString& format);
    // Whether the grid offers its new-line row (not while the row set is closed).
    void setNewLineRow(bool on);
    bool isNewLineRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A cell edit was taken (row, grid column): the editor's after-edit rules run.
    void cellEdited(int row, int gridColumn);
    // A cell edit was refused with a warning.
    void cellRefused(int row, int gridColumn, const QString& message);

private:
    int sourceColumn(int gridColumn) const;

    RowSetModel& m_source;
    QList<LineColumn> m_columns;
    bool m_newLineRow = true;
    // The line count the grid was last told of: a reload that keeps it
    // changes values only.
    int m_shownLines = 0;
};
