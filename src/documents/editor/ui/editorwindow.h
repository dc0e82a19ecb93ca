#pragma once
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentservices.h"
#include "documents/editor/ui/editorwindowconfig.h"
#include <QDialog>
#include <QList>
#include <QMap>
#include <functional>
#include <memory>

class HeaderBinder;
class QLineEdit;
class CommentBox;
class LineGridView;
class LineTableModel;
class QAbstractButton;
class QAbstractItemView;
class QHBoxLayout;
class QLabel;
class QMenuBar;
class QPushButton;
class QRadioButton;

// The skeleton of every editor window: the header boxes and their labels,
// the party's boxes, the line grid, the Save button and the outputs, the
// date choice, the save with its focus on a stop, the line commands, the
// menus built from the window's table, help, and one close path for the
// close button, the menu, Esc and the window's own close box. Esc does
// nothing while a line added with New item waits for the save; unsaved
// changes are asked about (No keeps the window open and working); on the
// way out the window carries the outcome its opener reads (pbNeedSave,
// pbNew, key, number). Every command, whatever reaches it (a button by a
// click or its Alt key, an F-key, a menu opened by its Alt key or a click,
// a shortcut, the close), first takes what is typed in the open cell or box
// (the program's OpenEntry); Esc and Cancel drop it. A cell typed into is a
// change. A window passes its EditorWindowConfig and lays out what only it shows.
class EditorWindow : public QDialog {
    Q_OBJECT
public:
    using DocumentPickerAt = EditorWindowConfig::DocumentPickerAt;

    explicit EditorWindow(DocumentEditor& editor, QWidget* parent = nullptr);
    EditorWindow(DocumentEditor& editor, EditorWindowConfig config, QWidget* parent = nullptr);
    ~EditorWindow() override;
    DocumentEditor& editor() const { return m_editor; }
    const EditorWindowConfig& windowConfig() const { return m_config; }
    // Publishes the outcome now (after a save the lists may read it early).
    void publishOutcome();

    QLineEdit* box(int index) const { return m_boxes.value(index); }
    LineGridView* grid() const { return m_grid; }
    LineTableModel* gridModel() const { return m_model.get(); }
    // Every control shows the editor's state again: the window's own
    // (showWindow), then Save, the outputs, the layout option and the menus.
    // Not while it is showing already, nor before the window is built.
    void showAll();
    // A menu row's command: clicks the window's button of that name while
    // it is enabled, or shows help. False for a command the window lacks.
    bool runCommand(const QString& command);

    // Where this window's pickers open; the window keeps its card pickers
    // (one per kind) while it lives. The party picker lies under the party's
    // name box, the product picker under the grid's current line, a document
    // picker where the window's config says.
    void placePickers(QWidget* partyBox, QAbstractItemView* lines);

