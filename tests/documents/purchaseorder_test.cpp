#include "../app/securitydb.h"
#include "app/core/appstate.h"
#include "app/dialogs/ui/dlgyesno.h"
#include "app/settings/settingskeys.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/ui/linegridview.h"
#include "documents/editor/linetablemodel.h"
#include "app/db/viewdefinitions.h"
#include "documents/editor/partychooser.h"
#include "documents/purchase/purchaseordereditor.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include "testenv.h"
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The print options as a user leaves them: the tax rate set to 10.
class OptionsSetRate : public FakeDocumentServices {
public:
    void output(Output what, const QString& kind, qint32 key) override
    {
        FakeDocumentServices::output(what, kind, key);
        if (what == Output::Options)
            Ini::Tax(kind, Ini::TaxKey::TaxRate).write(appState().iniPath(), QStringLiteral("10"));
    }
};

}

// The purchase order's own rules on a SQLite file: the company ships to
// "Dock 4", vendor "V1" is on hold, products with different sale and
// purchase sides.
class PurchaseOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shop.created);
        ASSERT_TRUE(ViewDefinitions::createAll(shop.setup));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        exec("INSERT INTO Company (CompanyName, ShippAddress1, ShippAddress2, ShippAddress3) "
             "VALUES ('Own Shop', 'Dock 4', '1 Harbour Road', 'Portsmouth')");
        exec("INSERT INTO Vendor (VendorNomer, CompanyName, Salesperson, PaymentTerm, Comments, Hold, PrintNotesSt) "
             "VALUES ('V1', 'Held Supplies', 'Ann', 'Net 30', 'Call first', 1, 1)");
        exec("INSERT INTO Vendor (VendorNomer, CompanyName, Salesperson, PaymentTerm) VALUES ('V2', 'Plain Co', 'Bob', 'Cash')");
        exec("INSERT INTO Product (ProductCode, InvDescription, PODescription, SalesPrice, ListPrice, TaxInv, TaxPo) "
             "VALUES ('P1', 'Widget', 'Widget bought', 12.5, 8, 1, 0)");
        exec("INSERT INTO Product (ProductCode, InvDescription, PODescription, SalesPrice, ListPrice, TaxInv, TaxPo) "
             "VALUES ('P2', 'Gadget', 'Gadget bought', 20, NULL, 0, 1)");
        exec("INSERT INTO Product (ProductCode, InvDescription, PODescription, SalesPrice, ListPrice, TaxInv, TaxPo, HoldSales) "
             "VALUES ('H1', 'Old', 'Old bought', 3, 2.25, 0, 0, 1)");
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    void exec(const char* sql, const QVariantList& binds = {})
    {
        ASSERT_TRUE(shop.setup.exec(QString::fromLatin1(sql), binds)) << sql;
    }
    QVariant one(const char* sql, const QVariantList& binds = {})
    {
        return shop.setup.scalar(QString::fromLatin1(sql), binds);
    }
    int keyOf(const char* table, const char* keyColumn, const char* numberColumn, const char* number)
    {
        return one(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(keyColumn, table, numberColumn).toLatin1(),
                   {QString::fromLatin1(number)})
            .toInt();
    }
    std::unique_ptr<PurchaseOrderEditor> open(qint32 key = -1)
    {
        auto o = std::make_unique<PurchaseOrderEditor>(shop.setup, windowSession(), services, appState().iniPath());
        EditorRequest r;
        r.kind = QStringLiteral("POrder");
        r.key = key;
        r.isNew = key <= 0;
        EXPECT_TRUE(o->load(r));
        return o;
    }
    static QVariant at(PurchaseOrderEditor& o, int row, const char* field)
    {
        RowSet& l = o.editor().lines();
        return l.value(row, l.fieldIndex(QString::fromLatin1(field)));
    }
    static void set(PurchaseOrderEditor& o, int row, const char* field, const QVariant& v)
    {
        RowSet& l = o.editor().lines();
        l.setValue(row, l.fieldIndex(QString::fromLatin1(field)), v);
    }
    // A line of quantity × price with its taxable mark (row -1: a new one).
    static void line(PurchaseOrderEditor& o, int row, double q, double p, const char* mark)
    {
        if (row < 0)
            row = o.editor().lineEditor().newItem(o.editor().number());
        set(o, row, "Quantity", q);
        set(o, row, "UnitPrice", p);
        set(o, row, "Taxable", QString::fromLatin1(mark));
    }
    // A saved order of vendor V2 with one line of P1.
    qint32 savedOrder(const QString& number = QStringLiteral("7"))
    {
        auto o = open();
        o->vendorTyped(QStringLiteral("V2"));
        o->editor().binder().setText(1, number);
        set(*o, 0, "ProductCode", QStringLiteral("P1"));
        o->cellEdited(0, QStringLiteral("ProductCode"));
        EXPECT_EQ(o->save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join('|').toStdString();
        return o->editor().key();
    }

    TempDataFolder data;
    CatalogueFile shop{QStringLiteral("shop.sqlite")};
    OptionsSetRate services;
};

