#pragma once
#include "demoshopwindow.h"
#include "documents/editor/linetablemodel.h"
#include "documents/editor/ui/editorwindow.h"
#include "documents/editor/ui/linegridview.h"
#include <QApplication>
#include <QLineEdit>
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
};
