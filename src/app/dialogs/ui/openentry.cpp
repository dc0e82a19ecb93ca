#include "app/dialogs/ui/openentry.h"
#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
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

// The item view whose open editor is, or holds, `focused`, with the editor's cell.
QAbstractItemView* viewEditing(QWidget* focused, QModelIndex* at)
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

}

OpenEntry::OpenEntry(QWidget& window)
    : QObject(&window)
    , m_window(window)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

void OpenEntry::watch()
{
    for (QAbstractButton* b : m_window.findChildren<QAbstractButton*>())
        b->installEventFilter(this);
    for (QMenuBar* bar : m_window.findChildren<QMenuBar*>())
        bar->installEventFilter(this);
    // A menu's items are its children; a window's own actions and shortcuts its.
    for (QAction* a : m_window.findChildren<QAction*>())
        a->installEventFilter(this);
    for (QShortcut* s : m_window.findChildren<QShortcut*>())
        s->installEventFilter(this);
    focusMoved(QApplication::focusWidget());
}

void OpenEntry::focusMoved(QWidget* now)
{
    if (now != m_taken)
        m_taken = nullptr;
    if (!now || !m_window.isAncestorOf(now))
        return;
    // Installed again it moves to the front: it sees the keys before a
    // delegate that closes the editor it watches.
    now->installEventFilter(this);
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

bool OpenEntry::take()
{
    QWidget* focused = m_window.isActiveWindow() ? QApplication::focusWidget() : m_window.focusWidget();
    m_refused = false;
    bool accepted = true;
    if (focused && focused != m_taken && m_window.isAncestorOf(focused)) {
        QModelIndex at;
        if (QAbstractItemView* view = viewEditing(focused, &at))
            accepted = takeCell(*view, at, true);
        else if (focused->testAttribute(Qt::WA_InputMethodEnabled))
            accepted = takeBox(focused);
    }
    m_refused = false;
    if (!accepted)
        return false;
    runLater();
    return true;
}

bool OpenEntry::takeCell(QAbstractItemView& view, const QModelIndex& at, bool keepKeyboard)
{
    const QPointer<QWidget> editor = view.indexWidget(at);
    QAbstractItemDelegate* delegate = view.itemDelegateForIndex(at);
    // A message box the rules show must not close the editor behind it.
    m_kept = editor;
    editor->installEventFilter(this);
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

bool OpenEntry::cellLeftByClick(QWidget* editor)
{
    QModelIndex at;
    QAbstractItemView* view = viewEditing(editor, &at);
    const QWidget* now = QApplication::focusWidget();
    // A click in the view itself is the view's: it commits the cell as it moves.
    if (!view || !now || now == view || view->isAncestorOf(now) || !m_window.isAncestorOf(now))
        return false;
    const QPointer<QWidget> open = view->indexWidget(at);
    m_refused = false;
    if (!takeCell(*view, at, false) && open) {
        // The click's button refuses the press (m_refused); the keys come back to the cell.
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

bool OpenEntry::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Shortcut:
        // An Alt key or a shortcut: the command, or the menu, waits for what is typed.
        if (commandRoad(watched) && !take())
            return true;
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == m_kept && reason == Qt::ActiveWindowFocusReason)
            return true;
        // A click on a button moves the keyboard first: a refusal on the way stops the click.
        m_refused = false;
        if (reason == Qt::MouseFocusReason && watched->isWidgetType() && cellLeftByClick(static_cast<QWidget*>(watched)))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (qobject_cast<QMenuBar*>(watched))
            return !take();
        if (auto* b = qobject_cast<QAbstractButton*>(watched)) {
            if (m_refused) {
                m_refused = false;
                return true;
            }
            if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                return clickAfterRules(*b);
        }
        break;
    case QEvent::FocusIn:
        if (watched == m_kept)
            m_kept = nullptr;
        break;
    case QEvent::KeyPress:
        if (watched != QApplication::focusWidget())
            break;
        if (commandKey(static_cast<QKeyEvent*>(event)->key()))
            return !take();
        if (watched == m_taken)
            m_taken = nullptr;
        break;
    default:
        break;
    }
    return false;
}
