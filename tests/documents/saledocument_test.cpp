/*
 * Drives the sale-document editor for invoices and sale orders without widgets, covering save
 * checks, customer filling, order import with payment transfer, stock warnings, prices from
 * extensions, tax options and rounding to cents. Each test opens a SaleDocument through the
 * fixture's open and edits it with the calls the widgets would make, such as boxEdited, cellEdited
 * and customerNumberLeft. It then checks the header, the lines RowSet, the binder's box texts and
 * the messages the fake message service recorded, and reads the stored results back with SQL.
 * Answers to questions are queued in fakeMessages().answers before the call that asks, and the
 * shown list is cleared first wherever a test counts messages.
 */
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/settings/settingskeys.h"
#include "demoshop.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/partychooser.h"
#include "documents/payments/paymentconfig.h"
#include "documents/payments/paymenteditor.h"
#include "documents/sales/saledocument.h"
#include "documents/sales/stockcheck.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include "lists/listformatter.h"
#include <gtest/gtest.h>

namespace {

// Options writes what the options dialog would (the tax settings of the kind).
class OptionsServices : public FakeDocumentServices {
public:
    // Lets the base fake record the request first, so tests still see it in outputs. Only for the
    // Options output does it then write a tax rate of 10 into the kind's tax setting, as the
    // dialog would; OutputsOptionsAndTaxDefaults relies on this to see the open invoice take up
    // the new rate.
    void output(Output what, const QString& kind, qint32 key) override
    {
        FakeDocumentServices::output(what, kind, key);
        if (what == Output::Options)
            Ini::Tax(kind, Ini::TaxKey::TaxRate).write(appState().iniPath(), QStringLiteral("10"));
    }
};

}

