#include "app/util/dateform.h"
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
        {"en_US", "", "01/01/30", QDate(1930, 1, 1)},
        {"en_US", "", "13/12/2026", QDate()},
        {"de_DE", "", "09.12.26", QDate(2026, 12, 9)},
        {"de_DE", "", "9.12.2026", QDate(2026, 12, 9)},
        {"de_DE", "", "09/12/2026", QDate()},
        {"ja_JP", "", "2026/12/09", QDate(2026, 12, 9)},
        {"ja_JP", "", "2026/9/12", QDate(2026, 9, 12)},
        {"sv_SE", "", "2026-09-12", QDate(2026, 9, 12)},
        {"C", "", "12/09/26", QDate(2026, 12, 9)},
        {"C", "", "12/9/2026", QDate(2026, 12, 9)},
        {"C", "", "9 Dec 2026", QDate()},
        {"C", "", "13/09/26", QDate()},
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
        EXPECT_EQ(formOf(c.pattern).read(QString::fromLatin1(c.text)).value_or(QDate()), c.date);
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
        {"C", "", QDate(2026, 5, 1), "05/01/26"},
        {"C", "", QDate(1925, 12, 9), "12/09/1925"},
        {"en_US", "", QDate(2026, 12, 9), "12/9/26"},
        {"en_US", "", QDate(2035, 12, 15), "12/15/2035"},
        {"en_GB", "", QDate(2026, 12, 9), "09/12/2026"},
        {"de_DE", "", QDate(2026, 12, 9), "09.12.26"},
        {"de_DE", "", QDate(1925, 12, 9), "09.12.1925"},
        {"ja_JP", "", QDate(2026, 9, 12), "2026/09/12"},
        // Chakma digits do not read back.
        {"ccp_BD", "", QDate(2026, 12, 9), "2026-12-09"},
        {"de_DE", "MM/dd/yy", QDate(2026, 12, 9), "12/09/26"},
        {"de_DE", "MM/dd/yy", QDate(2031, 1, 5), "01/05/2031"},
        {"en_GB", "MM/dd/yyyy", QDate(2026, 12, 9), "12/09/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.pattern);
        LocaleScope locale(c.locale);
        const DateForm form = formOf(c.pattern);
        EXPECT_EQ(form.write(c.date), QString::fromLatin1(c.text));
        EXPECT_EQ(form.read(form.write(c.date)).value_or(QDate()), c.date);
    }
}
