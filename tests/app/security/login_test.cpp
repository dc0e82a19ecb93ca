#include "app/db/windowsession.h"
#include "app/db/connection.h"
#include "app/db/database.h"
#include "app/security/ui/frmlogin.h"
#include "app/security/loginlogic.h"
#include "damagedfile.h"
#include "fakes.h"
#include "securitydb.h"
#include "typelogin.h"
#include "sqliteshell.h"
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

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
    windowSession().IsAdmin = false;
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown[0].text, QStringLiteral("Invalid Password, try again!"));
    EXPECT_EQ(fakeMessages().shown[0].title, QStringLiteral("Login"));
    EXPECT_TRUE(windowSession().IsAdmin);

    // Already open: no second login.
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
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
    fakeModal().handlers.push_back(typeLogin(QStringLiteral("ann"), QStringLiteral("  ann pw ")));
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    EXPECT_FALSE(windowSession().IsAdmin);
    EXPECT_EQ(windowSession().CurrentUserKey, key);
    ASSERT_EQ(announced.size(), 22);
    EXPECT_TRUE(announced.first());    // Company comes first
    EXPECT_TRUE(announced.last());     // DbRestore last
    EXPECT_EQ(announced.count(true), 2);

    // The administrator afterwards: the user's key stays.
    dropConnection();
    fakeModal().handlers.push_back(typeLogin(QStringLiteral("boss"), QStringLiteral("pw")));
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    EXPECT_TRUE(windowSession().IsAdmin);
    EXPECT_EQ(windowSession().CurrentUserKey, key);
}

struct LoginCase {
    const char* what;
    const char* adminName;
    const char* typedName;
    const char* typedPwd;
    LoginLogic::Outcome expected;
};
void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.what; }

class LoginCases : public ::testing::TestWithParam<LoginCase> {};

TEST_P(LoginCases, DecidesAsTheRulesSay)
{
    const LoginCase& c = GetParam();
    SecurityDb sdb;
    sdb.setAdmin(QString::fromUtf8(c.adminName), SecurityDb::digest(QStringLiteral("adminpw")));
    sdb.addUser(QStringLiteral("O'Brien"), SecurityDb::digest(QStringLiteral("irish")));
    sdb.addUser(QStringLiteral("padded"), QStringLiteral("  ") + SecurityDb::digest(QStringLiteral("pad")) + "  ");
    sdb.addUser(QStringLiteral("nullpw"), QVariant());
    sdb.addUser(QStringLiteral("boss"), SecurityDb::digest(QStringLiteral("userpw")));
    ASSERT_TRUE(SecurityDb::connectLoggedIn());
    LoginLogic logic{windowSession()};
    logic.pbAdminName = QString::fromUtf8(c.adminName);
    logic.pbAdminPwd = SecurityDb::digest(QStringLiteral("adminpw"));
    const auto r = logic.check(QString::fromUtf8(c.typedName), QString::fromUtf8(c.typedPwd));
    EXPECT_EQ(r.outcome, c.expected);
    windowSession().DbConnection.reset();
}

using O = LoginLogic::Outcome;
INSTANTIATE_TEST_SUITE_P(
    Logins, LoginCases,
    ::testing::Values(LoginCase{"admin name in another case", "Boss", "bOSS", "adminpw", O::Admin},
                      LoginCase{"admin password is case-sensitive", "Boss", "boss", "ADMINPW", O::BadPassword},
                      LoginCase{"admin password is not trimmed", "Boss", "boss", " adminpw", O::BadPassword},
                      LoginCase{"admin name is not trimmed", "Boss", "boss ", "adminpw", O::BadUserName},
                      LoginCase{"a user named like the admin is the admin", "boss", "Boss", "userpw", O::BadPassword},
                      LoginCase{"empty admin name takes an empty name", "", "", "adminpw", O::Admin},
                      LoginCase{"name with an apostrophe", "Boss", "o'brien", "irish", O::User},
                      LoginCase{"user password typed with blanks", "Boss", "O'Brien", " irish  ", O::User},
                      LoginCase{"stored password with blanks", "Boss", "PADDED", "pad", O::User},
                      LoginCase{"wrong user password", "Boss", "O'Brien", "Irish", O::BadPassword},
                      LoginCase{"null stored password never matches", "Boss", "nullpw", "", O::BadPassword},
                      LoginCase{"unknown user", "Boss", "nobody", "x", O::BadUserName},
                      LoginCase{"wildcards are not patterns", "Boss", "O%", "irish", O::BadUserName}));

