/*
 * Builds the shared part of a party document's window: header boxes with their labels, the party
 * button with its number and name boxes, the line grid over a LineTableModel, and the row of line
 * tools and commands. Each control is wired either to the DocumentEditor or to the shared
 * EditorCommands. Nearly every handler ends in showAll, so the controls show the editor's state
 * again after any change. Grid commands pass through lineCommand, which runs the command, redraws,
 * puts the grid's current cell back on the lines' bookmark and focuses the grid. A subclass builds
 * its layout with these helpers and then calls ready.
 */
#include "documents/editor/documentwindow.h"
#include "app/dialogs/accessiblenames.h"
#include "app/services/helppages.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/editorcommands.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/linegridview.h"
#include "documents/editor/linetablemodel.h"
#include "documents/editor/partychooser.h"
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

DocumentWindow::DocumentWindow(DocumentEditor& editor, EditorCommands& commands, QWidget* parent)
    : EditorWindow(editor, parent)
    , m_commands(commands)
{
    // The same help context that help() opens on F1.
    setProperty("HelpContextID", editor.kind().helpContext);
}

int DocumentWindow::boxLabel(int box) const
{
    // A box without a binding returns -1, so it gets no label.
    const BoxBinding* b = editor().binder().binding(box);
    return b ? b->label : -1;
}

bool DocumentWindow::boxReadOnly(int box) const
{
    // A box without a binding is editable.
    const BoxBinding* b = editor().binder().binding(box);
    return b && b->locked;
}

void DocumentWindow::ready()
{
    // The party name box and the grid are handed over here, so makeParty and makeGrid must run
    // before ready.
    placePickers(m_partyName, m_grid);
    // Any change of the dirty state redraws the whole window; the new value itself is not used.
    editor().state().setOnDirtyChanged([this](bool) { showAll(); });
    showAll();
    AccessibleNames::apply(*this);
}

QLabel* DocumentWindow::makeBox(int index)
{
    // The box calls back three times: its typed text goes to boxEdited, leaving it goes to the
    // editor's leaveBox, and the third callback redraws.
    QLineEdit* edit = headerBox(
        index, boxReadOnly(index), [this, index](const QString& text) { boxEdited(index, text); },
        [this, index] { editor().leaveBox(index); }, [this] { showAll(); });
    // Every box is stored, even when it gets no label of its own.
    m_boxes.insert(index, edit);
    const int label = boxLabel(index);
    // One QLabel per label index, buddied to the first box that names it. For example, if boxes 3
    // and 4 both name label 2, box 3 creates lblLabels2 and box 4 gets nullptr.
    if (label < 0 || m_labels.contains(label))
        return nullptr;
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("lblLabels%1").arg(label));
    l->setBuddy(edit);
    m_labels.insert(label, l);
    return l;
}

void DocumentWindow::placeBox(QGridLayout* grid, int index, int row, int col)
{
    // With no new label the label cell stays empty, but the box still goes to col + 1.
    if (QLabel* l = makeBox(index))
        grid->addWidget(l, row, col);
    grid->addWidget(m_boxes.value(index), row, col + 1);
}

void DocumentWindow::makeParty(QGridLayout* grid, const QString& buttonTip, const QString& nameTip)
{
    const PartyTable* party = editor().kind().party;
    // A kind without a party gives an empty word, so the names become "cmd" and "txtNomer".
    const QString word = party ? party->word : QString();
    m_partyButton = button(QStringLiteral("cmd%1").arg(word), QString(), buttonTip);
    m_partyNumber = new QLineEdit(this);
    m_partyNumber->setObjectName(QStringLiteral("txt%1Nomer").arg(word));
    m_partyNumber->setToolTip(QStringLiteral("%1 ID").arg(word));
    m_partyName = new QLineEdit(this);
    m_partyName->setObjectName(QStringLiteral("txtCompanyName"));
    m_partyName->setToolTip(nameTip);
    m_partyName->setReadOnly(true);
    m_partyName->installEventFilter(this);
    grid->addWidget(m_partyButton, 0, 0);
    grid->addWidget(m_partyNumber, 0, 1);
    grid->addWidget(m_partyName, 0, 2, 1, 3);
    // The window redraws after the picker whatever pickParty returns.
    connect(m_partyButton, &QPushButton::clicked, this, [this] {
        pickParty();
        showAll();
    });
    connect(m_partyNumber, &QLineEdit::editingFinished, this, [this] {
        // Only text the user changed is looked up. Clearing the modified flag afterwards stops a
        // second editingFinished, from Return followed by focus loss, from looking it up again.
        if (m_partyNumber->isModified() && partyTyped(m_partyNumber->text()))
            showAll();
        m_partyNumber->setModified(false);
    });
}

