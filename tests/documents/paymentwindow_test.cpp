/*
 * Drives the payment editor windows through their widgets, starting from the main window and the
 * demo database. expect() queues a modal handler that checks the next modal dialog is of type W,
 * marks it reached, shows it and runs a drive function. Handlers are served in the order queued,
 * so a dialog opened from inside another is served by a handler that the outer drive queued first.
 * run() opens a PaymentWindow through a main-window command, and saleInvoice() saves a fresh
 * invoice through SaleDocument. The tests follow the saved amounts into the invoice, balance and
 * list views, and check the close prompts, the print routing and the date picker.
 */
#include "printtesttools.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "programwiring.h"
#include "app/dialogs/ui/statusline.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "demoshopwindow.h"
#include "documents/editor/documentservices.h"
#include "documents/editor/ui/editorfactories.h"
#include "documents/editor/ui/linegridview.h"
#include "documents/editor/linetablemodel.h"
#include "documents/payments/paymentconfig.h"
#include "documents/payments/ui/paymentsofdocumentwindow.h"
#include "documents/payments/ui/paymentwindow.h"
#include "documents/sales/ui/invoicewindow.h"
#include "documents/sales/saledocument.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include "widgetinput.h"
#include "lists/ui/listpage.h"
#include "lists/ui/listpane.h"
#include "lists/ui/listpicker.h"
#include "lists/listlogic.h"
#include "lists/listmodel.h"
#include <optional>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using WidgetInput::button;
using WidgetInput::pickDocument;
using WidgetInput::type;
using WidgetInput::typeCell;

using B = PaymentConfig::Box;

// Reads a grid cell's display text from the window's model.
QString cell(PaymentWindow& w, int row, int column)
{
    return w.gridModel()->data(w.gridModel()->index(row, column)).toString();
}

}

// The payment windows driven through their widgets as a user would, from the
// main window over the demo database.
class PaymentWindowTest : public DemoMainWindowTest {
protected:
    // The next modal window is one of type W, which the handler drives.
    template <class W>
    void expect(std::function<void(W&)> drive, bool* reached)
    {
        // The handler returns the dialog's own result(), so the code that opened the dialog sees
        // how the drive closed it. reached is set only on a type match, which lets a test prove
        // that the dialog really opened.
        fakeModal().handlers.push_back([drive, reached](QDialog& d) {
            auto* w = dynamic_cast<W*>(&d);
            EXPECT_NE(w, nullptr) << d.metaObject()->className();
            if (w) {
                *reached = true;
                w->show();
                drive(*w);
            }
            return d.result();
        });
    }
    void run(const QString& command, std::function<void(PaymentWindow&)> drive)
    {
        runWindow<PaymentWindow>(command, std::move(drive));
    }

