/*
 * Maps the object names of the main window's buttons, menu items and link labels to Command
 * entries and runs them. buildTable fills one static list on the first call of table(). find looks
 * a name up in it. run checks the entry against the user's rights (the visibility of its toolbar
 * button), connects when the entry asks, then hands it to one handler chosen by its kind. The
 * handlers switch frmMain's tab, open a modal window through the window registry, call a
 * PageCommands member on the page frmMain hosts, or open the printer, help, about, mail or web
 * targets.
 */
#include "app/mainwindow/ui/maincommands.h"
#include "app/dialogs/aboutinfo.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/dialogs/commondlg.h"
#include "app/db/connection.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/imagetable.h"
#include "app/db/databaseschema.h"
#include "app/dialogs/ui/frmabout.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/security/userrights.h"
#include "app/core/helppages.h"
#include "app/core/mainpages.h"
#include "app/util/mailto.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include <QDialog>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QUrl>
#include <exception>

namespace {

// Tab numbers as the page loop below assigns them: the tenth row (cmdProduct) gets tab 10, the
// eighth (cmdInvoice) tab 8.
constexpr int ProductTab = 10;
constexpr int InvoiceTab = 8;

// Each control name becomes its own entry, so a button and the menu item repeating it share every
// field but the name.
QList<MainCommands::Command> buildTable()
{
    using C = MainCommands::Command;
    using K = MainCommands::Kind;
    QList<C> t;

    // Page buttons and the items of the "Lists" menu that repeat them.
    const char* const pages[][2] = {
        {"cmdCompany", "mnuListCompany"},   {"cmdVendor", "mnuListVendor"},
        {"cmdOrder", "mnuListPOrder"},      {"cmdReceivers", "mnuListReceiver"},
        {"cmdPaymentVen", "mnuListPay"},    {"cmdCustomer", "mnuListCustomer"},
        {"cmdSaleOrder", "mnuListOrder"},   {"cmdInvoice", "mnuListInvoice"},
        {"cmdPayment", "mnuListPayment"},   {"cmdProduct", "mnuListProduct"},
        {"cmdReports", "mnuListReport"},
    };
    // The tab is the row index plus one: cmdCompany gets tab 1 and cmdReports tab 11. Both names
    // of a row carry the button's name, so a hidden page button also blocks its Lists menu item.
    for (int i = 0; i < 11; ++i) {
        for (const char* name : pages[i]) {
            C c;
            c.name = QString::fromLatin1(name);
            c.kind = K::Page;
            c.connects = true;
            c.button = QString::fromLatin1(pages[i][0]);
            c.tab = i + 1;
            t << c;
        }
    }

    // The "New:" bar and the "New" menu: the kind word of the editor each opens.
    struct NewRecord {
        const char* button;
        const char* item;
        const char* regim;
    };
    const NewRecord editors[] = {
        {"cmdNewVendor", "mnuNewVendor", "Vendor"},
        {"cmdNewPorder", "mnuNewPOrder", "POrder"},
        {"cmdnewReceive", "mnuNewReceiver", "Receiver"},
        {"cmdNewPay", "mnuNewPay", "PaymentVen"},
        {"cmdNewCustomer", "mnuNewCustomer", "Customer"},
        {"cmdNewOrder", "mnuNewOrder", "Order"},
        {"cmdnewInvoice", "mnuNewInvoice", "Invoice"},
        {"cmdNewPayment", "mnuNewPayment", "Payment"},
        {"cmdNewProduct", "mnuNewProduct", "Product"},
    };
    for (const NewRecord& e : editors) {
        // One target is built per row and copied into both the button's entry and the menu item's
        // entry.
        MainCommands::Target target;
        EditorRequest request;
        request.kind = QString::fromLatin1(e.regim);
        target.request = request;
        // Only the vendor card is owned by the main window.
        target.ownedByMain = QLatin1String(e.button) == QLatin1String("cmdNewVendor");
        for (const char* name : {e.button, e.item}) {
            C c;
            c.name = QString::fromLatin1(name);
            c.kind = K::NewRecord;
            c.connects = true;
            c.button = QString::fromLatin1(e.button);
            c.target = target;
            t << c;
        }
    }

    // The context menu of the lists.
    using P = PageCommands;
    struct ListItem {
        const char* item;
        MainCommands::PageOp card;
        MainCommands::PageOp document;
    };
    // A nullptr op means the item does nothing on that kind of list; forward() checks for it
    // before calling.
    const ListItem items[] = {
        {"mnuNewInv", &P::cmdNew_Click, &P::cmdNew_Click},
        {"mnuEdit", &P::cmdEdit_Click, &P::cmdEdit_Click},
        {"mnuDelete", &P::cmdDelete_Click, &P::cmdDelete_Click},
        {"mnuFind", &P::cmdFind_Click, &P::cmdFind_Click},
        {"mnuCustList", &P::cmdCustomerData_Click, &P::cmdCustomerData_Click},
        {"mnuViewInv", nullptr, &P::cmdViewInv_Click},
        // On the card lists: the simple barcode label.
        {"mnuPrintInv", &P::cmdViewInv_Click, &P::cmdBatchPrint_Click},
        {"mnuExport", &P::mnuExport_Click, nullptr},
        {"mnuImport", &P::mnuImport_Click, nullptr},
    };
    for (const ListItem& i : items) {
        C c;
        c.name = QString::fromLatin1(i.item);
        c.kind = K::ListItem;
        c.cardListOp = i.card;
        c.documentListOp = i.document;
        t << c;
    }

    {
        C c;
        c.name = QStringLiteral("mnuSorting");
        c.kind = K::SortOrder;
        t << c;
    }
    // Grid column of each sort item on tabs 2 to 10; 0: the item does nothing there.
    struct SortItem {
        const char* item;
        QList<int> columns;
    };
    // Each list holds nine values, indexed by tab minus 2: on tab 5, mnuByCustomer reads its
    // fourth value, 4, so the page sorts by grid column 4.
    const SortItem sorts[] = {
        {"mnuByNumber", {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"mnuByDate", {2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"mnuByCustomer", {3, 3, 3, 4, 3, 3, 4, 4, 3}},
        {"mnuByBalance", {4, 4, 4, 5, 4, 4, 5, 5, 4}},
        {"mnuByTotal", {5, 5, 5, 6, 5, 5, 6, 6, 5}},
        {"mnuByPaid", {6, 6, 6, 7, 6, 6, 7, 7, 6}},
        {"mnuByGroup", {7, 7, 8, 8, 7, 7, 8, 8, 7}},
        {"mnuBySaleOrder", {8, 8, 9, 9, 8, 9, 9, 9, 8}},
        {"mnuBySold", {0, 9, 10, 10, 0, 10, 0, 10, 9}},
        {"mnuBySumBuying", {0, 10, 0, 0, 0, 0, 0, 0, 10}},
        {"mnuBySumSale", {0, 0, 0, 0, 0, 0, 0, 0, 11}},
        {"mnuByGroup2", {0, 0, 0, 0, 0, 0, 0, 0, 12}},
    };
    for (const SortItem& s : sorts) {
        C c;
        c.name = QString::fromLatin1(s.item);
        c.kind = K::SortBy;
        c.sortColumns = s.columns;
        t << c;
    }

    // The report page's menus call its operation of the same name.
    const std::pair<const char*, MainCommands::PageOp> reports[] = {
        {"mnuSaveAs", &P::mnuSaveAs_Click},   {"mnuRHeader", &P::mnuRHeader_Click},
        {"mnuComments", &P::mnuComments_Click}, {"mnuRHFont", &P::mnuRHFont_Click},
        {"mnuRFfont", &P::mnuRFfont_Click},   {"mnuCHFont", &P::mnuCHFont_Click},
        {"mnuGFont", &P::mnuGFont_Click},     {"mnuDFont", &P::mnuDFont_Click},
        {"mnuTOFont", &P::mnuTOFont_Click},
    };
    for (const auto& [item, op] : reports) {
        C c;
        c.name = QString::fromLatin1(item);
        c.kind = K::Report;
        c.reportOp = op;
        t << c;
    }

    // Entries made here have no button and no connection, so buttonVisible() passes them and run()
    // opens nothing first.
    auto plain = [&t](const char* name, K kind) {
        C c;
        c.name = QString::fromLatin1(name);
        c.kind = kind;
        t << c;
    };
    plain("mnuPrintSetup", K::PrinterSetup);
    plain("mnuFilePageSetup", K::PrinterSetup);
    plain("mnuHelpContent", K::Help);
    plain("mnuAbout", K::About);
    plain("mnuFileSend", K::SendMail);
    // The main page's link labels run through the same table as the menus; Label2 acts exactly
    // like mnuFileSend.
    plain("Label2", K::SendMail);
    plain("Label3", K::HomePage);

    {
        C c;
        c.name = QStringLiteral("mnuSecurity");
        c.kind = K::Security;
        c.connects = true;
        // Security connects first and is offered only while the company button is visible.
        c.button = QStringLiteral("cmdCompany");
        c.target.request = OpenSecurity{};
        c.target.ownedByMain = true;
        t << c;
    }

    // The database menu: none of these needs a connection first. The file
    // items work on a database file, the others on a database server.
    using A = OpenDatabaseCommand::Action;
    struct DbItem {
        const char* item;
        A action;
        bool server;
        int descriptionWidth;
    };
    const DbItem dbItems[] = {
        {"mnuNewAccess", A::New, false, SchemaCatalogue::NarrowDescription},
        {"mnuNewAccess250", A::New, false, SchemaCatalogue::WideDescription},
        {"mnuNewSQL", A::New, true, 0},
        {"mnuAccess7", A::Connect, false, 0},
        {"mnuSQL7", A::Connect, true, 0},
        {"mnuFileSaveAs", A::Backup, false, 0},
        {"mnuBackupSQL", A::Backup, true, 0},
        {"mnuRestoreAccess", A::Restore, false, 0},
        {"mnuRestoreSQL", A::Restore, true, 0},
    };
    // Database entries keep connects false and no button, so run() neither connects nor refuses
    // them. Each opens a modal window owned by the main window.
    for (const DbItem& d : dbItems) {
        C c;
        c.name = QString::fromLatin1(d.item);
        c.kind = K::Database;
        c.target.request = OpenDatabaseCommand{d.action, d.server, d.descriptionWidth};
        c.target.ownedByMain = true;
        t << c;
    }
    return t;
}

// A failure inside a page or new-record command: the pointer back to normal
// and the description in a plain box.
void reportFailure(const QString& description)
{
    // Undoes the last override cursor, if one is set, so the pointer does not stay changed after
    // the failed command.
    QApplication::restoreOverrideCursor();
    messages().info(description);
}

}

MainCommands::MainCommands(frmMain& window)
    : m_window(window)
{
}

const QList<MainCommands::Command>& MainCommands::table()
{
    // Built on the first call only. The list never changes afterwards, so pointers returned by
    // find() stay valid for the whole run.
    static const QList<Command> commands = buildTable();
    return commands;
}

const MainCommands::Command* MainCommands::find(const QString& name)
{
    // A linear search in which the first entry with the name wins; nullptr tells run() the name is
    // not a command.
    for (const Command& c : table())
        if (c.name == name)
            return &c;
    return nullptr;
}

bool MainCommands::isCardListTab(int tab)
{
    return tab == 2 || tab == 6 || tab == 10;
}

bool MainCommands::isDocumentListTab(int tab)
{
    return tab == 3 || tab == 4 || tab == 5 || tab == 7 || tab == 8 || tab == 9;
}

int MainCommands::sortColumn(const Command& command, int tab)
{
    // Tabs 2 to 10 map to indexes 0 to 8. Tab 1, tab 11 and an entry without columns fall outside
    // and give 0. Example: mnuBySumSale on tab 10 gives index 8, which holds column 11.
    const int index = tab - 2;
    return index >= 0 && index < command.sortColumns.size() ? command.sortColumns[index] : 0;
}

QString MainCommands::supportEmail()
{
    return QStringLiteral("support@zorvel.example");
}

QString MainCommands::homePage()
{
    return AboutInfo::webAddress();
}

void MainCommands::open(const Target& target, QWidget* owner)
{
    // The monostate alternative opens nothing. For the other alternatives the registry may return
    // no dialog, and then nothing runs. The dialog is destroyed once its modal run ends.
    std::visit(
        [owner](const auto& request) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(request)>, std::monostate>) {
                if (std::unique_ptr<QDialog> dialog = WindowRegistry::create(request, owner))
                    modalRunner().run(*dialog);
            }
        },
        target.request);
}

