#pragma once
#include <QString>

// The menu items a list's load and sorting mark: the main window's hidden
// sort and context menus for a hosted list, the picker's own for a picker.
// Items are named as the windows name them ("mnuSorting", "mnuByDate", ...);
// an item the menus lack is ignored.
class ListMenus {
public:
    virtual ~ListMenus() = default;
    virtual void setChecked(const QString& item, bool checked) = 0;
    virtual bool isChecked(const QString& item) const = 0;
    virtual void setCaption(const QString& item, const QString& caption) = 0;
};
