/*
 * Tests of the main window built over a temporary data folder and a test security database. Each
 * test builds the window through makeWindow, which runs the window's load before pointing the
 * shared window session at the test database, so the load itself never connects and a connection
 * is opened only when a page asks for one. SetUp installs a recording page for every page kind, so
 * switching tabs hosts objects the tests can count and inspect. The shared session connection is
 * reset after each test so the next one starts unconnected. Placement, edition, status-line
 * notices, tab hosting, menus, icons, link contrast and exit are checked against the window, the
 * settings store and the fake message, modal and exit hooks.
 */
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/connection.h"
#include "app/db/database.h"
#include "app/security/ui/frmlogin.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/settings/inifile.h"
#include "app/core/mainpages.h"
#include "app/settings/userstore.h"
#include "app/core/windowregistry.h"
#include "recordingpage.h"
#include "app/dialogs/ui/statusline.h"
#include "app/util/colorvalue.h"
#include "damagedfile.h"
#include "systemtools.h"
#include "app/db/filechecknotices.h"
#include "fakes.h"
#include "securitydb.h"
#include "typelogin.h"
#include "testenv.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QFileInfo>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QToolButton>
#include <QLabel>
#include <QIcon>
#include <functional>
#include <optional>
#include <QImage>
#include <gtest/gtest.h>

namespace {
// Reads a key from the same user-settings section the window uses for its placement. It falls back
// to "none", so a test can tell a key that was never written from any saved value.
QString setting(const char* key)
{
    return UserStore::GetSetting(appState().AppTitle, QStringLiteral("Settings"), QLatin1String(key), QStringLiteral("none"));
}
// Writes to the section the next window reads during its load, so the test can set a placement
// before the window exists.
void saveSetting(const char* key, const QString& value)
{
    UserStore::SaveSetting(appState().AppTitle, QStringLiteral("Settings"), QLatin1String(key), value);
}
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts each test from no saved placement. The minimised-close test relies on MainLeft
        // still reading "none" afterwards.
        clearPlacement();
        // Every page kind makes a RecordingPage, so a tab switch hosts one child the tests can
        // find, count and read the regim of. A test that installs its own factory puts nullptr
        // back afterwards.
        RecordingPage::installForEveryKind();
    }
    // The session is shared across windows and tests. Dropping its connection here keeps the next
    // test's load from finding one open.
    void TearDown() override { windowSession().DbConnection.reset(); }
    // The window, pointed at the test database after its load.
    std::unique_ptr<frmMain> makeWindow()
    {
        auto w = std::make_unique<frmMain>();
        // Set only after construction, so the load runs with whatever connection string the
        // session held before. Pages connect with this one on a later ChangeTab.
        windowSession().ConnectionString = sdb.params;
        return w;
    }
    TempDataFolder data;
    SecurityDb sdb;
};

TEST_F(MainWindowTest, PlacementIsSavedOnCloseAndRestoredAtTheNextStart)
{
    // Placement is stored in twips, 1440 to the inch, and shown as twips * dpi / 1440 pixels. At
    // 96 dpi, 10200 x 7200 becomes 680 x 480 and 1500, 750 becomes 100, 50.
    saveSetting("MainLeft", QStringLiteral("1500"));
    saveSetting("MainTop", QStringLiteral("750"));
    saveSetting("MainWidth", QStringLiteral("10200"));
    saveSetting("MainHeight", QStringLiteral("7200"));
    auto w = makeWindow();
    const double dpi = w->logicalDpiX();
    EXPECT_EQ(w->size(), QSize(qRound(10200 * dpi / 1440), qRound(7200 * dpi / 1440)));
    EXPECT_EQ(w->pos(), QPoint(qRound(1500 * dpi / 1440), qRound(750 * dpi / 1440)));

    w->move(qRound(3000 * dpi / 1440), qRound(1500 * dpi / 1440));
    w->resize(qRound(9000 * dpi / 1440), qRound(6000 * dpi / 1440));
    // Closing the window saves the pixel placement back in twips and exits through the fake with
    // code 0. At 96 dpi, 600 x 400 pixels saves as 9000 x 6000.
    w->close();
    EXPECT_EQ(fakeExit().codes, QList<int>{0});
    EXPECT_EQ(setting("MainLeft"), QStringLiteral("3000"));
    EXPECT_EQ(setting("MainTop"), QStringLiteral("1500"));
    EXPECT_EQ(setting("MainWidth"), QStringLiteral("9000"));
    EXPECT_EQ(setting("MainHeight"), QStringLiteral("6000"));

    auto next = makeWindow();
    EXPECT_EQ(next->size(), QSize(qRound(9000 * dpi / 1440), qRound(6000 * dpi / 1440)));
    EXPECT_EQ(next->pos(), QPoint(qRound(3000 * dpi / 1440), qRound(1500 * dpi / 1440)));
}

