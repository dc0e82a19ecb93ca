// Lines typed into every editor's grid as a user types them: keys into the
// cells, left with Tab, Enter or a click elsewhere, a new line begun on the
// grid's empty last row. Qt says nothing about editors while they are.
#include "documents/editor/linetablemodel.h"
#include "documents/editor/ui/editorwindow.h"
#include "documents/editor/ui/linegridview.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentkind.h"
#include "lineentrytest.h"
#include "widgetinput.h"
#include "app/util/conversions.h"
#include "documents/calc/amounttext.h"
#include "documents/sales/saledocument.h"
#include "fakedocumentservices.h"
#include "app/core/appstate.h"
#include "app/dialogs/ui/dlgyesno.h"
#include "app/dialogs/ui/menutable.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

namespace {

// Qt's messages about item views' editors, caught while a test types.
class EditorWarnings {
public:
    EditorWarnings() { s_previous = qInstallMessageHandler(&EditorWarnings::handle); }
    ~EditorWarnings() { qInstallMessageHandler(s_previous); }
    EditorWarnings(const EditorWarnings&) = delete;
    EditorWarnings& operator=(const EditorWarnings&) = delete;
    static QStringList& caught()
    {
        static QStringList messages;
        return messages;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.contains(QLatin1String("editor")) && message.contains(QLatin1String("view")))
            caught().append(message);
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

// One cell as the clerk types it: the field the keys must have reached, the
// text typed there ("": nothing, the cell is only left) and what the save
// stores of it (nullptr: a figure the rules work out, not compared).
struct TypedCell {
    const char* field;
    const char* text;
    const char* stored;
};

// A line typed cell after cell, each cell left with the same key.
struct TypedLine {
    Qt::Key leave;
    QList<TypedCell> cells;
};

// The can cooler's prices hold more places than the price columns show.
constexpr double CoolerPrice = 4.8123;

}

// Product lines in the four document editors: the code on the grid's empty
// last row (which adds the line and a new empty row), the quantity, another
// line left by a click on a header box.
TEST_P(LineEntryTest, TypingProductLinesIntoEveryDocumentGridWarnsNothing)
{
    const struct {
        const char* command;
        const char* quantity;
    } windows[] = {
        {"cmdnewInvoice", "Quantity"},
        {"cmdNewOrder", "Quantity"},
        {"cmdNewPorder", "Quantity"},
        {"cmdnewReceive", "ToDayReceiv"},
    };
    const EditorWarnings warnings;
    for (const auto& c : windows) {
        SCOPED_TRACE(c.command);
        EditorWarnings::caught().clear();
        fakeMessages().shown.clear();
        runWindow<EditorWindow>(QString::fromLatin1(c.command), [&](EditorWindow& w) {
            activate(w);
            const struct {
                int row;
                const char* field;
                const char* text;
                Leave leave;
            } keys[] = {
                {0, "ProductCode", Cooler, Leave::Tab},       {0, c.quantity, "2", Leave::Enter},
                {1, "ProductCode", Ashtray, Leave::Enter},    {1, c.quantity, "3", Leave::Tab},
                {2, "ProductCode", Cooler, Leave::Click},     {2, c.quantity, "4", Leave::Click},
            };
            for (const auto& k : keys) {
                SCOPED_TRACE(std::string(k.field) + " " + k.text);
                typeInto(w, k.row, k.field, QString::fromLatin1(k.text), k.leave);
                if (HasFatalFailure())
                    return;
            }
            // What was typed is in the lines: the first line and the last.
            RowSet& lines = w.editor().lines();
            ASSERT_GE(lines.rowCount(), 3);
            const auto typed = [&](int row, const QString& field) { return lines.value(row, lines.fieldIndex(field)); };
            EXPECT_EQ(typed(0, QStringLiteral("ProductCode")).toString(), QString::fromLatin1(Cooler));
            EXPECT_DOUBLE_EQ(typed(0, QString::fromLatin1(c.quantity)).toDouble(), 2.0);
            EXPECT_EQ(typed(2, QStringLiteral("ProductCode")).toString(), QString::fromLatin1(Cooler));
            EXPECT_DOUBLE_EQ(typed(2, QString::fromLatin1(c.quantity)).toDouble(), 4.0);
            fakeMessages().answers = {MsgResult::No};
            w.reject();
        });
        EXPECT_TRUE(EditorWarnings::caught().isEmpty()) << EditorWarnings::caught().join(QLatin1Char('\n')).toStdString();
    }
}

// The amount applied to an invoice in a payment's grid, left each way.
TEST_P(LineEntryTest, TypingAppliedAmountsIntoThePaymentGridWarnsNothing)
{
    const EditorWarnings warnings;
    EditorWarnings::caught().clear();
    runWindow<EditorWindow>(QStringLiteral("cmdNewPayment"), [&](EditorWindow& w) {
        WidgetInput::pickDocument(QStringLiteral("2"));
        WidgetInput::button(w, "cmdProduct")->click();
        // The picker took the activation when it showed; the editor has it back
        // once that window is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        activate(w);
        for (const auto& [text, leave] : {std::pair{"20", Leave::Enter}, {"10", Leave::Tab}, {"15", Leave::Click}}) {
            SCOPED_TRACE(text);
            typeInto(w, 0, "PaidAmount", QString::fromLatin1(text), leave);
            RowSet& rows = w.editor().lines();
            EXPECT_DOUBLE_EQ(rows.value(0, rows.fieldIndex(QStringLiteral("PaidAmount"))).toDouble(),
                             QString::fromLatin1(text).toDouble());
        }
        fakeMessages().answers = {MsgResult::No};
        w.reject();
    });
    EXPECT_TRUE(EditorWarnings::caught().isEmpty()) << EditorWarnings::caught().join(QLatin1Char('\n')).toStdString();
}

// Every grid typed by keys only, from a click on its first cell: the keys of
// each cell go to whatever holds the focus, each cell is left with Return (a
// line) or Tab (the next), and the next keys must reach the next cell that
// takes typing, on the same line and then on the next, also after a "Not
// enough stock" box took the focus. A cell opened by the move shows what the
// grid shows, and a cell left untouched keeps every place it holds (the
// cooler's price). The save stores what was typed.
TEST_P(LineEntryTest, KeysLandInTheCellTheClerkSeesAndTheSaveStoresThem)
{
    appContext().messages = std::make_unique<WidgetInput::BoxesTakingTheFocus>();
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Product SET SalesPrice = ?, ListPrice = ? WHERE ProductCode = ?"),
                          {CoolerPrice, CoolerPrice, QString::fromLatin1(Cooler)}));
    // The lines of the four document grids: the code, the description, the
    // taxable mark and the figures; a typed code brings a price of the cooler
    // into `unitPrice`, kept whole where the price is only left (keptPrice).
    const auto productLines = [](const char* quantity, const char* unitPrice, const char* keptPrice,
                                 const char* extension) {
        QList<TypedCell> first = {{"ProductCode", Cooler, Cooler}, {"Description", "Can cooler, blue", "Can cooler, blue"},
                                  {"Taxable", "n", "N"}, {quantity, "3", "3"}};
        QList<TypedCell> second = {{"ProductCode", Ashtray, Ashtray}, {"Description", "", nullptr},
                                   {"Taxable", "", nullptr}, {quantity, "2", "2"}, {unitPrice, "7.5", "7.5"}};
        first.append({unitPrice, "", keptPrice});
        if (extension) {
            first.append({extension, "", nullptr});
            second.append({extension, "", nullptr});
        }
        return QList<TypedLine>{{Qt::Key_Return, first}, {Qt::Key_Tab, second}};
    };
    const struct Case {
        const char* command;
        const char* partyBox;   // nullptr: the document chosen brings the party
        const char* party;
        QList<TypedLine> lines;
        int boxes;              // "Not enough stock" boxes on the way
    } cases[] = {
        // The order first: its lines take nothing from the stock the invoice checks.
        {"cmdNewOrder", "txtCustomNomer", "02", productLines("Quantity", "UnitPrice", "4.8123", "Extention"), 3},
        {"cmdnewInvoice", "txtCustomNomer", "02", productLines("Quantity", "UnitPrice", "4.8123", "Extention"), 3},
        {"cmdNewPorder", "txtVendorNomer", "08", productLines("Quantity", "UnitPrice", "4.8123", "Extention"), 0},
        {"cmdnewReceive", "txtVendorNomer", "08", productLines("ToDayReceiv", "ReceivPrice", nullptr, nullptr), 0},
        {"cmdNewPayment", nullptr, nullptr,
         {{Qt::Key_Return, {{"PaidAmount", "20", "20"}, {"Notes", "on account", "on account"}}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        fakeMessages().shown.clear();
        QString table, key, numberField, number;
        runWindow<EditorWindow>(QString::fromLatin1(c.command), [&](EditorWindow& w) {
            if (c.partyBox) {
                activate(w);
                WidgetInput::type(w.findChild<QLineEdit*>(QString::fromLatin1(c.partyBox)), QString::fromLatin1(c.party));
            } else {
                WidgetInput::pickDocument(QStringLiteral("2"));
                WidgetInput::button(w, "cmdProduct")->click();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                activate(w);
            }
            LineGridView* grid = w.grid();
            LineTableModel* model = grid->lineModel();
            const auto fieldOf = [&](const QModelIndex& at) {
                return at.isValid() ? model->column(at.column()).field : QStringLiteral("(none)");
            };
            // The clerk's click on the first cell; keys only from there.
            const QModelIndex first = model->index(0, model->gridColumnOf(QString::fromLatin1(c.lines[0].cells[0].field)));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
            // A click on the cell already current opens it once no double click can follow.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            for (int row = 0; row < c.lines.size(); ++row) {
                for (const TypedCell& cell : c.lines[row].cells) {
                    SCOPED_TRACE(std::string("line ") + std::to_string(row) + " " + cell.field);
                    // The cell the clerk sees is the one the keys reach.
                    const QModelIndex at = grid->currentIndex();
                    ASSERT_EQ(at.row(), row);
                    ASSERT_EQ(fieldOf(at), QString::fromLatin1(cell.field));
                    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(at));
                    ASSERT_TRUE(QApplication::focusWidget() == grid || (editor && QApplication::focusWidget() == editor))
                        << "the keys would go to "
                        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nowhere");
                    // A cell opened by the move shows what the grid shows.
                    if (editor) {
                        EXPECT_EQ(editor->text(), model->data(at).toString());
                    }
                    for (const QChar ch : QString::fromLatin1(cell.text))
                        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
                    if (*cell.text) {
                        editor = qobject_cast<QLineEdit*>(grid->indexWidget(at));
                        ASSERT_NE(editor, nullptr);
                        EXPECT_EQ(editor->text(), QString::fromLatin1(cell.text));
                    }
                    QTest::keyClick(QApplication::focusWidget(), c.lines[row].leave);
                    // Return commits through a queued call; the sale rules run after the commit.
                    QCoreApplication::processEvents();
                    QCoreApplication::processEvents();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    if (HasFatalFailure())
                        return;
                }
            }
            EXPECT_EQ(fakeMessages().shown.size(), c.boxes) << fakeMessages().texts().join(" | ").toStdString();
            for (const MessageRequest& m : fakeMessages().shown)
                EXPECT_EQ(m.title, QStringLiteral("Not enough stock")) << m.text.toStdString();
            fakeMessages().shown.clear();
            WidgetInput::button(w, "cmdUpdate")->click();
            EXPECT_FALSE(WidgetInput::button(w, "cmdUpdate")->isEnabled()) << fakeMessages().texts().join(" | ").toStdString();
            const DocumentKind& kind = w.editor().kind();
            table = kind.lineTable;
            key = kind.lineKeyColumn;
            numberField = kind.lineNumberColumn;
            number = w.editor().number();
            WidgetInput::button(w, "cmdClose")->click();
        });
        if (HasFatalFailure())
            return;
        // The stored lines, in their order, hold what was typed.
        const QString where = QStringLiteral(" FROM %1 WHERE %2 = ?").arg(table, numberField);
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*)") + where, {number}).toInt(), c.lines.size());
        for (int row = 0; row < c.lines.size(); ++row) {
            for (const TypedCell& cell : c.lines[row].cells) {
                if (!cell.stored)
                    continue;
                SCOPED_TRACE(std::string("stored line ") + std::to_string(row) + " " + cell.field);
                const QVariant v = sql(QStringLiteral("SELECT %1%2 ORDER BY %3 LIMIT 1 OFFSET %4")
                                           .arg(QString::fromLatin1(cell.field), where, key).arg(row),
                                       {number});
                const QString expected = QString::fromLatin1(cell.stored);
                if (v.toString().trimmed() != expected) {
                    ASSERT_TRUE(IsNumeric(expected)) << v.toString().toStdString();
                    EXPECT_DOUBLE_EQ(ToDouble(v), expected.toDouble());
                }
            }
        }
    }
}

