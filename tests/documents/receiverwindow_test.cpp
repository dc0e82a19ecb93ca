/*
 * Tests the receiving-list editor on each engine that INSTANTIATE_ON_BOTH_ENGINES runs. Handlers
 * pushed onto fakeModal() stand in for the windows that a main-window command opens modally.
 * fakeMessages() queues the answers to questions and records each box shown. One test saves a
 * purchase order, receives part of it through a list, and then checks stock, what stays on order,
 * the payment row, the vendor balance and product costs through the database. The other two tests
 * open the window directly: one checks its Serial column, Esc after New item and the HidePayment
 * setting, and one loads a stored list, changes it and saves it.
 */
#include "app/dialogs/ui/statusline.h"
#include "app/core/appstate.h"
#include "app/settings/settingskeys.h"
#include "demomainwindow.h"
#include "widgetinput.h"
#include "documents/editor/lineeditor.h"
#include "documents/purchase/ui/purchaseorderwindow.h"
#include "documents/receiving/ui/receiverwindow.h"
#include "lists/listcommands.h"
#include "lists/listkind.h"
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>

// The receiving list as a user reaches it from the main window, on the
// demonstration database in a SQLite file and on the PostgreSQL server.
class ReceiverWindowTest : public DemoEditorWindowTest {
protected:
    // The product codes of the two order lines, passed unchanged as the query parameter to onHand
    // and onOrder.
    static constexpr const char* Cooler = "012345678915";
    static constexpr const char* Ashtray = "012345678913";

