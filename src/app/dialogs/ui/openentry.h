#pragma once
#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QModelIndex;
class QWidget;

// The cell or box a person is typing in, in one window: before any command
// of the window acts, what is typed there is taken through its own rules,
// exactly as leaving it with Tab would. The commands reached by the window's
// buttons (their Alt keys and clicks) and by the function keys are held here
// until it is taken, so a command added to the window cannot forget it; a
// command the window runs by itself (a menu item, its close) asks take()
// first. When the rules refuse the text, the command does not run and the
// cell or box stays open as typed, its own message said.
class OpenEntry : public QObject {
    Q_OBJECT
public:
    explicit OpenEntry(QWidget& window);

    // Holds the commands of every button the window has now (again for
    // buttons added later) and watches what gets the keyboard.
    void watch();
    // The open cell or box taken through its rules: an item view's open
    // editor is committed and closed, the keyboard staying in the view; a box
    // loses the keyboard (its leave rules run) and gets it back. Nothing open,
    // or nothing typed since the last take: true at once. False when the rules
    // refused the text; it stays open as typed.
    bool take();
    // Said by the rules of a cell or box while they refuse its text.
    void refuse();

signals:
    // Text typed into a box or an open cell of the window (not yet left).
    void typed();
    // An open cell or box was taken and its rules accepted it.
    void taken();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusMoved(QWidget* now);
    bool takeCell(QAbstractItemView& view, const QModelIndex& at);
    bool takeBox(QWidget* box);
    void typedNow();

    QWidget& m_window;
    bool m_refused = false;
    // A box taken and not typed into since: taken again it changes nothing.
    QPointer<QWidget> m_taken;
    // A refused cell editor kept open while a message box has the keyboard.
    QPointer<QWidget> m_kept;
};
