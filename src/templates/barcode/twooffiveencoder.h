#pragma once
#include <QString>

class clsBarCode;

// The two-of-five symbologies: Code 25 (industrial, every element a bar)
// and ITF (interleaved, digits in pairs of bars and spaces).
class TwoOfFiveEncoder {
public:
    static QString code25(clsBarCode& owner, const QString& text, bool includeCheckDigit);
    static QString itf(clsBarCode& owner, const QString& text, bool includeCheckDigit);
    // Merges the five-element patterns of each pair of digits: bars from the
    // first, spaces from the second, alternating.
    static void interleavePairs(QString& elements);
    // Check digit of digits weighted 3 and 1 alternately from the right end.
    static int checkDigit(QStringView digits);
};