// The sale-document editor's logic over the demo records, without widgets.
class SaleDocumentTest : public DemoShopTest {
protected:
    // Builds the editor over the fixture's database, window session and services, and marks the
    // request new when key is -1 or any value not above zero. A failed load is only an EXPECT, so
    // the test goes on with the unloaded document after printing the error text.
    std::unique_ptr<SaleDocument> open(const QString& kind, qint32 key = -1)
    {
        auto d = std::make_unique<SaleDocument>(kind, db(), windowSession(), services, appState().iniPath());
        EditorRequest r{kind};
        r.key = key;
        r.isNew = key <= 0;
        EXPECT_TRUE(d->load(r)) << errorText();
        return d;
    }
    // Types a product code into a line, as the grid does.
    void typeCode(SaleDocument& d, int row, const QString& code)
    {
        // Writes the cell first and calls cellEdited after it, because the document's reactions
        // (filling the line, appending a blank line, totals) read the value already stored in the
        // row.
        RowSet& lines = d.editor().lines();
        lines.setValue(row, lines.fieldIndex(QStringLiteral("ProductCode")), code);
        d.cellEdited(row, QStringLiteral("ProductCode"));
    }
    void typeCell(SaleDocument& d, int row, const QString& field, const QVariant& value)
    {
        RowSet& lines = d.editor().lines();
        lines.setValue(row, lines.fieldIndex(field), value);
        d.cellEdited(row, field);
    }
    QString header(SaleDocument& d, const char* column)
    {
        return d.editor().header().value(QString::fromLatin1(column)).toString();
    }
    // The table name is pasted into the SQL, so only fixed table names are passed here.
    int count(const QString& table)
    {
        return sql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

    // Every document opened by open gets this same instance, so recorded outputs, document
    // requests and queued picks carry across documents within one test.
    OptionsServices services;
};

TEST_P(SaleDocumentTest, SaveChecksStopBeforeAnyWrite)
{
    // Each case gives the document kind, one edit that breaks a save check, the expected message
    // text and title, and the box that should take the focus.
    struct Case {
        const char* kind;
        std::function<void(SaleDocument&)> edit;
        QString text, title;
        int focus;
    };
    const QString duplicate = QStringLiteral("Sorry, but that Invoice  Number already exists.\r Try to use a different Number.");
    // The cases cover a number of spaces only, an empty number, a missing customer, an invoice
    // number the demo data already uses ("1"), and non-numeric text in the shipping box 14.
    const Case cases[] = {
        {"Invoice", [](SaleDocument& d) { d.boxEdited(1, QStringLiteral("  ")); },
         QStringLiteral("You must enter a Invoice Number"), {}, 1},
        {"Order", [](SaleDocument& d) { d.boxEdited(1, QString()); }, QStringLiteral("You must enter a Order Number"), {}, 1},
        {"Invoice", [](SaleDocument& d) { d.boxEdited(9, QStringLiteral("Ref")); }, QStringLiteral("You must enter a  Customer name"), {},
         DocumentEditor::PartyNumberBox},
        {"Invoice", [](SaleDocument& d) { d.boxEdited(1, QStringLiteral("1")); }, duplicate, QStringLiteral("Invoice Number"), 1},
        {"Invoice", [](SaleDocument& d) { d.boxEdited(14, QStringLiteral("abc")); },
         QStringLiteral("The Shipping must be numeric"), QStringLiteral("Shipping"), 14},
    };
    // Counted before any case, so the checks after the loop prove that no stopped save wrote a
    // header or a line.
    const int invoices = count(QStringLiteral("Invoice")), lines = count(QStringLiteral("InvoiceDetail"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto d = open(QString::fromLatin1(c.kind));
        // Every case except the missing-customer one fills customer 02 first, so only the case's
        // own edit can stop the save.
        if (c.focus != DocumentEditor::PartyNumberBox)
            d->customerNumberLeft(QStringLiteral("02"));
        c.edit(*d);
        // Cleared after the edits, so the single message counted is the one raised by save.
        fakeMessages().shown.clear();
        EXPECT_EQ(d->save(), DocumentEditor::SaveResult::Stopped);
        ASSERT_EQ(fakeMessages().shown.size(), 1);
        EXPECT_EQ(fakeMessages().shown[0].text, c.text);
        EXPECT_EQ(fakeMessages().shown[0].title, c.title);
        EXPECT_EQ(d->editor().focusBox(), c.focus);
        // A stopped save leaves the document dirty, so the edits are kept.
        EXPECT_TRUE(d->editor().state().dirty());
    }
    EXPECT_EQ(count(QStringLiteral("Invoice")), invoices);
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail")), lines);
    // No sale order was stored and the order counter in LastNum was never set, so a stopped order
    // save reserves no number.
    EXPECT_EQ(count(QStringLiteral("SOrder")), 0);
    EXPECT_TRUE(sql(QStringLiteral("SELECT SordNomer FROM LastNum")).isNull());

    // A sale order may carry an invoice's number.
    auto order = open(QStringLiteral("Order"));
    order->customerNumberLeft(QStringLiteral("02"));
    // "1" is taken among invoices but not among orders, so the duplicate check looks only within
    // the document's own kind.
    order->boxEdited(1, QStringLiteral("1"));
    EXPECT_EQ(order->save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(SaleDocumentTest, AnOrderImportedIntoAnInvoiceHandsOverItsPayments)
{
    const int flowers = customerKey(QStringLiteral("02"));
    auto order = open(QStringLiteral("Order"));
    // The first new order over the demo data gets number 1.
    EXPECT_EQ(order->editor().number(), QStringLiteral("1"));
    order->customerNumberLeft(QStringLiteral("02"));
    typeCode(*order, 0, QString::fromLatin1(Cooler));
    // The order carries 10 shipping in box 14 and, through box 9, notes that the invoice later
    // receives as Notes.
    order->boxEdited(14, QStringLiteral("10"));
    order->boxEdited(9, QStringLiteral("Ref 77"));
    ASSERT_EQ(order->save(), DocumentEditor::SaveResult::Saved) << errorText();
    const int orderKey = order->editor().key();
    // Two payments applied to the order (the payment editor's rows).
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount) "
                                         "VALUES ('P7', 'Order', ?, '1', 4), ('P8', 'Order', ?, '1', 6)"),
                          {orderKey, orderKey}))
        << errorText();
    // OrderSale sums the order's payments: 4 + 6 = 10.
    EXPECT_DOUBLE_EQ(sql(QStringLiteral("SELECT Paid FROM OrderSale WHERE InvKey = ?"), {orderKey}).toDouble(), 10.0);

