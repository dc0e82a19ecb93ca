/*
 * Builds and drives the shared list pane: a button bar, a grid and a four-button navigator wrapped
 * around a ListLogic that owns the model, the filter and the sort state. Every button click is
 * routed by its object name through runButton, which runs a member command from a fixed table or
 * reports the name as missing under CustomerList1 or InvoiceList1. ListLogic calls back through
 * onLoaded after each load, and showLoaded then attaches the model, sizes the columns, restores
 * the current row and recolours the Filter button. Editor, dialog and report commands run inside
 * guarded, which shows a thrown std::exception as a message. The current row is kept in both the
 * grid and the logic through setCurrentRow.
 */
#include "lists/ui/listpane.h"
#include "app/core/appstate.h"
#include "lists/ui/listrowdelegate.h"
#include "app/core/appcontext.h"
#include "app/db/windowsession.h"
#include "app/db/datachanges.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/core/helppages.h"
#include "app/util/waitcursor.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/editoroutcome.h"
#include "app/db/database.h"
#include "lists/deleteplan.h"
#include "lists/heldrows.h"
#include "lists/ui/filter.h"
#include "lists/ui/finddialog.h"
#include "lists/listcommands.h"
#include "lists/listformatter.h"
#include "lists/listkind.h"
#include "lists/listmenus.h"
#include "lists/listmodel.h"
#include "lists/recorddelete.h"
#include "lists/rptcustomer.h"
#include "lists/rptinvoice.h"
#include "reports/reportwindow.h"
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QAbstractItemView>
#include <algorithm>

namespace {

// One button of a bar. A null tip for the list's kind makes add skip the button, so one table
// serves both card and document lists.
struct ButtonSpec {
    const char* name;
    const char* text;
    const char* cardTip;       // nullptr: not on the card lists' bar
    const char* documentTip;   // nullptr: not on the document lists' bar
};

// The button bars of the hosted lists, in bar order. "*" stands for the
// kind's own tool tip.
const ButtonSpec kHostedButtons[] = {
    {"cmdNew", "New", "New, F2 ", "New, F2 "},
    {"cmdEdit", "Edit", "Edit record, F4", "Edit record, F4"},
    {"cmdDelete", "Delete", "Delete, F8 ", "Delete, F8 "},
    {"cmdFind", "Find", "Find, F7", "Find, F7"},
    {"cmdPrint", "Print", "Print List", "Print List"},
    {"cmdFilter", "Filter", "Filter, F6", "Filter, F6"},
    {"cmdSelect", "Select", "*", "*"},
    {"cmdBatchPrint", "Print sel.", nullptr, "Print selected, F3"},
    {"cmdCustomerData", "Balance", "*", "*"},
    {"cmdViewInv", "Label", "Simple BarCode Label", nullptr},
    {"cmdTemplate", "Template", "Edit the Label's Template", "Template Editor"},
    {"cmdPrintLabel", "Labels", "Print Label", nullptr},
    {"cmdStatement", "Statement", "Statement, F3", nullptr},
    {"cmdPrint2", "Inventory", "Print Inventory report", nullptr},
    {"cmdOptions", "Options", " Options", " Options"},
    {"cmdRefresh", "Refresh", "Refresh", "Refresh"},
    {"cmdHelp", "Help", "Help, F1", "Help, F1"},
    {"cmdClose", "Close", nullptr, "Close"},
};

// The pickers' bar along their bottom edge: no function keys, Select the
// default button and Close the cancel button.
const ButtonSpec kPickerButtons[] = {
    {"cmdNew", "New", "New ", "New "},
    {"cmdEdit", "Edit", "Edit record", "Edit record"},
    {"cmdDelete", "Delete", "Delete ", "Delete "},
    {"cmdFind", "Find", "Find", "Find"},
    {"cmdFilter", "Filter", "Filter", "Filter"},
    {"cmdSelect", "Select", "Select", "Select"},
    {"cmdRefresh", "Refresh", "Refresh", "Refresh"},
    {"cmdHelp", "Help", "Help", "Help"},
    {"cmdClose", "Close", "Close", "Close"},
};

// The navigator at the grid's lower right.
const std::pair<const char*, const char*> kNavigator[] = {
    {"cmdFirst", "First record"}, {"cmdPrevious", "Previous record"},
    {"cmdNext", "Next record"},   {"cmdLast", "Last record"},
};

// Colours of the Filter button, as 0x00BBGGRR values turned round; the card
// picker's unfiltered button has the colour of its other buttons.
const QColor kFiltered(0x00, 0xC0, 0x00);
const QColor kUnfiltered(0xC0, 0xC0, 0xC0);
const QColor kCardPickerUnfiltered(0xE0, 0xE0, 0xE0);

}

