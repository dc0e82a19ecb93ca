#pragma once
#include "app/security/loginsql.h"
#include <QDialog>

class QLineEdit;
class QPushButton;

// The server login window; its logic is LoginSql.
class frmLoginSQL : public QDialog {
    Q_OBJECT
public:
    explicit frmLoginSQL(LoginSql& logic, QWidget* parent = nullptr);

    // Shows the window modally for the shared logic (or the given one) and
    // gives LoginSucceeded.
    static bool showLogin(LoginSql& logic);
    // The shared logic, captioned for the command.
    static bool showLogin(LoginSql::Command command);

private:
    void takeBoxes();
    void onOk();
    void onCancel();

    LoginSql& m_logic;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_database;
    QLineEdit* m_server;
};
