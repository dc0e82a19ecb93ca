/*
 * Tests the security window opened through the main window's mnuSecurity command on a company
 * database fixture, once per engine. runSecurity queues a handler that receives the
 * SecurityWindow, drives it and records its result. Each test then reads the Company and Users
 * rows with SQL and often reconnects through a main-window command to see which login the stored
 * passwords bring. The helpers drive the window through the paths it reacts to: type emits
 * textEdited, typeKeys and typeIntoNameCell send key events, and typeOldPassword waits for the
 * old-password pause timer. snapshot captures both tables so that refused or cancelled runs can be
 * shown to write nothing.
 */
#include "app/db/rowsetmodel.h"
#include "app/security/passworddigest.h"
#include "app/security/securitylogic.h"
#include "app/security/ui/frmlogin.h"
#include "app/security/ui/securitywindow.h"
#include "startup.h"
#include "app/settings/inifile.h"
#include "companywindowsfixture.h"
#include "refusewrites.h"
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Drive = std::function<void(SecurityWindow&)>;

// setText alone never emits textEdited, so the signal is emitted by hand for slots that react only
// to user edits.
void type(QLineEdit* box, const QString& text)
{
    box->setText(text);
    emit box->textEdited(text);
}

// Types the old password and lets the rule run, as a pause in typing does.
void typeOldPassword(SecurityWindow& s, const QString& text)
{
    // The helper waits up to 5000 ms for the pause timer to stop. If it never stops, the
    // expectation fails but the helper carries on.
    s.txtOldPwd->setText(text);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.oldPasswordPause->isActive(); }, 5000));
}

void changeAdminPassword(SecurityWindow& s, const QString& oldPwd, const QString& newPwd)
{
    typeOldPassword(s, oldPwd);
    // An ASSERT in a void helper returns from the helper only. The test goes on without typing the
    // new password.
    ASSERT_TRUE(s.cmdChange->isEnabled());
    s.txtNewPwd->setText(newPwd);
    s.cmdChange->click();
}

// Keys typed into a box as a user types them, over what it held.
void typeKeys(QLineEdit* box, const QString& text)
{
    // Selecting all makes typed keys replace the old text. With empty text, Delete clears the
    // selection, because keyClicks of nothing sends no key.
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// The login as a user meets it: a wrong password refused, then the right one.
FakeModalRunner::Handler wrongThenRightLogin(const QString& name, const QString& password)
{
    // The dialog is shown so focus and mouse clicks reach its widgets. The first try appends "x"
    // to the password and must leave result 0 with the invalid-password message last. The second
    // try's result is returned.
    return [name, password](QDialog& d) {
        auto& login = dynamic_cast<frmLogin&>(d);
        login.show();
        typeKeys(login.txtUserName, name);
        typeKeys(login.txtPassword, password + QStringLiteral("x"));
        QTest::mouseClick(login.cmdOK, Qt::LeftButton);
        EXPECT_EQ(login.result(), 0);
        // value() gives an empty string when no message was shown, so the expectation fails
        // instead of indexing out of range.
        EXPECT_EQ(fakeMessages().texts().value(fakeMessages().shown.size() - 1),
                  QStringLiteral("Invalid Password, try again!"));
        typeKeys(login.txtPassword, password);
        QTest::mouseClick(login.cmdOK, Qt::LeftButton);
        return login.result();
    };
}

QModelIndex nameIndex(SecurityWindow& s, int row)
{
    // The name column comes from the logic's userNameField, not a fixed number.
    return s.grdUsers->model()->index(row, s.logic()->userNameField());
}

void selectUser(SecurityWindow& s, int row)
{
    s.grdUsers->setCurrentIndex(nameIndex(s, row));
}

// A name typed into the grid's cell of the current user.
void renameUser(SecurityWindow& s, const QString& name)
{
    // Writes through the model, as a finished edit, with no editor opened.
    ASSERT_TRUE(s.grdUsers->model()->setData(s.grdUsers->currentIndex().siblingAtColumn(s.logic()->userNameField()),
                                             name));
}

// The name cell of the current user opened by F2 and typed into, left open.
QLineEdit* typeIntoNameCell(SecurityWindow& s, const QString& name)
{
    const QModelIndex cell = s.grdUsers->currentIndex().siblingAtColumn(s.logic()->userNameField());
    s.grdUsers->setFocus();
    s.grdUsers->setCurrentIndex(cell);
    QTest::keyClick(s.grdUsers, Qt::Key_F2);
    // The open editor is looked up as the cell's index widget. If none is found, the expectation
    // fails and null is returned.
    auto* editor = qobject_cast<QLineEdit*>(s.grdUsers->indexWidget(cell));
    EXPECT_NE(editor, nullptr);
    if (!editor)
        return nullptr;
    // The old name is selected so typed keys replace it. The editor stays open, so the model still
    // holds the old name.
    editor->selectAll();
    QTest::keyClicks(editor, name);
    return editor;
}

// The same, Return ending its edit (the grid takes the text once the event
// loop turns).
void typeUserName(SecurityWindow& s, const QString& name)
{
    const QModelIndex cell = s.grdUsers->currentIndex().siblingAtColumn(s.logic()->userNameField());
    QLineEdit* editor = typeIntoNameCell(s, name);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell.data().toString(), name);
}

