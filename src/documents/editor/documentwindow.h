#pragma once
#include "documents/editor/documentservices.h"
#include "documents/editor/editorwindow.h"
#include "documents/editor/linetablemodel.h"
#include <QMap>
#include <functional>
#include <memory>

class EditorCommands;
class LineGridView;
class QAbstractButton;
class QGridLayout;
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
    // A header box typed by the user, the party chosen in the picker or by
    // its number, and the print options; the editor's own.
    virtual void boxEdited(int box, const QString& text) = 0;
    virtual bool pickParty() = 0;
    virtual bool partyTyped(const QString& number) = 0;
    virtual void options() = 0;
    // The label beside a box (-1 none) and whether the user may type in it:
    // by default the box's binding says.
    virtual int boxLabel(int box) const;
    virtual bool boxReadOnly(int box) const;

    // The end of a window's construction: it follows the editor's state from now on.
    void ready();

    void keyPressEvent(QKeyEvent* event) override;
    // A header box (txtFields<index>) and, when it has a label not yet
    // made, its label (lblLabels<label>); the label, else nullptr.
    QLabel* makeBox(int index);
    // The same, placed in a grid: the label at (row, col), the box beside it.
    void placeBox(QGridLayout* grid, int index, int row, int col);
    // The party's button, number box and name box in the first row of a
    // grid (cmdVendor, txtVendorNomer, txtCompanyName for a vendor).
    void makeParty(QGridLayout* grid, const QString& buttonTip, const QString& nameTip);
    // The party's boxes as the editor has them; locked: no new choice by button or number.
    void showParty(const QString& buttonCaption, bool locked);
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
};
