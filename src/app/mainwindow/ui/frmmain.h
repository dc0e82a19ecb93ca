#pragma once
#include "app/core/mainwindowport.h"
#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAbstractButton;
class QAction;
class QFrame;
class QStackedLayout;
class QToolButton;
class QPushButton;
class CommonDlg;
class MainCommands;
class StatusLine;
class frmLogin;

// The main window: hosts one page at a time in its work area, carries the
// toolbar of page buttons, the "New:" bar, the menus and the status line.
class frmMain : public QMainWindow, public MainWindowPort {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Switches the work area to a page (1 to 12), connecting first.
    void ChangeTab(int page) { switchTab(page, true); }
    // The same for a command that has just connected, or that opens or
    // closes the connection itself: the connection is taken as it stands.
    // Leaving the company page drops it, so a page other than the main page
    // is shown this way only from elsewhere.
    void showConnectedTab(int page) { switchTab(page, false); }
    int currentTab() const { return m_currentTab; }
    // The page window hosted now, or nullptr on the main page.
    QWidget* hostedPage() const { return m_page; }

    StatusLine* StatusBar1;
    frmLogin* login() const { return m_login; }
    QString helpFile() const { return m_helpFile; }
    QColor backColor() const { return m_backColor; }

    // Controls by the names the rest of the program knows them by.
    QAbstractButton* button(const QString& name) const;
    QAction* menuItem(const QString& name) const override;
    // The shared common-dialog control.
    CommonDlg& commonDialog() override { return *dlgCommonDialog; }
    // Runs a command of a button, menu item or link label by its name.
    bool runCommand(const QString& name);
    // Records the database type, builds the connection parameters and marks
    // the connect menu item of that type.
    void SetDatabaseType(const QString& type);
    // Hides the four payment buttons when the setting HidePayment is 1;
    // otherwise shows each one the administrator, or the user logged in
    // with the right for it, may use.
    void applyHidePayment() override;

    // The main window as the rest of the program sees it.
    QWidget* widget() override { return this; }
    QString caption() const override { return windowTitle(); }
    void setCaption(const QString& caption) override { setWindowTitle(caption); }
    void showMainPage() override { cmdMainForm_Click(); }
    void showMainPageWithoutConnecting() override;
    StatusLine* statusLine() override { return StatusBar1; }
    void setDatabaseType(const QString& type) override { SetDatabaseType(type); }

public slots:
    void cmdMainForm_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar(QWidget* central);
    void buildNewBar(QWidget* central);
    void buildMainPage();
    // Connects the buttons and links of the command table to the dispatcher.
    void wireCommands();
    void Form_Load();
    void applyEdition();
    // Creates the first-start demo database when this is the first start.
    void CreateDemoDatabaseOnFirstStart();
    void switchTab(int page, bool connect);
    void SetupTabMenus(int page);
    void closePage(QWidget* page);
    // An administrator login after a user's: everything the load showed comes back.
    void restoreAllRights();
    // Whether the user logged in holds the right that shows the button.
    bool userHoldsRightFor(const QString& buttonName) const;
    double twipsPerPixel() const;

    QFrame* Frame1;
    QFrame* Picture1;
    QWidget* Picture2;
    QStackedLayout* m_workStack;
    QWidget* m_mainPage;
    QPointer<QWidget> m_page;
    frmLogin* m_login;
    int m_currentTab = 0;
    bool m_changingTab = false;
    QColor m_backColor;
    QString m_helpFile;
    std::unique_ptr<CommonDlg> dlgCommonDialog;
    std::unique_ptr<MainCommands> m_commands;
};
