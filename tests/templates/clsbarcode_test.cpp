/*
 * Checks clsBarCode::BarEncode, which turns a text and a symbology number into a string of "1"
 * dark and "0" light modules and leaves its side results in public members: pbDataCode for the
 * readable text, pbSupplement for an add-on, ErrorText and WarningText for messages, and
 * mbtBarCodeType for the type asked for. A rejected text yields only the ten light modules of the
 * frame. The tests preset kUntouched into members to see which ones a call writes. Parameterised
 * tables cover the text, width and rejections of each symbology, and separate tests follow Code
 * 128 check sums, the check-digit flag, UPC-A compression and the Error callback, whose listener
 * can cancel an encoding.
 */
#include "templates/barcode/code128encoder.h"
#include "fakes.h"
#include "templates/barcode/clsbarcode.h"
#include <gtest/gtest.h>

namespace {

// The whole result of a rejected call: the two five-module quiet zones with nothing between them.
const QString kRejected = QStringLiteral("0000000000");
// Preset into output members so a test can tell a member the call left alone from one it set to an
// empty string.
const QString kUntouched = QStringLiteral("(untouched)");

// Latin-1 text: Code 128 start, switch and shift characters are single bytes.
QString latin1(const char* s) { return QString::fromLatin1(s); }

// Strips the five light modules on each side, leaving only the symbol; for the ten-module empty
// frame it returns an empty string.
QString symbolOf(const QString& framed) { return framed.mid(5, framed.size() - 10); }

// ---------------------------------------------------------------------------
// Framing and the members of a call

TEST(BarEncode, FramesTheSymbolWithFiveLightModulesEachSide)
{
    // 95 symbol modules plus 5 quiet modules on each side give 105, and the first dark module
    // follows the five zeros.
    clsBarCode bc;
    const QString m = bc.BarEncode(QStringLiteral("123456789012"), clsBarCode::Ean13, true, false);
    ASSERT_EQ(m.size(), 105);
    EXPECT_TRUE(m.startsWith(QStringLiteral("000001")));
    EXPECT_TRUE(m.endsWith(QStringLiteral("100000")));
    EXPECT_EQ(bc.mbtBarCodeType, clsBarCode::Ean13);
    EXPECT_TRUE(bc.ErrorText.isEmpty());
}

// PostNet is the only symbology measured without the ten frame modules; its check digit is 5
// because the digits sum to 15 and 5 more reaches 20.
TEST(BarEncode, PostNetHasNoQuietZonesAndFullBarsAtBothEnds)
{
    clsBarCode bc;
    const QString m = bc.BarEncode(QStringLiteral("12345"), clsBarCode::PostNet, true, false);
    // 1 + 5 digits + check digit 5 + 1
    EXPECT_EQ(m, QStringLiteral("1") + "00011" "00101" "00110" "01001" "01010" "01010" + "1");
}

// The type is still recorded in mbtBarCodeType, but an unknown one neither writes pbDataCode nor
// sets an error message.
TEST(BarEncode, UnknownSymbologyGivesTheEmptyFrameAndKeepsTheText)
{
    clsBarCode bc;
    bc.pbDataCode = kUntouched;
    for (int type : {11, -1, 1000}) {
        EXPECT_EQ(bc.BarEncode(QStringLiteral("123"), type, true, false), kRejected);
        EXPECT_EQ(bc.mbtBarCodeType, type);
    }
    EXPECT_EQ(bc.pbDataCode, kUntouched);
    EXPECT_TRUE(bc.ErrorText.isEmpty());
}

// A too-short EAN-8 text fills ErrorText, yet no message box is shown: reporting the error is left
// to the caller.
TEST(BarEncode, ShowsNothingItself)
{
    clsBarCode bc;
    bc.BarEncode(QStringLiteral("12"), clsBarCode::Ean8, true, false);
    EXPECT_FALSE(bc.ErrorText.isEmpty());
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

// The same object is reused, so the empty ErrorText after the second call shows that BarEncode
// clears the old message rather than keeping it.
TEST(BarEncode, ASuccessfulCallClearsTheLastMessage)
{
    clsBarCode bc;
    EXPECT_EQ(bc.BarEncode(QStringLiteral("12"), clsBarCode::Ean8, true, false), kRejected);
    EXPECT_FALSE(bc.ErrorText.isEmpty());
    EXPECT_NE(bc.BarEncode(QStringLiteral("1234567"), clsBarCode::Ean8, true, false), kRejected);
    EXPECT_TRUE(bc.ErrorText.isEmpty());
}

// U+0663 is a digit in Unicode but not in ASCII, so it is dropped like the letters, the dash and
// the blanks.
TEST(DigitsOnly, KeepsAsciiDigitsInOrder)
{
    QString s = QStringLiteral("a1b2-3 \u0663 9");
    clsBarCode::DigitsOnly(s);
    EXPECT_EQ(s, QStringLiteral("1239"));
}

// ---------------------------------------------------------------------------
// Human-readable text, add-on split and symbol width per symbology

struct TextCase {
    // One row of the width table: the symbology, the check-digit flag, the input and the
    // pbDataCode expected for it.
    int type;
    bool check;
    const char* data;
    const char* dataCode;
    // Symbologies without add-ons must leave kUntouched in pbSupplement; the others write it even
    // when it is empty.
    const char* supplement;   // nullptr: the symbology leaves it alone
    int modules;              // without quiet zones
};

// Gives readable names to the parameterised cases in gtest output instead of a byte dump of the
// struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.type << " \"" << c.data << '"'; }

class TextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextTest, ReportsTheTextAndWidth)
{
    const TextCase& c = GetParam();
    clsBarCode bc;
    bc.pbSupplement = kUntouched;
    const QString m = bc.BarEncode(latin1(c.data), c.type, c.check, false);
    EXPECT_TRUE(bc.ErrorText.isEmpty()) << qPrintable(bc.ErrorText);
    EXPECT_EQ(bc.pbDataCode, latin1(c.dataCode));
    EXPECT_EQ(bc.pbSupplement, c.supplement ? latin1(c.supplement) : kUntouched);
    // PostNet output has no quiet zones, so no frame is added to the expected width.
    const int frame = c.type == clsBarCode::PostNet ? 0 : 10;
    EXPECT_EQ(m.size(), c.modules + frame);
}

// Worked rows: EAN-13 123456789012 weighs 1,3 from the left to 92, so the check digit is 8; two
// trailing digits become a 40-module add-on and five a 67-module one. Code 39 counts 16 modules
// for each of start, data, check and stop, so empty text is 3 characters. ITF pads to an even
// digit count ("123456" plus check 5 becomes "01234565"), and each pair takes 14 modules. MSI
// appends two check digits. For Code 128, "\xCD" "123456" gives 105 + 12 + 34*2 + 56*3 = 353, and
// 353 mod 103 = 44.
INSTANTIATE_TEST_SUITE_P(
    Symbologies, TextTest,
    ::testing::Values(
        TextCase{clsBarCode::Ean13, true, "123456789012", "1234567890128", "", 95},
        TextCase{clsBarCode::Ean13, true, "1234567890128", "1234567890128", "", 95},
        TextCase{clsBarCode::Ean13, true, "1234-5678-9012", "1234567890128", "", 95},
        TextCase{clsBarCode::Ean13, true, "12345678901212", "123456789012812", "12", 95 + 40},
        TextCase{clsBarCode::Ean13, true, "123456789012812345", "123456789012812345", "12345", 95 + 67},
        TextCase{clsBarCode::Ean8, true, "1234567", "12345670", "", 67},
        TextCase{clsBarCode::Ean8, true, "1234567012", "1234567012", "12", 67 + 40},
        TextCase{clsBarCode::UpcA, true, "12345678901", "123456789012", "", 95},
        TextCase{clsBarCode::UpcE, true, "0123456", "01234565", "", 51},
        TextCase{clsBarCode::UpcE, true, "0425261", "04252614", "", 51},
        TextCase{clsBarCode::UpcE, true, "1123456", "11234562", "", 51},
        TextCase{clsBarCode::UpcE, true, "0123456512345", "0123456512345", "12345", 51 + 67},
        TextCase{clsBarCode::Code39, true, "CODE39", "CODE39", nullptr, 9 * 16},
        TextCase{clsBarCode::Code39, true, "ab c", "AB_C", nullptr, 7 * 16},
        TextCase{clsBarCode::Code39, true, "", "", nullptr, 3 * 16},
        TextCase{clsBarCode::Code39, true, "12345678901234567890123456789012",
                 "12345678901234567890123456789012", nullptr, 35 * 16},
        TextCase{clsBarCode::Codabar, true, "a123b", "A123B", nullptr, 51},
        TextCase{clsBarCode::Code25, true, "12345", "12345", nullptr, 10 + 6 * 14 + 9},
        TextCase{clsBarCode::Code25, true, "", "", nullptr, 10 + 14 + 9},
        TextCase{clsBarCode::Itf, true, "1234567", "12345670", nullptr, 4 + 4 * 14 + 4},
        TextCase{clsBarCode::Itf, true, "123456", "01234565", nullptr, 4 + 4 * 14 + 4},
        TextCase{clsBarCode::Itf, false, "12345", "012345", nullptr, 4 + 3 * 14 + 4},
        TextCase{clsBarCode::Itf, true, "", "00", nullptr, 4 + 14 + 4},
        TextCase{clsBarCode::Msi, true, "1234567", "123456741", nullptr, 117},
        TextCase{clsBarCode::Msi, true, "123456", "12345666", nullptr, (1 + 8 * 4 + 2) * 3},
        TextCase{clsBarCode::Msi, true, "123", "12302", nullptr, (1 + 5 * 4 + 2) * 3},
        TextCase{clsBarCode::PostNet, true, "12345", "12345", nullptr, 32},
        TextCase{clsBarCode::PostNet, false, "12345-6789", "123456789", nullptr, 47},
        TextCase{clsBarCode::PostNet, true, "12345678901", "12345678901", nullptr, 62},
        TextCase{clsBarCode::Code128, true, "\xCC" "ABC", "\xCC" "ABC1", nullptr, 68},
        TextCase{clsBarCode::Code128, true, "\xCD" "123456", "\xCD" "12345644", nullptr, 11 * 5 + 13},
        TextCase{clsBarCode::Code128, true, "\xCC" "AB\xC7" "1234", "\xCC" "AB\xC7" "1234102", nullptr,
                 11 * 7 + 13},
        TextCase{clsBarCode::Code128, true, "\xCB" "A\xC6" "aB", "\xCB" "A\xC6" "aB45", nullptr, 11 * 6 + 13},
        TextCase{clsBarCode::Code128, true, "\xCB\x09", "\xCB\x09" "73", nullptr, 11 * 3 + 13},
        // The lone last digit of set C goes into set B: 12, 34, Code B, "5".
        TextCase{clsBarCode::Code128, true, "\xCD" "12345", "\xCD" "1234554", nullptr, 11 * 6 + 13}));

// ---------------------------------------------------------------------------
// Module details that the reference table does not reach

TEST(Code39, BlankIsWrittenWithThePatternOfValue38)
{
    // Position 16 skips the 16-module start character, so the 16 modules taken next belong to the
    // blank.
    clsBarCode bc;
    const QString m = symbolOf(bc.BarEncode(QStringLiteral(" "), clsBarCode::Code39, false, false));
    // start, blank, stop; "011000100" with wide elements of three modules
    EXPECT_EQ(m.mid(16, 16), QStringLiteral("1000111010111010"));
}

// Latin-1 literal that may hold a NUL byte.
#define LATIN1(s) QString::fromLatin1(s, qsizetype(sizeof(s) - 1))

// Compares the values each Code 128 character is written as, indirectly, through the symbol width
// and the check number appended to pbDataCode.
TEST(Code128, CharactersGiveTheirValuesPerCodeSet)
{
    struct Case {
        QString text;
        // Expected symbol values in order, each weighted by its position (1, 2, ...) in the check
        // sum.
        std::vector<int> values;   // after the start symbol, before the check symbol
    };
    // The sets follow the start characters that kNoStart names: 203 for A, 204 for B, 205 for C.
    // The same byte can give a different value in each set, as with NUL and "`", which both give
    // 64.
    const Case cases[] = {
        {LATIN1("\xCC`"), {64}},
        {LATIN1("\xCB\x00"), {64}},
        {LATIN1("\xCB\x1F_"), {95, 63}},
        {LATIN1("\xCC\x7F~"), {95, 94}},
        // 128..134 are the function symbols; FNC1 is 102 in both sets
        {LATIN1("\xCC\x86" "A"), {102, 33}},
        {LATIN1("\xCB\x86\x80\x81"), {102, 96, 97}},
        // the set's own switch codes really switch: Code A in B, Code B in A
        {LATIN1("\xCC\x85\x09"), {101, 73}},
        {LATIN1("\xCB\x84" "a"), {100, 65}},
        {LATIN1("\xCB\x83" "12"), {99, 12}},
        {LATIN1("\xCD" "12\xC9\x09\xC8" "a"), {12, 101, 73, 100, 65}},
        // shift by its function code
        {LATIN1("\xCC" "a\x82\x09" "b"), {65, 98, 73, 66}},
    };
    for (const Case& c : cases) {
        clsBarCode bc;
        const QString sym = symbolOf(bc.BarEncode(c.text, clsBarCode::Code128, true, false));
        ASSERT_TRUE(bc.ErrorText.isEmpty()) << qPrintable(bc.ErrorText);
        // Each value, the start symbol and the check symbol take 11 modules, and the stop symbol
        // takes 13.
        EXPECT_EQ(sym.size(), 11 * qsizetype(c.values.size() + 2) + 13) << qPrintable(c.text.toUtf8());
        // The start symbol's value is its code point minus 100: 204 gives 104. For "\xCC`" the sum
        // is 104 + 64*1 = 168, so the test expects "65" appended.
        int sum = c.text.at(0).unicode() - 100;
        for (size_t i = 0; i < c.values.size(); ++i)
            sum += c.values[i] * int(i + 1);
        EXPECT_EQ(bc.pbDataCode, c.text + QString::number(sum % 103)) << qPrintable(c.text.toUtf8());
    }
}

// Guards the check-sum arithmetic against overflow on a very long text.
TEST(Code128, ALongTextKeepsItsCheckSumInRange)
{
    // 94 is "~" in set B; the plain weighted sum of this text passes 2^31.
    const int n = 10000;
    // 104 + 94 * (10000*10001/2) is about 4.7e9, so the expected sum needs 64 bits.
    long long sum = 104;
    for (long long i = 1; i <= n; ++i)
        sum += 94 * i;
    const int check = int(sum % 103);
    clsBarCode bc;
    const QString sym = symbolOf(bc.BarEncode(latin1("\xCC") + QString(n, u'~'), clsBarCode::Code128, true, false));
    ASSERT_TRUE(bc.ErrorText.isEmpty());
    EXPECT_TRUE(bc.pbDataCode.endsWith(QString(u'~') + QString::number(check))) << qPrintable(bc.pbDataCode.right(8));
    EXPECT_EQ(sym.size(), 11 * (n + 2) + 13);
    // The check symbol is the last 11 modules before the 13-module stop, starting after the start
    // symbol and n data symbols.
    EXPECT_EQ(sym.mid(11 * (n + 1), 11), Code128Encoder::pattern(check));
}

// Pins the exact modules of value 64, the start B pattern before it and the 13-module stop pattern
// at the end.
TEST(Code128, ValueSixtyFourPrintsAsItsPattern)
{
    clsBarCode bc;
    const QString sym = symbolOf(bc.BarEncode(latin1("\xCC`"), clsBarCode::Code128, true, false));
    EXPECT_EQ(sym.mid(11, 11), QStringLiteral("10100001100"));
    EXPECT_EQ(sym.left(11), QStringLiteral("11010010000"));
    EXPECT_TRUE(sym.endsWith(QStringLiteral("1100011101011")));
}

// U+2020 is the character that Windows-1252 places at byte 0x86, so a text taken in as Unicode
// must yield the same symbol as the byte itself.
TEST(Code128, WindowsCodePageCharactersServeAsFunctionCodes)
{
    clsBarCode a, b;
    const QString viaByte = a.BarEncode(latin1("\xCC\x86" "A"), clsBarCode::Code128, true, false);
    const QString viaCp1252 = b.BarEncode(latin1("\xCC") + QChar(0x2020) + u'A', clsBarCode::Code128, true, false);
    EXPECT_EQ(viaByte, viaCp1252);
    EXPECT_TRUE(b.ErrorText.isEmpty());
}

// ---------------------------------------------------------------------------
// The check-digit flag

TEST(BarEncode, CheckDigitFlagReachesOnlyCode25Code39ItfAndPostNet)
{
    struct Case {
        int type;
        const char* data;
        // The modules the flag adds: one Code 39 character of 16, one Code 25 digit of 14, one
        // PostNet digit of 5, or one ITF pair of 14.
        int extraModules;   // width of the optional check character
    };
    const Case cases[] = {
        {clsBarCode::Codabar, "A1B", 0},   {clsBarCode::Code128, "\xCC" "A", 0},
        {clsBarCode::Code25, "1234", 14},  {clsBarCode::Code39, "AB", 16},
        {clsBarCode::Ean8, "1234567", 0},  {clsBarCode::Ean13, "123456789012", 0},
        {clsBarCode::Itf, "1234", 14},     // "1234" becomes "01234" and its check digit: one pair more
        {clsBarCode::Msi, "123", 0},       {clsBarCode::PostNet, "12345", 5},
        {clsBarCode::UpcA, "12345678901", 0}, {clsBarCode::UpcE, "0123456", 0},
    };
    for (const Case& c : cases) {
        clsBarCode with, without;
        const QString a = with.BarEncode(latin1(c.data), c.type, true, false);
        const QString b = without.BarEncode(latin1(c.data), c.type, false, false);
        EXPECT_EQ(a.size() - b.size(), c.extraModules) << c.type;
        // Where the flag adds nothing, the two results must also match module for module, so the
        // flag is ignored there.
        if (c.extraModules == 0) {
            EXPECT_EQ(a, b) << c.type;
        }
    }
}

// The check digit is compared by encoding the text with that digit already typed and the flag off.
TEST(Code25, CheckDigitWeighsThreeAndOneFromTheRight)
{
    struct Case {
        const char* data;
        int check;
    };
    // 12345: 3*(5+3+1) + (4+2) = 33 -> 7; a plain sum would give 5.
    const Case cases[] = {{"12345", 7}, {"4", 8}, {"1234567", 0}, {"", 0}};
    for (const Case& c : cases) {
        clsBarCode plain, checked;
        const QString data = latin1(c.data);
        const QString expected = plain.BarEncode(data + QChar(u'0' + c.check), clsBarCode::Code25, false, false);
        EXPECT_EQ(checked.BarEncode(data, clsBarCode::Code25, true, false), expected) << c.data;
        // Unlike ITF, Code 25 leaves the appended check digit out of the readable text.
        EXPECT_EQ(checked.pbDataCode, data);
    }
}

// ---------------------------------------------------------------------------
// UPC-A compressed to UPC-E

TEST(UpcA, CompressWritesTheZeroSuppressedUpcE)
{
    // Pairs a UPC-A number with the UPC-E number it must compress to, using the fourth BarEncode
    // argument; the comments name the UPC-E digit that decides the form.
    struct Case {
        const char* upcA;
        const char* upcE;
    };
    const Case cases[] = {
        {"01234500006", "0123456"},   // last digit 5 to 9
        {"04210000526", "0425261"},   // 0 to 2
        {"01230000045", "0123453"},   // 3
        {"01234000005", "0123454"},   // 4
        {"112345000062", "1123456"},  // number system 1, check digit typed
    };
    for (const Case& c : cases) {
        clsBarCode a, e;
        // Both the modules and the readable text must equal those of encoding the UPC-E form
        // directly.
        EXPECT_EQ(a.BarEncode(latin1(c.upcA), clsBarCode::UpcA, true, true),
                  e.BarEncode(latin1(c.upcE), clsBarCode::UpcE, true, false))
            << c.upcA;
        EXPECT_EQ(a.pbDataCode, e.pbDataCode);
        EXPECT_TRUE(a.ErrorText.isEmpty()) << qPrintable(a.ErrorText);
    }
    clsBarCode bc;
    // A number without the runs of zeros that compression needs is rejected with the message
    // below.
    EXPECT_EQ(bc.BarEncode(QStringLiteral("12345678901"), clsBarCode::UpcA, true, true), kRejected);
    EXPECT_EQ(bc.ErrorText, QStringLiteral("This UPC A number cannot be compressed to UPC E."));
    // A UPC-A number with number system 2 is rejected as well; only the result is checked, not the
    // message.
    EXPECT_EQ(bc.BarEncode(QStringLiteral("21234500006"), clsBarCode::UpcA, true, true), kRejected);
}

// ---------------------------------------------------------------------------
// Rejected texts

struct RejectCase {
    // One rejected input and the exact error text expected for it.
    int type;
    const char* data;
    const char* message;
    // Some symbologies, such as Code 39 and Code 128, write pbDataCode before they find the bad
    // character; the others leave it alone.
    const char* dataCode;   // nullptr: left as it was
};

// Converts the Latin-1 bytes to UTF-8 so that case names with high bytes print readably.
void PrintTo(const RejectCase& c, std::ostream* os)
{
    *os << c.type << " \"" << QString::fromLatin1(c.data).toUtf8().constData() << '"';
}

const char* const kEan13Length = "The string to encode is incorrect length.";
// The exact multi-line text, spaces and line breaks included, is compared as a whole, so any
// change to the encoder's wording breaks this test.
const char* const kEan8Length =
    "The EAN 8 string to encode is limited to: \n7- no check-digit supplied\n"
    "9- no check-digit with 2 digit supplemental\n12- no check-digit with 5 digit supplemental\n"
    " The check digit is added automatically.\n8- check-digit supplied \n"
    "10- check-digit with 2 digit supplemental\n13- check-digit with 5 digit supplemental.";
const char* const kUpcALength =
    "UPC A encoding is limited to: \n11-no check-digit supplied, \n"
    "13- no check-digit with 2 digit supplemental,\n16- no check-digit with 5 digit supplemental,\n"
    "12- check-digit supplied, \n14- check-digit with 2 digit supplemental, \n"
    "17-  check-digit with 5 digit supplemental.";
const char* const kUpcELength =
    "UPC E encoding is limited to 1 number system character (either 0 or 1) and 6 numeric characters "
    "for the manufacturer and product.";
const char* const kUpcESystem = "UPC E may only encode number system zero (0) data.";
const char* const kInvalid = "Invalid Character Specified";
const char* const kStartStop =
    "Start/Stop Characters Not Found.Any one of A,B,C or D is attached to the start and end of the bar code";
const char* const kCodabarEmpty =
    "A Codabar code needs at least one character between its start and stop letters.";
const char* const kMsiDigits = "MSI data limited to numeric data only";
const char* const kMsiLength =
    "MSI data must be at least 3 characters long and no more than 14 characters total";
const char* const kPostNet = "A POSTNET code takes 5, 9 or 11 digits.";
const char* const kNoStart = "Initial Code Character Missing.\nCorrect first Character for:\n"
                             "Code A:  ASCII(203)\nCode B:  ASCII(204)\nCode C:  ASCII(205)";

class RejectTest : public ::testing::TestWithParam<RejectCase> {};

// Every rejection must give the empty frame and leave pbSupplement as it was, whether or not
// pbDataCode was written.
TEST_P(RejectTest, GivesTheEmptyFrameAndTheMessage)
{
    const RejectCase& c = GetParam();
    clsBarCode bc;
    bc.pbDataCode = kUntouched;
    bc.pbSupplement = kUntouched;
    EXPECT_EQ(bc.BarEncode(latin1(c.data), c.type, true, false), kRejected);
    EXPECT_EQ(bc.ErrorText.toStdString(), c.message);
    EXPECT_EQ(bc.pbDataCode, c.dataCode ? latin1(c.dataCode) : kUntouched);
    EXPECT_EQ(bc.pbSupplement, kUntouched);
}

// Wrong-check cases show the digit they expect: EAN-8 1234567 weighs 3,1 to 60, giving 0. Code 128
// positions count from 1, the start character included, so in "\xCC" "A\x01" the unwritable
// control byte is character 3. Codabar lower-case "ab" passes as start and stop letters but holds
// nothing between them, and a fifth letter inside the text is invalid. In "\xCC\xCD" the start-C
// character cannot appear as data in set B.
INSTANTIATE_TEST_SUITE_P(
    BadInput, RejectTest,
    ::testing::Values(
        RejectCase{clsBarCode::Ean13, "12345678901", kEan13Length, nullptr},
        RejectCase{clsBarCode::Ean13, "1234567890123456", kEan13Length, nullptr},
        RejectCase{clsBarCode::Ean13, "no digits", kEan13Length, nullptr},
        RejectCase{clsBarCode::Ean13, "1234567890120",
                   "The check digit 0 is wrong: the check digit of this number is 8.", nullptr},
        RejectCase{clsBarCode::Ean13, "123456789012912",
                   "The check digit 9 is wrong: the check digit of this number is 8.", nullptr},
        RejectCase{clsBarCode::Ean8, "123456", kEan8Length, nullptr},
        RejectCase{clsBarCode::Ean8, "12345671",
                   "The check digit 1 is wrong: the check digit of this number is 0.", nullptr},
        RejectCase{clsBarCode::UpcA, "1234567890", kUpcALength, nullptr},
        RejectCase{clsBarCode::UpcA, "123456789010",
                   "The check digit 0 is wrong: the check digit of this number is 2.", nullptr},
        RejectCase{clsBarCode::UpcE, "012345", kUpcELength, nullptr},
        RejectCase{clsBarCode::UpcE, "", kUpcELength, nullptr},
        RejectCase{clsBarCode::UpcE, "2123456", kUpcESystem, nullptr},
        RejectCase{clsBarCode::UpcE, "01234560",
                   "The check digit 0 is wrong: the check digit of this number is 5.", nullptr},
        RejectCase{clsBarCode::Code39, "123456789012345678901234567890123",
                   "3 of 9 barcodes are limited to 32 characters.", nullptr},
        RejectCase{clsBarCode::Code39, "a#b", kInvalid, "A#B"},
        RejectCase{clsBarCode::Code39, "a_b", kInvalid, "A_B"},
        RejectCase{clsBarCode::Codabar, "1234", kStartStop, nullptr},
        RejectCase{clsBarCode::Codabar, "1234A", kStartStop, nullptr},
        RejectCase{clsBarCode::Codabar, "", kStartStop, nullptr},
        RejectCase{clsBarCode::Codabar, "A", kCodabarEmpty, nullptr},
        RejectCase{clsBarCode::Codabar, "ab", kCodabarEmpty, nullptr},
        RejectCase{clsBarCode::Codabar, "A12#4B", kInvalid, nullptr},
        RejectCase{clsBarCode::Codabar, "A1B2C", kInvalid, nullptr},
        RejectCase{clsBarCode::Msi, "12", kMsiLength, nullptr},
        RejectCase{clsBarCode::Msi, "123456789012345", kMsiLength, nullptr},
        RejectCase{clsBarCode::Msi, "12.5", kMsiDigits, nullptr},
        RejectCase{clsBarCode::Msi, "1-23", kMsiDigits, nullptr},
        RejectCase{clsBarCode::Msi, "", kMsiDigits, nullptr},
        RejectCase{clsBarCode::PostNet, "1234", kPostNet, nullptr},
        RejectCase{clsBarCode::PostNet, "123456", kPostNet, nullptr},
        RejectCase{clsBarCode::PostNet, "", kPostNet, nullptr},
        RejectCase{clsBarCode::Code128, "ABC", kNoStart, "ABC"},
        RejectCase{clsBarCode::Code128, "", kNoStart, ""},
        RejectCase{clsBarCode::Code128, "\xCC" "A\x01",
                   "Character 3 of the text cannot be written in code set B.", "\xCC" "A\x01"},
        RejectCase{clsBarCode::Code128, "\xCB" "a", "Character 2 of the text cannot be written in code set A.",
                   "\xCB" "a"},
        RejectCase{clsBarCode::Code128, "\xCC\xE9", "Character 2 of the text cannot be written in code set B.",
                   "\xCC\xE9"},
        RejectCase{clsBarCode::Code128, "\xCC\xCD", "Character 2 of the text cannot be written in code set B.",
                   "\xCC\xCD"},
        RejectCase{clsBarCode::Code128, "\xCD" "12A4",
                   "Character 4 of the text cannot be written in code set C, which takes digits in pairs.",
                   "\xCD" "12A4"},
        RejectCase{clsBarCode::Code128, "\xCD" "1\xC8" "AB",
                   "Character 2 of the text cannot be written in code set C, which takes digits in pairs.",
                   "\xCD" "1\xC8" "AB"},
        RejectCase{clsBarCode::Code128, "\xCD\xC6" "12",
                   "Character 2 of the text cannot be written in code set C, which takes digits in pairs.",
                   "\xCD\xC6" "12"},
        RejectCase{clsBarCode::Code128, "\xCC" "A\xC8" "B",
                   "Character 3 of the text switches to code set B, which is already in force.",
                   "\xCC" "A\xC8" "B"},
        RejectCase{clsBarCode::Code128, "\xCB" "A\xC6",
                   "Character 3 of the text cannot be written in code set B.", "\xCB" "A\xC6"},
        RejectCase{clsBarCode::Code128, "\xCB\xC6\x09",
                   "Character 3 of the text cannot be written in code set B.", "\xCB\xC6\x09"}));

// ---------------------------------------------------------------------------
// The Error event

struct Raised {
    // Records one call of the Error callback, without the cancel flag.
    int number;
    QString source;
    QString description;
};

// The UPC-E, Code 39 and add-on errors each raise exactly one event, each with its own source but
// all with the same number.
TEST(ErrorEvent, RaisedForTheEncodersOwnErrors)
{
    std::vector<Raised> raised;
    auto listen = [&raised](clsBarCode& bc) {
        // The listener leaves the cancel flag untouched, so these calls are not cancelled by it.
        bc.Error = [&raised](int n, const QString& s, const QString& d, bool&) { raised.push_back({n, s, d}); };
    };

    clsBarCode upcE;
    listen(upcE);
    // Number system 5 is neither 0 nor 1, so this raises the number-system message.
    upcE.BarEncode(QStringLiteral("5123456"), clsBarCode::UpcE, true, false);
    clsBarCode code39;
    listen(code39);
    code39.BarEncode(QString(33, u'A'), clsBarCode::Code39, true, false);
    clsBarCode addOn;
    listen(addOn);
    QString digits = QStringLiteral("123");
    // An add-on must be 2 or 5 digits long, so three digits raise the event; digits is passed by
    // reference and comes back empty.
    addOn.EncodeSupplement(digits);

    ASSERT_EQ(raised.size(), 3u);
    EXPECT_EQ(raised[0].source, QStringLiteral("UPC E"));
    EXPECT_EQ(raised[0].description, QString::fromLatin1(kUpcESystem));
    EXPECT_EQ(raised[1].source, QStringLiteral("3 of 9"));
    EXPECT_EQ(raised[1].description, QStringLiteral("3 of 9 barcodes are limited to 32 characters."));
    EXPECT_EQ(raised[2].source, QStringLiteral("Encode Supplement"));
    EXPECT_EQ(raised[2].description, QStringLiteral("Supplement number is limited to 2 or 5 numbers."));
    for (const Raised& r : raised)
        EXPECT_EQ(r.number, -2147220904);
    EXPECT_TRUE(digits.isEmpty());
}

// Number system 1 still encodes: the message goes to WarningText and the event, not to ErrorText.
TEST(ErrorEvent, NumberSystemOneIsEncodedWithTheWarningAndTheEvent)
{
    std::vector<Raised> raised;
    clsBarCode bc;
    bc.Error = [&raised](int n, const QString& s, const QString& d, bool&) { raised.push_back({n, s, d}); };
    EXPECT_NE(bc.BarEncode(QStringLiteral("1123456"), clsBarCode::UpcE, true, false), kRejected);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].source, QStringLiteral("UPC E"));
    EXPECT_EQ(raised[0].description, QString::fromLatin1(kUpcESystem));
    EXPECT_EQ(bc.WarningText, QString::fromLatin1(kUpcESystem));
    EXPECT_TRUE(bc.ErrorText.isEmpty());
    // The check digit 2 is appended just as for number system 0.
    EXPECT_EQ(bc.pbDataCode, QStringLiteral("11234562"));

    // The next encoding starts without the warning; a listener may stop it.
    EXPECT_NE(bc.BarEncode(QStringLiteral("0123456"), clsBarCode::UpcE, true, false), kRejected);
    // The same object starts its next encoding with an empty WarningText.
    EXPECT_TRUE(bc.WarningText.isEmpty());
    // A listener that sets cancel turns the warning into a rejection and the empty frame.
    bc.Error = [](int, const QString&, const QString&, bool& cancel) { cancel = true; };
    EXPECT_EQ(bc.BarEncode(QStringLiteral("1123456"), clsBarCode::UpcE, true, false), kRejected);
}

} // namespace
