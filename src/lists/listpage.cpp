#include "lists/listpage.h"
#include "app/core/appstate.h"
#include "lists/filter.h"
#include <QShortcut>
#include "app/core/appcontext.h"
#include "app/mainwindow/maincommands.h"
#include "app/settings/settingskeys.h"
#include "lists/deleteplan.h"
#include "lists/listformatter.h"
#include "lists/listkind.h"
#include "lists/listmenus.h"
#include "lists/listmodel.h"
#include "lists/recorddelete.h"
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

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
        connect(button, &QToolButton::clicked, this, [this, name] { runButton(name); });
    }
    if (kind.isCard()) {
        const bool product = kind.regim == QLatin1String("Product");
        button(QStringLiteral("cmdStatement"))->setVisible(!product);
        button(QStringLiteral("cmdOptions"))->setVisible(!product);
        button(QStringLiteral("cmdPrint2"))->setVisible(product);
    } else {
        // Options stays hidden until an editor of the kind has stored its captions.
        button(QStringLiteral("cmdOptions"))
            ->setVisible(Ini::Label6Probe(kind.regim).read() != QLatin1String(Ini::Label6Missing));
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
        {"cmdBatchPrint", &ListPage::cmdBatchPrint_Click}, {"cmdFilter", &ListPage::cmdFilter_Click},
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

void ListPage::cmdNew_Click() { notYet(QStringLiteral("cmdNew_Click")); }
void ListPage::cmdEdit_Click() { notYet(QStringLiteral("cmdEdit_Click")); }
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

void ListPage::cmdFind_Click() { notYet(QStringLiteral("cmdFind_Click")); }
void ListPage::cmdCustomerData_Click() { notYet(QStringLiteral("cmdCustomerData_Click")); }
void ListPage::cmdViewInv_Click() { notYet(QStringLiteral("cmdViewInv_Click")); }
void ListPage::cmdBatchPrint_Click() { notYet(QStringLiteral("cmdBatchPrint_Click")); }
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
    const qint64 key = before && currentRow() >= 0 ? before->key(currentRow()) : -1;
    if (!m_logic.Form_Load() || key < 0)
        return;
    const int row = m_logic.model()->rowOfKey(key);
    if (row >= 0)
        m_grid->setCurrentIndex(m_logic.model()->index(row, m_grid->currentIndex().column()));
}
