/*
 * Seeds a SQLite catalogue file with one company, two vendors and three products, then drives
 * PurchaseOrderEditor directly with no window. The helpers open an editor for a new or stored
 * order, read and write line fields by name, and build and save a one-line order for vendor V2.
 * The services fake records each output request. When the options are asked for, it also writes a
 * tax rate of 10 into the ini file, so anything that reads the tax settings afterwards sees that
 * rate.
 */
#pragma once
#include "../app/securitydb.h"
#include "app/core/appstate.h"
#include "app/settings/settingskeys.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/linetablemodel.h"
#include "app/db/viewdefinitions.h"
#include "documents/editor/partychooser.h"
#include "documents/purchase/purchaseordereditor.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include "testenv.h"
#include <QLocale>
#include <gtest/gtest.h>
#include <memory>

// The print options as a user leaves them: the tax rate set to 10.
class OptionsSetRate : public FakeDocumentServices {
public:
    void output(Output what, const QString& kind, qint32 key) override
    {
        // The base call comes first so the request is still recorded, and the rate is written only
        // for Options requests, in the tax section of the requested kind.
        FakeDocumentServices::output(what, kind, key);
        if (what == Output::Options)
            Ini::Tax(kind, Ini::TaxKey::TaxRate).write(appState().iniPath(), QStringLiteral("10"));
    }
};

// The purchase order's own rules on a SQLite file: the company ships to
// "Dock 4", vendor "V1" is on hold, products with different sale and
// purchase sides.
class PurchaseOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp stops at a failed ASSERT, so nothing is seeded into a file that was not created or
        // has no views.
        ASSERT_TRUE(shop.created);
        ASSERT_TRUE(ViewDefinitions::createAll(shop.setup));
        // English (United States) makes number texts such as "54.00" compare as written, and
        // TearDown puts the system locale back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        exec("INSERT INTO Company (CompanyName, ShippAddress1, ShippAddress2, ShippAddress3) "
             "VALUES ('Own Shop', 'Dock 4', '1 Harbour Road', 'Portsmouth')");
        exec("INSERT INTO Vendor (VendorNomer, CompanyName, Salesperson, PaymentTerm, Comments, Hold, PrintNotesSt) "
             "VALUES ('V1', 'Held Supplies', 'Ann', 'Net 30', 'Call first', 1, 1)");
        exec("INSERT INTO Vendor (VendorNomer, CompanyName, Salesperson, PaymentTerm) VALUES ('V2', 'Plain Co', 'Bob', 'Cash')");
        // P1 sells at 12.5 with a list price of 8. P2 has no list price, and H1 carries HoldSales.
        // The tests expect the purchase-side description and mark on order lines.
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
        // An ASSERT in a void helper only leaves the helper. The failing SQL goes into the
        // message.
        ASSERT_TRUE(shop.setup.exec(QString::fromLatin1(sql), binds)) << sql;
    }
    QVariant one(const char* sql, const QVariantList& binds = {})
    {
        return shop.setup.scalar(QString::fromLatin1(sql), binds);
    }
    int keyOf(const char* table, const char* keyColumn, const char* numberColumn, const char* number)
    {
        // The table and column names are pasted into the SQL text, and only the number is bound as
        // a parameter.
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
        // A key of 0 or less opens a new order. The load result is checked with EXPECT so the
        // editor is still returned when loading fails.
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
        // A negative row asks the line editor for a new item under the order's number and uses the
        // row it returns.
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
        // The vendor is set before the lines. Header box 1 takes the order number, and cellEdited
        // on the code runs the product lookup that fills the line. If the save is not Saved, the
        // messages shown are joined into the failure text.
        o->vendorTyped(QStringLiteral("V2"));
        o->editor().binder().setText(1, number);
        set(*o, 0, "ProductCode", QStringLiteral("P1"));
        o->cellEdited(0, QStringLiteral("ProductCode"));
        EXPECT_EQ(o->save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join('|').toStdString();
        return o->editor().key();
    }

    // Members are constructed in declaration order, so the temporary folder exists before shop and
    // is destroyed after it.
    TempDataFolder data;
    CatalogueFile shop{QStringLiteral("shop.sqlite")};
    OptionsSetRate services;
};
