#pragma once
#include "documents/editor/documentservices.h"
#include "documents/editor/editorwindow.h"
#include <QMap>
#include <functional>
#include <memory>

class EditorCommands;
class LineGridView;
class LineTableModel;
class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

// The window of a document of a party with one line grid (a purchase order,
// a receiving list): what such windows show alike — header boxes with their
// labels, the grid with its keys and clicks, the row of line tools and
// commands — wired to the editor and its shared commands. A window adds its
// own layout and what only it shows (showAll).
class DocumentWindow : public EditorWindow {
    Q_OBJECT
public:
    DocumentWindow(DocumentEditor& editor, EditorCommands& commands, QWidget* parent = nullptr);

    QLineEdit* box(int index) const { return m_boxes.value(index); }
    LineGridView* grid() const { return m_grid; }
    // Every control shows the editor's state again.
    virtual void showAll() = 0;

protected:
    // A header box typed by the user, and the print options; the editor's own.
    virtual void boxEdited(int box, const QString& text) = 0;
    virtual void options() = 0;

    void keyPressEvent(QKeyEvent* event) override;
    QPushButton* button(const QString& name, const QString& caption, const QString& tip);
    void menuItem(QMenu* menu, const char* name, const char* caption, std::function<void()> run);
    // Clicks a button of the window when it is enabled (the menus' commands).
    std::function<void()> clickOn(const char* name);
    // A header box (txtFields<index>) and, when a label index is given and
    // not yet made, its label (lblLabels<label>); the label, else nullptr.
    QLabel* makeBox(int index, int label, bool readOnly);
    // The line grid over the editor's lines, its keys and clicks wired to the commands.
    LineGridView* makeGrid();
    // The line tools, the layout options and the commands; `texts` gives the
    // tool tips of Options and Save and the name of the Preview button.
    struct CommandTexts {
        QString optionsTip, saveTip, previewName;
    };
    QHBoxLayout* makeCommands(const CommandTexts& texts);
    // Shows the outputs, Save and the layout option as the editor's state says.
    void showCommands();

    void lineCommand(const std::function<void()>& run);
    void newItem();
    void find();
    void chooseDate(int box);
    void save();
    void help();
    bool onNewLineRow() const;
    QString fieldAt(int gridColumn) const;

    EditorCommands& m_commands;
    QMap<int, QLineEdit*> m_boxes;
    QMap<int, QLabel*> m_labels;
    QLineEdit* m_partyNumber = nullptr;       // focused when the party is missing
    std::unique_ptr<LineTableModel> m_model;
    LineGridView* m_grid = nullptr;
    QPushButton* m_save = nullptr;
    QList<QAbstractButton*> m_outputs;        // enabled while nothing is unsaved
    QRadioButton* m_simple = nullptr;
    QRadioButton* m_template = nullptr;
    bool m_showing = false;
};
