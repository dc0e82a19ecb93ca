#pragma once
#include "app/security/loginlogic.h"
#include <QDialog>

class QLineEdit;
class QPushButton;

// The login window, asked by the connect operation after every opening of a
// database whose Company row carries an administrator password. One instance
// serves every login; only a successful OK lets the program go on.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    LoginLogic logic;

    // The hook of the connect operation: reads the administrator login and,
    // when a password is set, shows the window. False (after asking the
    // program to end) unless the login succeeded.
    bool Run();

signals:
    // A user logged in: their rights, in the order of UserRights::table().
    void userLoggedIn(const QList<bool>& rights);
    void adminLoggedIn();

public slots:
    void cmdOK_Click();
};