void DocumentWindow::showParty(const QString& buttonCaption, bool locked)
{
    m_partyButton->setText(buttonCaption);
    if (PartyChooser* p = editor().party()) {
        // Text the user is still typing into the focused number box survives a redraw.
        if (!m_partyNumber->hasFocus() || !m_partyNumber->isModified())
            m_partyNumber->setText(p->number());
        m_partyName->setText(p->name());
    }
    // Locking disables only the button and the number box; the name box is read-only anyway.
    m_partyButton->setEnabled(!locked);
    m_partyNumber->setEnabled(!locked);
}

LineGridView* DocumentWindow::makeGrid()
{
    // The model belongs to the window through unique_ptr, while the grid is a Qt child of the
    // window.
    m_model = std::make_unique<LineTableModel>(editor().lineModel(), editor().config().lineColumns);
    m_grid = new LineGridView(this);
    m_grid->setObjectName(QStringLiteral("grdDataGrid"));
    m_grid->setLineModel(m_model.get());
    connect(m_model.get(), &LineTableModel::cellEdited, this, [this](int row, int column) {
        m_commands.cellEdited(row, fieldAt(column));
        showAll();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& at) {
        RowSet& lines = editor().lines();
        // A row at or past the lines' rowCount leaves the bookmark where it was.
        if (at.isValid() && at.row() < lines.rowCount())
            lines.setBookmark(at.row());
        showAll();
    });
    connect(m_grid, &LineGridView::newItemRequested, this, &DocumentWindow::newItem);
    connect(m_grid, &LineGridView::findRequested, this, &DocumentWindow::find);
    connect(m_grid, &LineGridView::f4Pressed, this, [this](int row, int column) {
        // The new-row flag is read when the key is pressed, before the command can move the
        // current cell, and is captured by value.
        const bool onNew = onNewLineRow();
        lineCommand([=, this] { m_commands.keyF4(row, fieldAt(column), onNew); });
    });
    connect(m_grid, &LineGridView::cellDoubleClicked, this, [this](int row, int column) {
        const bool onNew = onNewLineRow();
        lineCommand([=, this] { m_commands.doubleClick(row, fieldAt(column), onNew); });
    });
    connect(m_grid, &LineGridView::cellButtonClicked, this,
            [this] { lineCommand([this] { m_commands.pickProduct(onNewLineRow()); }); });
    return m_grid;
}

QHBoxLayout* DocumentWindow::makeCommands(const CommandTexts& texts)
{
    using O = DocumentServices::Output;
    auto* tools = new QHBoxLayout;
    auto* add = button(QStringLiteral("cmdAdd"), QStringLiteral("&New item"), QStringLiteral("Add row, F2"));
    auto* product = button(QStringLiteral("cmdProduct"), QStringLiteral("P&roducts"), QStringLiteral("Products list,  F4"));
    auto* findButton = button(QStringLiteral("cmdFind"), QStringLiteral("&Find"), QStringLiteral("Find, F7"));
    auto* del = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), QStringLiteral("Delete row"));
    connect(add, &QPushButton::clicked, this, &DocumentWindow::newItem);
    connect(product, &QPushButton::clicked, this, [this] { lineCommand([this] { m_commands.pickProduct(onNewLineRow()); }); });
    connect(findButton, &QPushButton::clicked, this, &DocumentWindow::find);
    connect(del, &QPushButton::clicked, this, [this] { lineCommand([this] { m_commands.deleteLine(); }); });
    for (QPushButton* b : {add, product, findButton, del})
        tools->addWidget(b);
    tools->addStretch();
    m_simple = new QRadioButton(QStringLiteral("Simple"), this);
    m_simple->setObjectName(QStringLiteral("optSimple"));
    m_template = new QRadioButton(QStringLiteral("Template"), this);
    m_template->setObjectName(QStringLiteral("optTemplate"));
    for (QRadioButton* r : {m_simple, m_template}) {
        tools->addWidget(r);
        // Both radios call with m_template's state, so a click on either sets the option;
        // showCommands then checks both from the editor.
        connect(r, &QRadioButton::clicked, this, [this] {
            editor().setTemplateOption(m_template->isChecked());
            showAll();
        });
    }
    auto* templ = button(QStringLiteral("cmdTemplate"), QStringLiteral("Template"), QStringLiteral("Edit invoice template"));
    auto* options = button(QStringLiteral("cmdOptions"), QStringLiteral("Op&tions"), texts.optionsTip);
    auto* email = button(QStringLiteral("cmdEmail"), QStringLiteral("E&mail"), QStringLiteral("Send by Email"));
    auto* print = button(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), QStringLiteral("Send to printer"));
    auto* preview = button(texts.previewName, QStringLiteral("Previe&w"), QStringLiteral("Preview before print"));
    m_save = button(QStringLiteral("cmdUpdate"), QStringLiteral("&Save"), texts.saveTip);
    auto* closeButton = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), QStringLiteral("Close form"));
    connect(templ, &QPushButton::clicked, this, [this] { m_commands.send(O::Template); });
    connect(options, &QPushButton::clicked, this, [this] {
        this->options();
        showAll();
    });
    connect(email, &QPushButton::clicked, this, [this] { m_commands.send(O::Email); });
    // Print and preview go through printStored, which refuses a document without a party and keeps
    // the current line; Template and Email call send directly.
    connect(print, &QPushButton::clicked, this, [this] { m_commands.printStored(O::Print); });
    connect(preview, &QPushButton::clicked, this, [this] { m_commands.printStored(O::Preview); });
    connect(m_save, &QPushButton::clicked, this, &DocumentWindow::save);
    connect(closeButton, &QPushButton::clicked, this, &DocumentWindow::reject);
    for (QPushButton* b : {templ, options, email, print, preview, m_save, closeButton})
        tools->addWidget(b);
    // Template and Options are not listed here, so they stay enabled whatever outputsEnabled says.
    m_outputs = {email, print, preview};
    return tools;
}

