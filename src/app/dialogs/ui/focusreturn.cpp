#include "app/dialogs/ui/focusreturn.h"
#include <QApplication>
#include <QPointer>

namespace {
// The window the keyboard was last given back to: while the platform has
// still to make it active, no window is, and a box opened then (after a busy
// display or a file dialog hid) goes back to it too.
QPointer<QWidget> lastOwner;

// Whether `window` is `top` or was opened from it, window over window.
bool within(const QWidget* window, const QWidget* top)
{
    for (const QWidget* w = window; w; w = w->parentWidget()) {
        if (w == top)
            return true;
    }
    return false;
}

QWidget* openedFrom(const QWidget* dialog)
{
    QWidget* parent = dialog && dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    // While a modal window shows, every other window but those it opened is
    // blocked: the keyboard can only go back to it, or to one of its own.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == dialog || (modal && !modal->isVisible()))
        modal = nullptr;
    if (parent && parent->isVisible() && (!modal || within(parent, modal)))
        return parent;
    if (modal)
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return lastOwner && lastOwner->isVisible() ? lastOwner.data() : nullptr;
}
}

FocusReturn::FocusReturn(const QWidget* dialog) : m_owner(openedFrom(dialog)) {}

FocusReturn::~FocusReturn()
{
    if (m_owner && m_owner->isVisible()) {
        m_owner->activateWindow();
        lastOwner = m_owner;
    }
}
