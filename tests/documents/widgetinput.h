#pragma once
#include "fakes.h"
#include "lists/listmodel.h"
#include "lists/ui/listpane.h"
#include "lists/ui/listpicker.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

// What the user-path tests do with an editor window's widgets.
namespace WidgetInput {

// Records every box as the fake does, and does to the window beneath what a
// real box does as it shows: an open menu closes, the focus leaves (the
// offscreen platform activates no other window, so it is only taken away),
// and a button held down never sees its release (the box takes the mouse).
class BoxesTakingTheFocus : public FakeMessageService {
public:
    // Whether a box showed over an open menu.
    bool overMenu = false;

protected:
    MsgResult present(const MessageRequest& request) override
    {
        for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i) {
            overMenu = true;
            QApplication::activePopupWidget()->close();
        }
        for (QWidget* w : QApplication::allWidgets()) {
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isDown())
                b->setDown(false);
        }
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        return FakeMessageService::present(request);
    }
};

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

// The next document picker shown chooses the document of that number.
inline void pickDocument(const QString& number)
{
    fakeModal().handlers.push_back([number](QDialog& d) {
        auto* picker = dynamic_cast<ListPicker*>(&d);
        EXPECT_NE(picker, nullptr) << d.metaObject()->className();
        if (!picker)
            return 0;
        picker->show();
        ListModel* m = picker->pane().logic().model();
        m->fetchAllKeys();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->value(r, QStringLiteral("InvNomer")).toString().trimmed() == number)
                picker->pane().setCurrentRow(r);
        }
        QTest::keyClick(picker->pane().grid(), Qt::Key_Return);
        return d.result();
    });
}

}