TEST(LoginMessages, AreThoseOfTheLoginWindow)
{
    EXPECT_EQ(LoginLogic::messageFor(LoginLogic::Outcome::BadUserName), QStringLiteral("Invalid User Name, try again!"));
    EXPECT_EQ(LoginLogic::messageFor(LoginLogic::Outcome::BadPassword), QStringLiteral("Invalid Password, try again!"));
}

TEST(LoginEmptyUsers, AnyOtherNameIsUnknown)
{
    SecurityDb sdb;
    sdb.setAdmin(QStringLiteral("boss"), SecurityDb::digest(QStringLiteral("pw")));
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
    windowSession().DbConnection.reset();
}

TEST(LoginPlainText, OlderPlainPasswordsWorkOnceAndAreStoredAsDigests)
{
    SecurityDb sdb;
    sdb.setAdmin(QStringLiteral("boss"), QStringLiteral(" adminpw "));
    const int key = sdb.addUser(QStringLiteral("ann"), QStringLiteral(" annpw "));
    ASSERT_TRUE(SecurityDb::connectLoggedIn());
    LoginLogic logic{windowSession()};
    logic.pbAdminName = QStringLiteral("boss");
    logic.pbAdminPwd = QStringLiteral("adminpw");
    EXPECT_EQ(logic.check(QStringLiteral("ann"), QStringLiteral("wrong")).outcome, LoginLogic::Outcome::BadPassword);
    EXPECT_EQ(logic.check(QStringLiteral("ann"), QStringLiteral("annpw")).outcome, LoginLogic::Outcome::User);
    EXPECT_EQ(logic.check(QStringLiteral("boss"), QStringLiteral("adminpw")).outcome, LoginLogic::Outcome::Admin);
    // Stored once the file's check finds it sound.
    ASSERT_TRUE(windowSession().db().waitForCheck());
    QCoreApplication::processEvents();

    const QString userPwd = sdb.setup.scalar(QStringLiteral("SELECT UserPwd FROM Users WHERE UserKey = ?"), {key}).toString();
    const QString adminPwd = sdb.setup.scalar(QStringLiteral("SELECT AdminPwd FROM Company")).toString();
    EXPECT_TRUE(PasswordDigest::isDigest(userPwd));
    EXPECT_TRUE(PasswordDigest::isDigest(adminPwd));
    // The same passwords still log in against the digests.
    LoginLogic again{windowSession()};
    again.pbAdminName = QStringLiteral("boss");
    again.pbAdminPwd = adminPwd;
    EXPECT_EQ(again.check(QStringLiteral("ann"), QStringLiteral("annpw")).outcome, LoginLogic::Outcome::User);
    EXPECT_EQ(again.check(QStringLiteral("BOSS"), QStringLiteral("adminpw")).outcome, LoginLogic::Outcome::Admin);
    windowSession().DbConnection.reset();
}

