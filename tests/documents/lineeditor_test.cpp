/*
 * Tests how the line editor fills, checks and edits document lines, through the sale and
 * purchase-order configurations, on the editor's own row set and on the grid model built over it.
 * SetUp seeds two products whose sale and purchase columns differ, one of them on hold, and reads
 * back their keys. Each test opens a fresh editor with open(), then reads and writes cells by
 * field name through at() and type(). The fake services stand in for the product picker and the
 * find dialog: the tests fill their answer lists before a command and read back the requests
 * afterwards.
 */
#include "../app/enginefixture.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/rowset.h"
#include "app/db/rowsetmodel.h"
#include "documents/calc/amounttext.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/linetablemodel.h"
#include "editorconfigs.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include <QLocale>
#include <QSignalSpy>
#include <gtest/gtest.h>

// The line commands and the grid's cell checks, through the sale and the
// purchase-order configurations.
class LineEditorTest : public CatalogueEngineTest {
protected:
    void SetUp() override
    {
        // The base setup may skip the test or fail, so its result is checked before any data is
        // seeded.
        CatalogueEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The process-wide default locale is fixed here so that number text parses the same way on
        // every machine; TearDown restores the system locale.
        QLocale::setDefault(QLocale::c());
        // P1's sale and purchase columns differ (12.5 and Y against 8 and N), so each test can
        // tell which side was used; H1 has HoldSales set, which drives the hold message.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Product (ProductCode, InvDescription, PODescription, SalesPrice, "
                                             "ListPrice, TaxInv, TaxPo, HoldSales) VALUES "
                                             "('P1', 'Widget', 'Widget bought', 12.5, 8, 1, 0, 0), "
                                             "('H1', 'Held', 'Held bought', 3, 2, 0, 1, 1)")))
            << errorText();
        // The keys are assigned by the database, so they are read back for the key and
        // card-request checks.
        p1 = db().scalar(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductCode = 'P1'")).toInt();
        h1 = db().scalar(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductCode = 'H1'")).toInt();
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // load() is given the config's own kind; a failed load is recorded without stopping the test,
    // and the editor is still returned.
    std::unique_ptr<DocumentEditor> open(EditorConfig config)
    {
        auto e = std::make_unique<DocumentEditor>(std::move(config), db(), windowSession(), services, appState().iniPath());
        EXPECT_TRUE(e->load({e->config().kind}));
        return e;
    }
    static QVariant at(DocumentEditor& e, int row, const char* field)
    {
        return e.lines().value(row, e.lines().fieldIndex(QString::fromLatin1(field)));
    }
    // This writes straight into the row set and skips the line editor's rules, so a test calls
    // codeEdited() or another command itself to apply them.
    static void type(DocumentEditor& e, int row, const char* field, const QVariant& v)
    {
        e.lines().setValue(row, e.lines().fieldIndex(QString::fromLatin1(field)), v);
    }

    TempDataFolder data;
    // cards lists the picker's answers, where -1 means closed without a choice; cardRequests
    // records each request; finds lists the find dialog's answers.
    FakeDocumentServices services;
    int p1 = 0, h1 = 0;
};

TEST_P(LineEditorTest, TypedCodes)
{
    struct Case {
        const char* name;
        bool sale;
        const char* typed;
        LineEditor::CodeResult result;
        const char *code, *description, *taxable;
        double quantity, price;
        bool keyFound;
        int lines;
    };
    // Extension is quantity times price, for example 1 × 12.5 = 12.5; a code that is not found or
    // is blank leaves 0 × 0, and the key is -1. Only the sale case that finds a product has a
    // second line.
    const Case cases[] = {
        {"sale, other case, last line", true, "p1", LineEditor::CodeResult::Found, "P1", "Widget", "Y", 1, 12.5, true, 2},
        {"order takes the vendor's side", false, "p1", LineEditor::CodeResult::Found, "P1", "Widget bought", "N", 1, 8, true, 1},
        {"unknown code stays", true, "ZZ-9", LineEditor::CodeResult::NotFound, "ZZ-9", "", "Y", 0, 0, false, 1},
        {"blank code", false, "  ", LineEditor::CodeResult::Blank, "  ", "", "Y", 0, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = open(c.sale ? TestConfigs::sale(QStringLiteral("Invoice")) : TestConfigs::purchaseOrder());
        // A price of 99 is typed first, so each case shows whether the lookup replaces it; even in
        // the not-found and blank cases the expected price is 0.
        type(*e, 0, "UnitPrice", 99);
        type(*e, 0, "ProductCode", QString::fromLatin1(c.typed));
        EXPECT_EQ(e->lineEditor().codeEdited(0), c.result);
        EXPECT_EQ(at(*e, 0, "ProductCode").toString(), QString::fromLatin1(c.code));
        EXPECT_EQ(at(*e, 0, "Description").toString(), QString::fromLatin1(c.description));
        EXPECT_EQ(at(*e, 0, "Taxable").toString(), QString::fromLatin1(c.taxable));
        EXPECT_DOUBLE_EQ(at(*e, 0, "Quantity").toDouble(), c.quantity);
        EXPECT_DOUBLE_EQ(at(*e, 0, "UnitPrice").toDouble(), c.price);
        EXPECT_DOUBLE_EQ(at(*e, 0, "Extention").toDouble(), c.quantity * c.price);
        EXPECT_EQ(at(*e, 0, "ProductKey").toInt(), c.keyFound ? p1 : -1);
        ASSERT_EQ(e->lines().rowCount(), c.lines);
        if (c.lines == 2) {
            EXPECT_EQ(at(*e, 1, "Taxable").toString(), QStringLiteral("Y"));
        }
        // Every case, the blank code included, leaves the document dirty.
        EXPECT_TRUE(e->state().dirty());
    }
}

TEST_P(LineEditorTest, PickerFillsByEachPolicy)
{
    // The purchase order takes the purchase-side columns from the picker;
    // a product on hold is announced and still taken.
    auto e = open(TestConfigs::purchaseOrder());
    services.cards = {p1};
    EXPECT_TRUE(e->lineEditor().pickProduct(false, e->number()));
    EXPECT_EQ(at(*e, 0, "Description").toString(), QStringLiteral("Widget bought"));
    EXPECT_DOUBLE_EQ(at(*e, 0, "UnitPrice").toDouble(), 8.0);
    EXPECT_EQ(at(*e, 0, "Taxable").toString(), QStringLiteral("N"));
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    // The request carries the product key already on the row: -1 before the first pick, then p1
    // for the pick that replaces it.
    EXPECT_EQ(services.cardRequests.last(), qMakePair(QStringLiteral("Product"), -1));

    services.cards = {h1};
    EXPECT_TRUE(e->lineEditor().pickProduct(false, e->number()));
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("This Product is placed on inactivite status!")});
    EXPECT_EQ(at(*e, 0, "ProductCode").toString(), QStringLiteral("H1"));
    EXPECT_EQ(services.cardRequests.last(), qMakePair(QStringLiteral("Product"), p1));

    // The sale takes the sale-side ones.
    auto s = open(TestConfigs::sale(QStringLiteral("Order")));
    services.cards = {p1};
    EXPECT_TRUE(s->lineEditor().pickProduct(false, s->number()));
    EXPECT_EQ(at(*s, 0, "Description").toString(), QStringLiteral("Widget"));
    EXPECT_DOUBLE_EQ(at(*s, 0, "UnitPrice").toDouble(), 12.5);

    // Closed without a choice on the new-line row: a line is added all the same.
    services.cards = {-1};
    EXPECT_FALSE(s->lineEditor().pickProduct(true, s->number()));
    ASSERT_EQ(s->lines().rowCount(), 2);
    EXPECT_EQ(at(*s, 1, "InvNomer").toString(), s->number());
}

