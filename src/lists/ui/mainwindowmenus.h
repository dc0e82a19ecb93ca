#pragma once
#include "lists/listmenus.h"
#include <QPointer>

class MainWindowPort;
class QWidget;

// The main window's hidden sort and context menus, as the hosted lists mark them.
class MainWindowMenus : public ListMenus {
public:
    explicit MainWindowMenus(MainWindowPort* window);
    void setChecked(const QString& item, bool checked) override;
    bool isChecked(const QString& item) const override;
    void setCaption(const QString& item, const QString& caption) override;

private:
    MainWindowPort* window() const;

    MainWindowPort* m_port;
    QPointer<QWidget> m_window;   // the port's widget: a closed window is no longer asked
};