// A value typed into an open cell, then a command by the key the clerk
// presses, the cell still open: the command acts on the value typed, as a
// mouse click on its button does. A value the cell refuses stops the command
// with the cell's own message and leaves the cell open as typed.
TEST_P(LineEntryTest, EveryCommandByItsKeyTakesTheValueTypedInTheOpenCell)
{
    const struct Grid {
        const char* command;
        const char* partyBox;   // nullptr: the invoice chosen brings the party
        const char* party;
        const char* field;      // the cell typed into, on the first line
        const char* value;
        const char* firstTyping;   // where a new line's typing begins
    } grids[] = {
        {"cmdnewInvoice", "txtCustomNomer", "02", "Quantity", "7", "ProductCode"},
        {"cmdNewOrder", "txtCustomNomer", "02", "Quantity", "7", "ProductCode"},
        {"cmdNewPorder", "txtVendorNomer", "08", "Quantity", "7", "ProductCode"},
        {"cmdnewReceive", "txtVendorNomer", "08", "ToDayReceiv", "7", "ProductCode"},
        {"cmdNewPayment", nullptr, nullptr, "PaidAmount", "6.25", "PaidAmount"},
    };
    enum class Does { Save, NewItem, Close };
    // A command by its key; else by the menu item of that caption; else the window's close box.
    const struct Command {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* menuItem;
        Does does;
        bool payments;   // the payment grid has it
    } commands[] = {
        {"Alt+S", Qt::Key_S, Qt::AltModifier, nullptr, Does::Save, true},
        {"F2", Qt::Key_F2, {}, nullptr, Does::NewItem, false},
        {"Alt+N", Qt::Key_N, Qt::AltModifier, nullptr, Does::NewItem, true},
        {"Alt+C", Qt::Key_C, Qt::AltModifier, nullptr, Does::Close, true},
        {"menu Save", Qt::Key_unknown, {}, "&Save", Does::Save, true},
        {"menu New Item", Qt::Key_unknown, {}, "&New Item", Does::NewItem, true},
        {"close box", Qt::Key_unknown, {}, nullptr, Does::Close, true},
    };
    const QString closeQuestion = QStringLiteral("Are you sure you want to close the form without save?");
    for (const Grid& g : grids) {
        for (const Command& c : commands) {
            if (!g.partyBox && !c.payments)
                continue;
            for (const bool refused : {false, true}) {
                SCOPED_TRACE(std::string(g.command) + " " + c.name + (refused ? " refused" : ""));
                fakeMessages().shown.clear();
                fakeMessages().answers.clear();
                const QString typed = QString::fromLatin1(g.value) + (refused ? QStringLiteral("x") : QString());
                QString table, numberField, number;
                runWindow<EditorWindow>(QString::fromLatin1(g.command), [&](EditorWindow& w) {
                    begin(w, g.partyBox, g.party);
                    if (HasFatalFailure())
                        return;
                    LineGridView* grid = w.grid();
                    LineTableModel* model = w.gridModel();
                    const int column = model->gridColumnOf(QString::fromLatin1(g.field));
                    const int linesBefore = w.editor().lines().rowCount();
                    grid->setFocus();
                    grid->setCurrentIndex(model->index(0, column));
                    typeKeys(typed);
                    QLineEdit* editor = openCell(w);
                    ASSERT_NE(editor, nullptr);
                    ASSERT_EQ(editor->text(), typed);
                    // Typing into the open cell is a change: the Save key works now.
                    EXPECT_TRUE(WidgetInput::button(w, "cmdUpdate")->isEnabled());
                    fakeMessages().answers = {MsgResult::No};
                    if (c.key != Qt::Key_unknown) {
                        press(c.key, c.modifiers);
                    } else if (c.menuItem) {
                        QAction* item = nullptr;
                        for (QAction* a : w.findChildren<QAction*>())
                            item = a->text() == QLatin1String(c.menuItem) ? a : item;
                        ASSERT_NE(item, nullptr);
                        item->trigger();
                    } else {
                        w.close();
                    }
                    if (HasFatalFailure())
                        return;
                    RowSet& lines = w.editor().lines();
                    const QVariant taken = lines.value(0, lines.fieldIndex(QString::fromLatin1(g.field)));
                    if (refused) {
                        // Stopped with the cell's message; the cell open as typed, nothing done.
                        EXPECT_EQ(fakeMessages().texts(), QStringList{AmountText::mustBeNumeric(model->column(column).caption)});
                        editor = openCell(w);
                        ASSERT_NE(editor, nullptr);
                        EXPECT_EQ(editor->text(), typed);
                        EXPECT_EQ(grid->currentIndex(), model->index(0, column));
                        EXPECT_EQ(lines.rowCount(), linesBefore);
                        EXPECT_TRUE(w.isVisible());
                        EXPECT_TRUE(WidgetInput::button(w, "cmdUpdate")->isEnabled());
                        EXPECT_NE(taken.toDouble(), QString::fromLatin1(g.value).toDouble());
                    } else {
                        EXPECT_DOUBLE_EQ(taken.toDouble(), QString::fromLatin1(g.value).toDouble());
                        switch (c.does) {
                        case Does::Save:
                            EXPECT_FALSE(WidgetInput::button(w, "cmdUpdate")->isEnabled())
                                << fakeMessages().texts().join(" | ").toStdString();
                            break;
                        case Does::NewItem: {
                            // The new line's first typing cell is current and open.
                            EXPECT_EQ(lines.rowCount(), linesBefore + 1);
                            const QModelIndex at = grid->currentIndex();
                            EXPECT_EQ(at.row(), linesBefore);
                            EXPECT_EQ(fieldOf(w, at), QString::fromLatin1(g.firstTyping));
                            EXPECT_NE(openCell(w), nullptr);
                            break;
                        }
                        case Does::Close:
                            EXPECT_TRUE(fakeMessages().texts().contains(closeQuestion))
                                << fakeMessages().texts().join(" | ").toStdString();
                            EXPECT_TRUE(w.isVisible());
                            break;
                        }
                    }
                    const DocumentKind& kind = w.editor().kind();
                    table = kind.lineTable;
                    numberField = kind.lineNumberColumn;
                    number = w.editor().number();
                    // Esc takes back what the cell refused; the close drops the rest.
                    if (refused && openCell(w))
                        QTest::keyClick(openCell(w), Qt::Key_Escape);
                    fakeMessages().answers = {MsgResult::Yes};
                    w.reject();
                });
                if (HasFatalFailure())
                    return;
                // Only the save stores, and what it stores is what was typed.
                const QVariant stored = storedValue(table, g.field, numberField, number);
                if (c.does == Does::Save && !refused)
                    EXPECT_DOUBLE_EQ(ToDouble(stored), QString::fromLatin1(g.value).toDouble());
                else
                    EXPECT_FALSE(stored.isValid()) << stored.toString().toStdString();
            }
        }
    }
}

