#pragma once
#include <QList>
#include <QString>
#include <optional>

// The hidden context and sort menus of the main window serve the current
// page: which items each page shows and what they are called.
class TabMenus {
public:
    struct Change {
        QString item;                     // object name of a menu item (QAction)
        std::optional<bool> visible;
        std::optional<QString> caption;
    };
    // The reset every page starts from, then the changes of the page, in order.
    static QList<Change> forPage(int page);
};
