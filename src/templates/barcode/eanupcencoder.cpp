/*
 * Encodes EAN-13, EAN-8, UPC-A and UPC-E into module strings, '1' for a bar and '0' for a space,
 * each optionally followed by a two- or five-digit add-on. The four main encoders share prepare,
 * which strips non-digits, splits off the add-on by length, then adds or verifies the check digit,
 * and stores pbSupplement and pbDataCode on the owner. Each encoder then draws guards, digit sets
 * chosen by a parity row, and the add-on modules. upcA with compression goes through compressUpcA
 * and hands the result to upcE. checkDigit and expandUpcE are also used to verify UPC-E numbers.
 */
#include "templates/barcode/eanupcencoder.h"
#include "templates/barcode/clsbarcode.h"
#include <QStringList>

namespace {

// The left-hand odd (L), left-hand even (G) and right-hand (R) digit sets.
const char* const kSetL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                               "0110001", "0101111", "0111011", "0110111", "0001011"};
const char* const kSetG[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                               "0111001", "0000101", "0010001", "0001001", "0010111"};
const char* const kSetR[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                               "1001110", "1010000", "1000100", "1001000", "1110100"};

// Parity rows: 'G' marks a digit taken from set G.
const char* const kEan13Parity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                      "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
const char* const kUpcEParity[10] = {"GGGLLL", "GGLGLL", "GGLLGL", "GGLLLG", "GLGGLL",
                                     "GLLGGL", "GLLLGG", "GLGLGL", "GLGLLG", "GLLGLG"};
const char* const kAddOn2Parity[4] = {"LL", "LG", "GL", "GG"};
const char* const kAddOn5Parity[10] = {"GGLLL", "GLGLL", "GLLGL", "GLLLG", "LGGLL",
                                       "LLGGL", "LLLGG", "LGLGL", "LGLLG", "LLGLG"};

// Module patterns of the fixed parts: the end guard, the centre guard, the UPC-E closing guard,
// and the gap, start and separator of an add-on.
const QLatin1StringView kGuard("101");
const QLatin1StringView kCentre("01010");
const QLatin1StringView kUpcEEnd("010101");
const QLatin1StringView kAddOnGap("00000000000000000000");
const QLatin1StringView kAddOnStart("1011");
const QLatin1StringView kAddOnSeparator("01");

// Assumes an ASCII digit; each caller first runs DigitsOnly or works on digits already checked.
int digitAt(QStringView s, qsizetype i) { return s.at(i).unicode() - u'0'; }

// Every digit takes seven modules, whichever set it comes from.
void appendDigit(QString& out, const char* const set[10], int digit)
{
    out.append(QLatin1StringView(set[digit], 7));
}

// The number split into main part and add-on, as the accepted lengths say.
struct Split {
    bool ok = false;
    QString main;    // with or without its check digit
    QString addOn;   // empty, two or five digits
};

// base is the count of data digits without a check digit. One extra digit is read as the check
// digit. Two or three extra digits mean a two-digit add-on, and five or six mean a five-digit one.
// For example, EAN-13 (base 12) with 15 digits gives extra 3, a 13-digit main and a 2-digit
// add-on. An extra of 4 or 7 and more is refused.
Split splitLengths(const QString& digits, qsizetype base)
{
    Split s;
    const qsizetype extra = digits.size() - base;
    qsizetype addOn = 0;
    switch (extra) {
    case 0: case 1: addOn = 0; break;
    case 2: case 3: addOn = 2; break;
    case 5: case 6: addOn = 5; break;
    default: return s;
    }
    s.ok = true;
    s.main = digits.left(digits.size() - addOn);
    s.addOn = digits.right(addOn);
    return s;
}

QString wrongCheckDigitMessage(QChar typed, int expected)
{
    return QStringLiteral("The check digit %1 is wrong: the check digit of this number is %2.")
        .arg(typed)
        .arg(expected);
}