// A quantity typed and its cell still open, then a command through a menu
// (opened by its Alt key or by a click on its title, its item chosen by its
// key or by a click) or by a click on its button, the hand's release a
// moment after its press; the keys queued as a keyboard sends them, each box
// real and answered by Return once the keys queued behind it arrived.
// The cell is taken before the menu opens or the click is taken. Above the
// stock, "Not enough stock" shows first and the command goes on after it,
// acting on what was typed; a value the cell refuses stops the command,
// keeps any menu shut and the cell open as typed, with the cell's message.
TEST_P(LineEntryTest, ACommandThroughAMenuOrAClickTakesTheOpenCellFirst)
{
    const struct Grid {
        const char* command;
        const char* partyBox;
        const char* party;
        const char* typed;
        bool stock;     // above the stock: its box shows
        bool refused;
    } grids[] = {
        {"cmdnewInvoice", "txtCustomNomer", "02", "7", true, false},
        {"cmdNewOrder", "txtCustomNomer", "02", "7", true, false},
        {"cmdNewPorder", "txtVendorNomer", "08", "12a", false, true},
        {"cmdNewPorder", "txtVendorNomer", "08", "7", false, false},
    };
    enum class Does { Save, NewItem, Close };
    const struct Road {
        const char* name;
        const char* menu;       // nullptr: a click on the button
        MenuBy menuBy;
        const char* item;       // the menu's item, or the button's name
        bool clickItem;
        Does does;
    } roads[] = {
        {"Alt+F, S", "&File", MenuBy::AltKey, "&Save", false, Does::Save},
        {"Alt+E, N", "&Edit", MenuBy::AltKey, "&New Item", false, Does::NewItem},
        {"Alt+F, C", "&File", MenuBy::AltKey, "&Close", false, Does::Close},
        {"Alt tap, F, S", "&File", MenuBy::AltTap, "&Save", false, Does::Save},
        {"Alt tap, E, N", "&Edit", MenuBy::AltTap, "&New Item", false, Does::NewItem},
        {"click File, click Save", "&File", MenuBy::Click, "&Save", true, Does::Save},
        {"click Save", nullptr, MenuBy::Click, "cmdUpdate", true, Does::Save},
        {"click Close", nullptr, MenuBy::Click, "cmdClose", true, Does::Close},
    };
    const QString closeQuestion = QStringLiteral("Are you sure you want to close the form without save?");
    for (const Grid& g : grids) {
        for (const Road& r : roads) {
            SCOPED_TRACE(std::string(g.command) + " " + g.typed + " " + r.name);
            appContext().messages = std::make_unique<RealBoxes>();
            bool overMenu = false;
            fakeMessages().whileOpen = [&overMenu](const MessageRequest&) {
                overMenu = overMenu || QApplication::activePopupWidget();
            };
            QString table, numberField, number;
            runWindow<EditorWindow>(QString::fromLatin1(g.command), [&](EditorWindow& w) {
                begin(w, g.partyBox, g.party);
                if (HasFatalFailure())
                    return;
                LineGridView* grid = w.grid();
                const int column = w.gridModel()->gridColumnOf(QStringLiteral("Quantity"));
                const int linesBefore = w.editor().lines().rowCount();
                grid->setFocus();
                grid->setCurrentIndex(w.gridModel()->index(0, column));
                typeKeys(QString::fromLatin1(g.typed));
                ASSERT_NE(openCell(w), nullptr);
                fakeMessages().shown.clear();
                fakeMessages().answers = {MsgResult::No};
                if (!r.menu) {
                    QPushButton* b = WidgetInput::button(w, r.item);
                    QTest::mousePress(b, Qt::LeftButton);
                    QTest::qWait(50);
                    QTest::mouseRelease(b, Qt::LeftButton);
                    QTest::qWait(50);
                } else {
                    QMenu* menu = menuOf(w, r.menu);
                    ASSERT_NE(menu, nullptr);
                    QAction* item = nullptr;
                    for (QAction* a : menu->actions())
                        item = a->text() == QLatin1String(r.item) ? a : item;
                    ASSERT_NE(item, nullptr);
                    QMenu* popup = openMenu(w, *menu, r.menuBy);
                    if (g.refused) {
                        EXPECT_EQ(popup, nullptr) << "the menu opened over a refused cell";
                        if (popup)
                            popup->close();
                    } else {
                        ASSERT_EQ(popup, menu) << "the menu is not open: " << fakeMessages().texts().join(" | ").toStdString();
                        choose(*popup, item, r.clickItem);
                    }
                    QTest::qWait(50);
                }
                EXPECT_FALSE(overMenu) << "a box showed over the open menu";
                RowSet& lines = w.editor().lines();
                if (g.refused) {
                    EXPECT_EQ(fakeMessages().texts(), QStringList{AmountText::mustBeNumeric(w.gridModel()->column(column).caption)});
                    QLineEdit* editor = openCell(w);
                    ASSERT_NE(editor, nullptr) << "the refused cell was closed";
                    EXPECT_EQ(editor->text(), QString::fromLatin1(g.typed));
                    EXPECT_TRUE(WidgetInput::button(w, "cmdUpdate")->isEnabled());
                    EXPECT_EQ(lines.rowCount(), linesBefore);
                    QTest::keyClick(editor, Qt::Key_Escape);
                } else {
                    QStringList expected;
                    if (g.stock)
                        expected << fakeMessages().texts().value(0);
                    if (r.does == Does::Close)
                        expected << closeQuestion;
                    EXPECT_EQ(fakeMessages().texts(), expected);
                    if (g.stock) {
                        EXPECT_EQ(fakeMessages().shown.value(0).title, QStringLiteral("Not enough stock"));
                    }
                    EXPECT_DOUBLE_EQ(lines.value(0, lines.fieldIndex(QStringLiteral("Quantity"))).toDouble(), 7.0);
                    switch (r.does) {
                    case Does::Save:
                        EXPECT_FALSE(WidgetInput::button(w, "cmdUpdate")->isEnabled());
                        break;
                    case Does::NewItem:
                        EXPECT_EQ(lines.rowCount(), linesBefore + 1);
                        EXPECT_EQ(grid->currentIndex().row(), linesBefore);
                        break;
                    case Does::Close:
                        break;
                    }
                }
                EXPECT_TRUE(w.isVisible());
                const DocumentKind& kind = w.editor().kind();
                table = kind.lineTable;
                numberField = kind.lineNumberColumn;
                number = w.editor().number();
                fakeMessages().answers = {MsgResult::Yes};
                w.reject();
            });
            if (HasFatalFailure())
                return;
            const QVariant stored = storedValue(table, "Quantity", numberField, number);
            if (r.does == Does::Save && !g.refused)
                EXPECT_DOUBLE_EQ(ToDouble(stored), 7.0);
            else
                EXPECT_FALSE(stored.isValid()) << stored.toString().toStdString();
        }
    }
}

