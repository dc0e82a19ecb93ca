/*
 * Gives every editor window its common behaviour over a DocumentEditor: it builds header boxes,
 * labels, party boxes, the line grid and the command row on request, and redraws them through
 * showAll, which runs the window's showWindow and then showCommands. Commands reach the editor
 * through runCommand, lineCommand and cellRules, each of which shows the window again. The
 * window's OpenEntry holds what is typed in the open cell: commands take it first, reject drops
 * it, refused rules stop the command. A window builds its parts, then calls ready, which watches
 * the date boxes, places the pickers and ties redraws to the editor's dirty flag.
 */
#include "documents/editor/ui/editorwindow.h"
#include "app/dialogs/ui/accessiblenames.h"
#include "app/dialogs/ui/boxtyping.h"
#include "app/dialogs/ui/columntaborder.h"
#include "app/dialogs/ui/commentbox.h"
#include "app/dialogs/ui/openentry.h"
#include "app/core/helppages.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/ui/linegridview.h"
#include "documents/editor/linetablemodel.h"
#include "documents/editor/partychooser.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

// Delegates with a default-built EditorWindowConfig.
EditorWindow::EditorWindow(DocumentEditor& editor, QWidget* parent)
    : EditorWindow(editor, EditorWindowConfig{}, parent)
{
}

EditorWindow::EditorWindow(DocumentEditor& editor, EditorWindowConfig config, QWidget* parent)
    : QDialog(parent)
    , m_editor(editor)
    , m_config(std::move(config))
{
    // A stored document whose open cell is typed into has changes to save
    // (the boxes say their own changes).
    connect(&OpenEntry::of(*this), &OpenEntry::typed, this, [this] {
        // Only typing inside the grid marks the document changed here, and only while it still
        // reads clean.
        const QWidget* focused = QApplication::focusWidget();
        if (m_grid && focused && m_grid->isAncestorOf(focused) && !m_editor.state().dirty())
            m_editor.state().changed();
    });
    // An empty objectName in the config keeps the dialog's default name.
    if (!m_config.objectName.isEmpty())
        setObjectName(m_config.objectName);
    setWindowTitle(editor.kind().caption);
    setProperty("HelpContextID", editor.kind().helpContext);
    if (!m_config.menus.isEmpty()) {
        // Each menu row calls runCommand with its command name, so an item acts just as its
        // button.
        m_menuBar = MenuTable::bar(this, m_config.menus, [this](const QString& command) { runCommand(command); });
        // A menu opened shows its items as their buttons stand right now.
        for (QMenu* menu : m_menuBar->findChildren<QMenu*>())
            connect(menu, &QMenu::aboutToShow, this, &EditorWindow::followButtons);
    }
    publishOutcome();
}

// Defined here, where LineTableModel is complete, because m_model is a unique_ptr to a type the
// header only declares.
EditorWindow::~EditorWindow() = default;

void EditorWindow::publishOutcome()
{
    m_editor.outcome().publish(*this, m_editor.kind());
}

bool EditorWindow::mayClose()
{
    // m_closing lets later calls pass without asking the editor again; a refused close leaves it
    // false and the window open.
    if (m_closing)
        return true;
    if (!m_editor.close())
        return false;
    m_closing = true;
    publishOutcome();
    return true;
}

void EditorWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 shows help only when the config asks for the help key; otherwise it goes to QDialog.
    if (event->key() == Qt::Key_F1 && m_config.helpKey) {
        help();
        return;
    }
    // Esc is swallowed while a New item line waits; otherwise it takes the same reject road as
    // Close.
    if (event->key() == Qt::Key_Escape) {
        if (!m_editor.lineEditor().lineAdded())
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the read-only party name runs the config's party button command.
    if (watched == m_partyName && m_partyName && event->type() == QEvent::MouseButtonDblClick
        && !m_config.partyButton.isEmpty()) {
        runCommand(m_config.partyButton);
        return true;
    }
    // An event on a date box that the config's opensDate accepts opens the picker and is consumed,
    // so the box never gets it.
    if (m_config.opensDate) {
        for (int index : m_config.dateBoxes) {
            if (watched == m_boxes.value(index) && m_config.opensDate(*event)) {
                chooseDate(index);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EditorWindow::showEvent(QShowEvent* event)
{
    // Applied on every show, before QDialog shows the window.
    BoxTyping::apply(*this);
    ColumnTabOrder::apply(*this);
    QDialog::showEvent(event);
}

void EditorWindow::leaveFocusedBox()
{
    // Clearing the focus runs the box's leave rules now; the empty callback stops later state
    // changes from calling showAll.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    m_editor.state().setOnDirtyChanged({});
}

void EditorWindow::reject()
{
    // Close and the close box took what is typed on their way here; Esc and
    // Cancel drop it, its rules unasked.
    OpenEntry::of(*this).dropThen([this] {
        // A refused close returns false and the dialog stays open.
        if (!mayClose())
            return false;
        QDialog::reject();
        return true;
    });
}

QLineEdit* EditorWindow::headerBox(int index, bool readOnly, std::function<void(const QString&)> typed,
                                  std::function<bool()> left, std::function<void()> shown)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("txtFields%1").arg(index));
    edit->setReadOnly(readOnly);
    // Each typed change goes to `typed`, then the window is shown again.
    connect(edit, &QLineEdit::textEdited, this, [typed, shown](const QString& text) {
        typed(text);
        shown();
    });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, left, shown] {
        // A read-only box never asks `left`; true from `left` refuses the text and stops the
        // command, otherwise the document may settle.
        if (!edit->isReadOnly() && left())
            boxRefused();
        else
            settle();
        shown();
    });
    return edit;
}

void EditorWindow::boxRefused()
{
    OpenEntry::of(*this).refuse();
}

void EditorWindow::afterCommit(std::function<void()> rules)
{
    OpenEntry::of(*this).later(std::move(rules));
}

void EditorWindow::settle()
{
    const QModelIndex at = m_grid ? m_grid->currentIndex() : QModelIndex();
    // An open grid cell with modified text keeps the document changed; only otherwise does the
    // editor settle.
    if (auto* cell = at.isValid() ? qobject_cast<QLineEdit*>(m_grid->indexWidget(at)) : nullptr; cell && cell->isModified())
        return;
    m_editor.settle();
}

QLabel* EditorWindow::makeLabel(int label, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(parent ? parent : this);
    l->setObjectName(QStringLiteral("lblLabels%1").arg(label));
    if (buddy)
        l->setBuddy(buddy);
    // Kept by number so showLabels fills its caption; a second label of the same number replaces
    // the entry.
    m_labels.insert(label, l);
    return l;
}

void EditorWindow::makePartyBoxes(const PartyNames& names, QWidget* parent)
{
    QWidget* owner = parent ? parent : this;
    m_partyButton = button(names.button, QString(), names.buttonTip, owner);
    m_partyNumber = new QLineEdit(owner);
    m_partyNumber->setObjectName(names.number);
    m_partyNumber->setToolTip(names.numberTip);
    m_partyName = new QLineEdit(owner);
    m_partyName->setObjectName(QStringLiteral("txtCompanyName"));
    m_partyName->setToolTip(names.nameTip);
    m_partyName->setReadOnly(true);
    // Filtered so eventFilter catches the double click on the name.
    m_partyName->installEventFilter(this);
}

void EditorWindow::showParty(const QString& buttonCaption, bool locked)
{
    m_partyButton->setText(buttonCaption);
    if (PartyChooser* p = editor().party()) {
        // The number is not rewritten while the user is typing in it (focused and modified), so
        // the cursor stays put.
        if (!m_partyNumber->hasFocus() || !m_partyNumber->isModified())
            m_partyNumber->setText(p->number());
        m_partyName->setText(p->name());
    }
    // Locked disables the button and number box; the name box is read-only anyway.
    m_partyButton->setEnabled(!locked);
    m_partyNumber->setEnabled(!locked);
}

