/*
 * Validates a Codabar text, uppercases it into pbDataCode, and expands each character's
 * seven-element width pattern into bar and space modules. One light module separates neighbouring
 * characters, and rejections go through the owner's reject.
 */
#include "templates/barcode/codabarencoder.h"
#include "templates/barcode/clsbarcode.h"

namespace {

const char16_t kCharacters[] = u"0123456789-$:/.+ABCD";
const char* const kPatterns[20] = {"0000011", "0000110", "0001001", "1100000", "0010010",
                                   "1000010", "0100001", "0100100", "0110000", "1001000",
                                   "0001100", "0011000", "1000101", "1010001", "1010100",
                                   "0010101", "0011010", "0101001", "0001011", "0001110"};
// Index of A in kCharacters: values 16 to 19 are the start/stop letters, lower values the data
// characters.
constexpr int kFirstLetter = 16;

int valueOf(QChar c)
{
    for (int v = 0; v < 20; ++v)
        if (kCharacters[v] == c.unicode())
            return v;
    return -1;
}

} // namespace

QString CodabarEncoder::encode(clsBarCode& owner, const QString& text)
{
    const QString upper = text.toUpper();
    // valueOf gives -1 for unknown characters, so the same comparison rejects those as well as
    // data characters at either end.
    if (upper.isEmpty() || valueOf(upper.front()) < kFirstLetter || valueOf(upper.back()) < kFirstLetter)
        return owner.reject(QStringLiteral("Start/Stop Characters Not Found.Any one of A,B,C or D is "
                                           "attached to the start and end of the bar code"));
    if (upper.size() < 3)
        return owner.reject(
            QStringLiteral("A Codabar code needs at least one character between its start and stop letters."));
    // A letter inside would read as the end of the symbol.
    for (qsizetype i = 1; i + 1 < upper.size(); ++i) {
        const int v = valueOf(upper.at(i));
        if (v < 0 || v >= kFirstLetter)
            return owner.reject(QStringLiteral("Invalid Character Specified"));
    }
    owner.pbDataCode = upper;

    QString out;
    out.reserve(upper.size() * 11);
    for (qsizetype i = 0; i < upper.size(); ++i) {
        if (i > 0)
            out.append(u'0');
        const char* pattern = kPatterns[valueOf(upper.at(i))];
        // Elements alternate bar and space, starting with a bar; a '1' in the pattern writes the
        // element twice, e.g. an all-'0' pattern would give 1010101 and each '1' adds one module.
        for (int e = 0; e < 7; ++e) {
            const QChar module = (e % 2 == 0) ? u'1' : u'0';
            out.append(module);
            if (pattern[e] == '1')
                out.append(module);
        }
    }
    return out;
}
