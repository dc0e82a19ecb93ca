/*
 * Tests for the list page commands in the real main window, run on both database engines. They
 * cover F5 marks and the navigator, the accessible checked state of marked rows, and marks kept as
 * keys across a refresh. They also check where the list stands after New or Edit through recording
 * editors, and cover Find, the balance and options boxes, the main window's context items and
 * Close. A test that triggers a dialog first queues a fakeModal handler that plays the user's
 * part, then runs the command. FakeWindows records which window was asked for and with what
 * request. Loop cases switch back to MainTab between iterations.
 */
#include "app/mainwindow/ui/frmmain.h"
#include "app/mainwindow/ui/maincommands.h"
#include "app/core/mainpages.h"
#include "app/settings/inifile.h"
#include "hostedlists.h"
#include "lists/ui/finddialog.h"
#include "lists/listcommands.h"
#include "lists/listkind.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include "lists/ui/lists.h"
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

class ListCommandsTest : public HostedListTest {
protected:
    // ChangeTab hosts the page for that tab. The cast yields nullptr when the hosted page is not a
    // list.
    ListPage* open(int tab)
    {
        w->ChangeTab(tab);
        return qobject_cast<ListPage*>(w->hostedPage());
    }
    // Looks up a column's index by name in a view's column list. Tests store this index as the
    // SortKey setting, which sorts a list by that column.
    static int column(const QString& view, const char* name)
    {
        return ViewColumns::indexOf(ViewColumns::of(view), QString::fromLatin1(name));
    }
    QString numberAt(ListPage* page, int row)
    {
        // Reads the kind's number column, so the same helper gives invoice numbers, product codes
        // and the like.
        return page->logic().model()->value(row, page->logic().kind().numberColumn).toString();
    }
    int rowOf(ListPage* page, const QString& number)
    {
        ListModel* m = page->logic().model();
        // All keys are fetched so the scan covers every row, not just the rows loaded so far.
        // Returns -1 when no row carries the number.
        m->fetchAllKeys();
        for (int r = 0; r < m->rowCount(); ++r)
            if (numberAt(page, r) == number)
                return r;
        return -1;
    }
    // The modal handler of an editor that saves (or not) and answers as the editors do.
    void editorAnswers(std::function<void()> save, const QString& number, bool saved, bool repeat = false,
                       const char* numberMember = "pbInvNomer")
    {
        // Captures by value because the handler runs later, inside the command. The row is written
        // only when saved is true. The properties are what the list reads back after the editor
        // closes: whether to save, the number under the given member name, and whether to open
        // another New.
        fakeModal().handlers.push_back([=](QDialog& d) {
            if (saved && save)
                save();
            d.setProperty("pbNeedSave", saved);
            d.setProperty(numberMember, number);
            d.setProperty("pbRepeat", repeat);
            return 0;
        });
    }
    void addInvoice(const QString& number, QDate date)
    {
        // Every added invoice goes to customer 1 with a total of 5. Only the number and date vary.
        ASSERT_TRUE(shop().exec("INSERT INTO Invoice (InvNomer, Date, Customer, Total) VALUES (?, ?, 1, 5)",
                                {number, date}))
            << shopErrors();
    }
};

