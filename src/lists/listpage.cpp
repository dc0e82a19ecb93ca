#include "lists/listpage.h"
#include "app/core/appstate.h"
#include "lists/filter.h"
#include <QShortcut>
#include "app/core/appcontext.h"
#include "app/mainwindow/frmmain.h"
#include "app/mainwindow/maincommands.h"
#include "app/core/appstate.h"
#include "app/services/helppages.h"
#include "app/settings/settingskeys.h"
#include "lists/deleteplan.h"
#include "app/util/module1.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/editoroutcome.h"
#include "lists/finddialog.h"
#include "lists/listcommands.h"
#include "lists/listformatter.h"
#include "lists/listkind.h"
#include "lists/listmenus.h"
#include "lists/listmodel.h"
#include "lists/listoutput.h"
#include "lists/recorddelete.h"
#include "printing/printdocument.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

struct ButtonSpec {
    const char* name;
    const char* text;
    const char* cardTip;       // nullptr: not on the card lists' bar
    const char* documentTip;   // nullptr: not on the document lists' bar
};

// The button bars of the two families, in bar order. "*" stands for the
// kind's own tool tip.
const ButtonSpec kButtons[] = {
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

// The navigator at the grid's lower right.
const std::pair<const char*, const char*> kNavigator[] = {
    {"cmdFirst", "First record"}, {"cmdPrevious", "Previous record"},
    {"cmdNext", "Next record"},   {"cmdLast", "Last record"},
};

// Restores the normal pointer however a command ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Colours of the Filter button, as 0x00BBGGRR values turned round.
const QColor kFiltered(0x00, 0xC0, 0x00);
const QColor kUnfiltered(0xC0, 0xC0, 0xC0);

}

ListPage::ListPage(const ListKind& kind, qint32 pbCustomer, std::unique_ptr<ListMenus> menus, QWidget* parent)
    : QWidget(parent)
    , m_menus(std::move(menus))
    , m_logic(kind, *m_menus)
{
    setObjectName(kind.isCard() ? QStringLiteral("CustomerList1") : QStringLiteral("InvoiceList1"));
    setProperty("regim", kind.regim);
    setWindowTitle(kind.caption);
    setProperty("HelpContextID", kind.helpContext);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buildButtons();
    layout->addWidget(m_bar);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setShowGrid(false);
    m_grid->setSortingEnabled(false);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    QFont bold = m_grid->horizontalHeader()->font();
    bold.setBold(true);
    m_grid->horizontalHeader()->setFont(bold);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { DataGrid1_HeadClick(column); });
    layout->addWidget(m_grid, 1);
    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), m_grid, nullptr, nullptr, Qt::WidgetShortcut);
    connect(f8, &QShortcut::activated, this, &ListPage::cmdDelete_Click);
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    f6->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f6, &QShortcut::activated, this, [this] { runButton(QStringLiteral("cmdFilter")); });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        setCurrentRow(index.row());
        tekzap = m_logic.pbInvKey = index.isValid() && m_logic.model() ? m_logic.model()->key(index.row()) : -1;
        cmdEdit_Click();
    });
    // The right click pops up the main window's list menu.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        auto* w = window();
        QAction* item = w ? w->findChild<QAction*>(QStringLiteral("mnuInvoice")) : nullptr;
        if (item && item->menu())
            item->menu()->popup(m_grid->viewport()->mapToGlobal(at));
    });
    m_grid->installEventFilter(this);
    m_navigator = new QWidget(this);
    m_navigator->setObjectName(QStringLiteral("Navigator"));
    auto* nav = new QHBoxLayout(m_navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->addStretch();
    for (const auto& [name, tip] : kNavigator) {
        auto* b = new QToolButton(m_navigator);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(tip));
        b->setArrowType(QLatin1String(name) == QLatin1String("cmdFirst") || QLatin1String(name) == QLatin1String("cmdPrevious")
                            ? Qt::LeftArrow
                            : Qt::RightArrow);
        b->installEventFilter(this);
        nav->addWidget(b);
        const QString n = b->objectName();
        connect(b, &QToolButton::clicked, this, [this, n] { runButton(n); });
    }
    layout->addWidget(m_navigator);

    m_logic.pbCustomer = pbCustomer;
    m_logic.onLoaded = [this] { showLoaded(); };
    m_logic.Form_Load();
}

ListPage::~ListPage()
{
    m_logic.onLoaded = nullptr;
}