LineGridView* EditorWindow::makeGrid(GridCommands commands, bool newLineRow)
{
    // The window owns the model; the grid gets it as a raw pointer.
    m_model = std::make_unique<LineTableModel>(editor().lineModel(), editor().config().lineColumns);
    m_model->setNewLineRow(newLineRow);
    m_grid = new LineGridView(this);
    m_grid->setObjectName(QStringLiteral("grdDataGrid"));
    m_grid->setLineModel(m_model.get());
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& at) {
        RowSet& lines = editor().lines();
        // A row at or past the line count, such as the empty new-line row, leaves the bookmark
        // where it was.
        if (at.isValid() && at.row() < lines.rowCount())
            lines.setBookmark(at.row());
    });
    // A cell refused by its rules stops the command waiting on OpenEntry.
    connect(m_model.get(), &LineTableModel::cellRefused, &OpenEntry::of(*this), &OpenEntry::refuse);
    connect(m_grid, &LineGridView::cellClosed, this, &EditorWindow::settle);
    // Wraps a command: the column's field is looked up, and a column with no field or an empty
    // command does nothing; the rest run as line commands.
    const auto onCell = [this](const GridCommands::OnCell& command) {
        return [this, command](int row, int column) {
            const QString field = fieldAt(column);
            if (command && !field.isEmpty())
                lineCommand([&] { command(row, field, m_model->isNewLineRow(row)); });
        };
    };
    connect(m_grid, &LineGridView::f4Pressed, this, onCell(commands.keyF4));
    connect(m_grid, &LineGridView::cellDoubleClicked, this, onCell(commands.doubleClick));
    connect(m_grid, &LineGridView::cellButtonClicked, this, onCell(commands.cellButton));
    if (commands.newItem)
        connect(m_grid, &LineGridView::newItemRequested, this, commands.newItem);
    if (commands.findKey)
        connect(m_grid, &LineGridView::findRequested, this, &EditorWindow::find);
    return m_grid;
}

void EditorWindow::makeLayoutOption()
{
    // Both radios have the dialog as parent, so Qt makes them exclusive.
    m_simple = new QRadioButton(QStringLiteral("Simple"), this);
    m_simple->setObjectName(QStringLiteral("optSimple"));
    m_template = new QRadioButton(QStringLiteral("Template"), this);
    m_template->setObjectName(QStringLiteral("optTemplate"));
    for (QRadioButton* r : {m_simple, m_template}) {
        connect(r, &QRadioButton::clicked, this, [this] {
            // Either click sets the option from m_template's checked state.
            setTemplateOption(m_template->isChecked());
            showAll();
        });
    }
}

QHBoxLayout* EditorWindow::makeCommands(const QList<ButtonRow>& lineTools, const CommandTexts& texts)
{
    using O = DocumentServices::Output;
    auto* row = new QHBoxLayout;
    for (const ButtonRow& tool : lineTools) {
        QPushButton* b = button(tool.name, tool.caption, tool.tip);
        connect(b, &QPushButton::clicked, this, tool.run);
        row->addWidget(b);
    }
    row->addStretch();
    makeLayoutOption();
    row->addWidget(m_simple);
    row->addWidget(m_template);
    // Gives a button action that calls output with its kind.
    const auto then = [this](O what) {
        return [this, what] { output(what); };
    };
    const QList<ButtonRow> commands = {
        {QStringLiteral("cmdTemplate"), QStringLiteral("Template"), QStringLiteral("Edit invoice template"), then(O::Template)},
        {QStringLiteral("cmdOptions"), QStringLiteral("Op&tions"), texts.optionsTip,
         [this] {
             options();
             showAll();
         }},
        {QStringLiteral("cmdEmail"), texts.emailCaption, QStringLiteral("Send by Email"), then(O::Email)},
        {QStringLiteral("cmdPrint"), QStringLiteral("&Print"), QStringLiteral("Send to printer"), then(O::Print)},
        {texts.previewName, texts.previewCaption, QStringLiteral("Preview before print"), then(O::Preview)},
        {QStringLiteral("cmdUpdate"), QStringLiteral("&Save"), texts.saveTip, [this] { save(); }},
        {QStringLiteral("cmdClose"), QStringLiteral("&Close"), QStringLiteral("Close form"), [this] { reject(); }},
    };
    QList<QPushButton*> made;
    for (const ButtonRow& c : commands) {
        QPushButton* b = button(c.name, c.caption, c.tip);
        connect(b, &QPushButton::clicked, this, c.run);
        row->addWidget(b);
        made << b;
    }
    // Indexes follow the list: 2 E-mail, 3 Print, 4 Preview, 5 Save; reordering the list means
    // changing them.
    m_outputs = {made[2], made[3], made[4]};
    m_save = made[5];
    return row;
}

void EditorWindow::setTemplateOption(bool on)
{
    editor().setTemplateOption(on);
}

void EditorWindow::showAll()
{
    // m_save is made last in makeCommands, so null means the window is still being built;
    // m_showing stops a redraw from starting another inside itself.
    if (m_showing || !m_save)
        return;
    m_showing = true;
    showWindow();
    showCommands();
    m_showing = false;
}

void EditorWindow::showLabels()
{
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it)
        it.value()->setText(editor().labels().caption(it.key()));
}

