/*
 * Runs the login dialog in front of a database that has an administrator password. login hands the
 * administrator's name and password to LoginLogic and shows the dialog modally; OK passes the two
 * boxes to logic.check and acts on its outcome. An administrator or user login emits its signal
 * and accepts; a wrong name or password shows a message and keeps the dialog open on the box to
 * retype; a failed check shows the database errors. Leaving without a login asks the program to
 * end.
 */
#include "app/security/ui/frmlogin.h"
#include "app/core/appcontext.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmLogin::frmLogin(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtUserName->setAccessibleName(QStringLiteral("User Name"));
    txtPassword->setAccessibleName(QStringLiteral("Password"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&User Name:"), txtUserName);
    form->addRow(QStringLiteral("&Password:"), txtPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    // Cancel, Esc and the close box all reject: the caller ends the program.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmLogin::login(const AdminLogin& admin)
{
    // Set before every showing, since one instance serves each login and the stored login may
    // differ from one database to the next.
    logic.pbAdminName = admin.name;
    logic.pbAdminPwd = admin.password;
    // The typed password never survives a login (the name does).
    txtPassword->clear();
    txtUserName->setFocus();
    if (modalRunner().run(*this) == QDialog::Accepted)
        return true;
    // Reached only when the dialog was rejected; the program is asked to end and the caller still
    // gets false.
    programExit().exit(0);
    return false;
}

void frmLogin::cmdOK_Click()
{
    const LoginLogic::Result r = logic.check(txtUserName->text(), txtPassword->text());
    switch (r.outcome) {
    case LoginLogic::Outcome::Admin:
        // Emitted before accept, so receivers act while the dialog is still being run.
        emit adminLoggedIn();
        accept();
        return;
    case LoginLogic::Outcome::User:
        emit userLoggedIn(r.rights);
        accept();
        return;
    case LoginLogic::Outcome::BadUserName:
    case LoginLogic::Outcome::BadPassword: {
        messages().show({LoginLogic::messageFor(r.outcome), QStringLiteral("Login")});
        // The box that failed gets the focus with its text selected, so typing replaces it.
        QLineEdit* box = r.outcome == LoginLogic::Outcome::BadUserName ? txtUserName : txtPassword;
        box->setFocus();
        box->selectAll();
        return;
    }
    case LoginLogic::Outcome::Failed:
        // The dialog stays open, so OK can be tried again.
        ShowDbErrors();
        return;
    }
}