// Every command of every editor window reached by each road a hand takes to
// it (its menu opened by its Alt key or by a click and the item chosen by
// its key or a click, its shortcut, its button's Alt key) while a cell
// holds a value it refuses: none runs, the cell's message is said once and
// the cell stays open as typed. A road that passed by the open cell would
// run its command or close the cell. Keys and clicks are queued as the
// window system queues them; the boxes are real.
TEST_P(LineEntryTest, NoCommandOfAnEditorRunsWithoutTakingTheOpenCell)
{
    appContext().messages = std::make_unique<RealBoxes>();
    const struct Grid {
        const char* command;
        const char* partyBox;   // nullptr: the invoice chosen brings the party
        const char* party;
        const char* field;
    } grids[] = {
        {"cmdnewInvoice", "txtCustomNomer", "02", "Quantity"},
        {"cmdNewOrder", "txtCustomNomer", "02", "Quantity"},
        {"cmdNewPorder", "txtVendorNomer", "08", "Quantity"},
        {"cmdnewReceive", "txtVendorNomer", "08", "ToDayReceiv"},
        {"cmdNewPayment", nullptr, nullptr, "PaidAmount"},
    };
    enum class Road { MenuByKey, MenuByTap, MenuByClick, ItsShortcut, ButtonKey };
    const QString typed = QStringLiteral("12a");
    for (const Grid& g : grids) {
        SCOPED_TRACE(g.command);
        runWindow<EditorWindow>(QString::fromLatin1(g.command), [&](EditorWindow& w) {
            begin(w, g.partyBox, g.party);
            if (HasFatalFailure())
                return;
            LineGridView* grid = w.grid();
            const int column = w.gridModel()->gridColumnOf(QString::fromLatin1(g.field));
            const QString refusal = AmountText::mustBeNumeric(w.gridModel()->column(column).caption);
            // Every action a hand reaches: the items of the bar's menus, and any with keys of its own.
            QList<std::pair<QAction*, QMenu*>> actions;
            for (QAction* entry : w.findChild<QMenuBar*>()->actions()) {
                for (QAction* a : entry->menu()->actions()) {
                    if (!a->isSeparator() && !a->menu() && a->isEnabled() && a->isVisible())
                        actions.append({a, entry->menu()});
                }
            }
            for (QAction* a : w.findChildren<QAction*>()) {
                if (!a->shortcut().isEmpty() && a->isEnabled()
                    && std::none_of(actions.cbegin(), actions.cend(), [a](const auto& p) { return p.first == a; }))
                    actions.append({a, nullptr});
            }
            ASSERT_GE(actions.size(), 8);
            int reached = 0;
            for (const auto& [action, menu] : actions) {
                auto* button = w.findChild<QPushButton*>(MenuTable::commandOf(*action));
                const QKeySequence buttonKey = button ? QKeySequence::mnemonic(button->text()) : QKeySequence();
                for (const Road road : {Road::MenuByKey, Road::MenuByTap, Road::MenuByClick, Road::ItsShortcut, Road::ButtonKey}) {
                    if ((road == Road::ItsShortcut && action->shortcut().isEmpty())
                        || (road == Road::ButtonKey && (buttonKey.isEmpty() || !button->isVisible() || !button->isEnabled()))
                        || ((road == Road::MenuByKey || road == Road::MenuByTap || road == Road::MenuByClick) && !menu))
                        continue;
                    SCOPED_TRACE(action->text().toStdString() + " road " + std::to_string(int(road)));
                    grid->setFocus();
                    grid->setCurrentIndex(w.gridModel()->index(0, column));
                    typeKeys(typed);
                    ASSERT_NE(openCell(w), nullptr);
                    fakeMessages().shown.clear();
                    fakeMessages().answers = {MsgResult::No};
                    QSignalSpy triggered(action, &QAction::triggered);
                    int clicks = 0;
                    const QMetaObject::Connection counting =
                        button ? QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; }) : QMetaObject::Connection();
                    switch (road) {
                    case Road::MenuByKey:
                    case Road::MenuByTap:
                    case Road::MenuByClick:
                        if (QMenu* popup = openMenu(w, *menu, road == Road::MenuByClick ? MenuBy::Click
                                                              : road == Road::MenuByTap ? MenuBy::AltTap : MenuBy::AltKey)) {
                            ADD_FAILURE() << "the menu opened over the refused cell";
                            choose(*popup, action, road == Road::MenuByClick);
                        }
                        break;
                    case Road::ItsShortcut:
                        QueuedInput::chord(action->shortcut()[0].key(), action->shortcut()[0].keyboardModifiers());
                        break;
                    case Road::ButtonKey:
                        QueuedInput::chord(buttonKey[0].key());
                        break;
                    }
                    ASSERT_TRUE(QueuedInput::settle());
                    QObject::disconnect(counting);
                    ++reached;
                    EXPECT_EQ(triggered.count(), 0);
                    EXPECT_EQ(clicks, 0);
                    EXPECT_EQ(fakeMessages().texts(), QStringList{refusal});
                    EXPECT_TRUE(w.isVisible());
                    QLineEdit* editor = openCell(w);
                    ASSERT_NE(editor, nullptr) << "the refused cell was closed";
                    EXPECT_EQ(editor->text(), typed);
                    QTest::keyClick(editor, Qt::Key_Escape);
                    QCoreApplication::processEvents();
                }
            }
            EXPECT_GE(reached, 2 * actions.size());
            fakeMessages().answers = {MsgResult::Yes};
            w.reject();
        });
        if (HasFatalFailure())
            return;
    }
}

