#include "app/util/amountformatter.h"
#include "app/util/displayformat.h"
#include "lists/listformatter.h"
#include <QLocale>
#include <QRandomGenerator>
#include <gtest/gtest.h>

// Money rounds half away from zero as the decimal figure the user reads,
// whatever binary value stands for it.
TEST(AmountFormatterTest, RoundsTheDecimalFigureHalfAwayFromZero)
{
    struct Case {
        double value;
        int places;
        double rounded;
    };
    const Case cases[] = {
        {45.435, 2, 45.44},  {-45.435, 2, -45.44}, {25.435, 2, 25.44},  {1.005, 2, 1.01},
        {2.675, 2, 2.68},    {0.125, 2, 0.13},     {45.4349, 2, 45.43}, {-0.004, 2, 0.0},
        {1234567.125, 2, 1234567.13}, {2.5, 0, 3.0}, {-2.5, 0, -3.0},   {0.12345, 4, 0.1235},
        {7.0, -1, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(AmountFormatter::round(c.value, c.places), c.rounded);
    }
    EXPECT_FALSE(std::signbit(AmountFormatter::round(-0.004, 2)));
}

// One formatter: the lists, the editors' boxes and the layouts give the same
// text for every figure, and a figure that rounds to nothing shows no minus.
TEST(AmountFormatterTest, EveryPlaceShowsTheSameText)
{
    struct Case {
        double value;
        const char* format;
        const char* shown;
    };
    const Case cases[] = {
        {45.435, "###,##0.00", "45.44"},  {25.435, "###,##0.00", "25.44"}, {-0.001, "###,##0.00", "0.00"},
        {-122.925, "#0.00", "-122.93"},   {1234.5, "###,##0.00", "1,234.50"}, {1.2345, "#0.####", "1.2345"},
        {2.5, "#0.####", "2.5"},          {0.5, "#.##", ".5"},             {1234567.0, "###,##0", "1,234,567"},
    };
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(AmountFormatter::text(c.value, QString::fromLatin1(c.format), en), QString::fromLatin1(c.shown));
        EXPECT_EQ(ListFormatter::number(c.value, QString::fromLatin1(c.format), en), QString::fromLatin1(c.shown));
    }
    // Random figures at four places: the editors' format and the lists' agree,
    // and Total - Paid shows as the Balance beside them.
    QRandomGenerator random(37);
    const QString f = QStringLiteral("###,##0.00");
    const QLocale before;
    QLocale::setDefault(en);
    for (int i = 0; i < 2000; ++i) {
        const double total = AmountFormatter::round(random.bounded(100000) / 100.0 + random.bounded(100) / 10000.0, 2);
        const double paid = AmountFormatter::round(random.bounded(100000) / 100.0, 2);
        const double balance = total - paid;
        EXPECT_EQ(DisplayFormat::apply(balance, f), ListFormatter::number(balance, f, en));
        EXPECT_DOUBLE_EQ(AmountFormatter::round(AmountFormatter::round(total, 2) - AmountFormatter::round(paid, 2), 2),
                         AmountFormatter::round(balance, 2));
    }
    QLocale::setDefault(before);
}