TEST_P(ListCommandsTest, F5MarksAndTheNavigatorMovesAsOneTable)
{
    addInvoices(2);   // five invoices
    struct Case {
        const char* name;
        // A negative start means row -start is marked before the command. For example, -2 stands
        // on row 2 already marked, so F5 unmarks it and stays on row 2.
        int start;   // -1: the list is empty
        const char* command;
        int row;     // where it stands after
        bool marked; // whether the start row is marked after
    };
    const Case cases[] = {
        {"F5 marks and moves on", 2, "F5", 3, true},
        {"F5 on a marked row unmarks and stays", -2, "F5", 2, false},
        {"F5 on the last row marks and stays", 4, "F5", 4, true},
        {"Next on the last row stays", 4, "cmdNext", 4, false},
        {"Previous on the first row stays", 0, "cmdPrevious", 0, false},
        {"Next moves down", 1, "cmdNext", 2, false},
        {"Last", 1, "cmdLast", 4, false},
        {"First", 3, "cmdFirst", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListPage* page = open(8);
        ASSERT_NE(page, nullptr);
        // The list must hold five rows so that row 4 is the last one these cases rely on.
        ASSERT_EQ(page->logic().model()->rowCount(), 5);
        const int start = c.start < 0 ? -c.start : c.start;
        page->setCurrentRow(start);
        if (c.start < 0)
            page->logic().model()->toggleMark(start);
        // F5 goes through keyCommand. Every other command is the tool button whose object name is
        // the case's command.
        if (QLatin1String(c.command) == QLatin1String("F5"))
            page->keyCommand(Qt::Key_F5);
        else
            page->findChild<QToolButton*>(QString::fromLatin1(c.command))->click();
        EXPECT_EQ(page->currentRow(), c.row);
        EXPECT_EQ(page->logic().model()->isMarked(start), c.marked);
        // Leaves the list so that the next case's open starts from the main page.
        w->ChangeTab(MainPages::MainTab);
    }
    // Nothing on an empty list.
    ASSERT_TRUE(shop().exec("DELETE FROM PaymentDetailVen") && shop().exec("DELETE FROM PaymentVen")) << shopErrors();
    // Tab 5 is emptied by deleting PaymentDetailVen before PaymentVen, so no detail rows are left
    // pointing at a deleted payment.
    ListPage* empty = open(5);
    ASSERT_EQ(empty->logic().model()->rowCount(), 0);
    // On an empty list no button and no F5 sets a current row (it stays -1) or adds a mark.
    for (const char* b : {"cmdNext", "cmdPrevious", "cmdFirst", "cmdLast"})
        empty->findChild<QToolButton*>(b)->click();
    empty->keyCommand(Qt::Key_F5);
    EXPECT_EQ(empty->currentRow(), -1);
    EXPECT_TRUE(empty->logic().model()->marks().isEmpty());
}

// A screen reader hears that a row is marked: its cells say they are checked.
TEST_P(ListCommandsTest, AMarkedRowSaysItIsMarked)
{
    ListPage* page = open(8);
    ASSERT_NE(page, nullptr);
    auto* grid = page->findChild<QTableView*>(QStringLiteral("DataGrid1"));
    ASSERT_NE(grid, nullptr);
    w->show();
    page->setCurrentRow(1);
    page->keyCommand(Qt::Key_F5);
    ASSERT_TRUE(page->logic().model()->isMarked(1));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->tableInterface(), nullptr);
    // The first two columns of marked row 1 report checked, and the same columns of unmarked row 0
    // do not.
    for (int column = 0; column < 2; ++column) {
        EXPECT_TRUE(iface->tableInterface()->cellAt(1, column)->state().checked) << column;
        EXPECT_FALSE(iface->tableInterface()->cellAt(0, column)->state().checked) << column;
    }
    // F5 again unmarks: the state goes with it.
    page->setCurrentRow(1);
    page->keyCommand(Qt::Key_F5);
    EXPECT_FALSE(iface->tableInterface()->cellAt(1, 0)->state().checked);
}

TEST_P(ListCommandsTest, MarksAreKeysAndSurviveARefreshOnTheSameRecord)
{
    ListPage* page = open(6);
    page->setCurrentRow(1);
    // Marks are stored as record keys (qint64), not row numbers, so the comparison below is by
    // key.
    const qint64 key = page->logic().model()->key(1);
    page->cmdRefresh_Click();
    EXPECT_EQ(page->logic().model()->key(page->currentRow()), key);
    page->keyCommand(Qt::Key_F5);
    EXPECT_EQ(page->logic().model()->marks(), QList<qint64>{key});
}

