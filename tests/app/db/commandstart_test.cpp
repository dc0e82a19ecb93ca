// Where each command a person gives begins, the program's start (its
// connect, after a lost connection) runs once, before the command's window
// sees the key or click: never for a modifier alone, a letter typed or a
// release, never
// while the command that met a lost connection still runs (the box that
// says so), never inside itself. A start that fails stops the command; a
// window the start shows takes no key or click of the command, which then
// runs once.
#include "app/core/appcontext.h"
#include "app/db/commandwait.h"
#include "fakes.h"
#include "queuedinput.h"
#include "realboxes.h"
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

class CommandStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        appContext().messages = std::make_unique<RealBoxes>();
        previous = CommandWait::beforeEachCommand([this] {
            ++starts;
            if (whenStarting)
                std::exchange(whenStarting, nullptr)();
            return go;
        });
        CommandWait::watchInput();
        auto* layout = new QVBoxLayout(&window);
        box = new QLineEdit(&window);
        button = new QPushButton(QStringLiteral("Run"), &window);
        layout->addWidget(box);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] {
            ++clicks;
            if (inCommand)
                inCommand();
        });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
    }
    void TearDown() override { CommandWait::beforeEachCommand(previous); }

    // Sends what is queued and waits until it, and whatever it ran, arrived.
    static void arrived() { ASSERT_TRUE(QueuedInput::settle()); }

    std::function<bool()> previous;
    QDialog window;
    QLineEdit* box = nullptr;
    QPushButton* button = nullptr;
    int starts = 0;
    int clicks = 0;
    bool go = true;
    std::function<void()> whenStarting;
    std::function<void()> inCommand;
};

TEST_F(CommandStart, RunsOnceWhereEachCommandBeginsAndNeverForAModifierOrARelease)
{
    QueuedInput::tap(Qt::Key_Shift);
    QueuedInput::tap(Qt::Key_Control);
    QueuedInput::type(QStringLiteral("ab"));
    arrived();
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(box->text(), QStringLiteral("ab"));
    QueuedInput::tap(Qt::Key_Backspace);
    arrived();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(box->text(), QStringLiteral("a"));
    QueuedInput::click(button);
    arrived();
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CommandStart, AStartThatFailsStopsTheCommandItsKeyAndItsClickGoNowhere)
{
    go = false;
    box->setText(QStringLiteral("ab"));
    QueuedInput::tap(Qt::Key_Backspace);
    QueuedInput::click(button);
    arrived();
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(box->text(), QStringLiteral("ab"));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(window.isVisible());
}

// The start's own window (a login) is answered by keys; the command's key
// or click arrives once, after it, where the person gave it.
TEST_F(CommandStart, AWindowTheStartShowsTakesNothingOfTheCommandWhichThenRunsOnce)
{
    const auto login = [] { messages().info(QStringLiteral("Log in")); };
    whenStarting = login;
    QueuedInput::click(button);
    arrived();
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("Log in")});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(starts, 1) << "the keys of the start's window began commands of their own";

    whenStarting = login;
    box->setText(QStringLiteral("xy"));
    box->setFocus();
    QueuedInput::tap(Qt::Key_Backspace);
    arrived();
    EXPECT_EQ(box->text(), QStringLiteral("x"));
    EXPECT_EQ(starts, 2);
}

// The command that met a lost connection says so in a box: what is given
// in the box begins no start; the next command, once the box is answered,
// does.
TEST_F(CommandStart, NoStartWhileTheCommandThatMetALossRuns)
{
    inCommand = [] {
        CommandWait::lossMet();
        messages().info(QStringLiteral("The connection was lost"));
    };
    QueuedInput::click(button);
    arrived();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(starts, 1);
    inCommand = nullptr;
    box->setText(QStringLiteral("c"));
    box->setFocus();
    QueuedInput::tap(Qt::Key_Backspace);
    arrived();
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(box->text(), QString());
}

}
