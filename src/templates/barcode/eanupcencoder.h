#pragma once
#include <QString>

class clsBarCode;

// EAN-13, EAN-8, UPC-A and UPC-E with their two- and five-digit add-ons.
class EanUpcEncoder {
public:
    static QString ean13(clsBarCode& owner, const QString& text);
    static QString ean8(clsBarCode& owner, const QString& text);
    static QString upcA(clsBarCode& owner, const QString& text, bool compress);
    static QString upcE(clsBarCode& owner, const QString& text);
    static void supplement(clsBarCode& owner, QString& digits);

    // Check digit of digits weighted 3 and 1 alternately from the right end.
    static int checkDigit(QStringView digits);
    // The eleven digits of the UPC-A number a seven-digit UPC-E number stands for.
    static QString expandUpcE(QStringView sevenDigits);
    // The seven-digit UPC-E number of an eleven-digit UPC-A number; empty when
    // the number has too few zeros to be suppressed.
    static QString compressUpcA(QStringView elevenDigits);
};
