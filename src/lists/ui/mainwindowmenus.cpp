/*
 * Passes a hosted list's menu marks and captions to the main window's menu items by name; with no
 * window, a closed one or no such item, each call does nothing.
 */
#include "lists/ui/mainwindowmenus.h"
#include "app/core/mainwindowport.h"
#include <QAction>
#include <QWidget>

MainWindowMenus::MainWindowMenus(MainWindowPort* window)
    : m_port(window)
    , m_window(window ? window->widget() : nullptr)
{
}

MainWindowPort* MainWindowMenus::window() const
{
    // The QPointer empties when the widget is destroyed, so a closed window's port is never asked.
    return m_window ? m_port : nullptr;
}

void MainWindowMenus::setChecked(const QString& item, bool checked)
{
    if (QAction* a = window() ? window()->menuItem(item) : nullptr) {
        // A non-checkable action ignores setChecked, so marking first makes it checkable;
        // unmarking leaves it as it is.
        if (checked)
            a->setCheckable(true);
        a->setChecked(checked);
    }
}

bool MainWindowMenus::isChecked(const QString& item) const
{
    const QAction* a = window() ? window()->menuItem(item) : nullptr;
    return a && a->isChecked();
}

void MainWindowMenus::setCaption(const QString& item, const QString& caption)
{
    if (QAction* a = window() ? window()->menuItem(item) : nullptr)
        a->setText(caption);
}
