/*
 * Tests the header half of the document editor on a new invoice: how boxes reformat when left,
 * where captions and tax defaults come from, how totals flow from boxes and lines into header
 * columns and boxes, how a party is chosen, and how the date box reads years. Each test opens a
 * fresh editor through open(), edits it by box number through binder() or by column name through
 * header(), and reads the result back both ways. The receiving and payment configurations are
 * driven at the end through the same EditorTotals entry points.
 */
#include "../app/securitydb.h"
#include "app/core/appstate.h"
#include "app/db/schemacatalogue.h"
#include "app/settings/settingskeys.h"
#include "app/util/dateform.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/editortotals.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/partychooser.h"
#include "editorconfigs.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include "testenv.h"
#include <QLocale>
#include <gtest/gtest.h>

// The header side of a new invoice: boxes, captions, tax defaults, totals, party.
class EditorHeaderTest : public ::testing::Test {
protected:
    // Runs before every test. The catalogue file must have been created, and the default locale is
    // pinned to US English so amounts show as "1,500.00" and dates read month first on any
    // machine.
    void SetUp() override
    {
        ASSERT_TRUE(shop.created);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Puts the system locale back so later suites see the usual default.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    // Builds an invoice editor over the shop database, the window session, the fake services and
    // the current ini file, then loads it as a new Invoice. EXPECT is used instead of ASSERT
    // because gtest's ASSERT macros only return from void functions.
    std::unique_ptr<DocumentEditor> open()
    {
        auto e = std::make_unique<DocumentEditor>(TestConfigs::sale(QStringLiteral("Invoice")), shop.setup, windowSession(), services, appState().iniPath());
        EXPECT_TRUE(e->load({QStringLiteral("Invoice")}));
        return e;
    }

    // Declared before shop, so C++ constructs it first and destroys it last around the catalogue
    // file.
    TempDataFolder data;
    CatalogueFile shop{QStringLiteral("shop.sqlite")};
    // Its cards list is what the party picker returns: a key, or -1 for a picker closed with no
    // choice.
    FakeDocumentServices services;
};

TEST_F(EditorHeaderTest, BoxesWhenTheyLoseTheFocus)
{
    auto e = open();
    struct Case {
        int box;
        const char* typed;
        const char* after;
        // True when leaveBox must report text that is no number; only the "abc" amount case sets
        // it.
        bool notNumber;
    };
    // An amount box shows its value in the amount format once left; text
    // that is no number stays for the user to mend.
    const Case cases[] = {
        {14, "", "0.00", false}, {14, "abc", "abc", true}, {14, "12", "12.00", false}, {14, "5.555", "5.56", false},
        {10, "", "0", false},
        {9, "", " ", false},    {9, "x", "x", false},   {1, " A1 ", "A1", false}, {1, "", "", false},
    };
    // Box 14 rounds to two decimals (5.555 shows 5.56) and shows 0.00 when emptied. Box 10 shows 0
    // for empty, box 9 keeps a single space, and box 1 is trimmed, so " A1 " becomes "A1".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " " + c.typed);
        e->binder().setText(c.box, QString::fromLatin1(c.typed));
        // leaveBox returns whether the text failed as a number; the box then holds the reformatted
        // text.
        EXPECT_EQ(e->binder().leaveBox(c.box), c.notNumber);
        EXPECT_EQ(e->binder().text(c.box), QString::fromLatin1(c.after));
    }
    // The number box's limit is the InvNomer column size from the schema catalogue and must be a
    // real limit; boxes 19 and 14 report 0.
    EXPECT_EQ(e->binder().maxLength(1), SchemaCatalogue::get().columnSize(QStringLiteral("Invoice"), QStringLiteral("InvNomer")));
    EXPECT_GT(e->binder().maxLength(1), 0);
    EXPECT_EQ(e->binder().maxLength(19), 0);   // comments: several lines, no limit
    EXPECT_EQ(e->binder().maxLength(14), 0);
    // An amount the editor writes shows in the amount format.
    e->binder().setColumn(QStringLiteral("Shipping"), 1500);
    EXPECT_EQ(e->binder().text(14), QStringLiteral("1,500.00"));
    EXPECT_DOUBLE_EQ(e->header().value(QStringLiteral("Shipping")).toDouble(), 1500.0);
}

