/*
 * A hosted list page built on ListPane for one ListKind. It sets its buttons by kind, wires
 * F-keys, double-click and right-click on the grid, and routes its own button names to its
 * handlers before the pane's shared ones. Most handlers run inside guarded. They read the current
 * row or the selected keys from the logic's model and pass them to printing, CSV, or windows built
 * by WindowRegistry and run modally. Keys reach keyCommand both through the grid's event filter
 * and the page's keyPressEvent. Showing or activating the page refreshes the Options button.
 */
#include "lists/ui/listpage.h"
#include "app/core/appstate.h"
#include "app/core/appcontext.h"
#include "app/db/windowsession.h"
#include "app/core/mainwindowport.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/security/userrights.h"
#include "app/settings/settingskeys.h"
#include "csv/cardcsvcommands.h"
#include "csv/ui/frmimport.h"
#include "lists/listcommands.h"
#include "lists/listkind.h"
#include "lists/listmenus.h"
#include "lists/ui/filter.h"
#include "lists/listmodel.h"
#include "lists/listoutput.h"
#include "app/db/database.h"
#include "lists/rptproductreport.h"
#include "printing/printdocument.h"
#include "reports/reportwindow.h"
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QShowEvent>
#include <QTableView>
#include <stdexcept>

ListPage::ListPage(const ListKind& kind, qint32 pbCustomer, std::unique_ptr<ListMenus> menus, QWidget* parent)
    : ListPane(kind, pbCustomer, ListLogic::Host::Hosted, std::move(menus), parent)
{
    // The object name tells card lists from document lists. The list's regim and help context are
    // kept as properties on the widget.
    setObjectName(kind.isCard() ? QStringLiteral("CustomerList1") : QStringLiteral("InvoiceList1"));
    setProperty("regim", kind.regim);
    setWindowTitle(kind.caption);
    setProperty("HelpContextID", kind.helpContext);
    // Product cards show cmdPrint2, the inventory report, in place of Statement and Options.
    // Document lists show Options only when that kind's options are stored.
    if (kind.isCard()) {
        const bool product = kind.regim == QLatin1String("Product");
        button(QStringLiteral("cmdStatement"))->setVisible(!product);
        button(QStringLiteral("cmdOptions"))->setVisible(!product);
        button(QStringLiteral("cmdPrint2"))->setVisible(product);
    } else {
        showOptionsButton();
    }
    QTableView* table = grid();
    // F8 is a widget shortcut and fires only while the grid has focus. F6 fires anywhere in the
    // page or its children.
    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(f8, &QShortcut::activated, this, &ListPage::cmdDelete_Click);
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    f6->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f6, &QShortcut::activated, this, [this] { runButton(QStringLiteral("cmdFilter")); });
    connect(table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        setCurrentRow(index.row());
        // tekzap and pbInvKey both take the clicked row's key, or -1 when the index or model is
        // missing, before the edit runs.
        tekzap = logic().pbInvKey = index.isValid() && logic().model() ? logic().model()->key(index.row()) : -1;
        cmdEdit_Click();
    });
    // The right click pops up the main window's list menu.
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid sends its point in viewport coordinates, so it is mapped from the viewport. Nothing
    // pops up unless the window has an mnuInvoice action with a menu.
    connect(table, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        auto* w = window();
        QAction* item = w ? w->findChild<QAction*>(QStringLiteral("mnuInvoice")) : nullptr;
        if (item && item->menu())
            item->menu()->popup(grid()->viewport()->mapToGlobal(at));
    });
    // The page filters the grid's keys, so F-keys pressed on the rows reach keyCommand.
    table->installEventFilter(this);
    // The rows are loaded only after all the wiring above is in place.
    logic().Form_Load();
}

void ListPage::runButton(const QString& name)
{
    // The hosted list's own buttons; the shared ones run in the pane.
    const std::pair<const char*, void (ListPage::*)()> commands[] = {
        {"cmdCustomerData", &ListPage::cmdCustomerData_Click}, {"cmdBatchPrint", &ListPage::cmdBatchPrint_Click},
        {"cmdSelect", &ListPage::cmdSelect_Click},             {"cmdOptions", &ListPage::cmdOptions_Click},
        {"cmdClose", &ListPage::cmdClose_Click},               {"cmdTemplate", &ListPage::cmdTemplate_Click},
        {"cmdViewInv", &ListPage::cmdViewInv_Click},           {"cmdPrintLabel", &ListPage::cmdPrintLabel_Click},
        {"cmdStatement", &ListPage::cmdStatement_Click},       {"cmdPrint2", &ListPage::cmdPrint2_Click},
    };
    for (const auto& [button, op] : commands) {
        if (name == QLatin1String(button)) {
            (this->*op)();
            return;
        }
    }
    ListPane::runButton(name);
}