// The keys of a command pressed as a keyboard sends them (queued: a chord's
// letter and Alt's release arrive while a box its first key brought up may
// still show), a quantity above the stock typed and its cell open, the
// program's real boxes answered by Return only once those keys arrived.
// "Not enough stock" shows once and the command that press began runs after
// it, by that press alone: Alt+S, Alt held then S, Alt+F then S in the
// menu, Alt tapped then F and S, a click on Save.
TEST_P(LineEntryTest, AChordOverAStockBoxRunsItsCommandAfterTheBox)
{
    appContext().messages = std::make_unique<RealBoxes>();
    enum class Hand { AltS, AltHeldS, AltFThenS, AltTapFThenS, ClickSave };
    const struct {
        const char* name;
        Hand hand;
    } hands[] = {
        {"Alt+S", Hand::AltS}, {"Alt held, S", Hand::AltHeldS}, {"Alt+F, S", Hand::AltFThenS},
        {"Alt tap, F, S", Hand::AltTapFThenS}, {"click Save", Hand::ClickSave},
    };
    for (const char* command : {"cmdnewInvoice", "cmdNewOrder"}) {
        for (const auto& h : hands) {
            SCOPED_TRACE(std::string(command) + " " + h.name);
            StoredAt stored;
            runWindow<EditorWindow>(QString::fromLatin1(command), [&](EditorWindow& w) {
                begin(w, "txtCustomNomer", "02");
                if (HasFatalFailure())
                    return;
                openQuantity(w, "7");
                fakeMessages().shown.clear();
                QMenu* file = menuOf(w, "&File");
                const auto fileOpens = [&] {
                    EXPECT_TRUE(QueuedInput::settle());
                    EXPECT_EQ(QApplication::activePopupWidget(), file)
                        << "the File menu is not open: " << fakeMessages().texts().join(" | ").toStdString();
                };
                switch (h.hand) {
                case Hand::AltS: QueuedInput::chord(Qt::Key_S); break;
                case Hand::AltHeldS: QueuedInput::held(Qt::Key_S); break;
                case Hand::AltFThenS:
                    QueuedInput::chord(Qt::Key_F);
                    fileOpens();
                    QueuedInput::tap(Qt::Key_S);
                    break;
                case Hand::AltTapFThenS:
                    QueuedInput::tap(Qt::Key_Alt);
                    ASSERT_TRUE(QueuedInput::settle());
                    QueuedInput::tap(Qt::Key_F);
                    fileOpens();
                    QueuedInput::tap(Qt::Key_S);
                    break;
                case Hand::ClickSave: QueuedInput::click(WidgetInput::button(w, "cmdUpdate")); break;
                }
                if (HasFatalFailure())
                    return;
                ASSERT_TRUE(QueuedInput::settle());
                ASSERT_EQ(fakeMessages().shown.size(), 1) << fakeMessages().texts().join(" | ").toStdString();
                EXPECT_EQ(fakeMessages().shown[0].title, QStringLiteral("Not enough stock"));
                EXPECT_FALSE(WidgetInput::button(w, "cmdUpdate")->isEnabled()) << "the save did not run";
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                stored = linesOf(w);
                fakeMessages().answers = {MsgResult::Yes};
                w.reject();
            });
            if (HasFatalFailure())
                return;
            EXPECT_DOUBLE_EQ(ToDouble(storedValue(stored, "Quantity")), 7.0);
        }
    }
}