// Whether Python's own PBKDF2 finds the password in the stored digest.
bool pythonVerifies(const QString& password, const QString& digest)
{
    // The script splits the digest into its four '$' parts and derives the key with
    // hashlib.pbkdf2_hmac from the UTF-8 password, the base64 salt and the round count. It
    // compares keys with hmac.compare_digest, and exit code 0 means they match.
    const QString script = QStringLiteral(
        "import sys, hashlib, base64, hmac\n"
        "pw, stored = sys.argv[1], sys.argv[2]\n"
        "scheme, rounds, salt, key = stored.split('$')\n"
        "assert scheme == 'pbkdf2-sha256'\n"
        "k = hashlib.pbkdf2_hmac('sha256', pw.encode('utf-8'), base64.b64decode(salt), int(rounds))\n"
        "sys.exit(0 if hmac.compare_digest(k, base64.b64decode(key)) else 1)\n");
    QProcess p;
    // The password and digest go as separate arguments to /usr/bin/python3, so no shell quoting is
    // involved.
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, password, digest});
    EXPECT_TRUE(p.waitForFinished(30000));
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}

class SecurityWindowTest : public CompanyWindowsTest {
protected:
    // Opens the window through the main window's command, drives it and
    // gives its result.
    int runSecurity(const Drive& drive)
    {
        // Stays -1 if the handler never ran.
        int result = -1;
        fakeModal().handlers.push_back([&](QDialog& d) {
            auto& s = dynamic_cast<SecurityWindow&>(d);
            drive(s);
            result = s.result();
            return result;
        });
        // All handlers must be used by the command, including login handlers a test queued
        // beforehand.
        EXPECT_TRUE(w->runCommand(QStringLiteral("mnuSecurity")));
        EXPECT_TRUE(fakeModal().handlers.empty());
        return result;
    }
    void addUsers(const QStringList& names)
    {
        for (const QString& n : names)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Users (UserName) VALUES (?)"), {n})) << errorText();
    }
    QStringList userNames()
    {
        QStringList out;
        // Ordered by UserKey, so names appear in insertion order.
        if (auto q = db().query(QStringLiteral("SELECT UserName FROM Users ORDER BY UserKey")))
            while (q->next())
                out << q->value(0).toString();
        return out;
    }
    // Every value of both tables the window writes.
    QStringList snapshot()
    {
        QStringList out;
        // Both tables are ordered by key and read as strings, so equal snapshots mean no value
        // changed.
        for (const char* sql : {"SELECT * FROM Company ORDER BY CompanyKey", "SELECT * FROM Users ORDER BY UserKey"}) {
            auto q = db().query(QLatin1String(sql));
            EXPECT_TRUE(q);
            while (q && q->next())
                for (int i = 0; i < q->record().count(); ++i)
                    out << q->value(i).toString();
        }
        return out;
    }
};

