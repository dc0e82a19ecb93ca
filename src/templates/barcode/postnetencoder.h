#pragma once
#include <QString>

class clsBarCode;

// POSTNET: five bars per digit, two of them full height; one character per bar.
class PostNetEncoder {
public:
    static QString encode(clsBarCode& owner, const QString& text, bool includeCheckDigit);
};
