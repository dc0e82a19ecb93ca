#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QModelIndex;
class QWidget;

// The cell or box a person is typing in, in one window: before any command
// of the window acts, what is typed there is taken through its own rules,
// exactly as leaving it with Tab would. Every road to a command is held here
// until it is taken, so a command added to the window cannot forget it: a
// button's Alt key and click, a menu bar's Alt key and click (before its
// menu opens and takes the keyboard), a menu item's or a QShortcut's keys,
// and the function keys; a command the window runs by itself (its close)
// asks take() first. When the rules refuse the text, or change it, the
// command does not run and the cell or box stays open showing what the
// rules left, its own message said. A box the rules show comes before the
// command, which goes on after it.
class OpenEntry : public QObject {
    Q_OBJECT
public:
    explicit OpenEntry(QWidget& window);

    // Holds the commands of every button, menu bar, menu item and shortcut
    // the window has now (again for ones added later) and watches what gets
    // the keyboard.
    void watch();
    // The open cell or box taken through its rules: an item view's open
    // editor is committed and closed, the keyboard staying in the view; a box
    // loses the keyboard (its leave rules run) and gets it back. Nothing open,
    // or nothing typed since the last take: true at once. False when the rules
    // refused the text; it stays open as typed. The rules left for later run
    // before it returns true.
    bool take();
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusMoved(QWidget* now);
    // keepKeyboard: the keyboard comes back to the view (it stays where a
    // click put it otherwise).
    bool takeCell(QAbstractItemView& view, const QModelIndex& at, bool keepKeyboard);
    bool takeBox(QWidget* box);
    // An open cell left by a click elsewhere in the window: taken before the
    // delegate closes it, so that a refused text stays open as typed.
    bool cellLeftByClick(QWidget* editor);
    // A press on a button while rules wait: they run (a box they show would
    // take the release), then the click.
    bool clickAfterRules(QAbstractButton& button);
    void runLater();
    void typedNow();

    QWidget& m_window;
    bool m_refused = false;
    // A box taken and not typed into since: taken again it changes nothing.
    QPointer<QWidget> m_taken;
    // A refused cell editor kept open while a message box has the keyboard.
    QPointer<QWidget> m_kept;
    QList<std::function<void()>> m_later;
};
