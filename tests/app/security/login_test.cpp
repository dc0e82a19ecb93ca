/*
 * Tests the login gate that Connection::ConnectDatabase passes through when it opens the shared
 * window session's database. A SecurityDb supplies the Company and Users rows. Handlers pushed
 * onto fakeModal play the login dialog, and fakeMessages and fakeExit record what was shown and
 * whether the program was told to end. Resetting DbConnection between steps makes the next
 * ConnectDatabase open afresh and ask again. A parameterised suite covers a password set or not,
 * the gate installed or not, an unreadable Company row, and a user missing a right's value.
 */
#include "app/db/windowsession.h"
#include "app/db/connection.h"
#include "app/db/database.h"
#include "app/security/ui/frmlogin.h"
#include "app/security/loginlogic.h"
#include "fakes.h"
#include "securitydb.h"
#include "typelogin.h"
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

// SetUp installs this fixture's window as the login gate. TearDown closes the connection so the
// next test starts with none open.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appContext().loginGate = &login;
    }
    void TearDown() override
    {
        windowSession().DbConnection.reset();
    }
    // Closes the shared connection, as leaving the company page does.
    void dropConnection() { windowSession().DbConnection.reset(); }

    SecurityDb sdb;
    frmLogin login;
};

TEST_F(LoginTest, NoAdministratorPasswordMeansNoLogin)
{
    // A null, an empty and an all-blank password all count as none. Each reopening must succeed
    // without showing any dialog.
    for (const QVariant& pwd : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("   "))}) {
        sdb.setAdmin(QStringLiteral("boss"), pwd);
        dropConnection();
        ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    }
    EXPECT_TRUE(fakeModal().ran.isEmpty());
    EXPECT_TRUE(fakeExit().codes.isEmpty());
}

TEST_F(LoginTest, LoginAtEveryOpeningAndWrongPasswordIsRefused)
{
    sdb.setAdmin(QStringLiteral("Boss"), SecurityDb::digest(QStringLiteral("s3cret")));
    // The name typed in another case than "Boss" still matches the administrator. The wrong-case
    // password is refused: the dialog stays open with result 0 and the password selected for
    // retyping. The correct password then accepts.
    fakeModal().handlers.push_back([](QDialog& d) {
        auto& login = dynamic_cast<frmLogin&>(d);
        login.txtUserName->setText(QStringLiteral("boss"));
        login.txtPassword->setText(QStringLiteral("S3CRET"));
        login.cmdOK->click();
        EXPECT_EQ(login.result(), 0);
        EXPECT_EQ(login.txtPassword->selectedText(), QStringLiteral("S3CRET"));
        login.txtPassword->setText(QStringLiteral("s3cret"));
        login.cmdOK->click();
        return login.result();
    });
    // Cleared first so that the true checked afterwards comes from this login.
    windowSession().IsAdmin = false;
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    // One message only: the refusal of the wrong-case password.
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown[0].text, QStringLiteral("Invalid Password, try again!"));
    EXPECT_EQ(fakeMessages().shown[0].title, QStringLiteral("Login"));
    EXPECT_TRUE(windowSession().IsAdmin);

    // Already open: no second login.
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    // The dialog count stays at 1 because the connection was already open.
    EXPECT_EQ(fakeModal().ran.size(), 1);
    // A new opening asks again, with the password box empty and the name kept.
    fakeModal().handlers.push_back([](QDialog& d) {
        auto& login = dynamic_cast<frmLogin&>(d);
        EXPECT_TRUE(login.txtPassword->text().isEmpty());
        EXPECT_EQ(login.txtPassword->echoMode(), QLineEdit::Password);
        EXPECT_EQ(login.txtUserName->text(), QStringLiteral("boss"));
        return typeLogin(QStringLiteral("BOSS"), QStringLiteral("s3cret"))(d);
    });
    dropConnection();
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    EXPECT_EQ(fakeModal().ran.size(), 2);
    EXPECT_TRUE(fakeExit().codes.isEmpty());
}