TEST_F(EditorHeaderTest, CaptionsAndTaxDefaultsComeFromTheKindsSection)
{
    // The label and tax keys go into the Invoice section of the ini file before the editor opens,
    // so the load picks them up.
    Ini::Label(QStringLiteral("Invoice"), 14, QString()).write(appState().iniPath(), QStringLiteral("Freight"));
    Ini::Tax(QStringLiteral("Invoice"), Ini::TaxKey::TaxRate).write(appState().iniPath(), QStringLiteral("8"));
    Ini::Tax(QStringLiteral("Invoice"), Ini::TaxKey::CalcTax).write(appState().iniPath(), QStringLiteral("1"));
    Ini::Tax(QStringLiteral("Invoice"), Ini::TaxKey::Tax2Tax1).write(appState().iniPath(), QStringLiteral("1"));
    auto e = open();
    // Box 14's caption comes from the ini label, while box 1, which has no label written, keeps
    // its built-in caption.
    EXPECT_EQ(e->labels().caption(14), QStringLiteral("Freight"));
    EXPECT_EQ(e->labels().caption(1), QStringLiteral("Invoice Number"));
    EXPECT_DOUBLE_EQ(e->header().value(QStringLiteral("TaxRate")).toDouble(), 8.0);
    EXPECT_EQ(e->header().value(QStringLiteral("CalcTax")).toInt(), 1);
    // CalcTax2 stays 0 because no key was written for it, while the Tax2Tax1 key of 1 shows up as
    // the Signature column. The date defaults to the fake clock's today and the discount to 0.
    EXPECT_EQ(e->header().value(QStringLiteral("CalcTax2")).toInt(), 0);
    EXPECT_EQ(e->header().value(QStringLiteral("Signature")).toString(), QStringLiteral("1"));
    EXPECT_EQ(e->header().value(QStringLiteral("Date")).toDate(), fakeClock().today());
    EXPECT_EQ(e->header().value(QStringLiteral("Discount")).toDouble(), 0.0);

    // The next new invoice starts with the tax settings of the last one closed.
    e->binder().setText(15, QStringLiteral("9.5"));
    e->header().setValue(QStringLiteral("CalcTax2"), 1);
    // The queued Yes answers any question close() asks, so the close goes through and the 9.5 rate
    // and CalcTax2 of 1 set just before are what the next editor must carry over.
    fakeMessages().answers = {MsgResult::Yes};
    ASSERT_TRUE(e->close());
    auto next = open();
    // The reopened editor takes its tax rate and second-tax flag from the closed one, and the ini
    // caption still applies.
    EXPECT_DOUBLE_EQ(next->header().value(QStringLiteral("TaxRate")).toDouble(), 9.5);
    EXPECT_EQ(next->header().value(QStringLiteral("CalcTax2")).toInt(), 1);
    EXPECT_EQ(next->labels().caption(14), QStringLiteral("Freight"));
}