void EditorWindow::showCommands()
{
    const EditorState& state = editor().state();
    // Both radios are set, so the pair always matches the editor.
    m_template->setChecked(editor().templateOption());
    m_simple->setChecked(!editor().templateOption());
    m_save->setEnabled(state.saveEnabled());
    for (QAbstractButton* o : m_outputs)
        o->setEnabled(state.outputsEnabled());
    followButtons();
}

void EditorWindow::followButtons()
{
    // The follow call gets a lookup that finds a button by the command name.
    MenuTable::follow(this, [this](const QString& command) -> const QWidget* { return findChild<QPushButton*>(command); });
}

QPushButton* EditorWindow::button(const QString& name, const QString& caption, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent ? parent : this);
    b->setObjectName(name);
    b->setToolTip(tip);
    // Not auto-default, so Enter in a box does not click it.
    b->setAutoDefault(false);
    return b;
}

bool EditorWindow::runCommand(const QString& command)
{
    // Help has no button and is run directly.
    if (command == EditorWindowConfig::HelpCommand) {
        help();
        return true;
    }
    // An empty command or one with no button of that name answers false.
    auto* b = command.isEmpty() ? nullptr : findChild<QPushButton*>(command);
    if (!b)
        return false;
    // Enabled is checked again after taking the open entry, since its rules may disable the
    // button; a refused entry stops the click, yet the answer is still true.
    if (b->isEnabled() && OpenEntry::of(*this).take() && b->isEnabled())
        b->click();
    return true;
}

void EditorWindow::ready(QWidget* partyBox)
{
    // Only boxes already made get the date filter.
    for (int index : m_config.dateBoxes) {
        if (QLineEdit* b = m_boxes.value(index))
            b->installEventFilter(this);
    }
    placePickers(partyBox, m_grid);
    if (m_config.openingSize.isValid())
        resize(m_config.openingSize);
    // Every change of the dirty flag shows the window again.
    editor().state().setOnDirtyChanged([this](bool) { showAll(); });
    showAll();
    // A new document begins with its party: the keyboard waits in the
    // number box, the party's button a Shift+Tab or its Alt key away.
    if (editor().isNew() && m_partyNumber && m_partyNumber->isEnabled())
        m_partyNumber->setFocus();
    AccessibleNames::apply(*this);
}

void EditorWindow::placePickers(QWidget* partyBox, QAbstractItemView* lines)
{
    // QPointers let a later placement skip a box or grid already destroyed.
    const QPointer<QWidget> box(partyBox);
    const QPointer<QAbstractItemView> grid(lines);
    const bool underLine = m_config.documentPicker == DocumentPickerAt::UnderCurrentLine;
    // Party regims open under the party box; Product always opens under the current line; other
    // regims do so only with UnderCurrentLine, else under the grid.
    m_editor.setPickerPlace([this, box, grid, underLine](const QString& regim) {
        PickerPlace place;
        place.owner = this;
        const auto under = [](const QWidget& w, const QRect& r) { return w.mapToGlobal(r.bottomLeft()); };
        const bool product = regim == QLatin1String("Product");
        const bool party = regim == QLatin1String("Customer") || regim == QLatin1String("Vendor");
        if (party && box) {
            place.topLeft = under(*box, box->rect());
        } else if (grid && (product || (!party && underLine))) {
            const QRect line = grid->visualRect(grid->currentIndex());
            // Below the line's left end in the viewport: a line at top 40, height 20 gives
            // viewport point (0, 59); with no current line, the grid's top-left corner.
            place.topLeft = line.isValid() ? under(*grid->viewport(), QRect(0, line.top(), 1, line.height()))
                                           : under(*grid, QRect(0, 0, 1, 1));
        } else if (grid) {
            // The grid's bottom-left corner.
            place.topLeft = under(*grid, grid->rect());
        }
        return place;
    });
}

void EditorWindow::showBoxes(const HeaderBinder& binder, const QMap<int, QLineEdit*>& boxes,
                             const std::function<QString(int)>& textOf)
{
    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) {
        // textOf, when given, replaces the binding's text for every box.
        const QString text = textOf ? textOf(it.key()) : binder.text(it.key());
        // The length first: a stored text longer than the column is never laid out whole.
        if (const int max = binder.maxLength(it.key()); max > 0)
            it.value()->setMaxLength(max);
        // Setting the same text again would move the cursor.
        if (it.value()->text() != text)
            it.value()->setText(text);
    }
}

