/*
 * Tests MailPassword, which turns a mail password into stored text carrying the "enc:" prefix and
 * recovers it. protect takes a maximum length and gives an empty optional when the cipher refuses
 * a character or the result would be longer than that length. recover returns text without the
 * marker unchanged. The cipher keys come from the settings file in the TempDataFolder.
 */
#include "app/security/mailpassword.h"
#include "app/core/appstate.h"
#include "app/settings/inifile.h"
#include "testenv.h"
#include <gtest/gtest.h>

TEST(MailPassword, GivesBackWhatItProtectsAndNeverHoldsItInClear)
{
    TempDataFolder data;
    for (const QString& pw : {QStringLiteral("p@ss"), QStringLiteral("x"), QStringLiteral("Grüße 2€ ok"),
                              QStringLiteral("enc:not a marker"), QString(167, QLatin1Char('z'))}) {
        const std::optional<QString> stored = MailPassword::protect(pw, 255);
        ASSERT_TRUE(stored) << pw.toStdString();
        EXPECT_TRUE(stored->startsWith(QStringLiteral("enc:"))) << pw.toStdString();
        EXPECT_FALSE(stored->contains(pw)) << pw.toStdString();
        EXPECT_LE(stored->size(), 255);
        EXPECT_EQ(MailPassword::recover(*stored), pw);
    }
    // An empty password is stored as empty text, not enciphered.
    EXPECT_EQ(MailPassword::protect(QString()), QString());
}

TEST(MailPassword, RefusesWhatTheCipherOrTheColumnCannotHold)
{
    TempDataFolder data;
    EXPECT_FALSE(MailPassword::protect(QStringLiteral("密码"), 255));
    EXPECT_FALSE(MailPassword::protect(QString(168, QLatin1Char('z')), 255));
}

TEST(MailPassword, AValueWithoutTheMarkerIsAPlainPasswordOfAnOlderDatabase)
{
    EXPECT_EQ(MailPassword::recover(QStringLiteral("old")), QStringLiteral("old"));
    EXPECT_EQ(MailPassword::recover(QString()), QString());
    // The marker decides the form: a value without "enc:" is taken as plain text.
    EXPECT_FALSE(MailPassword::isProtected(QStringLiteral("old")));
}

// The row is shared by every workstation: the default cipher key is used,
// never the installation's own key of the stored server password.
TEST(MailPassword, UsesTheDefaultCipherKey)
{
    TempDataFolder data;
    const QString stored = *MailPassword::protect(QStringLiteral("p@ss"));
    WriteINI(appState().iniPath(), QStringLiteral("InventoryMain"), QStringLiteral("StoredPasswordKey"),
             QStringLiteral("917"));
    EXPECT_EQ(*MailPassword::protect(QStringLiteral("p@ss")), stored);
    EXPECT_EQ(MailPassword::recover(stored), QStringLiteral("p@ss"));
    WriteINI(appState().iniPath(), QStringLiteral("InventoryMain"), QStringLiteral("DefaultCipherKey"),
             QStringLiteral("OtherKey"));
    EXPECT_NE(*MailPassword::protect(QStringLiteral("p@ss")), stored);
    EXPECT_NE(MailPassword::recover(stored), QStringLiteral("p@ss"));
}
