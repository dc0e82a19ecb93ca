#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Menus as data: one row an item, built by one builder. A window keeps its
// menus as a table and says only what a row's command does and when a
// row's rule holds; captions, names and order stay in the table.
class MenuTable {
public:
    struct Item {
        Item(QString name, QString caption, QString command = {}, QString enabledWhen = {}, QString shortcut = {})
            : name(std::move(name))
            , caption(std::move(caption))
            , command(std::move(command))
            , enabledWhen(std::move(enabledWhen))
            , shortcut(std::move(shortcut))
        {
        }
        QString name;            // object name of the QAction
        QString caption;
        QString command;         // handed to the owner's run; "" runs nothing
        QString enabledWhen;     // a rule the owner answers (update); "" always enabled
        QString shortcut;        // a key sequence's text; "" none
        bool visible = true;
        bool checkable = false;
        bool separatorBefore = false;
        // For follow(): the item stays shown while the control of its command is hidden.
        bool shownWhileHidden = false;
        QString separatorName;   // object name of that separator, for an owner that shows and hides it
        QVariant data;
        // A submenu's rows: the row opens a submenu named and captioned as the row.
        QList<Item> submenu;
    };
    struct Menu {
        QString name;            // object name of the QMenu and of its entry in the bar; "" leaves them unnamed
        QString caption;
        QList<Item> items;
        bool visible = true;     // whether its entry in the bar shows
    };
    using Run = std::function<void(const QString& command)>;

    // The items in `menu`, in order; a triggered item runs its command. A
    // submenu row gives its submenu's entry.
    static QList<QAction*> addItems(QMenu* menu, const QList<Item>& items, const Run& run);
    // A menu bar owned by `owner` holding the menus in order; a hidden one
    // is out of the bar until shown (MenuBarEntries lists them all).
    static QMenuBar* bar(QWidget* owner, const QList<Menu>& menus, const Run& run);
    // Every item below `root` that has an enabledWhen rule is enabled as `holds` answers it.
    static void update(QWidget* root, const std::function<bool(const QString& rule)>& holds);
    // Every item below `root` whose command names a control (controlOf
    // answers it, else nullptr) offers what that control offers: enabled
    // while the control is, shown while the control would show in `root`
    // (unless the row is shownWhileHidden). Other items keep their state.
    static void follow(QWidget* root, const std::function<const QWidget*(const QString& command)>& controlOf);
    // The command of an item built here ("" for any other action).
    static QString commandOf(const QAction& action);
};