bool MainCommands::buttonVisible(const Command& c) const
{
    // An entry tied to no button is always allowed.
    if (c.button.isEmpty())
        return true;
    // A button name the window does not know counts as hidden, so its commands are refused.
    const QAbstractButton* b = m_window.button(c.button);
    return b && !b->isHidden();
}

PageCommands* MainCommands::currentPage() const
{
    // Gives nullptr on the main page or when the hosted page is not a PageCommands; the callers
    // then do nothing.
    return dynamic_cast<PageCommands*>(m_window.hostedPage());
}

bool MainCommands::run(const QString& name)
{
    const Command* c = find(name);
    // An unknown name returns false so the caller knows nothing ran; every known name returns true
    // below, even when refused or failed.
    if (!c)
        return false;
    // The invoice list asked for while it is shown: not even a connection check.
    if (c->kind == Kind::Page && c->tab == InvoiceTab && m_window.currentTab() == InvoiceTab)
        return true;
    // A right that hides the button also blocks every other way to the
    // command; a menu item still offered says why nothing happens.
    const auto refused = [&] {
        // The check is made on each call, so in the company-page case it runs once before
        // connecting and again after.
        if (buttonVisible(*c))
            return false;
        const QAction* item = m_window.menuItem(c->name);
        // A refusal message appears only when a menu item of the same name is visible and enabled;
        // otherwise the command is refused silently.
        if (item && item->isVisible() && item->isEnabled())
            messages().info(UserRights::refusal(item->text().remove(QLatin1Char('&'))));
        return true;
    };
    // Leaving the company page drops its connection: it goes first, so the
    // connect below is the one opening of the database the switch makes. A
    // page the clerk may not open leaves the company page as it is.
    if (c->kind == Kind::Page && c->tab != m_window.currentTab() && m_window.currentTab() == MainPages::CompanyTab) {
        if (refused())
            return true;
        // Drops the company page's connection without opening another, so the ConnectDatabase call
        // below is the only opening.
        m_window.showMainPageWithoutConnecting();
    }
    // A failed connect still returns true: the name was a command, it just did not run.
    if (c->connects && !Connection::ConnectDatabase(windowSession()))
        return true;
    if (refused())
        return true;
    // Only std::exception is caught. Its text goes to reportFailure and run() still returns true.
    try {
        switch (c->kind) {
        case Kind::Page:
            showPage(*c);
            break;
        case Kind::NewRecord:
        case Kind::Security:
        case Kind::Database:
            openTarget(c->target);
            break;
        case Kind::ListItem:
        case Kind::Report:
            forward(*c);
            break;
        case Kind::SortOrder:
            sortOrder();
            break;
        case Kind::SortBy:
            sortBy(*c);
            break;
        case Kind::PrinterSetup:
            printerSetup();
            break;
        case Kind::Help:
            help();
            break;
        case Kind::About: {
            // The about window lives on the stack for the length of its modal run only.
            frmAbout about(&m_window);
            modalRunner().run(about);
            break;
        }
        case Kind::SendMail:
            sendMail();
            break;
        case Kind::HomePage:
            openHomePage();
            break;
        }
    } catch (const std::exception& e) {
        // what() is converted from the local 8-bit encoding.
        reportFailure(QString::fromLocal8Bit(e.what()));
    }
    return true;
}

