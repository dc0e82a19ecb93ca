/*
 * Tests the SQL login window by queuing handlers on the fake modal runner. Each handler reads and
 * fills the dialog's boxes and clicks a button. The test then calls frmLoginSQL::showLogin and
 * checks its bool result, the InventoryMain entries of the settings file, and the session
 * connection fields that Connection::SetDatabaseType fills from those entries. A TempDataFolder
 * per test gives a fresh settings file, so the first showing sees the defaults. A handler must be
 * queued before the showLogin call it answers.
 */
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/connection.h"
#include "app/settings/encryption.h"
#include "app/security/ui/frmloginsql.h"
#include "app/settings/inifile.h"
#include "app/security/loginsql.h"
#include "fakes.h"
#include "testenv.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QString setting(const char* key)
{
    return ReadINI(appState().iniPath(), "InventoryMain", key, "<none>");
}

// Fills the boxes of the shown window and presses a button.
FakeModalRunner::Handler answer(const QString& server, const QString& database, const QString& user,
                                const QString& password, const char* button, QStringList* seen = nullptr)
{
    // Everything is captured by value, so the handler stays valid after answer returns and the
    // runner calls it later.
    return [=](QDialog& d) {
        auto* pwd = d.findChild<QLineEdit*>("txtPassword");
        // The boxes are recorded before they are overwritten, so seen holds what the window showed
        // on opening: caption, server, database, user, password and whether the password is
        // masked.
        if (seen) {
            *seen = {d.windowTitle(), d.findChild<QLineEdit*>("txtServer")->text(),
                     d.findChild<QLineEdit*>("txtDatabase")->text(), d.findChild<QLineEdit*>("txtUserID")->text(),
                     pwd->text(), pwd->echoMode() == QLineEdit::Password ? "masked" : "visible"};
        }
        d.findChild<QLineEdit*>("txtServer")->setText(server);
        d.findChild<QLineEdit*>("txtDatabase")->setText(database);
        d.findChild<QLineEdit*>("txtUserID")->setText(user);
        pwd->setText(password);
        // button is an object name such as "cmdOK" or "cmdCancel". The handler returns the
        // dialog's result after the click, as the value of the modal run.
        d.findChild<QPushButton*>(button)->click();
        return d.result();
    };
}

TEST(LoginSqlWindow, StoresTheBoxesAndTheEncipheredPasswordAndShowsThePasswordEmptyAgain)
{
    TempDataFolder folder;
    LoginSql logic;
    QStringList first;
    fakeModal().handlers.push_back(answer("db.example:6543", "shop", "clerk", "pa ss'w=rd;", "cmdOK", &first));
    EXPECT_TRUE(frmLoginSQL::showLogin(logic));
    // A new settings file: the local server and PostgreSQL's administrator.
    EXPECT_EQ(first, (QStringList{"Connect: Login PostgreSQL Server", "127.0.0.1", "inventory", "postgres", "", "masked"}));
    EXPECT_EQ(setting("Server"), "db.example:6543");
    EXPECT_EQ(setting("DatabaseSQL"), "shop");
    EXPECT_EQ(setting("UserID"), "clerk");
    // This pins only that no piece of the plain password is stored, not the enciphered form
    // itself.
    EXPECT_FALSE(setting("Password").contains("ss'w"));

    // After this call the session fields come from the stored settings. The server text
    // "db.example:6543" splits at the colon into host db.example and port 6543, and the password
    // is deciphered back to what was typed.
    Connection::SetDatabaseType(windowSession(), "2");
    EXPECT_EQ(windowSession().ConnectionString.password, "pa ss'w=rd;");
    EXPECT_EQ(windowSession().ConnectionString.host, "db.example");
    EXPECT_EQ(windowSession().ConnectionString.port, 6543);

    // The next showing keeps the boxes as they were left (and its caption), never the password.
    logic.caption = "Backup SQL Server";
    QStringList second;
    // Cancel with other text in every box: showLogin returns false and Server keeps its first
    // value, so cancelled edits are never stored.
    fakeModal().handlers.push_back(answer("other", "other", "other", "", "cmdCancel", &second));
    EXPECT_FALSE(frmLoginSQL::showLogin(logic));
    EXPECT_EQ(second, (QStringList{"Backup SQL Server", "db.example:6543", "shop", "clerk", "", "masked"}));
    EXPECT_EQ(setting("Server"), "db.example:6543");

    // No password typed: an empty one is stored, not an enciphered empty text.
    fakeModal().handlers.push_back(answer("h", "d", "u", "", "cmdOK"));
    EXPECT_TRUE(frmLoginSQL::showLogin(logic));
    EXPECT_EQ(setting("Password"), "");
    // None of the three showings raised a message box.
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

// The one shared window says which command it serves, and beside the
// server box the forms that box takes.
TEST(LoginSqlWindow, TheCaptionNamesTheCommandItServes)
{
    TempDataFolder folder;
    // shared() holds one instance reused across showings. It is reset here and at the end so no
    // caption leaks into or out of this test.
    LoginSql::shared() = LoginSql();
    const struct {
        LoginSql::Command command;
        const char* caption;
    } cases[] = {{LoginSql::Command::NewDatabase, "New Database: Login PostgreSQL Server"},
                 {LoginSql::Command::Connect, "Connect: Login PostgreSQL Server"},
                 {LoginSql::Command::Backup, "Backup Database: Login PostgreSQL Server"},
                 {LoginSql::Command::Restore, "Restore Database: Login PostgreSQL Server"}};
    for (const auto& c : cases) {
        QString title;
        QString hint;
        // title and hint are captured by reference, which works because showLogin runs the handler
        // before the loop iteration ends.
        fakeModal().handlers.push_back([&](QDialog& d) {
            title = d.windowTitle();
            if (auto* l = d.findChild<QLabel*>("txtServerHint"))
                hint = l->text();
            d.findChild<QPushButton*>("cmdCancel")->click();
            return d.result();
        });
        EXPECT_FALSE(frmLoginSQL::showLogin(c.command));
        EXPECT_EQ(title, c.caption);
        EXPECT_EQ(hint, "host or host:port");
    }
    // Every queued handler was used, so each command opened the window once.
    EXPECT_TRUE(fakeModal().handlers.empty());
    LoginSql::shared() = LoginSql();
}

TEST(LoginSqlWindow, AnEncipheredPasswordWithBlankCharactersAtItsEndsSurvivesTheSettingsFile)
{
    TempDataFolder folder;
    WriteINI(appState().iniPath(), "InventoryMain", "StoredPasswordKey", "318640");
    // With this key the last enciphered character is a no-break space.
    const QString password = QString::fromUtf8("\u00fea");
    ASSERT_TRUE(Encryption::EncryptText(password, "318640").endsWith(QChar(0xA0)));
    LoginSql logic;
    logic.load();
    ASSERT_TRUE(logic.ok(password));
    Connection::SetDatabaseType(windowSession(), "2");
    EXPECT_EQ(windowSession().ConnectionString.password, password);
}

TEST(LoginSqlWindow, APasswordTheCipherCannotHoldKeepsTheWindowOpenAndTheSettings)
{
    TempDataFolder folder;
    LoginSql logic;
    // A password of two characters outside the cipher's range. showLogin returns false after
    // exactly one message, and neither Password nor Server is written.
    fakeModal().handlers.push_back(answer("h", "d", "u", QString::fromUtf8("\u4e2d\u6587"), "cmdOK"));
    EXPECT_FALSE(frmLoginSQL::showLogin(logic));
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(setting("Password"), "<none>");
    EXPECT_EQ(setting("Server"), "<none>");
}

}