TEST_F(EditorHeaderTest, TotalsFromTheBoxesIntoTheHeader)
{
    auto e = open();
    RowSet& l = e->lines();
    // Sets one line's quantity, unit price and taxable flag in the lines row set by column name.
    auto line = [&](int row, double q, double p, const char* taxable) {
        l.setValue(row, l.fieldIndex(QStringLiteral("Quantity")), q);
        l.setValue(row, l.fieldIndex(QStringLiteral("UnitPrice")), p);
        l.setValue(row, l.fieldIndex(QStringLiteral("Taxable")), QString::fromLatin1(taxable));
    };
    // Row 0 is already there on a new invoice; newItem adds a second row and returns its index for
    // the lambda.
    line(0, 2, 50, "Y");
    line(e->lineEditor().newItem(e->number()), 1, 50, "N");
    e->binder().setText(11, QStringLiteral("10"));
    e->binder().setText(14, QStringLiteral("10.00"));
    e->binder().setText(15, QStringLiteral("8"));
    e->binder().setText(24, QStringLiteral("5"));
    e->header().setValue(QStringLiteral("CalcTax"), 1);
    e->header().setValue(QStringLiteral("CalcTax2"), 1);
    e->header().setValue(QStringLiteral("Signature"), QStringLiteral("1"));
    const DocumentTotals::Rules sale{DocumentTotals::TaxableMatch::YAnyCase, false, 2};

    // Closed guard (a run already going): nothing happens.
    e->state().setCalcOn(false);
    // With calcOn off, the run returns false and leaves Total null or zero; the guard is then
    // reopened by hand.
    EXPECT_FALSE(EditorTotals::documentTotals(*e, sale, QStringLiteral("50.00")));
    EXPECT_TRUE(e->header().value(QStringLiteral("Total")).isNull() || e->header().value(QStringLiteral("Total")).toDouble() == 0);
    e->state().setCalcOn(true);

    // BalanceDue comes out 50 below Total, matching the "50.00" passed here.
    ASSERT_TRUE(EditorTotals::documentTotals(*e, sale, QStringLiteral("50.00")));
    // After a run the guard is open again and the document is marked dirty, so the new totals wait
    // for a save.
    EXPECT_TRUE(e->state().calcOn());
    EXPECT_TRUE(e->state().dirty());
    const struct {
        const char* column;
        int box;
        double value;
        const char* shown;
    } expected[] = {{"Discount", 12, -15, "-15.00"}, {"SubTotal", 13, 135, "135.00"}, {"Tax", 16, 7.2, "7.20"},
                    {"Tax2", 23, 4.86, "4.86"},      {"Total", 17, 157.06, "157.06"}, {"BalanceDue", 18, 107.06, "107.06"}};
    // Worked figures: the lines are 2 x 50 = 100 taxable and 1 x 50 = 50 not. A 10% discount of
    // 150 is -15, giving SubTotal 135. Tax at 8% of the discounted taxable 90 is 7.2. The second
    // tax at 5% of 90 + 7.2 = 97.2 is 4.86. Total is 135 + 10 shipping + 7.2 + 4.86 = 157.06.
    // BalanceDue is 157.06 - 50 = 107.06. Each value is checked both as a header value and as box
    // text.
    for (const auto& x : expected) {
        EXPECT_NEAR(e->header().value(QString::fromLatin1(x.column)).toDouble(), x.value, 1e-9) << x.column;
        EXPECT_EQ(e->binder().text(x.box), QString::fromLatin1(x.shown)) << x.column;
    }
    // The line's Extention column holds quantity times price: 2 x 50.
    EXPECT_DOUBLE_EQ(l.value(0, l.fieldIndex(QStringLiteral("Extention"))).toDouble(), 100.0);
}