// An invoice's File menu opened by Alt+F, by Alt tapped alone then F, or by
// Alt tapped then the arrow down (the lit bar's first menu), the keyboard in
// an open cell typed into, in a header box, or in the grid with no cell open:
// each way its first item is lit as it opens, so Return chooses Save, and an
// arrow down then Return chooses Page Options.
TEST_P(LineEntryTest, AMenuOpenedByItsLetterAfterAnAltTapLightsItsFirstItemAsItsAltKeyDoes)
{
    appContext().messages = std::make_unique<RealBoxes>();
    enum class Keyboard { OpenCell, HeaderBox, Grid };
    const struct {
        const char* name;
        Keyboard at;
    } places[] = {{"open cell", Keyboard::OpenCell}, {"header box", Keyboard::HeaderBox}, {"grid", Keyboard::Grid}};
    const struct {
        const char* keys;
        int downs;
        const char* item;
    } choices[] = {{"Return", 0, "mnuSave"}, {"Down, Return", 1, "mnuOptions"}};
    enum class Hand { AltF, AltTapF, AltTapDown };
    const struct {
        const char* name;
        Hand hand;
    } hands[] = {{"Alt+F", Hand::AltF}, {"Alt tap, F", Hand::AltTapF}, {"Alt tap, Down", Hand::AltTapDown}};
    for (const auto& place : places) {
        for (const auto& choice : choices) {
            for (const auto& hand : hands) {
                SCOPED_TRACE(std::string(place.name) + ": " + hand.name + ", " + choice.keys);
                runWindow<EditorWindow>(QStringLiteral("cmdnewInvoice"), [&](EditorWindow& w) {
                    begin(w, "txtCustomNomer", "02");
                    if (HasFatalFailure())
                        return;
                    switch (place.at) {
                    case Keyboard::OpenCell: openQuantity(w, "2"); break;
                    case Keyboard::HeaderBox: w.findChild<QLineEdit*>(QStringLiteral("txtCustomNomer"))->setFocus(); break;
                    case Keyboard::Grid: w.grid()->setFocus(); break;
                    }
                    if (HasFatalFailure())
                        return;
                    QMenu* file = menuOf(w, "&File");
                    ASSERT_NE(file, nullptr);
                    QStringList chosen;
                    for (QAction* item : file->actions())
                        QObject::connect(item, &QAction::triggered, file, [&chosen, item] { chosen << item->objectName(); });
                    // Page Options' window, shut again.
                    bool options = false;
                    fakeModal().handlers.push_back([&options](QDialog&) {
                        options = true;
                        return int(QDialog::Rejected);
                    });
                    fakeMessages().shown.clear();
                    QMenu* popup = nullptr;
                    if (hand.hand == Hand::AltTapDown) {
                        QueuedInput::tap(Qt::Key_Alt);
                        ASSERT_TRUE(QueuedInput::settle());
                        QueuedInput::tap(Qt::Key_Down);
                        ASSERT_TRUE(QueuedInput::settle());
                        popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    } else {
                        popup = openMenu(w, *file, hand.hand == Hand::AltF ? MenuBy::AltKey : MenuBy::AltTap);
                    }
                    ASSERT_EQ(popup, file) << "the File menu is not open: " << said();
                    EXPECT_EQ(popup->activeAction(), popup->actions().value(0)) << "its first item is not lit";
                    for (int i = 0; i < choice.downs; ++i)
                        QueuedInput::tap(Qt::Key_Down);
                    QueuedInput::tap(Qt::Key_Return);
                    ASSERT_TRUE(QueuedInput::settle());
                    EXPECT_EQ(chosen.join(QStringLiteral(", ")).toStdString(), choice.item) << said();
                    EXPECT_EQ(options, choice.item == std::string("mnuOptions"));
                    if (!options)
                        fakeModal().handlers.pop_back();
                    if (QApplication::activePopupWidget())
                        QApplication::activePopupWidget()->close();
                    fakeMessages().answers = {MsgResult::Yes};
                    w.reject();
                });
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

// A purchase order's new product code typed and its cell left open, then
// Alt+S queued as a keyboard sends it: the save asks "add this product?" in
// its real window, which the clerk answers Yes by its Alt key once the keys
// queued behind it arrived; the product and the line are stored.
TEST_P(LineEntryTest, TheAddProductQuestionOfAChordIsAnsweredAndTheSaveGoesOn)
{
    appContext().messages = std::make_unique<RealBoxes>();
    StoredAt stored;
    runWindow<EditorWindow>(QStringLiteral("cmdNewPorder"), [&](EditorWindow& w) {
        activate(w);
        WidgetInput::type(w.findChild<QLineEdit*>(QStringLiteral("txtVendorNomer")), QStringLiteral("08"));
        LineGridView* grid = w.grid();
        grid->setFocus();
        grid->setCurrentIndex(w.gridModel()->index(0, w.gridModel()->gridColumnOf(QStringLiteral("ProductCode"))));
        typeKeys(QStringLiteral("NEW1"));
        ASSERT_NE(openCell(w), nullptr);
        fakeMessages().shown.clear();
        fakeModal().handlers.push_back([](QDialog& d) {
            EXPECT_NE(dynamic_cast<dlgYesNo*>(&d), nullptr) << d.metaObject()->className();
            QueuedInput::answer([](QWidget& m) { return qobject_cast<dlgYesNo*>(&m) != nullptr; }, Qt::Key_Y,
                                Qt::AltModifier, QStringLiteral("the question to add the product"));
            return d.exec();
        });
        QueuedInput::chord(Qt::Key_S);
        ASSERT_TRUE(QueuedInput::settle());
        EXPECT_EQ(fakeModal().ran.count(QStringLiteral("dlgYesNo")), 1);
        EXPECT_FALSE(WidgetInput::button(w, "cmdUpdate")->isEnabled())
            << "the save did not run: " << fakeMessages().texts().join(" | ").toStdString();
        stored = linesOf(w);
        w.reject();
    });
    if (HasFatalFailure())
        return;
    EXPECT_EQ(storedValue(stored, "ProductCode").toString().trimmed(), QStringLiteral("NEW1"));
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Product WHERE ProductCode = 'NEW1'")).toInt(), 1);
}

// A purchase order's quantity typed as "12a", which its cell refuses, keys
// queued and real boxes as above. Alt+S says so once and leaves "12a" open;
// corrected to 12, one Alt+S stores it. Alt tapped, then F and S: one
// message, "12a" open, nothing stored; corrected, Alt+F opens the File menu.
// No press outlives the box its key brought up.
TEST_P(LineEntryTest, NoKeyIsLostOrEatenAfterTheBoxOfARefusedCell)
{
    appContext().messages = std::make_unique<RealBoxes>();
    for (const bool tapped : {false, true}) {
        SCOPED_TRACE(tapped ? "Alt tap, F, S" : "Alt+S");
        StoredAt stored;
        runWindow<EditorWindow>(QStringLiteral("cmdNewPorder"), [&](EditorWindow& w) {
            begin(w, "txtVendorNomer", "08");
            if (HasFatalFailure())
                return;
            openQuantity(w, "12a");
            fakeMessages().shown.clear();
            const QString refusal = AmountText::mustBeNumeric(
                w.gridModel()->column(w.gridModel()->gridColumnOf(QStringLiteral("Quantity"))).caption);
            if (tapped) {
                QueuedInput::tap(Qt::Key_Alt);
                ASSERT_TRUE(QueuedInput::settle());
                // A quick hand: S comes before the box.
                QueuedInput::tap(Qt::Key_F);
                QueuedInput::tap(Qt::Key_S);
            } else {
                QueuedInput::chord(Qt::Key_S);
            }
            ASSERT_TRUE(QueuedInput::settle());
            EXPECT_EQ(said(), refusal.toStdString());
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            QLineEdit* editor = openCell(w);
            ASSERT_NE(editor, nullptr) << "the refused cell was closed";
            EXPECT_EQ(editor->text().toStdString(), "12a");
            EXPECT_TRUE(WidgetInput::button(w, "cmdUpdate")->isEnabled());
            // Corrected in the open cell.
            QueuedInput::tap(Qt::Key_Backspace);
            ASSERT_TRUE(QueuedInput::settle());
            ASSERT_EQ(editor->text().toStdString(), "12");
            if (tapped) {
                QueuedInput::chord(Qt::Key_F);
                ASSERT_TRUE(QueuedInput::settle());
                EXPECT_EQ(QApplication::activePopupWidget(), menuOf(w, "&File")) << "Alt+F opened nothing";
                QueuedInput::tap(Qt::Key_Escape);
            } else {
                QueuedInput::chord(Qt::Key_S);
                ASSERT_TRUE(QueuedInput::settle());
                EXPECT_FALSE(WidgetInput::button(w, "cmdUpdate")->isEnabled()) << "the save did not run";
            }
            ASSERT_TRUE(QueuedInput::settle());
            EXPECT_EQ(said(), refusal.toStdString());
            stored = linesOf(w);
            fakeMessages().answers = {MsgResult::Yes};
            w.reject();
        });
        if (HasFatalFailure())
            return;
        const QVariant quantity = storedValue(stored, "Quantity");
        if (tapped)
            EXPECT_FALSE(quantity.isValid()) << quantity.toString().toStdString();
        else
            EXPECT_DOUBLE_EQ(ToDouble(quantity), 12.0);
    }
}

// Esc in a purchase order whose Discount % box holds "12a", not left: one
// box, the close question, and no word of the box's rules. No leaves the
// window with "12a" in the box; Yes closes it and stores nothing.
TEST_P(LineEntryTest, EscOverARefusedHeaderBoxAsksOnlyTheCloseQuestion)
{
    appContext().messages = std::make_unique<RealBoxes>();
    const QString closeQuestion = QStringLiteral("Are you sure you want to close the form without save?");
    StoredAt stored;
    runWindow<EditorWindow>(QStringLiteral("cmdNewPorder"), [&](EditorWindow& w) {
        begin(w, "txtVendorNomer", "08");
        if (HasFatalFailure())
            return;
        QLineEdit* discount = w.box(11);
        QTest::mouseClick(discount, Qt::LeftButton);
        discount->selectAll();
        typeKeys(QStringLiteral("12a"));
        fakeMessages().shown.clear();
        fakeMessages().answers = {MsgResult::No};
        QueuedInput::tap(Qt::Key_Escape);
        ASSERT_TRUE(QueuedInput::settle());
        EXPECT_EQ(said(), closeQuestion.toStdString());
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(discount->text().toStdString(), "12a");
        fakeMessages().answers = {MsgResult::Yes};
        QueuedInput::tap(Qt::Key_Escape);
        ASSERT_TRUE(QueuedInput::settle());
        EXPECT_EQ(said(), (QStringList{closeQuestion, closeQuestion}.join(" | ").toStdString()));
        EXPECT_FALSE(w.isVisible());
        stored = headerOf(w);
    });
    if (HasFatalFailure())
        return;
    const QVariant discount = storedValue(stored, "DiscountProc");
    EXPECT_FALSE(discount.isValid()) << discount.toString().toStdString();
}

// A figure typed into a header box, the box not left, then Save by its key:
// the save stores it; a text the box refuses stops the save with the box's
// message alone, the box keeping the keyboard and what was typed.
TEST_P(LineEntryTest, SaveByItsKeyTakesTheFigureTypedInTheHeaderBox)
{
    const struct Case {
        const char* command;
        const char* partyBox;
        const char* party;
        int box;
        const char* column;
    } cases[] = {
        {"cmdnewInvoice", "txtCustomNomer", "02", 14, "Shipping"},
        {"cmdNewPorder", "txtVendorNomer", "08", 14, "Shipping"},
        {"cmdnewReceive", "txtVendorNomer", "08", 14, "Shipping"},
    };
    for (const Case& c : cases) {
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(std::string(c.command) + (refused ? " refused" : ""));
            const QString typed = refused ? QStringLiteral("3.5x") : QStringLiteral("3.5");
            QString table, numberField, number;
            runWindow<EditorWindow>(QString::fromLatin1(c.command), [&](EditorWindow& w) {
                begin(w, c.partyBox, c.party);
                if (HasFatalFailure())
                    return;
                QLineEdit* box = w.box(c.box);
                QTest::mouseClick(box, Qt::LeftButton);
                box->selectAll();
                typeKeys(typed);
                fakeMessages().shown.clear();
                press(Qt::Key_S, Qt::AltModifier);
                if (refused) {
                    ASSERT_EQ(fakeMessages().shown.size(), 1) << fakeMessages().texts().join(" | ").toStdString();
                    EXPECT_EQ(fakeMessages().shown[0].title, QString::fromLatin1(c.column));
                    EXPECT_EQ(QApplication::focusWidget(), box);
                    EXPECT_EQ(box->text(), typed);
                    EXPECT_TRUE(WidgetInput::button(w, "cmdUpdate")->isEnabled());
                } else {
                    EXPECT_FALSE(WidgetInput::button(w, "cmdUpdate")->isEnabled())
                        << fakeMessages().texts().join(" | ").toStdString();
                }
                const DocumentKind& kind = w.editor().kind();
                table = kind.headerTable;
                numberField = kind.numberColumn;
                number = w.editor().number();
                fakeMessages().answers = {MsgResult::Yes};
                box->selectAll();
                typeKeys(QStringLiteral("0"));
                w.reject();
            });
            if (HasFatalFailure())
                return;
            const QVariant stored = storedValue(table, c.column, numberField, number);
            if (refused)
                EXPECT_FALSE(stored.isValid()) << stored.toString().toStdString();
            else
                EXPECT_DOUBLE_EQ(ToDouble(stored), 3.5);
        }
    }
}

// Documents typed with keys only, a new line begun with the New item key
// while the last cell typed is still open: every line stored as typed, none
// lost or typed over.
TEST_P(LineEntryTest, LinesBegunByTheNewItemKeyFromAnOpenCellAreStoredAsTyped)
{
    const QStringList codes = {QString::fromLatin1(Cooler), QString::fromLatin1(Ashtray), QStringLiteral("012345678911")};
    const struct Case {
        const char* command;
        const char* partyBox;   // nullptr: a payment, its rows chosen from invoices
        const char* quantity;
        Qt::Key newItem;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"cmdNewPorder", "txtVendorNomer", "Quantity", Qt::Key_F2, {}},
        {"cmdNewPorder", "txtVendorNomer", "Quantity", Qt::Key_N, Qt::AltModifier},
        {"cmdnewReceive", "txtVendorNomer", "ToDayReceiv", Qt::Key_F2, {}},
        {"cmdnewReceive", "txtVendorNomer", "ToDayReceiv", Qt::Key_N, Qt::AltModifier},
        {"cmdNewPayment", nullptr, "PaidAmount", Qt::Key_N, Qt::AltModifier},
    };
    const QStringList amounts = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.newItem == Qt::Key_F2 ? " F2" : " Alt+N"));
        fakeMessages().shown.clear();
        QStringList invoices;
        if (!c.partyBox) {
            for (int i = 0; i < 3; ++i)
                invoices << storedInvoice();
        }
        QString table, key, numberField, number;
        runWindow<EditorWindow>(QString::fromLatin1(c.command), [&](EditorWindow& w) {
            activate(w);
            LineGridView* grid = w.grid();
            if (c.partyBox) {
                WidgetInput::type(w.findChild<QLineEdit*>(QString::fromLatin1(c.partyBox)), QStringLiteral("08"));
                // The clerk's click on the first cell; keys only from there.
                const QModelIndex first = w.gridModel()->index(0, w.gridModel()->gridColumnOf(QStringLiteral("ProductCode")));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
                QTest::qWait(QApplication::doubleClickInterval() + 50);
            } else {
                grid->setFocus();
            }
            for (int line = 0; line < 3; ++line) {
                SCOPED_TRACE("line " + std::to_string(line));
                if (c.partyBox) {
                    ASSERT_EQ(grid->currentIndex().row(), line);
                    ASSERT_EQ(fieldOf(w, grid->currentIndex()), QStringLiteral("ProductCode"));
                    typeKeys(codes[line]);
                    // Tab on to the quantity.
                    for (int tabs = 0; fieldOf(w, grid->currentIndex()) != QString::fromLatin1(c.quantity); ++tabs) {
                        ASSERT_LT(tabs, 10);
                        press(Qt::Key_Tab);
                    }
                } else {
                    // The invoice of this row by the Invoice key.
                    WidgetInput::pickDocument(invoices[line]);
                    press(Qt::Key_I, Qt::AltModifier);
                    activate(w);
                }
                ASSERT_EQ(grid->currentIndex().row(), line);
                ASSERT_EQ(fieldOf(w, grid->currentIndex()), QString::fromLatin1(c.quantity));
                typeKeys(amounts[line]);
                ASSERT_NE(openCell(w), nullptr);
                press(line < 2 ? c.newItem : Qt::Key_S, line < 2 ? c.modifiers : Qt::AltModifier);
                if (HasFatalFailure())
                    return;
            }
            EXPECT_FALSE(WidgetInput::button(w, "cmdUpdate")->isEnabled()) << fakeMessages().texts().join(" | ").toStdString();
            const DocumentKind& kind = w.editor().kind();
            table = kind.lineTable;
            key = kind.lineKeyColumn;
            numberField = kind.lineNumberColumn;
            number = w.editor().number();
            w.reject();
        });
        if (HasFatalFailure())
            return;
        const QString where = QStringLiteral(" FROM %1 WHERE %2 = ?").arg(table, numberField);
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*)") + where, {number}).toInt(), 3);
        const QString identity = c.partyBox ? QStringLiteral("ProductCode") : QStringLiteral("InvNomer");
        const QStringList identities = c.partyBox ? codes : invoices;
        for (int line = 0; line < 3; ++line) {
            SCOPED_TRACE("stored line " + std::to_string(line));
            const auto stored = [&](const QString& field) {
                return sql(QStringLiteral("SELECT %1%2 ORDER BY %3 LIMIT 1 OFFSET %4").arg(field, where, key).arg(line), {number});
            };
            EXPECT_EQ(stored(identity).toString().trimmed(), identities[line]);
            EXPECT_DOUBLE_EQ(ToDouble(stored(QString::fromLatin1(c.quantity))), amounts[line].toDouble());
        }
    }
}