// Completes the main number with its check digit (computed over checkSource),
// or verifies the one typed; false after recording the refusal.
bool completeCheckDigit(clsBarCode& owner, QString& main, qsizetype base, const QString& checkSource)
{
    // A main of exactly base digits gets the computed digit appended. Otherwise the digit typed at
    // position base must match it.
    const int expected = EanUpcEncoder::checkDigit(checkSource);
    if (main.size() == base) {
        main.append(QChar(u'0' + expected));
        return true;
    }
    if (digitAt(main, base) != expected) {
        owner.reject(wrongCheckDigitMessage(main.at(base), expected));
        return false;
    }
    return true;
}

// Joins the parts into one message, one part per line.
QString lines(std::initializer_list<const char*> parts)
{
    QStringList l;
    for (const char* p : parts)
        l.append(QString::fromLatin1(p));
    return l.join(u'\n');
}

// Shared steps of the four main encoders after the symbol-specific checks.
struct Prepared {
    bool ok = false;
    QString main;           // with check digit
    QString addOnModules;   // gap included, empty without add-on
};

// On success the main number ends in its check digit and the add-on digits are stored in
// owner.pbSupplement. The string that owner.EncodeSupplement leaves in addOn becomes the add-on
// modules. pbDataCode keeps the digits of both parts.
Prepared prepare(clsBarCode& owner, const QString& text, qsizetype base, const QString& lengthMessage,
                 bool upcECheck)
{
    Prepared p;
    QString digits = text;
    clsBarCode::DigitsOnly(digits);
    Split split = splitLengths(digits, base);
    if (!split.ok) {
        owner.reject(lengthMessage);
        return p;
    }
    // For UPC-E, the check digit is computed over the eleven-digit UPC-A expansion of the
    // number-system digit and the six data digits, not over the seven digits themselves.
    const QString checkSource = upcECheck ? EanUpcEncoder::expandUpcE(QStringView(split.main).left(7))
                                          : split.main.left(base);
    if (!completeCheckDigit(owner, split.main, base, checkSource))
        return p;
    owner.pbSupplement = split.addOn;
    QString addOn = split.addOn;
    if (!addOn.isEmpty())
        owner.EncodeSupplement(addOn);
    owner.pbDataCode = split.main + split.addOn;
    p.ok = true;
    p.main = split.main;
    p.addOnModules = addOn;
    return p;
}

} // namespace

// Example: for "03600029145" the weights 3,1,3,... taken from the right give a sum of 58, so the
// check digit is (10 - 8) % 10 = 2.
int EanUpcEncoder::checkDigit(QStringView digits)
{
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += weight * digitAt(digits, i);
        // Toggles the weight between 3 and 1.
        weight = 4 - weight;
    }
    // The outer % 10 turns a sum already divisible by ten into check digit 0 rather than 10.
    return (10 - sum % 10) % 10;
}

// The last digit decides where the zeros go. For example, "0123453" ends in 3, so it expands to
// "0123" + "00000" + "45" = "01230000045".
QString EanUpcEncoder::expandUpcE(QStringView s)
{
    const QChar S = s.at(0), d1 = s.at(1), d2 = s.at(2), d3 = s.at(3), d4 = s.at(4), d5 = s.at(5),
                d6 = s.at(6);
    const QString z4 = QStringLiteral("0000"), z5 = QStringLiteral("00000");
    switch (d6.unicode()) {
    case u'0': case u'1': case u'2':
        return QString(S) + d1 + d2 + d6 + z4 + d3 + d4 + d5;
    case u'3':
        return QString(S) + d1 + d2 + d3 + z5 + d4 + d5;
    case u'4':
        return QString(S) + d1 + d2 + d3 + d4 + z5 + d5;
    default:
        return QString(S) + d1 + d2 + d3 + d4 + d5 + z4 + d6;
    }
}

