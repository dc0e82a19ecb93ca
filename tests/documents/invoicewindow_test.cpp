/*
 * Drives the sale editors the way a clerk would: typing into boxes and grid cells, then checking
 * the totals shown, the fake message boxes and the stored rows. InvoiceWindowTest opens invoices
 * and sale orders through the main window's New commands. InvoiceLayoutTest loads a SaleDocument
 * directly with FakeDocumentServices, wraps it in an InvoiceWindow and shows it.
 * fakeMessages().answers scripts the Yes or No of each confirmation in order. fakeModal().handlers
 * take over the modal dialogs a command runs.
 */
#include "printtesttools.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "demoshopwindow.h"
#include "../app/systemtools.h"
#include "app/dialogs/ui/commentbox.h"
#include "documents/editor/ui/editorservices.h"
#include "documents/editor/ui/editorfactories.h"
#include "documents/editor/ui/linegridview.h"
#include "documents/editor/linetablemodel.h"
#include "documents/sales/ui/invoicewindow.h"
#include "documents/sales/saledocument.h"
#include "documents/sales/saledocumentconfig.h"
#include "app/settings/settingskeys.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include "widgetinput.h"
#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using WidgetInput::button;
using WidgetInput::type;
using WidgetInput::typeCell;

using G = SaleDocumentConfig::GridColumn;

}

// The main road, driven through the widgets as a user would, from the main
// window's New buttons over the demo database.
class InvoiceWindowTest : public DemoMainWindowTest {
protected:
    void run(const QString& command, std::function<void(InvoiceWindow&)> drive)
    {
        // Fixes the window type once, so each test gives only the New command and the steps to run
        // on the window.
        runWindow<InvoiceWindow>(command, std::move(drive));
    }
};

