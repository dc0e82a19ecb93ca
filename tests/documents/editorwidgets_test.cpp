#include "app/dialogs/ui/calendargrid.h"
#include "../app/securitydb.h"
#include "app/core/appstate.h"
#include "app/db/rowset.h"
#include "documents/editor/ui/cellbuttondelegate.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/ui/editorwindow.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/ui/linegridview.h"
#include "documents/editor/linetablemodel.h"
#include "editorconfigs.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include "testenv.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// The widget side the editors share, on a new invoice.
class EditorWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shop.created);
        editor = std::make_unique<DocumentEditor>(TestConfigs::sale(QStringLiteral("Invoice")), shop.setup, windowSession(), services, appState().iniPath());
        ASSERT_TRUE(editor->load({QStringLiteral("Invoice")}));
    }

    TempDataFolder data;
    CatalogueFile shop{QStringLiteral("shop.sqlite")};
    FakeDocumentServices services;
    std::unique_ptr<DocumentEditor> editor;
};

TEST_F(EditorWidgetsTest, OneClosePath)
{
    EditorWindow w(*editor);
    w.show();
    // A line added with New item: Esc does nothing until the save.
    editor->lineEditor().newItem(editor->number());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(fakeMessages().shown.isEmpty());

    // Unsaved changes: No keeps the window open and working.
    editor->lineEditor().clearLineAdded();
    fakeMessages().answers = {MsgResult::No};
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("Are you sure you want to close the form without save?")});
    EXPECT_TRUE(editor->state().loaded());
    EXPECT_TRUE(editor->state().calcOn());

    fakeMessages().answers = {MsgResult::Yes};
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.property("pbNeedSave").toBool());
    EXPECT_TRUE(w.property("pbNew").toBool());
    EXPECT_EQ(w.property("pbInvKey").toString(), QStringLiteral("-1"));
}

