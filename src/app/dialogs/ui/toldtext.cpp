/*
 * Sends a screen reader a text-update event that replaces the last told value with the new one,
 * and skips repeats.
 */
#include "app/dialogs/ui/toldtext.h"
#include <QAccessible>

void ToldText::tell(QObject* control, const QString& now)
{
    if (now == m_told)
        return;
    QAccessibleTextUpdateEvent event(control, 0, m_told, now);
    m_told = now;
    QAccessible::updateAccessibility(&event);
}
