/*
 * Holds the state of the date picker: the shown month, its days, the selected dates and the start
 * date that escape() returns to. It also maps grid cells to days and pixels. Every change of month
 * clears the selection through refreshMonthData, so callers select again after it. Mouse, arrow
 * and page moves keep m_current on the first selected date. begin() must run before the picker is
 * shown.
 */
#include "app/dialogs/calendarlogic.h"
#include "app/util/dateform.h"
#include "app/core/appcontext.h"
#include <QtMath>

namespace {
constexpr int kLeft = 150;      // left margin
constexpr int kGap = 60;        // between cells, both ways
constexpr int kTopExtra = 360;  // the grid starts one cell height plus this down
constexpr int kDayNameTop = 300;
}

// Only 0 and 1 change the colours. Any other value sets just the flag. Selecting keeps the text
// colour.
void CalendarLogic::Day::setSelected(int value)
{
    selected = value;
    if (value == 1) {
        backColor = 0xFFFF00;   // cyan
        rectColor = 0xFF0000;   // blue
    } else if (value == 0) {
        backColor = 0xFFFFFF;
        foreColor = 0;
        rectColor = 0xFFFFFF;
    }
}

// Cells are 20 by 15 pixels measured in twips. At 15 twips per pixel, m_w is 300 and m_h is 225.
CalendarLogic::CalendarLogic(double twipsPerPixel)
    : m_w(qRound(20 * twipsPerPixel)), m_h(qRound(15 * twipsPerPixel))
{
    const QDate today = appClock().today();
    m_month = today.month();
    m_year = today.year();
    refreshMonthData();
}

QDate CalendarLogic::parseDate(const QString& text)
{
    // Only the form the editors' date boxes write (and ISO): a locale's own
    // form would read their month-first days with day and month swapped.
    return DateForm::monthFirst().read(text).value_or(QDate());
}

void CalendarLogic::setTekDate(const QDate& date)
{
    // An invalid date, such as an unreadable text, falls back to today.
    m_current = date.isValid() ? date : appClock().today();
}

void CalendarLogic::setTekDate(const QString& text)
{
    setTekDate(parseDate(text));
}

void CalendarLogic::begin()
{
    m_flag = false;
    if (!m_current.isValid())
        m_current = appClock().today();
    // The date escape() brings back.
    m_started = m_current;
    // A date outside the usual years still opens: the year box grows to it.
    m_firstYear = qMin(FirstYear, m_current.year());
    m_lastYear = qMax(LastYear, m_current.year());
    setShown(m_current.month(), m_current.year());
    selectDay(m_current);
}

void CalendarLogic::takeFirstSelected()
{
    // m_selected keeps the order of selection, so this is the first date picked, not the earliest
    // one.
    if (!m_selected.isEmpty())
        m_current = m_selected.first();
}

void CalendarLogic::confirm()
{
    takeFirstSelected();
    m_flag = true;
}

void CalendarLogic::escape()
{
    m_flag = false;
    if (m_started.isValid())
        m_current = m_started;
    m_anchor = QDate();
    refreshMonthData();
}

void CalendarLogic::chooseMonth(int month)
{
    const int year = m_current.year();
    // The day is clamped to the new month, for example the 31st moving to April becomes the 30th.
    const int day = qMin(m_current.day(), QDate(year, month, 1).daysInMonth());
    setShown(month, m_year);
    m_current = QDate(year, month, day);
    selectDay(m_current);
}

void CalendarLogic::chooseYear(int year)
{
    const int month = m_current.month();
    const int day = qMin(m_current.day(), QDate(year, month, 1).daysInMonth());
    setShown(m_month, year);
    m_current = QDate(year, month, day);
    selectDay(m_current);
}

void CalendarLogic::setShown(int month, int year)
{
    m_month = month;
    m_year = year;
    refreshMonthData();
}

void CalendarLogic::refreshMonthData()
{
    // Clears the selection too. Every caller that keeps a day selects it again afterwards.
    m_days.clear();
    m_selected.clear();
    const QDate first(m_year, m_month, 1);
    for (int d = 0; d < first.daysInMonth(); ++d)
        m_days.append(Day{first.addDays(d)});
}

bool CalendarLogic::inShownMonth(const QDate& date) const
{
    return date.isValid() && date.year() == m_year && date.month() == m_month;
}

