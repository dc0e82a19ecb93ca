#pragma once
#include <QDialog>

class LoginSql;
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
    static bool showLogin();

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
