#include "app/util/displayformat.h"
#include "testenv.h"
#include <gtest/gtest.h>

// The fixed month-first form is alike in every locale, and keeps four year
// digits where two would read back in another century (the test clock's
// 2026 reads two digits from 1946 to 2045).
TEST(DisplayFormat, TheFixedDayKeepsFourYearDigitsWhereTwoWouldReadInAnotherCentury)
{
    const struct {
        QDate date;
        const char* text;
    } cases[] = {
        {QDate(2026, 12, 9), "12/09/26"},   {QDate(1946, 1, 5), "01/05/46"}, {QDate(2045, 12, 31), "12/31/45"},
        {QDate(1945, 12, 31), "12/31/1945"}, {QDate(1940, 1, 5), "01/05/1940"}, {QDate(2046, 1, 1), "01/01/2046"},
        {QDate(2050, 12, 15), "12/15/2050"}, {QDate(), ""},
    };
    for (const char* locale : {"C", "en_US", "en_GB", "de_DE", "ja_JP"}) {
        LocaleScope scope(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.text);
            EXPECT_EQ(DisplayFormat::fixedDay(c.date).toStdString(), c.text);
            if (c.date.isValid()) {
                EXPECT_EQ(DisplayFormat::fixedMoment(QDateTime(c.date, QTime(9, 5, 7))).toStdString(),
                          std::string(c.text) + " 09:05:07");
                EXPECT_EQ(DisplayFormat::boxDate(c.date).toStdString(), c.text);
            }
        }
    }
}
