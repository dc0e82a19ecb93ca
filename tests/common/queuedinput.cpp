#include "queuedinput.h"
#include "eventwaits.h"
#include "xtestinput.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

using Delivery = QWindowSystemInterface::AsynchronousDelivery;

// The keyboard: what it still has to send, and the modifiers held.
struct Keyboard {
    // A step that is empty waits for everything queued before it to arrive.
    std::deque<std::function<void()>> steps;
    Qt::KeyboardModifiers held;
    QPointer<QTimer> sender;
};

Keyboard& keyboard()
{
    static Keyboard k;
    return k;
}

Qt::KeyboardModifier modifierOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Alt: return Qt::AltModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Meta: return Qt::MetaModifier;
    default: return Qt::NoModifier;
    }
}

QString textOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    default: break;
    }
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return keyboard().held & Qt::ShiftModifier ? QString(QChar(key)) : QString(QChar(key)).toLower();
    return {};
}

// Everything sent has reached the program and been delivered.
bool arrived()
{
    const XTestInput* x = XTestInput::get();
    return (!x || x->arrived()) && QWindowSystemInterface::windowSystemEventsQueued() == 0;
}

// One key going down or up, to the window with the keyboard when it arrives.
// The modifiers are those held before it (a modifier's own key adds or drops
// its mark on arrival). On an X display the server sends it, and says which
// window has the keyboard and what the key types.
void send(Qt::Key key, bool down)
{
    Keyboard& k = keyboard();
    if (XTestInput* x = XTestInput::get())
        x->key(key, down);
    else
        QWindowSystemInterface::handleKeyEvent<Delivery>(nullptr, down ? QEvent::KeyPress : QEvent::KeyRelease, key,
                                                         k.held, textOf(key));
    if (down)
        k.held |= modifierOf(key);
    else
        k.held &= ~modifierOf(key);
}

void run()
{
    Keyboard& k = keyboard();
    while (!k.steps.empty()) {
        if (!k.steps.front()) {
            if (!arrived())
                return;
            k.steps.pop_front();
            // What the keys before did runs before the next are sent.
            return;
        }
        const std::function<void()> step = std::move(k.steps.front());
        k.steps.pop_front();
        step();
        if (XTestInput* x = XTestInput::get())
            x->mark();
    }
    if (k.sender)
        k.sender->stop();
}

// The steps are sent from a timer, so that they go on inside a box's loop.
void queue(std::function<void()> step)
{
    Keyboard& k = keyboard();
    k.steps.push_back(std::move(step));
    if (!k.sender) {
        k.sender = new QTimer(qApp);
        k.sender->setInterval(1);
        QObject::connect(k.sender, &QTimer::timeout, &run);
    }
    if (!k.sender->isActive())
        k.sender->start();
}

void arrive()
{
    queue({});
}

}

void QueuedInput::chord(Qt::Key letter, Qt::KeyboardModifiers modifiers)
{
    queue([letter, modifiers] {
        const std::pair<Qt::KeyboardModifier, Qt::Key> keys[] = {
            {Qt::ControlModifier, Qt::Key_Control}, {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::AltModifier, Qt::Key_Alt}};
        for (const auto& [m, key] : keys) {
            if (modifiers & m)
                send(key, true);
        }
        send(letter, true);
        send(letter, false);
        for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) {
            if (modifiers & it->first)
                send(it->second, false);
        }
    });
}

void QueuedInput::held(Qt::Key letter)
{
    down(Qt::Key_Alt);
    arrive();
    queue([letter] {
        send(letter, true);
        send(letter, false);
        send(Qt::Key_Alt, false);
    });
}

void QueuedInput::down(Qt::Key key)
{
    queue([key] { send(key, true); });
}

void QueuedInput::up(Qt::Key key)
{
    queue([key] { send(key, false); });
}

void QueuedInput::tap(Qt::Key key)
{
    queue([key] {
        send(key, true);
        send(key, false);
    });
}

void QueuedInput::type(const QString& text)
{
    for (const QChar ch : text) {
        const auto key = Qt::Key(ch.toUpper().unicode());
        tap(key);
        arrive();
    }
}

void QueuedInput::click(QWidget* widget, QPoint at)
{
    const QPointer<QWidget> target(widget);
    if (at.isNull())
        at = widget->rect().center();
    queue([target, at] {
        if (!target)
            return;
        if (XTestInput* x = XTestInput::get()) {
            x->click(target->mapToGlobal(at));
            return;
        }
        QWidget* window = target->window();
        QWindow* handle = window->windowHandle();
        const QPointF local = target->mapTo(window, at);
        const QPointF global = target->mapToGlobal(at);
        QWindowSystemInterface::handleMouseEvent<Delivery>(handle, local, global, Qt::NoButton, Qt::NoButton,
                                                           QEvent::MouseMove);
        QWindowSystemInterface::handleMouseEvent<Delivery>(handle, local, global, Qt::LeftButton, Qt::LeftButton,
                                                           QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<Delivery>(handle, local, global, Qt::NoButton, Qt::LeftButton,
                                                           QEvent::MouseButtonRelease);
    });
}

void QueuedInput::wheel(QWidget* widget, int notches)
{
    const QPointer<QWidget> target(widget);
    for (int i = 0; i < std::abs(notches); ++i) {
        queue([target, down = notches < 0] {
            if (!target)
                return;
            const QPoint at = target->rect().center();
            QWidget* window = target->window();
            QWindowSystemInterface::handleWheelEvent(window->windowHandle(), target->mapTo(window, at),
                                                     target->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120));
        });
    }
}

void QueuedInput::answer(std::function<bool(QWidget&)> is, Qt::Key key, Qt::KeyboardModifiers modifiers,
                         const QString& what)
{
    auto* poll = new QTimer(qApp);
    const QDeadlineTimer deadline(10000);
    // The window once it showed (it may be deleted as it closes); the answer once sent.
    auto seen = std::make_shared<QPointer<QWidget>>();
    auto showed = std::make_shared<bool>(false);
    auto sent = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, poll, [=, is = std::move(is)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!*showed && modal && modal->isVisible() && is(*modal)) {
            *seen = modal;
            *showed = true;
        }
        if (*showed && (!*seen || !(*seen)->isVisible())) {
            poll->deleteLater();
            return;
        }
        if (*seen && !*sent && modal == *seen && idle() && QGuiApplication::focusWindow() == modal->windowHandle()) {
            *sent = true;
            if (modifiers)
                chord(key, modifiers);
            else
                tap(key);
        }
        if (!deadline.hasExpired())
            return;
        ADD_FAILURE() << what.toStdString() << (*sent ? " stayed open after its answer" : " was never answered");
        if (*seen)
            (*seen)->close();
        poll->deleteLater();
    });
    poll->start(1);
}

void QueuedInput::closeBox(QWidget* window)
{
    const QPointer<QWidget> target(window);
    queue([target] {
        if (!target || !target->windowHandle())
            return;
        if (XTestInput* x = XTestInput::get())
            x->closeBox(*target->windowHandle());
        else
            QWindowSystemInterface::handleCloseEvent<Delivery>(target->windowHandle());
    });
}

bool QueuedInput::idle()
{
    return keyboard().steps.empty() && arrived();
}

bool QueuedInput::settle()
{
    // A box shows inside the delivery of a key: it is answered before the wait sees it.
    if (!QTest::qWaitFor(&idle, 10000) || !drainEvents())
        return false;
    // Qt gives no sign that a button's Alt key has still to click it.
    QTest::qWait(150);
    return QTest::qWaitFor(&idle, 10000) && drainEvents();
}
