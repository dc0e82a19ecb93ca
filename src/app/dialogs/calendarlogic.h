#pragma once
#include <QDate>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// What the date picker shows and does, without widgets: the current date and
// the confirmation flag, the month on show as a grid of 42 cells (Sunday
// first), the selected days, the mouse and arrow-key rules and the grid's
// geometry in twips.
class CalendarLogic {
public:
    // One day of the shown month as the grid draws it; colours are 24-bit
    // values with blue in the high byte.
    struct Day {
        QDate date;
        int selected = 0;
        quint32 backColor = 0xFFFFFF;
        quint32 foreColor = 0;
        quint32 rectColor = 0xFFFFFF;
        bool bold = false;
        void setSelected(int value);
    };
    enum class Arrow { Left, Right, Up, Down };

    static constexpr int Cells = 42;
    static constexpr int FirstYear = 1960;
    static constexpr int LastYear = 2040;

    explicit CalendarLogic(double twipsPerPixel = 15.0);

    // --- the picker window's protocol ---
    void setTekDate(const QDate& date);     // a null date gives today
    void setTekDate(const QString& text);   // a text that is no date gives today
    QDate TekDate() const { return m_current; }
    bool flag() const { return m_flag; }
    // A show starts: flag false, the current date's month on show with the
    // current date selected.
    void begin();
    // Enter or a double click: the first selected day becomes the date.
    void confirm();
    // Esc: nothing chosen. The date goes back to the one the show started
    // with, so no caller takes a date the user only browsed past; the grid
    // starts afresh at the next show.
    void escape();
    // The month or year box changed; the day is kept where the month has it.
    void chooseMonth(int month);
    void chooseYear(int year);
    // Years the year box offers for the current show.
    int firstYear() const { return m_firstYear; }
    int lastYear() const { return m_lastYear; }

    // --- the month grid ---
    int shownMonth() const { return m_month; }
    int shownYear() const { return m_year; }
    void setShown(int month, int year);
    void refreshMonthData();
    void selectDay(const QDate& date);
    void unSelectDay(const QDate& date);
    const QList<Day>& monthData() const { return m_days; }
    const QList<QDate>& selectedDays() const { return m_selected; }
    QDate anchor() const { return m_anchor; }
    int offset() const;              // cell of the 1st: Sunday 0 ... Saturday 6
    int dayAtCell(int cell) const;   // 0 for a blank cell
    // A left click on a cell; false when it is blank or outside the grid.
    bool click(int cell, bool shift, bool ctrl);
    // An arrow key on the grid; false when it changes nothing.
    bool arrow(Arrow key);
    // Page Down (+1) or Page Up (-1) on the grid: the same day of the next or
    // previous month, kept where the month has it as the month box keeps it,
    // across the year's end; false beyond the years the year box offers.
    bool page(int months);

    // --- geometry, in twips ---
    int cellWidth() const { return m_w; }
    int cellHeight() const { return m_h; }
    QRect cellRect(int cell) const;       // cells 0 to 41
    QRect dayNameRect(int column) const;  // the row of day initials above
    int cellAt(const QPoint& twips) const;   // -1 for no cell
    int gridBottom() const;               // lowest twip of the sixth row

    static QDate parseDate(const QString& text);

private:
    bool inShownMonth(const QDate& date) const;
    void takeFirstSelected();

    int m_w;
    int m_h;
    int m_month;
    int m_year;
    QList<Day> m_days;
    QList<QDate> m_selected;
    QDate m_anchor;
    QDate m_current;
    QDate m_started;
    bool m_flag = false;
    int m_firstYear = FirstYear;
    int m_lastYear = LastYear;
};
