/*
 * Tests the value conversions with tables of cases: four fallback helpers that replace an empty or
 * Null value and otherwise give the input back with its type, a numeric test and two ways to read
 * a number, and ValText, which returns the leading number of a text as exact decimal text.
 * sameVariant compares type and nullness as well as value, so a helper that gives the right figure
 * with the wrong type fails. The locale fixture changes the default locale and puts the saved one
 * back in TearDown, so a failing expectation cannot leave a comma locale for later tests.
 */
#include "app/util/conversions.h"
#include "app/util/localeitems.h"
#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// An invalid QVariant with no type, unlike kNullText and kNullInt, which have a type but are null;
// the helpers treat them apart, since BlankToSpace gives a null string for this one but a blank
// for the other two.
const QVariant kEmpty;
const QVariant kNullText = QVariant(QMetaType(QMetaType::QString));
const QVariant kNullInt = QVariant(QMetaType(QMetaType::Int));
// Twenty-three digits, more than a double holds exactly: as text it must pass through every helper
// unchanged, and as a number it reads as the nearest double.
const QString kLongDigits = QStringLiteral("12345678901234567890123");

// Same type and same value: a text "5" is not the number 5.
::testing::AssertionResult sameVariant(const QVariant& actual, const QVariant& expected)
{
    // The type is checked before equality so that a text and a number with the same figure never
    // count as the same; nullness is compared too, because a null string and an empty string
    // compare equal as values.
    if (actual.typeId() == expected.typeId() && actual == expected && actual.isNull() == expected.isNull())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "got " << actual.typeName() << " \"" << actual.toString().toStdString() << "\", want "
        << expected.typeName() << " \"" << expected.toString().toStdString() << '"';
}

// One input and what each helper should give for it. A plain 0 or 5 here becomes an int QVariant,
// so the number rows also check that the type survives.
struct PassCase {
    const char* name;
    QVariant in;
    QVariant blankToSpace;
    QVariant blankToZero;
    QVariant nullToEmpty;
    QVariant nullToZero;
};
// Prints the case name in place of the struct when gtest reports a parameter.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

const QString sp = QStringLiteral(" ");
const QString zero = QStringLiteral("0");
// A null QString, which sameVariant tells apart from the empty QString("") used in other rows.
const QString none;

// The Null helpers act only on null or invalid values, so an empty text passes them unchanged. The
// Blank helpers also replace empty and whitespace-only text ("", two blanks, a tab and a blank),
// but not text with letters in it, even with a trailing blank.
const PassCase kPassCases[] = {
    {"Empty", kEmpty, none, zero, none, 0},
    {"Null text", kNullText, sp, zero, none, 0},
    {"Null number", kNullInt, sp, zero, none, 0},
    {"empty text", QString(""), sp, zero, QString(""), QString("")},
    {"two blanks", QString("  "), sp, zero, QString("  "), QString("  ")},
    {"tab and blank", QString("\t "), sp, zero, QString("\t "), QString("\t ")},
    {"text with a trailing blank", QString("ab "), QString("ab "), QString("ab "), QString("ab "), QString("ab ")},
    {"number 5", 5, 5, 5, 5, 5},
    {"number 0", 0, 0, 0, 0, 0},
    {"double", 12.5, 12.5, 12.5, 12.5, 12.5},
    {"long digits as text", kLongDigits, kLongDigits, kLongDigits, kLongDigits, kLongDigits},
    {"date", QDate(2026, 3, 15), QDate(2026, 3, 15), QDate(2026, 3, 15), QDate(2026, 3, 15), QDate(2026, 3, 15)},
};

}

class PassThroughTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(PassThroughTest, GiveFallbackOrTheValueUnchanged)
{
    const PassCase& c = GetParam();
    EXPECT_TRUE(sameVariant(BlankToSpace(c.in), c.blankToSpace)) << "BlankToSpace";
    EXPECT_TRUE(sameVariant(BlankToZero(c.in), c.blankToZero)) << "BlankToZero";
    EXPECT_TRUE(sameVariant(NullToEmpty(c.in), c.nullToEmpty)) << "NullToEmpty";
    EXPECT_TRUE(sameVariant(NullToZero(c.in), c.nullToZero)) << "NullToZero";
}

INSTANTIATE_TEST_SUITE_P(Values, PassThroughTest, ::testing::ValuesIn(kPassCases));