    auto invoice = open(QStringLiteral("Invoice"));
    // The invoice has its own shipping of 5 before the import, and the import adds to it: 5 + 10 =
    // 15.
    invoice->boxEdited(14, QStringLiteral("5"));
    // The fake picker hands back this order key; the request recorded below shows it was asked for
    // kind Order with no preselected key.
    services.documents = {orderKey};
    fakeMessages().answers = {MsgResult::Yes};
    ASSERT_TRUE(invoice->importSaleOrder());
    EXPECT_EQ(services.documentRequests.value(0), qMakePair(QStringLiteral("Order"), qint32(-1)));
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown[0].text, QStringLiteral("Are you sure you want to add records from Sale Order?"));
    EXPECT_EQ(fakeMessages().shown[0].title, QStringLiteral("Add  Order  "));
    EXPECT_EQ(fakeMessages().shown[0].defaultButton, MsgResult::No);
    EXPECT_EQ(header(*invoice, "OrdNomer"), QStringLiteral("1"));
    EXPECT_EQ(header(*invoice, "OrdKey").toInt(), orderKey);
    EXPECT_EQ(header(*invoice, "Customer").toInt(), flowers);
    EXPECT_EQ(header(*invoice, "Notes"), QStringLiteral("Ref 77"));
    EXPECT_EQ(invoice->editor().party()->name(), QStringLiteral("Flowers Industries"));
    EXPECT_DOUBLE_EQ(header(*invoice, "Shipping").toDouble(), 15.0);
    RowSet& lines = invoice->editor().lines();
    ASSERT_EQ(lines.rowCount(), 1);   // the blank line was reused
    EXPECT_EQ(lines.value(0, lines.fieldIndex(QStringLiteral("ProductCode"))).toString(), QString::fromLatin1(Cooler));
    EXPECT_DOUBLE_EQ(lines.value(0, lines.fieldIndex(QStringLiteral("Extention"))).toDouble(), 12.5);
    // Box 17 holds the total: 12.50 for one cooler plus 15 shipping gives 27.50, with no tax on
    // top here.
    EXPECT_EQ(invoice->editor().binder().text(17), QStringLiteral("27.50"));

    fakeMessages().shown.clear();
    fakeMessages().answers = {MsgResult::Yes};
    // The queued Yes answers the payment-transfer question that save asks because the invoice
    // carries the order's key.
    ASSERT_EQ(invoice->save(), DocumentEditor::SaveResult::Saved) << errorText();
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown[0].text,
              QStringLiteral("You have Payment # P7;P8; to Order number 1\r Want to transfer it on Invoice number2 ?"));
    const int invoiceKey = invoice->editor().key();
    auto rows = db().query(QStringLiteral("SELECT Payment, InvKey, InvNomer, BalanceDue FROM PaymentDetail "
                                          "WHERE PaymentNomer IN ('P7', 'P8') ORDER BY PayDetKey"));
    ASSERT_TRUE(rows);
    // Each moved payment takes the invoice's kind, key and number, and its BalanceDue is the
    // balance before it is applied: 27.50 for P7, then 27.50 - 4 = 23.50 for P8.
    for (double balance : {27.5, 23.5}) {
        ASSERT_TRUE(rows->next());
        EXPECT_EQ(rows->value(0).toString(), QStringLiteral("Invoice"));
        EXPECT_EQ(rows->value(1).toInt(), invoiceKey);
        EXPECT_EQ(rows->value(2).toString(), QStringLiteral("2"));
        EXPECT_DOUBLE_EQ(rows->value(3).toDouble(), balance);
    }
    rows.reset();   // a read left stepping would hold the file under the next boxes
    // With its payments moved the order has none left, so its Paid sum is null and reads as 0
    // through COALESCE.
    EXPECT_DOUBLE_EQ(sql(QStringLiteral("SELECT COALESCE(Paid, 0) FROM OrderSale WHERE InvKey = ?"), {orderKey}).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(sql(QStringLiteral("SELECT Paid FROM InvPay WHERE InvKey = ?"), {invoiceKey}).toDouble(), 10.0);
    // The reloaded invoice shows the moved payments.
    EXPECT_EQ(invoice->paidText(), QStringLiteral("10.00"));
    // 10 paid of 27.50 counts as partly paid, and once it has payments the invoice's customer is
    // locked.
    EXPECT_EQ(invoice->statusText(), QStringLiteral("This Invoice was partly paid"));
    EXPECT_TRUE(invoice->editor().party()->locked());
    // Box 18 holds the balance: 27.50 - 10 = 17.50.
    EXPECT_EQ(invoice->editor().binder().text(18), QStringLiteral("17.50"));

    // The order now shows what was sold from it and keeps its customer.
    auto stored = open(QStringLiteral("Order"), orderKey);
    // soldText has a value only for an order; here it is the total of the invoice sold from it.
    EXPECT_EQ(stored->soldText(), std::optional<QString>(QStringLiteral("27.50")));
    EXPECT_EQ(stored->statusText(), QStringLiteral("You already have sold under this Order "));
    EXPECT_TRUE(stored->editor().party()->locked());
    // Opening a stored document leaves it clean.
    EXPECT_FALSE(stored->editor().state().dirty());

    // A second import copies the order's lines again and lists it twice.
    services.documents = {orderKey};
    fakeMessages().answers = {MsgResult::Yes};
    ASSERT_TRUE(invoice->importSaleOrder());
    EXPECT_EQ(lines.rowCount(), 2);
    // The numbers of imported orders are joined with commas, and the shipping adds up again: 15 +
    // 10 = 25.
    EXPECT_EQ(header(*invoice, "OrdNomer"), QStringLiteral("1,1"));
    EXPECT_DOUBLE_EQ(header(*invoice, "Shipping").toDouble(), 25.0);
}

