/*
 * Encodes a Code 128 text whose characters are byte codes: the first selects the start set, codes
 * 199 to 201 switch sets, 198 shifts one character, and 128 to 134 stand for the function symbols.
 * Each symbol value is written as its 11-module pattern while Writer keeps the weighted sum. The
 * check symbol and stop pattern then close the symbol, and the check is appended to pbDataCode.
 * addStart prefixes a start code to texts that lack one.
 */
#include "templates/barcode/code128encoder.h"
#include "templates/barcode/clsbarcode.h"
#include "app/util/windows1252.h"
#include <QRegularExpression>

namespace {

// Bar and space widths of the values 0 to 105.
const char* const kWidths[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232"};

// Expands each width string once: even elements are bars and odd ones spaces, so widths summing to
// 11 give 11 characters, the length pattern() reads.
struct PatternTable {
    char modules[106][12];
    PatternTable()
    {
        for (int v = 0; v < 106; ++v) {
            int m = 0;
            for (int e = 0; e < 6; ++e)
                for (int w = 0; w < kWidths[v][e] - '0'; ++w)
                    modules[v][m++] = (e % 2 == 0) ? '1' : '0';
            modules[v][m] = '\0';
        }
    }
};

const PatternTable& patterns()
{
    static const PatternTable table;
    return table;
}

const QLatin1StringView kStop("1100011101011");

enum Set { SetA, SetB, SetC };

constexpr int kShift = 98, kCodeC = 99, kCodeB = 100, kCodeA = 101;

QChar setLetter(Set s) { return s == SetA ? u'A' : s == SetB ? u'B' : u'C'; }

// The value of a character in set A or B; -1 when the set has no such character.
int valueIn(Set set, int code)
{
    // Codes 128 to 134 map to values 96 to 102 in both sets, a range that includes 99 to 101, so a
    // function code can also change the set; this is why switchesTo is checked after each written
    // value.
    if (code >= 128 && code <= 134)   // the set's function symbols
        return code - 32;
    if (set == SetA) {
        // In set A, control codes 0 to 31 take values 64 to 95 and codes 32 to 95 values 0 to 63;
        // set B below takes codes 32 to 127 as values 0 to 95.
        if (code >= 0 && code < 32)
            return code + 64;
        if (code >= 32 && code < 96)
            return code - 32;
        return -1;
    }
    if (code >= 32 && code < 128)
        return code - 32;
    return -1;
}

// The set that a symbol written in set A or B brings into force, if it switches.
bool switchesTo(Set set, int value, Set& target)
{
    // Value 100 in set A and value 101 in set B are not switches here and leave the set unchanged.
    if (value == kCodeC) { target = SetC; return true; }
    if (set == SetA && value == kCodeB) { target = SetB; return true; }
    if (set == SetB && value == kCodeA) { target = SetA; return true; }
    return false;
}

bool isDigit(int code) { return code >= '0' && code <= '9'; }

class Writer {
public:
    explicit Writer(qsizetype n) { m_out.reserve(11 * (n + 4) + 13); }
    void put(int value)
    {
        // Kept modulo 103 as it goes: a long text would overflow the plain sum.
        const int weight = m_position == 0 ? 1 : static_cast<int>(m_position % 103);
        m_sum = (m_sum + value * weight) % 103;
        ++m_position;
        m_out.append(Code128Encoder::pattern(value));
    }
    int finish()
    {
        const int check = m_sum;
        m_out.append(Code128Encoder::pattern(check));
        m_out.append(kStop);
        return check;
    }
    QString& modules() { return m_out; }

private:
    QString m_out;
    int m_sum = 0;
    qsizetype m_position = 0;
};

QString characterMessage(qsizetype index, Set set)
{
    return QStringLiteral("Character %1 of the text cannot be written in code set %2.")
        .arg(index + 1)
        .arg(setLetter(set));
}

} // namespace

QLatin1StringView Code128Encoder::pattern(int value)
{
    return QLatin1StringView(patterns().modules[value], 11);
}

int Code128Encoder::ansiCode(QChar c)
{
    const int code = Windows1252::code(c);
    if (code >= 0)
        return code;
    // A text built byte by byte carries the function codes as the C1 controls.
    const char16_t u = c.unicode();
    return u >= 0x80 && u < 0xA0 ? u : -1;
}

QString Code128Encoder::encode(clsBarCode& owner, const QString& text)
{
    owner.pbDataCode = text;
    const int start = text.isEmpty() ? -1 : ansiCode(text.front());
    // A start of -1, from an empty text or an unmapped first character, also fails this range.
    if (start < 203 || start > 205)
        return owner.reject(QStringLiteral("Initial Code Character Missing.\nCorrect first Character for:\n"
                                           "Code A:  ASCII(203)\nCode B:  ASCII(204)\nCode C:  ASCII(205)"));

    // Codes 203, 204 and 205 give sets A, B and C and start values 103, 104 and 105.
    Set set = static_cast<Set>(start - 203);
    Writer w(text.size());
    w.put(start - 100);

    const qsizetype n = text.size();
    qsizetype i = 1;
    while (i < n) {
        const int code = ansiCode(text.at(i));
        // A switch code writes value 99, 100 or 101 (the code minus 100); switching to the set
        // already in force is rejected.
        if (code >= 199 && code <= 201) {
            const Set target = code == 199 ? SetC : code == 200 ? SetB : SetA;
            if (target == set)
                return owner.reject(QStringLiteral("Character %1 of the text switches to code set %2, "
                                                   "which is already in force.")
                                        .arg(i + 1)
                                        .arg(setLetter(set)));
            w.put(code - 100);
            set = target;
            ++i;
            continue;
        }
        if (set == SetC) {
            const int next = i + 1 < n ? ansiCode(text.at(i + 1)) : -1;
            // Two digits make one value, e.g. "4" then "7" gives 47.
            if (isDigit(code) && isDigit(next)) {
                w.put((code - '0') * 10 + (next - '0'));
                i += 2;
            } else if (isDigit(code) && i + 1 == n) {
                // A lone last digit is written in set B; set C has no single digits.
                w.put(kCodeB);
                // The set stays C, but this is the last character, so the loop ends; '7' (code 55)
                // is written as value 23.
                w.put(code - 32);
                ++i;
            } else {
                return owner.reject(
                    QStringLiteral("Character %1 of the text cannot be written in code set C, "
                                   "which takes digits in pairs.")
                        .arg(i + 1));
            }
            continue;
        }
        const int value = code == 198 ? kShift : valueIn(set, code);
        if (value < 0)
            return owner.reject(characterMessage(i, set));
        w.put(value);
        ++i;
        Set target;
        if (value == kShift) {
            const Set other = set == SetA ? SetB : SetA;
            // The shifted character is read in the other of sets A and B; a shift that is the last
            // character is reported at its own position.
            const int shifted = i < n ? valueIn(other, ansiCode(text.at(i))) : -1;
            // Only a data character can follow a shift.
            if (shifted < 0 || shifted > 95)
                return owner.reject(characterMessage(i < n ? i : i - 1, other));
            w.put(shifted);
            ++i;
        } else if (switchesTo(set, value, target)) {
            set = target;
        }
    }
    // Example: a check of 7 makes pbDataCode the original text followed by "7".
    const int check = w.finish();
    owner.pbDataCode += QString::number(check);
    return w.modules();
}

bool Code128Encoder::addStart(QString& text)
{
    if (text.isEmpty())
        return false;
    // Returns false and leaves the text unchanged when it is empty or already starts with 203 to
    // 205.
    const int first = ansiCode(text.front());
    if (first >= 203 && first <= 205)
        return false;
    static const QRegularExpression pairs(QStringLiteral("^(\\d\\d)+$"));
    // A text made only of an even number of digits, such as "1234", gets 205 (set C); anything
    // else, such as "123", gets 204 (set B).
    text.prepend(QChar(pairs.match(text).hasMatch() ? 205 : 204));
    return true;
}
