/*
 * Drives the main window's command table from the controls a person uses. Every menu item, button
 * and link bound to a command is found and activated, and the test checks whether it connects,
 * which page it hosts, which window request reaches the registry and what it forwards to the
 * hosted list page. The fixture builds a complete SQLite file, writes a help page into the data
 * folder, installs a recording page for every kind and a RecordingWindows registry, then creates
 * the window. The connection string is set only after the window exists, and TearDown drops the
 * window before the connection. Parameterised suites run one case per table command, filtered by
 * guard button or by connecting. Later tests install the real windows, break the connection or
 * lock the file.
 */
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/dialogs/commondlg.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/databaseschema.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/mainwindow/ui/maincommands.h"
#include "app/core/mainpages.h"
#include "app/core/windowregistry.h"
#include "app/db/imagetable.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/ui/editorfactories.h"
#include "recordingpage.h"
#include "recordingwindows.h"
#include "programwiring.h"
#include "app/security/userrights.h"
#include "app/security/ui/windowrights.h"
#include "enginefixture.h"
#include "fakes.h"
#include "loglines.h"
#include "securitydb.h"
#include "sqliteshell.h"
#include "systemtools.h"
#include "testenv.h"
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

using Kind = MainCommands::Kind;

// Runs a command the way a person does: the menu item, the button or the link.
void activate(frmMain& w, const QString& name)
{
    // The order is menu item first, then a button of the same name, then a label's link. A name
    // matching none of these is recorded as a test failure, not ignored.
    if (QAction* a = w.menuItem(name))
        a->trigger();
    else if (QAbstractButton* b = w.button(name))
        b->click();
    else if (auto* l = w.findChild<QLabel*>(name))
        emit l->linkActivated(QString());
    else
        ADD_FAILURE() << "no control " << name.toStdString();
}

RecordingPage* hostedRecorder(const frmMain& w)
{
    // qobject_cast gives null when nothing is hosted or the hosted page is not a RecordingPage,
    // and callers assert on that.
    return qobject_cast<RecordingPage*>(w.hostedPage());
}

// Whether the window registry was asked for exactly the table's request.
bool sameRequest(const RecordingWindows::Request& asked, const MainCommands::Request& wanted)
{
    // The visitor converts the table's request into the registry's variant and compares. An entry
    // holding std::monostate stands for no window, so it never matches a recorded request.
    return std::visit(
        [&](const auto& w) {
            if constexpr (std::is_same_v<std::decay_t<decltype(w)>, std::monostate>)
                return false;
            else
                return asked == RecordingWindows::Request(w);
        },
        wanted);
}

// A tab on which a forwarded command acts, 0 when none.
int tabWhereItActs(const MainCommands::Command& c)
{
    // Maps each forwarded kind to a tab whose page takes it: reports go to the report tab, sort
    // order to tab 7, and list items to tab 6 for card-list operations and tab 3 otherwise.
    switch (c.kind) {
    case Kind::Report:
        return MainPages::ReportTab;
    case Kind::SortOrder:
        return 7;
    case Kind::SortBy:
        // Sort-by scans tabs 2 to 10 and returns the first tab where sortColumn gives a column
        // above 0. For example, a command with a column only on tab 10 returns 10, and one with no
        // column on any tab returns 0, so no page is hosted.
        for (int tab = 2; tab <= 10; ++tab)
            if (MainCommands::sortColumn(c, tab) > 0)
                return tab;
        return 0;
    case Kind::ListItem:
        return c.cardListOp ? 6 : 3;
    default:
        return 0;
    }
}

}

// A main window on a new, complete SQLite database; the data folder holds the
// main window's help page.
class MainCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPlacement();
        ASSERT_TRUE(shop.created);
        // The catalogue file's setup connection is closed before the window is built, so only the
        // window's own connection is in play.
        shop.setup.close();
        QDir(data.path()).mkpath(QStringLiteral("help"));
        QFile page(helpPage());
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body>Main window</body></html>");
        page.close();
        // Recording pages are installed before the window is created, so every tab it hosts
        // records the calls it receives.
        RecordingPage::installForEveryKind();
        windows = std::make_unique<RecordingWindows>();
        w = std::make_unique<frmMain>();
        // The connection string is only stored. Nothing connects until a command asks for it,
        // which is what the connection checks observe.
        windowSession().ConnectionString = shop.params;
    }
    void TearDown() override
    {
        // The window goes first and the shared session's connection after it, so no connection is
        // carried into the next test.
        w.reset();
        windowSession().DbConnection.reset();
    }
    // The help page path is built from the data folder; the help tests remove this file or clear
    // the folder to take the page away.
    QString helpPage() const { return data.file(QStringLiteral("help/1000.htm")); }
    // Hosts a page and then drops the connection, so a command that connects shows it.
    void hostWithoutConnection(int tab)
    {
        w->ChangeTab(tab);
        // ChangeTab connects to host the page. Resetting the connection afterwards lets the
        // command's own connect show on windowSession().DbConnection.
        windowSession().DbConnection.reset();
    }

    TempDataFolder data;
    CatalogueFile shop{QStringLiteral("shop.sqlite")};
    // Every page and window stands in as one that records what reached it.
    std::unique_ptr<RecordingWindows> windows;
    std::unique_ptr<frmMain> w;
};