TEST_P(SecurityWindowTest, AnAdministratorPasswordMakesTheNextConnectAskAndAnEmptyOneEndsThat)
{
    EXPECT_EQ(runSecurity([](SecurityWindow& s) {
                  EXPECT_TRUE(s.Frame1->isVisibleTo(&s));
                  EXPECT_EQ(s.txtOldPwd->echoMode(), QLineEdit::Password);
                  EXPECT_EQ(s.txtNewPwd->echoMode(), QLineEdit::Password);
                  EXPECT_FALSE(s.cmdOK->isEnabled());
                  // Nothing stored: the empty box is the old password.
                  EXPECT_TRUE(s.cmdChange->isEnabled());
                  type(s.txtAdminName, QStringLiteral("boss"));
                  // With no password stored, the empty old box matches. Afterwards the new box is
                  // cleared and Change turns off, because empty no longer matches the stored
                  // Secret.
                  changeAdminPassword(s, QString(), QStringLiteral("Secret"));
                  EXPECT_TRUE(s.txtNewPwd->text().isEmpty());
                  EXPECT_FALSE(s.cmdChange->isEnabled());
                  s.cmdOK->click();
              }),
              QDialog::Accepted);
    const QString stored = company(QStringLiteral("AdminPwd")).toString();
    EXPECT_TRUE(PasswordDigest::isDigest(stored));
    // An independent PBKDF2 accepts the stored digest and rejects a different case.
    EXPECT_TRUE(pythonVerifies(QStringLiteral("Secret"), stored));
    EXPECT_FALSE(pythonVerifies(QStringLiteral("secret"), stored));
    EXPECT_EQ(company(QStringLiteral("AdminName")).toString(), QStringLiteral("boss"));

    // With the connection dropped, cmdCustomer must connect, and the stored administrator password
    // makes it ask for the login once.
    windowSession().DbConnection.reset();
    fakeModal().handlers.push_back(typeLogin(QStringLiteral("boss"), QStringLiteral("Secret")));
    EXPECT_TRUE(w->runCommand(QStringLiteral("cmdCustomer")));
    EXPECT_EQ(fakeModal().ran.count(QStringLiteral("frmLogin")), 1);

    runSecurity([](SecurityWindow& s) {
        typeOldPassword(s, QString());
        EXPECT_FALSE(s.cmdChange->isEnabled());
        changeAdminPassword(s, QStringLiteral("Secret"), QString());
        s.cmdOK->click();
    });
    EXPECT_TRUE(company(QStringLiteral("AdminPwd")).toString().isEmpty());
    windowSession().DbConnection.reset();
    EXPECT_TRUE(w->runCommand(QStringLiteral("cmdVendor")));
    EXPECT_EQ(w->currentTab(), 2);
    EXPECT_EQ(fakeModal().ran.count(QStringLiteral("frmLogin")), 1);
}

