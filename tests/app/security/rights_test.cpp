/*
 * Tests that the main window shows or enables each rights-gated control according to the user who
 * logs in. SecurityDb sets up an administrator and users with chosen right columns. A typeLogin
 * handler queued on the fake modal runner answers the login that Connection::ConnectDatabase asks
 * for, and the rights are then applied to a frmMain built before the connect. kRights pairs each
 * right column with its button and menu item, and expectRights checks both against a granted list.
 * The tests reset the connection before a second login on the same window.
 */
#include "app/core/appstate.h"
#include "app/core/mainpages.h"
#include "app/db/windowsession.h"
#include "app/db/connection.h"
#include "app/security/ui/frmlogin.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/settings/inifile.h"
#include "fakes.h"
#include "recordingpage.h"
#include "securitydb.h"
#include "typelogin.h"
#include "testenv.h"
#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// What each right controls on the main window.
struct Expect {
    // Name of the right's column in the Users table, as granted to a user.
    const char* column;
    const char* button;     // nullptr: none
    const char* menuItem;
    bool menuEnables;       // the menu item is enabled, not shown, by the right
};
// The table holds 22 rights. The last two have no button, and only VendorList's menu item is gated
// through its enabled state rather than its visibility.
const Expect kRights[] = {
    {"Company", "cmdCompany", "mnuListCompany", false},
    {"CustomerList", "cmdCustomer", "mnuListCustomer", false},
    {"InvoiceList", "cmdInvoice", "mnuListInvoice", false},
    {"CustomerNew", "cmdNewCustomer", "mnuNewCustomer", false},
    {"InvoiceNew", "cmdnewInvoice", "mnuNewInvoice", false},
    {"OrderNew", "cmdNewOrder", "mnuNewOrder", false},
    {"PayNew", "cmdNewPay", "mnuNewPay", false},
    {"PaymentNew", "cmdNewPayment", "mnuNewPayment", false},
    {"POrderNew", "cmdNewPorder", "mnuNewPOrder", false},
    {"ProductNew", "cmdNewProduct", "mnuNewProduct", false},
    {"ReceiveNew", "cmdnewReceive", "mnuNewReceiver", false},
    {"VendorNew", "cmdNewVendor", "mnuNewVendor", false},
    {"POrderList", "cmdOrder", "mnuListPOrder", false},
    {"PaymentList", "cmdPayment", "mnuListPayment", false},
    {"PayList", "cmdPaymentVen", "mnuListPay", false},
    {"ProductList", "cmdProduct", "mnuListProduct", false},
    {"ReceiveList", "cmdReceivers", "mnuListReceiver", false},
    {"Report", "cmdReports", "mnuListReport", false},
    {"OrderList", "cmdSaleOrder", "mnuListOrder", false},
    {"VendorList", "cmdVendor", "mnuListVendor", true},
    {"DbBackup", nullptr, "mnuBackup", false},
    {"DbRestore", nullptr, "mnuRestore", false},
};

// Every control of every right shows exactly the granted state.
void expectRights(const frmMain& w, const QStringList& granted)
{
    // Each right is checked whether granted or not, so a control shown without its right fails
    // too.
    for (const Expect& e : kRights) {
        const bool on = granted.contains(QLatin1String(e.column));
        if (e.button) {
            QAbstractButton* b = w.button(QLatin1String(e.button));
            ASSERT_NE(b, nullptr) << e.button;
            // isHidden reads the button's own flag, so the check holds although the window is
            // never shown on screen.
            EXPECT_EQ(!b->isHidden(), on) << e.button;
        }
        QAction* a = w.menuItem(QLatin1String(e.menuItem));
        ASSERT_NE(a, nullptr) << e.menuItem;
        if (e.menuEnables) {
            EXPECT_EQ(a->isEnabled(), on) << e.menuItem;
            // The vendor list item stays visible whatever the right; only its enabled state
            // follows the grant.
            EXPECT_TRUE(a->isVisible()) << e.menuItem;
        } else {
            // (A hidden action also reads as disabled.)
            EXPECT_EQ(a->isVisible(), on) << e.menuItem;
            EXPECT_EQ(a->isEnabled(), on) << e.menuItem;
        }
    }
}

QStringList allRights()
{
    QStringList all;
    // Column names in table order, 22 in all.
    for (const Expect& e : kRights)
        all << QLatin1String(e.column);
    return all;
}
}

// Parameter of the suite. PrintTo makes gtest print the set's name in failure messages instead of
// its bytes.
struct RightSet {
    const char* what;
    QStringList granted;
};
void PrintTo(const RightSet& r, std::ostream* os) { *os << r.what; }

class RightsTest : public ::testing::TestWithParam<RightSet> {
protected:
    void SetUp() override
    {
        clearPlacement();
        // Every test starts with administrator boss, whose stored password is the digest of "pw".
        sdb.setAdmin(QStringLiteral("boss"), SecurityDb::digest(QStringLiteral("pw")));
    }
    // Drops the session connection the test's logins opened.
    void TearDown() override { windowSession().DbConnection.reset(); }
    TempDataFolder data;
    SecurityDb sdb;
};

