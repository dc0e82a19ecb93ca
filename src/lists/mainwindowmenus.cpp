/*
 * Forwards a list's menu marks and captions to the main window's named menu items; a call does
 * nothing, or reads false, when the window is gone or has no such item.
 */
#include "lists/mainwindowmenus.h"
#include "app/mainwindow/frmmain.h"
#include <QAction>

MainWindowMenus::MainWindowMenus(frmMain* window)
    : m_window(window)
{
}

void MainWindowMenus::setChecked(const QString& item, bool checked)
{
    if (QAction* a = m_window ? m_window->menuItem(item) : nullptr) {
        // An item is made checkable only when it is checked; unchecking leaves its checkability as
        // it was.
        if (checked)
            a->setCheckable(true);
        a->setChecked(checked);
    }
}

bool MainWindowMenus::isChecked(const QString& item) const
{
    const QAction* a = m_window ? m_window->menuItem(item) : nullptr;
    return a && a->isChecked();
}

void MainWindowMenus::setCaption(const QString& item, const QString& caption)
{
    if (QAction* a = m_window ? m_window->menuItem(item) : nullptr)
        a->setText(caption);
}