    // The purchase order of the purchase-order path: vendor "08", 3 can
    // coolers and 5 ashtrays, saved as number "2".
    void orderThroughItsWindow()
    {
        // Runs when cmdNewPorder opens the order window; F2 is pressed on the grid before row 1 is
        // filled, and the handler returns Accepted after the Save click.
        fakeModal().handlers.push_back([](QDialog& d) {
            auto& w = dynamic_cast<PurchaseOrderWindow&>(d);
            type(child<QLineEdit>(w, "txtVendorNomer"), QStringLiteral("08"));
            cell(w, 0, "ProductCode", QString::fromLatin1(Cooler));
            cell(w, 0, "Quantity", 3);
            QTest::keyClick(w.grid(), Qt::Key_F2);
            cell(w, 1, "ProductCode", QString::fromLatin1(Ashtray));
            cell(w, 1, "Quantity", 5);
            child<QPushButton>(w, "cmdUpdate")->click();
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(main->runCommand(QStringLiteral("cmdNewPorder")));
        // A positive key under order number "2" shows the order was stored.
        ASSERT_GT(orderKey("2"), 0);
    }
    // "P&Order #" on order "2" through the document picker, answering the replace question Yes.
    static void takeOrderTwo(ReceiverWindow& w)
    {
        // The picker answer and the Yes are queued before the click, because the click opens the
        // picker and then asks about replacing the lines.
        WidgetInput::pickDocument(QStringLiteral("2"));
        fakeMessages().answers = {MsgResult::Yes};
        child<QPushButton>(w, "cmdPOrder")->click();
    }
    // Binds code as the one parameter of sql and converts the first value returned to double.
    double figure(const char* sql, const char* code)
    {
        return one(QString::fromLatin1(sql), {QString::fromLatin1(code)}).toDouble();
    }
    double onHand(const char* code) { return figure("SELECT On_Hand FROM Stock WHERE CustomNomer = ?", code); }
    double onOrder(const char* code)
    {
        return figure("SELECT o.OnOrde FROM OnOrder2 o JOIN Product p ON p.ProductKey = o.ProductKey "
                      "WHERE p.ProductCode = ?",
                      code);
    }
    double vendorBalance() { return figure("SELECT BalanceDue FROM VendorBalance WHERE CustomNomer = ?", "08"); }
    // The dialog is released from d only when the cast succeeds, so a wrong type is deleted by d
    // and null is returned for the caller's ASSERT_NE.
    std::unique_ptr<ReceiverWindow> newList()
    {
        EditorRequest r{QStringLiteral("Receiver")};
        std::unique_ptr<QDialog> d = WindowRegistry::create(r, nullptr);
        auto* w = dynamic_cast<ReceiverWindow*>(d.get());
        EXPECT_NE(w, nullptr);
        if (w)
            d.release();
        return std::unique_ptr<ReceiverWindow>(w);
    }
};

TEST_P(ReceiverWindowTest, ReceivingAnOrderFromTheMainWindow)
{
    orderThroughItsWindow();
    // The baselines are taken after the order is saved, so the later comparisons count only what
    // the list receives.
    const double coolersBefore = onHand(Cooler);
    const double ashtraysBefore = onHand(Ashtray);
    const double owedBefore = vendorBalance();
    EXPECT_DOUBLE_EQ(onOrder(Cooler), 3.0);

    // ran and total are captured by reference because the handler runs inside runCommand, and both
    // are checked after it returns.
    bool ran = false;
    double total = 0;
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto& w = dynamic_cast<ReceiverWindow&>(d);
        ran = true;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Receiving List"));
        EXPECT_FALSE(child<QPushButton>(w, "cmdUpdate")->isEnabled());
        takeOrderTwo(w);
        EXPECT_EQ(fakeMessages().shown.last().title, QStringLiteral("Replace POrder  "));
        EXPECT_EQ(w.box(7)->text(), QStringLiteral("2"));
        EXPECT_EQ(child<QLineEdit>(w, "txtVendorNomer")->text(), QStringLiteral("08"));
        EXPECT_EQ(child<QLineEdit>(w, "txtCompanyName")->text(), QStringLiteral("Sun Microsystems"));
        EXPECT_EQ(shownCell(w, 0, "ProductCode").toString(), QString::fromLatin1(Cooler));
        EXPECT_DOUBLE_EQ(shownCell(w, 0, "ToDayReceiv").toDouble(), 3.0);
        EXPECT_DOUBLE_EQ(shownCell(w, 1, "ToDayReceiv").toDouble(), 5.0);

        // Two coolers came, shipping 5, tax computed at 8 %.
        cell(w, 0, "ToDayReceiv", 2);
        // Box 14 takes the shipping amount of 5.
        type(w.box(14), QStringLiteral("5"));
        // Ticking chkFields0 enables box 15, where the 8 % tax rate is typed.
        child<QCheckBox>(w, "chkFields0")->click();
        EXPECT_TRUE(w.box(15)->isEnabled());
        type(w.box(15), QStringLiteral("8"));
        // The strip shows the current line: the cooler as ordered.
        const QStringList strip = {child<QLineEdit>(w, "txtOrdered")->text(), child<QLineEdit>(w, "txtReceived")->text(),
                                   child<QLineEdit>(w, "txtUnitPrice")->text()};
        // Row 0 shows 3 ordered, 0 already received and a price of 10.00.
        EXPECT_EQ(strip, (QStringList{"3", "0", "10.00"}));
        w.grid()->setCurrentIndex(w.grid()->lineModel()->index(1, 0));
        EXPECT_EQ(child<QLineEdit>(w, "txtOrdered")->text(), QStringLiteral("5"));
        // 2 × 10.00 + 5 × 4.80 = 44.00, shipping 5.00, tax 3.52.
        EXPECT_EQ((QStringList{w.box(13)->text(), w.box(16)->text(), w.box(17)->text()}),
                  (QStringList{"44.00", "3.52", "52.52"}));
        // The sum of every line's Extention in the editor's row set must equal the header Total
        // within 1e-9, so the lines carry the full 52.52.
        RowSet& lines = w.editor().lines();
        double extensions = 0;
        for (int row = 0; row < lines.rowCount(); ++row)
            extensions += lines.value(row, lines.fieldIndex(QStringLiteral("Extention"))).toDouble();
        total = w.editor().header().value(QStringLiteral("Total")).toDouble();
        EXPECT_NEAR(extensions, total, 1e-9);
        EXPECT_FALSE(child<QPushButton>(w, "cmdPrint")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(w, "cmdPaid")->isEnabled());

        // Cleared so that the check after Save sees only boxes raised by the save itself.
        fakeMessages().shown.clear();
        child<QPushButton>(w, "cmdUpdate")->click();
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
        EXPECT_FALSE(child<QPushButton>(w, "cmdUpdate")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(w, "cmdPaid")->isEnabled());
        // pbNeedSave set on the window is how a saved list reports that it changed.
        EXPECT_TRUE(w.property("pbNeedSave").toBool());
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(main->runCommand(QStringLiteral("cmdnewReceive")));
    ASSERT_TRUE(ran);
    ASSERT_NEAR(total, 52.52, 1e-9);

    // Through the views: the stock rose, what stays on order fell, the vendor is owed the total.
    EXPECT_DOUBLE_EQ(onHand(Cooler), coolersBefore + 2);
    // The ashtrays rise by the full 5 received.
    EXPECT_DOUBLE_EQ(onHand(Ashtray), ashtraysBefore + 5);
    // What stays on order is ordered minus received: 3 − 2 = 1 cooler and 5 − 5 = 0 ashtrays.
    EXPECT_DOUBLE_EQ(onOrder(Cooler), 1.0);
    EXPECT_DOUBLE_EQ(onOrder(Ashtray), 0.0);
    // The stored list is found through the key of the order it was taken from.
    const qint32 list = one(QStringLiteral("SELECT ReceiverKey FROM Receiver WHERE POrdKey = ?"), {orderKey("2")}).toInt();
    auto paid = db().query(QStringLiteral("SELECT Paid, BalanceDue FROM ReceivPay WHERE InvKey = ?"), {list});
    ASSERT_TRUE(paid && paid->next());
    // Paid stays null, and BalanceDue carries the whole total.
    EXPECT_TRUE(paid->value(0).isNull());
    EXPECT_NEAR(paid->value(1).toDouble(), total, 1e-9);
    paid.reset();   // a read left stepping would hold the file under the next windows
    EXPECT_NEAR(vendorBalance(), owedBefore + total, 1e-9);
    auto costs = db().query(QStringLiteral("SELECT d.Costs, p.YourCost FROM ReceiverDetail d "
                                           "JOIN Receiver r ON r.ReceiverNomer = d.ReceiverNomer "
                                           "JOIN Product p ON p.ProductKey = d.ProductKey WHERE r.ReceiverKey = ?"),
                            {list});
    ASSERT_TRUE(costs);
    int rows = 0;
    // Each detail line's Costs must equal its product's YourCost, and exactly two lines, one per
    // product, must be read.
    for (; costs->next(); ++rows)
        EXPECT_NEAR(costs->value(1).toDouble(), costs->value(0).toDouble(), 1e-9);
    EXPECT_EQ(rows, 2);

    // The order shows what was received and locks its vendor.
    auto order = reopen<PurchaseOrderWindow>(QStringLiteral("POrder"), orderKey("2"));
    ASSERT_NE(order, nullptr);
    // Box 18 of the reopened order shows the 52.52 received against it.
    EXPECT_EQ(order->box(18)->text(), QStringLiteral("52.52"));
    EXPECT_FALSE(child<QPushButton>(*order, "cmdVendor")->isEnabled());

    // A second list from the order proposes what is still to come.
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto& w = dynamic_cast<ReceiverWindow&>(d);
        takeOrderTwo(w);
        // Taking order 2 again proposes only what is still due: 3 − 2 = 1 cooler and 0 ashtrays,
        // at the order price of 10.0.
        EXPECT_DOUBLE_EQ(shownCell(w, 0, "ToDayReceiv").toDouble(), 1.0);
        EXPECT_DOUBLE_EQ(shownCell(w, 1, "ToDayReceiv").toDouble(), 0.0);
        EXPECT_DOUBLE_EQ(shownCell(w, 0, "ReceivPrice").toDouble(), 10.0);
        // Rejected without a Save, so the second list stores nothing.
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(main->runCommand(QStringLiteral("cmdnewReceive")));
}

TEST_P(ReceiverWindowTest, SerialColumnEscAndTheHiddenPayments)
{
    // The window is created directly here rather than by a main-window command, so the session is
    // connected first.
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    auto w = newList();
    ASSERT_NE(w, nullptr);
    LineGridView* grid = w->grid();
    // The Serial column starts hidden.
    const int serial = grid->lineModel()->gridColumnOf(QStringLiteral("Serial"));
    EXPECT_TRUE(grid->isColumnHidden(serial));
    // A click on "Serial #" shows the column; a key press does not hide it again.
    QCheckBox* serialBox = child<QCheckBox>(*w, "chkFields2");
    serialBox->click();
    EXPECT_FALSE(grid->isColumnHidden(serial));
    // With Serial shown, grid column 1 is still Product Description.
    EXPECT_EQ(grid->lineModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Product Description"));
    serialBox->setFocus();
    // Space unticks the box, but the column stays shown.
    QTest::keyClick(serialBox, Qt::Key_Space);
    EXPECT_FALSE(serialBox->isChecked());
    EXPECT_FALSE(grid->isColumnHidden(serial));
    EXPECT_TRUE(child<QPushButton>(*w, "cmdUpdate")->isEnabled());

    // After New item, Esc does not close the list.
    QSignalSpy finished(w.get(), &QDialog::finished);
    child<QPushButton>(*w, "cmdAdd")->click();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_EQ(finished.size(), 0);
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();

    // HidePayment 1 hides the paid box, its button, the balance and its label.
    auto shown = newList();
    Ini::HidePayment().write(appState().iniPath(), QStringLiteral("1"));
    auto hidden = newList();
    for (const char* name : {"txtPaid", "cmdPaid", "txtFields18", "lblLabels119"}) {
        // isVisibleTo is measured against each window because neither window is shown on screen.
        EXPECT_FALSE(child<QWidget>(*hidden, name)->isVisibleTo(hidden.get())) << name;
        EXPECT_TRUE(child<QWidget>(*shown, name)->isVisibleTo(shown.get())) << name;
    }
}

TEST_P(ReceiverWindowTest, TheListOpensAStoredListInTheEditor)
{
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    // The demonstration database's stored list number '1'.
    const qint32 demo = one(QStringLiteral("SELECT ReceiverKey FROM Receiver WHERE ReceiverNomer = '1'")).toInt();
    std::unique_ptr<QDialog> d =
        WindowRegistry::create(ListCommands::editorRequest(*ListKind::find(QStringLiteral("Receiver")), demo), nullptr);
    auto* w = dynamic_cast<ReceiverWindow*>(d.get());
    ASSERT_NE(w, nullptr);
    // The stored values as they are: the load does not recompute.
    EXPECT_EQ(w->box(1)->text(), QStringLiteral("1"));
    // 15.98 is the stored total, displayed without being recomputed.
    EXPECT_EQ(w->box(17)->text(), QStringLiteral("15.98"));
    EXPECT_EQ(w->box(7)->text(), QStringLiteral("1"));
    EXPECT_EQ(w->editor().lines().rowCount(), 2);
    EXPECT_FALSE(child<QPushButton>(*w, "cmdUpdate")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(*w, "cmdPrint")->isEnabled());

    // Changed and saved, it tells the list so.
    type(w->box(14), QStringLiteral("2"));
    // Typing 2 into shipping recomputes the total from 15.98 to 17.98.
    EXPECT_EQ(w->box(17)->text(), QStringLiteral("17.98"));
    child<QPushButton>(*w, "cmdUpdate")->click();
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
    EXPECT_TRUE(w->property("pbNeedSave").toBool());
    // The saved Total in the Receiver table matches the recomputed 17.98.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT Total FROM Receiver WHERE ReceiverKey = ?"), {demo}).toDouble(), 17.98);
}

INSTANTIATE_ON_BOTH_ENGINES(ReceiverWindowTest);
