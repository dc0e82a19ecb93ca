/*
 * Exercises the purchase order editor through the fixture's helpers: numbering of a new order, the
 * arithmetic of discount, tax, second tax and shipping, the choice of vendor, the checks a save
 * makes, the lock that receipts and payments put on the vendor, and the outputs and windows handed
 * to the fake services. Tests open an order with open(), edit numbered boxes through boxEdited or
 * the binder and lines through line() and set(). They then read header values, box texts, and the
 * messages and outputs recorded. Rows are prepared and checked directly with exec() and one().
 */
#include "purchaseordertest.h"

TEST_F(PurchaseOrderTest, ANewOrder)
{
    struct Case {
        const char* name;
        const char* lastNum;   // nullptr: LastNum has no row
        const char* number;
    };
    // With no LastNum row, numbering starts at 1; otherwise it follows the stored last number, so
    // 1 gives 2.
    const Case cases[] = {{"no LastNum row", nullptr, "1"}, {"after order 1", "1", "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM LastNum");
        if (c.lastNum)
            exec("INSERT INTO LastNum (POrdNomer) VALUES (?)", {QString::fromLatin1(c.lastNum)});
        auto o = open();
        DocumentEditor& e = o->editor();
        EXPECT_EQ(e.number(), QString::fromLatin1(c.number));
        EXPECT_EQ(e.header().value(QStringLiteral("Date")).toDate(), fakeClock().today());
        ASSERT_EQ(e.lines().rowCount(), 1);
        EXPECT_EQ(at(*o, 0, "Taxable").toString(), QStringLiteral("Y"));
        EXPECT_EQ(at(*o, 0, "ProductCode").toString(), QStringLiteral(" "));
        EXPECT_EQ(at(*o, 0, "POrdNomer").toString(), QString::fromLatin1(c.number));
        // Boxes 5 to 8 hold the ship-to, filled from the company's details; the last one holds a
        // single space.
        const QStringList shipTo = {e.binder().text(5), e.binder().text(6), e.binder().text(7), e.binder().text(8)};
        EXPECT_EQ(shipTo, (QStringList{"Dock 4", "1 Harbour Road", "Portsmouth", " "}));
        // A fresh order has nothing to save yet can still be output, and its received amount shows
        // 0.00.
        EXPECT_FALSE(e.state().saveEnabled());
        EXPECT_TRUE(e.state().outputsEnabled());
        EXPECT_EQ(o->receivedText(), QStringLiteral("0.00"));
        EXPECT_FALSE(o->vendorLocked());
        EXPECT_EQ(e.labels().caption(6), QStringLiteral("Purchase Order"));
    }
}

