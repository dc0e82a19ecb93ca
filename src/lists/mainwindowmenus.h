#pragma once
#include "lists/listmenus.h"
#include <QPointer>

class frmMain;

// The main window's hidden sort and context menus, as the hosted lists mark them.
class MainWindowMenus : public ListMenus {
public:
    explicit MainWindowMenus(frmMain* window);
    void setChecked(const QString& item, bool checked) override;
    bool isChecked(const QString& item) const override;
    void setCaption(const QString& item, const QString& caption) override;

private:
    QPointer<frmMain> m_window;
};
