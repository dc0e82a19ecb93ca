/*
 * Checks NextNumber against a table of last values and the numbers they must lead to. Null or
 * blank input starts at 1. Numeric text of any length, and plain numbers, gain exactly one, lose
 * their leading zeros and keep any fraction. Any other text has its last character stepped up one
 * code point, and characters outside the printable ASCII range turn into '0'.
 */
#include "app/db/nextnumber.h"
#include <gtest/gtest.h>

TEST(NextNumber, ProposesTheNextNumber)
{
    // Each expectation is the input read as a number plus one: "-0.25" gives 0.75, and
    // "9007199254740993" (2^53+1, which no double can hold) must end in 4, so it passes only if
    // the digits are added exactly.
    const struct {
        const char* name;
        QVariant last;
        const char* next;
    } cases[] = {
        {"Empty", QVariant(), "1"},
        {"Null", QVariant(QMetaType(QMetaType::QString)), "1"},
        {"blanks", QString("   "), "1"},
        {"empty text", QString(""), "1"},
        {"one", QString("1"), "2"},
        {"leading zeros lost", QString("0099"), "100"},
        {"decimal", QString("12.5"), "13.5"},
        {"carry", QString("999"), "1000"},
        {"negative", QString("-10"), "-9"},
        {"minus one", QString("-1"), "0"},
        {"negative fraction", QString("-0.25"), "0.75"},
        {"negative with fraction", QString("-1.5"), "-0.5"},
        {"exponent text", QString("1e3"), "1001"},
        {"beyond 15 digits", QString("12345678901234567890"), "12345678901234567891"},
        {"beyond 15 digits with carry", QString("99999999999999999999"), "100000000000000000000"},
        {"long with leading zeros", QString("000000000000000000000099"), "100"},
        {"long with a fraction", QString("123456789012345678.25"), "123456789012345679.25"},
        {"sixteen digits, last one counts", QString("9007199254740993"), "9007199254740994"},
        {"twelve-digit code", QString("012345678919"), "12345678920"},
        {"only zeros", QString("00"), "1"},
        {"whole number value", 41, "42"},
        {"double value", 2.5, "3.5"},
        {"large double value", 1e20, "100000000000000000001"},
        {"letter", QString("INV-001A"), "INV-001B"},
        {"9 in a text becomes ':'", QString("A-9"), "A-:"},
        {"'}' becomes '~'", QString("AB}"), "AB~"},
        {"'~' becomes '0'", QString("AB~"), "AB0"},
        {"trailing blank becomes '0'", QString("AB "), "AB0"},
        {"below '0' becomes '0'", QString("AB#"), "AB0"},
        {"'z' becomes '{'", QString("xyz"), "xy{"},
        {"non-ASCII becomes '0'", QString::fromUtf8("Nr\xC3\xA9"), "Nr0"},
        {"outside the basic plane becomes '0'", QString::fromUtf8("A\xF0\x9F\x98\x80"), "A0"},
    };
    // EXPECT_EQ keeps going after a mismatch, so every failing case is reported, each tagged with
    // its name.
    for (const auto& c : cases)
        EXPECT_EQ(NextNumber(c.last), QString::fromUtf8(c.next)) << c.name;
}