TEST_F(PurchaseOrderTest, Totals)
{
    // Lines 2 × 10.00 taxable and 1 × 5.00 not; 10 % discount, 8 % tax, shipping 3.00.
    struct Case {
        const char* name;
        std::function<void(PurchaseOrderEditor&)> change;
        double discount, subTotal, tax, tax2, total;
    };
    // Discount is 10 % of 20 + 5, giving -2.5 and a subtotal of 22.5. Tax is 8 % of the discounted
    // taxable 18, which is 1.44, and the total adds shipping: 22.5 + 1.44 + 3 = 26.94. Taxing
    // shipping makes the tax 8 % of 21, which is 1.68. The second tax is 5 % of 18 + 1.44. In the
    // last row, the 33.333 line gives a discount rounded to -3.83, a subtotal of 34.50, and 37.50
    // with shipping.
    const Case cases[] = {
        {"the order as given", {}, -2.5, 22.5, 1.44, 0, 26.94},
        {"tax on shipping", [](PurchaseOrderEditor& o) { o.checkClicked(QStringLiteral("TaxShipping"), true); },
         -2.5, 22.5, 1.68, 0, 27.18},
        {"shipping with a thousands separator",
         [](PurchaseOrderEditor& o) { o.boxEdited(14, QStringLiteral("1,234.50")); }, -2.5, 22.5, 1.44, 0, 1258.44},
        {"second tax on the first",
         [](PurchaseOrderEditor& o) {
             o.editor().binder().setColumn(QStringLiteral("CalcTax2"), 1);
             o.editor().binder().setColumn(QStringLiteral("Signature"), QStringLiteral("1"));
             o.boxEdited(24, QStringLiteral("5"));
         },
         // The second tax is money: stored as its box shows it (0.972 -> 0.97).
         -2.5, 22.5, 1.44, 0.97, 27.91},
        {"only an exact Y is taxable", [](PurchaseOrderEditor& o) {
             set(o, 0, "Taxable", QStringLiteral("y"));
             o.recalc();
         },
         -2.5, 22.5, 0, 0, 25.5},
        {"discount rounded to cents", [](PurchaseOrderEditor& o) {
             line(o, 0, 1, 33.333, "N");
             o.recalc();
         },
         -3.83, 34.50, 0.0, 0, 37.50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = open();
        // Every case starts from these two lines and the same percent, shipping and rate in boxes
        // 11, 14 and 15 with tax switched on, and only then applies its change.
        line(*o, 0, 2, 10, "Y");
        line(*o, -1, 1, 5, "N");
        o->boxEdited(11, QStringLiteral("10"));
        o->boxEdited(15, QStringLiteral("8"));
        o->boxEdited(14, QStringLiteral("3.00"));
        o->checkClicked(QStringLiteral("CalcTax"), true);
        if (c.change)
            c.change(*o);
        const RowSet& h = o->editor().header();
        EXPECT_NEAR(h.value(QStringLiteral("Discount")).toDouble(), c.discount, 1e-9);
        EXPECT_NEAR(h.value(QStringLiteral("SubTotal")).toDouble(), c.subTotal, 1e-9);
        EXPECT_NEAR(h.value(QStringLiteral("Tax")).toDouble(), c.tax, 1e-9);
        EXPECT_NEAR(h.value(QStringLiteral("Tax2")).toDouble(), c.tax2, 1e-9);
        EXPECT_NEAR(h.value(QStringLiteral("Total")).toDouble(), c.total, 1e-9);
        // Nothing is paid, so the balance due equals the total. These edits enable saving and,
        // with tax on, the tax rate box.
        EXPECT_NEAR(h.value(QStringLiteral("BalanceDue")).toDouble(), c.total, 1e-9);
        EXPECT_TRUE(o->editor().state().saveEnabled());
        EXPECT_TRUE(o->taxRateEnabled());
    }
}

TEST_F(PurchaseOrderTest, DiscountAmountsAndTheirPercent)
{
    auto o = open();
    line(*o, 0, 1, 33.333, "Y");
    o->boxEdited(11, QStringLiteral("10"));
    // 10 % of 33.333 is 3.3333, held and shown in box 12 rounded to cents as -3.33.
    EXPECT_DOUBLE_EQ(o->editor().header().value(QStringLiteral("Discount")).toDouble(), -3.33);
    EXPECT_EQ(o->editor().binder().text(12), QStringLiteral("-3.33"));
    // Clearing the percent keeps the last discount; a typed one counts then.
    o->boxEdited(11, QString());
    EXPECT_DOUBLE_EQ(o->editor().header().value(QStringLiteral("Discount")).toDouble(), -3.33);
    o->boxEdited(12, QStringLiteral("-1"));
    // Once the percent is cleared, the typed -1 counts and the total becomes 32.33, since no tax
    // is switched on.
    EXPECT_NEAR(o->editor().header().value(QStringLiteral("Total")).toDouble(), 32.33, 1e-9);
    // Changes before the load finished are not the user's.
    o->editor().state().setLoaded(false);
    // While the load is marked unfinished, the typed -2 is not taken as the user's, so the total
    // stays.
    o->boxEdited(12, QStringLiteral("-2"));
    EXPECT_NEAR(o->editor().header().value(QStringLiteral("Total")).toDouble(), 32.33, 1e-9);
}

TEST_F(PurchaseOrderTest, TheVendor)
{
    const int held = keyOf("Vendor", "VendorKey", "VendorNomer", "V1");
    auto o = open();
    DocumentEditor& e = o->editor();
    // The fake services hand out the held vendor's key as the picked card. Picking it warns that
    // the vendor is inactive, yet still fills the salesperson, the terms and note box 20, and
    // enables saving.
    services.cards = {held};
    ASSERT_TRUE(o->pickVendor());
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("This Vendor is placed on inactivite status!")});
    EXPECT_EQ(e.header().value(QStringLiteral("Vendor")).toInt(), held);
    EXPECT_EQ(e.binder().text(2), QStringLiteral("Ann"));
    EXPECT_EQ(e.binder().text(4), QStringLiteral("Net 30"));
    EXPECT_EQ(e.binder().text(20), QStringLiteral("Call first"));
    EXPECT_EQ(e.party()->name(), QStringLiteral("Held Supplies"));
    EXPECT_TRUE(e.state().saveEnabled());
    // The ship-to stays the company's.
    EXPECT_EQ(e.binder().text(5), QStringLiteral("Dock 4"));

    // By number: the salesperson only, no warning.
    fakeMessages().shown.clear();
    // Lookup by number ignores case, so v2 finds V2, and a vendor that is not inactive brings no
    // message.
    ASSERT_TRUE(o->vendorTyped(QStringLiteral("v2")));
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_EQ(e.binder().text(2), QStringLiteral("Bob"));
    EXPECT_EQ(e.binder().text(4), QStringLiteral("Net 30"));
    EXPECT_EQ(e.party()->name(), QStringLiteral("Plain Co"));
    // An unknown number clears the vendor, and the save says so.
    ASSERT_TRUE(o->vendorTyped(QStringLiteral("V9")));
    // The unknown number leaves -1 as the vendor, so the save stops at the vendor check.
    EXPECT_EQ(e.header().value(QStringLiteral("Vendor")).toInt(), -1);
    EXPECT_EQ(o->save(), DocumentEditor::SaveResult::Stopped);
    EXPECT_EQ(fakeMessages().texts().last(), QStringLiteral("You must enter a  Vendor name"));
}

