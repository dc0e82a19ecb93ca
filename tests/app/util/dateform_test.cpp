#include "app/util/dateform.h"
#include "fakes.h"
#include "testenv.h"
#include <QLocale>
#include <gtest/gtest.h>

namespace {

DateForm formOf(const char* pattern)
{
    return *pattern ? DateForm(QString::fromLatin1(pattern)) : DateForm::localeShort();
}

}

// A box reads its own form, with one or two digits for day and month and
// two or four for the year, and ISO; a text in another form is no date,
// never a day with day and month swapped.
TEST(DateForm, ReadsOnlyItsOwnFormAndIso)
{
    const struct {
        const char* locale;
        const char* pattern;   // "": the locale's short form
        const char* text;
        QDate date;            // null: no date
    } cases[] = {
        {"en_GB", "", "09/12/2026", QDate(2026, 12, 9)},
        {"en_GB", "", "9/12/26", QDate(2026, 12, 9)},
        {"en_GB", "", "12/09/2026", QDate(2026, 9, 12)},
        {"en_GB", "", "12/13/2026", QDate()},
        {"en_GB", "", "2026-12-09", QDate(2026, 12, 9)},
        {"fr_FR", "", "01/12/2026", QDate(2026, 12, 1)},
        {"en_US", "", "12/9/26", QDate(2026, 12, 9)},
        {"en_US", "", "09/12/2026", QDate(2026, 9, 12)},
        {"en_US", "", "12/31/29", QDate(2029, 12, 31)},
        {"en_US", "", "01/01/30", QDate(2030, 1, 1)},
        {"en_US", "", "13/12/2026", QDate()},
        {"de_DE", "", "09.12.26", QDate(2026, 12, 9)},
        {"de_DE", "", "9.12.2026", QDate(2026, 12, 9)},
        {"de_DE", "", "09/12/2026", QDate()},
        {"ja_JP", "", "2026/12/09", QDate(2026, 12, 9)},
        // Arabic short forms put right-to-left marks between the numbers: a
        // day typed without them, in Latin or Arabic-Indic digits, reads as
        // the day written with them.
        {"ar_EG", "", "9/12/2026", QDate(2026, 12, 9)},
        {"ar_EG", "", "\u0669/\u0661\u0662/\u0662\u0660\u0662\u0666", QDate(2026, 12, 9)},
        {"ar_EG", "", "\u0669\u200f/\u0661\u0662\u200f/\u0662\u0660\u0662\u0666", QDate(2026, 12, 9)},
        {"ar_EG", "", "9\u200f/12\u200f/26", QDate(2026, 12, 9)},
        {"ar_EG", "", "12/9/2026", QDate(2026, 9, 12)},
        {"ar_EG", "", "\u200f2026-12-09", QDate(2026, 12, 9)},
        {"ar_EG", "", "12/13/2026", QDate()},
        {"ar_MA", "", "9/12/2026", QDate(2026, 12, 9)},
        {"ja_JP", "", "2026/9/12", QDate(2026, 9, 12)},
        {"sv_SE", "", "2026-09-12", QDate(2026, 9, 12)},
        // The C locale reads month first, as the C library writes its short form.
        {"C", "", "12/09/26", QDate(2026, 12, 9)},
        {"C", "", "12/9/2026", QDate(2026, 12, 9)},
        {"C", "", "01/01/2025", QDate(2025, 1, 1)},
        {"C", "", "06/30/2025", QDate(2025, 6, 30)},
        {"C", "", "31/12/2025", QDate()},
        {"C", "", "9 Dec 2026", QDate()},
        {"C", "", "13/09/26", QDate()},
        // 29 February of a year two digits write: 2000 has one, 2001 none.
        {"C", "", "02/29/00", QDate(2000, 2, 29)},
        {"C", "", "02/29/01", QDate()},
        {"en_GB", "", "29/02/00", QDate(2000, 2, 29)},
        {"de_DE", "", "29.02.00", QDate(2000, 2, 29)},
        {"de_DE", "", "29.02.02", QDate()},
        {"en_GB", "MM/dd/yyyy", "12/09/2026", QDate(2026, 12, 9)},
        {"en_GB", "MM/dd/yyyy", "31/12/2026", QDate()},
        {"fr_FR", "MM/dd/yy", "01/31/24", QDate(2024, 1, 31)},
        {"fr_FR", "MM/dd/yy", "1/5/2031", QDate(2031, 1, 5)},
        {"C", "MM/dd/yy", "02/30/24", QDate()},
        {"C", "MM/dd/yy", "12/9/6", QDate()},
        {"C", "MM/dd/yy", "abc", QDate()},
        {"C", "MM/dd/yy", " ", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.pattern + " " + c.text);
        LocaleScope locale(c.locale);
        EXPECT_EQ(formOf(c.pattern).read(QString::fromUtf8(c.text)).value_or(QDate()), c.date);
    }
}