    // Esc, Cancel, the close button, the close box (QDialog routes it here).
    // What is typed in the open cell or box is dropped: the roads of the
    // close button and the close box took it through its rules already.
    void reject() override;

protected:
    // Every header box shows its text (the binding's unless textOf gives
    // one) within the binding's length; unchanged texts are not set again,
    // so the cursor stays where the user is typing.
    static void showBoxes(const HeaderBinder& binder, const QMap<int, QLineEdit*>& boxes,
                          const std::function<QString(int)>& textOf = {});
    static void showText(CommentBox* edit, const QString& text);
    // What only the window shows, as the editor's state says.
    virtual void showWindow() {}
    // Every label shows its caption as the editor's labels give it.
    void showLabels();
    // A header box named after its binding's index: what is typed goes to
    // `typed`, leaving a box the user may change goes to `left` (true: its
    // text refused), and after either the window shows everything again (`shown`).
    QLineEdit* headerBox(int index, bool readOnly, std::function<void(const QString&)> typed,
                         std::function<bool()> left, std::function<void()> shown);
    // The leave rules of a box refused its text: the command that left it stops.
    void boxRefused();
    // A cell or box left or taken back: the document may read unchanged
    // again, unless a cell is still open with what was typed.
    void settle();
    // Rules that must run after a cell's commit has ended, not inside it;
    // they run at the next turn, or before a command if one comes first.
    void afterCommit(std::function<void()> rules);
    // The cell of `row` that takes typing first, current and open for typing.
    void openNewLine(int row);
    // A label lblLabels<label> for `buddy`, kept to show its caption.
    QLabel* makeLabel(int label, QWidget* buddy, QWidget* parent = nullptr);
    // The party's button, number box and name box; a double click on the
    // name clicks the config's party button. The window places and wires them.
    struct PartyNames {
        QString button, number, buttonTip, numberTip, nameTip;
    };
    void makePartyBoxes(const PartyNames& names, QWidget* parent = nullptr);
    // The party's boxes as the editor has them; locked: no new choice by button or number.
    void showParty(const QString& buttonCaption, bool locked);
    // What the window's logic does for the grid's keys and clicks on a line:
    // F4, a double click and the code cell's button on a cell (its line, its
    // field, whether it is the empty row for a new line), and F2's new line.
    // One left empty does nothing.
    struct GridCommands {
        using OnCell = std::function<void(int row, const QString& field, bool onNewLineRow)>;
        OnCell keyF4, doubleClick, cellButton;
        std::function<void()> newItem;
        bool findKey = true;   // F7 finds a line
    };
    // The line grid over the editor's lines (grdDataGrid); the current line
    // follows the grid. Its keys and clicks run the window's commands as line
    // commands.
    LineGridView* makeGrid(GridCommands commands, bool newLineRow = true);
    // The layout option (optSimple, optTemplate).
    void makeLayoutOption();
    // The row under the grid: the window's line tools, the layout option,
    // Template, Options, E-mail, Print, Preview, Save and Close. The
    // outputs go to output(), Options to options(), each followed by showAll.
    struct ButtonRow {
        QString name, caption, tip;
        std::function<void()> run;
    };
    struct CommandTexts {
        QString optionsTip, saveTip, previewName, previewCaption, emailCaption;
    };
    QHBoxLayout* makeCommands(const QList<ButtonRow>& lineTools, const CommandTexts& texts);
    // Save and the outputs as the editor's state says, the layout option,
    // and the menu items as their buttons.
    void showCommands();

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window's text boxes take Tab and the first key as BoxTyping says,
    // and Tab goes down the form's columns (ColumnTabOrder).
    void showEvent(QShowEvent* event) override;
    // First in a window's destructor: a box that still has the focus leaves it
    // now, while the logic behind it lives (a window torn down while shown
    // would otherwise run the box's leave rules on a logic already gone),
    // and the window stops following the editor's state.
    void leaveFocusedBox();
    // A command button of the window (no auto-default: Enter stays in the boxes).
    QPushButton* button(const QString& name, const QString& caption, const QString& tip, QWidget* parent = nullptr);
    // The menu bar of the config's table, made with the window; nullptr without menus.
    QMenuBar* menus() const { return m_menuBar; }
    // The end of a window's construction: its date boxes watched, the
    // pickers placed, the state followed, everything shown and named.
    void ready(QWidget* partyBox);

    // The shared commands.
    void chooseDate(int box);
    void save();
    void help();
    void find();
    // The one road of every line command (a product picked, a line added
    // from a document, a line deleted): the command, then the window shown
    // again and its outcome published, the editor's current line (the one
    // the command worked on) current in the grid, which has the keyboard.
    void lineCommand(const std::function<void()>& run);
    // A cell's after-edit rules, then the window shown again; the grid's
    // current cell stays, and when a box among the rules took the focus, it
    // comes back where the user was typing.
    void cellRules(const std::function<void()>& run);
    bool onNewLineRow() const;
    QString fieldAt(int gridColumn) const;
    // The save of the window's logic (the editor's by default).
    virtual DocumentEditor::SaveResult saveDocument();
    // Layout option clicked.
    virtual void setTemplateOption(bool on);
    // An output of the stored document, and the print options: the window's logic's.
    virtual void output(DocumentServices::Output) {}
    virtual void options() {}

    QMap<int, QLineEdit*> m_boxes;
    QMap<int, QLabel*> m_labels;
    QPushButton* m_partyButton = nullptr;
    QLineEdit* m_partyNumber = nullptr;       // focused when the party is missing
    QLineEdit* m_partyName = nullptr;
    std::unique_ptr<LineTableModel> m_model;
    LineGridView* m_grid = nullptr;
    QPushButton* m_save = nullptr;
    QList<QAbstractButton*> m_outputs;        // enabled while nothing is unsaved
    QRadioButton* m_simple = nullptr;
    QRadioButton* m_template = nullptr;
    bool m_showing = false;

private:
    // Every menu item enabled and shown as the button it clicks.
    void followButtons();
    bool mayClose();
    void focusAfterStop();
    DocumentEditor& m_editor;
    EditorWindowConfig m_config;
    QMenuBar* m_menuBar = nullptr;
    bool m_closing = false;
};