// A password without a name could be used only by leaving User Name empty
// at the login, which nothing says: Change refuses it, naming the box.
TEST_P(SecurityWindowTest, AnAdministratorPasswordWithAnEmptyAdminNameIsRefused)
{
    // Both administrator columns are cleared, so no old password is needed and only the missing
    // name can refuse Change.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Company SET AdminName = NULL, AdminPwd = NULL")));
    const QStringList before = snapshot();
    runSecurity([](SecurityWindow& s) {
        EXPECT_TRUE(s.txtAdminName->text().isEmpty());
        changeAdminPassword(s, QString(), QStringLiteral("Secret"));
        ASSERT_EQ(fakeMessages().shown.size(), 1);
        EXPECT_TRUE(fakeMessages().shown[0].text.contains(QStringLiteral("\"Admin Name:\"")))
            << fakeMessages().shown[0].text.toStdString();
        // The typed password waits for a name; Ok takes it by the same rule.
        EXPECT_EQ(s.txtNewPwd->text(), QStringLiteral("Secret"));
        EXPECT_TRUE(s.cmdOK->isEnabled());
        // Ok applies the same rule: result 0, the same message a second time, and the typed
        // password kept.
        s.cmdOK->click();
        EXPECT_EQ(s.result(), 0);
        EXPECT_EQ(fakeMessages().texts(), QStringList(2, fakeMessages().shown[0].text));
        EXPECT_EQ(s.txtNewPwd->text(), QStringLiteral("Secret"));
        s.reject();
    });
    // The rejected run wrote nothing.
    EXPECT_EQ(snapshot(), before);
    fakeMessages().shown.clear();

    // A name typed as well: the password is taken, stored as a digest.
    runSecurity([](SecurityWindow& s) {
        type(s.txtAdminName, QStringLiteral("boss"));
        changeAdminPassword(s, QString(), QStringLiteral("Secret"));
        s.cmdOK->click();
    });
    EXPECT_TRUE(PasswordDigest::matches(QStringLiteral("Secret"), company(QStringLiteral("AdminPwd")).toString()));
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

// What a new administrator does: the name and a new password typed, then
// Ok without Change. Ok takes the password as Change would; the next
// opening asks the login, which refuses a wrong password and takes this one.
TEST_P(SecurityWindowTest, ANewPasswordTypedWithoutChangeIsStoredByOk)
{
    EXPECT_EQ(runSecurity([](SecurityWindow& s) {
                  s.show();
                  typeKeys(s.txtAdminName, QStringLiteral("boss"));
                  typeKeys(s.txtNewPwd, QStringLiteral("Secret"));
                  // Only Ok is clicked. The name and new password are taken by it without Change.
                  QTest::mouseClick(s.cmdOK, Qt::LeftButton);
              }),
              QDialog::Accepted);
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
    EXPECT_EQ(company(QStringLiteral("AdminName")).toString(), QStringLiteral("boss"));
    const QString stored = company(QStringLiteral("AdminPwd")).toString();
    EXPECT_TRUE(PasswordDigest::isDigest(stored)) << stored.toStdString();
    EXPECT_TRUE(PasswordDigest::verify(QStringLiteral("Secret"), stored));

    windowSession().DbConnection.reset();
    windowSession().IsAdmin = false;
    fakeModal().handlers.push_back(wrongThenRightLogin(QStringLiteral("boss"), QStringLiteral("Secret")));
    EXPECT_TRUE(w->runCommand(QStringLiteral("cmdCustomer")));
    EXPECT_EQ(fakeModal().ran.count(QStringLiteral("frmLogin")), 1);
    EXPECT_TRUE(fakeModal().handlers.empty());
    EXPECT_TRUE(windowSession().IsAdmin);
    // Tab 6 is where the customer command leads once the login succeeds.
    EXPECT_EQ(w->currentTab(), 6);
}

// A typed password that Change would refuse is refused by Ok with Change's
// message: the window stays open with what was typed, and nothing is stored.
TEST_P(SecurityWindowTest, ATypedPasswordChangeWouldRefuseKeepsTheWindowOpenAndStoresNothing)
{
    struct Case {
        const char* what;
        const char* adminName;   // stored
        const char* adminPwd;    // stored, as plain text digested
        const char* oldTyped;
        QString message;
    };
    // Three cases: a wrong old password (case differs), an empty old password, and no stored name.
    // Each one's exact message is expected.
    const QList<Case> cases = {
        {"wrong old password", "boss", "Secret", "secret",
         "Type the administrator's present password in \"Old Password:\" before setting a new one."},
        {"old password missing", "boss", "Secret", "",
         "Type the administrator's present password in \"Old Password:\" before setting a new one."},
        {"no name", "", "", "",
         "Type the administrator's name in \"Admin Name:\" before setting the administrator password."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString pwd = QLatin1String(c.adminPwd);
        // A password is stored as a digest, or left empty when the case has none.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Company SET AdminName = ?, AdminPwd = ?"),
                              {QLatin1String(c.adminName), pwd.isEmpty() ? QString() : SecurityDb::digest(pwd)}));
        windowSession().DbConnection.reset();
        // A stored password makes opening Security ask the administrator's login first, so one is
        // queued only then.
        if (!pwd.isEmpty())
            fakeModal().handlers.push_back(typeLogin(QLatin1String(c.adminName), pwd));
        const QStringList before = snapshot();
        fakeMessages().shown.clear();
        EXPECT_NE(runSecurity([&c](SecurityWindow& s) {
                      s.show();
                      typeKeys(s.txtOldPwd, QLatin1String(c.oldTyped));
                      typeKeys(s.txtNewPwd, QStringLiteral("Next"));
                      QTest::mouseClick(s.cmdOK, Qt::LeftButton);
                      // The refusal keeps the window open with result 0 and both typed texts
                      // intact. The run then ends by reject.
                      EXPECT_EQ(s.result(), 0);
                      EXPECT_TRUE(s.isVisible());
                      EXPECT_EQ(fakeMessages().texts(), QStringList{c.message});
                      EXPECT_EQ(s.txtOldPwd->text(), QLatin1String(c.oldTyped));
                      EXPECT_EQ(s.txtNewPwd->text(), QStringLiteral("Next"));
                      s.reject();
                  }),
                  QDialog::Accepted);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_P(SecurityWindowTest, AnOlderPlainAdministratorPasswordStillOpensChange)
{
    // A plain stored password, compared exactly: "", "Old" and "old " keep Change off.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Company SET AdminName = 'boss', AdminPwd = 'old'")));
    fakeModal().handlers.push_back(typeLogin(QStringLiteral("boss"), QStringLiteral("old")));
    runSecurity([](SecurityWindow& s) {
        for (const char* wrong : {"", "Old", "old "}) {
            typeOldPassword(s, QLatin1String(wrong));
            EXPECT_FALSE(s.cmdChange->isEnabled()) << wrong;
        }
        changeAdminPassword(s, QStringLiteral("old"), QStringLiteral("new"));
        s.cmdOK->click();
    });
    // Change stores the new password as a digest, replacing the plain one.
    EXPECT_TRUE(PasswordDigest::verify(QStringLiteral("new"), company(QStringLiteral("AdminPwd")).toString()));
}

struct NewUsersCase {
    const char* what;
    QStringList existing;
    // Two names, one for each New click.
    QStringList proposed;   // by two News
};
void PrintTo(const NewUsersCase& c, std::ostream* os) { *os << c.what; }

class SecurityNewUsers : public SecurityWindowTest {};

TEST_P(SecurityNewUsers, NewProposesTheFirstFreeNameAndNoRights)
{
    const QList<NewUsersCase> cases = {
        {"no users", {}, {"User1", "User2"}},
        {"the proposed name is taken", {"User2"}, {"User3", "User4"}},
        {"taken in another case", {"Ann", "uSER3"}, {"User4", "User5"}},
    };
    for (const NewUsersCase& c : cases) {
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Users")));
        addUsers(c.existing);
        runSecurity([](SecurityWindow& s) {
            s.cmdNew->click();
            for (QCheckBox* box : s.Check1)
                EXPECT_FALSE(box->isChecked());
            s.cmdNew->click();
            // The second New selects the new last row.
            EXPECT_EQ(s.grdUsers->currentIndex().row(), s.logic()->users().rowCount() - 1);
            EXPECT_TRUE(s.cmdOK->isEnabled());
            s.cmdOK->click();
        });
        EXPECT_EQ(userNames(), c.existing + c.proposed) << c.what;
        const QString anyRight = SecurityDb::rightColumns().join(QStringLiteral(" + "));
        // The sum of every right column over all rows is 0, so New grants no right.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT sum(%1) FROM Users").arg(anyRight)).toInt(), 0) << c.what;
    }
}

TEST_P(SecurityWindowTest, EachRightBoxWritesItsOwnColumn)
{
    const QStringList columns = SecurityDb::rightColumns();
    runSecurity([&](SecurityWindow& s) {
        // Box i maps to column i: 22 boxes, from "Company:" at 0 to "Restore database:" at 21.
        ASSERT_EQ(s.Check1.size(), columns.size());
        EXPECT_EQ(s.Check1[0]->text(), QStringLiteral("Company:"));
        EXPECT_EQ(s.Check1[21]->text(), QStringLiteral("Restore database:"));
        for (QCheckBox* box : s.Check1) {
            // Each box gets its own new user: User1 receives box 0 only, User2 box 1, and so on.
            s.cmdNew->click();
            box->click();
        }
        s.cmdOK->click();
    });
    for (int i = 0; i < columns.size(); ++i) {
        const QString user = QStringLiteral("User%1").arg(i + 1);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT %1 FROM Users WHERE UserName = ?").arg(columns[i]), {user}).toInt(),
                  1)
            << columns[i].toStdString();
        // The sum over all columns is 1 for each user, so no box writes a second column.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT %1 FROM Users WHERE UserName = ?")
                                  .arg(columns.join(QStringLiteral(" + "))),
                              {user})
                      .toInt(),
                  1)
            << columns[i].toStdString();
    }
}

