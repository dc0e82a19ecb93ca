/*
 * Implements a hosted list page on top of ListPane. The constructor names and captions the page
 * from its ListKind and shows the buttons that fit card or document kinds. It then wires the
 * F-keys, double click and right click to the commands, and only after that runs the logic's
 * Form_Load. Key presses reach keyCommand twice: through the event filter on the grid, and through
 * keyPressEvent on the page itself. runButton sends the named buttons to this page's own handlers
 * and passes any other name to the pane. The Options button's visibility is refreshed whenever the
 * page is shown or its activation changes.
 */
#include "lists/listpage.h"
#include "app/core/appcontext.h"
#include "app/mainwindow/frmmain.h"
#include "app/mainwindow/maincommands.h"
#include "app/settings/settingskeys.h"
#include "lists/listcommands.h"
#include "lists/listkind.h"
#include "lists/listmenus.h"
#include "lists/listmodel.h"
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QTableView>

ListPage::ListPage(const ListKind& kind, qint32 pbCustomer, std::unique_ptr<ListMenus> menus, QWidget* parent)
    : ListPane(kind, pbCustomer, ListLogic::Host::Hosted, std::move(menus), parent)
{
    // All card kinds share one object name and all document kinds another; the regim property
    // tells kinds apart.
    setObjectName(kind.isCard() ? QStringLiteral("CustomerList1") : QStringLiteral("InvoiceList1"));
    setProperty("regim", kind.regim);
    setWindowTitle(kind.caption);
    setProperty("HelpContextID", kind.helpContext);
    if (kind.isCard()) {
        // Product lists print with cmdPrint2 and have no Statement or Options; party lists are the
        // reverse.
        const bool product = kind.regim == QLatin1String("Product");
        button(QStringLiteral("cmdStatement"))->setVisible(!product);
        button(QStringLiteral("cmdOptions"))->setVisible(!product);
        button(QStringLiteral("cmdPrint2"))->setVisible(product);
    } else {
        // For a document list, Options shows only while its section has Label6 stored.
        showOptionsButton();
    }
    QTableView* table = grid();
    // F8 is bound with WidgetShortcut, so it fires only while the grid itself has focus; F6 works
    // anywhere within the page.
    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(f8, &QShortcut::activated, this, &ListPage::cmdDelete_Click);
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    f6->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f6, &QShortcut::activated, this, [this] { runButton(QStringLiteral("cmdFilter")); });
    connect(table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The clicked row becomes current, and its key goes into both tekzap and logic().pbInvKey
        // (-1 without a valid index or a model) before the edit runs.
        setCurrentRow(index.row());
        tekzap = logic().pbInvKey = index.isValid() && logic().model() ? logic().model()->key(index.row()) : -1;
        cmdEdit_Click();
    });
    // The right click pops up the main window's list menu.
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        auto* w = window();
        // Nothing pops up when the window has no mnuInvoice action or the action has no menu; the
        // position arrives in viewport coordinates, hence the mapping from the viewport.
        QAction* item = w ? w->findChild<QAction*>(QStringLiteral("mnuInvoice")) : nullptr;
        if (item && item->menu())
            item->menu()->popup(grid()->viewport()->mapToGlobal(at));
    });
    // Routes the grid's key presses through eventFilter, and so through keyCommand, before the
    // pane sees them.
    table->installEventFilter(this);
    logic().Form_Load();
}

void ListPage::runButton(const QString& name)
{
    // The hosted list's own buttons; the shared ones run in the pane.
    const std::pair<const char*, void (ListPage::*)()> commands[] = {
        {"cmdCustomerData", &ListPage::cmdCustomerData_Click}, {"cmdBatchPrint", &ListPage::cmdBatchPrint_Click},
        {"cmdSelect", &ListPage::cmdSelect_Click},             {"cmdOptions", &ListPage::cmdOptions_Click},
        {"cmdClose", &ListPage::cmdClose_Click},
    };
    // This page handles cmdTemplate only for document lists; for card lists the name falls through
    // to the pane.
    if (name == QLatin1String("cmdTemplate") && !logic().kind().isCard()) {
        cmdTemplate_Click();
        return;
    }
    for (const auto& [button, op] : commands) {
        if (name == QLatin1String(button)) {
            (this->*op)();
            return;
        }
    }
    ListPane::runButton(name);
}

