#include "templates/barcode/msiencoder.h"
#include "templates/barcode/clsbarcode.h"
#include <algorithm>

int MsiEncoder::checkDigit(QStringView digits)
{
    // The digits in odd places from the right, read as one number and doubled,
    // count by their digit sum; the others count as they are.
    QString odd;
    int total = 0;
    for (qsizetype i = digits.size() - 1, place = 1; i >= 0; --i, ++place) {
        if (place % 2 == 1)
            odd.prepend(digits.at(i));
        else
            total += digits.at(i).unicode() - u'0';
    }
    // Doubling digit by digit with carries, so any length works.
    int carry = 0;
    for (qsizetype i = odd.size() - 1; i >= 0; --i) {
        const int v = 2 * (odd.at(i).unicode() - u'0') + carry;
        total += v % 10;
        carry = v / 10;
    }
    total += carry;
    return (10 - total % 10) % 10;
}

QString MsiEncoder::encode(clsBarCode& owner, const QString& text)
{
    const bool numeric = !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!numeric)
        return owner.reject(QStringLiteral("MSI data limited to numeric data only"));
    if (text.size() < 3 || text.size() > 14)
        return owner.reject(QStringLiteral(
            "MSI data must be at least 3 characters long and no more than 14 characters total"));

    QString digits = text;
    digits.append(QChar(u'0' + checkDigit(digits)));
    digits.append(QChar(u'0' + checkDigit(digits)));
    owner.pbDataCode = digits;

    const QLatin1StringView one("110"), zero("100");
    QString out;
    out.reserve(3 + digits.size() * 12 + 6);
    out.append(one);
    for (const QChar d : digits) {
        const int v = d.unicode() - u'0';
        for (int bit = 3; bit >= 0; --bit)
            out.append((v >> bit) & 1 ? one : zero);
    }
    out.append(zero).append(zero);
    return out;
}
