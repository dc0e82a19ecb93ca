/*
 * Builds menus from rows of data and later adjusts them through properties the rows leave on each
 * action. addItems creates each action, descending into submenus. It stores a row's command,
 * enabling rule and shown-while-hidden flag as dynamic properties on the action. bar() does the
 * same for whole menus and hands the bar to MenuBarEntries, so hidden menus leave it. update() and
 * follow() search every action below a window for those properties: update sets enabled from the
 * rule, and follow copies enabled and shown state from the control a command names.
 */
#include "app/dialogs/ui/menutable.h"
#include "app/dialogs/ui/menubarentries.h"
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {
const char* const CommandProperty = "menuCommand";
const char* const RuleProperty = "menuEnabledWhen";
const char* const ShownWhileHiddenProperty = "menuShownWhileHidden";

// A menu is found by its name both as a widget and as its parent's item.
void nameMenu(QMenu* menu, const QString& name)
{
    if (name.isEmpty())
        return;
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
}
}

QList<QAction*> MenuTable::addItems(QMenu* menu, const QList<Item>& items, const Run& run)
{
    QList<QAction*> made;
    for (const Item& item : items) {
        if (item.separatorBefore) {
            QAction* separator = menu->addSeparator();
            if (!item.separatorName.isEmpty())
                separator->setObjectName(item.separatorName);
        }
        QAction* a = nullptr;
        if (item.submenu.isEmpty()) {
            a = menu->addAction(item.caption);
            a->setObjectName(item.name);
        } else {
            QMenu* submenu = menu->addMenu(item.caption);
            nameMenu(submenu, item.name);
            addItems(submenu, item.submenu, run);
            // For a submenu row, the settings below apply to the action that opens the submenu.
            a = submenu->menuAction();
        }
        if (!item.shortcut.isEmpty())
            a->setShortcut(QKeySequence(item.shortcut));
        a->setCheckable(item.checkable);
        a->setVisible(item.visible);
        if (item.data.isValid())
            a->setData(item.data);
        if (!item.enabledWhen.isEmpty())
            a->setProperty(RuleProperty, item.enabledWhen);
        if (item.shownWhileHidden)
            a->setProperty(ShownWhileHiddenProperty, true);
        if (!item.command.isEmpty()) {
            a->setProperty(CommandProperty, item.command);
            if (run)
                QObject::connect(a, &QAction::triggered, menu, [run, command = item.command] { run(command); });
        }
        made << a;
    }
    return made;
}

QMenuBar* MenuTable::bar(QWidget* owner, const QList<Menu>& menus, const Run& run)
{
    auto* bar = new QMenuBar(owner);
    for (const Menu& m : menus) {
        QMenu* menu = bar->addMenu(m.caption);
        nameMenu(menu, m.name);
        // A hidden menu stays in the bar until MenuBarEntries::of below records the order and
        // takes it out.
        menu->menuAction()->setVisible(m.visible);
        addItems(menu, m.items, run);
    }
    MenuBarEntries::of(*bar);
    return bar;
}

void MenuTable::update(QWidget* root, const std::function<bool(const QString& rule)>& holds)
{
    for (QAction* a : root->findChildren<QAction*>()) {
        const QString rule = a->property(RuleProperty).toString();
        if (!rule.isEmpty())
            a->setEnabled(holds(rule));
    }
}

void MenuTable::follow(QWidget* root, const std::function<const QWidget*(const QString& command)>& controlOf)
{
    for (QAction* a : root->findChildren<QAction*>()) {
        const QString command = commandOf(*a);
        const QWidget* control = command.isEmpty() ? nullptr : controlOf(command);
        if (!control)
            continue;
        a->setEnabled(control->isEnabled());
        // isVisibleTo(root) tells whether the control would show with root, whether or not root
        // shows now. A shownWhileHidden row stays visible even when its control is hidden, but its
        // enabled state still follows the control.
        a->setVisible(control->isVisibleTo(root) || a->property(ShownWhileHiddenProperty).toBool());
    }
}

QString MenuTable::commandOf(const QAction& action)
{
    return action.property(CommandProperty).toString();
}