void ListPage::buildButtons()
{
    const ListKind& kind = m_logic.kind();
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("Picture1"));
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (const ButtonSpec& b : kButtons) {
        const char* tip = kind.isCard() ? b.cardTip : b.documentTip;
        if (!tip)
            continue;
        auto* button = new QToolButton(m_bar);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.text));
        const QString name = button->objectName();
        button->setToolTip(QLatin1String(tip) != QLatin1String("*")   ? QString::fromLatin1(tip)
                           : name == QLatin1String("cmdSelect") ? kind.selectTip
                                                                 : kind.partyTip);
        button->setAutoFillBackground(true);
        row->addWidget(button);
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, name] { runButton(name); });
    }
    if (kind.isCard()) {
        const bool product = kind.regim == QLatin1String("Product");
        button(QStringLiteral("cmdStatement"))->setVisible(!product);
        button(QStringLiteral("cmdOptions"))->setVisible(!product);
        button(QStringLiteral("cmdPrint2"))->setVisible(product);
    } else {
        showOptionsButton();
    }
    row->addStretch();
}

void ListPage::runButton(const QString& name)
{
    // The buttons that stand for a command the main window forwards run it.
    const std::pair<const char*, void (ListPage::*)()> commands[] = {
        {"cmdRefresh", &ListPage::cmdRefresh_Click},       {"cmdNew", &ListPage::cmdNew_Click},
        {"cmdEdit", &ListPage::cmdEdit_Click},             {"cmdDelete", &ListPage::cmdDelete_Click},
        {"cmdFind", &ListPage::cmdFind_Click},             {"cmdCustomerData", &ListPage::cmdCustomerData_Click},
        {"cmdBatchPrint", &ListPage::cmdBatchPrint_Click}, {"cmdSelect", &ListPage::cmdSelect_Click},
        {"cmdFirst", &ListPage::cmdFirst_Click},           {"cmdPrevious", &ListPage::cmdPrevious_Click},
        {"cmdNext", &ListPage::cmdNext_Click},             {"cmdLast", &ListPage::cmdLast_Click},
        {"cmdOptions", &ListPage::cmdOptions_Click},       {"cmdHelp", &ListPage::cmdHelp_Click},
        {"cmdClose", &ListPage::cmdClose_Click},           {"cmdFilter", &ListPage::cmdFilter_Click},
        {"cmdTemplate", &ListPage::cmdTemplate_Click},     {"cmdViewInv", &ListPage::cmdViewInv_Click},
        {"cmdPrintLabel", &ListPage::cmdPrintLabel_Click}, {"cmdStatement", &ListPage::cmdStatement_Click},
    };
    for (const auto& [button, op] : commands) {
        if (name == QLatin1String(button)) {
            (this->*op)();
            return;
        }
    }
    notYet(name + QStringLiteral("_Click"));
}

QToolButton* ListPage::button(const QString& name) const
{
    return m_bar->findChild<QToolButton*>(name);
}

