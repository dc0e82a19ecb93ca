#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QAction;
class QKeyEvent;
class QMenuBar;
class QModelIndex;
class QWidget;

// The cell or box a person is typing in: before any command of its window
// acts, what is typed there is taken through its own rules, exactly as
// leaving it with Tab would. The path is the program's, installed once on
// the application, so every window, present or future, is covered without
// code of its own, whatever reaches the command: a button's Alt key and
// click, a menu opened by its Alt key, its letter after an Alt tap or a
// click, a menu item's, an action's or a QShortcut's keys however late they
// were made, the function keys, Return to a dialog's default button, the
// window's close box; whatever takes the keyboard from an open cell (a click
// elsewhere, a label's Alt key, another window) takes it first too.
//
// It is taken when the command runs or the menu opens, never when a key
// merely goes down: Alt tapped alone only lights the menu bar, the cell
// staying open as typed (Esc or Alt again gives it the keyboard back). A box
// the rules show comes first; the keys typed while it is up are its own, and
// the command runs once after it, by that same press. Nothing of one press
// is kept for the next.
//
// The rules' side of the contract: a rule that refuses the text (or changes
// it) says so by calling refuse() while it runs, and that alone stops the
// command; the cell or box then stays open showing what the rules left, the
// keyboard in it. A rule that only shows its message, or only puts the
// keyboard back, lets the command run over the refused text. Rules that may
// show a box after a cell's commit go through later().
//
// A key pressed with Alt that no visible, enabled command takes (Qt's
// shortcut map found none) never reaches a box, a cell or a list: it is
// dropped with the desktop's beep. Characters typed with AltGr still type.
//
// One object per window holds what its rules say (of()); it needs no set-up.
class OpenEntry : public QObject {
    Q_OBJECT
public:
    // The path, on the application's events; once (again changes nothing).
    static void install();
    // The path's part for the window `widget` lies in, made when first asked.
    static OpenEntry& of(QWidget& widget);

    // The open cell or box taken through its rules: an item view's open
    // editor is committed and closed, the keyboard staying in the view; a box
    // loses the keyboard (its leave rules run) and gets it back. Nothing open,
    // or nothing typed since the last take: true at once. False when the rules
    // refused the text; it stays open as typed. The rules left for later run
    // before it returns true.
    bool take();
    // Esc and Cancel: what is typed in the open cell or box is dropped
    // without its rules (a cell shows its value again, a box's leave rules
    // do not run), then `close` runs. When it leaves the window open the box
    // is as it was, its rules to run when it is left.
    bool dropThen(const std::function<bool()>& close);
    // `button` is the window's Cancel: it, its Alt key and the window's close
    // box drop what is typed (dropThen) instead of taking it.
    void cancelBy(QAbstractButton& button);
    // Said by the rules of a cell or box while they refuse its text, or
    // change it: the command that left it stops.
    void refuse();
    // Rules that must run after a cell's commit or a box's leaving has ended,
    // not inside it (they may show a box): at the next turn, or before the
    // command that comes first.
    void later(std::function<void()> rules);

signals:
    // Text typed into a box or an open cell of the window (not yet left).
    void typed();

private:
    class Path;
    explicit OpenEntry(QWidget& window);
    // The part of the window `w` lies in, when one was made.
    static OpenEntry* find(const QWidget* w);
    // What the path does with one event of the application; true: it stops there.
    bool route(QObject* watched, QEvent* event);
    // A key to the menu bar lit by Alt alone: true when it opens a menu (it
    // was taken first) or stops there, refused.
    bool menuKey(QMenuBar& bar, const QKeyEvent& key);
    // The bar's `menu` opened as its Alt key opens it: its first enabled item lit.
    static void openByKeys(QMenuBar& bar, QAction& menu);
    // The lit menu bar lost the keyboard by `reason`.
    void menuBarLeft(Qt::FocusReason reason);
    // The keyboard is in `box` again, no question of another window over it.
    bool keyboardBackIn(const QWidget* box) const;
    void focusMoved(QWidget* now);
    // The open cell or box of the window: one whose text take() would take.
    QWidget* open() const;
    // keepKeyboard: the keyboard comes back to the view (it stays where a
    // click put it otherwise).
    bool takeCell(QAbstractItemView& view, const QModelIndex& at, bool keepKeyboard);
    bool takeBox(QWidget* box);
    // An open cell the keyboard leaves for elsewhere in the window (a click,
    // the menu bar, a label's Alt key): taken before the delegate closes it,
    // so that a refused text stays open as typed.
    bool cellLeft(QWidget* editor);
    // A press on a button while rules wait: they run (a box they show would
    // take the release), then the click.
    bool clickAfterRules(QAbstractButton& button);
    bool cancels(const QObject* road) const;
    // The open cell closed without its rules, or the box left without them.
    void drop();
    void runLater();
    void typedNow();

    QWidget& m_window;
    bool m_refused = false;
    // A box taken and not typed into since: taken again it changes nothing.
    QPointer<QWidget> m_taken;
    // A refused cell editor kept open while a message box has the keyboard.
    QPointer<QWidget> m_kept;
    // A box dropped by Esc or Cancel: its leaving runs no rules.
    QPointer<QWidget> m_dropped;
    // The open cell or box the menu bar took the keyboard from (Alt tapped):
    // still open as typed.
    QPointer<QWidget> m_menuLeft;
    QPointer<QAbstractButton> m_cancel;
    // A button whose press the rules stopped: its release is not its.
    QPointer<QAbstractButton> m_pressStopped;
    QList<std::function<void()>> m_later;
};
