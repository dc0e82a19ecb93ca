/*
 * Enciphers and deciphers short texts with a numeric key derived from a key text. Encrypting
 * reorders the characters with SplitOddEven, adds the key value to each Windows-1252 code, and
 * writes each result as three decimal digits. It then re-reads that digit stream two digits at a
 * time as characters from code 100 up; decrypting undoes each step in reverse.
 */
#include "app/settings/encryption.h"
#include "app/settings/settingskeys.h"
#include "app/core/appstate.h"
#include "app/util/windows1252.h"
#include <QStringList>

namespace Encryption {

namespace {

// The installation's key, or the built-in one while the setting is missing or empty.
QString keySetting(const SettingEntry& entry, const QString& iniPath)
{
    const QString value = entry.read(iniPath);
    return value.isEmpty() ? entry.defaultValue : value;
}

int keyValueOf(const QString& key)
{
    return KeyValue(key.isEmpty() ? DefaultKey() : key);
}

}

int KeyValue(const QString& key)
{
    if (key.isEmpty())
        return 0;
    QList<int> a;
    for (QChar c : key) {
        const int code = Windows1252::code(c);
        if (code < 0)
            return -1;
        a.append(code);
    }
    // Equal neighbouring codes pass both the falling and the rising tests. For codes 65, 66: k
    // starts at 65; 66 ≥ 65 adds 66, making 131; then 66 < 131 adds again, giving 197.
    int k = a[0];
    for (qsizetype i = 1; i < a.size(); ++i) {
        const int cur = a[i];
        const int prev = a[i - 1];
        // Each test sees the value the previous one left; the falling test runs twice.
        if (cur <= prev && k >= cur)
            k -= cur;
        if (cur <= prev && k >= cur)
            k -= cur;
        if (cur >= prev && cur >= k)
            k += cur;
        if (cur >= prev && cur < k)
            k += cur;
    }
    return k;
}

QString SplitOddEven(const QString& text)
{
    QString even;
    QString odd;
    // Index 1, 3, ... are the 1-based even positions; "abcde" gives "bd" followed by "ace", that
    // is "bdace".
    for (qsizetype i = 0; i < text.size(); ++i)
        (i % 2 == 1 ? even : odd) += text[i];
    return even + odd;
}

QString JoinOddEven(const QString& text)
{
    // The first half, rounded down, holds the even-position characters because SplitOddEven puts
    // the shorter group first; "bdace" splits into "bd" and "ace" and interleaves back to "abcde".
    const qsizetype half = text.size() / 2;
    const QString even = text.left(half);
    const QString odd = text.mid(half);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < odd.size(); ++i) {
        out += odd[i];
        if (i < even.size())
            out += even[i];
    }
    return out;
}

QString RemoveSpaces(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

QString EncryptText(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return {};
    const int k = keyValueOf(key);
    if (k < 0)
        return {};
    QString stream;
    for (QChar c : SplitOddEven(text)) {
        const int code = Windows1252::code(c);
        if (code < 0)
            return {};
        // Code 65 with key value 131 gives 196, written "196"; a value below 100 gets a leading
        // zero so each character takes exactly three digits.
        const int v = code + k;
        if (v < 10 || v > 999)
            return {};
        if (v < 100)
            stream += QLatin1Char('0');
        stream += QString::number(v);
    }
    QString out;
    // Each digit pair becomes the character of code 100 plus the pair. A stream of odd length
    // leaves one final digit, which becomes a character of its own.
    for (qsizetype i = 0; i < stream.size(); i += 2)
        out += Windows1252::character(stream.mid(i, 2).toInt() + 100);
    return out;
}

QString DecryptText(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return {};
    const int k = keyValueOf(key);
    if (k < 0)
        return {};
    QString stream;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = Windows1252::code(text[i]);
        const int v = code - 100;
        if (code < 0 || v < 0 || v > 99)
            return {};
        QString piece = QString::number(v);
        // Every piece but the last is padded to two digits; the last may stand for one digit, and
        // the length check below decides which.
        if (i + 1 < text.size() && piece.size() == 1)
            piece.prepend(QLatin1Char('0'));
        stream += piece;
    }
    // The last pair loses its leading zero when it was written as one character.
    if (stream.size() % 3 == 2)
        stream.insert(stream.size() - 1, QLatin1Char('0'));
    if (stream.size() % 3 != 0)
        return {};
    QString chars;
    for (qsizetype i = 0; i < stream.size(); i += 3) {
        const int c = stream.mid(i, 3).toInt() - k;
        if (c < 0 || c > 255)
            return {};
        chars += Windows1252::character(c);
    }
    return JoinOddEven(chars);
}

QString DefaultKey()
{
    return keySetting(Ini::DefaultCipherKey(), appState().iniPath());
}

QString StoredPasswordKey(const QString& iniPath)
{
    return keySetting(Ini::StoredPasswordKey(), iniPath);
}

}