// A price Return opened with its text selected, then clicked as a clerk
// clicks a cell before typing: the digits typed replace the price, they are
// not put after it. Save by its key stores the price typed and the grid
// shows it.
TEST_P(LineEntryTest, AClickIntoTheCellReturnOpenedLetsTheKeysReplaceItsText)
{
    const struct {
        const char* command;
        const char* partyBox;
        const char* party;
        const char* quantity;
        const char* price;
    } cases[] = {
        {"cmdNewPorder", "txtVendorNomer", "08", "Quantity", "UnitPrice"},
        {"cmdnewInvoice", "txtCustomNomer", "02", "Quantity", "UnitPrice"},
        {"cmdnewReceive", "txtVendorNomer", "08", "ToDayReceiv", "ReceivPrice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        fakeMessages().shown.clear();
        QString table, numberField, number;
        runWindow<EditorWindow>(QString::fromLatin1(c.command), [&](EditorWindow& w) {
            activate(w);
            WidgetInput::type(w.findChild<QLineEdit*>(QString::fromLatin1(c.partyBox)), QString::fromLatin1(c.party));
            typeInto(w, 0, "ProductCode", QString::fromLatin1(Ashtray), Leave::Tab);
            typeInto(w, 0, c.quantity, QStringLiteral("1"), Leave::Enter);
            if (HasFatalFailure())
                return;
            LineGridView* grid = w.grid();
            const QModelIndex at = grid->currentIndex();
            ASSERT_EQ(grid->lineModel()->column(at.column()).field, QString::fromLatin1(c.price));
            auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(at));
            ASSERT_NE(editor, nullptr) << "Return left the price closed";
            ASSERT_FALSE(editor->text().isEmpty());
            clickCell(*grid, at);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
            // A mnemonic clicks its button a moment later.
            (void)QTest::qWaitFor([&] { return !WidgetInput::button(w, "cmdUpdate")->isEnabled(); }, 5000);
            EXPECT_FALSE(WidgetInput::button(w, "cmdUpdate")->isEnabled()) << fakeMessages().texts().join(" | ").toStdString();
            EXPECT_EQ(grid->model()->index(0, at.column()).data().toString().toStdString(), "8.00");
            const DocumentKind& kind = w.editor().kind();
            table = kind.lineTable;
            numberField = kind.lineNumberColumn;
            number = w.editor().number();
            WidgetInput::button(w, "cmdClose")->click();
        });
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(number.isEmpty()) << "nothing saved";
        const QVariant stored = storedValue(table, c.price, numberField, number);
        EXPECT_DOUBLE_EQ(ToDouble(stored), 8.0) << stored.toString().toStdString();
    }
}

