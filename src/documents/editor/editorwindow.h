#pragma once
#include <QDialog>
#include <QMap>
#include <functional>

class DocumentEditor;
class HeaderBinder;
class QLineEdit;
class CommentBox;
class QAbstractItemView;
class QAction;
class QMenu;
class QPushButton;

// The base of the editor windows: one close path for the close button, the
// menu, Esc and the window's own close box. Esc does nothing while a line
// added with New item waits for the save; unsaved changes are asked about
// (No keeps the window open and working); on the way out the window carries
// the outcome its opener reads (pbNeedSave, pbNew, key, number).
class EditorWindow : public QDialog {
    Q_OBJECT
public:
    EditorWindow(DocumentEditor& editor, QWidget* parent = nullptr);
    DocumentEditor& editor() const { return m_editor; }
    // Publishes the outcome now (after a save the lists may read it early).
    void publishOutcome();

    // Where this window's pickers open; the window keeps its card pickers
    // (one per kind) while it lives. The party picker lies under the party's
    // name box, the product picker under the grid's current line, a document
    // picker under the grid, or under its current line for editors that
    // choose a document per line.
    enum class DocumentPickerAt { UnderGrid, UnderCurrentLine };
    void placePickers(QWidget* partyBox, QAbstractItemView* lines,
                      DocumentPickerAt documents = DocumentPickerAt::UnderGrid);

    // Esc, the close button, the close box (QDialog routes it here).
    void reject() override;

protected:
    // Every header box shows its text (the binding's unless textOf gives
    // one) within the binding's length; unchanged texts are not set again,
    // so the cursor stays where the user is typing.
    static void showBoxes(const HeaderBinder& binder, const QMap<int, QLineEdit*>& boxes,
                          const std::function<QString(int)>& textOf = {});
    static void showText(CommentBox* edit, const QString& text);
    // A header box named after its binding's index: what is typed goes to
    // `typed`, leaving a box the user may change goes to `left`, and after
    // either the window shows everything again (`shown`).
    QLineEdit* headerBox(int index, bool readOnly, std::function<void(const QString&)> typed,
                         std::function<void()> left, std::function<void()> shown);
    void keyPressEvent(QKeyEvent* event) override;
    // The window's text boxes take Tab and the first key as BoxTyping says.
    void showEvent(QShowEvent* event) override;
    // First in a window's destructor: a box that still has the focus leaves it
    // now, while the logic behind it lives (a window torn down while shown
    // would otherwise run the box's leave rules on a logic already gone).
    void leaveFocusedBox();
    // A command button of the window (no auto-default: Enter stays in the boxes).
    QPushButton* button(const QString& name, const QString& caption, const QString& tip);
    // A menu item that runs a command.
    QAction* menuItem(QMenu* menu, const char* name, const char* caption, std::function<void()> run);
    // A menu item's command: clicks the window's button of that name while it is enabled.
    std::function<void()> clickOf(const char* buttonName);

private:
    bool mayClose();
    DocumentEditor& m_editor;
    bool m_closing = false;
};
