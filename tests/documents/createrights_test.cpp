#include "demomainwindow.h"
#include "app/security/userrights.h"
#include "documents/editor/documentpickers.h"
#include "documents/editor/ui/editorservices.h"
#include "lists/ui/listpage.h"
#include "lists/ui/listpicker.h"
#include <QAbstractButton>
#include <QAction>
#include <QTableView>

namespace {

// Every kind a user may create, with the page that lists it, the table its
// records go to and whether the editors choose it through a picker.
struct Kind {
    const char* kind;
    const char* page;
    const char* table;
    bool picker;
    const char* refusal;
};
const Kind kKinds[] = {
    {"Vendor", "cmdVendor", "Vendor", true, "Your user rights do not allow New Vendor."},
    {"POrder", "cmdOrder", "POrder", true, "Your user rights do not allow New Purchase Order."},
    {"Receiver", "cmdReceivers", "Receiver", true, "Your user rights do not allow New Receiver."},
    {"PaymentVen", "cmdPaymentVen", "PaymentVen", false, "Your user rights do not allow New Payment to Vendor."},
    {"Customer", "cmdCustomer", "Customer", true, "Your user rights do not allow New Customer."},
    {"Order", "cmdSaleOrder", "SOrder", true, "Your user rights do not allow New Sale Order."},
    {"Invoice", "cmdInvoice", "Invoice", true, "Your user rights do not allow New Invoice."},
    {"Payment", "cmdPayment", "Payment", false, "Your user rights do not allow New Payment."},
    {"Product", "cmdProduct", "Product", true, "Your user rights do not allow New Product."},
};

// The ways to a new record outside the main window's own New bar.
enum class Door { ListButton, ListKey, ListMenu, Picker };
const std::pair<Door, const char*> kDoors[] = {
    {Door::ListButton, "the list's New button"},
    {Door::ListKey, "F2 in the list"},
    {Door::ListMenu, "the list menu's New"},
    {Door::Picker, "the picker's New"},
};

const QStringList kListRights = {"VendorList", "POrderList", "ReceiveList", "PayList", "CustomerList",
                                 "OrderList",  "InvoiceList", "PaymentList", "ProductList"};

}

// A clerk logged in to the demonstration shop through the login window, on
// both engines; every way to a new record is tried through the real lists,
// pickers and editors.
class CreateRightsTest : public DemoEditorWindowTest {
protected:
    void SetUp() override
    {
        DemoEditorWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        main->show();
        ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    }