namespace {

struct NumberCase {
    const char* name;
    QVariant in;
    bool numeric;
    double valOrZero;
    double toDouble;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

// Text that is no number, including "inf" and "nan", and a date all give 0 from both readers
// rather than an error.
const NumberCase kNumberCases[] = {
    {"Null", kNullText, false, 0, 0},
    {"Empty", kEmpty, false, 0, 0},
    {"blank", QString("   "), false, 0, 0},
    {"letters", QString("abc"), false, 0, 0},
    {"digits then letters", QString("12abc"), false, 0, 0},
    {"point decimal", QString("12.5"), true, 12.5, 12.5},
    {"blanks around", QString("  -3.25 "), true, -3.25, -3.25},
    {"exponent", QString("1.5e3"), true, 1500, 1500},
    {"grouped thousands: reading stops at the comma", QString("1,234.5"), true, 1, 1234.5},
    {"infinity is no number", QString("inf"), false, 0, 0},
    {"nan is no number", QString("nan"), false, 0, 0},
    {"number", 7, true, 7, 7},
    {"double", -0.5, true, -0.5, -0.5},
    {"date", QDate(2026, 1, 2), false, 0, 0},
    {"long digits", kLongDigits, true, 12345678901234567890123.0, 12345678901234567890123.0},
};

}

class NumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, NumericTestAndConversions)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(IsNumeric(c.in), c.numeric);
    EXPECT_DOUBLE_EQ(ValOrZero(c.in), c.valOrZero);
    EXPECT_DOUBLE_EQ(ToDouble(c.in), c.toDouble);
}

INSTANTIATE_TEST_SUITE_P(Values, NumberTest, ::testing::ValuesIn(kNumberCases));

// Blanks inside the number are skipped ("  1 2 3" gives 123), and reading stops at the first
// character that cannot continue it: a second point, a letter or a comma. 'd' marks an exponent as
// 'e' does, a bare "1e" keeps the 1, and the last case comes back digit for digit, which a double
// could not carry.
TEST(ValText, ReadsTheLeadingNumberExactly)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  1 2 3", "123"},   {"0099", "99"},      {"1.50", "1.5"},     {"-0.0", "0"},
        {"1.2.3", "1.2"},     {"1e3", "1000"},     {"1.5e-3", "0.0015"}, {"1d2", "100"},
        {"12abc", "12"},      {"abc", "0"},        {"", "0"},           {"1e", "1"},
        {"-.5", "-0.5"},      {"+7", "7"},         {"1,234", "1"},
        {"123456789012345678901234567890.125", "123456789012345678901234567890.125"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValText(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// Exponents past the range of a double still expand into plain digits: "1e309" gives a 1 and 309
// zeros, and "-2.5E-309" gives "-0." with 308 zeros and then 25.
TEST(ValText, FarExponentsStillGivePlainDecimalText)
{
    for (int e : {309, 401, 500, 5000}) {
        SCOPED_TRACE(e);
        EXPECT_EQ(ValText(QStringLiteral("1e%1").arg(e)), QStringLiteral("1") + QString(e, u'0'));
        EXPECT_EQ(ValText(QStringLiteral("-2.5E-%1").arg(e)),
                  QStringLiteral("-0.") + QString(e - 1, u'0') + QStringLiteral("25"));
    }
    // Only the length is checked here: 100001 characters, a 1 and 100000 zeros, for an exponent
    // far larger.
    EXPECT_EQ(ValText(QStringLiteral("1e99999999999")).size(), 100001);
}

// The locale changes how a text converts, but a point-decimal text reads the
// same everywhere; restored after each test.
class LocaleTest : public ::testing::Test {
protected:
    // m_saved is built from the default locale when the fixture is made, before the test changes
    // it, so TearDown restores that one.
    void TearDown() override { QLocale::setDefault(m_saved); }
    QLocale m_saved;
};

TEST_F(LocaleTest, CommaLocaleKeepsPointReadingAndConvertsItsOwnForm)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(ValOrZero(QString("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(ToDouble(QString("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(ToDouble(QString("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(ValOrZero(QString("12,5")), 12);   // the point is the decimal sign here
    EXPECT_EQ(LocaleItems::GetMoneyDecimalSeparator(), ",");
    EXPECT_EQ(LocaleItems::GetLocaleString(LocaleItems::LOCALE_STHOUSAND), ".");

    // After the switch the separator follows the new locale, and an item number that is not known
    // gives an empty string.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(LocaleItems::GetMoneyDecimalSeparator(), ".");
    EXPECT_EQ(LocaleItems::GetLocaleString(9999), "");
}