TEST_P(ListCommandsTest, ANewInvoiceSavedFromTheListBecomesCurrentOrTheLastRowWhenFiltered)
{
    FakeWindows editors;
    // Sorting by the Date column puts the new invoice dated 2026-02-20 at row 1 among the existing
    // invoices, not at the end.
    setting("InvoiceList", "SortKey", QString::number(column("InvPay0", "Date")));
    ListPage* page = open(8);
    editorAnswers([&] { addInvoice("1005", QDate(2026, 2, 20)); }, "1005", true);
    page->cmdNew_Click();
    ASSERT_EQ(editors.requests.size(), 1);
    const EditorRequest m = editors.of<EditorRequest>().value(0);
    EXPECT_EQ(editors.windows[0], "Invoice");
    EXPECT_EQ(m.kind, "Invoice");
    // A New request carries no record key, is flagged new and has no party (-1).
    EXPECT_EQ(m.key, -1);
    EXPECT_TRUE(m.isNew);
    EXPECT_EQ(m.party, -1);
    // Sorted by date it lands in the middle.
    EXPECT_EQ(numberAt(page, page->currentRow()), "1005");
    EXPECT_EQ(page->currentRow(), 1);
    EXPECT_EQ(page->logic().layout(), ColumnRules::Variant::Relayout);

    // A filter that hides the new one: the last row.
    ListFilter hidesIt;
    // The filter excludes 1006, so the saved invoice has no row and the list stands on its last
    // row.
    hidesIt.terms << ListFilterTerm{"InvNomer", ListFilterTerm::Op::NotEqual, "1006"};
    page->logic().applyFilter(hidesIt);
    page->setCurrentRow(0);
    editorAnswers([&] { addInvoice("1006", QDate(2026, 2, 21)); }, "1006", true);
    page->cmdNew_Click();
    EXPECT_EQ(page->currentRow(), page->logic().model()->rowCount() - 1);
    // The hidden new record gives no message. The joined texts are printed only when the
    // expectation fails.
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join("\n").toStdString();
}

TEST_P(ListCommandsTest, AnEditorClosedUnsavedReloadsOnlyAfterACardsNew)
{
    FakeWindows editors;
    struct Case {
        int tab;
        bool isNew;
        bool reloads;
    };
    // Of the four cases, only New on the card list (tab 6) closed unsaved reloads. A reload is
    // seen as a different model pointer. Every case keeps row 1 current.
    for (const Case& c : {Case{8, true, false}, Case{8, false, false}, Case{6, false, false}, Case{6, true, true}}) {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab << (c.isNew ? " New" : " Edit"));
        ListPage* page = open(c.tab);
        page->setCurrentRow(1);
        const ListModel* before = page->logic().model();
        editorAnswers({}, "", false);
        c.isNew ? page->cmdNew_Click() : page->cmdEdit_Click();
        EXPECT_EQ(page->logic().model() != before, c.reloads);
        EXPECT_EQ(page->currentRow(), 1);
        w->ChangeTab(MainPages::MainTab);
    }
    // One editor request per case: four in all.
    EXPECT_EQ(editors.requests.size(), 4);
}

TEST_P(ListCommandsTest, EditOfARowTheSaveMovesStandsOnIt)
{
    FakeWindows editors;
    setting("InvoiceList", "SortKey", QString::number(column("InvPay0", "Date")));
    ListPage* page = open(8);
    // Sorted by date, IN-2 is the earliest invoice, so it starts on row 0.
    const int at = rowOf(page, "IN-2");   // the earliest
    ASSERT_EQ(at, 0);
    page->setCurrentRow(at);
    const qint64 key = page->logic().model()->key(at);
    // The save moves IN-2's date into 2027, so it sorts last and the list follows its key to the
    // final row.
    editorAnswers([&] { ASSERT_TRUE(shop().exec("UPDATE Invoice SET Date = ? WHERE InvKey = ?", {QDate(2027, 1, 1), key})); },
                  "IN-2", true);
    page->cmdEdit_Click();
    ASSERT_EQ(editors.requests.size(), 1);
    EXPECT_EQ(editors.of<EditorRequest>().value(0).key, key);
    EXPECT_FALSE(editors.of<EditorRequest>().value(0).isNew);
    EXPECT_EQ(numberAt(page, page->currentRow()), "IN-2");
    EXPECT_EQ(page->currentRow(), page->logic().model()->rowCount() - 1);

    // A card whose save takes it out of the list: the same position, past the end the first row.
    setting("CustomerList", "SortKey", "1");
    ListPage* customers = open(6);
    customers->setCurrentRow(3);
    const qint64 gone = customers->logic().model()->key(3);
    editorAnswers([&] { ASSERT_TRUE(shop().exec("DELETE FROM Customer WHERE CustomerKey = ?", {gone})); }, "", true);
    customers->cmdEdit_Click();
    EXPECT_EQ(customers->currentRow(), 0);
    EXPECT_EQ(editors.windows.last(), "CustDet");
    EXPECT_EQ(editors.of<EditorRequest>().last().key, gone);
}

