#pragma once
#include <QTableView>

class CellButtonDelegate;
class LineTableModel;

// The line grid of an editor: shows a LineTableModel with its columns'
// widths (twips), visibility, a 250-twip row height and a bold heading; a
// cell the column refuses shows its warning; the editors' keys and clicks
// come out as signals for the editor's commands. Every editor's grid moves
// alike: Tab and Return (Shift+Tab back) take the cell, typed or not, to the
// next cell that takes typing, along the line and on to the next line, and
// open it for typing with its text selected; a click makes the cell clicked
// current, and a click into a cell so opened keeps its text selected, so
// that the first key typed replaces it either way. An open cell is heard by
// its column and line.
class LineGridView : public QTableView {
    Q_OBJECT
public:
    explicit LineGridView(QWidget* parent = nullptr);
    using QTableView::edit;
    void setLineModel(LineTableModel* model);
    LineTableModel* lineModel() const { return m_model; }
    // Widths, visibility and captions again from the model's columns.
    void applyColumns();
    // The digits a code column shows whole beside its button, and its pixels.
    static constexpr int CodeDigits = 13;
    int codeRoom() const;
    // After a command or a cell's rules that may have shown a box: when the
    // window's focus went nowhere, it comes back to `before` while that still
    // shows, else to the grid's current cell, so that the next key typed lands
    // in the cell the user sees.
    void keepTyping(QWidget* before);

signals:
    void newItemRequested();                 // F2
    void f4Pressed(int row, int gridColumn); // F4
    void findRequested();                    // F7
    void cellDoubleClicked(int row, int gridColumn);
    void cellButtonClicked(int row, int gridColumn);   // the code cell's button
    void cellClosed();   // an open cell was taken, or taken back by Esc

protected:
    // A cell editor the user typed nothing into writes nothing back: the
    // after-edit rules (a code's fill) may have changed its cell since it
    // opened, and its old text must not overwrite them.
    void commitData(QWidget* editor) override;
    // An open cell editor not typed into shows what its cell now holds.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles = {}) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // The first click into a cell a move opened, nothing typed yet, leaves
    // its whole text selected.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Return in a cell editor moves on as Tab does.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The cell Tab (forward) or Shift+Tab reaches from `from`: the next one
    // shown that takes typing, row by row; invalid when there is none.
    QModelIndex nextTypingCell(const QModelIndex& from, bool forward) const;
    // Makes `to` current and opens it for typing; false when `to` is invalid.
    bool moveTo(const QModelIndex& to);
    int pixels(int twips) const;
    LineTableModel* m_model = nullptr;
    CellButtonDelegate* m_button;
};