TEST_F(MainWindowTest, APlacementSavedOffTheScreenShowsOnIt)
{
    // A left of 90000 twips is far past any usual screen and a top of -20000 is above it. The
    // window must still land wholly inside the screen's available area.
    saveSetting("MainLeft", QStringLiteral("90000"));
    saveSetting("MainTop", QStringLiteral("-20000"));
    saveSetting("MainWidth", QStringLiteral("9000"));
    saveSetting("MainHeight", QStringLiteral("6000"));
    auto w = makeWindow();
    ASSERT_NE(w->screen(), nullptr);
    const QRect available = w->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(QRect(w->pos(), w->size()))) << w->pos().x() << "," << w->pos().y();
}

TEST_F(MainWindowTest, GarbledPlacementValuesFallBackToTheirDefaults)
{
    // Each key falls back on its own. "abc" is not a number, "1e999" overflows and an empty value
    // has nothing to read, while the valid 600 is kept. The defaults are a left of 1000 and a size
    // of 10500 x 6500 twips, so at 96 dpi the left is 1000 * 96 / 1440 = 66.67, rounded to 67.
    saveSetting("MainLeft", QStringLiteral("abc"));
    saveSetting("MainTop", QStringLiteral("600"));
    saveSetting("MainWidth", QStringLiteral("1e999"));
    saveSetting("MainHeight", QString());
    auto w = makeWindow();
    const double dpi = w->logicalDpiX();
    EXPECT_EQ(w->pos(), QPoint(qRound(1000 * dpi / 1440), qRound(600 * dpi / 1440)));
    EXPECT_EQ(w->size(), QSize(qRound(10500 * dpi / 1440), qRound(6500 * dpi / 1440)));
    // The rest of the load still ran.
    EXPECT_EQ(w->StatusBar1->Stext(), QStringLiteral("Main form of Inventory System"));
    // Bad values are dropped without any message box.
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

TEST_F(MainWindowTest, ClosingMinimisedSavesNoPlacementButStillClosesTheConnection)
{
    auto w = makeWindow();
    w->show();
    // Page 12 opens a connection here, so the close below has one to release.
    w->ChangeTab(12);
    ASSERT_TRUE(windowSession().DbConnection);
    w->showMinimized();
    // Some platforms, such as an offscreen one, may ignore the request. Without a real minimised
    // state the test has nothing to check.
    if (!w->isMinimized())
        GTEST_SKIP() << "this platform does not minimise windows";
    w->close();
    // A minimised window has no normal placement to save, so the key keeps the default of
    // setting().
    EXPECT_EQ(setting("MainLeft"), QStringLiteral("none"));
    EXPECT_FALSE(windowSession().DbConnection);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inventory System"));
    EXPECT_EQ(fakeExit().codes, QList<int>{0});
}

TEST_F(MainWindowTest, TheStatusLineSaysSoWhileAFileFoundDamagedIsOpen)
{
    auto w = makeWindow();
    auto* message = w->StatusBar1->findChild<QLabel*>(QStringLiteral("Label1"));
    // The first connect and close leave a clean file. The damage comes after, so only the check
    // made on the next connect can find it.
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    windowSession().DbConnection.reset();
    // Damaged after its clean close: checked again beside the work.
    DamagedFile::damageTable(sdb.params.file, "Customer");
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    // The connect itself still succeeds, and the failing check is read from the connection. The
    // status label is updated only once pending events run.
    EXPECT_FALSE(windowSession().DbConnection->waitForCheck());
    QCoreApplication::processEvents();
    EXPECT_EQ(message->text(), QStringLiteral("The database file is damaged: nothing can be saved to it."));
    // The damage notice goes to the Label1 panel only. The status text kept by StatusBar1 is
    // unchanged, and the panel shows that text again once the connection is gone.
    EXPECT_EQ(w->StatusBar1->Stext(), QStringLiteral("Main form of Inventory System"));
    windowSession().DbConnection.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(message->text(), QStringLiteral("Main form of Inventory System"));
}

// A file this program may not write: the status line leads with the
// file's name and what it means, which the panel shows whole at 1024 and
// 1280 pixels; the whole notice, long path and all, is in the panel's
// tooltip and its description for a screen reader.
TEST_F(MainWindowTest, TheReadOnlyNoticeNamesTheFileFirstAndCarriesItsWholeText)
{
    auto w = makeWindow();
    auto* message = w->StatusBar1->findChild<QLabel*>(QStringLiteral("Label1"));
    // Its first connect makes the views: from then on it is current.
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession())) << fakeMessages().texts().join("|").toStdString();
    windowSession().DbConnection.reset();
    const QString file = sdb.params.file;
    // Stops writes to the database's folder for as long as it lives. If writes still get through,
    // for example for an administrator, a read-only open cannot be forced.
    const Unwritable locked(QFileInfo(file).absolutePath());
    if (!locked.holds())
        GTEST_SKIP() << "nothing here stops this user writing " << file.toStdString();
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession())) << fakeMessages().texts().join("|").toStdString();
    ASSERT_TRUE(windowSession().DbConnection->readOnly());
    QCoreApplication::processEvents();
    const QString notice = FileCheckNotices::instance().text();
    // The panel must begin with the file's short name, not with the long path the full notice
    // carries.
    const QString lead = QFileInfo(file).fileName() + QStringLiteral(" is open read-only, nothing can be saved");
    ASSERT_TRUE(notice.contains(file)) << notice.toStdString();
    w->show();
    for (const int width : {1024, 1280}) {
        SCOPED_TRACE(width);
        w->resize(width, 768);
        QCoreApplication::processEvents();
        EXPECT_TRUE(message->text().startsWith(lead)) << message->text().toStdString();
        // The lead alone must fit the panel's width, so it shows uncut at both window widths.
        EXPECT_LE(message->fontMetrics().horizontalAdvance(lead), message->width());
        EXPECT_EQ(message->toolTip(), notice);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(message);
        ASSERT_TRUE(spoken);
        EXPECT_EQ(spoken->text(QAccessible::Description), notice);
    }
    windowSession().DbConnection.reset();
    QCoreApplication::processEvents();
    // With the connection gone the tooltip returns to the ordinary status text.
    EXPECT_EQ(message->toolTip(), QStringLiteral("Main form of Inventory System"));
}