    // The sale editor's invoice: customer "02", two coolers and the ashtray,
    // 10 % discount, 8 % tax, total 30.13.
    int saleInvoice()
    {
        // No document services are configured, so the save runs against the database alone.
        FakeDocumentServices none;
        SaleDocument d(QStringLiteral("Invoice"), db(), windowSession(), none, appState().iniPath());
        EXPECT_TRUE(d.load({QStringLiteral("Invoice")}));
        d.customerNumberLeft(QStringLiteral("02"));
        RowSet& lines = d.editor().lines();
        // Each line sets the product code and then the quantity, calling cellEdited after each
        // value so the document recomputes as it would after typing.
        auto line = [&](int row, const char* code, int quantity) {
            lines.setValue(row, lines.fieldIndex(QStringLiteral("ProductCode")), QString::fromLatin1(code));
            d.cellEdited(row, QStringLiteral("ProductCode"));
            lines.setValue(row, lines.fieldIndex(QStringLiteral("Quantity")), quantity);
            d.cellEdited(row, QStringLiteral("Quantity"));
        };
        line(0, Cooler, 2);
        line(1, Ashtray, 1);
        d.boxEdited(11, QStringLiteral("10"));
        d.checkBoxClicked(0, true);
        d.boxEdited(15, QStringLiteral("8"));
        EXPECT_EQ(d.save(), DocumentEditor::SaveResult::Saved);
        // Messages raised while saving are cleared so that later empty-message checks see only the
        // test's own.
        fakeMessages().shown.clear();
        EXPECT_NEAR(sql(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"), {d.editor().key()}).toDouble(), 30.13, 1e-9);
        return d.editor().key();
    }

};

TEST_P(PaymentWindowTest, CustomerPaymentsFromTheMainWindowAndFromTheInvoice)
{
    const int invoice = saleInvoice();
    const int flowers = customerKey(QStringLiteral("02"));
    // A balance equal to the invoice total shows that this invoice is all customer "02" owes
    // before any payment.
    const double before = sql(QStringLiteral("SELECT BalanceDue FROM CustomerBalance WHERE CustomerKey = ?"), {flowers}).toDouble();
    EXPECT_NEAR(before, 30.13, 1e-9);

    run(QStringLiteral("cmdNewPayment"), [&](PaymentWindow& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Payment"));
        // Number 2 follows the demo's stored payment "1". LastNum holds 2 once this one is saved.
        EXPECT_EQ(w.box(B::NumberBox)->text(), QStringLiteral("2"));
        EXPECT_EQ(w.kindCombo()->count(), 6);
        // Update stays disabled until something changes.
        EXPECT_FALSE(button(w, "cmdUpdate")->isEnabled());
        EXPECT_EQ(button(w, "cmdProduct")->text(), QStringLiteral("&Invoice"));

        // The invoice through the document picker (its number typed).
        pickDocument(QStringLiteral("2"));
        button(w, "cmdProduct")->click();
        EXPECT_EQ(w.partyNumberBox()->text(), QStringLiteral("02"));
        EXPECT_EQ(w.partyNameBox()->text(), QStringLiteral("Flowers Industries"));
        // Picking the invoice fills in its customer and locks the customer number and the Customer
        // button.
        EXPECT_FALSE(w.partyNumberBox()->isEnabled());
        EXPECT_FALSE(button(w, "cmdCustomer")->isEnabled());
        EXPECT_EQ(cell(w, 0, PaymentConfig::KindColumn), QStringLiteral("Invoice"));
        EXPECT_EQ(cell(w, 0, PaymentConfig::BalanceColumn), QStringLiteral("30.13"));
        EXPECT_EQ(w.box(B::TotalBox)->text(), QStringLiteral("30.13"));
        EXPECT_EQ(w.findChild<StatusLine*>(QStringLiteral("StatusBar1"))->Stext(),
                  QStringLiteral("This payment is already connected to the invoices"));

        typeCell(w, 0, PaymentConfig::AppliedColumn, QStringLiteral("20"));
        type(w.box(B::DepositBox), QStringLiteral("5"));
        // The total box sums the applied amounts (20.00), while the paid amount adds the deposit:
        // 20 + 5 = 25.00.
        EXPECT_EQ(w.box(B::TotalBox)->text(), QStringLiteral("20.00"));
        EXPECT_EQ(w.box(B::PaidAmountBox)->text(), QStringLiteral("25.00"));
        w.kindCombo()->setCurrentText(QStringLiteral("Cheque"));
        EXPECT_TRUE(button(w, "cmdUpdate")->isEnabled());
        // Print stays disabled until the payment is saved, and Update and Print swap once it is.
        EXPECT_FALSE(button(w, "cmdPrint")->isEnabled());
        button(w, "cmdUpdate")->click();
        EXPECT_TRUE(fakeMessages().texts().isEmpty()) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(button(w, "cmdUpdate")->isEnabled());
        EXPECT_TRUE(button(w, "cmdPrint")->isEnabled());
        EXPECT_TRUE(w.property("pbNeedSave").toBool());
        button(w, "cmdClose")->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_DOUBLE_EQ(sql(QStringLiteral("SELECT Paid FROM InvPay WHERE InvKey = ?"), {invoice}).toDouble(), 20.0);
    // The invoice balance falls from 30.13 to 30.13 - 20 = 10.13.
    EXPECT_NEAR(sql(QStringLiteral("SELECT BalanceDue FROM InvPay WHERE InvKey = ?"), {invoice}).toDouble(), 10.13, 1e-9);
    EXPECT_EQ(sql(QStringLiteral("SELECT PaymentKind FROM Payment WHERE PaymentNomer = '2'")).toString(), QStringLiteral("Cheque"));
    EXPECT_EQ(sql(QStringLiteral("SELECT PaymentNomer FROM LastNum")).toString(), QStringLiteral("2"));

    // The invoice list open beside the invoice shows what stands after each save.
    main->ChangeTab(8);
    auto* invoices = qobject_cast<ListPage*>(main->hostedPage());
    ASSERT_NE(invoices, nullptr);
    ListModel* invoiceList = invoices->logic().model();
    // The list fetches all of its keys first so the invoice's row is loaded, then scans for it. -1
    // plus a failure marks an invoice that is missing.
    const auto listedBalance = [&] {
        invoiceList->fetchAllKeys();
        for (int row = 0; row < invoiceList->rowCount(); ++row)
            if (invoiceList->key(row) == invoice)
                return invoiceList->value(row, "BalanceDue").toDouble();
        ADD_FAILURE() << "invoice not listed";
        return -1.0;
    };
    EXPECT_NEAR(listedBalance(), 10.13, 1e-9);

    // The invoice's paid button: the payments of the invoice, a new one for the rest.
    std::unique_ptr<QDialog> d = WindowRegistry::create(EditorRequest{QStringLiteral("Invoice"), qint32(invoice), false, -1, -1}, nullptr);
    auto* inv = dynamic_cast<InvoiceWindow*>(d.get());
    ASSERT_NE(inv, nullptr);
    inv->show();
    EXPECT_EQ(inv->findChild<QLineEdit*>(QStringLiteral("txtPaid"))->text(), QStringLiteral("20.00"));
    EXPECT_EQ(inv->box(18)->text(), QStringLiteral("10.13"));
    bool listed = false, edited = false;
    // The payments list's drive queues the PaymentWindow handler before clicking New, so the
    // editor that New opens is served by it.
    expect<PaymentsOfDocumentWindow>(
        [&](PaymentsOfDocumentWindow& list) {
            EXPECT_EQ(list.windowTitle(), QStringLiteral("Payment of the Invoice Number:2"));
            ASSERT_EQ(list.grid()->model()->rowCount(), 1);
            EXPECT_EQ(list.grid()->model()->index(0, 1).data().toString(), QStringLiteral("2"));
            EXPECT_EQ(list.findChild<QLabel*>(QStringLiteral("lblPaidTotal"))->text(), QStringLiteral("20.00"));
            expect<PaymentWindow>(
                [&](PaymentWindow& w) {
                    // The next number is 3. The new payment comes with one line for this invoice,
                    // carrying the remaining 10.13 as applied and paid.
                    EXPECT_EQ(w.box(B::NumberBox)->text(), QStringLiteral("3"));
                    ASSERT_EQ(w.editor().lines().rowCount(), 1);
                    EXPECT_EQ(cell(w, 0, PaymentConfig::AppliedColumn), QStringLiteral("10.13"));
                    EXPECT_EQ(w.box(B::PaidAmountBox)->text(), QStringLiteral("10.13"));
                    EXPECT_FALSE(w.partyNumberBox()->isEnabled());
                    EXPECT_TRUE(button(w, "cmdUpdate")->isEnabled());
                    button(w, "cmdUpdate")->click();
                    EXPECT_TRUE(fakeMessages().texts().isEmpty()) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
                    button(w, "cmdClose")->click();
                },
                &edited);
            button(list, "cmdNew")->click();
            // The list reads again after the save: two rows, with a total of 20 + 10.13 = 30.13.
            EXPECT_EQ(list.grid()->model()->rowCount(), 2);
            EXPECT_EQ(list.findChild<QLabel*>(QStringLiteral("lblPaidTotal"))->text(), QStringLiteral("30.13"));
            EXPECT_TRUE(list.property("pbNeedSave").toBool());
            button(list, "cmdClose")->click();
        },
        &listed);
    button(*inv, "cmdPaid")->click();
    EXPECT_TRUE(listed);
    EXPECT_TRUE(edited);
    // Once the list closes, the invoice window shows all 30.13 paid and a balance of 0.00.
    EXPECT_EQ(inv->findChild<QLineEdit*>(QStringLiteral("txtPaid"))->text(), QStringLiteral("30.13"));
    EXPECT_EQ(inv->box(18)->text(), QStringLiteral("0.00"));
    EXPECT_NEAR(sql(QStringLiteral("SELECT BalanceDue FROM InvPay WHERE InvKey = ?"), {invoice}).toDouble(), 0.0, 1e-9);
    // The list still holds the same model object, so the zero balance below reached it without a
    // new model being built.
    EXPECT_EQ(invoiceList, invoices->logic().model());
    EXPECT_NEAR(listedBalance(), 0.0, 1e-9);   // no Refresh in between
    // The customer owed 30.13, paid 30.13 against the invoice and 5 more as a deposit: 30.13 -
    // 30.13 - 5 = -5.
    EXPECT_NEAR(sql(QStringLiteral("SELECT BalanceDue FROM CustomerBalance WHERE CustomerKey = ?"), {flowers}).toDouble(),
                -5.0, 1e-9);
}

TEST_P(PaymentWindowTest, VendorPaymentForTheReceivingList)
{
    const int receiver = sql(QStringLiteral("SELECT ReceiverKey FROM Receiver WHERE ReceiverNomer = '1'")).toInt();
    const int vendor = sql(QStringLiteral("SELECT VendorKey FROM Vendor WHERE VendorNomer = '08'")).toInt();
    // cmdNewPay opens the vendor side, numbered from its own counter (PayVenNomer) and with vendor
    // wording on its labels and buttons.
    run(QStringLiteral("cmdNewPay"), [&](PaymentWindow& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Payment to the Vendor"));
        EXPECT_EQ(w.box(B::NumberBox)->text(), QStringLiteral("1"));
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblLabels19"))->text(), QStringLiteral("Credit:"));
        EXPECT_EQ(button(w, "cmdCustomer")->text(), QStringLiteral("Vendor"));
        EXPECT_EQ(button(w, "cmdProduct")->text(), QStringLiteral("Receiver"));
        pickDocument(QStringLiteral("1"));
        button(w, "cmdProduct")->click();
        EXPECT_EQ(w.partyNumberBox()->text(), QStringLiteral("08"));
        EXPECT_EQ(cell(w, 0, PaymentConfig::KindColumn), QStringLiteral("Receive"));
        // No amount is typed before saving, yet the receiving list and the vendor balance both end
        // at zero.
        button(w, "cmdUpdate")->click();
        EXPECT_TRUE(fakeMessages().texts().isEmpty()) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
        button(w, "cmdClose")->click();
    });
    EXPECT_NEAR(sql(QStringLiteral("SELECT BalanceDue FROM ReceivPay WHERE InvKey = ?"), {receiver}).toDouble(), 0.0, 1e-9);
    EXPECT_NEAR(sql(QStringLiteral("SELECT BalanceDue FROM VendorBalance WHERE VendorKey = ?"), {vendor}).toDouble(), 0.0, 1e-9);
    EXPECT_EQ(sql(QStringLiteral("SELECT PayVenNomer FROM LastNum")).toString(), QStringLiteral("1"));

    // The list of vendor payments opens the stored payment in the editor.
    main->ChangeTab(5);
    auto* page = qobject_cast<ListPage*>(main->hostedPage());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->logic().model()->rowCount(), 1);
    // The single stored vendor payment is selected so that Edit opens it.
    page->setCurrentRow(0);
    bool reached = false;
    expect<PaymentWindow>(
        [&](PaymentWindow& w) {
            // The stored payment opens in PaymentVen mode with its vendor filled in and locked.
            EXPECT_EQ(w.logic().mode().word, QStringLiteral("PaymentVen"));
            EXPECT_EQ(w.box(B::NumberBox)->text(), QStringLiteral("1"));
            EXPECT_EQ(w.partyNameBox()->text(), sql(QStringLiteral("SELECT CompanyName FROM Vendor WHERE VendorKey = ?"), {vendor}).toString());
            EXPECT_FALSE(w.partyNumberBox()->isEnabled());
            button(w, "cmdClose")->click();
        },
        &reached);
    page->cmdEdit_Click();
    EXPECT_TRUE(reached);
}

TEST_P(PaymentWindowTest, CloseAsksAboutChangesAndEscWaitsAfterNewItem)
{
    run(QStringLiteral("cmdNewPayment"), [&](PaymentWindow& w) {
        // A new item line alone counts as no change, so Update stays disabled. Esc then neither
        // closes the window nor asks anything.
        button(w, "cmdAdd")->click();
        EXPECT_FALSE(button(w, "cmdUpdate")->isEnabled());
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(fakeMessages().shown.isEmpty());

        type(w.box(B::DepositBox), QStringLiteral("7"));
        // Once the deposit has changed the payment, Close asks. The answer "No" keeps the window
        // open.
        fakeMessages().answers = {MsgResult::No};
        button(w, "cmdClose")->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("Are you sure you want to close the form without save?")});
        // Still working: an applied amount recomputes.
        typeCell(w, 0, PaymentConfig::AppliedColumn, QStringLiteral("3"));
        // Row 1 gets an InvKey directly, which lets its applied amount count. Paid is then 3 + 4 +
        // 7 = 14.00.
        w.editor().lines().setValue(1, w.editor().lines().fieldIndex(QStringLiteral("InvKey")), 1);
        typeCell(w, 1, PaymentConfig::AppliedColumn, QStringLiteral("4"));
        EXPECT_EQ(w.box(B::PaidAmountBox)->text(), QStringLiteral("14.00"));
        EXPECT_TRUE(button(w, "cmdUpdate")->isEnabled());

        // "Yes" closes without saving, so only the demo's stored payment remains.
        fakeMessages().answers = {MsgResult::Yes};
        button(w, "cmdClose")->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Payment")).toInt(), 1);
}

TEST_P(PaymentWindowTest, OutputsOptionsDatesAndTheMainWindowsEsc)
{
    // Esc in the main window opens a new payment to a vendor.
    bool reached = false;
    expect<PaymentWindow>([](PaymentWindow& w) {
        EXPECT_EQ(w.logic().mode().word, QStringLiteral("PaymentVen"));
        button(w, "cmdClose")->click();
    }, &reached);
    // The main window's escNewPay shortcut is fired by its signal, without a key press.
    auto* esc = main->findChild<QShortcut*>(QStringLiteral("escNewPay"));
    ASSERT_NE(esc, nullptr);
    emit esc->activated();
    ASSERT_TRUE(reached);

    // The demo's stored payment, as the payments list opens it.
    const int key = sql(QStringLiteral("SELECT PaymentKey FROM Payment WHERE PaymentNomer = '1'")).toInt();
    std::unique_ptr<QDialog> d = WindowRegistry::create(EditorRequest{QStringLiteral("PaymentOrd"), qint32(key), false, -1, -1}, nullptr);
    auto* w = dynamic_cast<PaymentWindow*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    QStringList shown;
    QList<qint32> previewed;
    // Each dialog is logged as objectName|windowTitle, the first dialog's previewed keys are kept,
    // and each is rejected.
    auto record = [&](QDialog& dialog) {
        shown << dialog.objectName() + QLatin1Char('|') + dialog.windowTitle();
        if (previewed.isEmpty())
            previewed = printTest::previewedKeys(dialog);
        return int(QDialog::Rejected);
    };
    // Preview by the table kind, the options dialog by the mode word.
    fakeModal().handlers = {record, record};
    button(*w, "cmdPreview")->click();
    EXPECT_EQ(previewed, QList<qint32>{key});
    button(*w, "cmdOptions")->click();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QLatin1String("frmPreview|"))) << shown[0].toStdString();
    // The options dialog's title comes from the mode word "PaymentOrd".
    EXPECT_EQ(shown[1], QStringLiteral("frmPropPay|PaymentOrd Options"));

    // A click into the date paid box opens the date picker; a date taken marks the payment changed.
    fakeModal().handlers = {[](QDialog& picker) {
        EXPECT_STREQ(picker.metaObject()->className(), "Calendar");
        return int(QDialog::Rejected);
    }};
    // The one queued handler being consumed shows the picker opened. Rejecting it takes no date,
    // so Update stays disabled.
    QTest::mouseClick(w->box(B::DatePaidBox), Qt::LeftButton);
    EXPECT_TRUE(fakeModal().handlers.empty());
    EXPECT_FALSE(button(*w, "cmdUpdate")->isEnabled());
}

INSTANTIATE_ON_BOTH_ENGINES(PaymentWindowTest);
