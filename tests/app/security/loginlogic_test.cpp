/*
 * Tests LoginLogic::check apart from its window, and the rewriting of plain-text passwords as
 * digests. Each test builds a SecurityDb, connects the session, sets pbAdminName and pbAdminPwd by
 * hand as the window would, and compares the outcomes. The plain-text tests store passwords padded
 * with blanks and log in. They then wait for the database's file check and process events before
 * reading the stored values back through a separate connection and testing them with
 * PasswordDigest::isDigest. The last test varies the file's state and the competing writers.
 */
#include "app/db/windowsession.h"
#include "app/db/connection.h"
#include "app/db/database.h"
#include "app/security/loginlogic.h"
#include "app/security/passworddigest.h"
#include "damagedfile.h"
#include "fakes.h"
#include "securitydb.h"
#include "sqliteshell.h"
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

// What the login decides, without its window.
struct LoginCase {
    const char* what;
    // Written to Company and also given to pbAdminName, so the stored and the expected name agree.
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
    // The stored digest carries blanks around it, so a match shows that the stored value is
    // trimmed before comparing.
    sdb.addUser(QStringLiteral("padded"), QStringLiteral("  ") + SecurityDb::digest(QStringLiteral("pad")) + "  ");
    sdb.addUser(QStringLiteral("nullpw"), QVariant());
    // A user that shares the administrator's name. Since the name is taken as the administrator,
    // "userpw" is refused.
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
// Administrator names match in any case but are not trimmed, and administrator passwords are
// neither case-folded nor trimmed. User passwords are trimmed on both sides. "O%" finds no user,
// so the name is compared as written and not as a pattern.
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
    // The texts the window shows for each refusal.
    EXPECT_EQ(LoginLogic::messageFor(LoginLogic::Outcome::BadUserName), QStringLiteral("Invalid User Name, try again!"));
    EXPECT_EQ(LoginLogic::messageFor(LoginLogic::Outcome::BadPassword), QStringLiteral("Invalid Password, try again!"));
}

TEST(LoginPlainText, OlderPlainPasswordsWorkOnceAndAreStoredAsDigests)
{
    SecurityDb sdb;
    sdb.setAdmin(QStringLiteral("boss"), QStringLiteral(" adminpw "));
    // Plain-text passwords with blanks around them, as older databases kept them. The
    // administrator's value is given already trimmed.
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
    // The check is waited for and events are then processed, so the digest writes have run before
    // the rows are read back.
    QCoreApplication::processEvents();

    const QString userPwd = sdb.setup.scalar(QStringLiteral("SELECT UserPwd FROM Users WHERE UserKey = ?"), {key}).toString();
    const QString adminPwd = sdb.setup.scalar(QStringLiteral("SELECT AdminPwd FROM Company")).toString();
    EXPECT_TRUE(PasswordDigest::isDigest(userPwd));
    EXPECT_TRUE(PasswordDigest::isDigest(adminPwd));
    // The same passwords still log in against the digests.
    LoginLogic again{windowSession()};
    again.pbAdminName = QStringLiteral("boss");
    // The stored digest is now what the window would pass on as the administrator's password.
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
        // Defaults to false, so the four-value rows leave it off.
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
                // Every update of either table aborts with a fixed text, so the digest writes
                // fail.
                ASSERT_TRUE(sdb.setup.exec(QStringLiteral("CREATE TRIGGER Keep%1 BEFORE UPDATE ON %1 BEGIN "
                                                          "SELECT RAISE(ABORT, 'passwords stay as they are'); END")
                                               .arg(QLatin1String(table))));
            }
        }
        // The setup connection is closed before the file is touched and then opened through the
        // session.
        sdb.setup.close();
        const QString path = sdb.params.file;
        // As another program leaves it: checked in full at its opening.
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0), 0);
        // The damaged bytes are kept so the file can be compared after closing.
        const QByteArray bytes = c.damaged ? DamagedFile::damageTable(path, "Customer") : QByteArray();
        windowSession().DbConnection = std::make_unique<Database>();
        Database& db = windowSession().db();
        ASSERT_TRUE(db.open(sdb.params)) << db.errors().value(0).description.toStdString();
        // The full check runs in the background while the logins proceed.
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
        // The passwords are still stored exactly as they were, blanks included.
        EXPECT_EQ(stored(), (QStringList{QStringLiteral(" annpw "), QStringLiteral(" adminpw ")}));

        if (c.setMeanwhile) {
            SqliteShell::WriteLock set(path, QStringLiteral("UPDATE Users SET UserPwd = 'fresh'; "
                                                            "UPDATE Company SET AdminPwd = 'fresh'"),
                                       0);
            EXPECT_TRUE(set.finish());
        }
        std::optional<SqliteShell::WriteLock> other;
        // Holds a write open while the check finishes, so the digest writes must wait for it.
        if (c.otherWriting)
            other.emplace(path, QStringLiteral("UPDATE Company SET CompanyName = 'Other'"));
        // The check fails only for the damaged file.
        EXPECT_EQ(db.waitForCheck(), !c.damaged);
        db.clearErrors();
        QCoreApplication::processEvents();
        // For example, "a sound file" expects digests. "The write refused" and "new passwords set
        // meanwhile" expect the plain values to remain.
        const bool digests = !c.damaged && !c.refused && !c.setMeanwhile;
        for (const QString& pwd : stored())
            EXPECT_EQ(PasswordDigest::isDigest(pwd), digests) << pwd.toStdString();
        if (c.setMeanwhile) {
            EXPECT_EQ(stored(), (QStringList{QStringLiteral("fresh"), QStringLiteral("fresh")}));
        }
        if (c.refused) {
            // The first of the two messages starts with the storing failure and carries the
            // trigger's text.
            ASSERT_EQ(fakeMessages().shown.size(), 2);
            EXPECT_TRUE(fakeMessages().shown[0].text.contains(QStringLiteral("passwords stay as they are")))
                << fakeMessages().shown[0].text.toStdString();
            EXPECT_TRUE(fakeMessages().shown[0].text.startsWith(QStringLiteral("The password could not be stored")));
        } else {
            EXPECT_EQ(fakeMessages().texts(), QStringList());
        }
        if (other) {
            // The other program's write completes and is visible through the session.
            EXPECT_TRUE(other->finish());
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Other"));
        }
        windowSession().DbConnection.reset();
        if (c.damaged) {
            // Byte for byte as damaged, so nothing was written to the file.
            EXPECT_EQ(readFile(path), bytes);
        }
    }
}