TEST_F(MainWindowTest, LoadAppliesEditionAndHidePayment)
{
    struct Case {
        bool accessEdition;
        const char* hidePayment;
        bool paymentsHidden;
    };
    // Only a HidePayment value of exactly "1" hides the payment buttons. "0", an empty value and
    // "2" all leave them shown, whatever the edition.
    for (const Case c : {Case{true, "1", true}, Case{false, "0", false}, Case{true, "", false}, Case{false, "2", false}}) {
        appState().IsAccessEdition = c.accessEdition;
        WriteINI(appState().iniPath(), QStringLiteral("InventoryMain"), QStringLiteral("HidePayment"),
                 QLatin1String(c.hidePayment));
        auto w = makeWindow();
        for (const char* b : {"cmdPayment", "cmdPaymentVen", "cmdNewPayment", "cmdNewPay"})
            EXPECT_EQ(w->button(QLatin1String(b))->isHidden(), c.paymentsHidden) << b << " " << c.hidePayment;
        // These server-only menu items are visible only outside the file edition.
        for (const char* m : {"mnuBackupSQL", "mnuNewSQL", "mnuRestoreSQL", "mnuSecurity", "mnuSQL7"})
            EXPECT_EQ(w->menuItem(QLatin1String(m))->isVisible(), !c.accessEdition) << m;
        // The help file and the back colour each follow the edition: teal for the file edition,
        // olive for the server edition.
        EXPECT_EQ(w->helpFile(), data.file(c.accessEdition ? "Vosko.hlp" : "Pandro.hlp"));
        EXPECT_EQ(w->backColor(), c.accessEdition ? QColor(0, 128, 128) : QColor(128, 128, 0));
        EXPECT_EQ(w->windowTitle(), appState().AppTitle);
        EXPECT_EQ(w->currentTab(), 0);
        EXPECT_FALSE(windowSession().DbConnection) << "the load opens no connection";
    }
}

