#include "app/dialogs/calendarlogic.h"
#include "testenv.h"
#include <QDate>
#include <gtest/gtest.h>

// Readable dates in failure messages.
static void PrintTo(const QDate& d, std::ostream* os)
{
    *os << d.toString(Qt::ISODate).toStdString();
}

TEST(CalendarLogic, MonthLayoutInTheGrid)
{
    struct Case { int year, month; int offset; int lastCell; };
    const Case cases[] = {
        {2024, 6, 6, 35},    // 1st on a Saturday: cell 6; 30 days
        {2024, 3, 5, 35},    // 31 days from a Friday reach the sixth row
        {2026, 3, 0, 30},    // from a Sunday
        {2026, 2, 0, 27},    // 28 days from a Sunday: four rows exactly
        {2024, 2, 4, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
        CalendarLogic logic;
        logic.setShown(c.month, c.year);
        EXPECT_EQ(logic.offset(), c.offset);
        EXPECT_EQ(logic.dayAtCell(c.offset), 1);
        EXPECT_EQ(logic.dayAtCell(c.offset - 1), 0);
        EXPECT_EQ(logic.dayAtCell(c.lastCell), QDate(c.year, c.month, 1).daysInMonth());
        EXPECT_EQ(logic.dayAtCell(c.lastCell + 1), 0);
    }
}

TEST(CalendarLogic, PointsHitCellsAndGapsBelongLeftAndAbove)
{
    CalendarLogic logic(15.0);   // cells 300 x 225 twips, grid from 150, 585
    EXPECT_EQ(logic.cellWidth(), 300);
    EXPECT_EQ(logic.cellHeight(), 225);
    struct Case { int x, y; int cell; };
    const Case cases[] = {
        {150, 585, 0},
        {449, 809, 0},      // bottom-right corner of cell 0
        {500, 600, 0},      // in the gap right of cell 0
        {160, 860, 0},      // in the gap below cell 0
        {510, 600, 1},
        {150 + 6 * 360 + 10, 585 + 5 * 285 + 10, 41},
        {149, 600, -1},
        {200, 584, -1},
        {150 + 7 * 360, 600, -1},     // right of the seventh column
        {200, 585 + 6 * 285, -1},     // below the sixth row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(logic.cellAt(QPoint(c.x, c.y)), c.cell);
    }
    EXPECT_EQ(logic.cellRect(8), QRect(150 + 360, 585 + 285, 300, 225));
}

TEST(CalendarLogic, SelectedDaysAreDrawnCyanInBlue)
{
    CalendarLogic logic;
    logic.setShown(3, 2026);
    logic.selectDay(QDate(2026, 3, 4));
    logic.selectDay(QDate(2026, 4, 4));   // other month: ignored
    const CalendarLogic::Day& d = logic.monthData().at(3);
    EXPECT_EQ(d.backColor, 0xFFFF00u);
    EXPECT_EQ(d.rectColor, 0xFF0000u);
    EXPECT_EQ(logic.selectedDays(), QList<QDate>{QDate(2026, 3, 4)});
    logic.unSelectDay(QDate(2026, 3, 4));
    EXPECT_EQ(logic.monthData().at(3).backColor, 0xFFFFFFu);
    EXPECT_TRUE(logic.selectedDays().isEmpty());
}

TEST(CalendarLogic, DateTextsOfTheDateBoxes)
{
    struct Case { QString text; QDate date; };
    const Case cases[] = {
        {"2024-02-29", QDate(2024, 2, 29)},
        {"12/31/2024", QDate(2024, 12, 31)},
        {"12/31/24", QDate(2024, 12, 31)},
        {"12/31/45", QDate(2045, 12, 31)},
        {"12/31/46", QDate(1946, 12, 31)},
        {"  3/5/2029 ", QDate(2029, 3, 5)},
        {"13/31/2024", QDate()},
        {"", QDate()},
        {"hello", QDate()},
    };
    // The editors write month first in every locale, so a day-first or a
    // year-first locale reads their days the same way.
    for (const char* locale : {"C", "en_GB", "fr_FR", "ja_JP"}) {
        const LocaleScope scope(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.text.toStdString());
            EXPECT_EQ(CalendarLogic::parseDate(c.text), c.date);
        }
        EXPECT_EQ(CalendarLogic::parseDate("09/12/2026"), QDate(2026, 9, 12)) << locale;
    }
}