// m_logic is built from *m_menus. Members initialise in declaration order, not in the order of
// this list, so m_menus must be declared before m_logic for the pointer to be set when it is read.
ListPane::ListPane(const ListKind& kind, qint32 pbCustomer, ListLogic::Host host, std::unique_ptr<ListMenus> menus,
                   QWidget* parent)
    : QWidget(parent)
    , m_menus(std::move(menus))
    , m_logic(kind, *m_menus, windowSession(), appState().iniPath(), host)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // The bar is built before the grid. buildButtons reads only the kind and isPicker(), and both
    // are ready once m_logic is constructed.
    buildButtons();
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    m_grid->setAccessibleName(kind.caption);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setItemDelegate(new ListRowDelegate(m_grid));
    m_grid->setShowGrid(false);
    m_grid->setSortingEnabled(false);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 6 pixels; for example, a 13-pixel font
    // gives 19-pixel rows.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    QFont bold = m_grid->horizontalHeader()->font();
    bold.setBold(true);
    m_grid->horizontalHeader()->setFont(bold);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { DataGrid1_HeadClick(column); });
    // A save anywhere may change what this list shows (a balance after a payment).
    connect(&DataChanges::instance(), &DataChanges::saved, this, [this] {
        // Before the first load there is no model, and the saved signal is then ignored.
        if (ListModel* model = m_logic.model())
            model->reread();
    });
    buildNavigator();
    // The hosted list's bar stands above its grid, the picker's along its bottom edge.
    if (!isPicker())
        layout->addWidget(m_bar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_navigator);
    if (isPicker())
        layout->addWidget(m_bar);

    m_logic.pbCustomer = pbCustomer;
    // onLoaded is set last, after the grid, the bar and the navigator exist, because showLoaded
    // reads all of them.
    m_logic.onLoaded = [this] {
        showLoaded();
        emit loaded();
    };
}

ListPane::~ListPane()
{
    // Clearing the callback stops a load that ends during destruction from calling showLoaded on
    // members that are being torn down.
    m_logic.onLoaded = nullptr;
}

void ListPane::buildButtons()
{
    const ListKind& kind = m_logic.kind();
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("Picture1"));
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const auto add = [&](const ButtonSpec& b) {
        // The tip column decides both whether the button exists and what its tool tip says. For
        // example, cmdStatement has no document tip, so document lists have no Statement button.
        const char* tip = kind.isCard() ? b.cardTip : b.documentTip;
        if (!tip)
            return;
        // A picker's buttons are push buttons, so Select can be its default button.
        QAbstractButton* button = isPicker() ? static_cast<QAbstractButton*>(new QPushButton(m_bar))
                                             : static_cast<QAbstractButton*>(new QToolButton(m_bar));
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.text));
        const QString name = button->objectName();
        // "*" becomes kind.selectTip for cmdSelect and kind.partyTip otherwise. In both tables the
        // only other "*" entry is cmdCustomerData.
        button->setToolTip(QLatin1String(tip) != QLatin1String("*") ? QString::fromLatin1(tip)
                           : name == QLatin1String("cmdSelect")     ? kind.selectTip
                                                                    : kind.partyTip);
        // With auto-default off, a push button that gets focus does not become the default button,
        // so Enter keeps going to the one default.
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
        button->setAutoFillBackground(true);
        row->addWidget(button);
        // Each button's events pass through this widget's eventFilter.
        button->installEventFilter(this);
        // The name is captured by value. Every click goes through the virtual runButton, so a
        // derived page can take its own buttons and leave the rest to this class.
        connect(button, &QAbstractButton::clicked, this, [this, name] { runButton(name); });
    };
    if (isPicker())
        for (const ButtonSpec& b : kPickerButtons)
            add(b);
    else
        for (const ButtonSpec& b : kHostedButtons)
            add(b);
    // The trailing stretch keeps the buttons packed to the left.
    row->addStretch();
}