TEST_P(RightsTest, AUserSeesExactlyTheGrantedControlsAndTheAdministratorGetsAllBack)
{
    sdb.addUser(QStringLiteral("clerk"), SecurityDb::digest(QStringLiteral("c")), GetParam().granted);
    frmMain w;
    // Points the session at the fixture's database, so ConnectDatabase logs in there.
    windowSession().ConnectionString = sdb.params;
    fakeModal().handlers.push_back(typeLogin(QStringLiteral("clerk"), QStringLiteral("c")));
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    expectRights(w, GetParam().granted);

    // Dropping the connection makes the next connect ask again. The administrator logging into the
    // same window gets every control back, so nothing of the clerk's rights remains.
    windowSession().DbConnection.reset();
    fakeModal().handlers.push_back(typeLogin(QStringLiteral("boss"), QStringLiteral("pw")));
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    expectRights(w, allRights());
}

INSTANTIATE_TEST_SUITE_P(
    Sets, RightsTest,
    ::testing::Values(RightSet{"none", {}}, RightSet{"all", allRights()},
                      RightSet{"vendor list only", {"VendorList"}},
                      RightSet{"all but the vendor list", [] {
                                   QStringList r = allRights();
                                   r.removeAll(QStringLiteral("VendorList"));
                                   return r;
                               }()},
                      RightSet{"backup and restore", {"DbBackup", "DbRestore"}},
                      RightSet{"payments", {"PayList", "PaymentList", "PayNew", "PaymentNew"}},
                      RightSet{"every other right", [] {
                                   QStringList r;
                                   for (int i = 0; i < allRights().size(); i += 2)
                                       r << allRights()[i];
                                   return r;
                               }()}));

TEST_F(RightsTest, PaymentRightsShowButtonsHiddenBySettingsButTheAdministratorKeepsThemHidden)
{
    WriteINI(appState().iniPath(), QStringLiteral("InventoryMain"), QStringLiteral("HidePayment"), QStringLiteral("1"));
    sdb.addUser(QStringLiteral("clerk"), SecurityDb::digest(QStringLiteral("c")),
                {QStringLiteral("PaymentList"), QStringLiteral("PayNew")});
    frmMain w;
    windowSession().ConnectionString = sdb.params;
    for (const char* b : {"cmdPayment", "cmdPaymentVen", "cmdNewPayment", "cmdNewPay"})
        EXPECT_TRUE(w.button(QLatin1String(b))->isHidden()) << b;

    fakeModal().handlers.push_back(typeLogin(QStringLiteral("clerk"), QStringLiteral("c")));
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    // The clerk holds PaymentList and PayNew, so cmdPayment and cmdNewPay show despite the
    // setting. cmdPaymentVen belongs to the ungranted PayList and stays hidden.
    EXPECT_FALSE(w.button(QStringLiteral("cmdPayment"))->isHidden());
    EXPECT_FALSE(w.button(QStringLiteral("cmdNewPay"))->isHidden());
    EXPECT_TRUE(w.button(QStringLiteral("cmdPaymentVen"))->isHidden());

    windowSession().DbConnection.reset();
    fakeModal().handlers.push_back(typeLogin(QStringLiteral("boss"), QStringLiteral("pw")));
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    // The administrator holds every right, yet the setting still hides all four payment buttons,
    // while ungated ones such as cmdCompany show.
    for (const char* b : {"cmdPayment", "cmdPaymentVen", "cmdNewPayment", "cmdNewPay"})
        EXPECT_TRUE(w.button(QLatin1String(b))->isHidden()) << b;
    EXPECT_FALSE(w.button(QStringLiteral("cmdCompany"))->isHidden());
}

TEST_F(RightsTest, AHiddenPageCannotBeOpenedThroughItsMenuItem)
{
    sdb.addUser(QStringLiteral("clerk"), SecurityDb::digest(QStringLiteral("c")), {QStringLiteral("CustomerList")});
    RecordingPage::installForEveryKind();
    frmMain w;
    windowSession().ConnectionString = sdb.params;
    // Only one login is queued for both menu triggers below.
    fakeModal().handlers.push_back(typeLogin(QStringLiteral("clerk"), QStringLiteral("c")));
    w.menuItem(QStringLiteral("mnuListInvoice"))->trigger();
    EXPECT_EQ(w.currentTab(), 0);
    EXPECT_EQ(w.hostedPage(), nullptr);
    w.menuItem(QStringLiteral("mnuListCustomer"))->trigger();
    EXPECT_EQ(w.currentTab(), 6);
}

// A page the clerk may not open, asked for from the company page, leaves the
// clerk on the company page with what is typed there.
TEST_F(RightsTest, AHiddenPageAskedForFromTheCompanyPageKeepsTheCompanyPage)
{
    sdb.addUser(QStringLiteral("clerk"), SecurityDb::digest(QStringLiteral("c")),
                {QStringLiteral("Company"), QStringLiteral("CustomerList")});
    RecordingPage::installForEveryKind();
    frmMain w;
    windowSession().ConnectionString = sdb.params;
    // Three logins are queued. The test never checks that all of them are used.
    for (int i = 0; i < 3; ++i)
        fakeModal().handlers.push_back(typeLogin(QStringLiteral("clerk"), QStringLiteral("c")));
    w.button(QStringLiteral("cmdCompany"))->click();
    ASSERT_EQ(w.currentTab(), MainPages::CompanyTab);
    const QWidget* companyPage = w.hostedPage();
    ASSERT_NE(companyPage, nullptr);
    w.menuItem(QStringLiteral("mnuListInvoice"))->trigger();
    EXPECT_EQ(w.currentTab(), MainPages::CompanyTab);
    EXPECT_EQ(w.hostedPage(), companyPage);
    w.button(QStringLiteral("cmdCustomer"))->click();
    EXPECT_EQ(w.currentTab(), 6);
}