TEST_P(LineEditorTest, GridTakesOnlyWhatTheColumnAllows)
{
    auto e = open(TestConfigs::sale(QStringLiteral("Invoice")));
    LineTableModel grid(e->lineModel(), e->config().lineColumns);
    QSignalSpy refused(&grid, &LineTableModel::cellRefused);
    QSignalSpy edited(&grid, &LineTableModel::cellEdited);
    struct Case {
        const char* field;
        QString text;
        bool taken;
        const char* message;
    };
    // ProductCode takes at most 20 characters; Description takes up to the config's maxLength;
    // "YN" is refused without a message; a non-numeric quantity is refused with the mustBeNumeric
    // text built from the column caption.
    const Case cases[] = {
        {"ProductCode", QString(21, QLatin1Char('A')), false, "Too large Product Code"},
        {"ProductCode", QString(20, QLatin1Char('A')), true, ""},
        {"Description", QString(e->config().lineColumns[1].maxLength + 1, QLatin1Char('d')), false,
         "Too large Product Description"},
        {"Taxable", QStringLiteral("YN"), false, ""},
        // A number column names itself when it refuses a text.
        {"Quantity", QStringLiteral("abc"), false, "number"},
        {"Quantity", QStringLiteral("3"), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        refused.clear();
        edited.clear();
        const int column = grid.gridColumnOf(QString::fromLatin1(c.field));
        const QVariant before = at(*e, 0, c.field);
        // A refused value leaves the row unchanged. cellEdited fires once only when a value is
        // taken, and cellRefused fires only when there is a message, which is its third argument.
        EXPECT_EQ(grid.setData(grid.index(0, column), c.text), c.taken);
        EXPECT_EQ(at(*e, 0, c.field).toString(), c.taken ? c.text : before.toString());
        EXPECT_EQ(edited.size(), c.taken ? 1 : 0);
        EXPECT_EQ(refused.size(), *c.message ? 1 : 0);
        if (*c.message) {
            const QString message = QLatin1String(c.message) == QLatin1String("number")
                ? AmountText::mustBeNumeric(grid.column(column).caption)
                : QString::fromLatin1(c.message);
            EXPECT_EQ(refused[0][2].toString(), message);
        }
    }
    EXPECT_EQ(grid.data(grid.index(0, grid.gridColumnOf(QStringLiteral("Quantity"))), Qt::TextAlignmentRole)
                  .value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    // Typing into the new-line row adds a line first.
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_TRUE(grid.isNewLineRow(1));
    EXPECT_TRUE(grid.setData(grid.index(1, grid.gridColumnOf(QStringLiteral("Description"))), QStringLiteral("more")));
    EXPECT_EQ(e->lines().rowCount(), 2);
    EXPECT_EQ(grid.rowCount(), 3);
}

TEST_P(LineEditorTest, CommandsOnTheLines)
{
    auto e = open(TestConfigs::sale(QStringLiteral("Invoice")));
    LineEditor& l = e->lineEditor();
    type(*e, 0, "Description", QStringLiteral("a box of ABC parts"));
    type(*e, 0, "Taxable", QStringLiteral("n"));
    // The traced steps: "n" becomes "N", toggling gives "Y", and an unknown "x" also becomes "Y".
    l.normaliseTaxable(0);
    EXPECT_EQ(at(*e, 0, "Taxable").toString(), QStringLiteral("N"));
    l.toggleTaxable(0);
    EXPECT_EQ(at(*e, 0, "Taxable").toString(), QStringLiteral("Y"));
    type(*e, 0, "Taxable", QStringLiteral("x"));
    l.normaliseTaxable(0);
    EXPECT_EQ(at(*e, 0, "Taxable").toString(), QStringLiteral("Y"));
    type(*e, 0, "Quantity", 3);
    // F4 and the double click act by the cell's field.
    EXPECT_TRUE(l.keyF4(0, QStringLiteral("Quantity"), false, e->number()));
    EXPECT_DOUBLE_EQ(at(*e, 0, "Quantity").toDouble(), 4.0);
    EXPECT_FALSE(l.doubleClick(0, QStringLiteral("Quantity"), false, e->number()));
    EXPECT_TRUE(l.doubleClick(0, QStringLiteral("Taxable"), false, e->number()));
    EXPECT_EQ(at(*e, 0, "Taxable").toString(), QStringLiteral("N"));
    EXPECT_TRUE(l.keyF4(0, QStringLiteral("Taxable"), false, e->number()));
    EXPECT_EQ(at(*e, 0, "Taxable").toString(), QStringLiteral("Y"));
    services.cards = {-1};
    // F4 on ProductCode opens the picker, which makes one card request, and returns true even
    // though nothing was chosen; Description has no F4 action.
    EXPECT_TRUE(l.keyF4(0, QStringLiteral("ProductCode"), false, e->number()));
    EXPECT_EQ(services.cardRequests.size(), 1);
    EXPECT_FALSE(l.keyF4(0, QStringLiteral("Description"), false, e->number()));

    EXPECT_FALSE(l.lineAdded());
    const int second = l.newItem(e->number());
    EXPECT_TRUE(l.lineAdded());
    EXPECT_EQ(at(*e, second, "InvNomer").toString(), e->number());
    type(*e, second, "UnitPrice", 12);
    l.newItem(e->number());

    // Find starts after the current line and does not wrap.
    e->lines().setBookmark(2);
    EXPECT_EQ(l.find(QStringLiteral("abc")), 0);
    EXPECT_EQ(l.find(QStringLiteral("12")), 1);   // 12 shown as 12.00
    EXPECT_EQ(l.find(QStringLiteral("abc")), -1);
    EXPECT_EQ(e->lines().bookmark(), 1);
    EXPECT_EQ(l.find(QStringLiteral("nothing like it")), -1);
    // Through the find dialog: nothing happens unless a text was asked for.
    services.finds = {std::nullopt, QStringLiteral("ABC")};
    EXPECT_EQ(l.findAsked(), std::nullopt);
    e->lines().setBookmark(2);
    EXPECT_EQ(l.findAsked(), 0);

    // Delete moves to the next line, or to the last one.
    e->lines().setBookmark(1);
    EXPECT_TRUE(l.deleteCurrent());
    EXPECT_EQ(e->lines().rowCount(), 2);
    EXPECT_EQ(e->lines().bookmark(), 1);
    EXPECT_TRUE(l.deleteCurrent());
    EXPECT_EQ(e->lines().bookmark(), 0);
    EXPECT_TRUE(l.deleteCurrent());
    EXPECT_FALSE(l.deleteCurrent());
}

INSTANTIATE_ON_BOTH_ENGINES(LineEditorTest);