void ListPane::buildNavigator()
{
    m_navigator = new QWidget(this);
    m_navigator->setObjectName(QStringLiteral("Navigator"));
    auto* nav = new QHBoxLayout(m_navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    // The leading stretch pushes the navigator to the right edge.
    nav->addStretch();
    for (const auto& [name, tip] : kNavigator) {
        auto* b = new QToolButton(m_navigator);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(tip));
        // First and Previous get left arrows, and Next and Last get right arrows.
        const bool back = QLatin1String(name) == QLatin1String("cmdFirst") || QLatin1String(name) == QLatin1String("cmdPrevious");
        b->setArrowType(back ? Qt::LeftArrow : Qt::RightArrow);
        b->installEventFilter(this);
        nav->addWidget(b);
        const QString n = b->objectName();
        connect(b, &QToolButton::clicked, this, [this, n] { runButton(n); });
    }
}

void ListPane::runButton(const QString& name)
{
    // These are the only names this class handles itself. Any other name ends at noCommand; for
    // example, "cmdOptions" on a card list is reported as "CustomerList1.cmdOptions_Click".
    const std::pair<const char*, void (ListPane::*)()> commands[] = {
        {"cmdRefresh", &ListPane::cmdRefresh_Click}, {"cmdNew", &ListPane::cmdNew_Click},
        {"cmdEdit", &ListPane::cmdEdit_Click},       {"cmdDelete", &ListPane::cmdDelete_Click},
        {"cmdFind", &ListPane::cmdFind_Click},       {"cmdFilter", &ListPane::cmdFilter_Click},
        {"cmdFirst", &ListPane::cmdFirst_Click},     {"cmdPrevious", &ListPane::cmdPrevious_Click},
        {"cmdNext", &ListPane::cmdNext_Click},       {"cmdLast", &ListPane::cmdLast_Click},
        {"cmdHelp", &ListPane::cmdHelp_Click},       {"cmdPrint", &ListPane::cmdPrint_Click},
    };
    for (const auto& [button, op] : commands) {
        if (name == QLatin1String(button)) {
            (this->*op)();
            return;
        }
    }
    noCommand(name + QStringLiteral("_Click"));
}

QAbstractButton* ListPane::button(const QString& name) const
{
    // The bar is searched first, then the navigator. The result is null when neither holds the
    // name.
    QAbstractButton* b = m_bar->findChild<QAbstractButton*>(name);
    return b ? b : m_navigator->findChild<QAbstractButton*>(name);
}

int ListPane::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    // -1 means there is no current cell. Callers treat it as "no row".
    return i.isValid() ? i.row() : -1;
}

