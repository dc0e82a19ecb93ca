#pragma once
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// What the user-path tests do with an editor window's widgets.
namespace WidgetInput {

// Types a text into a box as a user does and leaves it with Tab.
inline void type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    emit box->editingFinished();
}

// Types a text into a cell of an editor window's grid (its gridModel()).
template <class Window>
void typeCell(Window& w, int row, int column, const QString& text)
{
    ASSERT_TRUE(w.gridModel()->setData(w.gridModel()->index(row, column), text));
    QCoreApplication::processEvents();
}

inline QPushButton* button(QWidget& w, const char* name)
{
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

}
