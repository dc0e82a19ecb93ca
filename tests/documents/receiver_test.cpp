/*
 * Drives ReceiverEditor with no window on each engine of ViewsEngineTest. SetUp seeds vendors V1
 * and V2, products A and B, and order PO1 with its two lines, and keeps their keys in members. The
 * helpers type a line by code and then by received quantity, so each change passes through
 * cellEdited. They also run the worked example of discount, tax and shipping, seed list R0 as
 * earlier receipts, and load PO1 through the fake document picker with a queued answer to the
 * replace question. The services fake records outputs, and when options are requested it writes a
 * tax rate of 10 and CalcTax 1.
 */
#include "../app/enginefixture.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/rowset.h"
#include "app/settings/settingskeys.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/partychooser.h"
#include "documents/receiving/receivereditor.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The print options as a user leaves them: the tax computed at 10 %.
class OptionsSetTax : public FakeDocumentServices {
public:
    void output(Output what, const QString& kind, qint32 key) override
    {
        FakeDocumentServices::output(what, kind, key);
        // Only Options requests change the ini file. Other outputs are just recorded by the base
        // class.
        if (what != Output::Options)
            return;
        Ini::Tax(kind, Ini::TaxKey::TaxRate).write(appState().iniPath(), QStringLiteral("10"));
        Ini::Tax(kind, Ini::TaxKey::CalcTax).write(appState().iniPath(), QStringLiteral("1"));
    }
};

}

