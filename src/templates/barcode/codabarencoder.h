#pragma once
#include <QString>

class clsBarCode;

// Codabar: seven elements per character, wide elements two modules, start
// and stop letters A to D.
class CodabarEncoder {
public:
    static QString encode(clsBarCode& owner, const QString& text);
};