// The rules are tried in order, and the first one that fits gives the candidate. For example,
// "01230000045" has m = "12300" and p = "00045". The first rule fails because m[2] is '3', and the
// second gives "0" + "123" + "45" + "3" = "0123453".
QString EanUpcEncoder::compressUpcA(QStringView a)
{
    // a = S M1..M5 P1..P5
    const QString S = a.mid(0, 1).toString();
    const QStringView m = a.mid(1, 5), p = a.mid(6, 5);
    QString e;
    if (m.mid(3, 2) == u"00" && m.at(2) <= u'2' && p.left(2) == u"00")
        e = S + m.left(2).toString() + p.mid(2, 3).toString() + m.at(2);
    else if (m.mid(3, 2) == u"00" && p.left(3) == u"000")
        e = S + m.left(3).toString() + p.mid(3, 2).toString() + u'3';
    else if (m.at(4) == u'0' && p.left(4) == u"0000")
        e = S + m.left(4).toString() + p.at(4) + u'4';
    else if (p.left(4) == u"0000" && p.at(4) >= u'5')
        e = S + m.toString() + p.at(4);
    // Only a number that expands back to itself is a faithful UPC-E.
    if (e.isEmpty() || expandUpcE(e) != a)
        return {};
    return e;
}

// 3 + 6*7 + 5 + 6*7 + 3 = 95 modules. The first digit is not drawn itself: it only selects the L/G
// parity row of digits 1 to 6.
QString EanUpcEncoder::ean13(clsBarCode& owner, const QString& text)
{
    const Prepared p = prepare(owner, text, 12, QStringLiteral("The string to encode is incorrect length."),
                               false);
    if (!p.ok)
        return {};
    QString out;
    out.reserve(95 + p.addOnModules.size());
    out.append(kGuard);
    const char* parity = kEan13Parity[digitAt(p.main, 0)];
    for (int i = 1; i <= 6; ++i)
        appendDigit(out, parity[i - 1] == 'G' ? kSetG : kSetL, digitAt(p.main, i));
    out.append(kCentre);
    for (int i = 7; i <= 12; ++i)
        appendDigit(out, kSetR, digitAt(p.main, i));
    out.append(kGuard);
    out.append(p.addOnModules);
    return out;
}

// 3 + 4*7 + 5 + 4*7 + 3 = 67 modules. All left digits come from set L.
QString EanUpcEncoder::ean8(clsBarCode& owner, const QString& text)
{
    static const QString message = lines({"The EAN 8 string to encode is limited to: ",
                                          "7- no check-digit supplied",
                                          "9- no check-digit with 2 digit supplemental",
                                          "12- no check-digit with 5 digit supplemental",
                                          " The check digit is added automatically.",
                                          "8- check-digit supplied ",
                                          "10- check-digit with 2 digit supplemental",
                                          "13- check-digit with 5 digit supplemental."});
    const Prepared p = prepare(owner, text, 7, message, false);
    if (!p.ok)
        return {};
    QString out;
    out.reserve(67 + p.addOnModules.size());
    out.append(kGuard);
    for (int i = 0; i < 4; ++i)
        appendDigit(out, kSetL, digitAt(p.main, i));
    out.append(kCentre);
    for (int i = 4; i < 8; ++i)
        appendDigit(out, kSetR, digitAt(p.main, i));
    out.append(kGuard);
    out.append(p.addOnModules);
    return out;
}

QString EanUpcEncoder::upcA(clsBarCode& owner, const QString& text, bool compress)
{
    static const QString message = lines({"UPC A encoding is limited to: ", "11-no check-digit supplied, ",
                                          "13- no check-digit with 2 digit supplemental,",
                                          "16- no check-digit with 5 digit supplemental,",
                                          "12- check-digit supplied, ",
                                          "14- check-digit with 2 digit supplemental, ",
                                          "17-  check-digit with 5 digit supplemental."});
    // The check digit is settled on the full UPC-A number first. upcE then checks the same digit
    // again against the expansion of the compressed number, which is the same eleven digits, so it
    // agrees.
    if (compress) {
        // Zero suppression to UPC-E; an add-on is not carried over.
        QString digits = text;
        clsBarCode::DigitsOnly(digits);
        const Split split = splitLengths(digits, 11);
        if (!split.ok)
            return owner.reject(message);
        QString main = split.main;
        if (!completeCheckDigit(owner, main, 11, main.left(11)))
            return {};
        const QString e = compressUpcA(QStringView(main).left(11));
        if (e.isEmpty())
            return owner.reject(QStringLiteral("This UPC A number cannot be compressed to UPC E."));
        return upcE(owner, e + main.at(11));
    }

    const Prepared p = prepare(owner, text, 11, message, false);
    if (!p.ok)
        return {};
    QString out;
    out.reserve(95 + p.addOnModules.size());
    out.append(kGuard);
    for (int i = 0; i < 6; ++i)
        appendDigit(out, kSetL, digitAt(p.main, i));
    out.append(kCentre);
    for (int i = 6; i < 12; ++i)
        appendDigit(out, kSetR, digitAt(p.main, i));
    out.append(kGuard);
    out.append(p.addOnModules);
    return out;
}

