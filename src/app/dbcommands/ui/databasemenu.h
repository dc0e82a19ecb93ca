#pragma once
#include "app/core/windowrequests.h"

class QWidget;

// The items of the main window's database menu: new, connect, backup and
// restore, each for a file or a server database. Installed as the window of
// OpenDatabaseCommand; they run at once and open no window of their own
// beyond their dialogs.
class DatabaseMenu {
public:
    static void installWindowFactories();

    // Runs one item for its owner, the main window. While one runs, another
    // is not started. False when the owner is no main window.
    static bool run(const OpenDatabaseCommand& command, QWidget* owner);
};