// The clerk empties the order number of an invoice made from a sale order
// before saving: the invoice is no longer the order's, so its save asks
// nothing about the order's payments and leaves them on the order.
TEST_P(SaleDocumentTest, AnInvoiceWhoseOrderNumberWasEmptiedTakesNoPayments)
{
    auto order = open(QStringLiteral("Order"));
    order->customerNumberLeft(QStringLiteral("02"));
    typeCode(*order, 0, QString::fromLatin1(Cooler));
    ASSERT_EQ(order->save(), DocumentEditor::SaveResult::Saved) << errorText();
    const int orderKey = order->editor().key();
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount) "
                                         "VALUES ('P7', 'Order', ?, '1', 4)"),
                          {orderKey}))
        << errorText();
    auto invoice = open(QStringLiteral("Invoice"));
    services.documents = {orderKey};
    // This Yes is used up by the import's question, so none is left for the save below.
    fakeMessages().answers = {MsgResult::Yes};
    ASSERT_TRUE(invoice->importSaleOrder());
    ASSERT_EQ(header(*invoice, "OrdKey").toInt(), orderKey);
    invoice->boxEdited(22, QString());
    fakeMessages().shown.clear();
    ASSERT_EQ(invoice->save(), DocumentEditor::SaveResult::Saved) << errorText();
    // Only the payment question could appear at this save, so an empty list shows it was not
    // asked.
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
    EXPECT_EQ(sql(QStringLiteral("SELECT Payment FROM PaymentDetail WHERE PaymentNomer = 'P7'")).toString(),
              QStringLiteral("Order"));
}

