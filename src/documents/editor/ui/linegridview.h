#pragma once
#include <QTableView>

class CellButtonDelegate;
class LineTableModel;

// The line grid of an editor: shows a LineTableModel with its columns'
// widths (twips), visibility, a 250-twip row height and a bold heading; a
// cell the column refuses shows its warning; the editors' keys and clicks
// come out as signals for the editor's commands.
class LineGridView : public QTableView {
    Q_OBJECT
public:
    explicit LineGridView(QWidget* parent = nullptr);
    void setLineModel(LineTableModel* model);
    LineTableModel* lineModel() const { return m_model; }
    // Widths, visibility and captions again from the model's columns.
    void applyColumns();
    // The digits a code column shows whole beside its button, and its pixels.
    static constexpr int CodeDigits = 13;
    int codeRoom() const;

signals:
    void newItemRequested();                 // F2
    void f4Pressed(int row, int gridColumn); // F4
    void findRequested();                    // F7
    void cellDoubleClicked(int row, int gridColumn);
    void cellButtonClicked(int row, int gridColumn);   // the code cell's button

protected:
    // A cell editor the user typed nothing into writes nothing back: the
    // after-edit rules (a code's fill) may have changed its cell since it
    // opened, and its old text must not overwrite them.
    void commitData(QWidget* editor) override;
    // An open cell editor not typed into shows what its cell now holds.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles = {}) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int pixels(int twips) const;
    LineTableModel* m_model = nullptr;
    CellButtonDelegate* m_button;
};