TEST_P(SecurityWindowTest, ANameUsedTwiceIsRefusedAndNothingIsWritten)
{
    addUsers({QStringLiteral("a")});
    const QStringList before = snapshot();
    EXPECT_NE(runSecurity([](SecurityWindow& s) {
                  type(s.txtAdminName, QStringLiteral("chief"));
                  s.cmdNew->click();
                  // "A" collides with the stored "a", so names count as the same whatever their
                  // case.
                  renameUser(s, QStringLiteral("A"));
                  s.cmdOK->click();
                  EXPECT_EQ(s.result(), 0);
                  s.reject();
              }),
              QDialog::Accepted);
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("User name A is used twice.")});
    // The admin name typed in the same run is not written either.
    EXPECT_EQ(snapshot(), before);
}

struct LoneEdit {
    const char* what;
    Drive edit;
    std::function<void(const QString& name, const QVariant& pwd)> check;
};
void PrintTo(const LoneEdit& e, std::ostream* os) { *os << e.what; }

TEST_P(SecurityWindowTest, AGridNameOrAPasswordAloneCanBeSaved)
{
    // Each edit alone enables Ok, and the part not edited keeps its stored value.
    const QList<LoneEdit> edits = {
        {"name in the grid", [](SecurityWindow& s) { renameUser(s, QStringLiteral("Anna")); },
         [](const QString& name, const QVariant& pwd) {
             EXPECT_EQ(name, QStringLiteral("Anna"));
             EXPECT_TRUE(PasswordDigest::verify(QStringLiteral("first"), pwd.toString()));
         }},
        {"password", [](SecurityWindow& s) { type(s.Text1, QStringLiteral("  pw 2 ")); },
         [](const QString& name, const QVariant& pwd) {
             EXPECT_EQ(name, QStringLiteral("Ann"));
             // Stored without its surrounding blanks, as the login compares it.
             EXPECT_TRUE(PasswordDigest::verify(QStringLiteral("pw 2"), pwd.toString()));
         }},
    };
    for (const LoneEdit& e : edits) {
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Users")));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Users (UserName, UserPwd) VALUES ('Ann', ?)"),
                              {SecurityDb::digest(QStringLiteral("first"))}));
        runSecurity([&e](SecurityWindow& s) {
            EXPECT_TRUE(s.Text1->text().isEmpty());
            EXPECT_EQ(s.Text1->echoMode(), QLineEdit::Password);
            e.edit(s);
            EXPECT_TRUE(s.cmdOK->isEnabled()) << e.what;
            s.cmdOK->click();
        });
        auto q = db().query(QStringLiteral("SELECT UserName, UserPwd FROM Users"));
        ASSERT_TRUE(q && q->next());
        e.check(q->value(0).toString(), q->value(1));
    }
}

