/*
 * Runs the server login dialog over a LoginSql. The boxes start from the logic's user, database
 * and server fields and are copied back on OK and on Cancel; the password goes only to ok() and is
 * never put in a field. OK accepts only when ok() succeeds, and every rejection calls the logic's
 * cancel. showLogin loads the logic's settings from the program's ini file, clears LoginSucceeded,
 * runs the dialog modally and returns the flag as the logic left it.
 */
#include "app/security/ui/frmloginsql.h"
#include "app/core/mainwindowport.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/dialogs/ui/accessiblenames.h"
#include "app/security/loginsql.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A box with its caption, and a hint beside it when given.
QLineEdit* addBox(QFormLayout* form, const QString& label, const QString& name, const QString& text,
                  const QString& hint = {})
{
    // With a hint, the box takes the stretch of its row and the hint sits to the right of it.
    auto* box = new QLineEdit(text);
    box->setObjectName(name);
    box->setAccessibleName(AccessibleNames::fromCaption(label));
    auto* caption = new QLabel(label);
    // With the label as buddy, the & key of the caption moves the focus to the box.
    caption->setBuddy(box);
    if (hint.isEmpty()) {
        form->addRow(caption, box);
        return box;
    }
    auto* beside = new QLabel(hint);
    // The hint label gets the box's object name with "Hint" added.
    beside->setObjectName(name + QStringLiteral("Hint"));
    beside->setAccessibleName(hint);
    auto* row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(beside);
    form->addRow(caption, row);
    return box;
}
}

frmLoginSQL::frmLoginSQL(LoginSql& logic, QWidget* parent)
    : QDialog(parent)
    , m_logic(logic)
{
    setObjectName(QStringLiteral("frmLoginSQL"));
    setWindowTitle(logic.caption);
    auto* form = new QFormLayout;
    m_user = addBox(form, QStringLiteral("&User Name:"), QStringLiteral("txtUserID"), logic.userId);
    // Masked and empty at every showing: a password is never shown again.
    m_password = addBox(form, QStringLiteral("&Password:"), QStringLiteral("txtPassword"), QString());
    m_password->setEchoMode(QLineEdit::Password);
    m_database = addBox(form, QStringLiteral("&Database:"), QStringLiteral("txtDatabase"), logic.database);
    m_server = addBox(form, QStringLiteral("&Server:"), QStringLiteral("txtServer"), logic.server,
                      QStringLiteral("host or host:port"));

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmLoginSQL::onOk);
    connect(cancel, &QPushButton::clicked, this, &frmLoginSQL::onCancel);
    // Cancel, Esc and the close box all end in rejected, so cancel runs once for each of them.
    connect(this, &QDialog::rejected, this, [this] { m_logic.cancel(); });
}

void frmLoginSQL::takeBoxes()
{
    m_logic.userId = m_user->text();
    m_logic.database = m_database->text();
    m_logic.server = m_server->text();
}

void frmLoginSQL::onOk()
{
    takeBoxes();
    // When ok() refuses, the dialog stays open with the boxes as typed.
    if (m_logic.ok(appState().iniPath(), m_password->text()))
        accept();
}

void frmLoginSQL::onCancel()
{
    // Taken before reject, so cancel sees the edited values; Esc and the close box reject without
    // taking them.
    takeBoxes();
    reject();
}

bool frmLoginSQL::showLogin(LoginSql& logic)
{
    logic.load(appState().iniPath());
    // Cleared, so a success from an earlier showing does not count for this one.
    logic.LoginSucceeded = false;
    // The dialog lives only for this call; the logic outlives it and keeps the result.
    frmLoginSQL dialog(logic, MainWindowPort::owner());
    modalRunner().run(dialog);
    return logic.LoginSucceeded;
}

bool frmLoginSQL::showLogin(LoginSql::Command command)
{
    LoginSql& logic = LoginSql::shared();
    logic.caption = LoginSql::captionFor(command);
    // Every command except Connect asks the logic to store the login at OK.
    logic.storeAtOk = command != LoginSql::Command::Connect;
    return showLogin(logic);
}
