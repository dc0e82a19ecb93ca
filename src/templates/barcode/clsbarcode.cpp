/*
 * Dispatches a text to the symbology encoder chosen by number and frames the result in quiet
 * zones. It keeps the encoder's per-call state: the type, and the error and warning texts that
 * each call clears first. The per-symbology encoders receive the clsBarCode itself, set pbDataCode
 * and ErrorText through it, and report failure by returning the empty string that reject gives.
 */
#include "templates/barcode/clsbarcode.h"
#include "templates/barcode/codabarencoder.h"
#include "templates/barcode/code128encoder.h"
#include "templates/barcode/code39encoder.h"
#include "templates/barcode/eanupcencoder.h"
#include "templates/barcode/msiencoder.h"
#include "templates/barcode/postnetencoder.h"
#include "templates/barcode/twooffiveencoder.h"

namespace {
const QLatin1StringView kQuietZone("00000");
}

QString clsBarCode::BarEncode(const QString& DataToEncode, int TypeOfBarCode, bool IncludeCheckDigit,
                              bool Compress)
{
    // Cleared before the dispatch, so ErrorText and WarningText describe only this call; a type
    // number that matches no case leaves modules empty.
    mbtBarCodeType = TypeOfBarCode;
    ErrorText.clear();
    WarningText.clear();

    QString modules;
    switch (TypeOfBarCode) {
    case Codabar: modules = EncodeCodabar(DataToEncode); break;
    case Code128: modules = EncodeCode128(DataToEncode); break;
    case Code25: modules = EncodeCode25(DataToEncode, IncludeCheckDigit); break;
    case Code39: modules = EncodeCode39(DataToEncode, IncludeCheckDigit); break;
    case Ean8: modules = EncodeEan8(DataToEncode); break;
    case Ean13: modules = EncodeEan13(DataToEncode); break;
    case Itf: modules = EncodeITF(DataToEncode, IncludeCheckDigit); break;
    case Msi: modules = EncodeMSI(DataToEncode); break;
    case PostNet: modules = EncodePostNet(DataToEncode, IncludeCheckDigit); break;
    case UpcA: modules = EncodeUpcA(DataToEncode, Compress); break;
    case UpcE: modules = EncodeUpcE(DataToEncode); break;
    default: break;
    }

    // A rejected POSTNET text still gets the frame, so every rejection reads alike.
    if (TypeOfBarCode == PostNet && !modules.isEmpty())
        return modules;
    // An empty modules string still yields ten light modules here, which is how an unknown type
    // comes out as well as a rejected text.
    QString framed;
    framed.reserve(modules.size() + 10);
    framed.append(kQuietZone).append(modules).append(kQuietZone);
    return framed;
}

void clsBarCode::DigitsOnly(QString& text)
{
    // Compacts in place: kept trails i, so each digit moves left over the dropped characters, e.g.
    // "12-3a4" becomes "1234" in one pass without a second string.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9')
            text[kept++] = c;
    }
    text.truncate(kept);
}

QString clsBarCode::EncodeEan13(const QString& text) { return EanUpcEncoder::ean13(*this, text); }
QString clsBarCode::EncodeEan8(const QString& text) { return EanUpcEncoder::ean8(*this, text); }
QString clsBarCode::EncodeUpcA(const QString& text, bool Compress)
{
    return EanUpcEncoder::upcA(*this, text, Compress);
}
QString clsBarCode::EncodeUpcE(const QString& text) { return EanUpcEncoder::upcE(*this, text); }
void clsBarCode::EncodeSupplement(QString& digits) { EanUpcEncoder::supplement(*this, digits); }
QString clsBarCode::EncodeCode39(const QString& text, bool IncludeCheckDigit)
{
    return Code39Encoder::encode(*this, text, IncludeCheckDigit);
}
QString clsBarCode::EncodeCodabar(const QString& text) { return CodabarEncoder::encode(*this, text); }
QString clsBarCode::EncodeCode25(const QString& text, bool IncludeCheckDigit)
{
    return TwoOfFiveEncoder::code25(*this, text, IncludeCheckDigit);
}
QString clsBarCode::EncodeITF(const QString& text, bool IncludeCheckDigit)
{
    return TwoOfFiveEncoder::itf(*this, text, IncludeCheckDigit);
}
QString clsBarCode::EncodeMSI(const QString& text) { return MsiEncoder::encode(*this, text); }
QString clsBarCode::EncodePostNet(const QString& text, bool IncludeCheckDigit)
{
    return PostNetEncoder::encode(*this, text, IncludeCheckDigit);
}
QString clsBarCode::EncodeCode128(const QString& text) { return Code128Encoder::encode(*this, text); }

QString clsBarCode::reject(const QString& message)
{
    // Only the first message is kept, so when an encoder's steps reject more than once the
    // earliest reason is the one reported; the empty return is what BarEncode then frames.
    if (ErrorText.isEmpty())
        ErrorText = message;
    return {};
}

bool clsBarCode::raiseError(const QString& source, const QString& description)
{
    // With no Error listener attached nothing is raised and the step is not cancelled.
    bool cancel = false;
    if (Error)
        Error(OwnErrorNumber, source, description, cancel);
    return cancel;
}