TEST_F(PurchaseOrderTest, SaveChecksWriteNothing)
{
    const qint32 stored = savedOrder(QStringLiteral("7"));
    ASSERT_GT(stored, 0);
    struct Case {
        const char* name;
        std::function<void(PurchaseOrderEditor&)> spoil;
        const char* text;
        const char* title;
    };
    // Each case spoils a new order for V2 in one way. The save must stop with exactly that message
    // and title and write nothing, so the counts stay at the one stored order and its one line,
    // and the editor stays new. The title is empty for the two required fields and names the field
    // otherwise.
    const Case cases[] = {
        {"blank number", [](PurchaseOrderEditor& o) { o.editor().binder().setText(1, QStringLiteral(" ")); },
         "You must enter a POrder Nomer", ""},
        {"no vendor", [](PurchaseOrderEditor& o) { o.vendorTyped(QStringLiteral("nobody")); },
         "You must enter a  Vendor name", ""},
        {"number taken", [](PurchaseOrderEditor& o) { o.editor().binder().setText(1, QStringLiteral("7")); },
         "Sorry, but that POrder  Number already exists.\r Try to use a different Number.", "POrder Number"},
        {"discount no number", [](PurchaseOrderEditor& o) { o.editor().binder().setText(12, QStringLiteral("x")); },
         "The Discount must be numeric", "Discount"},
        {"tax rate no number", [](PurchaseOrderEditor& o) { o.editor().binder().setText(15, QStringLiteral("8%")); },
         "The Tax Rate % must be numeric", "Tax Rate %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = open();
        o->vendorTyped(QStringLiteral("V2"));
        c.spoil(*o);
        fakeMessages().shown.clear();
        EXPECT_EQ(o->save(), DocumentEditor::SaveResult::Stopped);
        ASSERT_EQ(fakeMessages().shown.size(), 1);
        EXPECT_EQ(fakeMessages().shown[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(fakeMessages().shown[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(one("SELECT COUNT(*) FROM POrder").toInt(), 1);
        EXPECT_EQ(one("SELECT COUNT(*) FROM POrderDetail").toInt(), 1);
        EXPECT_TRUE(o->editor().isNew());
    }

    // Stored under its own number it saves; renamed, its lines follow.
    auto o = open(stored);
    // Saving the stored order under its own number 7 passes the uniqueness check.
    o->editor().binder().setText(9, QStringLiteral("again"));
    ASSERT_EQ(o->save(), DocumentEditor::SaveResult::Saved);
    // Renaming it to 8 moves its detail line to the new number and leaves LastNum at 7.
    o->editor().binder().setText(1, QStringLiteral("8"));
    ASSERT_EQ(o->save(), DocumentEditor::SaveResult::Saved);
    EXPECT_EQ(one("SELECT COUNT(*) FROM POrderDetail WHERE POrdNomer = '8'").toInt(), 1);
    EXPECT_EQ(one("SELECT COUNT(*) FROM POrderDetail WHERE POrdNomer = '7'").toInt(), 0);
    EXPECT_EQ(one("SELECT POrdNomer FROM LastNum").toString(), QStringLiteral("7"));
}

TEST_F(PurchaseOrderTest, ReceivedAndPaidLockTheVendor)
{
    const qint32 order = savedOrder();
    const int vendor = keyOf("Vendor", "VendorKey", "VendorNomer", "V2");
    // Nothing received or paid yet: the stored totals show as they are.
    exec("UPDATE POrder SET Total = 99 WHERE POrdKey = ?", {order});
    auto o = open(order);
    EXPECT_FALSE(o->vendorLocked());
    EXPECT_EQ(o->receivedText(), QString());
    EXPECT_EQ(o->statusText(), QString());
    EXPECT_EQ(o->editor().binder().text(17), QStringLiteral("99.00"));
    EXPECT_TRUE(o->editor().header().value(QStringLiteral("DateReceived")).isNull());
    EXPECT_FALSE(o->editor().state().saveEnabled());

    // Two receiving lists; the date received is the latest of them.
    exec("INSERT INTO Receiver (ReceiverNomer, Vendor, POrdKey, Date, Total) VALUES ('R2', ?, ?, '2026-03-20', 10.5)",
         {vendor, order});
    exec("INSERT INTO Receiver (ReceiverNomer, Vendor, POrdKey, Date, Total) VALUES ('R1', ?, ?, '2026-03-02', 5.48)",
         {vendor, order});
    o = open(order);
    EXPECT_EQ(o->receivedText(), QStringLiteral("15.98"));
    EXPECT_EQ(o->editor().header().value(QStringLiteral("DateReceived")).toDate(), QDate(2026, 3, 20));
    EXPECT_TRUE(o->vendorLocked());
    EXPECT_EQ(o->statusText(), QStringLiteral("You already have received under this POrder"));
    services.cards = {keyOf("Vendor", "VendorKey", "VendorNomer", "V1")};
    // Once anything is received, neither picking nor typing a vendor takes effect, and the vendor
    // key stays V2's.
    EXPECT_FALSE(o->pickVendor());
    EXPECT_FALSE(o->vendorTyped(QStringLiteral("V1")));
    EXPECT_EQ(o->editor().header().value(QStringLiteral("Vendor")).toInt(), vendor);

    // A vendor payment applied to the order.
    exec("DELETE FROM Receiver");
    exec("INSERT INTO PaymentDetailVen (PaymentNomer, InvKey, InvNomer, PaidAmount, Payment) VALUES ('1', ?, '7', 40, 'POrder')",
         {order});
    o = open(order);
    // A payment alone locks the vendor just as the receipts did.
    EXPECT_EQ(o->paidText(), QStringLiteral("40.00"));
    EXPECT_TRUE(o->vendorLocked());
    // 40 of the order's total: partly paid.
    EXPECT_EQ(o->statusText(), QStringLiteral("This POrder was partly paid"));
}

TEST_F(PurchaseOrderTest, OutputsAndTheWindowsOfTheOrder)
{
    // Without a vendor there is nothing to print.
    auto fresh = open();
    // With no vendor, print and preview refuse and no output is recorded.
    EXPECT_FALSE(fresh->print());
    EXPECT_FALSE(fresh->preview());
    EXPECT_TRUE(services.outputs.isEmpty());

    const qint32 order = savedOrder();
    auto o = open(order);
    EXPECT_TRUE(o->print());
    EXPECT_TRUE(o->preview());
    o->email();
    o->editTemplate();
    ASSERT_EQ(services.outputs.size(), 4);
    using O = DocumentServices::Output;
    // Each output is recorded in call order, with the kind POrder and the order's key.
    const O expected[] = {O::Print, O::Preview, O::Email, O::Template};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(services.outputs[i].what, expected[i]);
        EXPECT_EQ(services.outputs[i].kind, QStringLiteral("POrder"));
        EXPECT_EQ(services.outputs[i].key, order);
    }

    // The options dialog sets the rate to 10: the open order is recomputed with it.
    set(*o, 0, "Taxable", QStringLiteral("Y"));
    o->checkClicked(QStringLiteral("CalcTax"), true);
    o->options();
    EXPECT_EQ(services.outputs.last().what, O::Options);
    EXPECT_EQ(o->editor().binder().text(15), QStringLiteral("10"));
    // A tax of 0.8 at 10 % means a taxable amount of 8 on the stored order's line.
    EXPECT_NEAR(o->editor().header().value(QStringLiteral("Tax")).toDouble(), 0.8, 1e-9);

    // Receipts are only listed; a saved payment is read again into the balance.
    o->showReceived();
    // The earlier edits keep saving enabled after the receipts list is shown.
    EXPECT_TRUE(o->editor().state().saveEnabled());
    exec("INSERT INTO PaymentDetailVen (PaymentNomer, InvKey, InvNomer, PaidAmount, Payment) VALUES ('1', ?, '7', 3, 'POrder')",
         {order});
    // paymentsSaved makes the fake report a saved payment, so showPayments reads the paid total
    // again: 3.00 paid and a balance of the 8.8 total less 3. The recorded modes show one call for
    // receipts and one for payments.
    services.paymentsSaved = true;
    o->showPayments();
    EXPECT_EQ(services.paymentModes, (QStringList{QStringLiteral("Received"), QStringLiteral("PaymentVenOrd")}));
    EXPECT_EQ(o->paidText(), QStringLiteral("3.00"));
    EXPECT_NEAR(o->editor().header().value(QStringLiteral("BalanceDue")).toDouble(), 8.8 - 3, 1e-9);
}