int ListPage::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void ListPage::showLoaded()
{
    ListModel* model = m_logic.model();
    if (!model)
        return;
    if (m_grid->model() != model) {
        // The view leaves the selection model of a former model to its owner.
        QItemSelectionModel* former = m_grid->selectionModel();
        m_grid->setModel(model);
        delete former;
    }
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const QList<ColumnFormat>& formats = m_logic.formats();
    int firstVisible = -1;
    for (int c = 0; c < formats.size(); ++c) {
        m_grid->setColumnHidden(c, formats[c].hidden);
        if (formats[c].widthTwips > 0)
            m_grid->setColumnWidth(c, ListFormatter::twipsToPixels(formats[c].widthTwips, dpi));
        else
            m_grid->setColumnWidth(c, m_grid->horizontalHeader()->defaultSectionSize());
        if (!formats[c].hidden && firstVisible < 0)
            firstVisible = c;
    }
    // The load highlights the current cell, the re-layout the whole row.
    m_grid->setSelectionBehavior(m_logic.layout() == ColumnRules::Variant::Relayout
                                     ? QAbstractItemView::SelectRows
                                     : QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    if (m_logic.layout() != ColumnRules::Variant::Relayout) {
        const int row = m_logic.currentRow();
        if (row >= 0 && firstVisible >= 0) {
            m_grid->setCurrentIndex(model->index(row, firstVisible));
            m_grid->scrollTo(model->index(row, firstVisible));
        }
    }
    QPalette pal = button(QStringLiteral("cmdFilter"))->palette();
    pal.setColor(QPalette::Button, m_logic.filterActive() ? kFiltered : kUnfiltered);
    button(QStringLiteral("cmdFilter"))->setPalette(pal);
    button(QStringLiteral("cmdFilter"))->setEnabled(m_logic.filterEnabled());
}

void ListPage::notYet(const QString& command)
{
    MainCommands::Target target;
    target.window = objectName() + QLatin1Char('.') + command;
    target.members = {{QStringLiteral("regim"), m_logic.kind().regim}};
    if (std::unique_ptr<QDialog> dialog = MainCommands::createDialog(target, this))
        modalRunner().run(*dialog);
}

void ListPage::cmdDelete_Click()
{
    const DeletePlan* plan = DeletePlan::find(m_logic.kind().regim);
    ListModel* model = m_logic.model();
    if (!plan || !model)
        return;
    if (RecordDelete(*plan, *model).run(currentRow()) == RecordDelete::Outcome::Deleted) {
        m_logic.setCurrentRow(currentRow());
        m_grid->setFocus();
    }
}

QList<qint32> ListPage::selectKeys()
{
    ListModel* model = m_logic.model();
    if (!model || model->rowCount() == 0)
        return {};
    appState().SelectedKeys = ListOutput::selectedKeys(*model, currentRow());
    return appState().SelectedKeys;
}

void ListPage::cmdBatchPrint_Click()
{
    guarded([this] {
        const QList<qint32> keys = selectKeys();
        if (!keys.isEmpty())
            Printing::printDocuments(m_logic.kind().regim, keys);
    });
}

void ListPage::cmdViewInv_Click()
{
    if (!m_logic.kind().isCard()) {
        PrintOrPreviewDocument(false);
        return;
    }
    guarded([this] {
        ListModel* model = m_logic.model();
        if (!model)
            throw std::runtime_error(ListOutput::noCurrentRecord().toStdString());
        const MainCommands::Target t = ListOutput::labelWizardTarget(*appState().DbConnection, m_logic.kind(), *model, currentRow());
        if (std::unique_ptr<QDialog> d = MainCommands::createDialog(t, this))
            modalRunner().run(*d);
    });
}

void ListPage::PrintOrPreviewDocument(bool print)
{
    guarded([this, print] {
        ListModel* model = m_logic.model();
        const int at = currentRow();
        if (!model || at < 0)
            return;
        tekzap = model->key(at);
        Printing::printDocument(m_logic.kind().regim, qint32(tekzap),
                                print ? Printing::OutputMode::Print : Printing::OutputMode::Preview);
    });
}

void ListPage::cmdPrintLabel_Click()
{
    guarded([this] {
        const QList<qint32> keys = selectKeys();
        if (!keys.isEmpty())
            Printing::printDocuments(ListOutput::labelKind(m_logic.kind()), keys);
    });
}

void ListPage::cmdStatement_Click()
{
    guarded([this] {
        ListModel* model = m_logic.model();
        const int at = currentRow();
        const QString name = model && at >= 0 ? model->value(at, QStringLiteral("CompanyName")).toString() : QString();
        const std::optional<FilterLogic::Period> period = Filter::statementPeriod(name, this);
        if (!period || !period->from.isValid() || !period->to.isValid())
            return;
        const QList<qint32> keys = selectKeys();
        if (!keys.isEmpty())
            Printing::printStatements(m_logic.kind().partyWord, keys, period->from, period->to);
    });
}

void ListPage::mnuExport_Click() { notYet(QStringLiteral("mnuExport_Click")); }
void ListPage::mnuImport_Click() { notYet(QStringLiteral("mnuImport_Click")); }

void ListPage::cmdFilter_Click()
{
    if (!m_logic.filterEnabled())
        return;
    // Cancel leaves the list's own criteria as they were.
    if (const std::optional<ListFilter> criteria = Filter::editCriteria(m_logic.section(), this))
        m_logic.applyFilter(*criteria);
    showLoaded();
    m_menus->setChecked(QStringLiteral("mnuFilter"), m_logic.filterActive());
    appState().pbFilterIni = false;
}

void ListPage::mnuSorting_Click()
{
    m_logic.mnuSorting_Click();
}

void ListPage::DataGrid1_HeadClick(int column)
{
    m_logic.DataGrid1_HeadClick(column);
}

void ListPage::cmdRefresh_Click()
{
    ListModel* before = m_logic.model();
    const int at = currentRow();
    const qint64 key = before && at >= 0 ? before->key(at) : -1;
    if (!m_logic.Form_Load() || key < 0)
        return;
    // The same record; when it left the list, the same position.
    ListModel* model = m_logic.model();
    const int row = model->rowOfKey(key);
    setCurrentRow(row >= 0 ? row : std::min(at, model->rowCount() - 1));
}

void ListPage::setCurrentRow(int row)
{
    ListModel* model = m_logic.model();
    if (!model || row < 0 || row >= model->rowCount()) {
        m_grid->setCurrentIndex({});
        m_logic.setCurrentRow(-1);
        return;
    }
    int column = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : -1;
    if (column < 0 || m_grid->isColumnHidden(column)) {
        column = 0;
        while (column < model->columnCount() && m_grid->isColumnHidden(column))
            ++column;
    }
    const QModelIndex index = model->index(row, std::min(column, model->columnCount() - 1));
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
    m_logic.setCurrentRow(row);
}

void ListPage::guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        messages().info(QString::fromLocal8Bit(e.what()));
    }
}

