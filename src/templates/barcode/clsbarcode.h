#pragma once
#include <QString>
#include <functional>

// The barcode encoder: turns a text and a symbology number into a module
// string ("1" dark, "0" light, one character per module) framed by five light
// modules on each side, and reports the human-readable text. POSTNET is the
// exception: one character per bar ("1" full, "0" half height), no quiet zones.
//
// A rejected text gives "0000000000" and leaves its message in ErrorText for
// the caller to show once; the encoder itself never shows anything.
class clsBarCode {
public:
    enum Symbology {
        Codabar = 0,
        Code128 = 1,
        Code25 = 2,
        Code39 = 3,
        Ean8 = 4,
        Ean13 = 5,
        Itf = 6,
        Msi = 7,
        PostNet = 8,
        UpcA = 9,
        UpcE = 10,
    };

    // Number of the errors the encoder raises through Error itself.
    static constexpr int OwnErrorNumber = -2147220904;   // 0x80040258

    int mbtBarCodeType = 0;   // symbology of the last BarEncode
    QString pbDataCode;       // human-readable text of the last encoding
    QString pbSupplement;     // add-on digits split off the last EAN/UPC text
    QString ErrorText;        // why the last BarEncode was rejected; empty after success
    // A message of the last BarEncode that did not stop it (a UPC-E number
    // of number system 1), for the caller to show; empty otherwise.
    QString WarningText;

    // Raised when a step of an encoding fails; setting Cancel abandons it.
    std::function<void(int ErrorNumber, const QString& Source, const QString& Description, bool& Cancel)>
        Error;

    QString BarEncode(const QString& DataToEncode, int TypeOfBarCode, bool IncludeCheckDigit,
                      bool Compress);

    // Keeps the characters "0" to "9", in their order.
    static void DigitsOnly(QString& text);

    // One encoder per symbology: the symbol's modules without quiet zones,
    // an empty text when the text is rejected.
    QString EncodeEan13(const QString& text);
    QString EncodeEan8(const QString& text);
    QString EncodeUpcA(const QString& text, bool Compress);
    QString EncodeUpcE(const QString& text);
    // Replaces two or five digits by the add-on's modules, gap included.
    void EncodeSupplement(QString& digits);
    QString EncodeCode39(const QString& text, bool IncludeCheckDigit);
    QString EncodeCodabar(const QString& text);
    QString EncodeCode25(const QString& text, bool IncludeCheckDigit);
    QString EncodeITF(const QString& text, bool IncludeCheckDigit);
    QString EncodeMSI(const QString& text);
    QString EncodePostNet(const QString& text, bool IncludeCheckDigit);
    QString EncodeCode128(const QString& text);

    // For the symbology encoders: records the message and gives the empty result.
    QString reject(const QString& message);
    // Raises Error with the encoder's own number; true when the listener cancelled.
    bool raiseError(const QString& source, const QString& description);
};
