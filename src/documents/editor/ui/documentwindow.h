#pragma once
#include "documents/editor/documentservices.h"
#include "documents/editor/ui/editorwindow.h"

class EditorCommands;
class QGridLayout;
class QLabel;

// The window of a document of a party with one line grid (a purchase order,
// a receiving list): what such windows show alike — header boxes with their
// labels, the grid with its keys and clicks, the row of line tools and
// commands — wired to the editor and its shared commands. A window adds its
// own layout and what only it shows (showWindow).
class DocumentWindow : public EditorWindow {
    Q_OBJECT
public:
    DocumentWindow(DocumentEditor& editor, EditorCommands& commands, EditorWindowConfig config, QWidget* parent = nullptr);

protected:
    // A header box typed by the user, the party chosen in the picker or by
    // its number, and the print options; the editor's own.
    virtual void boxEdited(int box, const QString& text) = 0;
    virtual bool pickParty() = 0;
    virtual bool partyTyped(const QString& number) = 0;
    // The label beside a box (-1 none) and whether the user may type in it:
    // by default the box's binding says.
    virtual int boxLabel(int box) const;
    virtual bool boxReadOnly(int box) const;

    // A header box (txtFields<index>) and, when it has a label not yet
    // made, its label (lblLabels<label>); the label, else nullptr.
    QLabel* makeBox(int index);
    // The same, placed in a grid: the label at (row, col), the box beside it.
    void placeBox(QGridLayout* grid, int index, int row, int col);
    // The party's button, number box and name box in the first row of a
    // grid (cmdVendor, txtVendorNomer, txtCompanyName for a vendor).
    void makeParty(QGridLayout* grid, const QString& buttonTip, const QString& nameTip);
    // The line grid over the editor's lines, its keys and clicks wired to the commands.
    LineGridView* makeGrid();
    // The line tools: New item, Products, Find and Delete.
    QList<ButtonRow> lineTools();
    // Template and E-mail send the stored document, Print and Preview only one with a party.
    void output(DocumentServices::Output what) override;

    void newItem();

    EditorCommands& m_commands;
};
