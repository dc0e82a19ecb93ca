#include "app/dialogs/ui/openentry.h"
#include "app/core/appcontext.h"
#include "app/db/commandwait.h"
#include "app/services/endingcheck.h"
#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>

namespace {

// A function key is a command (F1, help, reads nothing typed).
bool commandKey(int key)
{
    return key >= Qt::Key_F2 && key <= Qt::Key_F35;
}

// A key pressed with Alt (neither Ctrl nor AltGr) that would type a
// character. Qt offers such a chord to the shortcut map (every visible,
// enabled shortcut, mnemonic and menu title) before the focused widget sees
// it as a key press: one that arrives as a key press no command took, and a
// box would type its letter. AltGr characters carry no Alt (or come with
// Ctrl where AltGr is Ctrl+Alt) and type.
bool unclaimedAltChord(const QKeyEvent& key)
{
    if ((key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::GroupSwitchModifier)) != Qt::AltModifier)
        return false;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// The item view whose open editor is, or holds, `focused`, with the editor's cell.
QAbstractItemView* viewEditing(const QWidget* focused, QModelIndex* at)
{
    for (QWidget* w = focused->parentWidget(); w; w = w->parentWidget()) {
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (!view)
            continue;
        const QModelIndex current = view->currentIndex();
        QWidget* editor = current.isValid() ? view->indexWidget(current) : nullptr;
        if (!editor || (editor != focused && !editor->isAncestorOf(focused)))
            return nullptr;
        *at = current;
        return view;
    }
    return nullptr;
}

// What a command is reached through: its Alt key or shortcut comes to it.
bool commandRoad(QObject* o)
{
    return qobject_cast<QAbstractButton*>(o) || qobject_cast<QMenuBar*>(o) || qobject_cast<QAction*>(o)
        || qobject_cast<QShortcut*>(o);
}

// Whether what is typed in `w` waits for its rules: an open cell's editor
// (or a part of it), or a box that takes text.
bool typedIn(const QWidget* w)
{
    QModelIndex at;
    return viewEditing(w, &at) || w->testAttribute(Qt::WA_InputMethodEnabled);
}

// The keyboard comes back to what it left: the window behind a box, a menu of
// the bar.
bool comesBack(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

// The keyboard leaves an open cell for elsewhere in its window by these.
bool leftByHand(Qt::FocusReason reason)
{
    return reason == Qt::MouseFocusReason || reason == Qt::MenuBarFocusReason || reason == Qt::ShortcutFocusReason;
}

}

// The application's events, before any window or delegate sees them.
class OpenEntry::Path : public QObject {
public:
    explicit Path(QObject* parent)
        : QObject(parent)
    {
        connect(qApp, &QApplication::focusChanged, this, [](QWidget* old, QWidget* now) {
            for (QWidget* w : {old, now}) {
                if (OpenEntry* entry = w ? find(w) : nullptr)
                    entry->focusMoved(now);
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget* focused = QApplication::focusWidget();
        // A menu or a tip shown over a window has nothing typed of its own.
        if (focused && (focused->window()->windowType() & Qt::Popup) == Qt::Popup)
            focused = nullptr;
        switch (event->type()) {
        case QEvent::Shortcut:
            return focused && commandRoad(watched) && of(*focused).route(watched, event);
        case QEvent::KeyPress: {
            if (!focused || watched != focused)
                return false;
            // The menu bar lit by Alt reads its own letters; anything else
            // would take the letter as typed text or a search.
            if (unclaimedAltChord(*static_cast<QKeyEvent*>(event)) && !qobject_cast<QMenuBar*>(focused)) {
                messages().beep();
                return true;
            }
            const int key = static_cast<QKeyEvent*>(event)->key();
            OpenEntry* entry = commandKey(key) || key == Qt::Key_Return || key == Qt::Key_Enter ? &of(*focused) : find(focused);
            return entry && entry->route(watched, event);
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (qobject_cast<QMenuBar*>(watched) || qobject_cast<QAbstractButton*>(watched))
                return of(*static_cast<QWidget*>(watched)).route(watched, event);
            return false;
        case QEvent::MouseButtonRelease:
            if (OpenEntry* entry = qobject_cast<QAbstractButton*>(watched) ? find(static_cast<QWidget*>(watched)) : nullptr)
                return entry->route(watched, event);
            return false;
        case QEvent::Close: {
            auto* w = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
            return w && w->isWindow() && (w->windowType() & Qt::Popup) != Qt::Popup && of(*w).route(watched, event);
        }
        case QEvent::FocusOut: {
            if (!watched->isWidgetType())
                return false;
            auto* w = static_cast<QWidget*>(watched);
            QModelIndex at;
            // A window goes with its children: made only where an open cell is
            // left by hand, or a box for the menu bar.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            OpenEntry* entry = find(w);
            if (!entry && ((leftByHand(reason) && viewEditing(w, &at))
                           || (reason == Qt::MenuBarFocusReason && w->testAttribute(Qt::WA_InputMethodEnabled))))
                entry = &of(*w);
            return entry && entry->route(watched, event);
        }
        case QEvent::FocusIn:
            if (OpenEntry* entry = watched->isWidgetType() ? find(static_cast<QWidget*>(watched)) : nullptr)
                entry->route(watched, event);
            return false;
        default:
            return false;
        }
    }

};

namespace {
QPointer<QObject> thePath;
}

void OpenEntry::install()
{
    if (thePath || !qApp)
        return;
    auto* path = new Path(qApp);
    thePath = path;
    qApp->installEventFilter(path);
    // A command begins (a lost connection connected again) before its open
    // cell or box is taken: the rules may read the books.
    CommandWait::watchInput();
}

OpenEntry& OpenEntry::of(QWidget& widget)
{
    QWidget* window = widget.window();
    if (OpenEntry* entry = find(window))
        return *entry;
    return *new OpenEntry(*window);
}

OpenEntry* OpenEntry::find(const QWidget* w)
{
    return w->window()->findChild<OpenEntry*>(QString(), Qt::FindDirectChildrenOnly);
}

OpenEntry::OpenEntry(QWidget& window)
    : QObject(&window)
    , m_window(window)
{
    install();
}

void OpenEntry::focusMoved(QWidget* now)
{
    if (now != m_taken)
        m_taken = nullptr;
    if (!now || !m_window.isAncestorOf(now))
        return;
    if (auto* line = qobject_cast<QLineEdit*>(now))
        connect(line, &QLineEdit::textEdited, this, &OpenEntry::typedNow, Qt::UniqueConnection);
}

void OpenEntry::typedNow()
{
    m_taken = nullptr;
    emit typed();
}

void OpenEntry::refuse()
{
    m_refused = true;
}

void OpenEntry::later(std::function<void()> rules)
{
    m_later.append(std::move(rules));
    QTimer::singleShot(0, this, &OpenEntry::runLater);
}

void OpenEntry::runLater()
{
    while (!m_later.isEmpty())
        m_later.takeFirst()();
}

void OpenEntry::cancelBy(QAbstractButton& button)
{
    m_cancel = &button;
}

bool OpenEntry::cancels(const QObject* road) const
{
    return m_cancel && road == m_cancel;
}

QWidget* OpenEntry::open() const
{
    QWidget* focused = m_window.isActiveWindow() ? QApplication::focusWidget() : m_window.focusWidget();
    // The menu bar lit by Alt holds the keyboard for the cell or box it left open.
    if (m_menuLeft && qobject_cast<QMenuBar*>(focused))
        focused = m_menuLeft;
    if (!focused || focused == m_taken || !m_window.isAncestorOf(focused))
        return nullptr;
    return typedIn(focused) ? focused : nullptr;
}

bool OpenEntry::take()
{
    QWidget* focused = open();
    // Back from the lit menu bar first: what follows is as after Alt and a letter.
    if (focused && focused == m_menuLeft && !focused->hasFocus())
        focused->setFocus(Qt::OtherFocusReason);
    m_refused = false;
    bool accepted = true;
    if (focused) {
        QModelIndex at;
        if (QAbstractItemView* view = viewEditing(focused, &at))
            accepted = takeCell(*view, at, true);
        else
            accepted = takeBox(focused);
    }
    m_refused = false;
    if (!accepted)
        return false;
    runLater();
    return true;
}

bool OpenEntry::dropThen(const std::function<bool()>& close)
{
    drop();
    if (close())
        return true;
    // Left open with the keyboard in the box (no question took it): its
    // leaving runs its rules again. Otherwise the keyboard's return says so.
    if (keyboardBackIn(m_dropped))
        m_dropped = nullptr;
    return false;
}

void OpenEntry::drop()
{
    QWidget* focused = open();
    QModelIndex at;
    if (QAbstractItemView* view = focused ? viewEditing(focused, &at) : nullptr)
        emit view->itemDelegateForIndex(at)->closeEditor(view->indexWidget(at), QAbstractItemDelegate::NoHint);
    else if (focused)
        m_dropped = focused;
    m_later.clear();
}

bool OpenEntry::takeCell(QAbstractItemView& view, const QModelIndex& at, bool keepKeyboard)
{
    const QPointer<QWidget> editor = view.indexWidget(at);
    QAbstractItemDelegate* delegate = view.itemDelegateForIndex(at);
    // A message box the rules show must not close the editor behind it.
    m_kept = editor;
    emit delegate->commitData(editor);
    if (m_refused)
        return false;
    m_kept = nullptr;
    // Rules that show the lines afresh may have closed it already.
    if (editor && view.indexWidget(at) == editor)
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (keepKeyboard && !view.hasFocus() && view.isVisible())
        view.setFocus();
    return true;
}

bool OpenEntry::cellLeft(QWidget* editor)
{
    QModelIndex at;
    QAbstractItemView* view = viewEditing(editor, &at);
    const QWidget* now = QApplication::focusWidget();
    // A move in the view itself is the view's: it commits the cell as it moves.
    if (!view || !now || now == view || view->isAncestorOf(now) || !m_window.isAncestorOf(now))
        return false;
    const QPointer<QWidget> open = view->indexWidget(at);
    m_refused = false;
    if (cancels(now)) {
        // On its way to Cancel: dropped, not taken.
        m_dropped = open;
        return true;
    }
    if (!takeCell(*view, at, false) && open) {
        // A click's button refuses the press (m_refused); the keys come back to
        // the cell (a menu bar given the keyboard leaves it for the cell).
        QTimer::singleShot(0, open, [open] { open->setFocus(Qt::OtherFocusReason); });
    }
    return true;
}

bool OpenEntry::clickAfterRules(QAbstractButton& button)
{
    if (m_later.isEmpty())
        return false;
    const QPointer<QAbstractButton> b(&button);
    if (take() && b && b->isEnabled() && b->isVisible())
        b->click();
    return true;
}

bool OpenEntry::takeBox(QWidget* box)
{
    const QPointer<QWidget> left(box);
    // Its leave rules run as the keyboard goes, as on Tab; then it comes back.
    box->clearFocus();
    if (left && left->isVisible() && left->isEnabled())
        left->setFocus();
    if (m_refused)
        return false;
    m_taken = left;
    return true;
}

bool OpenEntry::menuKey(QMenuBar& bar, const QKeyEvent& key)
{
    QAction* menu = nullptr;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Up:
    case Qt::Key_Down:
        menu = bar.activeAction();
        break;
    default:
        if (key.modifiers() & ~(Qt::AltModifier | Qt::ShiftModifier | Qt::KeypadModifier))
            break;
        for (QAction* a : bar.actions()) {
            if (a->menu() && a->isVisible() && a->isEnabled()
                && QKeySequence::mnemonic(a->text()) == QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key.key())))) {
                menu = a;
                break;
            }
        }
    }
    if (!menu || !menu->menu())
        return false;
    // As after Alt and the letter: what is typed is taken first, a box its
    // rules show comes before the menu, and a refusal keeps the menus shut.
    const QPointer<QMenuBar> b(&bar);
    const QPointer<QAction> m(menu);
    if (take() && b && m && b->isVisible())
        openByKeys(*b, *m);
    return true;
}

void OpenEntry::openByKeys(QMenuBar& bar, QAction& menu)
{
    bar.setActiveAction(&menu);
    // Opened so, as by a click, no item is lit, so Return would choose none
    // and the first arrow down only light the first. A menu opened by its
    // keys lights its first enabled item, a submenu's entry staying shut,
    // which is what the menu's own arrow key does with nothing lit.
    QMenu* popup = menu.menu();
    if (!popup || !popup->isVisible() || popup->activeAction())
        return;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &down);
}

