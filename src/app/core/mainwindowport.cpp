/*
 * Keeps the current main window in a file-level pointer and the widget-to-window lookup in a
 * static function. windowOf calls the lookup only for a non-null widget, and only once a lookup is
 * installed.
 */
#include "app/core/mainwindowport.h"

namespace {
MainWindowPort* currentWindow = nullptr;

MainWindowPort::Lookup& lookupSlot()
{
    static MainWindowPort::Lookup lookup;
    return lookup;
}
}

MainWindowPort::~MainWindowPort()
{
    // A window that goes while current leaves no dangling owner behind.
    if (currentWindow == this)
        currentWindow = nullptr;
}

MainWindowPort* MainWindowPort::current()
{
    return currentWindow;
}

void MainWindowPort::setCurrent(MainWindowPort* window)
{
    currentWindow = window;
}

QWidget* MainWindowPort::owner()
{
    // Dialog owner is the current window's widget, nullptr while no main window is current.
    return currentWindow ? currentWindow->widget() : nullptr;
}

MainWindowPort* MainWindowPort::windowOf(QWidget* widget)
{
    return widget && lookupSlot() ? lookupSlot()(widget) : nullptr;
}

void MainWindowPort::setLookup(Lookup lookup)
{
    lookupSlot() = std::move(lookup);
}