void ListPage::cmdViewInv_Click() { notYet(QStringLiteral("cmdViewInv_Click")); }
void ListPage::cmdBatchPrint_Click() { notYet(QStringLiteral("cmdBatchPrint_Click")); }
void ListPage::mnuExport_Click() { notYet(QStringLiteral("mnuExport_Click")); }
void ListPage::mnuImport_Click() { notYet(QStringLiteral("mnuImport_Click")); }

void ListPage::cmdSelect_Click()
{
    if (ListModel* model = logic().model()) {
        // Without a current row the mark goes to lastRow(); when toggleMark returns a row (0 or
        // more) the cursor moves to it.
        const int at = currentRow() >= 0 ? currentRow() : lastRow();
        const int next = ListCommands::toggleMark(*model, at);
        if (next >= 0)
            setCurrentRow(next);
    }
}

void ListPage::cmdCustomerData_Click()
{
    guarded([this] {
        ListModel* model = logic().model();
        const int at = currentRow();
        // Does nothing when there is no model or no current row.
        if (!model || at < 0)
            return;
        tekzap = model->key(at);
        const MainCommands::Target target = ListCommands::balanceTarget(logic().kind(), *model, at);
        // A target without a positive pbCustomerKey opens no dialog, though tekzap already holds
        // the row's key.
        if (target.members.value(QStringLiteral("pbCustomerKey")).toInt() <= 0)
            return;
        if (std::unique_ptr<QDialog> box = MainCommands::createDialog(target, this))
            modalRunner().run(*box);
    });
}

void ListPage::cmdOptions_Click()
{
    guarded([this] {
        const ListKind& kind = logic().kind();
        MainCommands::Target t;
        // Card lists open frmPropStatement; a regim starting with "Payment" opens frmPropPay,
        // which also gets a caption; every other kind opens frmProperties; all of them get
        // pbRegim.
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
        const QString regim = logic().kind().regim;
        MainCommands::Target t;
        t.window = QStringLiteral("frmNewProperties");
        // The kind's regim picks the template file from the settings and also names the current
        // form and the caption, e.g. "Invoice" gives "Invoice Template".
        t.members = {{QStringLiteral("iFile"), Ini::Template(regim).read()},
                     {QStringLiteral("mbCurrent_Form"), regim},
                     {QStringLiteral("pbRegim"), regim},
                     {QStringLiteral("Caption"), regim + QStringLiteral(" Template")}};
        if (std::unique_ptr<QDialog> d = MainCommands::createDialog(t, this))
            modalRunner().run(*d);
    });
}

void ListPage::cmdClose_Click()
{
    // Clears the chosen key first; inside the main window the page returns to the main form rather
    // than closing.
    logic().pbInvKey = -1;
    if (auto* main = qobject_cast<frmMain*>(window()))
        main->cmdMainForm_Click();
    else
        close();
}

void ListPage::showOptionsButton()
{
    // For card lists, the constructor sets Options' visibility and this leaves it alone.
    if (!logic().kind().isCard())
        button(QStringLiteral("cmdOptions"))->setVisible(Ini::Label6Stored(logic().kind().regim));
}

void ListPage::showEvent(QShowEvent* event)
{
    ListPane::showEvent(event);
    // Each activation: the Options button follows whether the kind's options were stored.
    showOptionsButton();
}

void ListPage::changeEvent(QEvent* event)
{
    ListPane::changeEvent(event);
    // Options stored while another window was active show once this page becomes active again.
    if (event->type() == QEvent::ActivationChange)
        showOptionsButton();
}

bool ListPage::keyCommand(int key)
{
    const bool card = logic().kind().isCard();
    switch (key) {
    case Qt::Key_F2: cmdNew_Click(); return true;
    case Qt::Key_F3:
        if (!card)
            cmdBatchPrint_Click();
        else
            notYet(logic().kind().partyWord.isEmpty() ? QStringLiteral("cmdPrint2_Click") : QStringLiteral("cmdStatement_Click"));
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
    // The event is swallowed only when keyCommand handles the key; any other key goes on to the
    // pane's filter.
    if (event->type() == QEvent::KeyPress && keyCommand(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return ListPane::eventFilter(watched, event);
}

void ListPage::keyPressEvent(QKeyEvent* event)
{
    // F1 always opens help; Escape closes only document lists, and for card lists it passes on to
    // keyCommand and then the pane.
    if (event->key() == Qt::Key_F1) {
        cmdHelp_Click();
        return;
    }
    if (event->key() == Qt::Key_Escape && !logic().kind().isCard()) {
        cmdClose_Click();
        return;
    }
    if (!keyCommand(event->key()))
        ListPane::keyPressEvent(event);
}