// One tab's expectations: which window kind it hosts, its regim, the suffix added to the title and
// its status text.
struct TabCase {
    int tab;
    const char* window;
    const char* regim;
    const char* caption;
    const char* status;
};
// Lets gtest name each case by its tab number rather than by the raw bytes of the struct.
void PrintTo(const TabCase& c, std::ostream* os) { *os << "tab " << c.tab; }

class TabTest : public MainWindowTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabTest, EachTabHostsExactlyOnePageOfItsKind)
{
    const TabCase& c = GetParam();
    auto w = makeWindow();
    // Start from another page, so the switch also closes one.
    w->ChangeTab(c.tab == 4 ? 3 : 4);
    w->ChangeTab(c.tab);
    // Exactly one recording page may exist, so the page shown before was destroyed and not just
    // hidden.
    const auto pages = w->findChildren<RecordingPage*>();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(w->hostedPage(), pages[0]);
    EXPECT_EQ(pages[0]->objectName(), QLatin1String(c.window));
    EXPECT_EQ(pages[0]->regim(), QLatin1String(c.regim));
    // An empty regim, as on tabs 11 and 1, matches any text. Those cases check only the other
    // fields.
    EXPECT_TRUE(pages[0]->text().contains(QLatin1String(c.regim)));
    EXPECT_EQ(w->windowTitle(), appState().AppTitle + QLatin1String(c.caption));
    EXPECT_EQ(w->StatusBar1->Stext(), QLatin1String(c.status));
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("Picture1"))->isHidden());
    EXPECT_EQ(w->currentTab(), c.tab);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TabTest,
    ::testing::Values(TabCase{2, "CustomerList1", "Vendor", ": List of Vendors", "View list of Vendors"},
                      TabCase{3, "InvoiceList1", "POrder", ": List of Purchase Orders", "View list of Purchase Orders"},
                      TabCase{4, "InvoiceList1", "Receiver", ": List of Receivers", "View list of Receivers"},
                      TabCase{5, "InvoiceList1", "PaymentVen", ": List of Vendor Payments", "View list of Vendor Payments"},
                      TabCase{6, "CustomerList1", "Customer", ": List of Customers", "View list of Customers"},
                      TabCase{7, "InvoiceList1", "Order", ": List of Sale Orders", "View list of Sale Orders"},
                      TabCase{8, "InvoiceList1", "Invoice", ": List of Invoices", "View list of Invoices"},
                      TabCase{9, "InvoiceList1", "Payment", ": List of Payments", "View list of Payments"},
                      TabCase{10, "CustomerList1", "Product", ": List of Products", "View list of Products"},
                      TabCase{11, "ReportListDin", "", ": Report Wizard", "Report Wizard"},
                      TabCase{1, "Company", "", ": Your Company", "Edit information of your company "}));

TEST_F(MainWindowTest, TheMainPageHostsNothingAndShowsTheNewBar)
{
    auto w = makeWindow();
    w->ChangeTab(7);
    // The main-form command goes to tab 12, the main page, which hosts no page and shows the
    // Picture1 bar.
    w->cmdMainForm_Click();
    EXPECT_EQ(w->currentTab(), 12);
    EXPECT_TRUE(w->findChildren<RecordingPage*>().isEmpty());
    EXPECT_EQ(w->hostedPage(), nullptr);
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("Picture1"))->isHidden());
    EXPECT_EQ(w->windowTitle(), appState().AppTitle);
    // The page's status text stays.
    EXPECT_EQ(w->StatusBar1->Stext(), QStringLiteral("View list of Sale Orders"));
}

TEST_F(MainWindowTest, ChoosingTheCurrentTabChangesNothing)
{
    auto w = makeWindow();
    // Asking for the tab already shown returns early, so the same page object stays and no second
    // one is made.
    w->ChangeTab(6);
    QWidget* page = w->hostedPage();
    w->ChangeTab(6);
    EXPECT_EQ(w->hostedPage(), page);
    EXPECT_EQ(w->findChildren<RecordingPage*>().size(), 1);
}