    // The clerk holding `granted` logs in; the administrator's password makes the login ask.
    void logInAsClerk(const QStringList& granted)
    {
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Company SET AdminName = 'boss', AdminPwd = ?"),
                              {SecurityDb::digest(QStringLiteral("pw"))}));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Users (UserName, UserPwd) VALUES ('clerk', ?)"),
                              {SecurityDb::digest(QStringLiteral("c"))}));
        grant(granted);
        windowSession().DbConnection.reset();
        fakeModal().handlers.push_back(typeLogin(QStringLiteral("clerk"), QStringLiteral("c")));
        ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
        ASSERT_FALSE(windowSession().IsAdmin);
        fakeModal().ran.clear();
    }
    // The clerk's rights from now on, as the Security window writes them.
    void grant(const QStringList& granted)
    {
        for (const QString& right : SecurityDb::rightColumns())
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Users SET %1 = ? WHERE UserName = 'clerk'").arg(right),
                                  {granted.contains(right) ? 1 : 0}));
    }

    ListPage* showList(const char* pageCommand)
    {
        main->runCommand(QString::fromLatin1(pageCommand));
        auto* page = dynamic_cast<ListPage*>(main->hostedPage());
        EXPECT_NE(page, nullptr) << pageCommand;
        return page;
    }

    // Goes through one door; an editor that opens is closed unsaved and named in `editors`.
    void knock(const Kind& k, Door door, QStringList& editors)
    {
        const auto closeEditor = [&editors](QDialog& d) {
            editors << QString::fromLatin1(d.metaObject()->className());
            return 0;
        };
        if (door == Door::Picker) {
            fakeModal().handlers.push_back([&](QDialog& d) {
                auto* picker = dynamic_cast<ListPicker*>(&d);
                EXPECT_NE(picker, nullptr) << d.metaObject()->className();
                if (!picker)
                    return 0;
                fakeModal().handlers.push_front(closeEditor);
                picker->pane().button(QStringLiteral("cmdNew"))->click();
                return 0;
            });
            const QString kind = QString::fromLatin1(k.kind);
            const bool card = kind == QLatin1String("Customer") || kind == QLatin1String("Vendor")
                || kind == QLatin1String("Product");
            card ? EditorServices::get().pickCardAt(kind, -1, PickerPlace{})
                 : EditorServices::get().pickDocumentAt(kind, -1, PickerPlace{});
        } else {
            ListPage* page = showList(k.page);
            if (!page)
                return;
            fakeModal().handlers.push_back(closeEditor);
            switch (door) {
            case Door::ListButton:
                QTest::mouseClick(page->button(QStringLiteral("cmdNew")), Qt::LeftButton);
                break;
            case Door::ListKey:
                QTest::keyClick(page->grid(), Qt::Key_F2);
                break;
            case Door::ListMenu:
                main->menuItem(QStringLiteral("mnuNewInv"))->trigger();
                break;
            case Door::Picker:
                break;
            }
        }
        // A handler left over: no editor opened behind that door.
        fakeModal().handlers.clear();
    }

    qint64 rows(const char* table) { return one(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong(); }
};

// The clerk of the Customers and Invoices lists: the main window hides its
// New Invoice button, and the Invoices list's New, F2 and the list menu's
// New say why nothing opens; nothing is saved.
TEST_P(CreateRightsTest, TheInvoicesListMakesNoInvoiceForAClerkWithoutTheRight)
{
    logInAsClerk({QStringLiteral("CustomerList"), QStringLiteral("InvoiceList")});
    EXPECT_TRUE(main->button(QStringLiteral("cmdnewInvoice"))->isHidden());
    const Kind& invoice = kKinds[6];
    const qint64 before = rows("Invoice");
    for (const Door door : {Door::ListButton, Door::ListKey, Door::ListMenu}) {
        SCOPED_TRACE(static_cast<int>(door));
        fakeMessages().shown.clear();
        QStringList editors;
        knock(invoice, door, editors);
        EXPECT_EQ(editors, QStringList());
        EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("Your user rights do not allow New Invoice.")});
        EXPECT_EQ(rows("Invoice"), before);
    }
}

// Every kind behind every door it has: refused with the kind's message while
// the clerk lacks its New right, the editor opened once the right is given.
TEST_P(CreateRightsTest, EveryDoorToANewRecordAsksTheKindsNewRight)
{
    logInAsClerk(kListRights);
    for (const Kind& k : kKinds) {
        const QString newRight = UserRights::newRightOf(QString::fromLatin1(k.kind))->column;
        for (const auto& [door, doorName] : kDoors) {
            if (door == Door::Picker && !k.picker)
                continue;
            SCOPED_TRACE(std::string(k.kind) + " through " + doorName);
            grant(kListRights);
            const qint64 before = rows(k.table);
            fakeMessages().shown.clear();
            QStringList editors;
            knock(k, door, editors);
            EXPECT_EQ(editors, QStringList());
            EXPECT_EQ(fakeMessages().texts(), QStringList{QString::fromLatin1(k.refusal)});
            EXPECT_EQ(rows(k.table), before);

            grant(kListRights + QStringList{newRight});
            fakeMessages().shown.clear();
            knock(k, door, editors);
            EXPECT_EQ(editors.size(), 1) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(fakeMessages().texts().contains(QString::fromLatin1(k.refusal)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CreateRightsTest, ::testing::Values(DbEngine::Sqlite, DbEngine::Postgres), engineName);