// 3 + 6*7 + 6 = 51 modules. The check digit is not drawn; it selects the parity row.
QString EanUpcEncoder::upcE(clsBarCode& owner, const QString& text)
{
    static const QString message = QStringLiteral(
        "UPC E encoding is limited to 1 number system character (either 0 or 1) and 6 numeric "
        "characters for the manufacturer and product.");
    QString digits = text;
    clsBarCode::DigitsOnly(digits);
    // Number systems 0 and 1 have parity rows; any other cannot be scanned.
    // Number system 1 is encoded, with the warning and the event.
    const QString ns = QStringLiteral("UPC E may only encode number system zero (0) data.");
    if (!digits.isEmpty() && digits.at(0) != u'0' && digits.at(0) != u'1') {
        owner.raiseError(QStringLiteral("UPC E"), ns);
        return owner.reject(ns);
    }
    // Number system 1 goes on unless the error handler's result asks for a refusal; the warning
    // text is set either way.
    if (!digits.isEmpty() && digits.at(0) == u'1') {
        owner.WarningText = ns;
        if (owner.raiseError(QStringLiteral("UPC E"), ns))
            return owner.reject(ns);
    }
    const Prepared p = prepare(owner, digits, 7, message, true);
    if (!p.ok)
        return {};
    const bool system1 = p.main.at(0) == u'1';
    const char* parity = kUpcEParity[digitAt(p.main, 7)];
    QString out;
    out.reserve(51 + p.addOnModules.size());
    out.append(kGuard);
    for (int i = 1; i <= 6; ++i) {
        // For number system 1, every parity in the row is inverted.
        const bool even = (parity[i - 1] == 'G') != system1;
        appendDigit(out, even ? kSetG : kSetL, digitAt(p.main, i));
    }
    out.append(kUpcEEnd);
    out.append(p.addOnModules);
    return out;
}

// Replaces digits with the add-on's modules: the gap, the start, then each digit joined by
// separators. A five-digit add-on gives 20 + 4 + 35 + 8 = 67 modules. On a wrong length, digits is
// cleared, so the caller draws no add-on.
void EanUpcEncoder::supplement(clsBarCode& owner, QString& digits)
{
    clsBarCode::DigitsOnly(digits);
    const char* parity = nullptr;
    if (digits.size() == 2) {
        // Example: "34" gives 34 % 4 = 2, which selects row "GL".
        parity = kAddOn2Parity[(digitAt(digits, 0) * 10 + digitAt(digits, 1)) % 4];
    } else if (digits.size() == 5) {
        // Example: for "12345", 3*(1+3+5) + 9*(2+4) = 81, which selects row 1.
        const int sum = 3 * (digitAt(digits, 0) + digitAt(digits, 2) + digitAt(digits, 4))
            + 9 * (digitAt(digits, 1) + digitAt(digits, 3));
        parity = kAddOn5Parity[sum % 10];
    } else {
        digits.clear();
        owner.raiseError(QStringLiteral("Encode Supplement"),
                         QStringLiteral("Supplement number is limited to 2 or 5 numbers."));
        return;
    }
    QString out;
    out.reserve(67);
    out.append(kAddOnGap).append(kAddOnStart);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0)
            out.append(kAddOnSeparator);
        appendDigit(out, parity[i] == 'G' ? kSetG : kSetL, digitAt(digits, i));
    }
    digits = out;
}
