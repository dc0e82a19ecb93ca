#pragma once
#include <QVariantMap>

class QWidget;

// The items of the main window's database menu: new, connect, backup and
// restore, each for a file or a server database. Installed as the windows
// "NewDatabase", "ConnectDatabase", "BackupDatabase" and "RestoreDatabase"
// of the main window's commands; they run at once and open no window of
// their own beyond their dialogs.
class DatabaseMenu {
public:
    static void installWindowFactories();

    // Runs one item: the window name, the target's members ("engine" "file"
    // or "server", "descriptionWidth") and the main window. While one runs,
    // another is not started. False when the name is none of these.
    static bool run(const QString& window, const QVariantMap& members, QWidget* owner);
};
