/*
 * Gives screen readers an account of a menu item when its spoken caption differs from the caption
 * stripped of its &. install() registers itemFactory once, and Qt then asks the factory about each
 * QAction. The factory returns nothing, leaving Qt's own account, for separators, for actions
 * shown in no menu or bar, and for captions whose spoken form matches. The interface holds guarded
 * pointers to the action and to the menu or bar showing it, so a destroyed one reads as null
 * rather than dangling.
 */
#include "app/dialogs/ui/menuitemaccessible.h"
#include "app/util/captiontext.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

// The menu or menu bar an action shows in.
QWidget* ownerOf(QAction* action)
{
    // The first menu or bar among the associated objects wins, so an action shown in several menus
    // is described as in the first.
    for (QObject* o : action->associatedObjects()) {
        if (qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o))
            return static_cast<QWidget*>(o);
    }
    return nullptr;
}

QAccessibleInterface* itemFactory(const QString& className, QObject* object)
{
    auto* action = className == QLatin1String("QAction") ? qobject_cast<QAction*>(object) : nullptr;
    if (!action || action->isSeparator())
        return nullptr;
    // What Qt names the item: its caption without the "&".
    const QString qtName = CaptionText::withoutMark(action->text());
    QWidget* owner = ownerOf(action);
    // Returning null leaves the item to Qt's own factories.
    if (!owner || CaptionText::spoken(action->text()) == qtName)
        return nullptr;
    return new MenuItemAccessible(owner, action);
}

} // namespace

MenuItemAccessible::MenuItemAccessible(QWidget* owner, QAction* action)
    : m_owner(owner)
    , m_action(action)
{
}

void MenuItemAccessible::install()
{
    // A function-local static runs its initializer only on the first call, so the factory is
    // registered a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&itemFactory);
        return true;
    }();
    (void)installed;
}

bool MenuItemAccessible::isValid() const
{
    return m_action && m_owner;
}

QObject* MenuItemAccessible::object() const
{
    return m_action;
}

QWindow* MenuItemAccessible::window() const
{
    // The handle of the owner's top-level window; it is null until that window is created.
    return m_owner ? m_owner->window()->windowHandle() : nullptr;
}

QAccessibleInterface* MenuItemAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(m_owner.data());
}

QAccessibleInterface* MenuItemAccessible::child(int index) const
{
    // A submenu item has its menu as its single child, at index 0; other items have no children.
    return index == 0 && m_action && m_action->menu() ? QAccessible::queryAccessibleInterface(m_action->menu()) : nullptr;
}

int MenuItemAccessible::childCount() const
{
    return m_action && m_action->menu() ? 1 : 0;
}

int MenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return child && m_action && child->object() == m_action->menu() ? 0 : -1;
}

QAccessibleInterface* MenuItemAccessible::childAt(int, int) const
{
    return nullptr;
}

QString MenuItemAccessible::text(QAccessible::Text t) const
{
    if (!m_action)
        return {};
    if (t == QAccessible::Name)
        return CaptionText::spoken(m_action->text());
    if (t == QAccessible::Accelerator) {
        if (!m_action->shortcut().isEmpty())
            return m_action->shortcut().toString(QKeySequence::NativeText);
        // Without a shortcut, the Alt key from the & in the caption is reported: for "&Save" that
        // is Alt+S.
        const QKeySequence mnemonic = QKeySequence::mnemonic(m_action->text());
        return mnemonic.toString(QKeySequence::NativeText);
    }
    return {};
}

// Names cannot be changed through this interface; such calls are ignored.
void MenuItemAccessible::setText(QAccessible::Text, const QString&)
{
}

QRect MenuItemAccessible::rect() const
{
    QRect r;
    if (auto* bar = qobject_cast<QMenuBar*>(m_owner.data()))
        r = bar->actionGeometry(m_action);
    else if (auto* menu = qobject_cast<QMenu*>(m_owner.data()))
        r = menu->actionGeometry(m_action);
    // actionGeometry is in the owner's coordinates, so it is moved by the owner's screen position:
    // an item at (10,0) in a bar at (200,100) on screen gives (210,100).
    return m_owner ? r.translated(m_owner->mapToGlobal(QPoint(0, 0))) : r;
}

QAccessible::Role MenuItemAccessible::role() const
{
    return QAccessible::MenuItem;
}

QAccessible::State MenuItemAccessible::state() const
{
    QAccessible::State s;
    if (!m_action || !m_owner)
        return s;
    // The item reads as invisible when either its menu or bar, or the action itself, is not shown.
    if (!m_owner->isVisible() || !m_action->isVisible())
        s.invisible = true;
    if (auto* menu = qobject_cast<QMenu*>(m_owner.data()); menu && menu->activeAction() == m_action)
        s.focused = true;
    if (auto* bar = qobject_cast<QMenuBar*>(m_owner.data()); bar && bar->activeAction() == m_action)
        s.focused = true;
    s.focusable = true;
    s.disabled = !m_action->isEnabled();
    s.checkable = m_action->isCheckable();
    s.checked = m_action->isChecked();
    s.hasPopup = m_action->menu() != nullptr;
    return s;
}

void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType t)
{
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList MenuItemAccessible::actionNames() const
{
    if (!m_action || !m_action->isEnabled())
        return {};
    // The first name is showMenu for a submenu item and press for any other item; a checkable item
    // adds toggle, and a disabled item offers no names.
    QStringList names{m_action->menu() ? showMenuAction() : pressAction()};
    if (m_action->isCheckable())
        names << toggleAction();
    return names;
}

void MenuItemAccessible::doAction(const QString& actionName)
{
    if (!m_action || !m_action->isEnabled())
        return;
    if (actionName == pressAction()) {
        m_action->trigger();
    } else if (actionName == toggleAction()) {
        m_action->toggle();
    } else if (actionName == showMenuAction()) {
        if (auto* bar = qobject_cast<QMenuBar*>(m_owner.data()))
            bar->setActiveAction(m_action);
        else if (auto* menu = qobject_cast<QMenu*>(m_owner.data()))
            menu->setActiveAction(m_action);
    }
}

QStringList MenuItemAccessible::keyBindingsForAction(const QString& actionName) const
{
    // Only press has a binding, the shortcut; the Alt key from the caption is reported by text()
    // but not here.
    if (actionName == pressAction() && m_action && !m_action->shortcut().isEmpty())
        return {m_action->shortcut().toString(QKeySequence::NativeText)};
    return {};
}
