/*
 * Turns text into a Code 39 module string, '1' for a bar module and '0' for a space module. encode
 * limits the length, upper-cases the text and stores it, with blanks held as '_', in
 * owner.pbDataCode. It then looks each character up by its position in kCharacters, which is also
 * its index into kPatterns. appendGroup expands each nine-element pattern into modules between two
 * start/stop groups, with an optional check character before the closing group. Every refusal goes
 * through owner.reject.
 */
#include "templates/barcode/code39encoder.h"
#include "templates/barcode/clsbarcode.h"

namespace {

// Characters in the order of their values; the blank is held as "_".
const char16_t kCharacters[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-._$/+%";

// Bar, space, bar, ... ; '1' wide.
const char* const kPatterns[43] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000",
    "000100101", "100100100", "001100100", "100001001", "001001001", "101001000", "000011001",
    "100011000", "001011000", "000001101", "100001100", "001001100", "000011100", "100000011",
    "001000011", "101000010", "000010011", "100010010", "001010010", "000000111", "100000110",
    "001000110", "000010110", "110000001", "011000001", "111000000", "010010001", "110010000",
    "011010000", "010000101", "110000100", "011000100", "010101000", "010100010", "010001010",
    "000101010"};
// The same group opens and closes the symbol.
const char* const kStartStop = "010010100";

// The position found is the character's value. It serves both as the kPatterns index and as the
// term of the check sum. Anything outside the 43 characters gives -1.
int valueOf(QChar c)
{
    for (int v = 0; v < 43; ++v)
        if (kCharacters[v] == c.unicode())
            return v;
    return -1;
}

// Elements alternate bar and space, starting with a bar. A narrow element is one module and a wide
// one is three. A pattern with three wide elements gives 9 + 3*2 = 15 modules, plus the closing
// '0' gap between characters, which makes 16, as encode's reserve assumes.
void appendGroup(QString& out, const char* pattern)
{
    for (int i = 0; i < 9; ++i) {
        const QChar module = (i % 2 == 0) ? u'1' : u'0';
        out.append(module);
        if (pattern[i] == '1')
            out.append(module).append(module);
    }
    out.append(u'0');
}

} // namespace

QString Code39Encoder::encode(clsBarCode& owner, const QString& text, bool includeCheckDigit)
{
    // Over the limit, the error event is raised before the refusal is recorded.
    if (text.size() > 32) {
        const QString description = QStringLiteral("3 of 9 barcodes are limited to 32 characters.");
        owner.raiseError(QStringLiteral("3 of 9"), description);
        return owner.reject(description);
    }
    QString upper = text.toUpper();
    upper.replace(u' ', u'_');
    owner.pbDataCode = upper;

    // "_" stands for the blank; typed as itself it would print a blank the reader never saw.
    if (text.contains(u'_'))
        return owner.reject(QStringLiteral("Invalid Character Specified"));

    QString out;
    out.reserve(16 * (upper.size() + 3));
    appendGroup(out, kStartStop);
    int sum = 0;
    // Values add up for the check character. For example, "AB" gives 10 + 11 = 21, and 21 % 43
    // selects the pattern of 'L'.
    for (const QChar c : upper) {
        const int v = valueOf(c);
        if (v < 0)
            return owner.reject(QStringLiteral("Invalid Character Specified"));
        sum += v;
        appendGroup(out, kPatterns[v]);
    }
    if (includeCheckDigit)
        appendGroup(out, kPatterns[sum % 43]);
    appendGroup(out, kStartStop);
    return out;
}
