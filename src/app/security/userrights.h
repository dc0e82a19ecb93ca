#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The twenty-two rights of a user: each right column of table Users shows or
// hides (or enables) the main window's toolbar button and menu item for it
// (WindowRights applies them).
class UserRights {
public:
    enum class Effect {
        ShowBoth,              // button and menu item shown or hidden
        ShowButtonEnableMenu,  // button shown or hidden, menu item enabled or disabled
        ShowMenu               // menu item only, shown or hidden
    };
    struct Right {
        QString column;     // right column of Users
        QString button;     // object name of the toolbar button, empty for none
        QString menuItem;   // object name of the menu item (a QAction)
        Effect effect;
    };

    // In the order the rights are applied.
    static const QList<Right>& table();
    static QStringList columns();
};
