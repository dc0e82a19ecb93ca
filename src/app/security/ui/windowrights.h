#pragma once
#include <QList>

class QWidget;

// A user's rights on a window: the toolbar buttons and menu items of
// UserRights' table, found under the window by object name.
class WindowRights {
public:
    // Applies one value per right (in table order) to the controls found
    // under root by object name. Fewer values than rights: the rest are left.
    static void apply(QWidget* root, const QList<bool>& values);
    // Every right granted: everything shown and enabled.
    static void grantAll(QWidget* root);
};
