/*
 * Tests the Encryption text cipher. A table of texts and keys checks that each text deciphers back
 * to itself, that every ciphered character has a Windows-1252 code from 100 to 199, and, where a
 * stored form is given, that the ciphered text matches it exactly. Separate tests cover empty
 * text, damaged input, a wrong key, text the code page cannot hold, the odd/even reordering
 * helpers, the key value and keys read from the settings file.
 */
#include "app/core/appstate.h"
#include "app/settings/encryption.h"
#include "app/util/windows1252.h"
#include "app/settings/inifile.h"
#include "testenv.h"
#include <gtest/gtest.h>

namespace {

struct CipherCase {
    const char* name;
    QString text;
    QString key;
    QString ciphered;   // empty: only the round trip is checked
};
// gtest calls this to print a parameter, so failure messages show only the case name instead of
// the whole struct.
void PrintTo(const CipherCase& c, std::ostream* os) { *os << c.name; }

// Ciphered forms worked out by hand, so the stored form cannot drift.
const CipherCase kCases[] = {
    // "ab" -> "ba" -> 231 230 -> 23 12 30 -> codes 123 112 130
    {"even length", QStringLiteral("ab"), QStringLiteral("482917"), QStringLiteral("{p") + QChar(0x201A)},
    // "abc" -> "bac" -> 231230232 -> 23 12 30 23 2 (odd stream: last piece one digit)
    {"odd length", QStringLiteral("abc"), QStringLiteral("482917"),
     QStringLiteral("{p") + QChar(0x201A) + QStringLiteral("{f")},
    // key value 6: 'A' + 6 = 71, written "071" -> 07 1
    {"one character below 100 with the key", QStringLiteral("A"), QStringLiteral("318640"), QStringLiteral("ke")},
    // "cc" -> 105105 -> 10 51 05: the last pair loses its zero when read back
    {"last pair with a leading zero", QStringLiteral("cc"), QStringLiteral("318640"),
     QStringLiteral("n") + QChar(0x2014) + QStringLiteral("i")},
    {"one character", QStringLiteral("x"), QStringLiteral("482917"), {}},
    {"long password with blanks and punctuation", QStringLiteral("S3cret pass;word='x'"), QStringLiteral("482917"), {}},
    {"characters of the upper code page", QStringLiteral("\u00e9t\u00e9 \u20ac\u00ff"), QStringLiteral("482917"), {}},
    {"empty key on both sides", QStringLiteral("Password1"), QString(), {}},
};

class CipherTest : public ::testing::TestWithParam<CipherCase> {
protected:
    // Each case gets its own TempDataFolder, since the empty-key case takes its key from the
    // settings file, as the last test shows.
    TempDataFolder folder;
};

TEST_P(CipherTest, DeciphersWhatItEnciphered)
{
    const CipherCase& c = GetParam();
    const QString ciphered = Encryption::EncryptText(c.text, c.key);
    // Cases with an empty expected form check only the round trip and the code range.
    if (!c.ciphered.isEmpty()) {
        EXPECT_EQ(ciphered, c.ciphered);
    }
    // An empty result would pass the range loop with nothing to check, and for non-empty text
    // empty output is how refusal is signalled.
    ASSERT_FALSE(ciphered.isEmpty());
    // Every ciphered character must land in 100..199, the range the decipher accepts.
    for (QChar ch : ciphered) {
        const int code = Windows1252::code(ch);
        EXPECT_TRUE(code >= 100 && code <= 199) << code;
    }
    EXPECT_EQ(Encryption::DecryptText(ciphered, c.key), c.text);
}

INSTANTIATE_TEST_SUITE_P(Texts, CipherTest, ::testing::ValuesIn(kCases));

TEST(Cipher, EmptyTextStaysEmpty)
{
    EXPECT_EQ(Encryption::EncryptText(QString(), QStringLiteral("482917")), QString());
    EXPECT_EQ(Encryption::DecryptText(QString(), QStringLiteral("482917")), QString());
    EXPECT_EQ(Encryption::DecryptText(QString(), QString()), QString());
}

TEST(Cipher, ACharacterBelowCode100GivesEmptyText)
{
    const QString ciphered = Encryption::EncryptText(QStringLiteral("secret"), QStringLiteral("482917"));
    // Needs at least three characters so that the first, middle and last positions are distinct:
    // with size 3 they are 0, 1 and 2.
    ASSERT_GE(ciphered.size(), 3);
    for (qsizetype at : {qsizetype(0), ciphered.size() / 2, ciphered.size() - 1}) {
        QString broken = ciphered;
        // One character below code 100 anywhere makes the whole decipher return empty, not partly
        // decoded text.
        broken[at] = QLatin1Char('A');   // code 65
        EXPECT_EQ(Encryption::DecryptText(broken, QStringLiteral("482917")), QString()) << at;
    }
}

TEST(Cipher, AnotherKeyDoesNotGiveThePasswordBack)
{
    const QString ciphered = Encryption::EncryptText(QStringLiteral("secret"), QStringLiteral("482917"));
    EXPECT_NE(Encryption::DecryptText(ciphered, QStringLiteral("318640")), QStringLiteral("secret"));
    // The empty key resolves to the default key, so its output must differ from the output with
    // 482917.
    EXPECT_NE(Encryption::EncryptText(QStringLiteral("secret"), QString()), ciphered);
}

TEST(Cipher, ATextTheCodePageCannotHoldIsRefused)
{
    EXPECT_EQ(Encryption::EncryptText(QStringLiteral("pass\u4e2d"), QStringLiteral("482917")), QString());
}

TEST(Cipher, OddEvenSplitAndJoinAreInverse)
{
    // Characters at 0-based odd indexes come first, then the even ones: "abcde" gives b,d and then
    // a,c,e.
    EXPECT_EQ(Encryption::SplitOddEven(QStringLiteral("abcde")), QStringLiteral("bdace"));
    EXPECT_EQ(Encryption::SplitOddEven(QStringLiteral("abcdef")), QStringLiteral("bdface"));
    for (const QString& t : {QStringLiteral("abcde"), QStringLiteral("abcdef"), QStringLiteral("a"), QString()})
        EXPECT_EQ(Encryption::JoinOddEven(Encryption::SplitOddEven(t)), t);
    EXPECT_EQ(Encryption::RemoveSpaces(QStringLiteral(" 1 2 ")), QStringLiteral("12"));
}

TEST(Cipher, KeyValueFollowsRisingAndFallingCharacters)
{
    // '4'=52; '8' rises: 52 -> 108 -> 164; '2' falls: 164 -> 114 -> 64; '9' rises: 64 -> 121;
    // '1' falls: 121 -> 72 -> 23; '7' rises: 23 -> 78 -> 133.
    EXPECT_EQ(Encryption::KeyValue(QStringLiteral("482917")), 133);
    // A one-character key has no rises or falls, so its value is just its code.
    EXPECT_EQ(Encryption::KeyValue(QStringLiteral("A")), 65);
}

TEST(Cipher, KeysComeFromTheSettingsFileWhenSet)
{
    TempDataFolder folder;
    const QString builtInDefault = Encryption::DefaultKey();
    const QString builtInStored = Encryption::StoredPasswordKey(appState().iniPath());
    // With nothing written to the settings file, the built-in default key is non-empty and the
    // stored-password key has six characters.
    EXPECT_FALSE(builtInDefault.isEmpty());
    EXPECT_EQ(builtInStored.size(), 6);

    WriteINI(appState().iniPath(), "InventoryMain", "DefaultCipherKey", "OtherKey");
    WriteINI(appState().iniPath(), "InventoryMain", "StoredPasswordKey", "318640");
    EXPECT_EQ(Encryption::StoredPasswordKey(appState().iniPath()), QStringLiteral("318640"));
    // An empty key now takes DefaultCipherKey from the file, so it enciphers exactly as "OtherKey"
    // does and deciphers back.
    const QString ciphered = Encryption::EncryptText(QStringLiteral("secret"), QString());
    EXPECT_EQ(ciphered, Encryption::EncryptText(QStringLiteral("secret"), QStringLiteral("OtherKey")));
    EXPECT_EQ(Encryption::DecryptText(ciphered, QString()), QStringLiteral("secret"));
}

}
