/*
 * Checks the menus of the document editor windows against their push buttons. The first test opens
 * each editor through the demo main window's New command. Inside a fake modal handler it compares
 * the menu bar's titles and item captions with a table, then triggers each item, expecting either
 * a click on the button named by the item's command or a help message. The second test seeds
 * documents in saved, paid, closed and linked states and creates each window through
 * WindowRegistry. It checks every item's enabled and visible state against its button, then checks
 * that only enabled items click. Button click handlers are disconnected first, so a spy counts
 * clicks without the window acting on them.
 */
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/dialogs/ui/menutable.h"
#include "demomainwindow.h"
#include "documents/editor/ui/editorwindowconfig.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <algorithm>

namespace {

// Every editor window's menus as a user finds them, by caption: each item is
// there once, in its place, and runs its command — it clicks the window's
// button of that command while the button is enabled, or shows help.
class EditorMenusTest : public DemoEditorWindowTest {};

// One row of the table per editor window: the command that opens it, and what its three menus must
// read.
struct Menus {
    const char* command;                   // the main window's New command that opens the editor
    QList<QStringList> items;              // File, Edit and Help, each item's caption in order
    QStringList disabled;                  // the items greyed on a new document
};

// The menu bar must carry exactly these titles, in this order.
const QStringList kMenuTitles = {"&File", "&Edit", "&Help"};

// Captions are compared with text() exactly, accelerator ampersands and spaces included, so each
// entry must match its window's menu character for character. Every editor disables only Save on a
// new document.
const Menus kEditors[] = {
    {"cmdnewInvoice",
     {{"&Save", " &Page Options", "Pre&view", "P&rint", "E&mail", "&Close"},
      {"&Customer List", "&New Item", "&Product List", "&Find Item", "&Delete Item", "Corresponding Sale &Order",
       "Pa&yment under the Invoice"},
      {"&Overview"}},
     {"&Save"}},
    {"cmdNewOrder",
     {{"&Save", " &Page Options", "Pre&view", "P&rint", "E&mail", "&Close"},
      {"&Customer List", "&New Item", "&Product List", "&Find Item", "&Delete Item", "Corresponding Sale &Order",
       "Pa&yment under the Invoice"},
      {"&Overview"}},
     {"&Save"}},
    {"cmdNewPorder",
     {{"&Save", "Page &Options", "Pre&view", "&Print", "E&mail", "&Close"},
      {"&Vendor List", "&New Item", "&Product List", "&Find Item", "&Delete Item", "Pa&yment under the POrder"},
      {"&Ovreview"}},
     {"&Save"}},
    {"cmdnewReceive",
     {{"&Save", "&Page Options", "Previe&w", "P&rint", "E&mail", "&Close"},
      {"Vendor List", "&New Item", "&Product List", "&Find Item", "&Delete Item", "Pa&yment under the Received"},
      {"Overview"}},
     {"&Save"}},
    {"cmdNewPayment",
     {{"&Save", "&Page Options", "Pre&view", "P&rint", "E&mail", "&Close"},
      {"&Customer List", "&New Item", "&Invoice List", "&Order List", "&Delete"},
      {"&Overview"}},
     {"&Save"}},
    {"cmdNewPay",
     {{"&Save", "&Page Options", "Pre&view", "P&rint", "E&mail", "&Close"},
      {"&Customer List", "&New Item", "&Invoice List", "&Order List", "&Delete"},
      {"&Overview"}},
     {"&Save"}},
};

// Returns every action in the menu with that exact text, so a caption used twice comes back as a
// list of two.
QList<QAction*> byCaption(QMenu& menu, const QString& caption)
{
    QList<QAction*> found;
    for (QAction* a : menu.actions())
        if (a->text() == caption)
            found << a;
    return found;
}

TEST_P(EditorMenusTest, EveryItemIsFoundByItsCaptionAndRunsItsCommand)
{
    for (const Menus& editor : kEditors) {
        SCOPED_TRACE(editor.command);
        bool ran = false;
        // The editor opens modally. This handler receives the dialog, checks it, and returns
        // Rejected so runCommand can move on to the next editor; ran proves the handler was
        // reached.
        fakeModal().handlers.push_back([&](QDialog& d) {
            ran = true;
            auto* bar = d.findChild<QMenuBar*>();
            EXPECT_NE(bar, nullptr);
            if (!bar)
                return int(QDialog::Rejected);
            QStringList titles;
            for (QAction* m : bar->actions())
                titles << m->text();
            EXPECT_EQ(titles, kMenuTitles);
            QStringList notClicked, disabled;
            // Bounded by both counts, so a menu bar with a different number of menus fails on the
            // titles check above instead of indexing past the table.
            for (int m = 0; m < bar->actions().size() && m < editor.items.size(); ++m) {
                QMenu* menu = bar->actions()[m]->menu();
                QStringList captions;
                for (QAction* a : menu->actions())
                    captions << a->text();
                EXPECT_EQ(captions, editor.items[m]);
                for (const QString& caption : editor.items[m]) {
                    SCOPED_TRACE(caption.toStdString());
                    const QList<QAction*> found = byCaption(*menu, caption);
                    // Each caption must name exactly one action; otherwise the rest of that item's
                    // checks are skipped.
                    EXPECT_EQ(found.size(), 1);
                    if (found.size() != 1)
                        continue;
                    QAction* item = found.first();
                    if (!item->isEnabled())
                        disabled << caption;
                    // Every item must carry an object name. Its command, read through MenuTable,
                    // is the object name of the button it clicks.
                    EXPECT_FALSE(item->objectName().isEmpty());
                    const QString command = MenuTable::commandOf(*item);
                    // The help item has no button; triggering it must add exactly one shown
                    // message.
                    if (command == EditorWindowConfig::HelpCommand) {
                        const qsizetype before = fakeMessages().shown.size();
                        item->trigger();
                        EXPECT_EQ(fakeMessages().shown.size(), before + 1);
                        continue;
                    }
                    auto* button = d.findChild<QPushButton*>(command);
                    EXPECT_NE(button, nullptr) << command.toStdString();
                    if (!button)
                        continue;
                    // The button's own command is the windows' tests' matter: here only that the item reaches it.
                    QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
                    QSignalSpy clicked(button, &QAbstractButton::clicked);
                    item->trigger();
                    // A click is expected only while the button is enabled, and the item's own
                    // enabled state must follow the button.
                    EXPECT_EQ(clicked.size(), button->isEnabled() ? 1 : 0);
                    // An item offers what its button offers.
                    EXPECT_EQ(item->isEnabled(), button->isEnabled());
                    if (clicked.isEmpty())
                        notClicked << caption;
                }
            }
            // A new document waits for no save: only Save is refused.
            EXPECT_EQ(notClicked, QStringList{QStringLiteral("&Save")});
            EXPECT_EQ(disabled, editor.disabled);
            return int(QDialog::Rejected);
        });
        // runCommand opens the editor; the handler above runs during its modal call.
        ASSERT_TRUE(main->runCommand(QString::fromLatin1(editor.command)));
        EXPECT_TRUE(ran);
    }
}

// Every editor in the states a document goes through: new, changed, saved,
// paid and closed (a sale order invoiced, a purchase order received). In each, every menu item is
// enabled and shown as the button it clicks, and a disabled item runs
// nothing; the items a state disables are named.
class EditorMenuStatesTest : public DemoEditorWindowTest {
protected:
    // Returns the key of the row whose number column equals number. Table and column names are
    // spliced in with arg because only values can be bound; the number itself is bound.
    qint32 key(const char* table, const char* keyColumn, const char* numberColumn, const char* number)
    {
        return one(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(QLatin1String(keyColumn), QLatin1String(table), QLatin1String(numberColumn)),
                   {QString::fromLatin1(number)})
            .toInt();
    }
    // Runs a statement with bound values on the test database.
    bool exec(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds); }
};

