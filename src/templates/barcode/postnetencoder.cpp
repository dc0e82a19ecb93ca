/*
 * Encodes a 5-, 9- or 11-digit number as POSTNET bars, one character per bar, with kPatterns
 * giving five bars per digit. The digits are framed by a '1' bar at each end. An optional check
 * digit brings the digit sum up to a multiple of ten; for example, digits summing to 23 get check
 * digit 7.
 */
#include "templates/barcode/postnetencoder.h"
#include "templates/barcode/clsbarcode.h"

namespace {
const char* const kPatterns[10] = {"11000", "00011", "00101", "00110", "01001",
                                   "01010", "01100", "10001", "10010", "10100"};
}

QString PostNetEncoder::encode(clsBarCode& owner, const QString& text, bool includeCheckDigit)
{
    QString digits = text;
    clsBarCode::DigitsOnly(digits);
    // Sorting machines read ZIP, ZIP+4 and delivery-point codes only.
    if (digits.size() != 5 && digits.size() != 9 && digits.size() != 11)
        return owner.reject(QStringLiteral("A POSTNET code takes 5, 9 or 11 digits."));
    owner.pbDataCode = digits;

    QString out;
    out.reserve(digits.size() * 5 + 7);
    out.append(u'1');
    int sum = 0;
    for (const QChar d : digits) {
        const int v = d.unicode() - u'0';
        sum += v;
        out.append(QLatin1StringView(kPatterns[v], 5));
    }
    if (includeCheckDigit)
        out.append(QLatin1StringView(kPatterns[(10 - sum % 10) % 10], 5));
    out.append(u'1');
    return out;
}
