#include "app/dialogs/ui/focusreturn.h"
#include <QApplication>

FocusReturn::FocusReturn() : m_owner(QApplication::activeWindow()) {}

FocusReturn::~FocusReturn()
{
    if (m_owner && m_owner->isVisible())
        m_owner->activateWindow();
}