void OpenEntry::menuBarLeft(Qt::FocusReason reason)
{
    const QPointer<QWidget> left = m_menuLeft;
    if (!left || comesBack(reason) || QApplication::focusWidget() == left)
        return;
    m_menuLeft = nullptr;
    // Elsewhere in the window (a click, Tab): the cell or box is left now,
    // by that road, as if the menu bar had never had the keyboard.
    QFocusEvent out(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(left, &out);
}

bool OpenEntry::keyboardBackIn(const QWidget* box) const
{
    const QWidget* modal = QApplication::activeModalWidget();
    return box && box->hasFocus() && (!modal || modal == &m_window);
}

bool OpenEntry::route(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Shortcut:
        // An Alt key or a shortcut: the command, or the menu, waits for what is typed.
        if (cancels(watched))
            drop();
        else if (!take())
            return true;
        break;
    case QEvent::Close:
        // The close box (or a close asked for) takes what is typed, unless the
        // window's Cancel is its close; the ending asks nothing.
        if (watched == &m_window && !m_cancel && !EndingCheck::ending() && m_window.isVisible() && !take()) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Dropped: its leave rules do not run.
        if (watched == m_dropped)
            return true;
        if (watched == m_kept && reason == Qt::ActiveWindowFocusReason)
            return true;
        auto* w = static_cast<QWidget*>(watched);
        if (qobject_cast<QMenuBar*>(w)) {
            menuBarLeft(reason);
            return false;
        }
        // Alt tapped alone only lights the menu bar: the cell or box stays
        // open as typed, its rules unasked, until a menu opens or the
        // keyboard goes elsewhere.
        if (reason == Qt::MenuBarFocusReason && typedIn(w)) {
            auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget());
            if (bar && bar->window() == &m_window) {
                m_menuLeft = w;
                return true;
            }
        }
        // A click on a button moves the keyboard first: a refusal on the way stops the click.
        m_refused = false;
        if (leftByHand(reason) && cellLeft(w))
            return true;
        if (reason == Qt::MouseFocusReason && cancels(QApplication::focusWidget())
            && w->testAttribute(Qt::WA_InputMethodEnabled)) {
            m_dropped = w;
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (watched == m_kept)
            m_kept = nullptr;
        if (watched == m_dropped)
            m_dropped = nullptr;
        if (watched == m_menuLeft)
            m_menuLeft = nullptr;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (qobject_cast<QMenuBar*>(watched))
            return !take();
        if (auto* b = qobject_cast<QAbstractButton*>(watched); b && !cancels(b)) {
            if (m_refused) {
                m_refused = false;
                m_pressStopped = b;
                return true;
            }
            if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                break;
            // A button the click does not give the keyboard: nothing has taken the cell yet.
            if (!(b->focusPolicy() & Qt::ClickFocus) && open() && !open()->isAncestorOf(b) && !take()) {
                m_pressStopped = b;
                return true;
            }
            return clickAfterRules(*b);
        }
        break;
    case QEvent::MouseButtonRelease:
        // The release of a press stopped goes nowhere (the view under a
        // grid's corner button would take it).
        if (watched == m_pressStopped) {
            m_pressStopped = nullptr;
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (commandKey(key))
            return !take();
        if (auto* bar = qobject_cast<QMenuBar*>(watched))
            return m_menuLeft && menuKey(*bar, *static_cast<QKeyEvent*>(event));
        // Return to a dialog's default button: the box typed in is taken first
        // (an open cell's delegate takes Return itself).
        QModelIndex at;
        auto* line = qobject_cast<QLineEdit*>(watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && line && qobject_cast<QDialog*>(&m_window)
            && !viewEditing(line, &at))
            return !take();
        // Esc to a dialog from a box: the dialog goes without the box's rules.
        if (key == Qt::Key_Escape && line && qobject_cast<QDialog*>(&m_window) && !viewEditing(line, &at)) {
            drop();
            // Still open at the next turn, the keyboard in the box and no
            // question over it: the box is left by its rules again. A question
            // the Esc asks keeps it dropped until the keyboard is back in it.
            QTimer::singleShot(0, this, [this] {
                if (m_window.isVisible() && keyboardBackIn(m_dropped))
                    m_dropped = nullptr;
            });
        }
        if (watched == m_taken)
            m_taken = nullptr;
        if (watched == m_dropped && key != Qt::Key_Escape)
            m_dropped = nullptr;
        break;
    }
    default:
        break;
    }
    return false;
}
