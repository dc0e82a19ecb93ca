#include "givencommand.h"
#include "app/db/commandwait.h"
#include <QCoreApplication>
#include <QKeySequence>
#include <QObject>
#include <QShortcutEvent>

void giveCommand(const std::function<void()>& work)
{
    CommandWait::watchInput();
    // A shortcut's event, as the window system's key runs it, to nobody in
    // particular: the application's watch sees every event first.
    QObject nobody;
    QShortcutEvent shortcut(QKeySequence(), 0);
    QCoreApplication::sendEvent(&nobody, &shortcut);
    work();
}