TEST_P(SaleDocumentTest, CustomerByPickerOrByNumber)
{
    const int dole = customerKey(QStringLiteral("01"));
    // The customer is put on hold and given terms, comments, ship-to and salesperson, so each case
    // can check which of these a fill copies.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Customer SET Hold = 1, PaymentTerm = 'Net 30', PrintNotesInv = 1, "
                                         "PrintNotesSt = 0, Comments = 'Call first', ShippAddress1 = 'Dock 4', "
                                         "Salesperson = 'Ann' WHERE CustomerKey = ?"),
                          {dole}));
    struct Case {
        const char* kind;
        bool picked;
        bool warned, terms, comments;
    };
    // Picking from the card list warns about the hold and copies the terms for either kind, but
    // copies comments only for the invoice, with PrintNotesInv 1 and PrintNotesSt 0; typing the
    // number copies neither and gives no warning.
    const Case cases[] = {{"Invoice", true, true, true, true},
                          {"Order", true, true, true, false},
                          {"Invoice", false, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.picked ? " picked" : " typed"));
        auto d = open(QString::fromLatin1(c.kind));
        fakeMessages().shown.clear();
        if (c.picked) {
            // The fake card picker returns this customer key.
            services.cards = {dole};
            EXPECT_TRUE(d->pickCustomer());
        } else {
            // The spaces around the typed number are ignored.
            d->customerNumberLeft(QStringLiteral(" 01 "));
        }
        EXPECT_EQ(header(*d, "Customer").toInt(), dole);
        EXPECT_EQ(header(*d, "ShipTo1"), QStringLiteral("Dock 4"));
        EXPECT_EQ(header(*d, "Salesperson"), QStringLiteral("Ann"));
        EXPECT_EQ(header(*d, "Terms") == QLatin1String("Net 30"), c.terms);
        EXPECT_EQ(header(*d, "Comments") == QLatin1String("Call first"), c.comments);
        EXPECT_EQ(fakeMessages().texts() == QStringList{QStringLiteral("This Customer have inactivite status!")}, c.warned)
            << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(d->editor().party()->name(), QStringLiteral("Dole Food"));
        EXPECT_TRUE(d->editor().state().dirty());
    }

    // Leaving the number box of a stored invoice unchanged changes nothing.
    const int demo = sql(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = '1'")).toInt();
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM PaymentDetail")));
    // Ship-to and salesperson are blanked in the stored invoice, so any refill from the customer
    // record would change them and mark the document dirty.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Invoice SET ShipTo1 = ' ', ShipTo2 = ' ', ShipTo3 = ' ', ShipTo4 = ' ', "
                                         "Salesperson = ' '")));
    auto stored = open(QStringLiteral("Invoice"), demo);
    // Passes back the number already shown, which must not count as a change.
    stored->customerNumberLeft(stored->editor().party()->number());
    EXPECT_FALSE(stored->editor().state().dirty());

    // An unknown number blanks the customer; the save then asks for one.
    auto d = open(QStringLiteral("Invoice"));
    d->customerNumberLeft(QStringLiteral("01"));
    // A known customer is filled first, so the test shows that an unknown number clears values
    // already filled instead of leaving them.
    d->customerNumberLeft(QStringLiteral("99"));
    // -1 is the empty customer key, and a single space is what the cleared party fields and
    // ship-to hold.
    EXPECT_EQ(header(*d, "Customer").toInt(), -1);
    EXPECT_EQ(d->editor().party()->number(), QStringLiteral(" "));
    EXPECT_EQ(d->editor().party()->name(), QStringLiteral(" "));
    EXPECT_EQ(header(*d, "ShipTo1"), QStringLiteral(" "));
    fakeMessages().shown.clear();
    EXPECT_EQ(d->save(), DocumentEditor::SaveResult::Stopped);
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("You must enter a  Customer name")});
}

TEST_P(SaleDocumentTest, StoredInvoiceShowsItsPaymentsAndReadsThemAgain)
{
    const int demo = sql(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = '1'")).toInt();
    auto d = open(QStringLiteral("Invoice"), demo);
    // The demo invoice is fully paid: 6.48 paid and a balance of 0.00 in box 18.
    EXPECT_EQ(d->paidText(), QStringLiteral("6.48"));
    EXPECT_EQ(d->statusText(), QStringLiteral("This Invoice was already paid"));
    EXPECT_TRUE(d->editor().party()->locked());
    EXPECT_EQ(d->editor().binder().text(18), QStringLiteral("0.00"));
    EXPECT_FALSE(d->editor().state().dirty());
    // An invoice has no sold figure, so soldText is empty.
    EXPECT_FALSE(d->soldText());

    // A payment saved in the payments window: the paid sum is read again.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount) "
                                         "VALUES ('P9', 'Invoice', ?, '1', 1.52)"),
                          {demo}));
    // Makes the fake payments window report a save, which is what makes showPaid read the paid sum
    // again.
    services.paymentsSaved = true;
    d->showPaid();
    EXPECT_EQ(services.paymentModes, QStringList{QStringLiteral("Payment")});
    EXPECT_EQ(d->paidText(), QStringLiteral("8.00"));
    // The extra 1.52 makes 8.00 paid against a 6.48 total, so the balance turns negative: 6.48 -
    // 8.00 = -1.52.
    EXPECT_EQ(d->editor().binder().text(18), QStringLiteral("-1.52"));
    d->showSold();
    // showSold uses the same window in mode Sold.
    EXPECT_EQ(services.paymentModes.last(), QStringLiteral("Sold"));
}