TEST_P(InvoiceWindowTest, NewInvoiceTypedSavedAndReopened)
{
    // The customer with number "02". Its balance is read before the invoice so the check after the
    // save can compare against it.
    const int flowers = customerKey(QStringLiteral("02"));
    const double balanceBefore = sql(QStringLiteral("SELECT BalanceDue FROM CustomerBalance WHERE CustomerKey = ?"), {flowers}).toDouble();
    // The cooler starts with one unit on hand, and the invoice below sells two, so the stock check
    // at the end expects -1.
    EXPECT_DOUBLE_EQ(sql(QStringLiteral("SELECT On_Hand FROM Stock WHERE CustomNomer = ?"), {QString::fromLatin1(Cooler)}).toDouble(), 1.0);
    int savedKey = 0;
    run(QStringLiteral("cmdnewInvoice"), [&](InvoiceWindow& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Invoice"));
        // A new invoice takes the next number ("2") and today's date from the fake clock, and
        // starts with one blank line.
        EXPECT_EQ(w.box(1)->text(), QStringLiteral("2"));
        EXPECT_EQ(w.box(3)->text(), fakeClock().today().toString(QStringLiteral("MM/dd/yy")));
        EXPECT_EQ(w.document().editor().lines().rowCount(), 1);
        EXPECT_FALSE(button(w, "cmdUpdate")->isEnabled());
        EXPECT_TRUE(button(w, "cmdPrint")->isEnabled());

        // Typing a customer is a change, so Update turns on and Print turns off until the document
        // is saved.
        type(w.customerNumberBox(), QStringLiteral("02"));
        EXPECT_EQ(w.customerNameBox()->text(), QStringLiteral("Flowers Industries"));
        EXPECT_TRUE(button(w, "cmdUpdate")->isEnabled());
        EXPECT_FALSE(button(w, "cmdPrint")->isEnabled());

        typeCell(w, 0, G::CodeColumn, QString::fromLatin1(Cooler));
        EXPECT_EQ(w.document().editor().lines().rowCount(), 2);   // a known code on the last line adds one
        typeCell(w, 0, G::QuantityColumn, QStringLiteral("2"));
        typeCell(w, 1, G::CodeColumn, QString::fromLatin1(Ashtray));
        typeCell(w, 1, G::QuantityColumn, QStringLiteral("1"));
        // The first box comes from the cooler's quantity 2 against 1 on hand. The ashtray, with
        // none on hand, may add another, so only at least one box is required.
        ASSERT_GE(fakeMessages().shown.size(), 1);
        EXPECT_EQ(fakeMessages().shown[0].text, QStringLiteral("We have only 1 units of this product"));
        EXPECT_EQ(fakeMessages().shown[0].title, QStringLiteral("Not enough stock"));

        // Box 11 holds a discount percent, and the check box turns on box 15 for a tax rate.
        type(w.box(11), QStringLiteral("10"));
        w.findChild<QCheckBox*>(QStringLiteral("chkFields0"))->click();
        EXPECT_TRUE(w.box(15)->isEnabled());
        type(w.box(15), QStringLiteral("8"));
        // Worked: -3.10 is 10% of a 31.00 line total, leaving 27.90. Tax at 8% is 2.232, shown as
        // 2.23. The total is 27.90 + 2.23 = 30.13, and with nothing paid the balance in box 18 is
        // the same.
        EXPECT_EQ(w.box(12)->text(), QStringLiteral("-3.10"));
        EXPECT_EQ(w.box(13)->text(), QStringLiteral("27.90"));
        EXPECT_EQ(w.box(16)->text(), QStringLiteral("2.23"));
        EXPECT_EQ(w.box(17)->text(), QStringLiteral("30.13"));
        EXPECT_EQ(w.box(18)->text(), QStringLiteral("30.13"));

        // Cleared so that only boxes raised by the save itself count as failures.
        fakeMessages().shown.clear();
        button(w, "cmdUpdate")->click();
        EXPECT_TRUE(fakeMessages().texts().isEmpty()) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
        // Reloaded clean from the database, the trailing blank line gone.
        EXPECT_FALSE(button(w, "cmdUpdate")->isEnabled());
        EXPECT_TRUE(button(w, "cmdPrint")->isEnabled());
        // Two lines remain: the cooler and the ashtray.
        EXPECT_EQ(w.document().editor().lines().rowCount(), 2);
        EXPECT_EQ(w.box(17)->text(), QStringLiteral("30.13"));
        savedKey = w.document().editor().key();
        // The saved key is published on the window as a string property equal to editor().key().
        EXPECT_EQ(w.property("pbInvKey").toString(), QString::number(savedKey));
        EXPECT_TRUE(w.property("pbNeedSave").toBool());
        button(w, "cmdClose")->click();
        EXPECT_FALSE(w.isVisible());
    });
    ASSERT_GT(savedKey, 0);

    // Invoice number 2 is stored once, with one detail row for each typed line.
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE InvNomer = '2'")).toInt(), 1);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail WHERE InvNomer = '2'")).toInt(), 2);
    EXPECT_EQ(sql(QStringLiteral("SELECT Customer FROM Invoice WHERE InvKey = ?"), {savedKey}).toInt(), flowers);
    // The tax is money: stored as shown (2.232 -> 2.23).
    EXPECT_NEAR(sql(QStringLiteral("SELECT Tax FROM Invoice WHERE InvKey = ?"), {savedKey}).toDouble(), 2.23, 1e-9);
    EXPECT_NEAR(sql(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"), {savedKey}).toDouble(), 30.13, 1e-9);
    // LastNum now holds the number this invoice used.
    EXPECT_EQ(sql(QStringLiteral("SELECT InvNomer FROM LastNum")).toString(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(sql(QStringLiteral("SELECT On_Hand FROM Stock WHERE CustomNomer = ?"), {QString::fromLatin1(Cooler)}).toDouble(), -1.0);
    // No payment is recorded, so the invoice's whole total is still due and the customer's balance
    // grows by 30.13.
    EXPECT_TRUE(sql(QStringLiteral("SELECT Paid FROM InvPay WHERE InvKey = ?"), {savedKey}).isNull());
    EXPECT_NEAR(sql(QStringLiteral("SELECT BalanceDue FROM InvPay WHERE InvKey = ?"), {savedKey}).toDouble(), 30.13, 1e-9);
    EXPECT_NEAR(sql(QStringLiteral("SELECT BalanceDue FROM CustomerBalance WHERE CustomerKey = ?"), {flowers}).toDouble(),
                balanceBefore + 30.13, 1e-9);

    // Reopened through the same factory, as the lists will.
    std::unique_ptr<QDialog> d = WindowRegistry::create(EditorRequest{QStringLiteral("Invoice"), qint32(savedKey), false, -1, -1}, nullptr);
    // A factory that returned some other window type would fail here instead of crashing on the
    // box reads below.
    auto* again = dynamic_cast<InvoiceWindow*>(d.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->box(1)->text(), QStringLiteral("2"));
    EXPECT_EQ(again->customerNumberBox()->text(), QStringLiteral("02"));
    EXPECT_EQ(again->customerNameBox()->text(), QStringLiteral("Flowers Industries"));
    // The derived boxes (discount amount, subtotal, tax, total, balance) must read back from the
    // stored row exactly as they were shown before the save.
    const std::pair<int, const char*> boxes[] = {{11, "10"}, {12, "-3.10"}, {13, "27.90"}, {15, "8"},
                                                 {16, "2.23"}, {17, "30.13"}, {18, "30.13"}};
    for (const auto& [box, text] : boxes)
        EXPECT_EQ(again->box(box)->text(), QString::fromLatin1(text)) << box;
    EXPECT_FALSE(button(*again, "cmdUpdate")->isEnabled());
}

TEST_P(InvoiceWindowTest, CloseAsksAboutChangesAndEscWaitsAfterNewItem)
{
    // cmdNewOrder opens the same window as a Sale Order, which hides the button for making an
    // order.
    run(QStringLiteral("cmdNewOrder"), [&](InvoiceWindow& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Sale Order"));
        EXPECT_FALSE(button(w, "cmdSOrder")->isVisible());
        // Esc after adding a line leaves the window open and asks nothing.
        button(w, "cmdAdd")->click();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(fakeMessages().shown.isEmpty());

        // No to the close question keeps the window open and working.
        fakeMessages().answers = {MsgResult::No};
        button(w, "cmdClose")->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("Are you sure you want to close the form without save?")});
        // Still working: typing a discount recomputes.
        typeCell(w, 0, G::PriceColumn, QStringLiteral("20"));
        typeCell(w, 0, G::QuantityColumn, QStringLiteral("1"));
        type(w.box(11), QStringLiteral("50"));
        // Worked: 50% off one item at 20 gives a discount of -10.00.
        EXPECT_EQ(w.box(12)->text(), QStringLiteral("-10.00"));

        // Yes closes the window without saving.
        fakeMessages().answers = {MsgResult::Yes};
        button(w, "cmdClose")->click();
        EXPECT_FALSE(w.isVisible());
    });
}

// These road tests run on both engines, while the layout tests below run only on SQLite.
INSTANTIATE_ON_BOTH_ENGINES(InvoiceWindowTest);

// What the window shows by kind and settings, on one engine.
class InvoiceLayoutTest : public DemoShopTest {
protected:
    // A key of zero or below loads a new document. load must succeed, and the window is shown so
    // the isVisible checks mean something.
    std::unique_ptr<InvoiceWindow> window(const QString& kind, qint32 key = -1)
    {
        auto d = std::make_unique<SaleDocument>(kind, db(), windowSession(), services, appState().iniPath());
        EditorRequest r{kind};
        r.key = key;
        r.isNew = key <= 0;
        EXPECT_TRUE(d->load(r));
        auto w = std::make_unique<InvoiceWindow>(std::move(d));
        w->show();
        return w;
    }
    // Returns nullptr for an unknown name, and the callers dereference it directly.
    QWidget* child(QWidget& w, const char* name) { return w.findChild<QWidget*>(QString::fromLatin1(name)); }

    FakeDocumentServices services;
};

TEST_P(InvoiceLayoutTest, CaptionsPaymentsAndSoldBoxes)
{
    // The settings are written before the window is built, because it reads them as it loads.
    // HidePayment hides the payment boxes. Label 14 takes the new caption, while label 1 keeps
    // "Invoice Number" despite the setting.
    Ini::HidePayment().write(appState().iniPath(), QStringLiteral("1"));
    Ini::Label(QStringLiteral("Invoice"), 14, QString()).write(appState().iniPath(), QStringLiteral("Freight"));
    Ini::Label(QStringLiteral("Invoice"), 1, QString()).write(appState().iniPath(), QStringLiteral("Bill No"));
    auto invoice = window(QStringLiteral("Invoice"));
    // The help context depends on the kind: 1016 for the stored order below.
    EXPECT_EQ(invoice->property("HelpContextID").toInt(), 1019);
    EXPECT_EQ(child(*invoice, "lblLabels14")->property("text").toString(), QStringLiteral("Freight"));
    EXPECT_EQ(child(*invoice, "lblLabels1")->property("text").toString(), QStringLiteral("Invoice Number"));
    for (const char* hidden : {"txtPaid", "cmdPaid", "txtFields18", "lblLabels18", "lblLabels19", "txtSold"})
        EXPECT_FALSE(child(*invoice, hidden)->isVisible()) << hidden;
    EXPECT_TRUE(child(*invoice, "cmdSOrder")->isVisible());
    EXPECT_TRUE(invoice->box(SaleDocumentConfig::OrderNumberBox)->isVisible());
    // Box 15 takes a rate only while Calc Tax is on; Serial # shows its column.
    EXPECT_FALSE(invoice->box(15)->isEnabled());
    // Turning Serial # on shows its column in both the model and the grid, and it counts as a
    // change, so Update turns on.
    invoice->findChild<QCheckBox*>(QStringLiteral("chkFields2"))->click();
    EXPECT_TRUE(invoice->gridModel()->column(SaleDocumentConfig::SerialColumn).visible);
    EXPECT_FALSE(invoice->grid()->isColumnHidden(SaleDocumentConfig::SerialColumn));
    EXPECT_TRUE(button(*invoice, "cmdUpdate")->isEnabled());

    // A stored order from which an invoice was made shows its sold box.
    auto order = std::make_unique<SaleDocument>(QStringLiteral("Order"), db(), windowSession(), services, appState().iniPath());
    ASSERT_TRUE(order->load({QStringLiteral("Order")}));
    order->customerNumberLeft(QStringLiteral("04"));
    ASSERT_EQ(order->save(), DocumentEditor::SaveResult::Saved);
    const int orderKey = order->editor().key();
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, OrdKey, Total) VALUES ('9', ?, ?, 5)"),
                          {customerKey(QStringLiteral("04")), orderKey}));
    // Reopened, the order shows 5.00 in the sold box and locks its customer.
    auto stored = window(QStringLiteral("Order"), orderKey);
    EXPECT_EQ(stored->property("HelpContextID").toInt(), 1016);
    EXPECT_TRUE(child(*stored, "txtSold")->isVisible());
    EXPECT_EQ(stored->findChild<QLineEdit*>(QStringLiteral("txtSold"))->text(), QStringLiteral("5.00"));
    EXPECT_FALSE(child(*stored, "txtPaid")->isVisible());
    EXPECT_FALSE(child(*stored, "cmdSOrder")->isVisible());
    EXPECT_FALSE(child(*stored, "cmdCustomer")->isEnabled());
    EXPECT_FALSE(stored->customerNumberBox()->isEnabled());
    EXPECT_EQ(stored->findChild<QLabel*>(QStringLiteral("StatusBar1"))->text(),
              QStringLiteral("You already have sold under this Order "));
    // A screenshot kept in the test output folder for a person to look at.
    stored->grab().save(testOutputDir() + QStringLiteral("/sale-order.png"));
}

