#pragma once
#include "app/services/logingate.h"
#include "app/db/windowsession.h"
#include "app/security/loginlogic.h"
#include <QDialog>

class QLineEdit;
class QPushButton;

// The login window, asked by the connect operation after every opening of a
// database whose Company row carries an administrator password. One instance
// serves every login; only a successful OK lets the program go on.
class frmLogin : public QDialog, public LoginGate {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    LoginLogic logic{windowSession()};

    // Shows the window for the administrator login the connect operation
    // read. False (after asking the program to end) unless a login succeeded.
    bool login(const AdminLogin& admin) override;

signals:
    // A user logged in: their rights, in the order of UserRights::table().
    void userLoggedIn(const QList<bool>& rights);
    void adminLoggedIn();

public slots:
    void cmdOK_Click();
};