void ListPage::cmdNew_Click()
{
    guarded([this] { newRecord(); });
}

void ListPage::cmdEdit_Click()
{
    guarded([this] { editRecord(); });
}

void ListPage::newRecord()
{
    const ListKind& kind = m_logic.kind();
    const DocumentKind* editorKind = DocumentKinds::find(kind.regim);
    for (;;) {
        std::unique_ptr<QDialog> editor = MainCommands::createDialog(ListCommands::editorTarget(kind, -1), this);
        if (!editor || !editorKind)
            return;
        modalRunner().run(*editor);
        const EditorOutcome out = EditorOutcome::read(*editor, *editorKind);
        pbInvNomer = out.number;
        editor.reset();
        if (kind.isCard()) {
            // A card list reloads after every New, saved or not.
            cmdRefresh_Click();
            const int from = std::max(currentRow(), 0);
            if (out.needSave && m_logic.model()) {
                const int row = ListCommands::rowOfNumber(*appState().DbConnection, kind, *m_logic.model(), out.number, from);
                if (row >= 0 || m_logic.model()->rowCount() > 0)
                    setCurrentRow(row >= 0 ? row : lastRow());
            }
        } else if (out.needSave) {
            if (!m_logic.Form_Load())
                return;
            m_logic.FormatGridColumns();
            const int row = ListCommands::rowOfNumber(*appState().DbConnection, kind, *m_logic.model(), out.number, 0);
            setCurrentRow(row >= 0 ? row : lastRow());
        }
        m_grid->setFocus();
        // The product card asks for the next new card at once.
        if (!out.repeat)
            return;
    }
}

void ListPage::editRecord()
{
    ListModel* model = m_logic.model();
    const int at = currentRow();
    if (!model || at < 0)
        return;
    const ListKind& kind = m_logic.kind();
    const DocumentKind* editorKind = DocumentKinds::find(kind.regim);
    tekzap = model->key(at);
    std::unique_ptr<QDialog> editor = MainCommands::createDialog(ListCommands::editorTarget(kind, tekzap), this);
    if (!editor || !editorKind)
        return;
    modalRunner().run(*editor);
    const EditorOutcome out = EditorOutcome::read(*editor, *editorKind);
    editor.reset();
    if (!out.needSave)
        return;
    WaitCursor wait;
    if (!m_logic.Form_Load())
        return;
    if (!kind.isCard())
        m_logic.FormatGridColumns();
    // Back on the record; a card that left the list: the same position, else the first row.
    model = m_logic.model();
    const int row = model->rowOfKey(tekzap);
    setCurrentRow(row >= 0 ? row : at < model->rowCount() ? at : 0);
    m_grid->setFocus();
}

int ListPage::lastRow()
{
    ListModel* model = m_logic.model();
    if (!model)
        return -1;
    model->fetchAllKeys();
    return model->rowCount() - 1;
}

void ListPage::cmdSelect_Click()
{
    if (ListModel* model = m_logic.model()) {
        const int at = currentRow() >= 0 ? currentRow() : lastRow();
        const int next = ListCommands::toggleMark(*model, at);
        if (next >= 0)
            setCurrentRow(next);
    }
}

void ListPage::move(int how)
{
    guarded([&] {
        ListModel* model = m_logic.model();
        if (!model)
            return;
        const auto m = static_cast<ListCommands::Move>(how);
        if (m == ListCommands::Move::Last || m == ListCommands::Move::Next)
            model->fetchAllKeys();
        bool beep = false;
        const int row = ListCommands::navigate(model->rowCount(), currentRow(), m, &beep);
        if (beep)
            QApplication::beep();
        if (row >= 0)
            setCurrentRow(row);
    });
}

void ListPage::cmdFirst_Click() { move(int(ListCommands::Move::First)); }
void ListPage::cmdPrevious_Click() { move(int(ListCommands::Move::Previous)); }
void ListPage::cmdNext_Click() { move(int(ListCommands::Move::Next)); }
void ListPage::cmdLast_Click() { move(int(ListCommands::Move::Last)); }