void ListPane::showLoaded()
{
    ListModel* model = m_logic.model();
    if (!model)
        return;
    // The model is swapped only when the logic produced a new one. A reread into the same model
    // keeps the view's selection model.
    if (m_grid->model() != model) {
        // The view leaves the selection model of a former model to its owner.
        QItemSelectionModel* former = m_grid->selectionModel();
        m_grid->setModel(model);
        // The former selection model is deleted only after setModel, because the view uses it
        // until the new model is attached.
        delete former;
    }
    // A logical DPI of zero or less falls back to 96.
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const QList<ColumnFormat>& formats = m_logic.formats();
    int firstVisible = -1;
    for (int c = 0; c < formats.size(); ++c) {
        m_grid->setColumnHidden(c, formats[c].hidden);
        // A stored width of zero or less takes the header's default section size instead of a
        // converted twips width.
        const int width = formats[c].widthTwips > 0 ? ListFormatter::twipsToPixels(formats[c].widthTwips, dpi)
                                                    : m_grid->horizontalHeader()->defaultSectionSize();
        // Never narrower than the values on show (a product code cut short
        // reads as another code), nor than the whole caption in the header.
        const QAbstractItemView* view = m_grid;   // the table view keeps the size hint protected
        // The widest of the three is used. For example, a format width of 60, content needing 85
        // and a caption needing 70 give 85.
        const int shown = std::max({width, view->sizeHintForColumn(c), m_grid->horizontalHeader()->sectionSizeHint(c)});
        // Hidden columns keep their format width, so the stored width applies if they are shown
        // again.
        m_grid->setColumnWidth(c, formats[c].hidden ? width : shown);
        // The current cell goes into the first column that is not hidden.
        if (!formats[c].hidden && firstVisible < 0)
            firstVisible = c;
    }
    // The load highlights the current cell, the re-layout and the card picker the whole row.
    const bool wholeRow = m_logic.layout() == ColumnRules::Variant::Relayout || (isPicker() && m_logic.kind().isCard());
    m_grid->setSelectionBehavior(wholeRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A re-layout leaves the current index as the view has it.
    if (m_logic.layout() != ColumnRules::Variant::Relayout) {
        const int row = m_logic.currentRow();
        // The logic's row may be -1, or every column may be hidden; either way no current cell is
        // set.
        if (row >= 0 && firstVisible >= 0) {
            m_grid->setCurrentIndex(model->index(row, firstVisible));
            m_grid->scrollTo(model->index(row, firstVisible));
        }
    }
    // Both bar tables list cmdFilter with tips for both kinds, so this lookup finds a button on
    // every pane.
    QAbstractButton* filter = button(QStringLiteral("cmdFilter"));
    QPalette pal = filter->palette();
    const QColor unfiltered = isPicker() && m_logic.kind().isCard() ? kCardPickerUnfiltered : kUnfiltered;
    // kFiltered marks an active filter. Otherwise the button takes the colour chosen for its bar.
    pal.setColor(QPalette::Button, m_logic.filterActive() ? kFiltered : unfiltered);
    filter->setPalette(pal);
    filter->setEnabled(m_logic.filterEnabled());
}

QString ListPane::commandOwner() const
{
    // The owner name that prefixes commands reported as missing.
    return m_logic.kind().isCard() ? QStringLiteral("CustomerList1") : QStringLiteral("InvoiceList1");
}

void ListPane::noCommand(const QString& command)
{
    // For example, an unhandled Template on a document list is reported as
    // "InvoiceList1.cmdTemplate_Click".
    WindowRegistry::reportMissing((commandOwner() + QLatin1Char('.') + command).toUtf8().constData());
}

void ListPane::cmdPrint_Click()
{
    guarded([this] {
        // Rereads while keeping the marks and returns to the current record first. If the reread
        // fails, nothing is printed.
        if (!reload(true, true) || !m_logic.model())
            return;
        // The row is saved here and restored at the end, so the report window does not move the
        // list.
        const int row = currentRow();
        const ListKind& kind = m_logic.kind();
        // The list's own statement, read once to its end: the model holds only a few pages.
        const ListQuery& query = m_logic.model()->query();
        const ReportDefinition report = kind.isCard() ? RptCustomer::definition(kind) : RptInvoice::definition(kind);
        // The report gets the full-rows statement and its bind values. If it fails to open, the
        // database errors are shown.
        if (!ReportWindow::show(report, *windowSession().DbConnection, query.allRowsSql(), query.binds()))
            ShowDbErrors();
        setCurrentRow(row);
    });
}

void ListPane::cmdDelete_Click()
{
    // A list whose regim has no delete plan ignores Delete, as does a list with no model.
    const DeletePlan* plan = DeletePlan::find(m_logic.kind().regim);
    ListModel* model = m_logic.model();
    if (!plan || !model)
        return;
    if (RecordDelete(*plan, *model, windowSession()).run(currentRow()) == RecordDelete::Outcome::Deleted) {
        // After a deletion, the logic takes the row the grid now shows as current.
        m_logic.setCurrentRow(currentRow());
        m_grid->setFocus();
    }
}

void ListPane::cmdFilter_Click()
{
    // A disabled filter makes the command do nothing, with no dialog.
    if (!m_logic.filterEnabled())
        return;
    // Cancel leaves the list's own criteria as they were; so does a load
    // that could not read the rows, in the settings too.
    if (const std::optional<FilterLogic::Choice> choice = Filter::editCriteria(m_logic.section(), this))
        m_logic.applyFilter(choice->filter, [&] { FilterLogic::keep(appState().iniPath(), m_logic.section(), *choice); });
    // showLoaded runs after Cancel too, so the button colour and enabled state always match the
    // logic.
    showLoaded();
    // The menu check follows the same filterActive flag as the button colour.
    m_menus->setChecked(QStringLiteral("mnuFilter"), m_logic.filterActive());
    m_logic.takeSavedCriteria();
}

void ListPane::mnuSorting_Click()
{
    m_logic.mnuSorting_Click();
}

void ListPane::DataGrid1_HeadClick(int column)
{
    m_logic.DataGrid1_HeadClick(column);
}

void ListPane::cmdRefresh_Click()
{
    // The document picker reloads without returning to the row.
    reload(!(isPicker() && !m_logic.kind().isCard()));
}

// With back set, returns to the record that was current, matched by key. keepMarks chooses a
// reread over a full Form_Load. Returns false when the load fails, and the row is then left
// untouched.
bool ListPane::reload(bool back, bool keepMarks)
{
    ListModel* before = m_logic.model();
    const int at = currentRow();
    // The key is -1 when there was no model or no current row, and then no row is restored.
    const qint64 key = before && at >= 0 ? before->key(at) : -1;
    if (!(keepMarks ? m_logic.reread() : m_logic.Form_Load()))
        return false;
    if (key < 0 || !back)
        return true;
    // The same record; when it left the list, the same position.
    ListModel* model = m_logic.model();
    const int row = model->rowOfKey(key);
    // For example, if the current row was 7 and that record left a list that now has 5 rows, row 4
    // becomes current. An empty list gives -1, which clears the current cell.
    setCurrentRow(row >= 0 ? row : std::min(at, model->rowCount() - 1));
    return true;
}

void ListPane::setCurrentRow(int row)
{
    ListModel* model = m_logic.model();
    // An out-of-range row clears the current cell in both the grid and the logic.
    if (!model || row < 0 || row >= model->rowCount()) {
        m_grid->setCurrentIndex({});
        m_logic.setCurrentRow(-1);
        return;
    }
    // The current column is kept. If there is none, or it is hidden, the first visible column is
    // used.
    int column = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : -1;
    if (column < 0 || m_grid->isColumnHidden(column)) {
        column = 0;
        while (column < model->columnCount() && m_grid->isColumnHidden(column))
            ++column;
    }
    // If every column is hidden, the loop ends at columnCount, and min clamps it to the last
    // column; for example, 3 hidden columns give column 2.
    const QModelIndex index = model->index(row, std::min(column, model->columnCount() - 1));
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
    m_logic.setCurrentRow(row);
}

// Only std::exception is caught here. Anything else propagates to the caller.
void ListPane::guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        // Pops every override cursor, however many the command stacked before it threw.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        // The exception text is decoded as local 8-bit.
        messages().info(QString::fromLocal8Bit(e.what()));
    }
}