TEST_F(MainCommandsTest, EveryButtonAndMenuItemWithACommandIsInTheTable)
{
    // Items that carry no command of their own: submenus' own entries, Exit and
    // the main-page button (the frame's), "Print List" and "Filter" (none bound).
    const QStringList without = {"mnuPrintList", "mnuFilter", "mnuExit", "cmdMainForm", "cmdExit"};
    for (QAction* a : w->findChildren<QAction*>()) {
        const QString name = a->objectName();
        // Only actions named with the mnu prefix count. Submenu holders, separators and the listed
        // exceptions are skipped.
        if (!name.startsWith(QLatin1String("mnu")) || a->menu() || a->isSeparator() || without.contains(name))
            continue;
        EXPECT_NE(MainCommands::find(name), nullptr) << name.toStdString();
    }
    // The toolbar and the "New:" bar.
    for (const char* bar : {"Frame1", "Picture1"}) {
        // Every button inside the two bars, found by object name, needs a table entry unless it is
        // listed as an exception.
        for (QAbstractButton* b : w->findChild<QWidget*>(QLatin1String(bar))->findChildren<QAbstractButton*>()) {
            const QString name = b->objectName();
            if (!without.contains(name)) {
                EXPECT_NE(MainCommands::find(name), nullptr) << name.toStdString();
            }
        }
    }
    // And every command of the table has its control.
    for (const MainCommands::Command& c : MainCommands::table())
        EXPECT_TRUE(w->menuItem(c.name) || w->button(c.name) || w->findChild<QLabel*>(c.name)) << c.name.toStdString();
}

class EachCommandTest : public MainCommandsTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The parameter is always a name taken from table() by commandNames, so find has an entry for
    // it.
    const MainCommands::Command& command() const { return *MainCommands::find(QString::fromStdString(GetParam())); }

    // Puts the window where the command can act and scripts the windows it opens.
    void prepare(const MainCommands::Command& c)
    {
        // A command forwarded to a page needs a hosted recorder. The tab is hosted and then
        // disconnected, so the command's own connect is still visible.
        if (const int tab = tabWhereItActs(c))
            hostWithoutConnection(tab);
        switch (c.kind) {
        case Kind::NewRecord:
        case Kind::Security:
        case Kind::Database:
            // Window-opening kinds get a handler that records the dialog's object name and whether
            // the main window is its parent. The handler then rejects the dialog.
            fakeModal().handlers.push_back([this](QDialog& d) {
                opened = d.objectName();
                ownedByMain = d.parentWidget() == w.get();
                return int(QDialog::Rejected);
            });
            break;
        case Kind::About:
            fakeModal().handlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
            break;
        case Kind::PrinterSetup:
            // The queued true lets the fake page setup be accepted; the checks later expect the
            // queue to be used up.
            fakeDialogs().pageSetups.push_back(true);
            break;
        default:
            break;
        }
    }

    QString opened;
    bool ownedByMain = false;
};

TEST_P(EachCommandTest, ConnectsAsNeededAndReachesItsTarget)
{
    const MainCommands::Command& c = command();
    prepare(c);
    // tabBefore lets the window-opening commands be checked for leaving the shown page in place.
    const int tabBefore = w->currentTab();
    activate(*w, c.name);
    // Each command is held to its table flag: with connects set a connection must exist
    // afterwards, and without it none may.
    EXPECT_EQ(bool(windowSession().DbConnection), c.connects) << "connection";

    switch (c.kind) {
    case Kind::Page: {
        EXPECT_EQ(w->currentTab(), c.tab);
        const MainPages::Page* page = MainPages::page(c.tab);
        ASSERT_NE(w->hostedPage(), nullptr);
        EXPECT_EQ(w->hostedPage()->objectName(), page->windowName);
        EXPECT_EQ(hostedRecorder(*w)->regim(), page->regim);
        break;
    }
    case Kind::NewRecord:
    case Kind::Security:
    case Kind::Database:
        // The modal that ran is the recording registry's plain QDialog, and exactly one request
        // must have reached the registry, carrying the table's request and ownership.
        EXPECT_EQ(fakeModal().ran, QStringList{QStringLiteral("QDialog")});
        ASSERT_EQ(windows->requests.size(), 1);
        EXPECT_EQ(opened, RecordingWindows::windowName(windows->requests[0]));
        EXPECT_TRUE(sameRequest(windows->requests[0], c.target.request)) << "the request the table holds";
        EXPECT_EQ(ownedByMain, c.target.ownedByMain);
        EXPECT_EQ(w->currentTab(), tabBefore) << "the page shown stays";
        break;
    case Kind::ListItem:
    case Kind::Report:
    case Kind::SortOrder:
    case Kind::SortBy:
        ASSERT_NE(hostedRecorder(*w), nullptr);
        // A forwarded command makes exactly one call on the hosted page.
        EXPECT_EQ(hostedRecorder(*w)->calls().size(), 1);
        break;
    case Kind::PrinterSetup:
        // The page setup of the current printer, not a print dialog.
        EXPECT_TRUE(fakeDialogs().printRequests.isEmpty());
        // The queued answer was used and the setup was owned by the main window, with no print
        // request made.
        EXPECT_TRUE(fakeDialogs().pageSetups.empty());
        EXPECT_EQ(fakeDialogs().owners, QList<QWidget*>{w.get()});
        break;
    case Kind::Help:
        // Help opens the local help file written in SetUp, as a file URL.
        EXPECT_EQ(fakeDesktop().opened, QList<QUrl>{QUrl::fromLocalFile(helpPage())});
        break;
    case Kind::About:
        EXPECT_EQ(fakeModal().ran, QStringList{QStringLiteral("frmAbout")});
        break;
    case Kind::SendMail: {
        ASSERT_EQ(fakeDesktop().opened.size(), 1);
        const QUrl url = fakeDesktop().opened[0];
        EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
        EXPECT_EQ(url.path(), MainCommands::supportEmail());
        // The subject is read fully decoded and must begin with the program title run straight
        // into the word Version.
        EXPECT_TRUE(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded)
                        .startsWith(QStringLiteral("From Zorvel Inventory SystemVersion ")));
        break;
    }
    case Kind::HomePage:
        EXPECT_EQ(fakeDesktop().opened, QList<QUrl>{QUrl(MainCommands::homePage())});
        break;
    }
    // No command may show a message on this path; the joined message texts explain any failure.
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
}