TEST_F(LoginTest, ClosingTheLoginAnyOtherWayEndsTheProgram)
{
    sdb.setAdmin(QStringLiteral("boss"), SecurityDb::digest(QStringLiteral("pw")));
    // Three ways of leaving the dialog without accepting it. Each must make ConnectDatabase fail,
    // request exit code 0 exactly once, and leave no connection.
    const QList<FakeModalRunner::Handler> ways = {
        [](QDialog& d) { dynamic_cast<frmLogin&>(d).cmdCancel->click(); return d.result(); },
        [](QDialog& d) { d.close(); return d.result(); },
        // A refused login, then the close box.
        [](QDialog& d) {
            typeLogin(QStringLiteral("boss"), QStringLiteral("nope"))(d);
            d.reject();
            return d.result();
        },
    };
    for (const auto& way : ways) {
        // Cleared on each round so the check covers this way alone.
        fakeExit().codes.clear();
        dropConnection();
        fakeModal().handlers.push_back(way);
        EXPECT_FALSE(Connection::ConnectDatabase(windowSession()));
        EXPECT_EQ(fakeExit().codes, QList<int>{0});
        EXPECT_FALSE(windowSession().DbConnection);
    }
}

TEST_F(LoginTest, UserLoginSetsTheUserAndAnnouncesTheRights)
{
    sdb.setAdmin(QStringLiteral("boss"), SecurityDb::digest(QStringLiteral("pw")));
    const int key = sdb.addUser(QStringLiteral("Ann"), SecurityDb::digest(QStringLiteral("ann pw")),
                                {QStringLiteral("Company"), QStringLiteral("DbRestore")});
    QList<bool> announced;
    QObject::connect(&login, &frmLogin::userLoggedIn, [&](const QList<bool>& r) { announced = r; });
    // Blanks around the typed user password are trimmed, so "  ann pw " matches "ann pw".
    fakeModal().handlers.push_back(typeLogin(QStringLiteral("ann"), QStringLiteral("  ann pw ")));
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    EXPECT_FALSE(windowSession().IsAdmin);
    EXPECT_EQ(windowSession().CurrentUserKey, key);
    // One flag per right, 22 in all. The two rights granted at creation are the first and the
    // last, and no others are set.
    ASSERT_EQ(announced.size(), 22);
    EXPECT_TRUE(announced.first());    // Company comes first
    EXPECT_TRUE(announced.last());     // DbRestore last
    EXPECT_EQ(announced.count(true), 2);

    // The administrator afterwards: the user's key stays.
    dropConnection();
    // An administrator login leaves CurrentUserKey unchanged from the earlier user login.
    fakeModal().handlers.push_back(typeLogin(QStringLiteral("boss"), QStringLiteral("pw")));
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    EXPECT_TRUE(windowSession().IsAdmin);
    EXPECT_EQ(windowSession().CurrentUserKey, key);
}

TEST(LoginEmptyUsers, AnyOtherNameIsUnknown)
{
    SecurityDb sdb;
    sdb.setAdmin(QStringLiteral("boss"), SecurityDb::digest(QStringLiteral("pw")));
    // No dialog runs here, so the session is connected directly and the administrator's name and
    // digest are filled in by hand, as the gate would do. "ann" is neither the administrator nor a
    // row in Users, so the name is refused, selected for retyping, and the dialog stays open.
    ASSERT_TRUE(SecurityDb::connectLoggedIn());
    frmLogin login;
    login.logic.pbAdminName = QStringLiteral("boss");
    login.logic.pbAdminPwd = SecurityDb::digest(QStringLiteral("pw"));
    login.txtUserName->setText(QStringLiteral("ann"));
    login.txtPassword->setText(QStringLiteral("pw"));
    login.cmdOK->click();
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("Invalid User Name, try again!")});
    EXPECT_EQ(login.txtUserName->selectedText(), QStringLiteral("ann"));
    EXPECT_EQ(login.result(), 0);
    // Nothing resets the connection for a plain TEST, so it is dropped here.
    windowSession().DbConnection.reset();
}