void MainCommands::showPage(const Command& c)
{
    // Connected by run() just now.
    m_window.showConnectedTab(c.tab);
    // Older databases lack the picture table the product card uses.
    if (c.tab == ProductTab && windowSession().DbConnection && !ImageTable::forPictures(db())) {
        // This runs only while a database connection exists. The last recorded database error is
        // shown, or a fixed text when none was recorded.
        const QList<DbError>& errors = db().errors();
        reportFailure(errors.isEmpty() ? QStringLiteral("The table ImageP could not be created.")
                                       : errors.last().description);
        // Empties the error list so the next check starts with no errors.
        db().clearErrors();
    }
}

void MainCommands::openTarget(const Target& target)
{
    // Only targets marked ownedByMain get the main window as their owner; the others open with
    // none.
    open(target, target.ownedByMain ? &m_window : nullptr);
}

void MainCommands::forward(const Command& c)
{
    PageCommands* page = currentPage();
    // Nothing happens on the main page.
    if (!page)
        return;
    const int tab = m_window.currentTab();
    PageOp op = nullptr;
    // Report items act only on the report page. List items take the op for the kind of list the
    // current tab holds; on any other tab op stays nullptr.
    if (c.kind == Kind::Report)
        op = tab == MainPages::ReportTab ? c.reportOp : nullptr;
    else if (isCardListTab(tab))
        op = c.cardListOp;
    else if (isDocumentListTab(tab))
        op = c.documentListOp;
    if (op)
        (page->*op)();
}

