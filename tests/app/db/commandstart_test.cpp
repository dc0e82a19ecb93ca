// Every key and click a person gives begins a command of its own, and goes
// where the person gave it: the watch only counts commands, it never holds
// an input back or decides from its kind what it is. The statements of one
// command share one token, the boxes it shows run commands of their own,
// and the command goes on with its token once they are answered.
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

bool same(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b)
{
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

class CommandStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        appContext().messages = std::make_unique<RealBoxes>();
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

    // Sends what is queued and waits until it, and whatever it ran, arrived.
    static void arrived() { ASSERT_TRUE(QueuedInput::settle()); }

    QDialog window;
    QLineEdit* box = nullptr;
    QPushButton* button = nullptr;
    int clicks = 0;
    std::function<void()> inCommand;
};

// The keys that used to be taken for a command's start (editing keys,
// arrows, Return, Esc, Space on a button, a click) each arrive and do what
// they do, every one of them a command the watch counts.
TEST_F(CommandStart, EveryKeyAndClickGoesWhereItWasGivenAndBeginsACommand)
{
    EXPECT_TRUE(CommandWait::command().expired()) << "no command before any input";
    const unsigned long long before = CommandWait::moves();
    QueuedInput::type(QStringLiteral("abc"));
    QueuedInput::tap(Qt::Key_Backspace);
    QueuedInput::tap(Qt::Key_Left);
    QueuedInput::tap(Qt::Key_Delete);
    QueuedInput::tap(Qt::Key_Home);
    QueuedInput::type(QStringLiteral("x"));
    arrived();
    EXPECT_EQ(box->text(), QStringLiteral("xa"));
    EXPECT_GT(CommandWait::moves(), before);

    QueuedInput::click(button);
    arrived();
    EXPECT_EQ(clicks, 1);
    button->setFocus();
    QueuedInput::tap(Qt::Key_Space);
    arrived();
    EXPECT_EQ(clicks, 2) << "Space on a focused button presses it";
    EXPECT_TRUE(window.isVisible());
    QueuedInput::tap(Qt::Key_Escape);
    arrived();
    EXPECT_FALSE(window.isVisible()) << "Esc closes the window";
}

// One command's statements share a token; a box it shows runs commands of
// its own, and the command keeps its token once the box is answered; the
// next click is another command.
TEST_F(CommandStart, OneCommandKeepsOneTokenAcrossTheBoxesItShows)
{
    std::weak_ptr<const void> first, after;
    inCommand = [&] {
        first = CommandWait::command();
        // Answered by Return, a key of the box's own.
        messages().info(QStringLiteral("Said"));
        after = CommandWait::command();
    };
    QueuedInput::click(button);
    arrived();
    ASSERT_EQ(clicks, 1);
    EXPECT_FALSE(first.expired());
    EXPECT_TRUE(same(first, after)) << "the command went on as itself after its box";

    std::weak_ptr<const void> second;
    inCommand = [&] { second = CommandWait::command(); };
    QueuedInput::click(button);
    arrived();
    EXPECT_FALSE(same(first, second)) << "a new click is a new command";
}

}