TEST_F(EditorWidgetsTest, DatesOnlyWhenConfirmedAndOnePickerAtATime)
{
    const QString before = editor->binder().text(3);
    ASSERT_FALSE(before.isEmpty());
    fakeModal().handlers.push_back([](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    EXPECT_FALSE(editor->chooseDate(3));
    EXPECT_EQ(editor->binder().text(3), before);
    EXPECT_FALSE(editor->state().dirty());

    // The day the box holds, confirmed: taken, and nothing changed.
    fakeModal().handlers.push_back([](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Enter);
        return d.result();
    });
    EXPECT_TRUE(editor->chooseDate(3));
    EXPECT_EQ(fakeModal().ran, (QStringList{QStringLiteral("Calendar"), QStringLiteral("Calendar")}));
    EXPECT_EQ(editor->binder().text(3), before);
    EXPECT_FALSE(editor->state().dirty());
    // Another day is a change.
    fakeModal().handlers.push_back([](QDialog& d) {
        auto* grid = d.findChild<CalendarGrid*>(QStringLiteral("picCalendar"));
        EXPECT_NE(grid, nullptr);
        if (grid)
            QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(&d, Qt::Key_Enter);
        return d.result();
    });
    EXPECT_TRUE(editor->chooseDate(3));
    EXPECT_NE(editor->binder().text(3), before);
    EXPECT_TRUE(editor->state().dirty());
    // A box that shows no date opens no picker.
    EXPECT_FALSE(editor->chooseDate(9));
    EXPECT_EQ(fakeModal().ran.size(), 3);
}

TEST_F(EditorWidgetsTest, GridShowsTheColumnsAndTheirWarnings)
{
    LineTableModel model(editor->lineModel(), editor->config().lineColumns);
    model.setColumnVisible(model.gridColumnOf(QStringLiteral("Quantity")), false);
    LineGridView grid;
    grid.setLineModel(&model);
    EXPECT_TRUE(grid.isColumnHidden(model.gridColumnOf(QStringLiteral("Quantity"))));
    EXPECT_FALSE(grid.isColumnHidden(model.gridColumnOf(QStringLiteral("ProductCode"))));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Product Code:"));

    model.setData(model.index(0, 0), QString(21, QLatin1Char('x')));
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown[0].text, QStringLiteral("Too large Product Code"));
    EXPECT_EQ(fakeMessages().shown[0].icon, MsgIcon::Warning);

    QSignalSpy newItem(&grid, &LineGridView::newItemRequested);
    QSignalSpy find(&grid, &LineGridView::findRequested);
    QSignalSpy f4(&grid, &LineGridView::f4Pressed);
    grid.setCurrentIndex(model.index(0, 2));
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClick(&grid, Qt::Key_F7);
    QTest::keyClick(&grid, Qt::Key_F4);
    // The code cell's button.
    QSignalSpy button(&grid, &LineGridView::cellButtonClicked);
    grid.resize(800, 300);
    grid.show();
    const QRect cell = grid.visualRect(model.index(0, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellButtonDelegate::buttonRect(cell).center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(model.index(0, 1)).center());
    ASSERT_EQ(button.size(), 1);
    EXPECT_EQ(button[0][1].toInt(), 0);
    EXPECT_EQ(newItem.size(), 1);
    EXPECT_EQ(find.size(), 1);
    ASSERT_EQ(f4.size(), 1);
    EXPECT_EQ(f4[0][1].toInt(), 2);
}

// A figure the grid shows without a format (the quantity) and a header box
// without one (the tax rate) read in the user's locale, as the priced
// columns beside them do: typed into the real cell editor and left.
TEST_F(EditorWidgetsTest, FiguresWithoutAFormatShowInTheUsersLocale)
{
    const QLocale before;
    const struct Case {
        const char* locale;
        const char* typed;
        double stored;
        const char* shown;
        const char* rate;   // the same figure in a box the user types into
    } cases[] = {
        {"de_DE", "2,5", 2.5, "2,5", "2,5"},
        {"de_DE", "1,2345", 1.2345, "1,2345", "1,2345"},
        {"de_DE", "1234,5", 1234.5, "1.234,5", "1234,5"},
        {"en_US", "2.5", 2.5, "2.5", "2.5"},
        {"en_US", "1234.5", 1234.5, "1,234.5", "1234.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        LineTableModel model(editor->lineModel(), editor->config().lineColumns);
        LineGridView grid;
        grid.setLineModel(&model);
        grid.resize(900, 300);
        grid.show();
        const QModelIndex cell = model.index(0, model.gridColumnOf(QStringLiteral("Quantity")));
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        auto* box = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
        RowSet& lines = editor->lines();
        EXPECT_DOUBLE_EQ(lines.value(0, lines.fieldIndex(QStringLiteral("Quantity"))).toDouble(), c.stored);
        // What the cell shows and what a screen reader reads of it.
        EXPECT_EQ(model.data(cell).toString(), QString::fromLatin1(c.shown));

        editor->binder().setColumn(QStringLiteral("TaxRate"), c.stored);
        EXPECT_EQ(editor->binder().text(editor->binder().boxOf(QStringLiteral("TaxRate"))), QString::fromLatin1(c.rate));
    }
    QLocale::setDefault(before);
}

// A number cell is typed into its real cell editor: every decimal typed is
// stored, the user's locale is read, and a text that is no number gets a
// message naming the column while the cell keeps its value. The editor opens
// with the text the grid shows; left untouched, or with that same text typed
// back, it keeps every place the value holds beyond the column's format.
TEST_F(EditorWidgetsTest, NumberCellsKeepEveryDecimalInTheUsersLocale)
{
    const QLocale before;
    struct Case {
        const char* locale;
        const char* typed;
        double stored;
        const char* gridShows;
        bool refused;
    };
    const Case cases[] = {
        {"en_US", "1.2345", 1.2345, "1.23", false},
        {"en_US", "3.125", 3.125, "3.13", false},
        {"en_US", "1234.5", 1234.5, "1,234.50", false},
        {"de_DE", "2,5", 2.5, "2,50", false},
        {"de_DE", "1,2345", 1.2345, "1,23", false},
        {"en_US", "abc", 7.0, "7.00", true},
        {"de_DE", "abc", 7.0, "7,00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        fakeMessages().shown.clear();
        LineTableModel model(editor->lineModel(), editor->config().lineColumns);
        LineGridView grid;
        grid.setLineModel(&model);
        grid.resize(900, 300);
        grid.show();
        const int column = model.gridColumnOf(QStringLiteral("UnitPrice"));
        RowSet& lines = editor->lines();
        lines.setValue(0, lines.fieldIndex(QStringLiteral("UnitPrice")), 7.0);
        const QModelIndex cell = model.index(0, column);
        const auto price = [&] { return lines.value(0, lines.fieldIndex(QStringLiteral("UnitPrice"))).toDouble(); };
        // Opens the cell, types the text (none: the cell is only left) and
        // leaves it with Return; what the editor showed when it opened.
        auto typeInto = [&](const QString& text) {
            grid.setCurrentIndex(cell);
            grid.edit(cell);
            auto* box = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
            EXPECT_NE(box, nullptr);
            if (!box)
                return QString();
            const QString shown = box->text();
            if (!text.isEmpty()) {
                box->selectAll();
                QTest::keyClicks(box, text);
            }
            QTest::keyClick(box, Qt::Key_Return);
            // The delegate commits and closes its editor through a queued call.
            QCoreApplication::processEvents();
            return shown;
        };
        EXPECT_EQ(typeInto(QString::fromLatin1(c.typed)), model.data(cell).toString());
        EXPECT_DOUBLE_EQ(price(), c.stored);
        if (c.refused) {
            ASSERT_EQ(fakeMessages().shown.size(), 1);
            // The column's caption "Price:" keeps its colon on the heading only.
            EXPECT_EQ(fakeMessages().shown[0].text, QStringLiteral("The Price must be numeric"));
        } else {
            EXPECT_TRUE(fakeMessages().shown.isEmpty());
        }
        // Opened again it shows the grid's text; left as it is, or with the
        // same text typed back, it loses no place.
        EXPECT_EQ(model.data(cell).toString(), QString::fromLatin1(c.gridShows));
        EXPECT_EQ(typeInto(QString()), QString::fromLatin1(c.gridShows));
        EXPECT_DOUBLE_EQ(price(), c.stored);
        EXPECT_EQ(typeInto(QString::fromLatin1(c.gridShows)), QString::fromLatin1(c.gridShows));
        EXPECT_DOUBLE_EQ(price(), c.stored);
    }
    QLocale::setDefault(before);
}
