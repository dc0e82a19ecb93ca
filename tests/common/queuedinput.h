#pragma once
#include <QPoint>
#include <QString>
#include <Qt>
#include <functional>

class QWidget;

// Keys and clicks as the window system sends them: queued, then delivered by
// whatever event loop runs (a box's own too) to the window that has the
// keyboard, or lies under the mouse, when each arrives. A chord's keys are
// all queued before any arrives, as a keyboard sends them, so its letter and
// Alt's release may reach a box its first key brought up. Each key carries
// the modifiers held before it, as the X server's do. On an X display (the
// xcb platform) the X server itself sends them (XTestInput), with its key
// map, its grabs and its own moment of giving a window the keyboard.
class QueuedInput {
public:
    // Alt+letter pressed quickly: Alt down, the letter down and up, Alt up.
    static void chord(Qt::Key letter, Qt::KeyboardModifiers modifiers = Qt::AltModifier);
    // Alt held: it goes down and arrives alone, then the letter, then Alt comes up.
    static void held(Qt::Key letter);
    // A key going down, or coming up, alone.
    static void down(Qt::Key key);
    static void up(Qt::Key key);
    // A key pressed and released alone (Alt tapped, Esc, Return, a letter).
    static void tap(Qt::Key key);
    // Text typed key after key.
    static void type(const QString& text);
    // A left click on `widget` at `at` (its middle when null).
    static void click(QWidget* widget, QPoint at = {});
    // The mouse wheel turned by `notches` over `widget`'s middle (down when
    // negative), one event a notch, as a wheel sends them.
    static void wheel(QWidget* widget, int notches);
    // The close box of `window`'s frame clicked.
    static void closeBox(QWidget* window);
    // The modal window `is` knows answered by `key` (with `modifiers`), as a
    // person answers it: once it has the keyboard and every key queued
    // before it showed has arrived. One still unanswered after a while is
    // closed and fails the test, named by `what`.
    static void answer(std::function<bool(QWidget&)> is, Qt::Key key, Qt::KeyboardModifiers modifiers,
                       const QString& what);
    // Runs the event loop until everything queued has arrived (every box it
    // brought answered inside) and what that queued in turn ran (a button's
    // Alt key clicks it a moment later). False when it never settled.
    static bool settle();
    // Nothing left to queue and nothing queued undelivered.
    static bool idle();
};
