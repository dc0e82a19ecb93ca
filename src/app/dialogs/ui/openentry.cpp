#include "app/dialogs/ui/openentry.h"
#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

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

bool OpenEntry::take()
{
    QWidget* focused = m_window.isActiveWindow() ? QApplication::focusWidget() : m_window.focusWidget();
    m_refused = false;
    bool accepted = true;
    if (focused && focused != m_taken && m_window.isAncestorOf(focused)) {
        QModelIndex at;
        if (QAbstractItemView* view = viewEditing(focused, &at))
            accepted = takeCell(*view, at);
        else if (focused->testAttribute(Qt::WA_InputMethodEnabled))
            accepted = takeBox(focused);
    }
    m_refused = false;
    if (accepted)
        emit taken();
    return accepted;
}

bool OpenEntry::takeCell(QAbstractItemView& view, const QModelIndex& at)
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
    if (!view.hasFocus() && view.isVisible())
        view.setFocus();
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
        // A button's Alt key: the command waits for what is typed.
        if (qobject_cast<QAbstractButton*>(watched) && !take())
            return true;
        break;
    case QEvent::FocusOut:
        if (watched == m_kept && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            return true;
        // A click on a button moves the keyboard first: a refusal on the way stops the click.
        m_refused = false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (qobject_cast<QAbstractButton*>(watched) && m_refused) {
            m_refused = false;
            return true;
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