// The commands a right guards, and those that connect first.
class GuardedCommandTest : public EachCommandTest {};
class ConnectingCommandTest : public EachCommandTest {};

TEST_P(GuardedCommandTest, AUserLackingTheRightGetsNothingEvenAfterConnecting)
{
    const MainCommands::Command& c = command();
    // The rights a user's login applies: everything but the one behind this button.
    QList<bool> rights;
    // One flag per UserRights entry, false only for the right whose button is this command's, so
    // this command is the only one refused.
    for (const UserRights::Right& r : UserRights::table())
        rights << (r.button != c.button);
    // The command's button must appear in the rights table, or refusing it would prove nothing.
    ASSERT_TRUE(rights.contains(false)) << "no right hides " << c.button.toStdString();
    WindowRights::apply(w.get(), rights);

    // Straight to the dispatcher too: the menu path must not bypass the right.
    for (const bool throughControl : {true, false}) {
        // Each path starts disconnected: first the control, then runCommand called directly.
        windowSession().DbConnection.reset();
        if (throughControl) {
            activate(*w, c.name);
        } else {
            w->runCommand(c.name);
            // Through runCommand the connection is made before the right is checked, yet nothing
            // opens.
            EXPECT_TRUE(windowSession().DbConnection) << "the command connects first";
        }
        // Refused means the tab is still 0, nothing is hosted and no modal ran.
        EXPECT_EQ(w->currentTab(), 0);
        EXPECT_EQ(w->hostedPage(), nullptr);
        EXPECT_TRUE(fakeModal().ran.isEmpty());
    }
}

TEST_P(ConnectingCommandTest, AFailedConnectionStopsTheCommand)
{
    const MainCommands::Command& c = command();
    // A file in a missing folder makes the connect fail.
    windowSession().ConnectionString.file = shop.dir.filePath(QStringLiteral("missing/none.sqlite"));
    activate(*w, c.name);
    // The failure shows the connect message, and the command goes no further: no tab change, no
    // page and no dialog.
    EXPECT_TRUE(fakeMessages().texts().contains(QStringLiteral("Not connect with Database")));
    EXPECT_EQ(w->currentTab(), 0);
    EXPECT_EQ(w->hostedPage(), nullptr);
    EXPECT_TRUE(fakeModal().ran.isEmpty());
}

// Collects, in table order, the names of the entries that pass the filter, for use as test
// parameters.
std::vector<std::string> commandNames(const std::function<bool(const MainCommands::Command&)>& which)
{
    std::vector<std::string> names;
    for (const MainCommands::Command& c : MainCommands::table())
        if (which(c))
            names.push_back(c.name.toStdString());
    return names;
}

std::string nameOf(const ::testing::TestParamInfo<std::string>& info)
{
    // The command's name becomes the test's name, so each case reports under its control's name.
    return info.param;
}

// Every command is run here; the next two suites take those with a guarding button and those with
// connects set.
INSTANTIATE_TEST_SUITE_P(Commands, EachCommandTest,
                         ::testing::ValuesIn(commandNames([](const MainCommands::Command&) { return true; })), nameOf);
