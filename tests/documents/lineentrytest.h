#pragma once
#include "demoshopwindow.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/linetablemodel.h"
#include "documents/editor/ui/editorwindow.h"
#include "documents/editor/ui/linegridview.h"
#include "documents/sales/saledocument.h"
#include "app/core/appstate.h"
#include "fakedocumentservices.h"
#include "queuedinput.h"
#include "realboxes.h"
#include "widgetinput.h"
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

// How a cell is left after the keys.
enum class Leave { Tab, Backtab, Enter, Click };

// The demo shop's main window with the editors' grids typed into by keys and
// clicked, as a clerk's hands do.
class LineEntryTest : public DemoMainWindowTest {
protected:
    // Types text into a cell of the window's grid: its first key opens the
    // cell's editor, the rest go to that editor, then the cell is left.
    static void typeInto(EditorWindow& w, int row, const char* field, const QString& text, Leave leave)
    {
        LineGridView* grid = w.grid();
        const QModelIndex at = grid->model()->index(row, grid->lineModel()->gridColumnOf(QString::fromLatin1(field)));
        ASSERT_TRUE(at.isValid()) << field;
        grid->setFocus();
        grid->setCurrentIndex(at);
        // Where a screen reader's bridge holds each key first, it lands a moment later.
        QTest::keyClicks(grid, text.left(1));
        (void)QTest::qWaitFor([&] { return grid->indexWidget(at) != nullptr; }, 10000);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(at));
        ASSERT_NE(editor, nullptr) << field;
        ASSERT_EQ(QApplication::focusWidget(), editor);
        QTest::keyClicks(editor, text.mid(1));
        (void)QTest::qWaitFor([&] { return editor->text() == text; }, 10000);
        switch (leave) {
        case Leave::Tab: QTest::keyClick(editor, Qt::Key_Tab); break;
        case Leave::Backtab: QTest::keyClick(editor, Qt::Key_Backtab); break;
        case Leave::Enter: QTest::keyClick(editor, Qt::Key_Return); break;
        case Leave::Click: QTest::mouseClick(w.box(1), Qt::LeftButton); break;
        }
        (void)QTest::qWaitFor([&] { return grid->indexWidget(at) == nullptr; }, 10000);
        // Enter commits through a queued call; the editor goes at the next turn.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A click where the cell shows, delivered as the hand's is: to what lies
    // there on top, the cell's open editor when it has one.
    static void clickCell(LineGridView& grid, const QModelIndex& at)
    {
        const QPoint middle = grid.visualRect(at).center();
        QWidget* under = grid.viewport()->childAt(middle);
        QWidget* target = under ? under : grid.viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid.viewport(), middle));
    }
    static void activate(EditorWindow& w)
    {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // A key as the clerk presses it: to whatever has the keyboard, so the
    // window's Alt keys and the grid's function keys run.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
        // A button's Alt key clicks it after a moment; commits and rules queue.
        QTest::qWait(250);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void typeKeys(const QString& text)
    {
        // After a real box the window has the keyboard back a moment later.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 5000));
        for (const QChar ch : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    }
    // How a hand opens a menu of the window's bar: its Alt key, Alt pressed
    // and released alone then its letter, or a click on its title.
    enum class MenuBy { AltKey, AltTap, Click };
    // The menu opened so, its keys queued as a keyboard sends them to
    // whatever has the keyboard when they arrive; the menu open after it,
    // nullptr when none is.
    static QMenu* openMenu(EditorWindow& w, QMenu& menu, MenuBy by)
    {
        auto* bar = w.findChild<QMenuBar*>();
        const Qt::Key letter = QKeySequence::mnemonic(menu.title())[0].key();
        switch (by) {
        case MenuBy::Click:
            QueuedInput::click(bar, bar->actionGeometry(menu.menuAction()).center());
            break;
        case MenuBy::AltKey:
            QueuedInput::chord(letter);
            break;
        case MenuBy::AltTap:
            QueuedInput::tap(Qt::Key_Alt);
            EXPECT_TRUE(QueuedInput::settle());
            QueuedInput::tap(letter);
            break;
        }
        EXPECT_TRUE(QueuedInput::settle());
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    // An item of the open menu chosen by its key (the arrows to it and
    // Return where it has none) or by a click.
    static void choose(QMenu& popup, QAction* item, bool byClick)
    {
        if (byClick) {
            QueuedInput::click(&popup, popup.actionGeometry(item).center());
        } else if (const QKeySequence key = QKeySequence::mnemonic(item->text()); !key.isEmpty()) {
            QueuedInput::tap(key[0].key());
        } else {
            for (int i = 0; i < popup.actions().size() && popup.activeAction() != item; ++i) {
                QueuedInput::tap(Qt::Key_Down);
                EXPECT_TRUE(QueuedInput::settle());
            }
            QueuedInput::tap(Qt::Key_Return);
        }
        EXPECT_TRUE(QueuedInput::settle());
    }
    static QString fieldOf(EditorWindow& w, const QModelIndex& at)
    {
        return at.isValid() ? w.gridModel()->column(at.column()).field : QStringLiteral("(none)");
    }
    // The open cell's editor at the grid's current cell, with the keyboard.
    static QLineEdit* openCell(EditorWindow& w)
    {
        auto* editor = qobject_cast<QLineEdit*>(w.grid()->indexWidget(w.grid()->currentIndex()));
        return editor && QApplication::focusWidget() == editor ? editor : nullptr;
    }
    // The boxes shown since the test last cleared them, in a readable line.
    static std::string said() { return fakeMessages().texts().join(QStringLiteral(" | ")).toStdString(); }
    // The first line's quantity typed and left open, the keyboard in it.
    static void openQuantity(EditorWindow& w, const char* typed)
    {
        w.grid()->setFocus();
        w.grid()->setCurrentIndex(w.gridModel()->index(0, w.gridModel()->gridColumnOf(QStringLiteral("Quantity"))));
        typeKeys(QString::fromLatin1(typed));
        QLineEdit* editor = openCell(w);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->text(), QString::fromLatin1(typed));
    }
    // The menu of the window's bar of that title.
    static QMenu* menuOf(EditorWindow& w, const char* title)
    {
        for (QAction* a : w.findChild<QMenuBar*>()->actions()) {
            if (a->text() == QLatin1String(title))
                return a->menu();
        }
        return nullptr;
    }
    // A stored invoice of customer "02" with a balance due, numbered as the next.
    QString storedInvoice() { return storedSale(QStringLiteral("Invoice")); }
    // The same of a sale document's kind ("Invoice", "Order").
    QString storedSale(const QString& kind)
    {
        FakeDocumentServices none;
        SaleDocument d(kind, db(), windowSession(), none, appState().iniPath());
        EXPECT_TRUE(d.load({kind}));
        d.customerNumberLeft(QStringLiteral("02"));
        RowSet& lines = d.editor().lines();
        lines.setValue(0, lines.fieldIndex(QStringLiteral("ProductCode")), QString::fromLatin1(Cooler));
        d.cellEdited(0, QStringLiteral("ProductCode"));
        EXPECT_EQ(d.save(), DocumentEditor::SaveResult::Saved);
        fakeMessages().shown.clear();
        return d.editor().number();
    }
    // The party and a first line, as each window's clerk begins.
    void begin(EditorWindow& w, const char* partyBox, const char* party)
    {
        if (partyBox) {
            activate(w);
            WidgetInput::type(w.findChild<QLineEdit*>(QString::fromLatin1(partyBox)), QString::fromLatin1(party));
            typeInto(w, 0, "ProductCode", QString::fromLatin1(Cooler), Leave::Tab);
        } else {
            WidgetInput::pickDocument(storedInvoice());
            WidgetInput::button(w, "cmdProduct")->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            activate(w);
        }
        fakeMessages().shown.clear();
    }
    // Where the window's document is stored: its lines' (or header's) table,
    // the column holding its number there, and the number.
    struct StoredAt {
        QString table, numberField, number;
    };
    static StoredAt linesOf(EditorWindow& w)
    {
        const DocumentKind& kind = w.editor().kind();
        return {kind.lineTable, kind.lineNumberColumn, w.editor().number()};
    }
    static StoredAt headerOf(EditorWindow& w)
    {
        const DocumentKind& kind = w.editor().kind();
        return {kind.headerTable, kind.numberColumn, w.editor().number()};
    }
    QVariant storedValue(const StoredAt& at, const char* field)
    {
        return storedValue(at.table, field, at.numberField, at.number);
    }
    // The value a save stored in one column of the document numbered `number`.
    QVariant storedValue(const QString& table, const char* field, const QString& numberField, const QString& number)
    {
        return sql(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QString::fromLatin1(field), table, numberField),
                   {number});
    }
};
