/*
 * Applies a list of on/off rights to a window by walking UserRights' table in order and looking up
 * each right's toolbar button and menu action by object name under the given root; grantAll passes
 * true for every entry.
 */
#include "app/security/ui/windowrights.h"
#include "app/security/userrights.h"
#include <QAbstractButton>
#include <QAction>
#include <QWidget>

void WindowRights::apply(QWidget* root, const QList<bool>& values)
{
    if (!root)
        return;
    const QList<UserRights::Right>& rights = UserRights::table();
    // Stops at the shorter of the table and the values, so values beyond the table's length are
    // ignored.
    for (qsizetype i = 0; i < rights.size() && i < values.size(); ++i) {
        const UserRights::Right& r = rights[i];
        const bool on = values[i];
        if (!r.button.isEmpty()) {
            if (auto* b = root->findChild<QAbstractButton*>(r.button))
                b->setVisible(on);
        }
        if (auto* a = root->findChild<QAction*>(r.menuItem)) {
            if (r.effect == UserRights::Effect::ShowButtonEnableMenu)
                a->setEnabled(on);
            else
                a->setVisible(on);
        }
    }
}

void WindowRights::grantAll(QWidget* root)
{
    apply(root, QList<bool>(UserRights::table().size(), true));
}
