/*
 * Drives PurchaseOrderWindow the way a user does on the demonstration database, once per engine.
 * Windows that the code opens modally run the next handler queued in fakeModal(), and that
 * handler's return value is the dialog result. Answers to questions come from fakeMessages(), and
 * printer choices from fakeDialogs(). The tests cover a new order opened from the main window,
 * printing, preview, closing with changes, the date picker and HidePayment. They also check that
 * the captions stored at close are read back by the printed order and its HTML page.
 */
#include "purchaseordertest.h"
#include "app/dialogs/ui/dlgyesno.h"
#include "documents/editor/ui/linegridview.h"
#include "printtesttools.h"
#include "pdforacle.h"
#include "mail/documenttohtml.h"
#include "app/core/appstate.h"
#include "app/dialogs/ui/statusline.h"
#include "app/services/ui/currentprinter.h"
#include "app/settings/settingskeys.h"
#include "demomainwindow.h"
#include "documents/purchase/ui/purchaseorderwindow.h"
#include <QCheckBox>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>

// The purchase order as a user reaches it from the main window, on the
// demonstration database in a SQLite file and on the PostgreSQL server.
class PurchaseOrderWindowTest : public DemoEditorWindowTest {
protected:
    std::unique_ptr<PurchaseOrderWindow> reopen(qint32 key)
    {
        // The base template opens a stored document of kind "POrder" in this window type.
        return DemoEditorWindowTest::reopen<PurchaseOrderWindow>(QStringLiteral("POrder"), key);
    }
};