TEST_F(MainWindowTest, EachKindOfPageComesFromItsInstalledFactory)
{
    QStringList made;
    // Records which document list was asked for, as regim/pbCustomer, and makes a plain widget in
    // place of the recording page.
    MainPages::setFactory(MainPages::Kind::DocumentList, [&](const MainPages::Page& p, QWidget* parent) {
        made << p.regim + QLatin1Char('/') + QString::number(p.pbCustomer);
        auto* page = new QWidget(parent);
        page->setObjectName(QStringLiteral("DocList"));
        return page;
    });
    auto w = makeWindow();
    w->ChangeTab(8);
    w->ChangeTab(9);
    w->ChangeTab(2);
    MainPages::setFactory(MainPages::Kind::DocumentList, nullptr);
    // Invoices ask with pbCustomer 0 and payments with -1. Tab 2 is a customer-list kind, so it is
    // not recorded here.
    EXPECT_EQ(made, (QStringList{QStringLiteral("Invoice/0"), QStringLiteral("Payment/-1")}));
    EXPECT_EQ(w->findChildren<RecordingPage*>().size(), 1);
    // The last document-list page was closed when tab 2 replaced it.
    EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("DocList")), nullptr);
}

TEST_F(MainWindowTest, APageNobodyInstalledIsReportedAndTheMainPageStays)
{
    MainPages::setFactory(MainPages::Kind::Report, nullptr);
    QStringList missing;
    // The previous handler is kept so it can be put back. It is restored before the checks run, so
    // the lambda, which captures a local list, is never left installed once the test returns.
    const WindowRegistry::MissingHandler before =
        WindowRegistry::setMissingHandler([&](const char* request) { missing << QString::fromLatin1(request); });
    auto w = makeWindow();
    w->ChangeTab(6);
    // With no Report factory, the request is reported by its class and window name. The window
    // then falls back to the main tab after closing page 6.
    w->ChangeTab(11);
    WindowRegistry::setMissingHandler(before);
    EXPECT_EQ(missing, QStringList{QStringLiteral("MainPages ReportListDin")});
    EXPECT_EQ(w->currentTab(), MainPages::MainTab);
    EXPECT_EQ(w->hostedPage(), nullptr);
    EXPECT_TRUE(w->findChildren<RecordingPage*>().isEmpty());
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("Picture1"))->isHidden());
    EXPECT_EQ(w->windowTitle(), appState().AppTitle);
}

TEST_F(MainWindowTest, LeavingTheCompanyPageClosesTheConnectionAndTheNextPageOpensAFreshOne)
{
    auto w = makeWindow();
    w->ChangeTab(1);
    ASSERT_TRUE(windowSession().DbConnection);
    // A temporary table lives only as long as its connection.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TABLE marker (x INTEGER)")));
    w->ChangeTab(2);
    ASSERT_TRUE(windowSession().DbConnection);
    // The exec fails because the fresh connection never had the marker table.
    EXPECT_FALSE(db().exec(QStringLiteral("SELECT x FROM marker")));
    EXPECT_EQ(w->findChildren<RecordingPage*>().size(), 1);
    EXPECT_EQ(w->hostedPage()->objectName(), QStringLiteral("CustomerList1"));

    // Leaving another page keeps the connection.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TABLE marker (x INTEGER)")));
    w->ChangeTab(3);
    // From page 2 to page 3 the marker is still there, so the same connection was kept.
    EXPECT_TRUE(db().exec(QStringLiteral("SELECT x FROM marker")));
}

TEST_F(MainWindowTest, LeavingTheCompanyPageAsksForTheLoginAgain)
{
    // With an admin set, opening a connection runs the login dialog as a modal. Each queued
    // handler types boss and pw into one run.
    sdb.setAdmin(QStringLiteral("boss"), SecurityDb::digest(QStringLiteral("pw")));
    auto w = makeWindow();
    const auto login = typeLogin(QStringLiteral("boss"), QStringLiteral("pw"));
    fakeModal().handlers.push_back(login);
    fakeModal().handlers.push_back(login);
    w->ChangeTab(1);
    w->ChangeTab(12);
    w->ChangeTab(6);
    // Two runs: the login for page 1's connection and the login again for page 6's new connection,
    // since leaving the company page closed the first one.
    EXPECT_EQ(fakeModal().ran.size(), 2);
    EXPECT_EQ(w->currentTab(), 6);
}

