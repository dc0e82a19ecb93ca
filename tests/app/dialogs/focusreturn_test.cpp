#include "app/dialogs/ui/focusreturn.h"
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::unique_ptr<QDialog> shown(const char* name, QWidget* parent, bool modal)
{
    auto d = std::make_unique<QDialog>(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setModal(modal);
    new QLineEdit(d.get());
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
    return d;
}

}

// Where the keyboard goes back to when a box or dialog closes: the window it
// was opened from; a parent lying beneath the topmost modal window gives way
// to that modal window (a message box is opened over the main window while
// an editor shows), and without either the active window.
TEST(FocusReturnTest, GoesBackToTheWindowOpenedFromOrTheTopmostModalAbove)
{
    enum class Parent { None, Main, Modal, ModalsChild };
    const struct {
        const char* name;
        bool modalShows;
        Parent parent;
        const char* owner;
    } cases[] = {
        {"a message box over the main window alone", false, Parent::None, "main"},
        {"a dialog of the main window alone", false, Parent::Main, "main"},
        {"a message box while a modal window shows", true, Parent::None, "modal"},
        {"a dialog of the main window beneath the modal window", true, Parent::Main, "modal"},
        {"a dialog of the modal window", true, Parent::Modal, "modal"},
        {"a dialog of a window the modal one opened", true, Parent::ModalsChild, "child"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto main = shown("main", nullptr, false);
        std::unique_ptr<QDialog> modal = c.modalShows ? shown("modal", main.get(), true) : nullptr;
        std::unique_ptr<QDialog> child = c.parent == Parent::ModalsChild ? shown("child", modal.get(), false) : nullptr;
        QWidget* parent = c.parent == Parent::Main ? main.get()
                        : c.parent == Parent::Modal ? static_cast<QWidget*>(modal.get())
                                                    : child.get();
        QDialog opened(parent);
        opened.setModal(true);
        {
            const FocusReturn focus(c.parent == Parent::None ? nullptr : &opened);
            ASSERT_NE(focus.owner(), nullptr);
            EXPECT_EQ(focus.owner()->objectName(), QString::fromLatin1(c.owner));
            // The box takes the keyboard while it shows.
            opened.show();
            opened.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&opened));
            opened.hide();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return QApplication::activeWindow() && QApplication::activeWindow()->objectName() == QLatin1String(c.owner);
        }, 2000));
    }
}

// A box answered, then a busy display shown and hidden at once, each giving
// the keyboard back to the main window: a box opened right after, before the
// platform has made the main window active again, goes back there too, not
// to no window.
TEST(FocusReturnTest, ABoxOpenedWhileTheKeyboardIsOnItsWayBackGoesBackThere)
{
    auto main = shown("main", nullptr, false);
    {
        QDialog question;
        question.setModal(true);
        const FocusReturn back;
        question.show();
        question.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&question));
        question.hide();
    }
    {
        QDialog busy(main.get());
        busy.setWindowModality(Qt::ApplicationModal);
        const FocusReturn back(&busy);
        busy.show();
        QCoreApplication::processEvents();
        busy.hide();
    }
    QDialog box;
    box.setModal(true);
    {
        const FocusReturn focus;
        ASSERT_NE(focus.owner(), nullptr) << "no window to give the keyboard back to";
        EXPECT_EQ(focus.owner()->objectName(), QStringLiteral("main"));
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.hide();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main.get(); }, 2000));
}