TEST_P(InvoiceLayoutTest, PreviewOfAStoredInvoiceReachesThePreviewWindow)
{
    // This test uses the session's own connection and the real EditorServices instead of the
    // fakes, and resets the connection at the end.
    windowSession().DbConnection = std::make_unique<Database>();
    ASSERT_TRUE(windowSession().DbConnection->open(m_params));
    const int demo = sql(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = '1'")).toInt();
    auto d = std::make_unique<SaleDocument>(QStringLiteral("Invoice"), *windowSession().DbConnection, windowSession(),
                                                    EditorServices::get(), appState().iniPath());
    EditorRequest r{QStringLiteral("Invoice")};
    r.key = demo;
    r.isNew = false;
    ASSERT_TRUE(d->load(r));
    InvoiceWindow w(std::move(d));
    QStringList shown;
    QList<qint32> previewed;
    // Catches the preview dialog, records its name and the keys it would show, and rejects it so
    // nothing waits for a user.
    fakeModal().handlers.push_back([&](QDialog& dialog) {
        shown << dialog.objectName();
        previewed = printTest::previewedKeys(dialog);
        return int(QDialog::Rejected);
    });
    button(w, "cmdPreview")->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmPreview")});
    EXPECT_EQ(previewed, QList<qint32>{demo});
    windowSession().DbConnection.reset();
}

// The keys of the text boxes as a clerk uses them: the first character typed
// into a box that shows only the blank of an empty value replaces that
// blank (nothing stored begins with it); a box holding text keeps it; Tab
// leaves the comments for the next control and types nothing.
TEST_P(InvoiceLayoutTest, TypingReplacesTheBlankOfAnEmptyValueAndTabLeavesTheComments)
{
    // Stores a single blank in KeyCode, Statement and Comments, and a real value in Notes, for
    // invoice 1.
    const int demo = sql(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = '1'")).toInt();
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Invoice SET KeyCode = ' ', Notes = 'Ref', Statement = ' ', Comments = ' ' "
                                         "WHERE InvKey = ?"),
                          {demo}));
    auto invoice = window(QStringLiteral("Invoice"), demo);
    invoice->activateWindow();
    (void)QTest::qWaitForWindowActive(invoice.get());
    auto* comments = invoice->findChild<QPlainTextEdit*>(QStringLiteral("txtFields19"));
    ASSERT_NE(comments, nullptr);
    ASSERT_EQ(comments->toPlainText(), QStringLiteral(" "));

    // Each case gives a box, the text it shows on opening, what the clerk types, the column it
    // saves to and the value expected after typing.
    const struct Case {
        int box;
        const char* shows;
        const char* typed;
        const char* column;
        const char* stored;
    } cases[] = {
        {20, " ", "Trade", "KeyCode", "Trade"},
        {21, " ", "Net 30", "Statement", "Net 30"},
        {9, "Ref", "-7", "Notes", "Ref-7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        QLineEdit* box = invoice->box(c.box);
        ASSERT_EQ(box->text(), QString::fromLatin1(c.shows));
        box->setFocus();
        // The clerk clicks behind what the box shows, moves about, then types.
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        box->end(false);
        QTest::keyClick(box, Qt::Key_Left);
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.stored));
    }
    // The comment box shows only a blank, so typing replaces it.
    comments->setFocus();
    QTest::keyClicks(comments, QStringLiteral("Deliver"));
    EXPECT_EQ(comments->toPlainText(), QStringLiteral("Deliver"));
    // Tab types no tab character and moves the focus on.
    QTest::keyClick(comments, Qt::Key_Tab);
    EXPECT_EQ(comments->toPlainText(), QStringLiteral("Deliver"));
    EXPECT_NE(QApplication::focusWidget(), comments);

    // A single Update stores all three boxes and the comments, with no message.
    button(*invoice, "cmdUpdate")->click();
    EXPECT_TRUE(fakeMessages().texts().isEmpty()) << fakeMessages().texts().join("|").toStdString();
    for (const Case& c : cases)
        EXPECT_EQ(sql(QStringLiteral("SELECT %1 FROM Invoice WHERE InvKey = ?").arg(QLatin1String(c.column)), {demo}).toString(),
                  QString::fromLatin1(c.stored));
    EXPECT_EQ(sql(QStringLiteral("SELECT Comments FROM Invoice WHERE InvKey = ?"), {demo}).toString(), QStringLiteral("Deliver"));
}

