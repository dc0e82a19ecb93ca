/*
 * Tests PasswordDigest, which stores passwords as four '$'-separated parts: scheme, round count,
 * salt and key. make takes an optional round count, and verify checks a typed password against a
 * digest. matches also accepts a plain stored value compared exactly, and protect leaves an empty
 * password empty. The tests pass 1000 rounds so they run quickly, while the default is at least
 * 100000.
 */
#include "app/security/passworddigest.h"
#include <QStringList>
#include <gtest/gtest.h>

TEST(PasswordDigest, VerifiesOnlyTheSamePasswordAndNeverHoldsItInClear)
{
    const QString d = PasswordDigest::make(QStringLiteral("Sëcret 1"), 1000);
    EXPECT_FALSE(d.contains(QStringLiteral("Sëcret")));
    EXPECT_TRUE(PasswordDigest::isDigest(d));
    EXPECT_TRUE(PasswordDigest::verify(QStringLiteral("Sëcret 1"), d));
    // Case, a trailing blank, a shortened text and an empty text must all fail, so verify neither
    // trims nor folds case.
    for (const char* other : {"sëcret 1", "Sëcret 1 ", "Sëcret", ""})
        EXPECT_FALSE(PasswordDigest::verify(QString::fromUtf8(other), d)) << other;
}

TEST(PasswordDigest, EachDigestHasItsOwnSalt)
{
    const QString a = PasswordDigest::make(QStringLiteral("pw"), 1000);
    const QString b = PasswordDigest::make(QStringLiteral("pw"), 1000);
    // The same password gives two different digests because each make draws a new salt, yet both
    // verify.
    EXPECT_NE(a, b);
    EXPECT_TRUE(PasswordDigest::verify(QStringLiteral("pw"), b));
}

TEST(PasswordDigest, DefaultStrengthIsRecordedInTheDigest)
{
    // Split on '$', the parts are scheme, rounds, salt and key. Index 1 is the round count.
    const QStringList parts = PasswordDigest::make(QStringLiteral("pw")).split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_GE(parts[1].toInt(), 100000);
}

TEST(PasswordDigest, TextThatIsNoDigestNeverMatches)
{
    const QString good = PasswordDigest::make(QStringLiteral("pw"), 1000);
    QStringList parts = good.split(QLatin1Char('$'));
    QStringList tamperedKey = parts;
    // Swaps the third key character between 'A' and 'B', so the key changes whatever character was
    // there.
    tamperedKey[3][2] = tamperedKey[3][2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    QStringList zeroCount = parts;
    zeroCount[1] = QStringLiteral("0");
    QStringList otherScheme = parts;
    otherScheme[0] = QStringLiteral("md5");
    // Rejected in order: plain text, empty, empty salt and key, an altered key, zero rounds, an
    // unknown scheme, and only three parts.
    const QStringList bad = {QStringLiteral("pw"), QString(), QStringLiteral("pbkdf2-sha256$1000$$"),
                             tamperedKey.join(QLatin1Char('$')), zeroCount.join(QLatin1Char('$')),
                             otherScheme.join(QLatin1Char('$')), parts.mid(0, 3).join(QLatin1Char('$'))};
    for (const QString& stored : bad) {
        EXPECT_FALSE(PasswordDigest::verify(QStringLiteral("pw"), stored)) << stored.toStdString();
    }
    EXPECT_FALSE(PasswordDigest::isDigest(QStringLiteral("pw")));
    // Zero rounds also fails isDigest, so the form check covers the round count and not just the
    // shape.
    EXPECT_FALSE(PasswordDigest::isDigest(zeroCount.join(QLatin1Char('$'))));
}

TEST(PasswordDigest, MatchesDigestsAndThePlainPasswordsOfOlderDatabases)
{
    const QString digest = PasswordDigest::make(QStringLiteral("pw"), 1000);
    const struct {
        const char* typed;
        QString stored;
        bool matches;
    } cases[] = {
        {"pw", digest, true},     {"PW", digest, false},  {"", digest, false},
        {"old", "old", true},     {"old ", "old", false}, {"Old", "old", false},
        {"", "", true},           {"x", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordDigest::matches(QString::fromUtf8(c.typed), c.stored), c.matches)
            << c.typed << " / " << c.stored.toStdString();
}

TEST(PasswordDigest, AnEmptyPasswordIsStoredEmptyAnyOtherAsADigest)
{
    EXPECT_EQ(PasswordDigest::protect(QString()), QString());
    // Surrounding blanks are part of the digested text, so "a" alone fails.
    const QString stored = PasswordDigest::protect(QStringLiteral(" a "));
    EXPECT_TRUE(PasswordDigest::verify(QStringLiteral(" a "), stored));
    EXPECT_FALSE(PasswordDigest::verify(QStringLiteral("a"), stored));
}