void EditorWindow::showText(CommentBox* edit, const QString& text)
{
    edit->showText(text);
}

void EditorWindow::chooseDate(int index)
{
    QLineEdit* b = m_boxes.value(index);
    // The picker opens below the box's left corner; without a box the point is null. The outcome
    // is published only when the editor reports a date taken.
    if (editor().chooseDate(index, b ? b->mapToGlobal(QPoint(0, b->height())) : QPoint(), this))
        publishOutcome();
    showAll();
}

DocumentEditor::SaveResult EditorWindow::saveDocument()
{
    return editor().save();
}

void EditorWindow::save()
{
    // A disabled Save does nothing, whatever called it.
    if (!editor().state().saveEnabled())
        return;
    const DocumentEditor::SaveResult r = saveDocument();
    showAll();
    publishOutcome();
    // A save that stopped moves the focus to the box the editor names.
    if (r != DocumentEditor::SaveResult::Saved)
        focusAfterStop();
}

void EditorWindow::focusAfterStop()
{
    int focus = editor().focusBox();
    // The party number stop is mapped through the config's partyStopFocus, which may name a header
    // box or the party number again.
    if (focus == DocumentEditor::PartyNumberBox)
        focus = m_config.partyStopFocus;
    if (focus == DocumentEditor::PartyNumberBox) {
        if (m_partyNumber)
            m_partyNumber->setFocus();
    } else if (QLineEdit* b = m_boxes.value(focus)) {
        b->setFocus();
    }
}

void EditorWindow::help()
{
    HelpPages::show(editor().kind().helpContext, windowTitle());
}

QString EditorWindow::fieldAt(int gridColumn) const
{
    // A column out of range gives an empty field, which the grid's commands treat as none.
    return gridColumn >= 0 && gridColumn < m_model->columnCount() ? m_model->column(gridColumn).field : QString();
}

bool EditorWindow::onNewLineRow() const
{
    const QModelIndex at = m_grid->currentIndex();
    return at.isValid() && m_model->isNewLineRow(at.row());
}

void EditorWindow::lineCommand(const std::function<void()>& run)
{
    // The column the clerk was in: the lines shown afresh may leave no cell current.
    const QModelIndex before = m_grid->currentIndex();
    run();
    showAll();
    publishOutcome();
    RowSet& lines = editor().lines();
    if (lines.hasCurrent()) {
        const QModelIndex at = m_grid->currentIndex();
        const int column = at.isValid() ? at.column() : before.isValid() ? before.column() : m_config.gridColumn;
        // The column is the current one, else the one before the command, else the config's
        // gridColumn; a clerk in column 2 whose lines were shown afresh lands on the bookmarked
        // line in column 2.
        m_grid->setCurrentIndex(m_model->index(lines.bookmark(), column));
    }
    m_grid->setFocus();
}

void EditorWindow::openNewLine(int row)
{
    showAll();
    m_grid->setFocus();
    // The first visible editable column is opened; with none, the grid only takes the focus.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QModelIndex at = m_model->index(row, c);
        if (!m_grid->isColumnHidden(c) && (m_model->flags(at) & Qt::ItemIsEditable)) {
            m_grid->setCurrentIndex(at);
            m_grid->edit(at);
            return;
        }
    }
}

void EditorWindow::cellRules(const std::function<void()>& run)
{
    // Kept to hand the focus back to the widget the user was typing in.
    const QPointer<QWidget> before = focusWidget();
    const QModelIndex at = m_grid->currentIndex();
    const int row = at.row(), column = at.column();
    run();
    settle();
    showAll();
    // Rules that add a line show the lines afresh; the cell stays where it was.
    if (!m_grid->currentIndex().isValid() && row >= 0 && row < m_model->rowCount())
        m_grid->setCurrentIndex(m_model->index(row, column));
    // keepTyping gets the widget that had the focus before the rules.
    m_grid->keepTyping(before);
}

void EditorWindow::find()
{
    const std::optional<int> row = editor().lineEditor().findAsked();
    // No value means the find was cancelled; a negative row means no match and beeps.
    if (row && *row < 0)
        QApplication::beep();
    if (row && *row >= 0) {
        // The match keeps the current column, or column 0 when no cell is current (qMax(0, -1)).
        m_grid->setCurrentIndex(m_model->index(*row, qMax(0, m_grid->currentIndex().column())));
        m_grid->setFocus();
    }
}