void ListPane::cmdNew_Click()
{
    guarded([this] { newRecord(); });
}

void ListPane::cmdEdit_Click()
{
    guarded([this] { editRecord(); });
}

// Each pass opens the editor for a new record, with key -1. The loop repeats while the outcome
// asks for another card, except on the card picker, which makes one card per New.
void ListPane::newRecord()
{
    const ListKind& kind = m_logic.kind();
    const DocumentKind* editorKind = DocumentKinds::find(kind.regim);
    const bool cardPicker = isPicker() && kind.isCard();
    for (;;) {
        std::unique_ptr<QDialog> editor = WindowRegistry::create(ListCommands::editorRequest(kind, -1), this);
        // Stops when no editor can be created or the regim has no DocumentKind to read the outcome
        // with.
        if (!editor || !editorKind)
            return;
        modalRunner().run(*editor);
        const EditorOutcome out = EditorOutcome::read(*editor, *editorKind);
        // pbInvNomer takes the outcome's number whether or not the record was saved.
        pbInvNomer = out.number;
        // The editor is destroyed before the list reloads.
        editor.reset();
        if (kind.isCard()) {
            // A card list reloads after every New, saved or not.
            reload(true, true);
            // The saved number is looked up from the current row onward, or from row 0 when there
            // is none.
            const int from = std::max(currentRow(), 0);
            if (out.needSave && m_logic.model()) {
                const int row = ListCommands::rowOfNumber(*windowSession().DbConnection, kind, *m_logic.model(), out.number, from);
                // The picker is left past the end when the card is not listed from there on.
                if (cardPicker)
                    setCurrentRow(row);
                else if (row >= 0 || m_logic.model()->rowCount() > 0)
                    setCurrentRow(row >= 0 ? row : lastRow());
            }
        } else if (out.needSave) {
            // If the reread fails, the loop ends and no further New follows.
            if (!m_logic.reread())
                return;
            // Document lists format their grid columns again after the reread, as editRecord also
            // does.
            m_logic.FormatGridColumns();
            const int row = ListCommands::rowOfNumber(*windowSession().DbConnection, kind, *m_logic.model(), out.number, 0);
            // A number not found selects the last row. lastRow first fetches every key.
            setCurrentRow(row >= 0 ? row : lastRow());
        }
        m_grid->setFocus();
        // The product card asks for the next new card at once; the picker makes one per New.
        if (!out.repeat || cardPicker)
            return;
    }
}