QList<qint32> ListPage::selectKeys()
{
    // With no model or an empty list there are no keys, so the callers print nothing.
    ListModel* model = logic().model();
    if (!model || model->rowCount() == 0)
        return {};
    return ListOutput::selectedKeys(*model, currentRow());
}

void ListPage::cmdBatchPrint_Click()
{
    guarded([this] {
        const QList<qint32> keys = selectKeys();
        if (!keys.isEmpty())
            Printing::printDocuments(windowSession(), appState().iniPath(), logic().kind().regim, keys);
    });
}

void ListPage::cmdViewInv_Click()
{
    // Document lists preview the current document. Card lists open the label wizard built from the
    // current row.
    if (!logic().kind().isCard()) {
        PrintOrPreviewDocument(false);
        return;
    }
    guarded([this] {
        ListModel* model = logic().model();
        // With no model, this throws the no-current-record text out through guarded.
        if (!model)
            throw std::runtime_error(ListOutput::noCurrentRecord().toStdString());
        const OpenLabelWizard r = ListOutput::labelWizardRequest(*windowSession().DbConnection, logic().kind(), *model, currentRow());
        if (std::unique_ptr<QDialog> d = WindowRegistry::create(r, this))
            modalRunner().run(*d);
    });
}

void ListPage::PrintOrPreviewDocument(bool print)
{
    guarded([this, print] {
        ListModel* model = logic().model();
        const int at = currentRow();
        // With no model or no current row, nothing happens.
        if (!model || at < 0)
            return;
        tekzap = model->key(at);
        // tekzap keeps the printed document's key, narrowed to qint32 for the printer.
        Printing::printDocument(windowSession(), appState().iniPath(), logic().kind().regim, qint32(tekzap),
                                print ? Printing::OutputMode::Print : Printing::OutputMode::Preview);
    });
}

void ListPage::cmdPrintLabel_Click()
{
    guarded([this] {
        const QList<qint32> keys = selectKeys();
        if (!keys.isEmpty())
            Printing::printDocuments(windowSession(), appState().iniPath(), ListOutput::labelKind(logic().kind()), keys);
    });
}

void ListPage::cmdStatement_Click()
{
    guarded([this] {
        ListModel* model = logic().model();
        const int at = currentRow();
        // The name is empty when there is no current row. A period missing either date prints
        // nothing.
        const QString name = model && at >= 0 ? model->value(at, QStringLiteral("CompanyName")).toString() : QString();
        const std::optional<FilterLogic::Period> period = Filter::statementPeriod(name, this);
        if (!period || !period->from.isValid() || !period->to.isValid())
            return;
        // The keys are read only after the period dialog, so a Cancel costs no selection work.
        const QList<qint32> keys = selectKeys();
        if (!keys.isEmpty())
            Printing::printStatements(windowSession(), appState().iniPath(), logic().kind().partyWord, keys, period->from, period->to);
    });
}


void ListPage::mnuExport_Click()
{
    if (logic().kind().isCard())
        guarded([this] { CardCsvCommands::exportList(windowSession().DbConnection.get(), logic().kind().regim, this); });
}

void ListPage::mnuImport_Click()
{
    // An import adds cards of the list's kind: it needs that kind's New right.
    if (!logic().kind().isCard() || !UserRights::mayCreate(windowSession(), logic().kind().regim))
        return;
    guarded([this] {
        // The list shows what the import appended, back on the row it stood on.
        if (frmImport::importList(logic().kind().regim, this))
            cmdRefresh_Click();
    });
}

void ListPage::cmdSelect_Click()
{
    if (ListModel* model = logic().model()) {
        // With no current row, the mark toggles on the last row. toggleMark returns the row to
        // move to, or a negative number to stay put.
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
        if (!model || at < 0)
            return;
        tekzap = model->key(at);
        Database* db = windowSession().DbConnection.get();
        // The error count before the call means only errors raised by balanceRequest are shown.
        // For example, 2 before and 3 after shows and clears the new one.
        const qsizetype errorsBefore = db ? db->errors().size() : 0;
        const OpenBalanceBox r = ListCommands::balanceRequest(db, logic().kind(), *model, at);
        if (r.party <= 0) {
            // The document's party could not be read (another program's lock): said, no box.
            if (db && db->errors().size() > errorsBefore) {
                ShowDbErrors();
                db->clearErrors();
            }
            return;
        }
        if (std::unique_ptr<QDialog> box = WindowRegistry::create(r, this))
            modalRunner().run(*box);
    });
}

void ListPage::cmdOptions_Click()
{
    guarded([this] {
        const ListKind& kind = logic().kind();
        using F = OpenPrintOptions::Family;
        OpenPrintOptions r;
        // Card lists map to Statement. A regim starting with "Payment" maps to Payments, with a
        // caption such as "PaymentVen Options". Everything else maps to Documents.
        r.family = kind.isCard() ? F::Statement : kind.regim.startsWith(QLatin1String("Payment")) ? F::Payments : F::Documents;
        r.kind = kind.regim;
        if (r.family == F::Payments)
            r.caption = kind.regim + QStringLiteral(" Options");
        if (std::unique_ptr<QDialog> d = WindowRegistry::create(r, this))
            modalRunner().run(*d);
    });
}