TEST_P(PurchaseOrderWindowTest, ANewOrderFromTheMainWindow)
{
    // The flag shows that the handler actually ran on the window that the command opened modally.
    bool ran = false;
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto& w = dynamic_cast<PurchaseOrderWindow&>(d);
        ran = true;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Purchase Order"));
        // The demo database already holds order "1", so the new one is numbered "2", as the checks
        // on LastNum below confirm.
        EXPECT_EQ(w.box(1)->text(), QStringLiteral("2"));
        // Update stays disabled until something has changed.
        EXPECT_FALSE(child<QPushButton>(w, "cmdUpdate")->isEnabled());

        type(child<QLineEdit>(w, "txtVendorNomer"), QStringLiteral("08"));
        EXPECT_EQ(child<QLineEdit>(w, "txtCompanyName")->text(), QStringLiteral("Sun Microsystems"));
        cell(w, 0, "ProductCode", QStringLiteral("012345678915"));
        cell(w, 0, "Quantity", 3);
        // F2 in the grid moves on to a new line, which becomes row 1.
        QTest::keyClick(w.grid(), Qt::Key_F2);
        cell(w, 1, "ProductCode", QStringLiteral("012345678913"));
        cell(w, 1, "Quantity", 5);
        // The subtotal is 3 × 10 plus the second line's 24, that is 5 × 4.80.
        EXPECT_EQ(w.box(13)->text(), QStringLiteral("54.00"));
        // A 10 % discount on 54.00 gives -5.40 and 48.60. Ticking chkFields0 enables the rate box,
        // and 8 % of 48.60 is 3.888, shown as 3.89, so the total is 52.49.
        type(w.box(11), QStringLiteral("10"));
        child<QCheckBox>(w, "chkFields0")->click();
        EXPECT_TRUE(w.box(15)->isEnabled());
        type(w.box(15), QStringLiteral("8"));
        const QStringList shown = {w.box(12)->text(), w.box(13)->text(), w.box(16)->text(), w.box(17)->text()};
        EXPECT_EQ(shown, (QStringList{"-5.40", "48.60", "3.89", "52.49"}));
        // Print needs a stored order, so it stays disabled until the save.
        EXPECT_FALSE(child<QPushButton>(w, "cmdPrint")->isEnabled());

        child<QPushButton>(w, "cmdUpdate")->click();
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
        EXPECT_FALSE(child<QPushButton>(w, "cmdUpdate")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(w, "cmdPrint")->isEnabled());
        // pbNeedSave is still true after the save and is read from the window as a dynamic
        // property.
        EXPECT_TRUE(w.property("pbNeedSave").toBool());
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(main->runCommand(QStringLiteral("cmdNewPorder")));
    ASSERT_TRUE(ran);

    const qint32 key = orderKey("2");
    ASSERT_GT(key, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM POrder")).toInt(), 2);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM POrderDetail WHERE POrdNomer = '2'")).toInt(), 2);
    // The save moved LastNum on to the new number.
    EXPECT_EQ(one(QStringLiteral("SELECT POrdNomer FROM LastNum")).toString(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT UnitPrice FROM POrderDetail WHERE POrdNomer = '2' AND ProductCode = '012345678915'")).toDouble(), 10.0);
    // On order now: 3 can coolers and 5 ashtrays; the order owes its total.
    const auto onOrder = [&](const char* code) {
        // OnOrder2 is keyed by ProductKey, so the join to Product finds the row by its code.
        return one(QStringLiteral("SELECT o.OnOrde FROM OnOrder2 o JOIN Product p ON p.ProductKey = o.ProductKey "
                                  "WHERE p.ProductCode = ?"),
                   {QString::fromLatin1(code)})
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(onOrder("012345678915"), 3.0);
    EXPECT_DOUBLE_EQ(onOrder("012345678913"), 5.0);
    // POrderPay is looked up by InvKey, the order's key. Paid stays NULL until a payment exists.
    auto q = db().query(QStringLiteral("SELECT Paid, BalanceDue, Tax FROM POrderPay WHERE InvKey = ?"), {key});
    ASSERT_TRUE(q && q->next());
    EXPECT_TRUE(q->value(0).isNull());
    EXPECT_NEAR(q->value(1).toDouble(), 52.49, 1e-9);
    // The tax is stored rounded as shown (3.89), not as 3.888.
    EXPECT_NEAR(q->value(2).toDouble(), 3.89, 1e-9);   // money, as shown

    // Opened again: the stored totals, nothing to save.
    auto again = reopen(key);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->box(17)->text(), QStringLiteral("52.49"));
    EXPECT_EQ(again->box(1)->text(), QStringLiteral("2"));
    // The row count includes the empty new-line row the grid keeps at the end.
    EXPECT_EQ(again->grid()->lineModel()->rowCount(), 3);   // two lines and the new-line row
    EXPECT_FALSE(child<QPushButton>(*again, "cmdUpdate")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(*again, "txtVendorNomer")->isEnabled());

    // The demo order was received: its received sum shows and its vendor is locked.
    auto demo = reopen(orderKey("1"));
    ASSERT_NE(demo, nullptr);
    // The demo order has receipts, so its received sum shows and the vendor button and box are
    // disabled.
    EXPECT_EQ(demo->box(18)->text(), QStringLiteral("15.98"));
    EXPECT_EQ(demo->box(25)->text(), demo->box(3)->text());
    EXPECT_FALSE(child<QPushButton>(*demo, "cmdVendor")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(*demo, "txtVendorNomer")->isEnabled());
    EXPECT_EQ(child<StatusLine>(*demo, "StatusBar1")->Stext(), QStringLiteral("You already have received under this POrder"));
}

TEST_P(PurchaseOrderWindowTest, PrintCloseAndTheHiddenPayments)
{
    // The window session must be connected before WindowRegistry::create can build the window.
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    QPrinter& printer = currentPrinter();
    // The current printer writes a PDF file, so nothing reaches a real device.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(data.file(QStringLiteral("printed.pdf")));
    // A new order has no vendor: Print and Preview do nothing.
    EditorRequest r{QStringLiteral("POrder")};
    std::unique_ptr<QDialog> d = WindowRegistry::create(r, nullptr);
    auto& w = dynamic_cast<PurchaseOrderWindow&>(*d);
    child<QPushButton>(w, "cmdPrint")->click();
    child<QPushButton>(w, "cmdPreView")->click();
    // With no vendor, neither button records a print request or opens a modal window.
    EXPECT_TRUE(fakeDialogs().printRequests.isEmpty());
    EXPECT_TRUE(fakeModal().ran.isEmpty());

    // A stored one prints (through the print dialog, cancelled here) and
    // previews in the fixed-layout preview.
    const qint32 key = orderKey("1");
    auto demo = reopen(key);
    // A nullopt choice answers the print dialog as cancelled. The request is still counted.
    fakeDialogs().printers.push_back(std::nullopt);
    child<QPushButton>(*demo, "cmdPrint")->click();
    EXPECT_EQ(fakeDialogs().printRequests.size(), 1);
    QString previewed;
    QList<qint32> previewedKeys;
    // The preview handler records which window and which document keys it was given, then closes
    // it with Rejected.
    fakeModal().handlers.push_back([&](QDialog& preview) {
        previewed = preview.objectName();
        previewedKeys = printTest::previewedKeys(preview);
        return int(QDialog::Rejected);
    });
    child<QPushButton>(*demo, "cmdPreView")->click();
    EXPECT_EQ(previewed, QStringLiteral("frmPreview"));
    EXPECT_EQ(previewedKeys, QList<qint32>{key});

    // Closing with changes asks; No keeps the order open and its totals working.
    QSignalSpy finished(demo.get(), &QDialog::finished);
    type(demo->box(14), QStringLiteral("2"));
    // The queued No answers the close-without-save question.
    fakeMessages().answers = {MsgResult::No};
    child<QPushButton>(*demo, "cmdClose")->click();
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("Are you sure you want to close the form without save?")});
    EXPECT_EQ(finished.size(), 0);
    type(demo->box(14), QStringLiteral("4"));
    // The total follows the new box-14 value: 14.80 + 4.00 + 1.184 gives 19.984, shown as 19.98.
    EXPECT_EQ(demo->box(17)->text(), QStringLiteral("19.98"));   // 14.80 + 4.00 + 8 % of 14.80

    // A date picker closed with Esc leaves the box as it was.
    const QString expected = demo->box(26)->text();
    fakeModal().handlers.push_back([](QDialog& picker) {
        // Escape closes the picker, and returning its own result passes the cancel back to the
        // caller.
        QTest::keyClick(&picker, Qt::Key_Escape);
        return picker.result();
    });
    child<QPushButton>(*demo, "cmdCalendar26")->click();
    EXPECT_EQ(fakeModal().ran.last(), QStringLiteral("Calendar"));
    EXPECT_EQ(demo->box(26)->text(), expected);

    // HidePayment hides the paid amount and the balance, not the received sum.
    Ini::HidePayment().write(appState().iniPath(), QStringLiteral("1"));
    auto hidden = reopen(key);
    for (const char* name : {"txtPaid", "cmdPaid", "txtFields19", "lblLabels18"})
        EXPECT_FALSE(child<QWidget>(*hidden, name)->isVisibleTo(hidden.get())) << name;
    EXPECT_TRUE(hidden->box(18)->isVisibleTo(hidden.get()));
    EXPECT_TRUE(child<QWidget>(*demo, "txtPaid")->isVisibleTo(demo.get()));
}

