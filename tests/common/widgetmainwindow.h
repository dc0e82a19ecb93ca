#pragma once
#include "app/core/mainwindowport.h"
#include "app/dialogs/commondlg.h"
#include <QWidget>
#include <memory>

// A plain widget standing in for the main window where a test only needs
// its caption, its shared common dialog or it as the owner of dialogs.
class WidgetMainWindow : public QWidget, public MainWindowPort {
public:
    QWidget* widget() override { return this; }
    QString caption() const override { return windowTitle(); }
    void setCaption(const QString& caption) override { setWindowTitle(caption); }
    void showMainPage() override { ++mainPageShown; }
    CommonDlg& commonDialog() override
    {
        if (!m_dialog)
            m_dialog = std::make_unique<CommonDlg>(this);
        return *m_dialog;
    }
    StatusLine* statusLine() override { return nullptr; }
    QAction* menuItem(const QString&) const override { return nullptr; }
    void setDatabaseType(const QString&) override {}
    void applyHidePayment() override {}

    int mainPageShown = 0;

private:
    std::unique_ptr<CommonDlg> m_dialog;
};