// A name typed into the grid's open cell is the user's name for the
// commands: New and Delete by their Alt keys, Ok by a click.
TEST_P(SecurityWindowTest, TheNameBeingTypedIsTakenByEveryCommand)
{
    addUsers({QStringLiteral("Ann"), QStringLiteral("Bob")});
    // The window is shown and activated so the Alt shortcuts reach its buttons.
    runSecurity([](SecurityWindow& s) {
        s.show();
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        const auto typeOpen = [&s](int row, const QString& name) {
            selectUser(s, row);
            typeIntoNameCell(s, name);
        };
        typeOpen(0, QStringLiteral("Anna"));
        // Typed and not left, it is a change Ok may store.
        EXPECT_TRUE(s.cmdOK->isEnabled());
        // Alt+N adds a third row while "Anna" is still open in the editor, and the name is kept.
        QTest::keyClick(&s, Qt::Key_N, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.logic()->users().rowCount() == 3; }, 3000));
        typeOpen(1, QStringLiteral("Bobby"));
        // Rows are now Anna, Bob and User3. Row 1, being renamed to Bobby, is deleted, so "Carl"
        // renames User3 and the result is Anna and Carl.
        QTest::keyClick(&s, Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.logic()->users().rowCount() == 2; }, 3000));
        typeOpen(1, QStringLiteral("Carl"));
        QTest::mouseClick(s.cmdOK, Qt::LeftButton);
        EXPECT_EQ(s.result(), QDialog::Accepted);
    });
    EXPECT_EQ(userNames(), (QStringList{"Anna", "Carl"}));
}

TEST_P(SecurityWindowTest, CancelLeavesCompanyAndUsersAsTheyWere)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Users (UserName, CustomerList) VALUES ('Ann', 1), ('Bob', 0)")));
    const QList<std::pair<const char*, Drive>> edits = {
        {"new", [](SecurityWindow& s) { s.cmdNew->click(); }},
        {"delete", [](SecurityWindow& s) { s.cmdDelete->click(); }},
        {"change", [](SecurityWindow& s) {
             type(s.txtAdminName, QStringLiteral("boss"));
             changeAdminPassword(s, QString(), QStringLiteral("x"));
         }},
        {"rights", [](SecurityWindow& s) {
             s.Check1[5]->click();
             s.Check1[21]->click();
         }},
        {"all of them", [](SecurityWindow& s) {
             type(s.txtAdminName, QStringLiteral("chief"));
             s.Check1[0]->click();
             type(s.Text1, QStringLiteral("pw"));
             s.cmdDelete->click();
             s.cmdNew->click();
             changeAdminPassword(s, QString(), QStringLiteral("x"));
         }},
    };
    const QStringList before = snapshot();
    // Each edit runs in its own window and must enable Ok, yet Cancel leaves the snapshot taken
    // before all of them.
    for (const auto& [what, edit] : edits) {
        EXPECT_EQ(runSecurity([&](SecurityWindow& s) {
                      edit(s);
                      EXPECT_TRUE(s.cmdOK->isEnabled()) << what;
                      s.cmdCancel->click();
                  }),
                  QDialog::Rejected);
        EXPECT_EQ(snapshot(), before) << what;
    }
}

TEST_P(SecurityWindowTest, TheBoxesFollowTheCurrentUserAndDeleteOnTheLastRowGoesToTheNewLast)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Users (UserName, CustomerList, DbRestore) "
                                         "VALUES ('u1', 1, 0), ('u2', 0, 1), ('u3', 0, 0)")));
    runSecurity([](SecurityWindow& s) {
        // u1 has CustomerList, shown by box 5. u2 has DbRestore, shown by box 21.
        EXPECT_TRUE(s.Check1[5]->isChecked());
        type(s.Text1, QStringLiteral("typed for u1"));
        selectUser(s, 1);
        EXPECT_FALSE(s.Check1[5]->isChecked());
        EXPECT_TRUE(s.Check1[21]->isChecked());
        EXPECT_TRUE(s.Text1->text().isEmpty());
        selectUser(s, 2);
        s.cmdDelete->click();
        // Deleting the last row (u3) moves to the new last row, u2, and its restore box.
        EXPECT_EQ(s.grdUsers->currentIndex().row(), 1);
        EXPECT_EQ(s.logic()->currentUser(), 1);
        EXPECT_TRUE(s.Check1[21]->isChecked());
        s.cmdOK->click();
    });
    EXPECT_EQ(userNames(), (QStringList{"u1", "u2"}));
    EXPECT_TRUE(PasswordDigest::verify(QStringLiteral("typed for u1"),
                                       db().scalar(QStringLiteral("SELECT UserPwd FROM Users WHERE UserName = 'u1'"))
                                           .toString()));
}