// A comment of megabytes (written by another program) opens at once: the
// box shows its first part, read-only, and says so; the save asks before it
// keeps that part, and No writes nothing. (Its speed: bench/longtext_bench.)
TEST_P(InvoiceLayoutTest, AMegabyteCommentOpensCutAndTheSaveAsksBeforeCuttingIt)
{
    const int demo = sql(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = '1'")).toInt();
    // About three million characters, far more than CommentBox::maxLength().
    const QString huge = QStringLiteral("Fragile. ") + QString(3 * 1024 * 1024, QLatin1Char('x'));
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Invoice SET Comments = ? WHERE InvKey = ?"), {huge, demo}));
    // Notes is read now so the No answer can be shown to write nothing at all.
    const QVariant notes = sql(QStringLiteral("SELECT Notes FROM Invoice WHERE InvKey = ?"), {demo});
    auto invoice = window(QStringLiteral("Invoice"), demo);
    auto* comments = invoice->findChild<CommentBox*>(QStringLiteral("txtFields19"));
    ASSERT_NE(comments, nullptr);
    const QString shown = comments->toPlainText();
    // The box holds exactly the first maxLength() characters, is read-only, and its tool tip gives
    // the full length in the locale's format.
    EXPECT_EQ(shown.size(), CommentBox::maxLength());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Fragile. xxx")));
    EXPECT_TRUE(comments->isReadOnly());
    EXPECT_TRUE(comments->toolTip().contains(QLocale().toString(qlonglong(huge.size())))) << comments->toolTip().toStdString();
    // Keys typed into the read-only box change nothing.
    QTest::keyClicks(comments, QStringLiteral("more"));
    EXPECT_EQ(comments->toPlainText(), shown);

    // Another change makes the save possible; No keeps the stored comment whole.
    type(invoice->box(9), QStringLiteral("R-9"));
    // Answering No to the cut question cancels the whole save: Comments stays whole and the new
    // Notes is not stored.
    fakeMessages().answers = {MsgResult::No};
    button(*invoice, "cmdUpdate")->click();
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown[0].text,
              QStringLiteral("The Comments hold %1 characters, more than the box keeps.\r\nSave only the first %2 characters?")
                  .arg(QLocale().toString(qlonglong(huge.size())), QLocale().toString(CommentBox::maxLength())));
    EXPECT_EQ(sql(QStringLiteral("SELECT Comments FROM Invoice WHERE InvKey = ?"), {demo}).toString(), huge);
    EXPECT_EQ(sql(QStringLiteral("SELECT Notes FROM Invoice WHERE InvKey = ?"), {demo}), notes);

    // Yes keeps what the box shows, and the box can be typed into again.
    fakeMessages().shown.clear();
    fakeMessages().answers = {MsgResult::Yes};
    // Answering Yes stores the cut text and the new Notes. The box then becomes editable again and
    // its tool tip clears.
    button(*invoice, "cmdUpdate")->click();
    EXPECT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(sql(QStringLiteral("SELECT Comments FROM Invoice WHERE InvKey = ?"), {demo}).toString(), shown);
    EXPECT_EQ(sql(QStringLiteral("SELECT Notes FROM Invoice WHERE InvKey = ?"), {demo}).toString(), QStringLiteral("R-9"));
    EXPECT_FALSE(comments->isReadOnly());
    EXPECT_TRUE(comments->toolTip().isEmpty());
}