TEST_F(MainWindowTest, AFailedConnectionClosesThePreviousPageAndTheNextClickHostsThePage)
{
    auto w = makeWindow();
    w->ChangeTab(6);
    windowSession().DbConnection.reset();
    const DbParams good = windowSession().ConnectionString;
    // Points the next connect at a file in a folder that does not exist, after dropping the open
    // connection so tab 7 has to connect again.
    windowSession().ConnectionString.file = sdb.dir.filePath(QStringLiteral("missing/none.sqlite"));
    w->ChangeTab(7);
    // The failed connect leaves no page hosted: page 6 is closed, the tab falls back to the main
    // one, and the user gets a message.
    EXPECT_EQ(w->currentTab(), MainPages::MainTab);
    EXPECT_EQ(w->hostedPage(), nullptr);
    EXPECT_TRUE(w->findChildren<RecordingPage*>().isEmpty());
    EXPECT_TRUE(fakeMessages().texts().contains(QStringLiteral("Not connect with Database")));

    // The database is back: the same button now shows its page.
    windowSession().ConnectionString = good;
    // Since the current tab was reset to the main tab, asking for 7 again is not skipped as a
    // repeat. It connects and hosts the page.
    w->ChangeTab(7);
    EXPECT_EQ(w->currentTab(), 7);
    ASSERT_NE(w->hostedPage(), nullptr);
    EXPECT_EQ(w->findChildren<RecordingPage*>().size(), 1);
}

TEST_F(MainWindowTest, MenusFollowTheCurrentPage)
{
    auto w = makeWindow();
    auto visible = [&](const char* item) { return w->menuItem(QLatin1String(item))->isVisible(); };
    auto text = [&](const char* item) { return w->menuItem(QLatin1String(item))->text(); };
    auto green = [&](const char* b) {
        // A page's command button is marked pure green while its page is current.
        return w->button(QLatin1String(b))->palette().color(QPalette::Button) == QColor(0, 255, 0);
    };

    EXPECT_FALSE(visible("mnuInvoice"));
    w->ChangeTab(3);
    EXPECT_TRUE(visible("mnuInvoice"));
    // On tab 3 the shared document-list items take purchase-order captions, and mnuBySumBuying is
    // reused as a group sort.
    EXPECT_EQ(text("mnuInvoice"), QStringLiteral("Purchase Orders"));
    EXPECT_EQ(text("mnuPrintInv"), QStringLiteral("Print Orders"));
    EXPECT_EQ(text("mnuViewInv"), QStringLiteral("View Order"));
    EXPECT_TRUE(visible("mnuBySumBuying"));
    EXPECT_EQ(text("mnuBySumBuying"), QStringLiteral("By &Group"));
    EXPECT_FALSE(visible("mnuExport"));
    EXPECT_TRUE(green("cmdOrder"));

    w->ChangeTab(5);
    EXPECT_EQ(text("mnuPrintInv"), QStringLiteral("Print Payments"));
    EXPECT_EQ(text("mnuViewInv"), QStringLiteral("View Payment"));
    EXPECT_EQ(text("mnuBySold"), QStringLiteral("By Date Pa&id"));
    EXPECT_FALSE(green("cmdOrder"));
    EXPECT_TRUE(green("cmdPaymentVen"));

    w->ChangeTab(10);
    // The product page shows the extra sort items and export and import. It restores their own
    // captions after the reuse on other pages.
    EXPECT_EQ(text("mnuInvoice"), QStringLiteral("&Products"));
    EXPECT_EQ(text("mnuCustList"), QStringLiteral("Last Sale"));
    EXPECT_FALSE(visible("mnuViewInv"));
    for (const char* item : {"mnuBar12", "mnuExport", "mnuImport", "mnuBySold", "mnuBySumBuying", "mnuBySumSale", "mnuByGroup2"})
        EXPECT_TRUE(visible(item)) << item;
    EXPECT_EQ(text("mnuBySold"), QStringLiteral("By &Sold"));
    EXPECT_EQ(text("mnuBySumBuying"), QStringLiteral("By Sum buyin&g"));
    EXPECT_EQ(text("mnuByGroup"), QStringLiteral("By List &Price"));

    w->ChangeTab(8);
    EXPECT_FALSE(visible("mnuBySold"));
    EXPECT_FALSE(visible("mnuExport"));
    EXPECT_EQ(text("mnuByGroup"), QStringLiteral("By &Group"));
    EXPECT_EQ(text("mnuByCustomer"), QStringLiteral("By &Customer"));

    w->ChangeTab(11);
    // The report page swaps the list menus for Report and Fonts. The main page hides all four.
    EXPECT_TRUE(visible("mnuReport"));
    EXPECT_TRUE(visible("mnuFonts"));
    EXPECT_FALSE(visible("mnuInvoice"));
    EXPECT_FALSE(visible("mnuSortingN"));

    w->ChangeTab(12);
    for (const char* item : {"mnuInvoice", "mnuSortingN", "mnuReport", "mnuFonts"})
        EXPECT_FALSE(visible(item)) << item;
    EXPECT_TRUE(green("cmdMainForm"));
}