// The editor stores its captions when it closes; the printed order and
// its HTML page read them without the window's shortcut mark, while the
// window keeps its shortcut.
TEST_P(PurchaseOrderWindowTest, AfterTheEditorClosedThePrintedOrderReadsPaidAmount)
{
    // The tool is needed to read the printed PDF's text. REQUIRE_TOOL covers the case where it is
    // missing.
    REQUIRE_TOOL(QStringLiteral("pdftotext"));
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    const qint32 key = orderKey("1");
    auto first = reopen(key);
    ASSERT_NE(first, nullptr);
    // The button caption carries "&" as its shortcut mark.
    EXPECT_EQ(child<QPushButton>(*first, "cmdPaid")->text(), QStringLiteral("Paid &Amount:"));
    QSignalSpy finished(first.get(), &QDialog::finished);
    child<QPushButton>(*first, "cmdClose")->click();
    ASSERT_EQ(finished.size(), 1);
    // Closing the window stored label 19 of "POrder" in the ini file with the shortcut mark
    // removed.
    EXPECT_EQ(Ini::Label(QStringLiteral("POrder"), 19, QString()).read(appState().iniPath()),
              QStringLiteral("Paid Amount:"));

    auto again = reopen(key);
    ASSERT_NE(again, nullptr);
    // Reopening reads the stored caption, and the window shows the shortcut mark again.
    EXPECT_EQ(child<QPushButton>(*again, "cmdPaid")->text(), QStringLiteral("Paid &Amount:"));
    const QString pdf = data.file(QStringLiteral("order.pdf"));
    printTest::usePdfPrinter(pdf);
    CommonDialogs::PrintChoice all;
    // A print choice with flags set to 4 is queued as the answer of the print dialog.
    all.flags = 4;
    fakeDialogs().printers.push_back(all);
    child<QPushButton>(*again, "cmdPrint")->click();
    // Only page 1 of the printed PDF is read and searched.
    const QString printed = pdfOracle::read(pdf).textOf(1);
    EXPECT_TRUE(printed.contains(QStringLiteral("Paid Amount:"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("&Amount"))) << printed.toStdString();

    const std::optional<QString> page =
        DocumentToHtml(db(), windowSession().formats(), appState().iniPath(), QStringLiteral("POrder")).page({key});
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->contains(QStringLiteral("Paid Amount:"))) << page->toStdString();
    // In the HTML page the shortcut mark would appear escaped as "&amp;", so that form is what the
    // check rejects.
    EXPECT_FALSE(page->contains(QStringLiteral("&amp;Amount"))) << page->toStdString();
}

