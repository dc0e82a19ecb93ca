/*
 * Implements a reversible text cipher over a single-byte code page. AnsiCode and AnsiChar map
 * between characters and codes 0 to 255, KeyValue folds a key string into one number, and
 * EncryptText shifts each code by that number after reordering the text with SplitOddEven.
 * DecryptText runs the same steps backwards and ends with JoinOddEven. Either direction returns an
 * empty string for empty text, an unusable key, or any character or value out of range, so an
 * empty result means failure.
 */
#include "app/security/encryption.h"
#include "app/settings/settingskeys.h"
#include <QStringList>

namespace Encryption {

namespace {

// Codes 0x80..0x9F of the Windows code page; the five it leaves undefined
// map to the control characters of the same code, as Windows does.
const char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The installation's key, or the built-in one while the setting is missing or empty.
QString keySetting(const SettingEntry& entry)
{
    const QString value = entry.read();
    return value.isEmpty() ? entry.defaultValue : value;
}

// An empty key falls back to DefaultKey(), which in turn falls back to the setting's default
// value.
int keyValueOf(const QString& key)
{
    return KeyValue(key.isEmpty() ? DefaultKey() : key);
}

}

// Codes below 0x80 and from 0xA0 to 0xFF equal their Unicode value; the 32 codes between them come
// from the table; any other character gives -1.
int AnsiCode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == u)
            return 0x80 + i;
    }
    return -1;
}

QChar AnsiChar(int code)
{
    if (code >= 0x80 && code < 0xA0)
        return QChar(kHighControls[code - 0x80]);
    return QChar(static_cast<char16_t>(code));
}

int KeyValue(const QString& key)
{
    if (key.isEmpty())
        return 0;
    QList<int> a;
    for (QChar c : key) {
        const int code = AnsiCode(c);
        if (code < 0)
            return -1;
        a.append(code);
    }
    // Worked examples: key "AB" (65, 66) starts at 65, and the rising pair adds 66 twice, giving
    // 197; "BA" falls from 66 to 1; "AA" subtracts 65 and then adds it back, staying at 65.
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

// Characters at odd indexes come first, then those at even indexes: "abc" becomes "bac".
QString SplitOddEven(const QString& text)
{
    QString even;
    QString odd;
    for (qsizetype i = 0; i < text.size(); ++i)
        (i % 2 == 1 ? even : odd) += text[i];
    return even + odd;
}

// Inverse of SplitOddEven: the first half, rounded down, holds the odd-index characters. "bac"
// splits into "b" and "ac" and interleaves back to "abc".
QString JoinOddEven(const QString& text)
{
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
        const int code = AnsiCode(c);
        if (code < 0)
            return {};
        // Each shifted code is written as three digits; values below 10 are refused, so one
        // padding zero is always enough.
        const int v = code + k;
        if (v < 10 || v > 999)
            return {};
        if (v < 100)
            stream += QLatin1Char('0');
        stream += QString::number(v);
    }
    QString out;
    // The digit stream is cut into pairs, and each pair is stored as the character of code 100 to
    // 199; when the stream has an odd length, the last piece is a single digit. Example: key value
    // 1 and text "A" give 066, stored as codes 106 and 106.
    for (qsizetype i = 0; i < stream.size(); i += 2)
        out += AnsiChar(stream.mid(i, 2).toInt() + 100);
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
        const int code = AnsiCode(text[i]);
        const int v = code - 100;
        if (code < 0 || v < 0 || v > 99)
            return {};
        QString piece = QString::number(v);
        // Every piece but the last is padded back to two digits; the last is kept as read, since
        // it may stand for one digit or two.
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
        // Each three-digit group minus the key value must be a code from 0 to 255. Continuing the
        // example, 066 minus 1 is 65, which is "A".
        const int c = stream.mid(i, 3).toInt() - k;
        if (c < 0 || c > 255)
            return {};
        chars += AnsiChar(c);
    }
    return JoinOddEven(chars);
}

QString DefaultKey()
{
    return keySetting(Ini::DefaultCipherKey());
}

QString StoredPasswordKey()
{
    return keySetting(Ini::StoredPasswordKey());
}

}
