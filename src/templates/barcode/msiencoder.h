#pragma once
#include <QString>

class clsBarCode;

// MSI: each digit as four bits, two modulo-10 check digits.
class MsiEncoder {
public:
    static QString encode(clsBarCode& owner, const QString& text);
    static int checkDigit(QStringView digits);
};