// Every TEST_P of this fixture runs once on the SQLite file and once on the PostgreSQL server.
INSTANTIATE_ON_BOTH_ENGINES(PurchaseOrderWindowTest);

// The order's own rules where they reach a grid or a question window.
TEST_F(PurchaseOrderTest, ATypedCodeAndThePickerFillTheSameLine)
{
    struct Case {
        const char* code;
        const char* description;
        const char* taxable;
        double price;
        bool hold;
    };
    // P2 has no list price, so its line is priced 0. H1 is held and gets a message when picked.
    const Case cases[] = {{"P1", "Widget bought", "N", 8, false},
                          {"P2", "Gadget bought", "Y", 0, false},
                          {"H1", "Old bought", "N", 2.25, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const int key = keyOf("Product", "ProductKey", "ProductCode", c.code);
        auto typed = open();
        set(*typed, 0, "ProductCode", QString::fromLatin1(c.code).toLower());
        typed->cellEdited(0, QStringLiteral("ProductCode"));
        auto picked = open();
        services.cards = {key};
        // Messages are cleared after the typed line, so the check below sees only what the picker
        // showed.
        fakeMessages().shown.clear();
        // The picker returns the card queued in services.cards.
        picked->commands().pickProduct(false);
        EXPECT_EQ(fakeMessages().texts(),
                  c.hold ? QStringList{QStringLiteral("This Product is placed on inactivite status!")} : QStringList{});
        for (PurchaseOrderEditor* o : {typed.get(), picked.get()}) {
            EXPECT_EQ(at(*o, 0, "ProductKey").toInt(), key);
            EXPECT_EQ(at(*o, 0, "ProductCode").toString(), QString::fromLatin1(c.code));
            EXPECT_EQ(at(*o, 0, "Description").toString(), QString::fromLatin1(c.description));
            EXPECT_EQ(at(*o, 0, "Taxable").toString(), QString::fromLatin1(c.taxable));
            EXPECT_DOUBLE_EQ(at(*o, 0, "Quantity").toDouble(), 1.0);
            EXPECT_DOUBLE_EQ(at(*o, 0, "UnitPrice").toDouble(), c.price);
            // The quantity is 1, so the subtotal equals the line price.
            EXPECT_DOUBLE_EQ(o->editor().header().value(QStringLiteral("SubTotal")).toDouble(), c.price);
        }
    }

    // A code that names no product stays, priced 0; one of 21 characters is refused.
    auto o = open();
    // The grid model over the editor's lines checks the code length in setData, before the editor
    // sees the value.
    LineTableModel grid(o->editor().lineModel(), o->editor().config().lineColumns);
    LineGridView view;
    view.setLineModel(&grid);
    const int code = grid.gridColumnOf(QStringLiteral("ProductCode"));
    fakeMessages().shown.clear();
    // A 21-character code is refused with a message, and the line is left unchanged.
    EXPECT_FALSE(grid.setData(grid.index(0, code), QString(21, QLatin1Char('9'))));
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("Too large Product Code")});
    set(*o, 0, "UnitPrice", 99);
    ASSERT_TRUE(grid.setData(grid.index(0, code), QStringLiteral("ZZ-9")));
    o->cellEdited(0, QStringLiteral("ProductCode"));
    EXPECT_EQ(at(*o, 0, "ProductCode").toString(), QStringLiteral("ZZ-9"));
    EXPECT_EQ(at(*o, 0, "ProductKey").toInt(), -1);
    EXPECT_DOUBLE_EQ(at(*o, 0, "UnitPrice").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(at(*o, 0, "Quantity").toDouble(), 0.0);
    // The taxable mark typed: "n" becomes "N", anything else "Y".
    set(*o, 0, "Taxable", QStringLiteral("n"));
    o->cellEdited(0, QStringLiteral("Taxable"));
    EXPECT_EQ(at(*o, 0, "Taxable").toString(), QStringLiteral("N"));
}

