/*
 * Builds what every party document window shares: header boxes with their labels, the party's row,
 * the line grid and the line tools, each wired to the editor or to the shared EditorCommands. A
 * box's label and lock come from the editor's binder unless a window overrides boxLabel or
 * boxReadOnly. Grid keys, clicks and cell edits go through EditorWindow's lineCommand and
 * cellRules, so each ends with the window shown again. Boxes are made with makeBox or placeBox
 * before ready(), which looks them up in m_boxes to watch the date boxes.
 */
#include "documents/editor/ui/documentwindow.h"
#include "app/dialogs/ui/accessiblenames.h"
#include "app/core/helppages.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/editorcommands.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/ui/linegridview.h"
#include "documents/editor/linetablemodel.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

DocumentWindow::DocumentWindow(DocumentEditor& editor, EditorCommands& commands, EditorWindowConfig config,
                               QWidget* parent)
    : EditorWindow(editor, std::move(config), parent)
    , m_commands(commands)
{
}

// A box with no binding gets no label (-1).
int DocumentWindow::boxLabel(int box) const
{
    const BoxBinding* b = editor().binder().binding(box);
    return b ? b->label : -1;
}

// A box with no binding stays editable; only a locked binding makes it read-only.
bool DocumentWindow::boxReadOnly(int box) const
{
    const BoxBinding* b = editor().binder().binding(box);
    return b && b->locked;
}

// The box is always made and kept in m_boxes under its index; a label number is made once, so when
// two boxes share label 3 the second gets nullptr.
QLabel* DocumentWindow::makeBox(int index)
{
    // Typing goes to boxEdited; on leaving, the editor's leaveBox answers true to refuse the text
    // (see headerBox).
    QLineEdit* edit = headerBox(
        index, boxReadOnly(index), [this, index](const QString& text) { boxEdited(index, text); },
        [this, index] { return editor().leaveBox(index); }, [this] { showAll(); });
    m_boxes.insert(index, edit);
    const int label = boxLabel(index);
    // No label, or one already made: the caller places no label.
    if (label < 0 || m_labels.contains(label))
        return nullptr;
    return makeLabel(label, edit);
}

// With no new label, column col stays empty; the box always goes at col + 1.
void DocumentWindow::placeBox(QGridLayout* grid, int index, int row, int col)
{
    if (QLabel* l = makeBox(index))
        grid->addWidget(l, row, col);
    grid->addWidget(m_boxes.value(index), row, col + 1);
}

// The names come from the kind's party word: "Vendor" gives cmdVendor, txtVendorNomer and the tip
// "Vendor ID"; a kind with no party table gives cmd, txtNomer and " ID".
void DocumentWindow::makeParty(QGridLayout* grid, const QString& buttonTip, const QString& nameTip)
{
    const PartyTable* party = editor().kind().party;
    const QString word = party ? party->word : QString();
    makePartyBoxes({QStringLiteral("cmd%1").arg(word), QStringLiteral("txt%1Nomer").arg(word), buttonTip,
                    QStringLiteral("%1 ID").arg(word), nameTip});
    grid->addWidget(m_partyButton, 0, 0);
    grid->addWidget(m_partyNumber, 0, 1);
    // The name box spans columns 2 to 4 of row 0.
    grid->addWidget(m_partyName, 0, 2, 1, 3);
    // The window is shown again whatever pickParty answers.
    connect(m_partyButton, &QPushButton::clicked, this, [this] {
        pickParty();
        showAll();
    });
    // Only a number the user changed is sent to partyTyped, and the window is shown again only
    // when it accepts it; clearing the modified flag keeps a second editingFinished from sending
    // the same number twice. settle runs either way.
    connect(m_partyNumber, &QLineEdit::editingFinished, this, [this] {
        if (m_partyNumber->isModified() && partyTyped(m_partyNumber->text()))
            showAll();
        m_partyNumber->setModified(false);
        settle();
    });
}

LineGridView* DocumentWindow::makeGrid()
{
    GridCommands grid;
    // F4 and a double click pass the line, its field and whether it is the new-line row; the cell
    // button uses only the last and picks a product.
    grid.keyF4 = [this](int row, const QString& field, bool onNew) { m_commands.keyF4(row, field, onNew); };
    grid.doubleClick = [this](int row, const QString& field, bool onNew) { m_commands.doubleClick(row, field, onNew); };
    grid.cellButton = [this](int, const QString&, bool onNew) { m_commands.pickProduct(onNew); };
    grid.newItem = [this] { newItem(); };
    EditorWindow::makeGrid(std::move(grid));
    // An edited cell's rules run through cellRules, which keeps the grid's current cell and brings
    // the focus back.
    connect(m_model.get(), &LineTableModel::cellEdited, this, [this](int row, int column) {
        cellRules([=, this] { m_commands.cellEdited(row, fieldAt(column)); });
    });
    // The current line's figures show beside the grid.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showAll(); });
    return m_grid;
}

// Products and Delete run as line commands, so afterwards the window is shown again and the grid
// keeps the editor's current line; New item opens its new row for typing.
QList<EditorWindow::ButtonRow> DocumentWindow::lineTools()
{
    return {
        {QStringLiteral("cmdAdd"), QStringLiteral("&New item"), QStringLiteral("Add row, F2"), [this] { newItem(); }},
        {QStringLiteral("cmdProduct"), QStringLiteral("P&roducts"), QStringLiteral("Products list,  F4"),
         [this] { lineCommand([this] { m_commands.pickProduct(onNewLineRow()); }); }},
        {QStringLiteral("cmdFind"), QStringLiteral("F&ind"), QStringLiteral("Find, F7"), [this] { find(); }},
        {QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), QStringLiteral("Delete row"),
         [this] { lineCommand([this] { m_commands.deleteLine(); }); }},
    };
}

void DocumentWindow::output(DocumentServices::Output what)
{
    using O = DocumentServices::Output;
    // Print and Preview go to printStored; Template and E-mail go to send.
    if (what == O::Print || what == O::Preview)
        m_commands.printStored(what);
    else
        m_commands.send(what);
}

void DocumentWindow::newItem()
{
    // The row newItem returns is made current and its first editable cell opened.
    openNewLine(m_commands.newItem());
}