// A page's menus show its own captions whichever page was shown before it.
TEST_F(MainWindowTest, NoPageShowsCaptionsLeftFromThePageBefore)
{
    auto w = makeWindow();
    // Every item a user can reach in the bar: shown, in a menu that shows.
    const std::function<void(const QList<QAction*>&, QStringList&)> read = [&](const QList<QAction*>& actions,
                                                                               QStringList& out) {
        for (const QAction* a : actions) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            out << a->objectName() + QLatin1Char('=') + a->text();
            if (a->menu())
                read(a->menu()->actions(), out);
        }
    };
    const auto shown = [&] {
        QStringList out;
        read(w->findChild<QMenuBar*>()->actions(), out);
        // Sorted so only the set of entries is compared, not their order in the menus.
        out.sort();
        return out;
    };
    for (int page = 2; page <= 11; ++page) {
        std::optional<QStringList> first;
        // For each page, the menus reached after coming from tab 2 are the baseline. Reaching the
        // page from tabs 3 to 12 must show the same entries, with nothing extra and nothing
        // missing. When before equals page the second switch is skipped, and the comparison still
        // holds.
        for (int before = 2; before <= 12; ++before) {
            w->ChangeTab(before);
            w->ChangeTab(page);
            const QStringList now = shown();
            if (!first) {
                first = now;
                continue;
            }
            QStringList differ;
            for (const QString& item : now)
                if (!first->contains(item))
                    differ << item;
            for (const QString& item : *first)
                if (!now.contains(item))
                    differ << QStringLiteral("not ") + item;
            EXPECT_TRUE(differ.isEmpty()) << "page " << page << " after page " << before << ": "
                                          << differ.join(QStringLiteral(", ")).toStdString();
        }
    }
}

// A user tells the commands apart by their pictures: no two share one, and
// all are drawn at one size.
TEST_F(MainWindowTest, EveryToolbarCommandHasItsOwnIconAtOneSize)
{
    auto w = makeWindow();
    // The icons come from the icon theme, so this check depends on that theme being present.
    REQUIRE_UNDER_CI(!QIcon::fromTheme(QStringLiteral("x-office-spreadsheet")).isNull(),
                     QStringLiteral("Adwaita icon theme"));
    const QStringList commands{"cmdCompany", "cmdVendor",   "cmdOrder",   "cmdReceivers", "cmdPaymentVen",
                               "cmdCustomer", "cmdSaleOrder", "cmdInvoice", "cmdPayment",   "cmdProduct",
                               "cmdReports",  "cmdMainForm",  "cmdExit"};
    QSet<QString> pictures;
    for (const QString& name : commands) {
        SCOPED_TRACE(name.toStdString());
        auto* button = qobject_cast<QToolButton*>(w->button(name));
        ASSERT_TRUE(button);
        const QIcon icon = button->icon();
        ASSERT_FALSE(icon.isNull());
        EXPECT_FALSE(icon.name().isEmpty()) << "a picture of the icon theme";
        EXPECT_EQ(button->iconSize(), QSize(24, 24));
        // The icon must really be drawn at 24 x 24, not at a smaller size it happens to have.
        EXPECT_EQ(icon.actualSize(button->iconSize()), QSize(24, 24));
        const QImage image = icon.pixmap(button->iconSize()).toImage();
        // The raw pixel bytes, base64 encoded, key the set. Two buttons drawn identically collapse
        // into one entry, so the count check below finds any shared picture.
        pictures.insert(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(image.constBits()),
                                                       image.sizeInBytes()).toBase64()));
    }
    EXPECT_EQ(pictures.size(), commands.size());
}