TEST_P(SecurityWindowTest, AnOrdinaryUserSeesNoFrames)
{
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Company SET AdminName = 'boss', AdminPwd = ?"),
                          {SecurityDb::digest(QStringLiteral("pw"))}));
    // The clerk holds the Company right, so Security opens, but without its frames and with Ok
    // disabled.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Users (UserName, UserPwd, Company) VALUES ('clerk', ?, 1)"),
                          {SecurityDb::digest(QStringLiteral("c"))}));
    fakeModal().handlers.push_back(typeLogin(QStringLiteral("clerk"), QStringLiteral("c")));
    runSecurity([](SecurityWindow& s) {
        EXPECT_FALSE(s.Frame1->isVisibleTo(&s));
        EXPECT_FALSE(s.Frame2->isVisibleTo(&s));
        EXPECT_TRUE(s.cmdOK->isVisibleTo(&s));
        EXPECT_FALSE(s.cmdOK->isEnabled());
        s.cmdCancel->click();
    });
    EXPECT_FALSE(windowSession().IsAdmin);
}

TEST_P(SecurityWindowTest, AFailedUsersWriteLeavesTheCompanyRowAsItWas)
{
    // Writes to Users fail from here, so Ok fails after the administrator change was made.
    ASSERT_TRUE(refuseWrites(db(), QStringLiteral("Users"))) << errorText();
    const QStringList before = snapshot();
    EXPECT_NE(runSecurity([](SecurityWindow& s) {
                  type(s.txtAdminName, QStringLiteral("chief"));
                  changeAdminPassword(s, QString(), QStringLiteral("x"));
                  s.cmdNew->click();
                  s.cmdOK->click();
                  EXPECT_EQ(s.result(), 0);
                  s.reject();
              }),
              QDialog::Accepted);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_TRUE(fakeMessages().shown[0].text.contains(QStringLiteral("writes refused")));
    // The Company row is unchanged too, so a failed Users write undoes the administrator change.
    EXPECT_EQ(snapshot(), before);
}

// A user made here logs in and sees, of the controls that rights gate, only
// those of the right granted.
TEST_P(SecurityWindowTest, AUserMadeHereLogsInWithTheTrimmedPasswordAndSeesOnlyTheGrantedControls)
{
    runSecurity([](SecurityWindow& s) {
        type(s.txtAdminName, QStringLiteral("boss"));
        changeAdminPassword(s, QString(), QStringLiteral("Secret"));
        s.cmdNew->click();
        renameUser(s, QStringLiteral("clerk"));
        type(s.Text1, QStringLiteral(" pw1 "));
        s.Check1[5]->click();   // "Customers:"
        s.cmdOK->click();
    });
    windowSession().DbConnection.reset();
    fakeModal().handlers.push_back(typeLogin(QStringLiteral("clerk"), QStringLiteral("pw1")));
    EXPECT_TRUE(w->runCommand(QStringLiteral("cmdCustomer")));
    EXPECT_EQ(w->currentTab(), 6);
    EXPECT_FALSE(windowSession().IsAdmin);

    QStringList buttons;
    for (const char* bar : {"Frame1", "Picture1"})
        for (QAbstractButton* b : w->findChild<QWidget*>(QLatin1String(bar))->findChildren<QAbstractButton*>())
            if (!b->isHidden())
                buttons << b->objectName();
    // Of the two button bars, only the customer button shows besides cmdMainForm and cmdExit.
    EXPECT_EQ(buttons, (QStringList{"cmdCustomer", "cmdMainForm", "cmdExit"}));
    QStringList items;
    QList<QAction*> gated = w->findChild<QMenu*>(QStringLiteral("mnuList"))->actions()
        + w->findChild<QMenu*>(QStringLiteral("mnuNew"))->actions();
    gated << w->menuItem(QStringLiteral("mnuBackup")) << w->menuItem(QStringLiteral("mnuRestore"));
    for (QAction* a : gated)
        if (a->isVisible() && a->isEnabled())
            items << a->objectName();
    EXPECT_EQ(items, QStringList{"mnuListCustomer"});

    // Security stays on the menu for everyone; without the Company right it
    // says why it opens nothing.
    const QAction* security = w->menuItem(QStringLiteral("mnuSecurity"));
    ASSERT_TRUE(security);
    ASSERT_TRUE(security->isVisible());
    fakeMessages().shown.clear();
    const qsizetype ranBefore = fakeModal().ran.size();
    EXPECT_TRUE(w->runCommand(QStringLiteral("mnuSecurity")));
    // No modal window runs; only the rights message is shown.
    EXPECT_EQ(fakeModal().ran.size(), ranBefore);
    EXPECT_EQ(fakeMessages().texts(), QStringList{"Your user rights do not allow Security."});
}

