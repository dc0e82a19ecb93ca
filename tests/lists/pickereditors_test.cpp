/*
 * Drives the sale and purchase editors as the main window's New commands open them over the demo
 * database, with every modal window going through the fake runner's queue of handlers. `choose`
 * queues a handler before the click that shows a picker; the handler checks that the dialog is a
 * ListPicker, records it, its screen position and one column of every listed row, moves to the row
 * of the wanted key and presses Enter. The tests then check which picker opened, where it stood,
 * what it listed and what the editor took from it. The Find test builds a stored invoice window
 * directly and scripts the Find dialog the same way.
 */
#include "../documents/demoshopwindow.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/mainwindow/ui/frmmain.h"
#include "documents/editor/ui/editorservices.h"
#include "documents/editor/ui/editorfactories.h"
#include "app/core/windowrequests.h"
#include "documents/editor/ui/linegridview.h"
#include "documents/editor/linetablemodel.h"
#include "documents/purchase/ui/purchaseorderwindow.h"
#include "documents/sales/ui/invoicewindow.h"
#include "documents/sales/saledocument.h"
#include "documents/sales/saledocumentconfig.h"
#include "fakes.h"
#include "lists/ui/finddialog.h"
#include "lists/listmodel.h"
#include "lists/ui/listpane.h"
#include "lists/ui/listpicker.h"
#include "lists/ui/listpickerservices.h"
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

// The pickers as the editors open them: from the main window's New
// commands over the demo database, every window through the fake runner.
class PickerEditorTest : public DemoMainWindowTest {
protected:
    // The next picker stands on the row of `key` and chooses it with Enter; what it listed is kept.
    void choose(qint64 key, const char* listedColumn = "CustomerKey")
    {
        // The handler captures `this` so that it can store into the fixture's fields, which the
        // test reads once the click returns.
        fakeModal().handlers.push_back([this, key, listedColumn](QDialog& d) {
            auto* p = dynamic_cast<ListPicker*>(&d);
            EXPECT_NE(p, nullptr) << d.metaObject()->className();
            // A wrong dialog type is a non-fatal failure, and returning 0 (Rejected) lets the
            // editor carry on as if the window were cancelled.
            if (!p)
                return 0;
            picker = p;
            // The picker is shown before its position is read, and that position is what the tests
            // compare with `under`.
            p->show();
            pickerAt = p->pos();
            ListModel* m = p->pane().logic().model();
            // Every key is fetched first, so rowCount covers all rows for the listed capture and
            // for rowOfKey.
            m->fetchAllKeys();
            listed.clear();
            for (int r = 0; r < m->rowCount(); ++r)
                listed << m->value(r, QString::fromLatin1(listedColumn)).toString().trimmed();
            p->pane().setCurrentRow(m->rowOfKey(key));
            QTest::keyClick(p->pane().grid(), Qt::Key_Return);
            // Returning the dialog's own result passes on to the editor whatever Enter on the grid
            // decided.
            return d.result();
        });
    }
    static void click(QWidget& w, const char* name)
    {
        auto* b = w.findChild<QPushButton*>(QString::fromLatin1(name));
        // An ASSERT inside this void helper returns only from the helper, so the calling test goes
        // on after a missing button.
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // This is the global point of the box's bottom-left corner, where a picker opened under that
    // box is expected to stand.
    static QPoint under(const QWidget& box) { return box.mapToGlobal(box.rect().bottomLeft()); }
    int productKey(const char* code)
    {
        return sql(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductCode = ?"), {QString::fromLatin1(code)})
            .toInt();
    }

    ListPicker* picker = nullptr;
    QPoint pickerAt;
    QStringList listed;
};

TEST_P(PickerEditorTest, TheSaleEditorChoosesItsCustomerProductAndSaleOrderThroughThePickers)
{
    // There are two sale orders, one for each customer, so the import picker can be shown to list
    // the first customer's order alone.
    const int flowers = customerKey(QStringLiteral("02"));
    const int other = customerKey(QStringLiteral("01"));
    for (const auto& [number, customer] : {std::pair{"SO-F", flowers}, std::pair{"SO-X", other}})
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO SOrder (InvNomer, Date, Customer, Total) VALUES (?, ?, ?, 10)"),
                              {QString::fromLatin1(number), QDate(2026, 3, 1), customer}))
            << errorText();
    const int order = sql(QStringLiteral("SELECT InvKey FROM SOrder WHERE InvNomer = 'SO-F'")).toInt();