void ListPage::cmdTemplate_Click()
{
    guarded([this] {
        const OpenTemplateDesigner r = ListOutput::designerRequest(appState().iniPath(), logic().kind(), logic().model(), currentRow());
        if (std::unique_ptr<QDialog> d = WindowRegistry::create(r, this))
            modalRunner().run(*d);
        // The designer may have closed the connection the rows were read on.
        if (!logic().model())
            logic().Form_Load();
    });
}

void ListPage::cmdClose_Click()
{
    // The key is reset before leaving. Inside the main window the page hands back to the main
    // page; anywhere else it closes.
    logic().pbInvKey = -1;
    if (auto* main = dynamic_cast<MainWindowPort*>(window()))
        main->showMainPage();
    else
        close();
}

void ListPage::showOptionsButton()
{
    // Card lists keep the visibility set in the constructor; only document lists follow the stored
    // options.
    if (!logic().kind().isCard())
        button(QStringLiteral("cmdOptions"))->setVisible(Ini::Label6Stored(appState().iniPath(), logic().kind().regim));
}

void ListPage::activated()
{
    // The Options button follows whether the kind's options were stored.
    showOptionsButton();
    ListOutput::statementCaptionDefaults(appState().iniPath(), logic().kind());
}

void ListPage::showEvent(QShowEvent* event)
{
    ListPane::showEvent(event);
    // However the page was opened (its button, the Lists menu by keys or a
    // click, the program's start), the clerk's keys go to its rows: F4, F2
    // and the arrows work at once. A window shown again keeps its keyboard.
    if (!event->spontaneous())
        grid()->setFocus();
    // This runs on every show, spontaneous or not.
    activated();
}

void ListPage::changeEvent(QEvent* event)
{
    ListPane::changeEvent(event);
    // ActivationChange arrives when the window gains or loses activation, so this runs on both.
    if (event->type() == QEvent::ActivationChange)
        activated();
}

bool ListPage::keyCommand(int key)
{
    const bool card = logic().kind().isCard();
    switch (key) {
    case Qt::Key_F2: cmdNew_Click(); return true;
    // Document lists batch-print. Cards with a party word print statements. Cards without one open
    // the inventory report.
    case Qt::Key_F3:
        if (!card)
            cmdBatchPrint_Click();
        else if (!logic().kind().partyWord.isEmpty())
            cmdStatement_Click();
        else
            cmdPrint2_Click();
        return true;
    case Qt::Key_F4: cmdEdit_Click(); return true;
    case Qt::Key_F5: cmdSelect_Click(); return true;
    case Qt::Key_F6: runButton(QStringLiteral("cmdFilter")); return true;
    case Qt::Key_F7: cmdFind_Click(); return true;
    case Qt::Key_F8: cmdDelete_Click(); return true;
    // Any other key returns false, so the pane or the grid handles it.
    default: return false;
    }
}

bool ListPage::eventFilter(QObject* watched, QEvent* event)
{
    // A key that keyCommand runs is consumed here and never reaches the grid.
    if (event->type() == QEvent::KeyPress && keyCommand(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return ListPane::eventFilter(watched, event);
}

void ListPage::keyPressEvent(QKeyEvent* event)
{
    // F1 and Esc are handled only in this method, not in the grid's filter.
    if (event->key() == Qt::Key_F1) {
        cmdHelp_Click();
        return;
    }
    // Esc closes document lists only. On card lists it passes through keyCommand, which declines
    // it, to the pane.
    if (event->key() == Qt::Key_Escape && !logic().kind().isCard()) {
        cmdClose_Click();
        return;
    }
    if (!keyCommand(event->key()))
        ListPane::keyPressEvent(event);
}

void ListPage::cmdPrint2_Click()
{
    guarded([this] {
        std::optional<FilterLogic::ReportCriteria> criteria = Filter::reportCriteria(this);
        // On Cancel the report still runs. A fresh FilterLogic loaded with the report section
        // supplies the saved period and product criteria.
        if (!criteria) {
            // Cancel: the criteria saved for the report, period and products alike.
            FilterLogic saved(appState().iniPath());
            saved.Form_Load(QString::fromLatin1(FilterLogic::ReportSection));
            criteria = saved.reportCriteria();
        }
        Database& db = *windowSession().DbConnection;
        QVariantList binds;
        const QString sql = RptProductReport::sql(*criteria, db.engine(), &binds);
        // The SQL is built for the connection's engine with its values in binds. A failed show
        // reports the database errors.
        if (!ReportWindow::show(RptProductReport::definition(*criteria), db, sql, binds))
            ShowDbErrors();
    });
}