TEST_F(PurchaseOrderTest, AMissingProductIsAddedAtTheOrdersPrice)
{
    auto o = open();
    o->vendorTyped(QStringLiteral("V2"));
    set(*o, 0, "ProductCode", QStringLiteral("NEW1"));
    o->cellEdited(0, QStringLiteral("ProductCode"));
    set(*o, 0, "Description", QStringLiteral("Brass hinge"));
    set(*o, 0, "Quantity", 2);
    set(*o, 0, "UnitPrice", 4.2);
    o->cellEdited(0, QStringLiteral("UnitPrice"));
    // Saving an unknown code asks through dlgYesNo whether to add the product, and the handler
    // answers Yes.
    fakeModal().handlers.push_back([](QDialog& d) {
        auto& q = dynamic_cast<dlgYesNo&>(d);
        q.YesButton->click();
        return q.result();
    });
    ASSERT_EQ(o->save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join('|').toStdString();
    EXPECT_EQ(fakeModal().ran, QStringList{QStringLiteral("dlgYesNo")});
    auto q = shop.setup.query(QStringLiteral("SELECT YourCost, InvDescription, PODescription, ProductKey FROM Product "
                                             "WHERE ProductCode = 'NEW1'"));
    ASSERT_TRUE(q && q->next());
    // The new product takes the order's price as YourCost and the line description as both its
    // invoice and order descriptions.
    EXPECT_DOUBLE_EQ(q->value(0).toDouble(), 4.2);
    EXPECT_EQ(q->value(1).toString(), QStringLiteral("Brass hinge"));
    EXPECT_EQ(q->value(2).toString(), QStringLiteral("Brass hinge"));
    EXPECT_EQ(one("SELECT ProductKey FROM POrderDetail").toInt(), q->value(3).toInt());
    // The total is 2 × 4.2. This is the first order in the file, so LastNum holds "1".
    EXPECT_DOUBLE_EQ(one("SELECT Total FROM POrder").toDouble(), 8.4);
    EXPECT_EQ(one("SELECT POrdNomer FROM LastNum").toString(), QStringLiteral("1"));
}
