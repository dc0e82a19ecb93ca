#pragma once
#include <QString>

class clsBarCode;

// Code 128. The text names its code sets itself: it starts with a start
// character (Windows-1252 codes 203, 204, 205 for sets A, B, C) and may switch
// sets (199 to C, 200 to B, 201 to A) or shift one character (198).
class Code128Encoder {
public:
    static QString encode(clsBarCode& owner, const QString& text);
    // The eleven-module pattern of a symbol value (0 to 105).
    static QLatin1StringView pattern(int value);
    // A character's code in the Windows-1252 code page, -1 when it has none.
    static int ansiCode(QChar c);
    // A plain code (a product code from the database, a code typed in the
    // label wizard) names no set: it gets set C for pairs of digits, else B.
    // True when a start character was put in front.
    static bool addStart(QString& text);
};
