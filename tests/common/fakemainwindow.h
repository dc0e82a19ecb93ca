#pragma once
#include "app/core/mainwindowport.h"
#include "app/dialogs/commondlg.h"
#include <memory>

// Stands in for the main window where a test only reads the caption the
// logic gives it: no widget, so logic tests can use it.
class FakeMainWindow : public MainWindowPort {
public:
    QWidget* widget() override { return nullptr; }
    QString caption() const override { return m_caption; }
    void setCaption(const QString& caption) override { m_caption = caption; }
    void showMainPage() override { ++mainPageShown; }
    void showMainPageWithoutConnecting() override { ++mainPageShown; }
    CommonDlg& commonDialog() override
    {
        if (!m_dialog)
            m_dialog = std::make_unique<CommonDlg>();
        return *m_dialog;
    }
    StatusLine* statusLine() override { return nullptr; }
    QAction* menuItem(const QString&) const override { return nullptr; }
    void setDatabaseType(const QString&) override {}
    void applyHidePayment() override {}

    int mainPageShown = 0;

private:
    QString m_caption;
    std::unique_ptr<CommonDlg> m_dialog;
};