void ListPane::editRecord()
{
    ListModel* model = m_logic.model();
    const int at = currentRow();
    if (!model || at < 0)
        return;
    const ListKind& kind = m_logic.kind();
    const DocumentKind* editorKind = DocumentKinds::find(kind.regim);
    // tekzap keeps the edited record's key so that record can be found again after the reread.
    tekzap = model->key(at);
    std::unique_ptr<QDialog> editor = WindowRegistry::create(ListCommands::editorRequest(kind, tekzap), this);
    if (!editor || !editorKind)
        return;
    modalRunner().run(*editor);
    const EditorOutcome out = EditorOutcome::read(*editor, *editorKind);
    editor.reset();
    // If the editor did not save, the list is neither reread nor moved.
    if (!out.needSave)
        return;
    // The wait cursor covers the reread and the repositioning and is released on return.
    WaitCursor wait;
    if (!m_logic.reread())
        return;
    if (!kind.isCard())
        m_logic.FormatGridColumns();
    // Back on the record; a card that left the list: the same position, else the first row.
    model = m_logic.model();
    const int row = model->rowOfKey(tekzap);
    // For example, if the record at row 3 left the list, row 3 stays current when 10 rows remain,
    // but row 0 is chosen when only 2 remain.
    setCurrentRow(row >= 0 ? row : at < model->rowCount() ? at : 0);
    m_grid->setFocus();
}