// A limited user made by keys: the password typed into "User Password:"
// is stored by Ok, and the user's login refuses a wrong one and takes it.
// Blanks alone would be no password: Ok says so and stores nothing.
TEST_P(SecurityWindowTest, AUserPasswordTypedByKeysIsStoredByOkAndBlanksAloneAreRefused)
{
    // The administrator and the new user "clerk" with the Customers right, typed.
    const auto typeAll = [](SecurityWindow& s, const QString& userPassword) {
        s.show();
        typeKeys(s.txtAdminName, QStringLiteral("boss"));
        typeKeys(s.txtNewPwd, QStringLiteral("Secret"));
        QTest::mouseClick(s.cmdNew, Qt::LeftButton);
        typeUserName(s, QStringLiteral("clerk"));
        typeKeys(s.Text1, userPassword);
        s.Check1[5]->click();   // "Customers:"
        QTest::mouseClick(s.cmdOK, Qt::LeftButton);
    };
    const QStringList before = snapshot();
    runSecurity([&](SecurityWindow& s) {
        // A password of three blanks is refused with a message, and nothing typed in that run is
        // stored.
        typeAll(s, QStringLiteral("   "));
        EXPECT_EQ(s.result(), 0);
        EXPECT_EQ(fakeMessages().texts(),
                  QStringList{"The password typed for user clerk is only blanks: type the password, or empty "
                              "\"User Password:\" to keep the one stored."});
        s.reject();
    });
    EXPECT_EQ(snapshot(), before);

    fakeMessages().shown.clear();
    EXPECT_EQ(runSecurity([&](SecurityWindow& s) { typeAll(s, QStringLiteral("pw1")); }), QDialog::Accepted);
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
    EXPECT_EQ(userNames(), QStringList{"clerk"});
    EXPECT_TRUE(PasswordDigest::verify(
        QStringLiteral("pw1"), db().scalar(QStringLiteral("SELECT UserPwd FROM Users WHERE UserName = 'clerk'")).toString()));

    windowSession().DbConnection.reset();
    fakeModal().handlers.push_back(wrongThenRightLogin(QStringLiteral("clerk"), QStringLiteral("pw1")));
    EXPECT_TRUE(w->runCommand(QStringLiteral("cmdCustomer")));
    EXPECT_EQ(fakeModal().ran.count(QStringLiteral("frmLogin")), 1);
    EXPECT_FALSE(windowSession().IsAdmin);
    // The session records the clerk's own UserKey after the login.
    EXPECT_EQ(windowSession().CurrentUserKey,
              db().scalar(QStringLiteral("SELECT UserKey FROM Users WHERE UserName = 'clerk'")).toInt());
    EXPECT_EQ(w->currentTab(), 6);
}

// Each TEST_P of the fixture runs once per engine this macro instantiates.
INSTANTIATE_ON_BOTH_ENGINES(SecurityWindowTest);
INSTANTIATE_ON_BOTH_ENGINES(SecurityNewUsers);

// The Security command is reachable only in the edition the settings file
// chooses with Edition=Server.
TEST(SecurityEdition, TheSettingsFileChoosesTheEditionThatShowsTheSecurityItem)
{
    clearPlacement();
    // Only the exact text "Server" selects the server edition. An empty value and "server" leave
    // the Access edition and a hidden Security item.
    for (const char* edition : {"", "server", "Server"}) {
        appState().reset();
        ASSERT_TRUE(Startup::StartUp());
        ASSERT_TRUE(WriteINI(appState().iniPath(), QStringLiteral("InventoryMain"), QStringLiteral("Edition"),
                             QLatin1String(edition)));
        // StartUp runs again after the write so the new Edition value is read.
        ASSERT_TRUE(Startup::StartUp());
        const bool server = QLatin1String(edition) == QLatin1String("Server");
        EXPECT_EQ(appState().IsAccessEdition, !server) << edition;
        frmMain w;
        EXPECT_EQ(w.menuItem(QStringLiteral("mnuSecurity"))->isVisible(), server) << edition;
    }
}