void ListPage::cmdFind_Click()
{
    guarded([this] {
        const int before = currentRow();
        const std::optional<QString> text = FindDialog::ask(this);
        ListModel* model = m_logic.model();
        if (!text || text->trimmed().isEmpty() || !model)
            return;
        const int start = ListCommands::searchStart(model->rowCount(), before);
        if (start < 0)
            return;
        int found = -1;
        {
            WaitCursor wait;
            found = ListCommands::search(*model, start, *text);
        }
        if (found >= 0) {
            setCurrentRow(found);
            return;
        }
        // Card lists stay on the row the search began on, document lists go back.
        setCurrentRow(m_logic.kind().isCard() ? start : before);
        messages().info(QStringLiteral("No match found"));
    });
}

void ListPage::cmdCustomerData_Click()
{
    guarded([this] {
        ListModel* model = m_logic.model();
        const int at = currentRow();
        if (!model || at < 0)
            return;
        tekzap = model->key(at);
        const MainCommands::Target target = ListCommands::balanceTarget(m_logic.kind(), *model, at);
        if (target.members.value(QStringLiteral("pbCustomerKey")).toInt() <= 0)
            return;
        if (std::unique_ptr<QDialog> box = MainCommands::createDialog(target, this))
            modalRunner().run(*box);
    });
}

void ListPage::cmdOptions_Click()
{
    guarded([this] {
        const ListKind& kind = m_logic.kind();
        MainCommands::Target t;
        if (kind.isCard())
            t.window = QStringLiteral("frmPropStatement");
        else if (kind.regim.startsWith(QLatin1String("Payment")))
            t.window = QStringLiteral("frmPropPay");
        else
            t.window = QStringLiteral("frmProperties");
        t.members = {{QStringLiteral("pbRegim"), kind.regim}};
        if (t.window == QLatin1String("frmPropPay"))
            t.members.insert(QStringLiteral("Caption"), kind.regim + QStringLiteral(" Options"));
        if (std::unique_ptr<QDialog> d = MainCommands::createDialog(t, this))
            modalRunner().run(*d);
    });
}

void ListPage::cmdTemplate_Click()
{
    guarded([this] {
        const MainCommands::Target t = ListOutput::designerTarget(m_logic.kind(), m_logic.model(), currentRow());
        if (std::unique_ptr<QDialog> d = MainCommands::createDialog(t, this))
            modalRunner().run(*d);
        // The designer may have closed the connection the rows were read on.
        if (!m_logic.model())
            m_logic.Form_Load();
    });
}

void ListPage::cmdHelp_Click()
{
    HelpPages::show(m_logic.kind().helpContext, windowTitle());
}

void ListPage::cmdClose_Click()
{
    m_logic.pbInvKey = -1;
    if (auto* main = qobject_cast<frmMain*>(window()))
        main->cmdMainForm_Click();
    else
        close();
}

void ListPage::showOptionsButton()
{
    if (!m_logic.kind().isCard())
        button(QStringLiteral("cmdOptions"))->setVisible(Ini::Label6Stored(m_logic.kind().regim));
}

void ListPage::activated()
{
    // The Options button follows whether the kind's options were stored.
    showOptionsButton();
    ListOutput::statementCaptionDefaults(m_logic.kind());
}

void ListPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    activated();
}

void ListPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        activated();
}

bool ListPage::keyCommand(int key)
{
    const bool card = m_logic.kind().isCard();
    switch (key) {
    case Qt::Key_F2: cmdNew_Click(); return true;
    case Qt::Key_F3:
        if (!card)
            cmdBatchPrint_Click();
        else if (!m_logic.kind().partyWord.isEmpty())
            cmdStatement_Click();
        else
            notYet(QStringLiteral("cmdPrint2_Click"));
        return true;
    case Qt::Key_F4: cmdEdit_Click(); return true;
    case Qt::Key_F5: cmdSelect_Click(); return true;
    case Qt::Key_F6: runButton(QStringLiteral("cmdFilter")); return true;
    case Qt::Key_F7: cmdFind_Click(); return true;
    case Qt::Key_F8: cmdDelete_Click(); return true;
    default: return false;
    }
}

bool ListPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && keyCommand(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void ListPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        cmdHelp_Click();
        return;
    }
    if (event->key() == Qt::Key_Escape && !m_logic.kind().isCard()) {
        cmdClose_Click();
        return;
    }
    if (!keyCommand(event->key()))
        QWidget::keyPressEvent(event);
}
