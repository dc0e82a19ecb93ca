#include "app/core/mainwindowport.h"

namespace {
MainWindowPort* currentWindow = nullptr;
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
    return currentWindow ? currentWindow->widget() : nullptr;
}