TEST_P(SaleDocumentTest, OutputsOptionsAndTaxDefaults)
{
    // Print and Preview need a customer.
    auto fresh = open(QStringLiteral("Invoice"));
    // A new invoice has no customer, so neither call reaches the services.
    fresh->print();
    fresh->preview();
    EXPECT_TRUE(services.outputs.isEmpty());

    const int demo = sql(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = '1'")).toInt();
    auto d = open(QStringLiteral("Invoice"), demo);
    d->print();
    d->preview();
    d->email();
    // Each output is recorded with its kind and the stored key, in call order.
    ASSERT_EQ(services.outputs.size(), 3);
    const DocumentServices::Output expected[] = {DocumentServices::Output::Print, DocumentServices::Output::Preview,
                                                 DocumentServices::Output::Email};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(services.outputs[i].what, expected[i]);
        EXPECT_EQ(services.outputs[i].kind, QStringLiteral("Invoice"));
        EXPECT_EQ(services.outputs[i].key, demo);
    }

    // The options dialog's rate reaches the open invoice: 6.00 taxed at 10 %.
    d->options();
    EXPECT_EQ(d->editor().binder().text(15), QStringLiteral("10"));
    EXPECT_EQ(d->editor().binder().text(16), QStringLiteral("0.60"));
    EXPECT_EQ(d->editor().binder().text(17), QStringLiteral("6.60"));
    // Extensions are shown with two decimals.
    EXPECT_EQ(d->extensionFormat(), QStringLiteral("0.00"));

    // Closing an invoice at 7 % makes the next new invoice start at 7 %.
    d->boxEdited(15, QStringLiteral("7"));
    // The queued Yes answers the question close shows for the edited invoice.
    fakeMessages().answers = {MsgResult::Yes};
    EXPECT_TRUE(d->close());
    auto next = open(QStringLiteral("Invoice"));
    EXPECT_EQ(next->editor().binder().text(15), QStringLiteral("7"));
    // The new invoice also starts with CalcTax set to 1.
    EXPECT_EQ(next->editor().header().value(QStringLiteral("CalcTax")).toInt(), 1);
}