TEST_F(EditorHeaderTest, PartyByPickerAndByNumber)
{
    // The customer row goes in through the setup connection before the editor opens. Its Hold of 1
    // is what the warning below answers to.
    ASSERT_TRUE(shop.setup.open(shop.params));
    ASSERT_TRUE(shop.setup.exec(QStringLiteral(
        "INSERT INTO Customer (CustomNomer, CompanyName, ShippAddress1, Salesperson, PaymentTerm, Comments, Hold, PrintNotesInv) "
        "VALUES ('C1', 'Held Co', 'Dock 4', 'Ann', 'Net 30', 'Fragile', 1, 1)")));
    const int key = shop.setup.scalar(QStringLiteral("SELECT CustomerKey FROM Customer")).toInt();
    auto e = open();
    PartyChooser& p = *e->party();

    // The picker will hand back this key.
    services.cards = {key};
    ASSERT_TRUE(p.pick());
    // The held customer is still picked, but a warning is raised with exactly this text.
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("This Customer have inactivite status!")});
    EXPECT_EQ(e->header().value(QStringLiteral("Customer")).toInt(), key);
    // Picking copies the ship address to box 5, the payment term to box 4 and the comments to the
    // header.
    EXPECT_EQ(e->binder().text(5), QStringLiteral("Dock 4"));
    EXPECT_EQ(e->binder().text(4), QStringLiteral("Net 30"));
    EXPECT_EQ(e->header().value(QStringLiteral("Comments")).toString(), QStringLiteral("Fragile"));
    EXPECT_EQ(p.number(), QStringLiteral("C1"));
    EXPECT_EQ(p.name(), QStringLiteral("Held Co"));

    // A number that names no party blanks the boxes and the ship-to lines.
    p.setNumberText(QStringLiteral("C9"));
    // typed() looks the number text up. When nothing matches, Customer becomes -1 and box 5 and
    // the name show a single space.
    ASSERT_TRUE(p.typed());
    EXPECT_EQ(e->header().value(QStringLiteral("Customer")).toInt(), -1);
    EXPECT_EQ(e->binder().text(5), QStringLiteral(" "));
    EXPECT_EQ(p.name(), QStringLiteral(" "));

    // Typed by its number (case ignored): no warning, terms not copied.
    fakeMessages().shown.clear();
    e->binder().setText(4, QStringLiteral("cash"));
    p.setNumberText(QStringLiteral("c1"));
    ASSERT_TRUE(p.typed());
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_EQ(e->header().value(QStringLiteral("Customer")).toInt(), key);
    EXPECT_EQ(e->binder().text(4), QStringLiteral("cash"));
    EXPECT_EQ(e->binder().text(5), QStringLiteral("Dock 4"));

    // The picker closed without a choice changes nothing.
    services.cards = {-1};
    // A -1 from the picker means no choice: pick() returns false and Customer keeps its key.
    EXPECT_FALSE(p.pick());
    EXPECT_EQ(e->header().value(QStringLiteral("Customer")).toInt(), key);
}