TEST_P(EditorMenuStatesTest, EveryItemIsOfferedAsItsButtonInEveryState)
{
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    // The documents the states need, beside the demo's paid invoice 1, its
    // received order 1 and its receiving list 1 of that order, and payment 1.
    const qint32 customer = one(QStringLiteral("SELECT CustomerKey FROM Customer WHERE CustomNomer = '02'")).toInt();
    const qint32 vendor = one(QStringLiteral("SELECT VendorKey FROM Vendor WHERE VendorNomer = '01'")).toInt();
    ASSERT_GT(customer, 0);
    ASSERT_GT(vendor, 0);
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, Total) VALUES ('7', ?, 5)"), {customer}));
    for (const char* number : {"7", "8", "9"})
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO SOrder (InvNomer, Customer, Total) VALUES (?, ?, 5)"),
                         {QString::fromLatin1(number), customer}));
    const qint32 sold = key("SOrder", "InvKey", "InvNomer", "8");
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, OrdKey, Total) VALUES ('8', ?, ?, 5)"), {customer, sold}));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount) "
                                    "VALUES ('1', 'Order', ?, '9', 2)"),
                     {key("SOrder", "InvKey", "InvNomer", "9")}));
    for (const char* number : {"7", "8"})
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO POrder (POrdNomer, Vendor, Total) VALUES (?, ?, 5)"),
                         {QString::fromLatin1(number), vendor}));
    for (const char* number : {"7", "8"})
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO Receiver (ReceiverNomer, Vendor, Total) VALUES (?, ?, 5)"),
                         {QString::fromLatin1(number), vendor}));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO PaymentVen (PaymentNomer, Customer, Total, PaidAmount) VALUES ('1', ?, 2, 2)"),
                     {vendor}));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount) "
                                    "VALUES ('1', 'POrder', ?, '8', 2), ('1', 'Receive', ?, '8', 2)"),
                     {key("POrder", "POrdKey", "POrdNomer", "8"), key("Receiver", "ReceiverKey", "ReceiverNomer", "8")}));

    // A new document, or a saved one with nothing changed, disables only Save.
    const QStringList unsaved = {QStringLiteral("mnuSave")};
    struct Case {
        const char* kind;
        const char* state;
        qint32 key;           // -1: a new document
        bool typed;           // a character typed into the number box: changes wait for the save
        QStringList disabled; // the items the state disables
    };
    // After a change the outputs wait for the save. The invoice, sale order and receiving list
    // also disable their payment item, while the purchase order and payments do not.
    const QStringList outputs = {QStringLiteral("mnuPreview"), QStringLiteral("mnuPrint"), QStringLiteral("mnuEmail")};
    const QStringList withPayment = outputs + QStringList{QStringLiteral("mnuPayment")};
    // Paid or closed documents also refuse their party list, and a saved payment refuses its
    // customer item. Receiving list 1 belongs to the demo's order, yet only Save is disabled
    // there.
    const Case cases[] = {
        {"Invoice", "new", -1, false, unsaved},
        {"Invoice", "changed", -1, true, withPayment},
        {"Invoice", "saved", key("Invoice", "InvKey", "InvNomer", "7"), false, unsaved},
        {"Invoice", "paid", key("Invoice", "InvKey", "InvNomer", "1"), false, {"mnuSave", "mnuCustomerList"}},
        {"Order", "new", -1, false, unsaved},
        {"Order", "changed", -1, true, withPayment},
        {"Order", "saved", key("SOrder", "InvKey", "InvNomer", "7"), false, unsaved},
        {"Order", "closed", sold, false, {"mnuSave", "mnuCustomerList"}},
        {"Order", "paid", key("SOrder", "InvKey", "InvNomer", "9"), false, {"mnuSave", "mnuCustomerList"}},
        {"POrder", "new", -1, false, unsaved},
        {"POrder", "changed", -1, true, outputs},
        {"POrder", "saved", key("POrder", "POrdKey", "POrdNomer", "7"), false, unsaved},
        {"POrder", "paid", key("POrder", "POrdKey", "POrdNomer", "8"), false, {"mnuSave", "mnuVendorList"}},
        {"POrder", "closed", key("POrder", "POrdKey", "POrdNomer", "1"), false, {"mnuSave", "mnuVendorList"}},
        {"Receiver", "new", -1, false, unsaved},
        {"Receiver", "changed", -1, true, withPayment},
        {"Receiver", "saved", key("Receiver", "ReceiverKey", "ReceiverNomer", "7"), false, unsaved},
        {"Receiver", "paid", key("Receiver", "ReceiverKey", "ReceiverNomer", "8"), false, {"mnuSave", "mnuVendorList"}},
        {"Receiver", "of an order", key("Receiver", "ReceiverKey", "ReceiverNomer", "1"), false, unsaved},
        {"Payment", "new", -1, false, unsaved},
        {"Payment", "changed", -1, true, outputs},
        {"Payment", "saved", key("Payment", "PaymentKey", "PaymentNomer", "1"), false, {"mnuSave", "mnuCustomer"}},
        {"PaymentVen", "new", -1, false, unsaved},
        {"PaymentVen", "changed", -1, true, outputs},
        {"PaymentVen", "saved", key("PaymentVen", "PaymentKey", "PaymentNomer", "1"), false, {"mnuSave", "mnuCustomer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.state);
        // The third field is true only for the new documents, the cases keyed -1.
        EditorRequest request{QString::fromLatin1(c.kind), c.key, c.key <= 0};
        std::unique_ptr<QDialog> w = WindowRegistry::create(request, nullptr);
        ASSERT_NE(w, nullptr);
        // The window is shown first because a widget's isVisible is false until its window is
        // shown, and the visibility checks below need real values.
        w->show();
        // Typing one character into the number box is what makes the document changed.
        if (c.typed)
            type(child<QLineEdit>(*w, "txtFields1"), QStringLiteral("5"));
        QStringList disabled;
        // Items with no command, and the help item, are skipped. Every other item must find a
        // button with its command as object name.
        for (QAction* item : w->findChildren<QAction*>()) {
            const QString command = MenuTable::commandOf(*item);
            if (command.isEmpty() || command == EditorWindowConfig::HelpCommand)
                continue;
            SCOPED_TRACE(item->objectName().toStdString());
            auto* button = w->findChild<QPushButton*>(command);
            ASSERT_NE(button, nullptr) << command.toStdString();
            EXPECT_EQ(item->isEnabled(), button->isEnabled());
            // The sale order's import stays offered, as on the invoice, though the order hides its button.
            const bool offered = item->objectName() == QLatin1String("mnuSaleOrder");
            EXPECT_EQ(item->isVisible(), button->isVisible() || offered);
            if (!item->isEnabled())
                disabled << item->objectName();
        }
        // Both lists are sorted, since findChildren order need not follow the table, and joined
        // into one string so a failure prints them side by side.
        std::sort(disabled.begin(), disabled.end());
        QStringList expected = c.disabled;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(disabled.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
        // A disabled item runs nothing; an enabled one clicks its button.
        for (QAction* item : w->findChildren<QAction*>()) {
            const QString command = MenuTable::commandOf(*item);
            auto* button = command.isEmpty() ? nullptr : w->findChild<QPushButton*>(command);
            if (!button)
                continue;
            // As in the first test, the button's handlers are cut so the spy only counts.
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            item->trigger();
            EXPECT_EQ(clicked.size(), item->isEnabled() ? 1 : 0) << item->objectName().toStdString();
        }
        // Hidden before the next case; the window is destroyed when w leaves scope at the end of
        // the iteration.
        w->hide();
    }
}

// The state test runs once per database engine.
INSTANTIATE_ON_BOTH_ENGINES(EditorMenuStatesTest);

// The caption test runs on SQLite only, with its name taken from engineName.
INSTANTIATE_TEST_SUITE_P(Sqlite, EditorMenusTest, ::testing::Values(DbEngine::Sqlite), engineName);

} // namespace