TEST_P(SaleDocumentTest, LinesStockAndPricesFromExtensions)
{
    // One product is marked non-stock and another non-depleting; the cases below expect no warning
    // for either.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Product SET NonStock = 1 WHERE ProductCode = '012345678911'")));
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Product SET NonDepleting = 1 WHERE ProductCode = '012345678912'")));
    struct Case {
        const char* code;
        QVariant quantity;
        QString warning;
    };
    // Cooler has 1 unit on hand and Ashtray none; a warning comes only when the quantity exceeds
    // the stock, so Cooler at 1 passes while Ashtray at 1 warns, and an unknown code gives no
    // warning.
    const Case cases[] = {{Cooler, 1, {}},
                          {Cooler, 2, QStringLiteral("We have only 1 units of this product")},
                          {Cooler, QStringLiteral("x"), {}},   // no number counts as 1
                          {Ashtray, 1, QStringLiteral("We have only 0 units of this product")},
                          {"012345678911", 5, {}},
                          {"012345678912", 5, {}},
                          {"nonesuch", 5, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(StockCheck::warning(db(), QString::fromLatin1(c.code), c.quantity), c.warning) << c.code;

    auto d = open(QStringLiteral("Invoice"));
    typeCode(*d, 0, QString::fromLatin1(Cooler));
    RowSet& lines = d->editor().lines();
    // Typing a code into the only line appends a new blank line, which starts out taxable.
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(lines.value(1, lines.fieldIndex(QStringLiteral("Taxable"))).toString(), QStringLiteral("Y"));
    EXPECT_TRUE(d->editor().lineEditor().lineAdded());
    // F4 on the quantity: one more, and the stock check again.
    fakeMessages().shown.clear();
    d->keyF4(0, QStringLiteral("Quantity"), false);
    EXPECT_DOUBLE_EQ(lines.value(0, lines.fieldIndex(QStringLiteral("Quantity"))).toDouble(), 2.0);
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("We have only 1 units of this product")});
    // Box 13 holds the line sum: 2 × 12.50 = 25.00.
    EXPECT_EQ(d->editor().binder().text(13), QStringLiteral("25.00"));

    // Prices from extensions; a half-typed line (no extension yet) stops nothing.
    d->setPriceFromExtension(true);
    typeCell(*d, 0, QStringLiteral("Extention"), 30);
    typeCell(*d, 1, QStringLiteral("Quantity"), 4);
    EXPECT_DOUBLE_EQ(lines.value(0, lines.fieldIndex(QStringLiteral("UnitPrice"))).toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(lines.value(1, lines.fieldIndex(QStringLiteral("UnitPrice"))).toDouble(), 0.0);
    // Box 13 follows the typed extension: 30.00.
    EXPECT_EQ(d->editor().binder().text(13), QStringLiteral("30.00"));
    fakeMessages().shown.clear();
    d->customerNumberLeft(QStringLiteral("03"));
    // A number the demo invoices do not use, so the duplicate check passes.
    d->boxEdited(1, QStringLiteral("X-9"));
    typeCell(*d, 1, QStringLiteral("Quantity"), 0);   // a blank last line is dropped at save
    ASSERT_EQ(d->save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sql(QStringLiteral("SELECT Payment FROM Invoice WHERE InvNomer = 'X-9'")).toString(), QStringLiteral("Y"));
    // Only the first line is stored.
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail WHERE InvNomer = 'X-9'")).toInt(), 1);
    // The price mode survives the save, while the added-line flag is cleared.
    EXPECT_TRUE(d->priceFromExtension());
    EXPECT_FALSE(d->editor().lineEditor().lineAdded());
}

INSTANTIATE_ON_BOTH_ENGINES(SaleDocumentTest);

// Cents that add up: an invoice whose exact total is 45.435 stores 45.44, and
// paying that printed total leaves exactly 0 open in the view, the list's
// figures and the reopened editor, which says it is paid.
TEST_P(SaleDocumentTest, PayingThePrintedTotalLeavesNothingOpen)
{
    auto invoice = open(QStringLiteral("Invoice"));
    invoice->customerNumberLeft(QStringLiteral("02"));
    typeCode(*invoice, 0, QString::fromLatin1(Cooler));
    // Untaxed, so the total is the line alone: 1 × 45.435, which box 17 shows rounded half up as
    // 45.44.
    typeCell(*invoice, 0, QStringLiteral("Taxable"), QStringLiteral("N"));
    typeCell(*invoice, 0, QStringLiteral("Quantity"), 1);
    typeCell(*invoice, 0, QStringLiteral("UnitPrice"), 45.435);
    EXPECT_EQ(invoice->editor().binder().text(17), QStringLiteral("45.44"));
    ASSERT_EQ(invoice->save(), DocumentEditor::SaveResult::Saved) << errorText();
    const int key = invoice->editor().key();
    // The header total is stored rounded to cents, while the line keeps the unit price as typed.
    EXPECT_DOUBLE_EQ(sql(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"), {key}).toDouble(), 45.44);
    EXPECT_DOUBLE_EQ(sql(QStringLiteral("SELECT UnitPrice FROM InvoiceDetail WHERE InvNomer = ?"),
                         {invoice->editor().number()}).toDouble(), 45.435);

    // A payment editor for customer 02 opened on this invoice proposes the open balance as the
    // paid amount.
    PaymentEditor pay(QStringLiteral("Payment"), db(), windowSession(), services, appState().iniPath());
    EditorRequest r{QStringLiteral("Payment")};
    r.party = customerKey(QStringLiteral("02"));
    r.document = key;
    ASSERT_TRUE(pay.load(r));
    EXPECT_EQ(pay.editor().binder().text(PaymentConfig::PaidAmountBox), QStringLiteral("45.44"));
    ASSERT_EQ(pay.save(), DocumentEditor::SaveResult::Saved) << errorText();
    // A payment of exactly the balance raises no message.
    EXPECT_TRUE(fakeMessages().shown.isEmpty());

    auto q = db().query(QStringLiteral("SELECT Total, Paid, BalanceDue FROM InvPay WHERE InvKey = ?"), {key});
    ASSERT_TRUE(q && q->next());
    // An exact comparison: the balance must be 0.0 with no floating-point remainder from 45.44 -
    // 45.44.
    EXPECT_EQ(q->value(2).toDouble(), 0.0);
    // The list's number format, with thousands groups and two decimals.
    const QString f = QStringLiteral("###,##0.00");
    EXPECT_EQ(ListFormatter::number(q->value(0).toDouble(), f), QStringLiteral("45.44"));
    EXPECT_EQ(ListFormatter::number(q->value(1).toDouble(), f), QStringLiteral("45.44"));
    EXPECT_EQ(ListFormatter::number(q->value(2).toDouble(), f), QStringLiteral("0.00"));
    auto again = open(QStringLiteral("Invoice"), key);
    EXPECT_EQ(again->editor().binder().text(18), QStringLiteral("0.00"));
    EXPECT_EQ(again->paidText(), QStringLiteral("45.44"));
    EXPECT_EQ(again->statusText(), QStringLiteral("This Invoice was already paid"));
    EXPECT_FALSE(again->editor().state().dirty());
}