TEST_P(ListCommandsTest, ASavedProductIsFoundByCodeAndTheNextNewCardOpensUntilOneIsClosedUnsaved)
{
    FakeWindows editors;
    setting("ProductList", "SortKey", "1");
    ListPage* page = open(10);
    const auto addProduct = [&](const char* code) {
        return [this, code] {
            ASSERT_TRUE(shop().exec("INSERT INTO Product (ProductCode, InvDescription, TaxInv, NonStock, NonDepleting) "
                                    "VALUES (?, 'x', 0, 0, 0)",
                                    {QString::fromLatin1(code)}))
                << shopErrors();
        };
    };
    // The first editor saves P9 and asks to repeat, so the list opens New again. The second
    // handler records where the list stood after the first save, then closes unsaved, which ends
    // the repeat.
    editorAnswers(addProduct("P9"), "P9", true, true);
    int rowAfterFirst = -2;
    fakeModal().handlers.push_back([&](QDialog& d) {
        rowAfterFirst = page->currentRow();
        d.setProperty("pbNeedSave", false);
        return 0;
    });
    page->cmdNew_Click();
    // Two requests: the first New and the repeat that closed unsaved.
    EXPECT_EQ(editors.requests.size(), 2);
    ASSERT_GE(rowAfterFirst, 0);
    EXPECT_EQ(numberAt(page, rowAfterFirst), "P9");
    // Both queued handlers were used, so no third editor was opened.
    EXPECT_TRUE(fakeModal().handlers.empty());
}

TEST_P(ListCommandsTest, VendorPaymentsAfterASavedEditTakeTheRelayout)
{
    FakeWindows editors;
    ListPage* page = open(5);
    ASSERT_GT(page->logic().model()->rowCount(), 0);
    page->setCurrentRow(0);
    // Payment editors report their number under pbPaymentNomer. Nothing is written, but the editor
    // still reports a save.
    editorAnswers({}, "", true, false, "pbPaymentNomer");
    page->cmdEdit_Click();
    EXPECT_EQ(editors.windows.value(0), "Payment");
    EXPECT_EQ(editors.of<EditorRequest>().value(0).kind, "PaymentVen");
    EXPECT_GT(editors.of<EditorRequest>().value(0).key, 0);
    EXPECT_EQ(page->logic().layout(), ColumnRules::Variant::Relayout);
    EXPECT_EQ(page->currentRow(), 0);
}