// Only the first click into a cell a move opened keeps its text whole for
// the keys: a second click, or a click after a key, puts the caret where the
// clerk clicked and the keys go in there.
TEST_P(LineEntryTest, ALaterClickIntoAnOpenCellPutsTheCaretThere)
{
    runWindow<EditorWindow>(QStringLiteral("cmdNewPorder"), [&](EditorWindow& w) {
        activate(w);
        WidgetInput::type(w.findChild<QLineEdit*>(QStringLiteral("txtVendorNomer")), QStringLiteral("08"));
        typeInto(w, 0, "ProductCode", QString::fromLatin1(Ashtray), Leave::Tab);
        typeInto(w, 0, "Quantity", QStringLiteral("1"), Leave::Enter);
        if (HasFatalFailure())
            return;
        LineGridView* grid = w.grid();
        const QModelIndex price = grid->currentIndex();
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(price));
        ASSERT_NE(editor, nullptr);
        const QString shown = editor->text();
        clickCell(*grid, price);
        EXPECT_EQ(editor->selectedText(), shown);
        clickCell(*grid, price);
        EXPECT_FALSE(editor->hasSelectedText()) << "the second click kept the text selected";
        // Back to the quantity, a key typed, then a click: what was typed stays
        // and the next key adds to it.
        QTest::keyClick(editor, Qt::Key_Backtab);
        QCoreApplication::processEvents();
        const QModelIndex quantity = grid->currentIndex();
        ASSERT_EQ(grid->lineModel()->column(quantity.column()).field, QStringLiteral("Quantity"));
        editor = qobject_cast<QLineEdit*>(grid->indexWidget(quantity));
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_4);
        clickCell(*grid, quantity);
        EXPECT_FALSE(editor->hasSelectedText());
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_2);
        EXPECT_EQ(editor->text(), QStringLiteral("42"));
        fakeMessages().answers = {MsgResult::No};
        w.reject();
    });
}

INSTANTIATE_ON_BOTH_ENGINES(LineEntryTest);

// A stored document opened from its list: a cell typed and taken back by
// Esc, a cell or header box typed back to what it held and left with Tab,
// leave it unchanged: Save goes off and Close by its key asks nothing. A real
// change still asks.
TEST_P(LineEntryTest, AStoredDocumentTypedBackIsUnchangedAndClosesWithoutAQuestion)
{
    const struct Editor {
        const char* list;
        const char* figure;   // a number cell, typed and taken back by Esc
        const char* text;     // a text cell, typed back
        int box;              // a header box typed back (0: none)
    } editors[] = {
        {"cmdOrder", "Quantity", "Description", 14},
        {"cmdReceivers", "ToDayReceiv", "Description", 14},
        {"cmdSaleOrder", "Quantity", "Description", 14},
        {"cmdInvoice", "Quantity", "Description", 14},
        {"cmdPayment", "PaidAmount", "Notes", 0},
    };
    enum class Way { Esc, FigureBack, TextBack, BoxBack, Changed };
    const struct {
        const char* name;
        Way way;
    } ways[] = {
        {"a figure typed, then Esc", Way::Esc},
        {"a figure typed back, then Tab", Way::FigureBack},
        {"a text typed back, then Tab", Way::TextBack},
        {"a header box typed back, then Tab", Way::BoxBack},
        {"a text changed, then Tab", Way::Changed},
    };
    const QString closeQuestion = QStringLiteral("Are you sure you want to close the form without save?");
    // The shop keeps no sale order of its own.
    storedSale(QStringLiteral("Order"));
    for (const Editor& e : editors) {
        ASSERT_TRUE(main->runCommand(QString::fromLatin1(e.list)));
        for (const auto& way : ways) {
            if (way.way == Way::BoxBack && !e.box)
                continue;
            SCOPED_TRACE(std::string(e.list) + ": " + way.name);
            fakeMessages().shown.clear();
            fakeMessages().answers.clear();
            bool closed = false;
            runWindow<EditorWindow>(QStringLiteral("mnuEdit"), [&](EditorWindow& w) {
                activate(w);
                ASSERT_FALSE(w.editor().isNew());
                ASSERT_GT(w.editor().lines().rowCount(), 0);
                QPushButton* save = WidgetInput::button(w, "cmdUpdate");
                ASSERT_FALSE(save->isEnabled());
                LineGridView* grid = w.grid();
                const auto cell = [&](const char* field) {
                    return grid->model()->index(0, w.gridModel()->gridColumnOf(QString::fromLatin1(field)));
                };
                // What a cell shows, typed again: its first key replaces the text.
                const auto typedBack = [&](const char* field) {
                    const QString shown = cell(field).data(Qt::EditRole).toString();
                    return shown.isEmpty() ? QString() : shown;
                };
                switch (way.way) {
                case Way::Esc: {
                    grid->setFocus();
                    grid->setCurrentIndex(cell(e.figure));
                    typeKeys(QStringLiteral("5"));
                    QLineEdit* open = openCell(w);
                    ASSERT_NE(open, nullptr);
                    EXPECT_TRUE(save->isEnabled()) << "a typed cell enables Save";
                    QTest::keyClick(open, Qt::Key_Escape);
                    EXPECT_EQ(openCell(w), nullptr);
                    break;
                }
                case Way::FigureBack: {
                    // "1" for "1.00": the same figure, not the same text.
                    const double held = ToDouble(w.editor().lines().value(0, w.editor().lines().fieldIndex(QString::fromLatin1(e.figure))));
                    typeInto(w, 0, e.figure, QString::number(held), Leave::Tab);
                    break;
                }
                case Way::TextBack: {
                    const QString held = typedBack(e.text);
                    if (held.isEmpty()) {
                        // A blank cell: a key typed and rubbed out.
                        grid->setFocus();
                        grid->setCurrentIndex(cell(e.text));
                        typeKeys(QStringLiteral("x"));
                        ASSERT_NE(openCell(w), nullptr);
                        QTest::keyClick(openCell(w), Qt::Key_Backspace);
                        QTest::keyClick(openCell(w), Qt::Key_Tab);
                        QCoreApplication::processEvents();
                    } else {
                        typeInto(w, 0, e.text, held, Leave::Tab);
                    }
                    break;
                }
                case Way::BoxBack: {
                    QLineEdit* box = w.box(e.box);
                    const QString held = box->text();
                    QTest::mouseClick(box, Qt::LeftButton);
                    box->selectAll();
                    typeKeys(held + QStringLiteral("5"));
                    EXPECT_TRUE(save->isEnabled()) << "a typed box enables Save";
                    QTest::keyClick(box, Qt::Key_Backspace);
                    QTest::keyClick(box, Qt::Key_Tab);
                    break;
                }
                case Way::Changed:
                    typeInto(w, 0, e.text, QStringLiteral("Changed here"), Leave::Tab);
                    break;
                }
                if (HasFatalFailure())
                    return;
                QCoreApplication::processEvents();
                const bool changed = way.way == Way::Changed;
                EXPECT_EQ(save->isEnabled(), changed);
                fakeMessages().answers = {MsgResult::Yes};
                press(Qt::Key_C, Qt::AltModifier);
                closed = !w.isVisible();
                if (changed)
                    EXPECT_EQ(fakeMessages().texts(), QStringList{closeQuestion});
                else
                    EXPECT_TRUE(fakeMessages().texts().isEmpty()) << fakeMessages().texts().join(" | ").toStdString();
            });
            if (HasFatalFailure())
                return;
            EXPECT_TRUE(closed);
        }
    }
}