// A comment longer than the box keeps, stored as bytes by another SQLite
// tool (the sqlite3 shell), reads as its text: Yes cuts it and the save
// stores the cut text, with no word of another user's change.
TEST_P(InvoiceLayoutTest, ALongCommentStoredAsBytesIsCutAndSavedOnYes)
{
    const int demo = sql(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = '1'")).toInt();
    // This text is 18 characters longer than the box keeps.
    const QString longText = QStringLiteral("Handle with care. ") + QString(CommentBox::maxLength(), QLatin1Char('y'));
    // The text goes in through the sqlite3 shell as a hex literal cast to BLOB, so the column
    // holds bytes instead of text.
    tool(QStringLiteral("sqlite3"), {m_params.file, QStringLiteral("UPDATE Invoice SET Comments = CAST(x'%1' AS BLOB) WHERE InvKey = %2")
                                                        .arg(QString::fromLatin1(longText.toUtf8().toHex()))
                                                        .arg(demo)});
    ASSERT_EQ(sql(QStringLiteral("SELECT typeof(Comments) FROM Invoice WHERE InvKey = ?"), {demo}).toString(), QStringLiteral("blob"));
    auto invoice = window(QStringLiteral("Invoice"), demo);
    auto* comments = invoice->findChild<CommentBox*>(QStringLiteral("txtFields19"));
    ASSERT_NE(comments, nullptr);
    // The bytes are read as text and cut to the box's length like any long comment.
    EXPECT_TRUE(comments->isCut());
    const QString shown = comments->toPlainText();
    EXPECT_EQ(shown, longText.left(CommentBox::maxLength()));

    type(invoice->box(9), QStringLiteral("R-10"));
    fakeMessages().answers = {MsgResult::Yes};
    button(*invoice, "cmdUpdate")->click();
    // Only the cut question appears. Nothing reports a change made by another user.
    ASSERT_EQ(fakeMessages().shown.size(), 1) << fakeMessages().texts().join(" | ").toStdString();
    EXPECT_TRUE(fakeMessages().shown[0].text.startsWith(QStringLiteral("The Comments hold %1 characters")
                                                            .arg(QLocale().toString(qlonglong(longText.size())))));
    EXPECT_EQ(sql(QStringLiteral("SELECT Comments FROM Invoice WHERE InvKey = ?"), {demo}).toString(), shown);
    // The save replaces the bytes with text.
    EXPECT_EQ(sql(QStringLiteral("SELECT typeof(Comments) FROM Invoice WHERE InvKey = ?"), {demo}).toString(), QStringLiteral("text"));
    EXPECT_EQ(sql(QStringLiteral("SELECT Notes FROM Invoice WHERE InvKey = ?"), {demo}).toString(), QStringLiteral("R-10"));
    // After the save the window is clean again, so Update is off.
    EXPECT_FALSE(button(*invoice, "cmdUpdate")->isEnabled());
}

// Runs on SQLite only.
INSTANTIATE_TEST_SUITE_P(Engines, InvoiceLayoutTest, ::testing::Values(DbEngine::Sqlite), engineName);

// A quantity typed into its cell beyond the stock draws one warning, titled
// for what it is about; a code whose product has no stock left warns once
// for the line, and so does each later change of its quantity.
TEST_P(InvoiceWindowTest, OneStockWarningPerLineChange)
{
    run(QStringLiteral("cmdnewInvoice"), [&](InvoiceWindow& w) {
        w.show();
        type(w.customerNumberBox(), QStringLiteral("02"));
        auto typeInto = [&](int row, int column, const QString& text) { typeCell(w, row, column, text); };
        typeInto(0, G::CodeColumn, QString::fromLatin1(Cooler));   // one on hand, one wanted
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join(" | ").toStdString();
        // Asking for three against one on hand gives exactly one warning, titled for stock.
        typeInto(0, G::QuantityColumn, QStringLiteral("3"));
        ASSERT_EQ(fakeMessages().shown.size(), 1) << fakeMessages().texts().join(" | ").toStdString();
        EXPECT_EQ(fakeMessages().shown[0].text, QStringLiteral("We have only 1 units of this product"));
        EXPECT_EQ(fakeMessages().shown[0].title, QStringLiteral("Not enough stock"));

        fakeMessages().shown.clear();
        // A code with nothing on hand warns as soon as the code is typed, and again when its
        // quantity changes.
        typeInto(1, G::CodeColumn, QString::fromLatin1(Ashtray));   // none on hand
        EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("We have only 0 units of this product")});
        fakeMessages().shown.clear();
        typeInto(1, G::QuantityColumn, QStringLiteral("2"));
        EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("We have only 0 units of this product")});
        // Yes answers the close question that reject asks, so the window closes without saving.
        fakeMessages().answers = {MsgResult::Yes};
        w.reject();
    });
}