// A password kept in plain text is stored as its digest once the file's
// check finds the file sound: the login never waits for the check, a damaged
// file gets nothing written, another program's write is waited for, a
// password another program set meanwhile stays, and a refused write says so
// (the password keeps working as it was).
TEST(LoginPlainText, TheDigestsAreStoredOnceTheCheckFindsTheFileSound)
{
    const struct {
        const char* what;
        bool damaged;
        bool otherWriting;
        bool refused;
        bool setMeanwhile = false;
    } cases[] = {
        {"a sound file", false, false, false},
        {"a damaged file", true, false, false},
        {"another program writing", false, true, false},
        {"the write refused", false, false, true},
        {"new passwords set meanwhile", false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fakeMessages().shown.clear();
        SecurityDb sdb;
        sdb.setAdmin(QStringLiteral("boss"), QStringLiteral(" adminpw "));
        const int key = sdb.addUser(QStringLiteral("ann"), QStringLiteral(" annpw "));
        if (c.refused) {
            for (const char* table : {"Users", "Company"}) {
                ASSERT_TRUE(sdb.setup.exec(QStringLiteral("CREATE TRIGGER Keep%1 BEFORE UPDATE ON %1 BEGIN "
                                                          "SELECT RAISE(ABORT, 'passwords stay as they are'); END")
                                               .arg(QLatin1String(table))));
            }
        }
        sdb.setup.close();
        const QString path = sdb.params.file;
        // As another program leaves it: checked in full at its opening.
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0), 0);
        const QByteArray bytes = c.damaged ? DamagedFile::damageTable(path, "Customer") : QByteArray();
        windowSession().DbConnection = std::make_unique<Database>();
        Database& db = windowSession().db();
        ASSERT_TRUE(db.open(sdb.params)) << db.errors().value(0).description.toStdString();
        ASSERT_TRUE(db.checkedInFull());
        LoginLogic logic{windowSession()};
        logic.pbAdminName = QStringLiteral("boss");
        logic.pbAdminPwd = QStringLiteral("adminpw");
        EXPECT_EQ(logic.check(QStringLiteral("ann"), QStringLiteral("annpw")).outcome, LoginLogic::Outcome::User);
        EXPECT_EQ(logic.check(QStringLiteral("boss"), QStringLiteral("adminpw")).outcome, LoginLogic::Outcome::Admin);
        const auto stored = [&db, key] {
            return QStringList{db.scalar(QStringLiteral("SELECT UserPwd FROM Users WHERE UserKey = ?"), {key}).toString(),
                               db.scalar(QStringLiteral("SELECT AdminPwd FROM Company")).toString()};
        };
        // Both logins ended before the check's verdict.
        EXPECT_TRUE(db.checkRunning());
        EXPECT_EQ(stored(), (QStringList{QStringLiteral(" annpw "), QStringLiteral(" adminpw ")}));

        if (c.setMeanwhile) {
            SqliteShell::WriteLock set(path, QStringLiteral("UPDATE Users SET UserPwd = 'fresh'; "
                                                            "UPDATE Company SET AdminPwd = 'fresh'"),
                                       0);
            EXPECT_TRUE(set.finish());
        }
        std::optional<SqliteShell::WriteLock> other;
        if (c.otherWriting)
            other.emplace(path, QStringLiteral("UPDATE Company SET CompanyName = 'Other'"));
        EXPECT_EQ(db.waitForCheck(), !c.damaged);
        db.clearErrors();
        QCoreApplication::processEvents();
        const bool digests = !c.damaged && !c.refused && !c.setMeanwhile;
        for (const QString& pwd : stored())
            EXPECT_EQ(PasswordDigest::isDigest(pwd), digests) << pwd.toStdString();
        if (c.setMeanwhile) {
            EXPECT_EQ(stored(), (QStringList{QStringLiteral("fresh"), QStringLiteral("fresh")}));
        }
        if (c.refused) {
            ASSERT_EQ(fakeMessages().shown.size(), 2);
            EXPECT_TRUE(fakeMessages().shown[0].text.contains(QStringLiteral("passwords stay as they are")))
                << fakeMessages().shown[0].text.toStdString();
            EXPECT_TRUE(fakeMessages().shown[0].text.startsWith(QStringLiteral("The password could not be stored")));
        } else {
            EXPECT_EQ(fakeMessages().texts(), QStringList());
        }
        if (other) {
            EXPECT_TRUE(other->finish());
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Other"));
        }
        windowSession().DbConnection.reset();
        if (c.damaged) {
            EXPECT_EQ(readFile(path), bytes);
        }
    }
}

// A database whose Company row carries a password opens only after a login.
struct GateCase {
    const char* what;
    bool passwordSet;
    bool gateInstalled;
    QList<QPair<QString, QString>> typed;   // name and password per OK, then Cancel
    bool nullRight;                          // user "ann" lacks one right's value
    bool companyUnreadable;
    bool opens;
    QStringList messages;
    bool endsProgram;
};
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
        ASSERT_TRUE(sdb.setup.exec(QStringLiteral("ALTER TABLE Company RENAME TO CompanyGone")));
    }
    frmLogin login;
    if (c.gateInstalled)
        appContext().loginGate = &login;
    const auto typed = c.typed;
    fakeModal().handlers.push_back([typed](QDialog& d) {
        auto& w = dynamic_cast<frmLogin&>(d);
        for (const auto& [name, pwd] : typed) {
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
    for (const QString& m : c.messages)
        EXPECT_FALSE(shown.filter(m).isEmpty()) << m.toStdString() << " in " << shown.join(" | ").toStdString();
    if (c.messages.isEmpty()) {
        EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
    }
    EXPECT_EQ(fakeExit().codes, c.endsProgram ? QList<int>{0} : QList<int>{});
    fakeModal().handlers.clear();
    windowSession().DbConnection.reset();
}

const QString kNotConnected = QStringLiteral("Not connect with Database");
using Typed = QList<QPair<QString, QString>>;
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
