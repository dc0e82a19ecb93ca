#pragma once
#include "app/dialogs/ui/menutable.h"
#include <QList>
#include <QString>

// The main window's menu bar as data: one row an item, in the order the bar
// shows them. An item's command is the main command of its own name
// (MainCommands), or CloseCommand; the two items the lists only mark
// ("Print List" and "Filter") run none. The menus of the current page start
// hidden; TabMenus shows and names them for each page.
class MainMenus {
public:
    static const QList<MenuTable::Menu>& table();

    static inline const QString CloseCommand = QStringLiteral("close");   // closes the main window
};