INSTANTIATE_TEST_SUITE_P(Commands, GuardedCommandTest,
                         ::testing::ValuesIn(commandNames([](const MainCommands::Command& c) { return !c.button.isEmpty(); })),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(Commands, ConnectingCommandTest,
                         ::testing::ValuesIn(commandNames([](const MainCommands::Command& c) { return c.connects; })),
                         nameOf);

TEST_F(MainCommandsTest, NewRecordButtonsOpenTheirEditorForANewRecord)
{
    struct Case {
        const char* button;
        const char* item;
        const char* editor;
        const char* regim;
    };
    // Each kind has a button and a menu item. Both are activated and must give the same new-record
    // request.
    const Case cases[] = {
        {"cmdNewVendor", "mnuNewVendor", "CustDet", "Vendor"},
        {"cmdNewPorder", "mnuNewPOrder", "POrder", "POrder"},
        {"cmdnewReceive", "mnuNewReceiver", "Receiver", "Receiver"},
        {"cmdNewPay", "mnuNewPay", "Payment", "PaymentVen"},
        {"cmdNewCustomer", "mnuNewCustomer", "CustDet", "Customer"},
        {"cmdNewOrder", "mnuNewOrder", "Invoice", "Order"},
        {"cmdnewInvoice", "mnuNewInvoice", "Invoice", "Invoice"},
        {"cmdNewPayment", "mnuNewPayment", "Payment", "Payment"},
        {"cmdNewProduct", "mnuNewProduct", "ProduDet", "Product"},
    };
    // Tab 7 hosts a list page first, so the test can show that opening a new record leaves it
    // untouched.
    w->ChangeTab(7);
    QWidget* listShown = w->hostedPage();
    for (const Case& c : cases) {
        // The kind word chooses the editor's window.
        ASSERT_NE(DocumentKinds::find(QLatin1String(c.regim)), nullptr) << c.regim;
        // The kind word's DocumentKinds entry names the editor window; for example, PaymentVen and
        // Payment both open Payment.
        EXPECT_EQ(DocumentKinds::find(QLatin1String(c.regim))->window, QLatin1String(c.editor)) << c.regim;
        for (const char* name : {c.button, c.item}) {
            bool seen = false;
            // The handler captures by reference and is consumed by this control's one modal run.
            // It checks that only the new vendor card has the main window as its parent.
            fakeModal().handlers.push_back([&](QDialog& d) {
                seen = true;
                EXPECT_EQ(d.parentWidget() == w.get(), QLatin1String(c.button) == QLatin1String("cmdNewVendor"))
                    << "only the vendor card is owned by the main window";
                return int(QDialog::Accepted);
            });
            // Requests are cleared for each control, so exactly one EditorRequest is counted per
            // activation.
            windows->requests.clear();
            activate(*w, QLatin1String(name));
            ASSERT_TRUE(seen) << name;
            const QList<EditorRequest> asked = windows->of<EditorRequest>();
            ASSERT_EQ(asked.size(), 1) << name;
            EXPECT_EQ(asked[0].kind, QLatin1String(c.regim)) << name;
            // A new record carries key, party and document all as -1, with isNew set.
            EXPECT_EQ(asked[0].key, -1) << name;
            EXPECT_TRUE(asked[0].isNew) << name;
            EXPECT_EQ(asked[0].party, -1) << name;
            EXPECT_EQ(asked[0].document, -1) << name;
        }
    }
    // The list page is left as it was, without a reload.
    EXPECT_EQ(w->hostedPage(), listShown);
    EXPECT_EQ(w->currentTab(), 7);
}

TEST_F(MainCommandsTest, SecurityAndDatabaseItemsAskForTheirWindow)
{
    using A = OpenDatabaseCommand::Action;
    struct Case {
        const char* item;
        MainCommands::Request request;
    };
    // Database actions are New, Connect, Backup and Restore, each with false or true in the second
    // field. The third field is 50 or 250 for the two New file items and 0 for the rest.
    const Case cases[] = {
        {"mnuSecurity", OpenSecurity{}},
        {"mnuNewAccess", OpenDatabaseCommand{A::New, false, 50}},
        {"mnuNewAccess250", OpenDatabaseCommand{A::New, false, 250}},
        {"mnuNewSQL", OpenDatabaseCommand{A::New, true, 0}},
        {"mnuAccess7", OpenDatabaseCommand{A::Connect, false, 0}},
        {"mnuSQL7", OpenDatabaseCommand{A::Connect, true, 0}},
        {"mnuFileSaveAs", OpenDatabaseCommand{A::Backup, false, 0}},
        {"mnuBackupSQL", OpenDatabaseCommand{A::Backup, true, 0}},
        {"mnuRestoreAccess", OpenDatabaseCommand{A::Restore, false, 0}},
        {"mnuRestoreSQL", OpenDatabaseCommand{A::Restore, true, 0}},
    };
    for (const Case& c : cases) {
        fakeModal().handlers.push_back([&](QDialog& d) {
            // Every security and database dialog must have the main window as its parent.
            EXPECT_EQ(d.parentWidget(), w.get()) << c.item;
            return int(QDialog::Rejected);
        });
        windows->requests.clear();
        w->runCommand(QLatin1String(c.item));
        ASSERT_EQ(windows->requests.size(), 1) << c.item;
        EXPECT_TRUE(sameRequest(windows->requests[0], c.request)) << c.item;
    }
    // One modal run per item, so the count equals the number of cases.
    EXPECT_EQ(fakeModal().ran.size(), std::size(cases));
}

// A window nobody installed is a fault of the wiring: reported under the
// request's name, and nothing stands in for it.
TEST_F(MainCommandsTest, AWindowNobodyInstalledIsAnErrorNotAPlaceholder)
{
    // Resetting windows removes the recording registry, so nothing is installed for these
    // requests.
    windows.reset();
    QStringList missing;
    // The missing handler collects request names, and the previous handler is kept for restoring
    // at the end.
    const WindowRegistry::MissingHandler before =
        WindowRegistry::setMissingHandler([&](const char* request) { missing << QString::fromLatin1(request); });
    // With nothing installed, each command reports its request name and opens no dialog.
    w->runCommand(QStringLiteral("cmdNewProduct"));
    w->runCommand(QStringLiteral("mnuSecurity"));
    // The editors' request is there, but only the product card's window.
    for (const QString& editor : EditorFactories::windows())
        EditorFactories::setEditor(editor, nullptr);
    EditorFactories::install();
    EditorFactories::setEditor(QStringLiteral("ProduDet"), [](const EditorRequest&, QWidget* owner) {
        auto d = std::make_unique<QDialog>(owner);
        d->setObjectName(QStringLiteral("RealProductCard"));
        return d;
    });
    QString shown;
    fakeModal().handlers.push_back([&](QDialog& d) { shown = d.objectName(); return int(QDialog::Rejected); });
    // The product card opens its factory's dialog. The vendor card has no factory and is reported
    // with its window name in parentheses.
    w->runCommand(QStringLiteral("cmdNewProduct"));
    w->runCommand(QStringLiteral("cmdNewVendor"));
    // The product factory and the old missing handler are restored before any check runs.
    EditorFactories::setEditor(QStringLiteral("ProduDet"), nullptr);
    WindowRegistry::setMissingHandler(before);
    EXPECT_EQ(missing, (QStringList{QStringLiteral("EditorRequest"), QStringLiteral("OpenSecurity"),
                                    QStringLiteral("EditorRequest (CustDet)")}));
    EXPECT_EQ(shown, QStringLiteral("RealProductCard"));
    // Only one modal ran, the product card's plain QDialog.
    EXPECT_EQ(fakeModal().ran, QStringList{QStringLiteral("QDialog")});
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

// Once the program's windows are installed, every window of the table is the
// real one.
TEST_F(MainCommandsTest, EveryCommandOpensItsRealWindowOnceTheWindowsAreInstalled)
{
    windows.reset();
    // With the recording registry gone, ProgramWiring installs the program's own windows for the
    // session.
    const ProgramWiring wiring(windowSession());
    int opened = 0;
    for (const MainCommands::Command& c : MainCommands::table()) {
        SCOPED_TRACE(c.name.toStdString());
        // Each page command other than the main tab must host a real page, not a recorder. The
        // window returns to the main tab before the next command.
        if (c.kind == Kind::Page && c.tab != MainPages::MainTab) {
            // Every tab's page is the subsystem's own.
            w->runCommand(c.name);
            EXPECT_EQ(w->currentTab(), c.tab);
            EXPECT_NE(w->hostedPage(), nullptr);
            EXPECT_EQ(qobject_cast<RecordingPage*>(w->hostedPage()), nullptr);
            w->ChangeTab(MainPages::MainTab);
            continue;
        }
        // Entries with no window request have nothing to open and are skipped.
        if (std::holds_alternative<std::monostate>(c.target.request))
            continue;
        if (const auto* database = std::get_if<OpenDatabaseCommand>(&c.target.request)) {
            // These run their dialogs at once; the menu's tests run them.
            (void)database;
            // Database commands run their dialogs at once, so only their installation is checked.
            EXPECT_TRUE(WindowRegistry::installed<OpenDatabaseCommand>());
            continue;
        }
        QString window;
        fakeModal().handlers.push_back([&](QDialog& d) {
            // The window is identified by its meta-object class name.
            window = QString::fromLatin1(d.metaObject()->className());
            return int(QDialog::Rejected);
        });
        w->runCommand(c.name);
        // SecurityWindow is the default, for the only non-editor request left. Editors map their
        // kind's window name to a class; for example, CustDet expects PartyCardWindow, and any
        // name not listed expects ProductCardWindow.
        QString wanted = QStringLiteral("SecurityWindow");
        if (const auto* editor = std::get_if<EditorRequest>(&c.target.request)) {
            const QString editorWindow = DocumentKinds::find(editor->kind)->window;
            wanted = editorWindow == QLatin1String("Invoice")    ? QStringLiteral("InvoiceWindow")
                   : editorWindow == QLatin1String("POrder")     ? QStringLiteral("PurchaseOrderWindow")
                   : editorWindow == QLatin1String("Receiver")   ? QStringLiteral("ReceiverWindow")
                   : editorWindow == QLatin1String("Payment")    ? QStringLiteral("PaymentWindow")
                   : editorWindow == QLatin1String("CustDet")    ? QStringLiteral("PartyCardWindow")
                                                                 : QStringLiteral("ProductCardWindow");
        }
        EXPECT_EQ(window, wanted);
        // Handlers are cleared so one left unconsumed cannot answer the next command.
        fakeModal().handlers.clear();
        ++opened;
    }
    // Nine editors on two controls each, and the Security item.
    EXPECT_EQ(opened, 19);
}

TEST_F(MainCommandsTest, ListMenuItemsReachTheOperationOfTheCurrentKindOfList)
{
    struct Case {
        const char* item;
        int tab;
        const char* call;   // "" when the item does nothing on that tab
    };
    // Each case hosts a tab and expects exactly the call the page receives, or none. For example,
    // mnuBySold on tab 3 forwards DataGrid1_HeadClick with column 9, while on tab 8 it forwards
    // nothing.
    const Case cases[] = {
        {"mnuNewInv", 2, "cmdNew_Click"},          {"mnuNewInv", 9, "cmdNew_Click"},
        {"mnuEdit", 10, "cmdEdit_Click"},          {"mnuDelete", 4, "cmdDelete_Click"},
        {"mnuFind", 6, "cmdFind_Click"},           {"mnuCustList", 5, "cmdCustomerData_Click"},
        {"mnuCustList", 10, "cmdCustomerData_Click"},
        {"mnuViewInv", 8, "cmdViewInv_Click"},     {"mnuViewInv", 6, ""},
        {"mnuPrintInv", 3, "cmdBatchPrint_Click"}, {"mnuPrintInv", 10, "cmdViewInv_Click"},
        {"mnuExport", 2, "mnuExport_Click"},       {"mnuExport", 7, ""},
        {"mnuImport", 10, "mnuImport_Click"},      {"mnuImport", 9, ""},
        {"mnuEdit", 11, ""},                       {"mnuEdit", 1, ""},
        {"mnuSaveAs", 11, "mnuSaveAs_Click"},      {"mnuTOFont", 11, "mnuTOFont_Click"},
        {"mnuRFfont", 11, "mnuRFfont_Click"},      {"mnuSaveAs", 8, ""},
        {"mnuBySold", 3, "DataGrid1_HeadClick 9"}, {"mnuBySold", 8, ""},
        {"mnuBySold", 2, ""},                      {"mnuBySold", 6, ""},
        {"mnuBySold", 10, "DataGrid1_HeadClick 9"},
        {"mnuBySumBuying", 3, "DataGrid1_HeadClick 10"}, {"mnuBySumBuying", 10, "DataGrid1_HeadClick 10"},
        {"mnuBySumBuying", 4, ""},                 {"mnuBySumSale", 10, "DataGrid1_HeadClick 11"},
        {"mnuByGroup2", 10, "DataGrid1_HeadClick 12"}, {"mnuByGroup2", 9, ""},
        {"mnuByCustomer", 5, "DataGrid1_HeadClick 4"}, {"mnuByCustomer", 6, "DataGrid1_HeadClick 3"},
        {"mnuByGroup", 4, "DataGrid1_HeadClick 8"},  {"mnuBySaleOrder", 7, "DataGrid1_HeadClick 9"},
        {"mnuByNumber", 8, "DataGrid1_HeadClick 1"}, {"mnuByDate", 11, ""},
    };
    for (const Case& c : cases) {
        w->ChangeTab(c.tab);
        auto* page = hostedRecorder(*w);
        ASSERT_NE(page, nullptr) << c.tab;
        // Calls are counted from before activation, so only this item's calls are compared.
        const qsizetype before = page->calls().size();
        activate(*w, QLatin1String(c.item));
        const QStringList calls = page->calls().mid(before);
        if (*c.call)
            EXPECT_EQ(calls, QStringList{QLatin1String(c.call)}) << c.item << " on tab " << c.tab;
        else
            EXPECT_TRUE(calls.isEmpty()) << c.item << " on tab " << c.tab;
        // Each case ends on tab 12, so the next ChangeTab always moves to a different tab.
        w->ChangeTab(12);
    }
    // On the main page there is no page to forward to.
    for (const char* item : {"mnuEdit", "mnuByNumber", "mnuSaveAs", "mnuSorting"})
        EXPECT_TRUE(w->runCommand(QLatin1String(item)));
}

TEST_F(MainCommandsTest, SortingTurnsTheOrderRoundAndTellsTheList)
{
    w->ChangeTab(6);
    QAction* sorting = w->menuItem(QStringLiteral("mnuSorting"));
    ASSERT_FALSE(sorting->isChecked());
    // Each trigger flips the checked state and the caption. Checked shows Sort Descending, and
    // unchecked shows Sort Ascending.
    sorting->trigger();
    EXPECT_TRUE(sorting->isChecked());
    EXPECT_EQ(sorting->text(), QStringLiteral("Sort Descending"));
    sorting->trigger();
    EXPECT_FALSE(sorting->isChecked());
    EXPECT_EQ(sorting->text(), QStringLiteral("Sort Ascending"));
    // Each flip is also forwarded once to the list.
    EXPECT_EQ(hostedRecorder(*w)->calls(), (QStringList{QStringLiteral("mnuSorting_Click"), QStringLiteral("mnuSorting_Click")}));
}

TEST_F(MainCommandsTest, TheInvoiceListShownIsNotEvenConnectedAgainOtherPagesAre)
{
    // mnuListInvoice hosts tab 8, the invoice list.
    w->menuItem(QStringLiteral("mnuListInvoice"))->trigger();
    ASSERT_EQ(w->currentTab(), 8);
    QWidget* invoices = w->hostedPage();
    // With the connection dropped and the file path broken, any connect attempt would show a
    // message.
    windowSession().DbConnection.reset();
    windowSession().ConnectionString.file = shop.dir.filePath(QStringLiteral("missing/none.sqlite"));
    // The invoice button and the list item on the invoice page already shown do nothing: no
    // message, and the same page object.
    w->button(QStringLiteral("cmdInvoice"))->click();
    w->menuItem(QStringLiteral("mnuListInvoice"))->trigger();
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << "no connection was tried";
    EXPECT_EQ(w->hostedPage(), invoices);

    // Another page button on its own page connects and leaves the page alone.
    windowSession().ConnectionString = shop.params;
    // The sale order button is clicked twice. The second click, made without a connection,
    // reconnects but keeps the same hosted page.
    w->button(QStringLiteral("cmdSaleOrder"))->click();
    QWidget* orders = w->hostedPage();
    windowSession().DbConnection.reset();
    w->button(QStringLiteral("cmdSaleOrder"))->click();
    EXPECT_TRUE(windowSession().DbConnection);
    EXPECT_EQ(w->hostedPage(), orders);
}

TEST_F(MainCommandsTest, TheProductsPageCreatesAMissingPictureTableOnce)
{
    {
        // A separate connection drops ImageP before the window connects, and it closes at the end
        // of the scope.
        Database setup;
        ASSERT_TRUE(setup.open(shop.params));
        ASSERT_TRUE(setup.exec(QStringLiteral("DROP TABLE ImageP")));
        ASSERT_FALSE(DatabaseSchema::TableExists(QStringLiteral("ImageP"), setup));
    }
    // Opening products on tab 10 connects and creates the missing table.
    w->button(QStringLiteral("cmdProduct"))->click();
    ASSERT_EQ(w->currentTab(), 10);
    ASSERT_TRUE(windowSession().DbConnection);
    EXPECT_TRUE(DatabaseSchema::TableExists(QStringLiteral("ImageP"), db()));
    // A row is inserted so the second visit can show the table was not made again.
    EXPECT_TRUE(db().exec(QStringLiteral("INSERT INTO ImageP (ProductKey, ImageI) VALUES (?, ?)"),
                          {7, QByteArray("GIF89a")}));
    // Again, from another page: the table is there and keeps its row.
    w->ChangeTab(12);
    w->menuItem(QStringLiteral("mnuListProduct"))->trigger();
    // The row count is still one after products is reopened from the list menu.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ImageP")).toInt(), 1);
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
}

// A file this program may only read has no pictures when it lacks their
// table: the products page opens without a word and makes nothing.
TEST_F(MainCommandsTest, TheProductsPageOfAFileOpenedReadOnlyWithoutThePictureTableSaysNothing)
{
    {
        Database setup;
        ASSERT_TRUE(setup.open(shop.params));
        ASSERT_TRUE(setup.exec(QStringLiteral("DROP TABLE ImageP")));
    }
    // Its first connect makes what the file needs besides.
    w->button(QStringLiteral("cmdInvoice"))->click();
    ASSERT_TRUE(windowSession().DbConnection) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
    // The connection and the messages are reset, so the locked runs start clean.
    windowSession().DbConnection.reset();
    fakeMessages().shown.clear();
    // Unwritable makes the file read-only while it lives. If this user can still write the file,
    // the test is skipped.
    const Unwritable locked(shop.params.file);
    if (!locked.holds())
        GTEST_SKIP() << "nothing here stops this user writing the file";
    // Two clicks show that the silence holds on a repeat visit too.
    for (int click = 0; click < 2; ++click) {
        w->button(QStringLiteral("cmdProduct"))->click();
        ASSERT_EQ(w->currentTab(), 10);
        ASSERT_TRUE(windowSession().DbConnection);
        // The connection is read-only and the picture table is still absent.
        EXPECT_TRUE(db().readOnly());
        EXPECT_FALSE(DatabaseSchema::TableExists(QStringLiteral("ImageP"), db()));
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
        w->ChangeTab(12);
    }
}

// Another program reading the file keeps the optional index change from
// committing: a page click tries it once and waits for it once, from a list
// and from the company page, whose leaving opens the file again.
TEST_F(MainCommandsTest, APageClickBesideAnotherProgramsReadTriesTheIndexChangeOnce)
{
    // The test needs the sqlite3 tool and is skipped without it.
    REQUIRE_TOOL("sqlite3");
    const QString file = shop.params.file;
    const char* const fromButtons[] = {"cmdCustomer", "cmdCompany"};
    // Runs once from a list page and once from the company page.
    for (const char* from : fromButtons) {
        SCOPED_TRACE(from);
        w->button(QString::fromLatin1(from))->click();
        ASSERT_TRUE(windowSession().DbConnection);
        // An index of an earlier version, which the connect drops.
        ASSERT_EQ(SqliteShell::writeNow(file, QStringLiteral("CREATE INDEX ix_Product_ProductCode ON Product (ProductCode)"), 5000),
                  QString());
        {
            // Hold keeps a read transaction open in another process for this block, so the
            // connect's index change cannot commit.
            SqliteShell::Hold reader(file, QStringLiteral("BEGIN; SELECT COUNT(*) FROM Company"));
            LogLines log;
            w->button(QStringLiteral("cmdVendor"))->click();
            // The log line appears exactly once for the click, so the change was tried once and
            // waited for once.
            EXPECT_EQ(log.text().count(QStringLiteral("The indexes are left for a later connect to change: ")), 1)
                << log.text().toStdString();
            EXPECT_EQ(w->currentTab(), 2);
            EXPECT_TRUE(windowSession().DbConnection);
        }
        // The reader gone, the next connect makes the change.
        w->ChangeTab(MainPages::MainTab);
        // With the reader gone, the old index has been dropped: no entry of that name is left in
        // sqlite_master, compared in lower case.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE lower(name) = 'ix_product_productcode'"))
                      .toInt(),
                  0);
    }
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainCommandsTest, HelpWithoutAPageSaysSoAndOpensNothing)
{
    // The title is set so the message title can be checked against the window's.
    w->setWindowTitle(QStringLiteral("Shop - Main"));
    // Two ways to lack the page: first the file is removed, then the data folder is cleared.
    QFile::remove(helpPage());
    w->menuItem(QStringLiteral("mnuHelpContent"))->trigger();
    appState().DataFolder.clear();
    w->menuItem(QStringLiteral("mnuHelpContent"))->trigger();
    EXPECT_TRUE(fakeDesktop().opened.isEmpty());
    ASSERT_EQ(fakeMessages().shown.size(), 2);
    for (const MessageRequest& m : fakeMessages().shown) {
        EXPECT_EQ(m.text, QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."));
        EXPECT_EQ(m.icon, MsgIcon::Information);
        EXPECT_EQ(m.title, QStringLiteral("Shop - Main"));
    }
}

TEST_F(MainCommandsTest, AHelpPageTheDesktopCannotOpenIsReported)
{
    // A desktop service that refuses every URL.
    struct RefusingDesktop : DesktopServices {
        bool openUrl(const QUrl&) override { return false; }
    };
    appContext().desktop = std::make_unique<RefusingDesktop>();
    w->menuItem(QStringLiteral("mnuHelpContent"))->trigger();
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    // The report names the help page's path.
    EXPECT_TRUE(fakeMessages().shown[0].text.contains(helpPage()));
}

TEST_F(MainCommandsTest, ACancelledPrinterSetupIsIgnored)
{
    for (const char* item : {"mnuPrintSetup", "mnuFilePageSetup"}) {
        // Each queued false cancels one page setup.
        fakeDialogs().pageSetups.push_back(false);
        w->runCommand(QLatin1String(item));
    }
    EXPECT_TRUE(fakeDialogs().pageSetups.empty());
    EXPECT_EQ(fakeDialogs().owners, (QList<QWidget*>{w.get(), w.get()}));
    // A cancel sets CancelError and the cancel error number on the window's common dialog, yet no
    // message is shown.
    EXPECT_TRUE(w->commonDialog().CancelError);
    EXPECT_EQ(w->commonDialog().ErrorNumber, CommonDlg::CancelErrorNumber);
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

TEST_F(MainCommandsTest, EscapeInTheMainWindowOpensANewVendorPaymentWhileItsButtonIsShown)
{
    w->show();
    w->activateWindow();
    // Escape goes to the active window, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    for (const bool shown : {true, false}) {
        // The button's visibility decides whether Escape opens a new vendor payment.
        w->button(QStringLiteral("cmdNewPay"))->setVisible(shown);
        QString regim;
        if (shown)
            fakeModal().handlers.push_back([&](QDialog& d) {
                (void)d;
                // The handler reads the kind of the first editor request and clears the requests
                // for the next round.
                regim = windows->of<EditorRequest>().value(0).kind;
                windows->requests.clear();
                return int(QDialog::Rejected);
            });
        fakeModal().ran.clear();
        QTest::keyClick(w.get(), Qt::Key_Escape);
        // One modal run when the button is shown, none when it is hidden.
        EXPECT_EQ(fakeModal().ran.size(), shown ? 1 : 0);
        if (shown) {
            EXPECT_EQ(regim, QStringLiteral("PaymentVen"));
        }
    }
    // A list page hides the bar, and the button with it.
    w->button(QStringLiteral("cmdNewPay"))->setVisible(true);
    // Hosting a list page hides the bar even though the button was set visible.
    w->ChangeTab(7);
    ASSERT_NE(w->hostedPage(), nullptr);
    fakeModal().ran.clear();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(fakeModal().ran.isEmpty());
}

// The picture table on each engine: created in the engine's form, found
// again on the next call whatever case the engine keeps its name in.
class ImageTableOnEngine : public CatalogueEngineTest {};

TEST_P(ImageTableOnEngine, IsCreatedWhenMissingAndLeftAloneWhenThere)
{
    // The catalogue created ImageP; dropping it tests creation from nothing on each engine.
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TABLE ImageP"))) << errorText();
    ASSERT_FALSE(DatabaseSchema::TableExists(QStringLiteral("ImageP"), db()));
    ASSERT_TRUE(ImageTable::createIfMissing(db())) << errorText();
    EXPECT_TRUE(DatabaseSchema::TableExists(QStringLiteral("ImageP"), db()));
    // insertReturningKey reads back the generated PKey of the new row.
    const QVariant key = db().insertReturningKey(QStringLiteral("INSERT INTO ImageP (ProductKey, ImageI) VALUES (?, ?)"),
                                                 {3, QByteArray("\x89PNG\r\n", 6)}, QStringLiteral("PKey"));
    EXPECT_GT(key.toInt(), 0) << errorText();
    // A second call with the table present succeeds and keeps the row.
    ASSERT_TRUE(ImageTable::createIfMissing(db())) << errorText();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ImageP")).toInt(), 1);
    EXPECT_TRUE(db().errors().isEmpty()) << errorText();
    // A view counts as well; another name does not.
    EXPECT_FALSE(DatabaseSchema::TableExists(QStringLiteral("ImageQ"), db()));
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE VIEW PictureView AS SELECT PKey FROM ImageP"))) << errorText();
    EXPECT_TRUE(DatabaseSchema::TableExists(QStringLiteral("PictureView"), db()));
}

// Runs the suite once on SQLite and once on PostgreSQL.
INSTANTIATE_ON_BOTH_ENGINES(ImageTableOnEngine);