TEST_F(PurchaseOrderTest, ANewOrder)
{
    struct Case {
        const char* name;
        const char* lastNum;   // nullptr: LastNum has no row
        const char* number;
    };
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
        const QStringList shipTo = {e.binder().text(5), e.binder().text(6), e.binder().text(7), e.binder().text(8)};
        EXPECT_EQ(shipTo, (QStringList{"Dock 4", "1 Harbour Road", "Portsmouth", " "}));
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
    EXPECT_DOUBLE_EQ(o->editor().header().value(QStringLiteral("Discount")).toDouble(), -3.33);
    EXPECT_EQ(o->editor().binder().text(12), QStringLiteral("-3.33"));
    // Clearing the percent keeps the last discount; a typed one counts then.
    o->boxEdited(11, QString());
    EXPECT_DOUBLE_EQ(o->editor().header().value(QStringLiteral("Discount")).toDouble(), -3.33);
    o->boxEdited(12, QStringLiteral("-1"));
    EXPECT_NEAR(o->editor().header().value(QStringLiteral("Total")).toDouble(), 32.33, 1e-9);
    // Changes before the load finished are not the user's.
    o->editor().state().setLoaded(false);
    o->boxEdited(12, QStringLiteral("-2"));
    EXPECT_NEAR(o->editor().header().value(QStringLiteral("Total")).toDouble(), 32.33, 1e-9);
}

TEST_F(PurchaseOrderTest, ATypedCodeAndThePickerFillTheSameLine)
{
    struct Case {
        const char* code;
        const char* description;
        const char* taxable;
        double price;
        bool hold;
    };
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
        fakeMessages().shown.clear();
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
            EXPECT_DOUBLE_EQ(o->editor().header().value(QStringLiteral("SubTotal")).toDouble(), c.price);
        }
    }

    // A code that names no product stays, priced 0; one of 21 characters is refused.
    auto o = open();
    LineTableModel grid(o->editor().lineModel(), o->editor().config().lineColumns);
    LineGridView view;
    view.setLineModel(&grid);
    const int code = grid.gridColumnOf(QStringLiteral("ProductCode"));
    fakeMessages().shown.clear();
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

TEST_F(PurchaseOrderTest, TheVendor)
{
    const int held = keyOf("Vendor", "VendorKey", "VendorNomer", "V1");
    auto o = open();
    DocumentEditor& e = o->editor();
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
    ASSERT_TRUE(o->vendorTyped(QStringLiteral("v2")));
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_EQ(e.binder().text(2), QStringLiteral("Bob"));
    EXPECT_EQ(e.binder().text(4), QStringLiteral("Net 30"));
    EXPECT_EQ(e.party()->name(), QStringLiteral("Plain Co"));
    // An unknown number clears the vendor, and the save says so.
    ASSERT_TRUE(o->vendorTyped(QStringLiteral("V9")));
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
    o->editor().binder().setText(9, QStringLiteral("again"));
    ASSERT_EQ(o->save(), DocumentEditor::SaveResult::Saved);
    o->editor().binder().setText(1, QStringLiteral("8"));
    ASSERT_EQ(o->save(), DocumentEditor::SaveResult::Saved);
    EXPECT_EQ(one("SELECT COUNT(*) FROM POrderDetail WHERE POrdNomer = '8'").toInt(), 1);
    EXPECT_EQ(one("SELECT COUNT(*) FROM POrderDetail WHERE POrdNomer = '7'").toInt(), 0);
    EXPECT_EQ(one("SELECT POrdNomer FROM LastNum").toString(), QStringLiteral("7"));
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
    EXPECT_DOUBLE_EQ(q->value(0).toDouble(), 4.2);
    EXPECT_EQ(q->value(1).toString(), QStringLiteral("Brass hinge"));
    EXPECT_EQ(q->value(2).toString(), QStringLiteral("Brass hinge"));
    EXPECT_EQ(one("SELECT ProductKey FROM POrderDetail").toInt(), q->value(3).toInt());
    EXPECT_DOUBLE_EQ(one("SELECT Total FROM POrder").toDouble(), 8.4);
    EXPECT_EQ(one("SELECT POrdNomer FROM LastNum").toString(), QStringLiteral("1"));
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
    EXPECT_FALSE(o->pickVendor());
    EXPECT_FALSE(o->vendorTyped(QStringLiteral("V1")));
    EXPECT_EQ(o->editor().header().value(QStringLiteral("Vendor")).toInt(), vendor);

    // A vendor payment applied to the order.
    exec("DELETE FROM Receiver");
    exec("INSERT INTO PaymentDetailVen (PaymentNomer, InvKey, InvNomer, PaidAmount, Payment) VALUES ('1', ?, '7', 40, 'POrder')",
         {order});
    o = open(order);
    EXPECT_EQ(o->paidText(), QStringLiteral("40.00"));
    EXPECT_TRUE(o->vendorLocked());
    // 40 of the order's total: partly paid.
    EXPECT_EQ(o->statusText(), QStringLiteral("This POrder was partly paid"));
}

TEST_F(PurchaseOrderTest, OutputsAndTheWindowsOfTheOrder)
{
    // Without a vendor there is nothing to print.
    auto fresh = open();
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
    EXPECT_NEAR(o->editor().header().value(QStringLiteral("Tax")).toDouble(), 0.8, 1e-9);

    // Receipts are only listed; a saved payment is read again into the balance.
    o->showReceived();
    EXPECT_TRUE(o->editor().state().saveEnabled());
    exec("INSERT INTO PaymentDetailVen (PaymentNomer, InvKey, InvNomer, PaidAmount, Payment) VALUES ('1', ?, '7', 3, 'POrder')",
         {order});
    services.paymentsSaved = true;
    o->showPayments();
    EXPECT_EQ(services.paymentModes, (QStringList{QStringLiteral("Received"), QStringLiteral("PaymentVenOrd")}));
    EXPECT_EQ(o->paidText(), QStringLiteral("3.00"));
    EXPECT_NEAR(o->editor().header().value(QStringLiteral("BalanceDue")).toDouble(), 8.8 - 3, 1e-9);
}
