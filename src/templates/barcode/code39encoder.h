#pragma once
#include <QString>

class clsBarCode;

// Code 39: nine elements per character, three of them wide (3 modules).
class Code39Encoder {
public:
    static QString encode(clsBarCode& owner, const QString& text, bool includeCheckDigit);
};