// The support address and the home page read well on both page colours.
TEST_F(MainWindowTest, LinksOnTheMainPageAreReadableInBothEditions)
{
    for (const bool access : {true, false}) {
        SCOPED_TRACE(access ? "file edition" : "server edition");
        appState().IsAccessEdition = access;
        auto w = makeWindow();
        w->resize(900, 520);
        w->show();
        for (const char* name : {"Label2", "Label3"}) {
            auto* label = w->findChild<QLabel*>(QLatin1String(name));
            ASSERT_TRUE(label) << name;
            EXPECT_TRUE(label->text().contains(QStringLiteral("href="))) << name;
            // The strokes of the letters as drawn, against the page.
            const QImage drawn = label->grab().toImage();
            // Starts at 1, the ratio of a colour with itself. It keeps the highest contrast of any
            // pixel against the page colour, which is the label's letter strokes.
            double best = 1;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    best = std::max(best, ColorValue::contrast(drawn.pixelColor(x, y), w->backColor()));
            // 4.5:1 is the contrast WCAG asks of body text.
            EXPECT_GE(best, 4.5) << name;
        }
    }
}

// The database commands name what the program uses: an SQLite file or a
// PostgreSQL server, never the products of another system.
TEST_F(MainWindowTest, DatabaseCommandsNameAnSqliteFileOrAPostgresqlServer)
{
    appState().IsAccessEdition = false;
    auto w = makeWindow();
    const QList<QPair<const char*, const char*>> items{
        {"mnuNewAccess", "SQLite file Product description 50 characters"},
        {"mnuNewAccess250", "SQLite file Product description 250 characters"},
        {"mnuNewSQL", "PostgreSQL server"},
        {"mnuAccess7", "SQLite file"},
        {"mnuSQL7", "PostgreSQL server"},
        {"mnuFileSaveAs", "SQLite file"},
        {"mnuBackupSQL", "PostgreSQL server"},
        {"mnuRestoreAccess", "SQLite file"},
        {"mnuRestoreSQL", "PostgreSQL server"},
    };
    for (const auto& [name, caption] : items) {
        QAction* item = w->menuItem(QLatin1String(name));
        ASSERT_TRUE(item) << name;
        // Mnemonic ampersands are removed before comparing, so a moved access key does not matter.
        EXPECT_EQ(item->text().remove(QLatin1Char('&')), QLatin1String(caption)) << name;
    }
    // No action anywhere in the window may name the other database products.
    for (QAction* item : w->findChildren<QAction*>()) {
        const QString text = item->text().remove(QLatin1Char('&'));
        EXPECT_FALSE(text.contains("MS Access") || text.contains("MS SQL") || text.contains("SQL Server"))
            << text.toStdString();
    }
}

TEST_F(MainWindowTest, ExitButtonAndMenuCloseTheWindow)
{
    for (const bool viaMenu : {false, true}) {
        // Cleared on each pass, so each way of exiting must produce exactly one exit with code 0.
        fakeExit().codes.clear();
        auto w = makeWindow();
        w->show();
        if (viaMenu)
            w->menuItem(QStringLiteral("mnuExit"))->trigger();
        else
            w->button(QStringLiteral("cmdExit"))->click();
        EXPECT_EQ(fakeExit().codes, QList<int>{0});
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(MainWindowTest, ScreenshotShowsToolbarMenusAndMainPage)
{
    auto w = makeWindow();
    w->resize(900, 520);
    w->show();
    w->ChangeTab(12);
    for (const char* item : {"mnuFile", "mnuList", "mnuNew", "mnuHelp"})
        EXPECT_TRUE(w->menuItem(QLatin1String(item))->isVisible()) << item;
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("Frame1"))->isVisible());
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("MainPage"))->isVisible());
    // Saves the main page and the sale-orders page as images in the test output folder. The grab
    // must succeed, but its pixels are not compared.
    QDir().mkpath(testOutputDir());
    const QString file = testOutputDir() + QStringLiteral("/main-window.png");
    ASSERT_TRUE(w->grab().save(file));
    w->ChangeTab(7);
    ASSERT_TRUE(w->grab().save(testOutputDir() + QStringLiteral("/main-window-sale-orders.png")));
}