int ListPane::lastRow()
{
    ListModel* model = m_logic.model();
    if (!model)
        return -1;
    // The model holds only a few pages, so all keys are fetched first and rowCount becomes the
    // full count. An empty list gives -1.
    model->fetchAllKeys();
    return model->rowCount() - 1;
}

void ListPane::move(int how)
{
    guarded([&] {
        ListModel* model = m_logic.model();
        if (!model)
            return;
        // how carries a ListCommands::Move value passed as an int.
        const auto m = static_cast<ListCommands::Move>(how);
        // Last and Next fetch all keys first, so rowCount covers every row when navigate decides
        // where the end is.
        if (m == ListCommands::Move::Last || m == ListCommands::Move::Next)
            model->fetchAllKeys();
        bool beep = false;
        // navigate sets beep when the move cannot go on, and returns a negative row when the
        // current row must stay.
        const int row = ListCommands::navigate(model->rowCount(), currentRow(), m, &beep);
        if (beep)
            QApplication::beep();
        if (row >= 0)
            setCurrentRow(row);
    });
}

void ListPane::cmdFirst_Click() { move(int(ListCommands::Move::First)); }
void ListPane::cmdPrevious_Click() { move(int(ListCommands::Move::Previous)); }
void ListPane::cmdNext_Click() { move(int(ListCommands::Move::Next)); }
void ListPane::cmdLast_Click() { move(int(ListCommands::Move::Last)); }

void ListPane::cmdFind_Click()
{
    guarded([this] {
        // The row is saved before the dialog, so it can be restored after a failed search.
        const int before = currentRow();
        const std::optional<QString> text = FindDialog::ask(this);
        ListModel* model = m_logic.model();
        // Cancel, blank text or a missing model ends the search with no message.
        if (!text || text->trimmed().isEmpty() || !model)
            return;
        // A negative start means there is nowhere to search from, so nothing happens.
        const int start = ListCommands::searchStart(model->rowCount(), before);
        if (start < 0)
            return;
        ListCommands::Found found;
        {
            // The scoped wait cursor ends before any message is shown.
            WaitCursor wait;
            found = ListCommands::search(*model, start, *text);
        }
        // The cursor moves only to a match found with certainty.
        if (found.row >= 0 && found.certain()) {
            setCurrentRow(found.row);
            return;
        }
        if (!found.certain()) {
            // Rows it could not read are no rows without a match.
            setCurrentRow(before);
            Database* db = model->connection();
            // When the model reports why rows were held back, HeldRows words the refusal and
            // offers Find again. Otherwise the last database error, if any, goes into the message.
            if (const std::optional<HeldRows::Cause> cause = model->heldBack(); cause && db) {
                HeldRows::instance().refused(*db, *cause,
                                             ListCommands::unreadWords(HeldRows::why(*db, *cause), found, *text,
                                                                       HeldRows::again(*cause, QStringLiteral("Find"))));
            } else {
                QString why = QStringLiteral("The rows could not be read");
                if (db && !db->errors().isEmpty()) {
                    why = QStringLiteral("The rows could not be read (%1)").arg(db->errors().last().description);
                    // The error is cleared after being quoted, so it is not reported a second
                    // time.
                    db->clearErrors();
                }
                messages().info(ListCommands::unreadWords(why, found, *text, QString()));
            }
            return;
        }
        // Card lists stay on the row the search began on, document lists go back.
        setCurrentRow(m_logic.kind().isCard() ? start : before);
        messages().info(QStringLiteral("No match found"));
    });
}

void ListPane::cmdHelp_Click()
{
    // Help opens on the kind's help context, with the kind's caption.
    HelpPages::show(m_logic.kind().helpContext, m_logic.kind().caption);
}