// The receiving list's own rules on each engine: vendors "V1" and "V2",
// product "A" (taxable on sales) and "B" (taxable on purchases), and a
// purchase order "PO1" of V2 for 10 A at 4.50 and 10 B at 9.
class ReceiverTest : public ViewsEngineTest {
protected:
    void SetUp() override
    {
        ViewsEngineTest::SetUp();
        // The base SetUp may skip an engine that is not available or fail to build the tables. In
        // either case nothing is seeded.
        if (IsSkipped() || HasFatalFailure())
            return;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        exec("INSERT INTO Vendor (VendorNomer, CompanyName, Salesperson) VALUES ('V1', 'Alpha', 'Ann'), ('V2', 'Beta', 'Bob')");
        exec("INSERT INTO Product (ProductCode, InvDescription, PODescription, SalesPrice, YourCost, TaxInv, TaxPo) "
             "VALUES ('A', 'Apple', 'Apple bought', 7, 4, 1, 0), ('B', 'Bean', 'Bean bought', 12, 9, 0, 1)");
        v1 = key("SELECT VendorKey FROM Vendor WHERE VendorNomer = 'V1'");
        v2 = key("SELECT VendorKey FROM Vendor WHERE VendorNomer = 'V2'");
        a = key("SELECT ProductKey FROM Product WHERE ProductCode = 'A'");
        b = key("SELECT ProductKey FROM Product WHERE ProductCode = 'B'");
        // PO1's total is 10 × 4.5 plus 10 × 9, which is 135.
        exec("INSERT INTO POrder (POrdNomer, Vendor, Total) VALUES ('PO1', ?, 135)", {v2});
        po = key("SELECT POrdKey FROM POrder WHERE POrdNomer = 'PO1'");
        exec("INSERT INTO POrderDetail (POrdNomer, ProductKey, ProductCode, Description, Taxable, Quantity, UnitPrice) "
             "VALUES ('PO1', ?, 'A', 'Apple bought', 'N', 10, 4.5), ('PO1', ?, 'B', 'Bean bought', 'Y', 10, 9)",
             {a, b});
        // The order line keys let receiving lines point back at what they receive.
        lineA = key("SELECT POrdDetKey FROM POrderDetail WHERE ProductCode = 'A'");
        lineB = key("SELECT POrdDetKey FROM POrderDetail WHERE ProductCode = 'B'");
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    void exec(const char* sql, const QVariantList& binds = {})
    {
        // The engine's error text is added to the failure message.
        ASSERT_TRUE(db().exec(QString::fromLatin1(sql), binds)) << sql << errorText();
    }
    QVariant one(const char* sql, const QVariantList& binds = {}) { return db().scalar(QString::fromLatin1(sql), binds); }
    // Reads the first column of the first row as an integer.
    qint32 key(const char* sql) { return one(sql).toInt(); }

    std::unique_ptr<ReceiverEditor> open(qint32 listKey = -1)
    {
        auto r = std::make_unique<ReceiverEditor>(db(), windowSession(), services, appState().iniPath());
        EditorRequest q;
        q.kind = QStringLiteral("Receiver");
        q.key = listKey;
        // A key of 0 or less opens a new list. Otherwise the stored list with that key is loaded.
        q.isNew = listKey <= 0;
        EXPECT_TRUE(r->load(q));
        return r;
    }
    static QVariant at(ReceiverEditor& r, int row, const char* field)
    {
        RowSet& l = r.editor().lines();
        return l.value(row, l.fieldIndex(QString::fromLatin1(field)));
    }
    static void set(ReceiverEditor& r, int row, const char* field, const QVariant& v)
    {
        RowSet& l = r.editor().lines();
        // setValue must succeed, so a misspelled field name fails the test instead of being
        // ignored.
        ASSERT_TRUE(l.setValue(row, l.fieldIndex(QString::fromLatin1(field)), v)) << field;
    }
    // A line typed by its code, received at a price.
    static void typedLine(ReceiverEditor& r, int row, const char* code, double q, double price)
    {
        // A negative row adds a line through the commands, as a user would.
        if (row < 0)
            row = r.commands().newItem();
        set(r, row, "ProductCode", QString::fromLatin1(code));
        // The code is committed first so the lookup fills the line. The price and quantity are
        // then set, and cellEdited on the quantity recomputes.
        r.cellEdited(row, QStringLiteral("ProductCode"));
        set(r, row, "ReceivPrice", price);
        set(r, row, "ToDayReceiv", q);
        r.cellEdited(row, QStringLiteral("ToDayReceiv"));
    }
    // The worked example: 10 A at 5 (taxable), 5 B at 10, 10 % off,
    // shipping 20, tax computed at 8 %.
    static void workedExample(ReceiverEditor& r)
    {
        // A gives 50 and B gives 50, so the subtotal is 100. The 10 % discount makes it -10.00 and
        // 90.00. Tax is 8 % of A's discounted 45, which is 3.60, and the total is 90 + 3.60 + 20 =
        // 113.60.
        typedLine(r, 0, "A", 10, 5);
        typedLine(r, -1, "B", 5, 10);
        // Check box 0 is ticked by a click, which turns the tax calculation on before the rate is
        // typed.
        r.checkClicked(0, true, true);
        r.boxEdited(15, QStringLiteral("8"));
        r.boxEdited(11, QStringLiteral("10"));
        r.boxEdited(14, QStringLiteral("20.00"));
    }
    // The received-before quantities of two lists: R0 took 4 A and 12 B.
    void otherListReceived()
    {
        // R0 takes 4 A and 12 B, which is more B than PO1 ordered. This tests that "still to
        // receive" never drops below 0.
        exec("INSERT INTO Receiver (ReceiverNomer, Vendor, POrdKey) VALUES ('R0', ?, ?)", {v2, po});
        exec("INSERT INTO ReceiverDetail (ReceiverNomer, POrdDetKey, ProductKey, ToDayReceiv) VALUES "
             "('R0', ?, ?, 4), ('R0', ?, ?, 12)",
             {lineA, a, lineB, b});
    }
    // The list takes PO1's lines (answering the replace question with `answer`).
    bool fromOrder(ReceiverEditor& r, MsgResult answer)
    {
        // The fake picker answers with PO1, and the queued answer is used for the replace
        // question.
        services.documents = {po};
        fakeMessages().answers = {answer};
        return r.fromPurchaseOrder();
    }
    std::string shown() const { return fakeMessages().texts().join('|').toStdString(); }

    TempDataFolder data;
    OptionsSetTax services;
    // All keys start at 0 and are filled in by SetUp.
    qint32 v1 = 0, v2 = 0, a = 0, b = 0, po = 0, lineA = 0, lineB = 0;
};

TEST_P(ReceiverTest, LandedCostAsTheUserTypesIt)
{
    struct Line {
        double q;
        std::optional<double> price;
        const char* taxable;
    };
    struct Box {
        int box;
        const char* text;
    };
    struct Case {
        const char* name;
        QList<Line> lines;
        bool calcTax;
        QList<Box> typed;
        // The four shown texts come from header boxes 12, 13, 16 and 17.
        QStringList shown;   // Discount, SubTotal, Tax, Total as the boxes show them
        QList<std::optional<double>> costs, extensions;
        bool extensionsAddUp;
    };
    const Case cases[] = {
        {"worked example", {{10, 5, "Y"}, {5, 10, "N"}}, true, {{15, "8"}, {11, "10"}, {14, "20.00"}},
         {"-10.00", "90.00", "3.60", "113.60"}, {5.9, 10.92}, {59.0, 54.6}, true},
        {"no lines, typed discount and tax", {}, false, {{12, "-5"}, {14, "10"}, {16, "2"}},
         {"-5", "-5.00", "2", "7.00"}, {}, {}, false},
        {"nothing received: no correction", {{0, 5, "Y"}, {0, 10, "N"}}, false, {{14, "20"}},
         {"0.00", "0.00", "0.00", "20.00"}, {0.0, 0.0}, {0.0, 0.0}, false},
        {"taxable line without a receive price", {{2, std::nullopt, "Y"}, {1, 10, "N"}}, true, {{15, "8"}},
         {"0.00", "10.00", "0.00", "10.00"}, {std::nullopt, 10.0}, {std::nullopt, 10.0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = open();
        RowSet& lines = r->editor().lines();
        // The blank line a new list starts with is deleted, so rows from newItem start at 0 and
        // match the indexes of costs and extensions.
        lines.deleteRow(0);
        for (const Line& l : c.lines) {
            const int row = r->commands().newItem();
            set(*r, row, "Taxable", QString::fromLatin1(l.taxable));
            set(*r, row, "ToDayReceiv", l.q);
            // An empty price, as rows stored elsewhere may hold.
            set(*r, row, "ReceivPrice", l.price ? QVariant(*l.price) : QVariant());
            // cellEdited on the received quantity recomputes the totals and costs after each line.
            r->cellEdited(row, QStringLiteral("ToDayReceiv"));
        }
        if (c.calcTax)
            r->checkClicked(0, true, true);
        for (const Box& b : c.typed)
            r->boxEdited(b.box, QString::fromLatin1(b.text));
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << shown();
        const HeaderBinder& h = r->editor().binder();
        EXPECT_EQ((QStringList{h.text(12), h.text(13), h.text(16), h.text(17)}), c.shown);
        double sum = 0;
        for (int row = 0; row < c.costs.size(); ++row) {
            const QVariant cost = at(*r, row, "Costs");
            const QVariant ext = at(*r, row, "Extention");
            EXPECT_EQ(cost.isNull(), !c.costs[row].has_value()) << row;
            EXPECT_EQ(ext.isNull(), !c.extensions[row].has_value()) << row;
            if (c.costs[row]) {
                EXPECT_NEAR(cost.toDouble(), *c.costs[row], 1e-9) << row;
            }
            if (c.extensions[row]) {
                EXPECT_NEAR(ext.toDouble(), *c.extensions[row], 1e-9) << row;
            }
            // A null extension converts to 0, so it adds nothing to the sum.
            sum += ext.toDouble();
        }
        if (c.extensionsAddUp) {
            EXPECT_NEAR(sum, r->editor().header().value(QStringLiteral("Total")).toDouble(), 1e-9);
        }
        // Typing into lines and boxes leaves the list marked as needing a save.
        EXPECT_TRUE(r->editor().state().dirty());
    }

    // Emptying the percent box while typing counts as 0, with no message in
    // the way of the next keys; a text that is no number leaves the totals
    // until the box holds a number again.
    auto r = open();
    workedExample(*r);
    // An empty percent box counts as 0, so the total below is the undiscounted one.
    r->boxEdited(11, QString());
    EXPECT_TRUE(fakeMessages().texts().isEmpty());
    const QString undiscounted = r->editor().binder().text(17);
    // A lone "-" is no number. The totals stay as they were and calculation stays on.
    r->boxEdited(11, QStringLiteral("-"));
    EXPECT_TRUE(fakeMessages().texts().isEmpty());
    EXPECT_EQ(r->editor().binder().text(17), undiscounted);
    EXPECT_TRUE(r->editor().state().calcOn());
    r->boxEdited(11, QStringLiteral("20"));
    // 20 % of the subtotal of 100 gives -20.00.
    EXPECT_EQ(r->editor().binder().text(12), QStringLiteral("-20.00"));
}

TEST_P(ReceiverTest, LinesAndTheVendor)
{
    auto r = open();
    ReceiverEditor& e = *r;
    // A new list: one blank line, both dates today, no vendor, nothing to save.
    EXPECT_EQ(e.editor().lines().rowCount(), 1);
    // A new line's taxable mark is a single space, and the vendor name is a single space as well.
    EXPECT_EQ(at(e, 0, "Taxable").toString(), QStringLiteral(" "));
    EXPECT_EQ(e.editor().header().value(QStringLiteral("DateReceived")).toDate(), fakeClock().today());
    EXPECT_EQ(e.editor().party()->name(), QStringLiteral(" "));
    EXPECT_FALSE(e.editor().state().dirty());

    // A typed code: one ordered, nothing received, the sale price as order price.
    set(e, 0, "ReceivPrice", 3.25);
    set(e, 0, "ProductCode", QStringLiteral("a"));
    e.cellEdited(0, QStringLiteral("ProductCode"));
    const QVariantList typed = {at(e, 0, "ProductCode"), at(e, 0, "Description"), at(e, 0, "Taxable"),
                                at(e, 0, "Quantity"),    at(e, 0, "Received"),    at(e, 0, "ToDayReceiv"),
                                at(e, 0, "UnitPrice"),   at(e, 0, "ReceivPrice"), at(e, 0, "ProductKey")};
    // A typed code takes the sales description and the sale price (7) as the order price, with
    // quantity 1 and nothing received.
    EXPECT_EQ(typed, (QVariantList{"A", "Apple", "Y", 1.0, 0.0, 0.0, 7.0, 3.25, a}));
    // The strip follows the current line.
    EXPECT_EQ((QStringList{e.orderedText(), e.receivedBeforeText(), e.orderPriceText()}), (QStringList{"1", "0", "7.00"}));

    // The picker: the purchase side, received at the product's own cost, one unit.
    services.cards = {b};
    ASSERT_TRUE(e.commands().pickProduct(false));
    const QVariantList picked = {at(e, 0, "Description"), at(e, 0, "Taxable"),    at(e, 0, "Quantity"),
                                 at(e, 0, "Received"),    at(e, 0, "ToDayReceiv"), at(e, 0, "UnitPrice"),
                                 at(e, 0, "ReceivPrice")};
    EXPECT_EQ(picked, (QVariantList{"Bean bought", "Y", 0.0, 0.0, 1.0, 12.0, 9.0}));
    EXPECT_EQ(e.orderedText(), QStringLiteral("0"));
    // F4 on Receive adds one and recomputes.
    ASSERT_TRUE(e.commands().keyF4(0, QStringLiteral("ToDayReceiv"), false));
    EXPECT_DOUBLE_EQ(at(e, 0, "ToDayReceiv").toDouble(), 2.0);
    EXPECT_EQ(e.editor().binder().text(17), QStringLiteral("18.00"));
    // A code no product has.
    set(e, 0, "ProductCode", QStringLiteral("ZZ"));
    // An unknown code keeps the typed code, sets the key to -1 and marks the line taxable with
    // quantity 0.
    e.cellEdited(0, QStringLiteral("ProductCode"));
    EXPECT_EQ((QVariantList{at(e, 0, "ProductKey"), at(e, 0, "Taxable"), at(e, 0, "Quantity"), at(e, 0, "ProductCode")}),
              (QVariantList{-1, "Y", 0.0, "ZZ"}));

    // Tied to PO1 (vendor V2): a typed vendor number keeps the link, a vendor
    // chosen in the picker that changes the vendor drops it.
    ASSERT_FALSE(fromOrder(e, MsgResult::No));
    // A typed vendor number changes the vendor but leaves the order link in box 7.
    ASSERT_TRUE(e.vendorTyped(QStringLiteral("v1")));
    EXPECT_EQ(e.editor().header().value(QStringLiteral("Vendor")).toInt(), v1);
    EXPECT_EQ(e.editor().binder().text(7), QStringLiteral("PO1"));
    services.cards = {v1};
    ASSERT_TRUE(e.pickVendor());
    EXPECT_EQ(e.editor().binder().text(7), QStringLiteral("PO1"));   // the same vendor: kept
    services.cards = {v2};
    // Picking a vendor other than the current one clears POrdKey to -1 and empties box 7. It fills
    // the name and salesperson from V2.
    ASSERT_TRUE(e.pickVendor());
    EXPECT_EQ(e.editor().header().value(QStringLiteral("POrdKey")).toInt(), -1);
    EXPECT_EQ(e.editor().binder().text(7), QString());
    EXPECT_EQ(e.editor().party()->name(), QStringLiteral("Beta"));
    EXPECT_EQ(e.editor().header().value(QStringLiteral("Salesperson")).toString(), QStringLiteral("Bob"));

    // "Serial #": a click shows the column and lays the grid out with its
    // fixed captions; a key press changes the box only.
    EXPECT_EQ(e.gridCaption(QStringLiteral("Costs")), QStringLiteral("Cost"));
    EXPECT_EQ(e.gridCaption(QStringLiteral("Description")), QStringLiteral("Description"));
    // The second argument is the checked state and the third says a click did it. Without a click
    // only the Serialized field changes.
    e.checkClicked(2, true, false);
    EXPECT_FALSE(e.serialShown());
    EXPECT_EQ(e.editor().header().value(QStringLiteral("Serialized")).toInt(), 1);
    e.checkClicked(2, false, true);
    EXPECT_FALSE(e.serialShown());
    // A click with the box checked shows the serial column and switches the grid to its fixed
    // captions, such as "Product Description".
    e.checkClicked(2, true, true);
    EXPECT_TRUE(e.serialShown());
    EXPECT_EQ(e.gridCaption(QStringLiteral("Description")), QStringLiteral("Product Description"));
    EXPECT_EQ(e.gridCaption(QStringLiteral("Extention")), QStringLiteral("Extention"));
}

TEST_P(ReceiverTest, FromAPurchaseOrder)
{
    otherListReceived();
    auto r = open();
    ReceiverEditor& e = *r;

    // No: the header shows the order and its vendor, the lines stay.
    ASSERT_FALSE(fromOrder(e, MsgResult::No));
    // The first request passes -1 because the list has no vendor yet.
    ASSERT_EQ(services.documentRequests.size(), 1);
    EXPECT_EQ(services.documentRequests[0], qMakePair(QStringLiteral("POrder"), qint32(-1)));
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    const MessageRequest& q = fakeMessages().shown[0];
    EXPECT_EQ(q.text, QStringLiteral("Are you sure you want to replace records of this Receiving List?"));
    EXPECT_EQ(q.title, QStringLiteral("Replace POrder  "));
    // The replace question defaults to No.
    EXPECT_EQ(q.defaultButton, MsgResult::No);
    EXPECT_EQ(e.editor().binder().text(7), QStringLiteral("PO1"));
    EXPECT_EQ(e.editor().header().value(QStringLiteral("POrdKey")).toInt(), po);
    EXPECT_EQ(e.editor().party()->number(), QStringLiteral("V2"));
    EXPECT_EQ(e.editor().party()->name(), QStringLiteral("Beta"));
    EXPECT_EQ(e.editor().lines().rowCount(), 1);
    // Taking the header from the order marks the list as changed even though the lines stayed.
    EXPECT_TRUE(e.editor().state().dirty());

    // Yes: what is still to receive, never below 0; that vendor's orders only.
    auto expectCopied = [&](ReceiverEditor& list) {
        ASSERT_EQ(list.editor().lines().rowCount(), 2);
        const QVariantList first = {at(list, 0, "ProductCode"), at(list, 0, "Quantity"), at(list, 0, "Received"),
                                    at(list, 0, "ToDayReceiv"), at(list, 0, "ReceivPrice"), at(list, 0, "UnitPrice"),
                                    at(list, 0, "POrdDetKey")};
        // A has 10 ordered and 4 received on R0, so 6 are to be received today. Both prices come
        // from the order's 4.5.
        EXPECT_EQ(first, (QVariantList{"A", 10.0, 4.0, 6.0, 4.5, 4.5, lineA}));
        EXPECT_EQ((QVariantList{at(list, 1, "Quantity"), at(list, 1, "Received"), at(list, 1, "ToDayReceiv")}),
                  (QVariantList{10.0, 12.0, 0.0}));
        // Only A's 6 × 4.5 counts, giving 27.00. The current row is set back to the first line.
        EXPECT_EQ(list.editor().binder().text(17), QStringLiteral("27.00"));
        EXPECT_EQ(list.editor().lines().bookmark(), 0);
    };
    fakeMessages().shown.clear();
    ASSERT_TRUE(fromOrder(e, MsgResult::Yes));
    // Once the vendor is V2, the picker is asked for that vendor's orders only.
    EXPECT_EQ(services.documentRequests.last(), qMakePair(QStringLiteral("POrder"), v2));
    expectCopied(e);
    // Only the replace question is shown: copying asks nothing more.
    EXPECT_EQ(fakeMessages().shown.size(), 1) << shown();

    // Saved and copied again: the list's own lines do not count as received before.
    e.editor().binder().setText(1, QStringLiteral("R1"));
    ASSERT_EQ(e.save(), DocumentEditor::SaveResult::Saved) << shown();
    const qint32 saved = e.editor().key();
    ASSERT_EQ(one("SELECT COUNT(*) FROM ReceiverDetail WHERE ReceiverNomer = 'R1'").toInt(), 2);
    auto again = open(saved);
    // The saved R1 already holds 6 A. Those are excluded from "received before", so copying gives
    // the same 6 and 0 again.
    ASSERT_TRUE(fromOrder(*again, MsgResult::Yes));
    expectCopied(*again);

    // Closed without a save: the stored list keeps its lines as they were.
    fakeMessages().answers = {MsgResult::Yes};
    EXPECT_TRUE(again->close());
    EXPECT_EQ(one("SELECT COUNT(*) FROM ReceiverDetail WHERE ReceiverNomer = 'R1'").toInt(), 2);
    EXPECT_DOUBLE_EQ(one("SELECT ToDayReceiv FROM ReceiverDetail WHERE ReceiverNomer = 'R1' AND ProductCode = 'A'").toDouble(), 6.0);

    // Closing the picker without a choice changes nothing.
    auto third = open(saved);
    // An empty answer list stands for a picker closed without a choice. Nothing changes and the
    // list stays clean.
    services.documents = {};
    EXPECT_FALSE(third->fromPurchaseOrder());
    EXPECT_FALSE(third->editor().state().dirty());
}

TEST_P(ReceiverTest, SaveChecksWriteNothing)
{
    // R9 already exists, so a list numbered "r9" clashes with it regardless of case.
    exec("INSERT INTO Receiver (ReceiverNomer, Vendor) VALUES ('R9', ?)", {v1});
    struct Case {
        const char* name;
        const char* number;
        const char* vendor;
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {"blank number", " ", "V1", "You must enter a Receiving List Number", ""},
        {"no vendor", "R10", nullptr, "You must enter a  Vendor name", ""},
        {"vendor number no vendor has", "R10", "V7", "You must enter a  Vendor name", ""},
        {"number of another list", "r9", "V1",
         "Sorry, but that Receiving List  Number already exists.\r Try to use a different Number.", "POrder Number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = open();
        if (c.vendor)
            r->vendorTyped(QString::fromLatin1(c.vendor));
        r->editor().binder().setText(1, QString::fromLatin1(c.number));
        typedLine(*r, 0, "A", 1, 2);
        fakeMessages().shown.clear();
        // Each check stops the save after exactly one message. The stored counts show that nothing
        // was written.
        EXPECT_EQ(r->save(), DocumentEditor::SaveResult::Stopped);
        ASSERT_EQ(fakeMessages().shown.size(), 1);
        EXPECT_EQ(fakeMessages().shown[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(fakeMessages().shown[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(one("SELECT COUNT(*) FROM Receiver").toInt(), 1);
        EXPECT_EQ(one("SELECT COUNT(*) FROM ReceiverDetail").toInt(), 0);
        EXPECT_TRUE(r->editor().state().dirty());
    }
}

TEST_P(ReceiverTest, SaveNumbersRelabelsAndSetsTheCost)
{
    // The next new list takes LastNum plus one, that is "42".
    exec("UPDATE LastNum SET ReceiverNomer = '41'");
    auto r = open();
    EXPECT_EQ(r->editor().number(), QStringLiteral("42"));
    r->vendorTyped(QStringLiteral("V1"));
    workedExample(*r);
    ASSERT_EQ(r->save(), DocumentEditor::SaveResult::Saved) << shown();
    // The first save records its number in LastNum.
    EXPECT_EQ(one("SELECT ReceiverNomer FROM LastNum").toString(), QStringLiteral("42"));
    auto cost = [&](qint32 product) { return one("SELECT YourCost FROM Product WHERE ProductKey = ?", {product}).toDouble(); };
    // With the default cost setting, the save writes each line's landed cost into the product's
    // YourCost: 5.9 for A and 10.92 for B.
    EXPECT_NEAR(cost(a), 5.9, 1e-9);
    EXPECT_NEAR(cost(b), 10.92, 1e-9);
    // Reloaded clean, with the stored values.
    EXPECT_FALSE(r->editor().state().dirty());
    EXPECT_EQ(r->editor().binder().text(17), QStringLiteral("113.60"));
    // The save reloads the list, so it is clean again while the outcome still reports that a save
    // happened.
    EXPECT_EQ(r->editor().outcome().needSave, true);

    // Renamed: the lines follow; LastNum only at the first save. With
    // CalcCost 0 the products keep their cost.
    Ini::CalcCost().write(appState().iniPath(), QStringLiteral("0"));
    r->editor().binder().setText(1, QStringLiteral("R7"));
    r->boxEdited(14, QStringLiteral("40"));
    ASSERT_EQ(r->save(), DocumentEditor::SaveResult::Saved) << shown();
    // Renaming the list moves its lines to the new number, and no line is left under "42".
    EXPECT_EQ(one("SELECT COUNT(*) FROM ReceiverDetail WHERE ReceiverNomer = '42'").toInt(), 0);
    EXPECT_EQ(one("SELECT COUNT(*) FROM ReceiverDetail WHERE ReceiverNomer = 'R7'").toInt(), 2);
    // LastNum moves only on the first save of a new list, so the rename leaves it at 42.
    EXPECT_EQ(one("SELECT ReceiverNomer FROM LastNum").toString(), QStringLiteral("42"));
    EXPECT_NEAR(cost(a), 5.9, 1e-9);
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << shown();
}

TEST_P(ReceiverTest, TheOrdersVendorPaymentsMoveOnYes)
{
    exec("INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount) VALUES "
         "('VP1', 'POrder', ?, 'PO1', 30), ('VP2', 'POrder', ?, 'PO1', 20)",
         {po, po});
    // Every PO1 line becomes 5 at 10, so the two lines come to 100 and the list's balance shows
    // 100.00.
    exec("UPDATE POrderDetail SET UnitPrice = 10, Quantity = 5");   // 5 A and 5 B at 10: 100
    auto r = open();
    ASSERT_TRUE(fromOrder(*r, MsgResult::Yes));
    r->editor().binder().setText(1, QStringLiteral("R5"));
    EXPECT_EQ(r->editor().binder().text(18), QStringLiteral("100.00"));
    fakeMessages().shown.clear();
    // Yes answers the question of moving PO1's payments onto the list.
    fakeMessages().answers = {MsgResult::Yes};
    ASSERT_EQ(r->save(), DocumentEditor::SaveResult::Saved) << shown();
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown[0].text,
              QStringLiteral("You have Payment # VP1;VP2; to Purchase Order number PO1\r Want to transfer it on Receiving "
                             "List numberR5 ?"));
    EXPECT_EQ(fakeMessages().shown[0].title, QStringLiteral("Edit Payment  "));
    auto rows = db().query(QStringLiteral("SELECT Payment, InvKey, InvNomer, BalanceDue FROM PaymentDetailVen ORDER BY PayDetKey"));
    ASSERT_TRUE(rows);
    // Read in key order, the payments show balances of 100 and 70: the second comes after VP1's
    // 30.
    for (const double balance : {100.0, 70.0}) {
        ASSERT_TRUE(rows->next());
        EXPECT_EQ(rows->value(0).toString(), QStringLiteral("Receive"));
        EXPECT_EQ(rows->value(1).toInt(), r->editor().key());
        EXPECT_EQ(rows->value(2).toString(), QStringLiteral("R5"));
        EXPECT_DOUBLE_EQ(rows->value(3).toDouble(), balance);
    }
    // The reload reads the paid sum: the list is partly paid, its vendor locked.
    EXPECT_EQ(r->paidText(), QStringLiteral("50.00"));
    EXPECT_TRUE(r->paid());
    EXPECT_EQ(r->statusText(), QStringLiteral("This Receiving List was partly paid"));
    EXPECT_FALSE(r->pickVendor());
}

TEST_P(ReceiverTest, OutputsAndThePaymentsWindow)
{
    using O = DocumentServices::Output;
    auto r = open();
    // Without a vendor there is nothing to print.
    EXPECT_FALSE(r->commands().printStored(O::Print));
    EXPECT_FALSE(r->commands().printStored(O::Preview));
    EXPECT_TRUE(services.outputs.isEmpty());
    r->vendorTyped(QStringLiteral("V1"));
    typedLine(*r, 0, "A", 1, 2);
    ASSERT_EQ(r->save(), DocumentEditor::SaveResult::Saved) << shown();
    const qint32 saved = r->editor().key();
    EXPECT_TRUE(r->commands().printStored(O::Print));
    EXPECT_TRUE(r->commands().printStored(O::Preview));
    r->commands().send(O::Email);
    r->commands().send(O::Template);
    // Print, Preview, Email and Template are each recorded with the kind "Receiver" and the saved
    // key.
    ASSERT_EQ(services.outputs.size(), 4);
    const O expected[] = {O::Print, O::Preview, O::Email, O::Template};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(services.outputs[i].what, expected[i]);
        EXPECT_EQ(services.outputs[i].kind, QStringLiteral("Receiver"));
        EXPECT_EQ(services.outputs[i].key, saved);
    }

    // The paid box opens the payments in mode "PaymentVen"; a saved payment
    // reads the paid sum again and recomputes the balance.
    exec("INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, PaidAmount) VALUES ('VP9', 'Receive', ?, 1.5)", {saved});
    // The fake payments window reports a save, which makes the editor read the paid sum again.
    services.paymentsSaved = true;
    r->showPayments();
    EXPECT_EQ(services.paymentModes, QStringList{QStringLiteral("PaymentVen")});
    EXPECT_EQ(r->paidText(), QStringLiteral("1.50"));
    // The balance is the 2.00 line less the 1.50 paid.
    EXPECT_EQ(r->editor().binder().text(18), QStringLiteral("0.50"));

    // The options: the tax settings they leave come into the open list.
    r->options();
    EXPECT_EQ(services.outputs.last().what, O::Options);
    EXPECT_EQ(r->editor().binder().text(15), QStringLiteral("10"));
    EXPECT_EQ(r->editor().binder().text(17), QStringLiteral("2.20"));
    EXPECT_EQ(r->gridCaption(QStringLiteral("Taxable")), QStringLiteral("Tax."));
}

INSTANTIATE_ON_BOTH_ENGINES(ReceiverTest);

// Two users receiving one order on two connections: the second save re-reads
// what stands open, asks naming the order and the figure, and writes nothing
// when declined.
TEST_P(ReceiverTest, TwoListsFromOneOrderAskBeforeReceivingTwice)
{
    otherListReceived();
    // A second connection to the same database stands for the other user. Both editors share the
    // same services and messages.
    Database other;
    ASSERT_TRUE(other.open(m_params));
    auto mine = open();
    ReceiverEditor theirs(other, windowSession(), services, appState().iniPath());
    EditorRequest q;
    q.kind = QStringLiteral("Receiver");
    ASSERT_TRUE(theirs.load(q));
    ASSERT_TRUE(fromOrder(*mine, MsgResult::Yes));
    // Both lists copy 6 A from PO1, since only R0's 4 were received when each copied.
    ASSERT_TRUE(fromOrder(theirs, MsgResult::Yes));
    mine->editor().binder().setText(1, QStringLiteral("R1"));
    theirs.editor().binder().setText(1, QStringLiteral("R2"));
    fakeMessages().shown.clear();
    ASSERT_EQ(mine->save(), DocumentEditor::SaveResult::Saved) << shown();
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << shown();

    fakeMessages().answers = {MsgResult::No};
    // When the second list saves, it re-reads the receipts: 10 - 4 - 6 leaves 0 of A open. It
    // asks, and No stops the save.
    EXPECT_EQ(theirs.save(), DocumentEditor::SaveResult::Stopped);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown[0].text,
              QStringLiteral("Purchase Order PO1: 0 of A stand open now, and this Receiving List receives 6. Save anyway?"));
    EXPECT_EQ(one("SELECT COUNT(*) FROM Receiver WHERE ReceiverNomer = 'R2'").toInt(), 0);
    EXPECT_EQ(one("SELECT COUNT(*) FROM ReceiverDetail WHERE ReceiverNomer = 'R2'").toInt(), 0);
    // Only R0's 4 and R1's 6 of A are stored, which makes 10.
    EXPECT_DOUBLE_EQ(one("SELECT SUM(ToDayReceiv) FROM ReceiverDetail WHERE POrdDetKey = ?", {lineA}).toDouble(), 10.0);
}