TEST_F(EditorHeaderTest, LandedCostAndPaymentTotalsFromAnEditor)
{
    // The receiving list's worked example, typed into its boxes and lines.
    DocumentEditor r(TestConfigs::receiving(), shop.setup, windowSession(), services, appState().iniPath());
    ASSERT_TRUE(r.load({QStringLiteral("Receiver")}));
    RowSet& l = r.lines();
    l.deleteRow(0);   // a new list starts with one blank line
    auto line = [&](double q, double p, const char* taxable) {
        const int row = l.addNew();
        l.setValue(row, l.fieldIndex(QStringLiteral("ToDayReceiv")), q);
        l.setValue(row, l.fieldIndex(QStringLiteral("ReceivPrice")), p);
        l.setValue(row, l.fieldIndex(QStringLiteral("Taxable")), QString::fromLatin1(taxable));
    };
    // The lines are 10 x 5 = 50 taxable and 5 x 10 = 50 not, with a 10% discount in box 11,
    // shipping of 20 in box 14 and tax of 8% in box 15.
    line(10, 5, "Y");
    line(5, 10, "N");
    r.binder().setText(11, QStringLiteral("10"));
    r.binder().setText(14, QStringLiteral("20.00"));
    r.binder().setText(15, QStringLiteral("8"));
    r.header().setValue(QStringLiteral("CalcTax"), 1);
    // Tax is 8% of the taxable 50 less 10%, which is 45, giving 3.6. The total 100 - 10 + 20 + 3.6
    // shows as 113.60, and each line gets its own Costs value.
    ASSERT_TRUE(EditorTotals::landedCost(r, QStringLiteral("0.00")));
    EXPECT_NEAR(r.header().value(QStringLiteral("Tax")).toDouble(), 3.6, 1e-9);
    EXPECT_EQ(r.binder().text(17), QStringLiteral("113.60"));
    EXPECT_NEAR(l.value(0, l.fieldIndex(QStringLiteral("Costs"))).toDouble(), 5.9, 1e-9);
    EXPECT_NEAR(l.value(1, l.fieldIndex(QStringLiteral("Costs"))).toDouble(), 10.92, 1e-9);
    // An emptied percent box counts as 0 while the user types; one holding
    // no number fails the run without a message (the box gets its own when
    // left); the guard opens again.
    r.binder().setText(11, QString());
    EXPECT_TRUE(EditorTotals::landedCost(r, QStringLiteral("0.00")));
    r.binder().setText(11, QStringLiteral("-"));
    EXPECT_FALSE(EditorTotals::landedCost(r, QStringLiteral("0.00")));
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_TRUE(r.state().calcOn());

    // A payment: rows of 100 and 50 and a deposit of 25. Without a LastNum
    // row its number stays empty for the user to type.
    ASSERT_TRUE(shop.setup.exec(QStringLiteral("DELETE FROM LastNum")));
    DocumentEditor p(TestConfigs::payment(QStringLiteral("Payment")), shop.setup, windowSession(), services, appState().iniPath());
    ASSERT_TRUE(p.load({QStringLiteral("Payment")}));
    EXPECT_EQ(p.number(), QString());
    RowSet& rows = p.lines();
    for (double amount : {100.0, 50.0})
        rows.setValue(rows.addNew(), rows.fieldIndex(QStringLiteral("PaidAmount")), amount);
    p.binder().setText(8, QStringLiteral("25"));
    // The two rows of 100 and 50 give a Total of 150. The 25 typed in box 8 is added for a
    // PaidAmount of 175, shown as text in box 7.
    ASSERT_TRUE(EditorTotals::paymentTotals(p));
    EXPECT_DOUBLE_EQ(p.header().value(QStringLiteral("Total")).toDouble(), 150.0);
    EXPECT_DOUBLE_EQ(p.header().value(QStringLiteral("PaidAmount")).toDouble(), 175.0);
    EXPECT_EQ(p.binder().text(7), QStringLiteral("175.00"));
}

// The date box reads two-digit years as every date box does: near the
// test clock's 2026, from 1946 to 2045; its month-first day also with one
// digit, a whole year or in ISO. It shows the day month first, with four
// year digits where two would read back in another century.
TEST_F(EditorHeaderTest, TheDateBoxReadsItsYearsAsEveryDateBox)
{
    auto e = open();
    const int box = e->binder().boxOf(QStringLiteral("Date"));
    ASSERT_GE(box, 0);
    const struct {
        const char* typed;
        QDate date;
        const char* shown;
    } cases[] = {
        {"07/04/26", QDate(2026, 7, 4), "07/04/26"},     {"07/04/30", QDate(2030, 7, 4), "07/04/30"},
        {"07/04/45", QDate(2045, 7, 4), "07/04/45"},     {"07/04/46", QDate(1946, 7, 4), "07/04/46"},
        {"07/04/49", QDate(1949, 7, 4), "07/04/49"},     {"7/4/2031", QDate(2031, 7, 4), "07/04/31"},
        {"2031-07-04", QDate(2031, 7, 4), "07/04/31"},   {"7/4/1940", QDate(1940, 7, 4), "07/04/1940"},
        {"2050-07-04", QDate(2050, 7, 4), "07/04/2050"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // setText accepts each typed form and writes the Date column. The date read must equal
        // what DateForm::monthFirst makes of the same text, the reader every date box shares.
        EXPECT_TRUE(e->binder().setText(box, QString::fromLatin1(c.typed)));
        EXPECT_EQ(e->header().value(QStringLiteral("Date")).toDate(), c.date);
        EXPECT_EQ(e->header().value(QStringLiteral("Date")).toDate(), DateForm::monthFirst().read(c.typed));
        // refresh redraws the box from the column, so the text checked next is the editor's own
        // format and not what was typed.
        e->binder().refresh();
        EXPECT_EQ(e->binder().text(box).toStdString(), c.shown);
    }
}