void MainCommands::sortOrder()
{
    // The item's trigger has already turned its check mark round.
    QAction* item = m_window.menuItem(QStringLiteral("mnuSorting"));
    if (!item)
        return;
    // A checked item is labelled Sort Descending, an unchecked one Sort Ascending.
    item->setText(item->isChecked() ? QStringLiteral("Sort Descending") : QStringLiteral("Sort Ascending"));
    const int tab = m_window.currentTab();
    // The page is told only on the list tabs 2 to 10.
    if (PageCommands* page = currentPage(); page && (isCardListTab(tab) || isDocumentListTab(tab)))
        page->mnuSorting_Click();
}

void MainCommands::sortBy(const Command& c)
{
    const int column = sortColumn(c, m_window.currentTab());
    // A 0 column, from a tab outside 2 to 10 or an item marked 0 for that tab, skips the call. For
    // example, mnuBySold does nothing on tab 2.
    if (PageCommands* page = currentPage(); page && column > 0)
        page->DataGrid1_HeadClick(column);
}

void MainCommands::printerSetup()
{
    // Paper, orientation and margins of the current printer; a cancel changes nothing.
    CommonDlg& dlg = m_window.commonDialog();
    // The dialog is the window's shared one, so these settings stay set for its next use.
    dlg.DialogTitle = QStringLiteral("Page Setup");
    dlg.CancelError = true;
    dlg.ShowPageSetup();
}

void MainCommands::help()
{
    // An unset HelpContextID property converts to 0.
    HelpPages::show(m_window.property("HelpContextID").toInt(), m_window.windowTitle());
}

void MainCommands::sendMail()
{
    // The subject is "From " followed by the application title and the version text; the body is
    // left empty.
    MailTo::SendMailTo(supportEmail(), QStringLiteral("From ") + appState().AppTitle + AboutInfo::versionText(),
                        QString());
}

void MainCommands::openHomePage()
{
    desktop().openUrl(QUrl(homePage()));
}
