/*
 * Checks that Twips::toUnit turns a twip count into the named unit whatever the unit's letter
 * case. The cases expect millimetres, centimetres, inches and twips to convert, and an unlisted
 * unit such as "pt" or an empty name to give zero.
 */
#include "app/util/twips.h"
#include <QString>
#include <gtest/gtest.h>

struct TwipsCase {
    const char* unit;
    float twips;
    float expected;
};
// Lets gtest name a failing case by its unit and twip count instead of dumping the struct's raw
// bytes.
void PrintTo(const TwipsCase& c, std::ostream* os) { *os << '"' << c.unit << "\" " << c.twips; }

class FromTwipsTest : public ::testing::TestWithParam<TwipsCase> {};

TEST_P(FromTwipsTest, ConvertsByUnitIgnoringCase)
{
    const auto& c = GetParam();
    // The tolerance absorbs float rounding: 56.7f twips in "MM" should come to 1 but is not exact.
    EXPECT_NEAR(Twips::toUnit(QString::fromLatin1(c.unit), c.twips), c.expected, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Units, FromTwipsTest,
                         ::testing::Values(TwipsCase{"mm", 567, 10}, TwipsCase{"Inch", 1440, 1},
                                           TwipsCase{"pt", 1440, 0}, TwipsCase{"TWIP", 123, 123},
                                           TwipsCase{"cm", 1134, 2}, TwipsCase{"MM", 56.7f, 1},
                                           TwipsCase{"", 100, 0}));
