/*
 * Maps between Unicode characters and code page 1252 bytes through one 32-entry table for codes
 * 0x80 to 0x9F. Every other code is the Latin-1 character of the same number. Encoding scans the
 * table for each character; decoding indexes it directly.
 */
#include "app/util/windows1252.h"

namespace Windows1252 {

namespace {

// Codes 0x80..0x9F; the rest of the page is Latin-1.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}

int code(QChar c)
{
    const char16_t u = c.unicode();
    // Below 0x80, and from 0xA0 to 0xFF, a character's code is its own value. Anything else must
    // be found in the table.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u)
            return 0x80 + i;
    }
    return -1;
}

QChar character(int code)
{
    if (code >= 0x80 && code < 0xA0)
        return QChar(kHigh[code - 0x80]);
    // A code outside 0 to 255 is reduced to its low byte, so 0x141 gives 'A'.
    return QChar(static_cast<char16_t>(code & 0xFF));
}

bool canEncode(const QString& text)
{
    for (QChar c : text) {
        if (code(c) < 0)
            return false;
    }
    return true;
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = code(c);
        // A character with no code becomes '?', so the output has exactly one byte for each QChar.
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

QString decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    // Each byte is widened as unsigned, so 0x80 to 0xFF stay positive and reach the table.
    for (char b : bytes)
        out.append(character(static_cast<unsigned char>(b)));
    return out;
}

}