void DocumentWindow::showCommands()
{
    const DocumentEditor& e = editor();
    m_template->setChecked(e.templateOption());
    m_simple->setChecked(!e.templateOption());
    m_save->setEnabled(editor().state().saveEnabled());
    for (QAbstractButton* o : m_outputs)
        o->setEnabled(editor().state().outputsEnabled());
}

QString DocumentWindow::fieldAt(int gridColumn) const
{
    // A column out of range, such as -1 when no cell is current, gives an empty field, which
    // cellEdited treats as neither special field.
    return gridColumn >= 0 && gridColumn < m_model->columnCount() ? m_model->column(gridColumn).field : QString();
}

bool DocumentWindow::onNewLineRow() const
{
    const QModelIndex at = m_grid->currentIndex();
    // No current cell counts as not being on the new-line row.
    return at.isValid() && m_model->isNewLineRow(at.row());
}

void DocumentWindow::lineCommand(const std::function<void()>& run)
{
    run();
    // The redraw comes first, so the model already holds the command's lines when the bookmark row
    // is looked up.
    showAll();
    RowSet& lines = editor().lines();
    if (lines.hasCurrent()) {
        // The column is kept, and -1 becomes 0. When the lines have no current row, the grid's
        // current cell is left alone.
        const int column = qMax(0, m_grid->currentIndex().column());
        m_grid->setCurrentIndex(m_model->index(lines.bookmark(), column));
    }
    m_grid->setFocus();
}

void DocumentWindow::newItem()
{
    lineCommand([this] { m_commands.newItem(); });
    // This replaces the column lineCommand kept, moving to the first column of the bookmark row.
    m_grid->setCurrentIndex(m_model->index(editor().lines().bookmark(), 0));
}

void DocumentWindow::find()
{
    const std::optional<int> row = editor().lineEditor().findAsked();
    // No value does nothing, a negative row beeps, and a row of 0 or more becomes current in the
    // kept column.
    if (row && *row < 0)
        QApplication::beep();
    if (row && *row >= 0) {
        m_grid->setCurrentIndex(m_model->index(*row, qMax(0, m_grid->currentIndex().column())));
        m_grid->setFocus();
    }
}

void DocumentWindow::chooseDate(int index)
{
    QLineEdit* b = m_boxes.value(index);
    // The picker is anchored just below the box's bottom-left corner, in screen coordinates; with
    // no box it gets a default point.
    editor().chooseDate(index, b ? b->mapToGlobal(QPoint(0, b->height())) : QPoint(), this);
    showAll();
}

void DocumentWindow::save()
{
    const DocumentEditor::SaveResult r = editor().save();
    // The redraw and the outcome run whether the save stored or not.
    showAll();
    publishOutcome();
    if (r != DocumentEditor::SaveResult::Saved) {
        const int focus = editor().focusBox();
        // After a failure the box the editor names gets focus: PartyNumberBox means the party
        // number box, otherwise the header box with that index; an unknown index moves no focus.
        if (focus == DocumentEditor::PartyNumberBox && m_partyNumber)
            m_partyNumber->setFocus();
        else if (QLineEdit* b = m_boxes.value(focus))
            b->setFocus();
    }
}

void DocumentWindow::help()
{
    HelpPages::show(editor().kind().helpContext, windowTitle());
}

void DocumentWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 is handled here and not passed on; every other key goes to EditorWindow.
    if (event->key() == Qt::Key_F1) {
        help();
        return;
    }
    EditorWindow::keyPressEvent(event);
}
