#include "lists/listpage.h"
#include "app/core/appcontext.h"
#include "app/mainwindow/maincommands.h"
#include "app/settings/settingskeys.h"
#include "lists/listformatter.h"
#include "lists/listkind.h"
#include "lists/listmenus.h"
#include "lists/listmodel.h"
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct ButtonSpec {
    const char* name;
    const char* text;
    const char* tip;   // nullptr: the kind's own
};

// The button bars of the two families, in bar order.
const ButtonSpec kCardButtons[] = {
    {"cmdNew", "New", "New, F2 "},
    {"cmdEdit", "Edit", "Edit record, F4"},
    {"cmdDelete", "Delete", "Delete, F8 "},
    {"cmdFind", "Find", "Find, F7"},
    {"cmdPrint", "Print", "Print List"},
    {"cmdFilter", "Filter", "Filter, F6"},
    {"cmdCustomerData", "Balance", nullptr},
    {"cmdViewInv", "Label", "Simple BarCode Label"},
    {"cmdTemplate", "Template", "Edit the Label's Template"},
    {"cmdPrintLabel", "Labels", "Print Label"},
    {"cmdSelect", "Select", nullptr},
    {"cmdStatement", "Statement", "Statement, F3"},
    {"cmdPrint2", "Inventory", "Print Inventory report"},
    {"cmdOptions", "Options", " Options"},
    {"cmdRefresh", "Refresh", "Refresh"},
    {"cmdHelp", "Help", "Help, F1"},
};

const ButtonSpec kDocumentButtons[] = {
    {"cmdNew", "New", "New, F2 "},
    {"cmdEdit", "Edit", "Edit record, F4"},
    {"cmdDelete", "Delete", "Delete, F8 "},
    {"cmdFind", "Find", "Find, F7"},
    {"cmdPrint", "Print", "Print List"},
    {"cmdFilter", "Filter", "Filter, F6"},
    {"cmdSelect", "Select", nullptr},
    {"cmdBatchPrint", "Print sel.", "Print selected, F3"},
    {"cmdOptions", "Options", " Options"},
    {"cmdTemplate", "Template", "Template Editor"},
    {"cmdCustomerData", "Balance", nullptr},
    {"cmdRefresh", "Refresh", "Refresh"},
    {"cmdHelp", "Help", "Help, F1"},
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
    auto add = [&](const ButtonSpec& b) {
        auto* button = new QToolButton(m_bar);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.text));
        const QString name = button->objectName();
        button->setToolTip(b.tip ? QString::fromLatin1(b.tip)
                                 : name == QLatin1String("cmdSelect") ? kind.selectTip : kind.partyTip);
        button->setAutoFillBackground(true);
        row->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, name] {
            if (name == QLatin1String("cmdRefresh"))
                cmdRefresh_Click();
            else if (name == QLatin1String("cmdNew"))
                cmdNew_Click();
            else if (name == QLatin1String("cmdEdit"))
                cmdEdit_Click();
            else if (name == QLatin1String("cmdDelete"))
                cmdDelete_Click();
            else if (name == QLatin1String("cmdFind"))
                cmdFind_Click();
            else if (name == QLatin1String("cmdCustomerData"))
                cmdCustomerData_Click();
            else if (name == QLatin1String("cmdBatchPrint"))
                cmdBatchPrint_Click();
            else
                notYet(name + QStringLiteral("_Click"));
        });
    };
    if (kind.isCard()) {
        for (const ButtonSpec& b : kCardButtons)
            add(b);
        const bool product = kind.regim == QLatin1String("Product");
        button(QStringLiteral("cmdStatement"))->setVisible(!product);
        button(QStringLiteral("cmdOptions"))->setVisible(!product);
        button(QStringLiteral("cmdPrint2"))->setVisible(product);
    } else {
        for (const ButtonSpec& b : kDocumentButtons)
            add(b);
        // Options stays hidden until an editor of the kind has stored its captions.
        button(QStringLiteral("cmdOptions"))
            ->setVisible(Ini::Label6Probe(kind.regim).read() != QLatin1String(Ini::Label6Missing));
    }
    row->addStretch();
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
    if (m_grid->model() != model)
        m_grid->setModel(model);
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
void ListPage::cmdDelete_Click() { notYet(QStringLiteral("cmdDelete_Click")); }
void ListPage::cmdFind_Click() { notYet(QStringLiteral("cmdFind_Click")); }
void ListPage::cmdCustomerData_Click() { notYet(QStringLiteral("cmdCustomerData_Click")); }
void ListPage::cmdViewInv_Click() { notYet(QStringLiteral("cmdViewInv_Click")); }
void ListPage::cmdBatchPrint_Click() { notYet(QStringLiteral("cmdBatchPrint_Click")); }
void ListPage::mnuExport_Click() { notYet(QStringLiteral("mnuExport_Click")); }
void ListPage::mnuImport_Click() { notYet(QStringLiteral("mnuImport_Click")); }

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
