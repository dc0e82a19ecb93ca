#pragma once
// The login window answered as a user would: the window tests' half of the
// login fixtures (securitydb.h holds the database half).
#include "app/security/ui/frmlogin.h"
#include "fakes.h"
#include <QLineEdit>
#include <QPushButton>

// A modal handler that types a login and presses OK; the window's result is
// what the modal run gives back.
inline FakeModalRunner::Handler typeLogin(const QString& name, const QString& password)
{
    return [name, password](QDialog& d) {
        auto& login = dynamic_cast<frmLogin&>(d);
        login.txtUserName->setText(name);
        login.txtPassword->setText(password);
        login.cmdOK->click();
        return login.result();
    };
}