// Each form writes a day so that it reads back as that day: four year
// digits where two would read in another century, ISO where the locale's
// own digits would not read.
TEST(DateForm, WritesWhatItReadsBack)
{
    const struct {
        const char* locale;
        const char* pattern;
        QDate date;
        const char* text;
    } cases[] = {
        {"C", "", QDate(2026, 12, 9), "12/09/26"},
        {"C", "", QDate(2050, 12, 9), "12/09/2050"},
        {"C", "", QDate(2026, 5, 1), "05/01/26"},
        {"C", "", QDate(1925, 12, 9), "12/09/1925"},
        {"en_US", "", QDate(2026, 12, 9), "12/9/26"},
        {"en_US", "", QDate(2035, 12, 15), "12/15/35"},
        {"en_US", "", QDate(2050, 12, 15), "12/15/2050"},
        {"en_GB", "", QDate(2026, 12, 9), "09/12/2026"},
        {"de_DE", "", QDate(2026, 12, 9), "09.12.26"},
        {"de_DE", "", QDate(1925, 12, 9), "09.12.1925"},
        {"ja_JP", "", QDate(2026, 9, 12), "2026/09/12"},
        {"ar_EG", "", QDate(2026, 12, 9), "\u0669\u200f/\u0661\u0662\u200f/\u0662\u0660\u0662\u0666"},
        // Chakma digits do not read back.
        {"ccp_BD", "", QDate(2026, 12, 9), "2026-12-09"},
        {"de_DE", "MM/dd/yy", QDate(2026, 12, 9), "12/09/26"},
        {"de_DE", "MM/dd/yy", QDate(2031, 1, 5), "01/05/31"},
        {"de_DE", "MM/dd/yy", QDate(1931, 1, 5), "01/05/1931"},
        {"en_GB", "MM/dd/yyyy", QDate(2026, 12, 9), "12/09/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.pattern);
        LocaleScope locale(c.locale);
        const DateForm form = formOf(c.pattern);
        EXPECT_EQ(form.write(c.date), QString::fromUtf8(c.text));
        EXPECT_EQ(form.read(form.write(c.date)).value_or(QDate()), c.date);
    }
}

// Two digits stand for the year of the hundred from 80 years before this
// year to 19 after it, which slides with the clock; every form reads them so
// and writes four digits for a year outside.
TEST(DateForm, TwoDigitYearsReadNearToday)
{
    const struct {
        int today;
        int twoDigits;
        int year;
    } cases[] = {
        {2026, 26, 2026}, {2026, 0, 2000}, {2026, 29, 2029}, {2026, 30, 2030}, {2026, 45, 2045},
        {2026, 46, 1946}, {2026, 49, 1949}, {2026, 99, 1999}, {2070, 89, 2089}, {2070, 90, 1990},
        {2070, 0, 2000},  {2081, 0, 2100},
    };
    const QDateTime before = fakeClock().fixedNow;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.today) + " " + std::to_string(c.twoDigits));
        fakeClock().fixedNow = QDateTime(QDate(c.today, 3, 15), QTime(10, 30));
        EXPECT_EQ(DateForm::fullYear(c.twoDigits), c.year);
        const QString yy = QStringLiteral("%1").arg(c.twoDigits, 2, 10, QLatin1Char('0'));
        for (const char* locale : {"C", "en_US", "de_DE"}) {
            LocaleScope scope(locale);
            const QDate day(c.year, 7, 4);
            EXPECT_EQ(DateForm::monthFirst().read(QStringLiteral("07/04/") + yy), day) << locale;
            EXPECT_EQ(DateForm::localeShort().read(DateForm::localeShort().write(day)), day) << locale;
            // A year a hundred on is outside the window: written whole, read back whole.
            const QDate later = day.addYears(100);
            EXPECT_TRUE(DateForm::localeShort().write(later).contains(QString::number(later.year()))) << locale;
            EXPECT_EQ(DateForm::localeShort().read(DateForm::localeShort().write(later)), later) << locale;
        }
    }
    fakeClock().fixedNow = before;
}