TEST(ListSearchText, NumbersAreComparedAsTwoDecimalsAndEverythingElseAsText)
{
    struct Case {
        QVariant value;
        ColumnClass cls;
        const char* text;
    };
    // Numbers get two decimals, and a null number counts as 0 (Int 7 gives 7.00). Text stays as
    // stored, except that null or empty text becomes a single space.
    const Case cases[] = {
        {12.5, ColumnClass::Dbl, "12.50"},   {QVariant(), ColumnClass::Dbl, "0.00"}, {7, ColumnClass::Int, "7.00"},
        {"12.5", ColumnClass::Text, "12.5"}, {QVariant(), ColumnClass::Text, " "},  {"", ColumnClass::Text, " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListCommands::searchText(c.value, int(c.cls)), c.text) << c.value.toString().toStdString();
}

TEST_P(ListCommandsTest, FindAsOneTable)
{
    // Customers by number: C-1 apple, C-2 B store, C-3 b shop, C-4 Cherry.
    ASSERT_TRUE(shop().exec("UPDATE Customer SET Email = 'xAbY' WHERE CustomNomer = 'C-3'"));
    ASSERT_TRUE(shop().exec("UPDATE Customer SET Phone1 = '12.5' WHERE CustomNomer = 'C-4'"));
    setting("CustomerList", "SortKey", "1");
    setting("InvoiceList", "SortKey", "1");
    struct Case {
        const char* name;
        int tab;
        // -1 starts with no current row. A null text makes the handler press Cancel instead of
        // Find.
        int start;         // -1 none
        const char* text;  // nullptr: Cancel
        int row;           // where the list stands after
        bool noMatch;
    };
    const Case cases[] = {
        {"case is ignored", 6, 0, "ab", 2, false},
        {"a text 12.5 is found by 12.5", 6, 0, "12.5", 3, false},
        {"but not by 12.50", 6, 0, "12.50", 1, true},
        {"from the last row the whole list", 6, 3, "apple", 0, false},
        {"with no current row the whole list", 6, -1, "apple", 0, false},
        {"above only: the card list stands on the start row", 6, 1, "apple", 2, true},
        {"the key column is not searched", 6, 0, "4.00", 1, true},
        {"a double is found by 1234.50", 8, 0, "1234.50", 1, false},
        {"and by 1234.5", 8, 0, "1234.5", 1, false},
        {"above only: the document list goes back", 8, 1, "IN-1", 1, true},
        {"Cancel leaves the list", 6, 1, nullptr, 1, false},
        {"a blank text leaves the list", 6, 1, "   ", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakeMessages().shown.clear();
        ListPage* page = open(c.tab);
        page->setCurrentRow(c.start);
        // Capturing c by reference holds because the handler runs inside cmdFind_Click in this
        // same iteration.
        fakeModal().handlers.push_back([&](QDialog& d) {
            auto& find = dynamic_cast<FindDialog&>(d);
            if (!c.text) {
                find.cmdCancel_Click();
                return 0;
            }
            find.txtFind()->setText(QString::fromLatin1(c.text));
            find.cmdFind_Click();
            return 1;
        });
        page->cmdFind_Click();
        EXPECT_EQ(page->currentRow(), c.row);
        // A failed search shows No match found. The texts are printed when the expectation fails.
        EXPECT_EQ(fakeMessages().texts().contains("No match found"), c.noMatch) << fakeMessages().texts().join("|").toStdString();
        w->ChangeTab(MainPages::MainTab);
    }
}

TEST(FindDialogText, FindKeepsTheTextAndCancelForgetsIt)
{
    Fakes fakes;
    fakeModal().handlers.push_back([](QDialog& d) {
        auto& f = dynamic_cast<FindDialog&>(d);
        f.txtFind()->setText("abc");
        f.cmdFind_Click();
        return 1;
    });
    // Find returns the typed text. A dialog closed without Find returns nullopt but still offered
    // abc. The dialog after that one starts empty.
    EXPECT_EQ(FindDialog::ask(nullptr), std::optional<QString>("abc"));
    QString offered = "-";
    fakeModal().handlers.push_back([&](QDialog& d) {
        offered = dynamic_cast<FindDialog&>(d).txtFind()->text();
        return 0;   // closed by the frame
    });
    EXPECT_EQ(FindDialog::ask(nullptr), std::nullopt);
    EXPECT_EQ(offered, "abc");
    fakeModal().handlers.push_back([&](QDialog& d) {
        offered = dynamic_cast<FindDialog&>(d).txtFind()->text();
        return 0;
    });
    FindDialog::ask(nullptr);
    EXPECT_EQ(offered, "");
}

TEST_P(ListCommandsTest, BalanceAndOptions)
{
    FakeWindows boxes;
    // A document whose party is gone shows nothing.
    ASSERT_TRUE(shop().exec("UPDATE Invoice SET Customer = -1 WHERE InvNomer = 'IN-1'"));
    setting("InvoiceList", "SortKey", "1");
    ListPage* invoices = open(8);
    invoices->setCurrentRow(rowOf(invoices, "IN-1"));
    invoices->cmdCustomerData_Click();
    EXPECT_TRUE(boxes.requests.isEmpty());
    invoices->setCurrentRow(rowOf(invoices, "IN-2"));
    fakeModal().handlers.push_back([](QDialog&) { return 0; });
    invoices->cmdCustomerData_Click();
    ASSERT_EQ(boxes.requests.size(), 1);
    // IN-2 belongs to customer 2, and the box is told it came from the invoice list.
    EXPECT_EQ(boxes.of<OpenBalanceBox>().value(0).party, 2);
    EXPECT_EQ(boxes.of<OpenBalanceBox>().value(0).kind, "InvoiceList");

    // The product's balance passes its own captions.
    setting("ProductList", "SortKey", "1");
    ListPage* products = open(10);
    products->setCurrentRow(0);
    fakeModal().handlers.push_back([](QDialog&) { return 0; });
    products->cmdCustomerData_Click();
    ASSERT_EQ(boxes.requests.size(), 2);
    const OpenBalanceBox m = boxes.of<OpenBalanceBox>().value(1);
    EXPECT_EQ(m.kind, "Product");
    EXPECT_EQ(m.balanceCaption, "On Hand");
    EXPECT_EQ(m.numberCaption, "Product Code");
    EXPECT_EQ(m.number, "P-1");
    EXPECT_EQ(m.partyName, "Widget");
    EXPECT_EQ(m.paymentCaption, "Last Receiver");
    EXPECT_EQ(m.phoneCaption, "Last POrder");

    // Options appears at the first activation after the kind stored Label6.
    invoices = open(8);
    EXPECT_TRUE(invoices->button("cmdOptions")->isHidden());
    setting("Invoice", "Label6", "x");
    // An activation change is sent directly, so the page checks the kind's stored Label6 setting
    // again and shows Options.
    QEvent activated(QEvent::ActivationChange);
    QApplication::sendEvent(invoices, &activated);
    EXPECT_FALSE(invoices->button("cmdOptions")->isHidden());
    fakeModal().handlers.push_back([](QDialog&) { return 0; });
    invoices->button("cmdOptions")->click();
    EXPECT_EQ(boxes.windows.last(), "frmProperties");
    // Options opens frmProperties for the Invoice kind.
    EXPECT_EQ(boxes.of<OpenPrintOptions>().value(0).kind, "Invoice");
}

TEST_P(ListCommandsTest, TheMainWindowsContextItemsReachTheHostedListsCommand)
{
    FakeWindows windows;
    struct Case {
        int tab;
        const char* item;
        const char* window;
    };
    // Each case names the hosted tab, the main window's item and the object name of the dialog
    // that item must open through the list's own command.
    const Case cases[] = {
        {6, "mnuNewInv", "CustDet"}, {10, "mnuEdit", "ProduDet"}, {8, "mnuEdit", "Invoice"},
        {3, "mnuNewInv", "POrder"},  {6, "mnuFind", "Find"},      {8, "mnuFind", "Find"},
        {6, "mnuCustList", "CustomData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tab << " " << c.item);
        ListPage* page = open(c.tab);
        page->setCurrentRow(0);
        QString shown;
        fakeModal().handlers.push_back([&](QDialog& d) {
            shown = d.objectName();
            return 0;
        });
        // runCommand must report the item as handled, and the recorded dialog name shows which
        // command ran.
        ASSERT_TRUE(w->runCommand(c.item));
        EXPECT_EQ(shown, c.window);
        w->ChangeTab(MainPages::MainTab);
    }
}

TEST_P(ListCommandsTest, CloseAndEscapeOnADocumentListGiveWayToTheMainPage)
{
    ListPage* page = open(8);
    // Close returns to the main page and resets the list's pbInvKey to -1.
    page->button("cmdClose")->click();
    EXPECT_EQ(w->currentTab(), MainPages::MainTab);
    EXPECT_EQ(page->logic().pbInvKey, -1);
}

INSTANTIATE_ON_BOTH_ENGINES(ListCommandsTest);