    runWindow<InvoiceWindow>(QStringLiteral("cmdnewInvoice"), [&](InvoiceWindow& w) {
        // The customer through the customer picker, opened under the name box.
        choose(flowers);
        click(w, "cmdCustomer");
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->objectName(), QStringLiteral("CustomerListN"));
        EXPECT_EQ(pickerAt, under(*w.customerNameBox()));
        EXPECT_EQ(w.customerNumberBox()->text(), QStringLiteral("02"));
        EXPECT_EQ(w.customerNameBox()->text(), QStringLiteral("Flowers Industries"));
        // The editor keeps it and shows it again, on its customer.
        ListPicker* customers = picker;
        EXPECT_EQ(ListPickerServices::keptPicker(w, QStringLiteral("Customer")), customers);
        choose(flowers);
        click(w, "cmdCustomer");
        EXPECT_EQ(picker, customers);

        // A product line through the product picker.
        w.grid()->setCurrentIndex(w.gridModel()->index(0, SaleDocumentConfig::CodeColumn));
        choose(productKey(Cooler));
        click(w, "cmdProduct");
        // The product picker has the same object name as the customer picker, so only the pointer
        // comparison tells them apart.
        EXPECT_EQ(picker->objectName(), QStringLiteral("CustomerListN"));
        EXPECT_NE(picker, customers);
        EXPECT_EQ(w.gridModel()->data(w.gridModel()->index(0, SaleDocumentConfig::CodeColumn)).toString().trimmed(),
                  QString::fromLatin1(Cooler));

        // The sale order to import, from a picker of that customer's orders only, below the grid.
        fakeMessages().answers.push_back(MsgResult::Yes);
        // With "Customer" as the listed column, `listed` holds the customer key of each order
        // shown; a single entry equal to `flowers` means SO-X was left out.
        choose(order, "Customer");
        click(w, "cmdSOrder");
        EXPECT_EQ(listed, QStringList{QString::number(flowers)});
        EXPECT_EQ(pickerAt, under(*w.grid()));
        EXPECT_EQ(w.document().editor().header().value(QStringLiteral("OrdNomer")).toString().trimmed(),
                  QStringLiteral("SO-F"));
    });
    // An empty queue means each queued handler was used, so every click did open a modal window.
    EXPECT_TRUE(fakeModal().handlers.empty());
}

TEST_P(PickerEditorTest, ThePurchaseOrderEditorChoosesItsVendorThroughThePicker)
{
    // ASSERT_GT stops the test when the lowest vendor key is not positive.
    const int vendor = sql(QStringLiteral("SELECT MIN(VendorKey) FROM Vendor")).toInt();
    ASSERT_GT(vendor, 0);
    const QString name = sql(QStringLiteral("SELECT CompanyName FROM Vendor WHERE VendorKey = ?"), {vendor}).toString();
    runWindow<PurchaseOrderWindow>(QStringLiteral("cmdNewPorder"), [&](PurchaseOrderWindow& w) {
        choose(vendor);
        click(w, "cmdVendor");
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("Vendors"));
        auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtCompanyName"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(pickerAt, under(*box));
        EXPECT_EQ(box->text().trimmed(), name.trimmed());
    });
}

// The editors' Find (F7, the Find button, Edit > Find Item) is the lists'
// Find dialog: the text typed there finds the next line holding it.
TEST_P(PickerEditorTest, TheEditorsFindIsTheListsFindDialog)
{
    const int demo = sql(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = '1'")).toInt();
    // Adding a 'Blue vase' line to the demo invoice gives Find a second line to move to.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductCode, Description, Taxable, Quantity, "
                                         "UnitPrice, Extention) VALUES ('1', 'V-1', 'Blue vase', 'Y', 1, 12.5, 12.5)")))
        << errorText();
    auto document = std::make_unique<SaleDocument>(QStringLiteral("Invoice"), db(), windowSession(), EditorServices::get(), appState().iniPath());
    // The invoice is loaded from storage by key (isNew false), not created through the main
    // window.
    EditorRequest stored{QStringLiteral("Invoice")};
    stored.key = demo;
    stored.isNew = false;
    ASSERT_TRUE(document->load(stored));
    auto invoice = std::make_unique<InvoiceWindow>(std::move(document));
    invoice->show();
    LineTableModel* lines = invoice->grid()->lineModel();
    ASSERT_EQ(lines->rowCount(), 3);   // two lines and the new-line row
    // What the dialog was, and the text a clerk types into it.
    QStringList shown;
    // `shown` records the class name of every modal window, even a wrong one, so the final check
    // proves all three were FindDialog.
    const auto find = [&](const char* text, bool cancel = false) {
        fakeModal().handlers.push_back([&shown, text, cancel](QDialog& d) {
            auto* f = dynamic_cast<FindDialog*>(&d);
            shown << d.metaObject()->className();
            if (!f)
                return 0;
            // Selecting all first makes the typed text replace whatever the box already held.
            f->txtFind()->selectAll();
            QTest::keyClicks(f->txtFind(), QString::fromLatin1(text));
            QTest::mouseClick(f->findChild<QPushButton*>(QString::fromLatin1(cancel ? "cmdCancel" : "cmdFind")), Qt::LeftButton);
            return d.result();
        });
    };
    const int code = lines->gridColumnOf(QStringLiteral("ProductCode"));
    invoice->grid()->setCurrentIndex(lines->index(0, code));
    find("VASE");
    QTest::keyClick(invoice->grid(), Qt::Key_F7);
    EXPECT_EQ(invoice->grid()->currentIndex().row(), 1);

    // From the last line the search starts at the first; Cancel leaves the line.
    find("012345678913");
    click(*invoice, "cmdFind");
    EXPECT_EQ(invoice->grid()->currentIndex().row(), 0);
    find("vase", true);
    QAction* item = nullptr;
    // The menu action is found by its caption, and the last match is kept.
    for (QAction* a : invoice->findChildren<QAction*>())
        if (a->text() == QStringLiteral("&Find Item"))
            item = a;
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(invoice->grid()->currentIndex().row(), 0);
    // There are three dialogs, one for each way in: F7, the Find button and the menu item.
    EXPECT_EQ(shown, QStringList(3, QStringLiteral("FindDialog")));
    EXPECT_TRUE(fakeModal().handlers.empty());
}

INSTANTIATE_ON_BOTH_ENGINES(PickerEditorTest);
