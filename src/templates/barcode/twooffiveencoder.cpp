/*
 * Encodes digits as Code 25 or ITF module strings, '1' for bar and '0' for space, from one table
 * of five-element patterns in which '1' marks a wide element. code25 draws every element as a bar
 * with a narrow gap. itf pads the digits to an even count, merges pairs through interleavePairs
 * and lets elements alternate between bar and space. Both store the digits in owner.pbDataCode;
 * code25 stores them before its check digit is added, itf after.
 */
#include "templates/barcode/twooffiveencoder.h"
#include "templates/barcode/clsbarcode.h"

namespace {

const char* const kPatterns[10] = {"00110", "10001", "01001", "11000", "00101",
                                   "10100", "01100", "00011", "10010", "01010"};

const QLatin1StringView kCode25Start("1110111010");
const QLatin1StringView kCode25Stop("111010111");
const QLatin1StringView kItfStart("1010");
const QLatin1StringView kItfStop("1101");

} // namespace

// The same 3-1 weighting from the right as the EAN/UPC check digit.
int TwoOfFiveEncoder::checkDigit(QStringView digits)
{
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += weight * (digits.at(i).unicode() - u'0');
        weight = 4 - weight;
    }
    return (10 - sum % 10) % 10;
}

QString TwoOfFiveEncoder::code25(clsBarCode& owner, const QString& text, bool includeCheckDigit)
{
    QString digits = text;
    clsBarCode::DigitsOnly(digits);
    owner.pbDataCode = digits;
    if (includeCheckDigit)
        digits.append(QChar(u'0' + checkDigit(digits)));

    QString out;
    out.reserve(digits.size() * 14 + 19);
    out.append(kCode25Start);
    for (const QChar d : digits) {
        const char* pattern = kPatterns[d.unicode() - u'0'];
        // A wide element becomes a three-module bar and a narrow one a single-module bar, each
        // followed by one space module.
        for (int e = 0; e < 5; ++e)
            out.append(pattern[e] == '1' ? QLatin1StringView("1110") : QLatin1StringView("10"));
    }
    out.append(kCode25Stop);
    return out;
}

// Example: the patterns of 1 and 2, "10001" and "01001", merge to "1001000011". Only whole groups
// of ten are read, so a trailing single digit would be dropped.
void TwoOfFiveEncoder::interleavePairs(QString& elements)
{
    QString merged;
    merged.reserve(elements.size());
    for (qsizetype p = 0; p + 10 <= elements.size(); p += 10) {
        for (int e = 0; e < 5; ++e)
            merged.append(elements.at(p + e)).append(elements.at(p + 5 + e));
    }
    elements = merged;
}

QString TwoOfFiveEncoder::itf(clsBarCode& owner, const QString& text, bool includeCheckDigit)
{
    QString digits = text;
    clsBarCode::DigitsOnly(digits);
    // The digits go in pairs: with a check digit to come, the data must be odd.
    if ((digits.size() % 2 == 1) != includeCheckDigit)
        digits.prepend(u'0');
    if (includeCheckDigit)
        digits.append(QChar(u'0' + checkDigit(digits)));
    owner.pbDataCode = digits;

    QString elements;
    elements.reserve(digits.size() * 5);
    for (const QChar d : digits)
        elements.append(QLatin1StringView(kPatterns[d.unicode() - u'0'], 5));
    interleavePairs(elements);

    QString out;
    out.reserve(elements.size() * 2 + 8);
    out.append(kItfStart);
    // Even positions are bars and odd positions spaces. A wide element is two modules.
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QChar module = (i % 2 == 0) ? u'1' : u'0';
        out.append(module);
        if (elements.at(i) == u'1')
            out.append(module);
    }
    out.append(kItfStop);
    return out;
}