// A database whose Company row carries a password opens only after a login.
struct GateCase {
    const char* what;
    bool passwordSet;
    bool gateInstalled;
    // Tried in order until one is accepted; Cancel is clicked if none is.
    QList<QPair<QString, QString>> typed;   // name and password per OK, then Cancel
    bool nullRight;                          // user "ann" lacks one right's value
    bool companyUnreadable;
    bool opens;
    QStringList messages;
    bool endsProgram;
};
// Lets gtest name each case by its label in its output.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.what; }

class LoginGateCases : public ::testing::TestWithParam<GateCase> {};

TEST_P(LoginGateCases, OpensOnlyWhenNoPasswordIsSetOrALoginSucceeded)
{
    const GateCase& c = GetParam();
    SecurityDb sdb;
    sdb.setAdmin(QStringLiteral("boss"), c.passwordSet ? QVariant(SecurityDb::digest("pw")) : QVariant());
    const int ann = sdb.addUser(QStringLiteral("ann"), SecurityDb::digest("annpw"));
    if (c.nullRight) {
        // As in an older database, whose right columns took Nulls.
        for (const char* sql : {"CREATE TABLE OldUsers AS SELECT * FROM Users", "DROP TABLE Users",
                                "ALTER TABLE OldUsers RENAME TO Users"})
            ASSERT_TRUE(sdb.setup.exec(QString::fromLatin1(sql)));
        ASSERT_TRUE(sdb.setup.exec(QStringLiteral("UPDATE Users SET ProductNew = NULL WHERE UserKey = ?"), {ann}));
    }
    if (c.companyUnreadable) {
        // With Company renamed away, the administrator row cannot be read.
        ASSERT_TRUE(sdb.setup.exec(QStringLiteral("ALTER TABLE Company RENAME TO CompanyGone")));
    }
    frmLogin login;
    // With no gate installed, no login window runs and the handler stays unused.
    if (c.gateInstalled)
        appContext().loginGate = &login;
    const auto typed = c.typed;
    fakeModal().handlers.push_back([typed](QDialog& d) {
        auto& w = dynamic_cast<frmLogin&>(d);
        for (const auto& [name, pwd] : typed) {
            // Stops at the first accepted login; a refused one leaves the dialog open for the next
            // pair.
            if (typeLogin(name, pwd)(d) == QDialog::Accepted)
                return int(QDialog::Accepted);
        }
        w.cmdCancel->click();
        return w.result();
    });

    EXPECT_EQ(Connection::ConnectDatabase(windowSession()), c.opens);
    EXPECT_EQ(bool(windowSession().DbConnection), c.opens);
    QStringList shown = fakeMessages().texts();
    shown.removeAll(QString());   // the provider's own texts vary
    // filter matches substrings, so each expected text only has to appear somewhere inside a shown
    // message.
    for (const QString& m : c.messages)
        EXPECT_FALSE(shown.filter(m).isEmpty()) << m.toStdString() << " in " << shown.join(" | ").toStdString();
    if (c.messages.isEmpty()) {
        EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
    }
    EXPECT_EQ(fakeExit().codes, c.endsProgram ? QList<int>{0} : QList<int>{});
    // Clears any handler left unused, such as in the case with no gate, so it does not reach the
    // next case.
    fakeModal().handlers.clear();
    windowSession().DbConnection.reset();
}

const QString kNotConnected = QStringLiteral("Not connect with Database");
using Typed = QList<QPair<QString, QString>>;
// For example, "wrong one then Cancel": a password is set, and boss/nope is refused with the
// password message. Cancel is then clicked, so the database stays closed and exit is requested
// with code 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginGateCases,
    ::testing::Values(
        GateCase{"no password", false, true, {}, false, false, true, {}, false},
        GateCase{"password and the right one", true, true, Typed{{"boss", "pw"}}, false, false, true, {}, false},
        GateCase{"wrong one then Cancel", true, true, Typed{{"boss", "nope"}}, false, false, false,
                 {"Invalid Password, try again!"}, true},
        GateCase{"no login window installed", true, false, {}, false, false, false, {kNotConnected}, false},
        GateCase{"the Company row cannot be read", true, true, {}, false, true, false, {kNotConnected}, false},
        GateCase{"a user lacking a right's value, then Cancel", true, true, Typed{{"ann", "annpw"}}, true, false,
                 false, {"The right ProductNew of this user is empty."}, true}));