// A product code typed into the real cell editor and left with Tab,
// Shift+Tab, Return or a click on another cell fills the line's description,
// also while the stock box shows and takes the focus from the grid: a cell
// editor opened before the fill never writes its old text back. On the last
// line (a new line follows) and on a line above it; the save stores both.
TEST_P(InvoiceWindowTest, ACodeLeftAnyWayKeepsItsDescriptionUnderTheStockBox)
{
    // These message boxes take the focus from the grid the way real ones do, so an open cell
    // editor loses focus while the stock box shows.
    appContext().messages = std::make_unique<WidgetInput::BoxesTakingTheFocus>();
    const QString cooler = QString::fromLatin1(Cooler), ashtray = QString::fromLatin1(Ashtray);
    const auto description = [&](const QString& code) {
        return sql(QStringLiteral("SELECT InvDescription FROM Product WHERE ProductCode = ?"), {code}).toString();
    };
    // The two descriptions must differ, or a stale editor writing back the old text could not be
    // seen.
    ASSERT_NE(description(ashtray), description(cooler));
    enum class Way { Tab, ShiftTab, Return, Click };
    const struct Case {
        const char* command;
        const char* lines;
        Way way;
    } cases[] = {
        {"cmdnewInvoice", "InvoiceDetail", Way::Tab},   {"cmdnewInvoice", "InvoiceDetail", Way::ShiftTab},
        {"cmdnewInvoice", "InvoiceDetail", Way::Return}, {"cmdnewInvoice", "InvoiceDetail", Way::Click},
        {"cmdNewOrder", "OrderDetail", Way::Tab},       {"cmdNewOrder", "OrderDetail", Way::ShiftTab},
        {"cmdNewOrder", "OrderDetail", Way::Return},     {"cmdNewOrder", "OrderDetail", Way::Click},
    };
    // Each case opens a new window and saves a new document, so the stock keeps dropping from case
    // to case.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " way " + std::to_string(int(c.way)));
        fakeMessages().shown.clear();
        QString number;
        run(QString::fromLatin1(c.command), [&](InvoiceWindow& w) {
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            type(w.customerNumberBox(), QStringLiteral("02"));
            LineGridView* grid = w.grid();
            RowSet& lines = w.document().editor().lines();
            // Puts a code into a cell through the real delegate editor and leaves it the way the
            // case names.
            const auto typeCode = [&](int row, const QString& code) {
                const QModelIndex cell = w.gridModel()->index(row, G::CodeColumn);
                grid->setFocus();
                grid->setCurrentIndex(cell);
                // The first key opens the cell's editor, as any key does.
                QTest::keyClicks(grid, code.left(1));
                auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
                ASSERT_NE(editor, nullptr);
                // Selecting all makes the typed code replace the first character that opened the
                // editor.
                editor->selectAll();
                QTest::keyClicks(editor, code);
                switch (c.way) {
                case Way::Tab: QTest::keyClick(editor, Qt::Key_Tab); break;
                case Way::ShiftTab: QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier); break;
                case Way::Return: QTest::keyClick(editor, Qt::Key_Return); break;
                case Way::Click:
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                      grid->visualRect(w.gridModel()->index(row, G::QuantityColumn)).center());
                    break;
                }
                // The rules run after the edit; the box after them.
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
            };
            const auto descriptionAt = [&](int row) {
                return lines.value(row, lines.fieldIndex(QStringLiteral("Description"))).toString();
            };
            typeCode(0, cooler);   // one on hand: no box; a new line follows
            ASSERT_EQ(lines.rowCount(), 2);
            EXPECT_EQ(descriptionAt(0), description(cooler));
            typeCode(1, ashtray);  // the last line, under the box
            ASSERT_EQ(lines.rowCount(), 3);
            EXPECT_EQ(descriptionAt(1), description(ashtray));
            typeCode(0, ashtray);  // a line above the last, under the box
            EXPECT_EQ(lines.rowCount(), 3);
            EXPECT_EQ(descriptionAt(0), description(ashtray));
            EXPECT_EQ(descriptionAt(1), description(ashtray));
            // One box for each ashtray (each case before sold two more).
            ASSERT_EQ(fakeMessages().shown.size(), 2) << fakeMessages().texts().join(" | ").toStdString();
            for (const MessageRequest& m : fakeMessages().shown)
                EXPECT_TRUE(m.text.startsWith(QStringLiteral("We have only "))) << m.text.toStdString();
            // What the cell shows once its editor is gone.
            EXPECT_EQ(w.gridModel()->data(w.gridModel()->index(0, G::DescriptionColumn)).toString(), description(ashtray));

            fakeMessages().shown.clear();
            button(w, "cmdUpdate")->click();
            EXPECT_TRUE(fakeMessages().texts().isEmpty()) << fakeMessages().texts().join(" | ").toStdString();
            // The saved number, trimmed, picks out this document's detail rows in the query below.
            number = w.box(1)->text().trimmed();
            button(w, "cmdClose")->click();
        });
        // Reads the kind's detail table in detail-key order, so the two stored descriptions are
        // checked line by line.
        QStringList stored;
        const QString sqlText = QStringLiteral("SELECT Description FROM %1 WHERE InvNomer = ? ORDER BY InvDetKey")
                                    .arg(QLatin1String(c.lines));
        auto q = db().query(sqlText, {number});
        ASSERT_TRUE(q) << errorText();
        while (q->next())
            stored << q->value(0).toString();
        // Both stored lines carry the ashtray's description, and the trailing blank line is not
        // stored.
        EXPECT_EQ(stored, (QStringList{description(ashtray), description(ashtray)}));
    }
}