void CalendarLogic::selectDay(const QDate& date)
{
    if (!inShownMonth(date))
        return;
    // Days are stored from the 1st, so the day number minus one indexes them.
    m_days[date.day() - 1].setSelected(1);
    if (!m_selected.contains(date))
        m_selected.append(date);
}

void CalendarLogic::unSelectDay(const QDate& date)
{
    if (!inShownMonth(date))
        return;
    m_days[date.day() - 1].setSelected(0);
    m_selected.removeAll(date);
}

int CalendarLogic::offset() const
{
    // dayOfWeek gives 1 (Monday) to 7 (Sunday). Taking it mod 7 makes Sunday column 0.
    return QDate(m_year, m_month, 1).dayOfWeek() % 7;
}

int CalendarLogic::dayAtCell(int cell) const
{
    // For a month starting on Wednesday, the offset is 3, so cell 3 is day 1 and cells 0 to 2 give
    // 0.
    const int day = cell - offset() + 1;
    return day >= 1 && day <= m_days.size() ? day : 0;
}

bool CalendarLogic::click(int cell, bool shift, bool ctrl)
{
    const int day = dayAtCell(cell);
    if (day == 0)
        return false;
    const QDate clicked(m_year, m_month, day);
    if (!shift && !ctrl) {
        refreshMonthData();
        selectDay(clicked);
    } else if (shift && !ctrl) {
        if (m_selected.isEmpty()) {
            selectDay(clicked);
        } else {
            refreshMonthData();
            // Walk from the anchor to the clicked day; days outside the month
            // select nothing, so the walk starts at the month's edge. No
            // anchor yet counts as far in the past.
            const QDate first(m_year, m_month, 1);
            const QDate before = first.addDays(-1);
            const QDate after = first.addDays(m_days.size());
            // With the anchor on the 10th and a click on the 5th, the walk selects the 10th down
            // to the 5th. m_current then becomes the 10th.
            QDate d = !m_anchor.isValid() || m_anchor < before ? before
                : m_anchor > after                             ? after
                                                               : m_anchor;
            const int step = d <= clicked ? 1 : -1;
            for (;; d = d.addDays(step)) {
                selectDay(d);
                if (d == clicked)
                    break;
            }
        }
    } else if (ctrl && !shift) {
        if (m_selected.contains(clicked))
            unSelectDay(clicked);
        else
            selectDay(clicked);
    }
    m_anchor = clicked;
    takeFirstSelected();
    return true;
}

bool CalendarLogic::arrow(Arrow key)
{
    if (m_selected.isEmpty())
        return false;
    static constexpr int steps[] = {-1, 1, -7, 7};
    // Moves from the first selected date by the key's entry in steps. A move out of the shown
    // month is refused rather than paging.
    const QDate moved = m_selected.first().addDays(steps[int(key)]);
    if (!inShownMonth(moved))
        return false;
    refreshMonthData();
    selectDay(moved);
    takeFirstSelected();
    return true;
}

bool CalendarLogic::page(int months)
{
    const QDate first = QDate(m_year, m_month, 1).addMonths(months);
    // Paging stops at the year range begin() set.
    if (first.year() < m_firstYear || first.year() > m_lastYear)
        return false;
    const int day = qMin(m_current.day(), first.daysInMonth());
    setShown(first.month(), first.year());
    m_current = QDate(first.year(), first.month(), day);
    selectDay(m_current);
    return true;
}

QRect CalendarLogic::cellRect(int cell) const
{
    // At m_w 300 and m_h 225, cell 8 (column 1, row 1) starts at x 510, y 870.
    return QRect(kLeft + (cell % 7) * (m_w + kGap), (m_h + kTopExtra) + (cell / 7) * (m_h + kGap),
                 m_w, m_h);
}

QRect CalendarLogic::dayNameRect(int column) const
{
    return QRect(kLeft + column * (m_w + kGap), kDayNameTop, m_w, m_h);
}

int CalendarLogic::cellAt(const QPoint& p) const
{
    const int top = m_h + kTopExtra;
    if (p.x() < kLeft || p.y() < top)
        return -1;
    // Integer division counts the gap after a cell as part of that cell. Points right of or below
    // the grid give -1.
    const int col = (p.x() - kLeft) / (m_w + kGap);
    const int row = (p.y() - top) / (m_h + kGap);
    if (col >= 7 || row >= 6)
        return -1;
    return col + 7 * row;
}

int CalendarLogic::gridBottom() const
{
    // The bottom edge of the grid's last cell.
    return cellRect(Cells - 1).bottom();
}
