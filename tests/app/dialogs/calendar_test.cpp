/*
 * Drives the Calendar date picker through the fake modal seam and checks what it reports. Each
 * test builds a Calendar and gives it a start date. It queues a fakeModal() handler before calling
 * showModal(). The handler shows the dialog and replays scripted key and mouse Steps on the grid,
 * the month box, the year box or the window. The test then checks flag(), TekDate() and the
 * selected days. A click Step names a day of the month on show; perform() turns it into a grid
 * cell through logic().offset(), then into a pixel point through cellRectPx().
 */
#include "app/dialogs/ui/calendar.h"
#include "app/dialogs/ui/calendargrid.h"
#include "fakes.h"
#include "testenv.h"
#include <QAccessible>
#include <QLocale>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

// Readable dates in failure messages.
void PrintTo(const QDate& d, std::ostream* os)
{
    *os << d.toString(Qt::ISODate).toStdString();
}

namespace {

// Where a key Step is sent; click Steps ignore this and always go to the grid.
enum class On { Grid, Month, Year, Window };

// One scripted input; the helper functions below fill it by position, so their argument order must
// follow the field order.
struct Step {
    // Key steps use only target and key; Click and DoubleClick use day or cell.
    enum Kind { Key, Click, DoubleClick } kind;
    On target = On::Grid;
    Qt::Key key = Qt::Key_unknown;
    int day = 0;     // the day clicked, in the month on show
    // When cell is 0 or more it wins over day, which reaches cells outside the month such as
    // blanks; -1 means the day is used.
    int cell = -1;   // or a cell by number
    // Only single clicks use mods and button; a double click always goes with the left button and
    // no modifiers.
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    Qt::MouseButton button = Qt::LeftButton;
};

// The day stays 0 and the cell stays -1, which do not matter because key steps never reach the
// cell calculation.
Step key(On target, Qt::Key k) { return {Step::Key, target, k}; }
Step click(int day, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
{
    // Positional initialisation, so this must list the fields in the order Step declares them.
    return {Step::Click, On::Grid, Qt::Key_unknown, day, -1, mods, b};
}
// Clicks a cell by number with no modifiers, for example cell 41, the last of the 6 by 7 grid.
Step clickCell(int cell) { return {Step::Click, On::Grid, Qt::Key_unknown, 0, cell}; }
Step dclick(int day) { return {Step::DoubleClick, On::Grid, Qt::Key_unknown, day}; }
// Enter and Esc both go to the grid, which has the focus when the picker opens.
const Step enter = key(On::Grid, Qt::Key_Return);
const Step esc = key(On::Grid, Qt::Key_Escape);

// Sends one Step to the live dialog; the widgets are found by object name, so the tests depend on
// those names.
void perform(Calendar& cal, const Step& s)
{
    auto* grid = cal.findChild<CalendarGrid*>(QStringLiteral("picCalendar"));
    QWidget* target = grid;
    if (s.target == On::Month)
        target = cal.findChild<QComboBox*>(QStringLiteral("cboMonth"));
    else if (s.target == On::Year)
        target = cal.findChild<QComboBox*>(QStringLiteral("cboYear"));
    else if (s.target == On::Window)
        target = &cal;
    // Key steps return here, before any cell is worked out.
    if (s.kind == Step::Key) {
        QTest::keyClick(target, s.key);
        return;
    }
    // logic().offset() is taken from the month shown now, so a day clicked after a month or page
    // change lands in the new month; in March 2026 the offset is 0, so click(9) hits cell 8.
    const int cell = s.cell >= 0 ? s.cell : cal.logic().offset() + s.day - 1;
    // Clicking the centre of the cell keeps the point clear of the gaps between cells.
    const QPoint at = grid->cellRectPx(cell).center();
    if (s.kind == Step::Click)
        QTest::mouseClick(grid, s.button, s.mods, at);
    else {
        // What a double click delivers: a press, then the double click.
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, at);
        // The first click selects the day; the double click then confirms it and closes the
        // picker.
        QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, at);
    }
}

// Shows the picker through the modal seam and plays the steps on it.
void play(Calendar& cal, const std::vector<Step>& steps)
{
    // The handler keeps cal by reference and copies the steps. It must be queued before
    // showModal() so the seam has it when the dialog opens.
    fakeModal().handlers.push_back([&cal, steps](QDialog& d) {
        EXPECT_EQ(&d, &cal);
        d.show();
        for (const Step& s : steps)
            perform(cal, s);
        // Every step list must close the dialog, by Enter, Esc or a double click; otherwise this
        // fails.
        EXPECT_FALSE(d.isVisible()) << "the picker is still open";
        // The dialog's own result becomes what the seam returns from the modal run.
        return d.result();
    });
    // The whole script runs inside this call; when it returns, the dialog has closed.
    cal.showModal();
}

// Keeps the order selectedDays() gives, which matters: a shift-click backward lists 20 down to 10.
QList<int> selectedDayNumbers(const Calendar& cal)
{
    QList<int> days;
    for (const QDate& d : cal.logic().selectedDays())
        days << d.day();
    return days;
}

// One case: a start text, the steps, and the expected flag, date and selection.
struct PickCase {
    const char* name;
    QString start;
    std::vector<Step> steps;
    // True when the picker was confirmed; the Esc cases expect false.
    bool flag;
    QDate date;
    // When no selection is given, the case does not check the selection.
    std::optional<QList<int>> selected = std::nullopt;
};

}  // namespace

// Today is 15 March 2026 (a Sunday) on the fake clock.
TEST(CalendarPicker, KeysAndClicksPickTheRightDate)
{
    // The expected selection when nothing is left selected, as after a ctrl-click on the only
    // selected day.
    const QList<int> none;
    // The comments in the table group the cases by the control they exercise.
    const PickCase cases[] = {
        // Month and year boxes: the day is kept where the month has it.
        {"January 31 to February, leap year", "2024-01-31", {key(On::Month, Qt::Key_Down), key(On::Month, Qt::Key_Return)}, true, QDate(2024, 2, 29), QList<int>{29}},
        {"January 31 to February, common year", "2023-01-31", {key(On::Month, Qt::Key_Down), enter}, true, QDate(2023, 2, 28)},
        {"February 29 to a common year", "2024-02-29", {key(On::Year, Qt::Key_Up), key(On::Year, Qt::Key_Return)}, true, QDate(2023, 2, 28)},
        // Stepping through common years leaves the 28th.
        {"February 29 through common years", "2024-02-29", {key(On::Year, Qt::Key_Down), key(On::Year, Qt::Key_Down), key(On::Year, Qt::Key_Down), key(On::Year, Qt::Key_Down), enter}, true, QDate(2028, 2, 28)},
        {"February 28 to a leap year keeps the 28th", "2023-02-28", {key(On::Year, Qt::Key_Down), enter}, true, QDate(2024, 2, 28)},
        {"March 31 to April", "2024-03-31", {key(On::Month, Qt::Key_Down), enter}, true, QDate(2024, 4, 30)},
        {"December 31 to the next year", "2023-12-31", {key(On::Year, Qt::Key_Down), enter}, true, QDate(2024, 12, 31)},
        {"December to January stays in the year", "2024-12-15", {key(On::Month, Qt::Key_Home), enter}, true, QDate(2024, 1, 15)},
        {"enter on the window", "2024-05-02", {key(On::Window, Qt::Key_Enter)}, true, QDate(2024, 5, 2)},
        // Arrow keys stay inside the month.
        {"right on the last day of the year", "2024-12-31", {key(On::Grid, Qt::Key_Right), enter}, true, QDate(2024, 12, 31), QList<int>{31}},
        {"down in the last week", "2024-12-28", {key(On::Grid, Qt::Key_Down), enter}, true, QDate(2024, 12, 28)},
        {"up in the first week", "2025-01-05", {key(On::Grid, Qt::Key_Up), enter}, true, QDate(2025, 1, 5)},
        {"right to February 29", "2024-02-28", {key(On::Grid, Qt::Key_Right), enter}, true, QDate(2024, 2, 29)},
        {"right from February 29", "2024-02-29", {key(On::Grid, Qt::Key_Right), enter}, true, QDate(2024, 2, 29)},
        {"left, down, up", "2024-12-05", {key(On::Grid, Qt::Key_Left), key(On::Grid, Qt::Key_Down), key(On::Grid, Qt::Key_Down), key(On::Grid, Qt::Key_Up), enter}, true, QDate(2024, 12, 11), QList<int>{11}},
        // Clicks with Shift and Ctrl.
        {"plain click", "2026-03-15", {click(9), enter}, true, QDate(2026, 3, 9), QList<int>{9}},
        {"shift-click before any click starts at the 1st", "2026-03-15", {click(5, Qt::ShiftModifier), enter}, true, QDate(2026, 3, 1), QList<int>{1, 2, 3, 4, 5}},
        {"shift-click back from the 20th to the 10th", "2026-03-15", {click(20), click(10, Qt::ShiftModifier), enter}, true, QDate(2026, 3, 20), QList<int>{20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10}},
        {"shift-click forward", "2026-03-15", {click(10), click(13, Qt::ShiftModifier), enter}, true, QDate(2026, 3, 10), QList<int>{10, 11, 12, 13}},
        {"shift-click after a month change walks from the 1st", "2026-03-15", {click(20), key(On::Month, Qt::Key_Down), click(3, Qt::ShiftModifier), enter}, true, QDate(2026, 4, 1), QList<int>{1, 2, 3}},
        {"ctrl-click adds a day", "2026-03-15", {click(18, Qt::ControlModifier), enter}, true, QDate(2026, 3, 15), QList<int>{15, 18}},
        {"ctrl-click on the only selected day", "2026-03-15", {click(15, Qt::ControlModifier), enter}, true, QDate(2026, 3, 15), none},
        {"ctrl-click off and on", "2026-03-15", {click(15, Qt::ControlModifier), click(18, Qt::ControlModifier), enter}, true, QDate(2026, 3, 18), QList<int>{18}},
        {"shift-click with nothing selected", "2026-03-15", {click(15, Qt::ControlModifier), click(20, Qt::ShiftModifier), enter}, true, QDate(2026, 3, 20), QList<int>{20}},
        {"shift and ctrl only move the anchor", "2026-03-15", {click(20, Qt::ShiftModifier | Qt::ControlModifier), click(22, Qt::ShiftModifier), enter}, true, QDate(2026, 3, 20), QList<int>{20, 21, 22}},
        {"right button does nothing", "2026-03-15", {click(20, Qt::NoModifier, Qt::RightButton), enter}, true, QDate(2026, 3, 15), QList<int>{15}},
        {"blank cell does nothing", "2026-03-15", {clickCell(41), enter}, true, QDate(2026, 3, 15), QList<int>{15}},
        {"arrow from the first selected day", "2026-03-15", {click(10), click(12, Qt::ControlModifier), key(On::Grid, Qt::Key_Right), enter}, true, QDate(2026, 3, 11), QList<int>{11}},
        {"double click confirms", "2026-03-15", {dclick(22)}, true, QDate(2026, 3, 22), QList<int>{22}},
        // Page Down and Page Up: the same day of the next or previous month.
        {"page down keeps the day", "2026-03-15", {key(On::Grid, Qt::Key_PageDown), enter}, true, QDate(2026, 4, 15), QList<int>{15}},
        {"page down from January 31", "2024-01-31", {key(On::Grid, Qt::Key_PageDown), enter}, true, QDate(2024, 2, 29)},
        {"page down over the year's end", "2024-12-15", {key(On::Grid, Qt::Key_PageDown), enter}, true, QDate(2025, 1, 15)},
        {"page up over the year's start", "2025-01-31", {key(On::Grid, Qt::Key_PageUp), enter}, true, QDate(2024, 12, 31)},
        {"page up then a click", "2026-03-15", {key(On::Grid, Qt::Key_PageUp), click(3), enter}, true, QDate(2026, 2, 3), QList<int>{3}},
        {"page down past the last year does nothing", "2040-12-10", {key(On::Grid, Qt::Key_PageDown), enter}, true, QDate(2040, 12, 10)},
        {"page up before the first year does nothing", "1960-01-10", {key(On::Grid, Qt::Key_PageUp), enter}, true, QDate(1960, 1, 10)},
        {"esc after paging", "2026-03-15", {key(On::Grid, Qt::Key_PageDown), esc}, false, QDate(2026, 3, 15)},
        // Esc chooses nothing: the start date comes back.
        {"esc after browsing", "2026-03-15", {key(On::Month, Qt::Key_Down), key(On::Month, Qt::Key_Down), click(9), esc}, false, QDate(2026, 3, 15)},
        {"esc in the year box", "2026-03-15", {key(On::Year, Qt::Key_Down), key(On::Year, Qt::Key_Escape)}, false, QDate(2026, 3, 15)},
        {"esc in the month box", "2024-02-29", {key(On::Month, Qt::Key_Down), key(On::Month, Qt::Key_Escape)}, false, QDate(2024, 2, 29)},
        // Start texts.
        {"empty text is today", "", {enter}, true, QDate(2026, 3, 15)},
        {"text that is no date is today", "next Tuesday", {enter}, true, QDate(2026, 3, 15)},
        {"impossible date is today", "2023-02-29", {enter}, true, QDate(2026, 3, 15)},
        {"year before the year box", "1955-06-10", {key(On::Year, Qt::Key_Down), enter}, true, QDate(1956, 6, 10)},
        {"year after the year box", "2051-06-10", {key(On::Year, Qt::Key_Up), enter}, true, QDate(2050, 6, 10)},
    };
    // Each case gets a fresh Calendar, so no anchor or selection carries over from the case
    // before.
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        Calendar cal;
        // The start is given as text; an empty text, a text that is not a date, or an impossible
        // date makes the picker start at today.
        cal.setTekDate(c.start);
        play(cal, c.steps);
        EXPECT_EQ(cal.flag(), c.flag);
        EXPECT_EQ(cal.TekDate(), c.date);
        if (c.selected) {
            // Compares the day numbers in order, so a shift-click range must come out in the order
            // it was walked.
            EXPECT_EQ(selectedDayNumbers(cal), *c.selected);
        }
    }
    // The seam records each modal it ran; the count shows that each case opened the picker exactly
    // once.
    EXPECT_EQ(fakeModal().ran.size(), qsizetype(std::size(cases)));
    EXPECT_TRUE(fakeModal().ran.contains("Calendar"));
}

// One Calendar is shown three times, so anything that outlives a show shows up here.
TEST(CalendarPicker, SharedWindowReportsOnlyItsLatestShow)
{
    Calendar cal;
    // This overload takes a QDate instead of text.
    cal.setTekDate(QDate(2024, 7, 4));
    play(cal, {click(12), enter});
    EXPECT_TRUE(cal.flag());
    EXPECT_EQ(cal.TekDate(), QDate(2024, 7, 12));

    // Shown again without a new start date: it starts at the date it gave.
    play(cal, {key(On::Year, Qt::Key_Down), click(3), esc});
    // Esc leaves TekDate at the 12th, the date the previous show confirmed, and not at the day
    // browsed to in 2025.
    EXPECT_FALSE(cal.flag());
    EXPECT_EQ(cal.TekDate(), QDate(2024, 7, 12));

    // After an Esc the anchor is gone: a shift-click walks from the 1st.
    play(cal, {click(4, Qt::ShiftModifier), enter});
    // Shift-click with no anchor selects the 1st through the 4th, and TekDate is the 1st.
    EXPECT_TRUE(cal.flag());
    EXPECT_EQ(cal.TekDate(), QDate(2024, 7, 1));
}

// Before any start date is set, TekDate is invalid and the picker opens on today.
TEST(CalendarPicker, NewWindowWithoutStartDateShowsToday)
{
    Calendar cal;
    EXPECT_FALSE(cal.TekDate().isValid());
    play(cal, {enter});
    EXPECT_EQ(cal.TekDate(), QDate(2026, 3, 15));
}

TEST(CalendarPicker, WindowHoldsTheWholeSixthRow)
{
    Calendar cal;
    // The title is expected to be exactly 18 spaces followed by "Calendar".
    EXPECT_EQ(cal.windowTitle(), QString(18, QLatin1Char(' ')) + "Calendar");
    auto* grid = cal.findChild<CalendarGrid*>(QStringLiteral("picCalendar"));
    ASSERT_NE(grid, nullptr);
    // Cell 41 is the last cell of the sixth row; its bottom edge must fall inside the grid.
    EXPECT_LT(grid->cellRectPx(41).bottom(), grid->height());
    EXPECT_LE(grid->geometry().bottom(), cal.height());
    // Cell 6 ends the first row; its right edge bounds the grid's width.
    EXPECT_LE(grid->cellRectPx(6).right(), grid->width());
}

// Unless the caller gives its box's form, a screen reader hears the day in
// the locale's short form, the order the person reads days in.
TEST(CalendarPicker, ThePickerSaysTheDayInTheLocalesShortFormUnlessTold)
{
    // The expected day text for each locale; a caller-supplied format would override it.
    const struct {
        const char* locale;
        const char* day;
    } cases[] = {
        {"C", "03/15/26"},          {"en_US", "3/15/26"},       {"en_GB", "15/03/2026"},
        {"de_DE", "15.03.26"},      {"ja_JP", "2026/03/15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        LocaleScope locale(c.locale);
        Calendar cal;
        cal.setTekDate(QDate(2026, 3, 15));
        QString heard;
        // Reads the accessible value of whatever has the focus when the picker opens, then rejects
        // so no date is chosen.
        fakeModal().handlers.push_back([&](QDialog& d) {
            d.show();
            if (QAccessibleInterface* day = QAccessible::queryAccessibleInterface(d.focusWidget()))
                heard = day->text(QAccessible::Value);
            return int(QDialog::Rejected);
        });
        cal.showModal();
        // Compares std::string so a failure prints both texts.
        EXPECT_EQ(heard.toStdString(), c.day);
    }
}

// A screen reader reads the grid, where the focus lands, by its name and the
// day it holds as the date boxes show it, after every move by keys, clicks
// and the month and year boxes; Page Down's month shows in the boxes. (That
// each move is told is read on the bus by the AtSpiWalk test: Qt passes on
// no event while no screen reader listens.)
TEST(CalendarPicker, ScreenReaderReadsTheDay)
{
    // Every move in the list below is made inside one show, so each expected text follows from the
    // one before it.
    Calendar cal;
    cal.setTekDate(QDate(2026, 3, 15));
    auto* grid = cal.findChild<CalendarGrid*>(QStringLiteral("picCalendar"));
    auto* month = cal.findChild<QComboBox*>(QStringLiteral("cboMonth"));
    auto* year = cal.findChild<QComboBox*>(QStringLiteral("cboYear"));
    // Fails the test here instead of dereferencing a missing widget further down.
    ASSERT_TRUE(grid && month && year);
    fakeModal().handlers.push_back([&](QDialog& d) {
        d.show();
        // The grid must hold the focus when the picker opens; that is the widget a screen reader
        // announces.
        EXPECT_EQ(d.focusWidget(), grid);
        QAccessibleInterface* day = QAccessible::queryAccessibleInterface(grid);
        EXPECT_TRUE(day && day->textInterface());
        // Rejects early when there is no interface, so reads() is never called through a null
        // pointer.
        if (!day || !day->textInterface())
            return int(QDialog::Rejected);
        EXPECT_EQ(day->text(QAccessible::Name), QStringLiteral("Day"));
        EXPECT_EQ(day->role(), QAccessible::SpinBox);
        // Reads the whole text, from position 0 to characterCount().
        auto reads = [&] { return day->textInterface()->text(0, day->textInterface()->characterCount()); };
        // The same month-first short form as the C row of the locale test.
        EXPECT_EQ(reads(), QStringLiteral("03/15/26"));
        EXPECT_EQ(day->text(QAccessible::Value), QStringLiteral("03/15/26"));

        // Moves: right gives the 16th, up goes back a week to the 9th, a click gives the 20th,
        // Page Down gives 20 April, the month box gives May, the year box's Up goes to 2025, and
        // Page Up returns to April.
        const struct {
            const char* what;
            Step step;
            QString text;
        } moves[] = {
            {"right", key(On::Grid, Qt::Key_Right), QStringLiteral("03/16/26")},
            {"up", key(On::Grid, Qt::Key_Up), QStringLiteral("03/09/26")},
            {"click", click(20), QStringLiteral("03/20/26")},
            {"page down", key(On::Grid, Qt::Key_PageDown), QStringLiteral("04/20/26")},
            {"month box", key(On::Month, Qt::Key_Down), QStringLiteral("05/20/26")},
            {"year box", key(On::Year, Qt::Key_Up), QStringLiteral("05/20/25")},
            {"page up", key(On::Grid, Qt::Key_PageUp), QStringLiteral("04/20/25")},
        };
        for (const auto& m : moves) {
            SCOPED_TRACE(m.what);
            perform(cal, m.step);
            EXPECT_EQ(reads().toStdString(), m.text.toStdString());
        }
        // After Page Up, both boxes show April 2025 as well as the grid.
        EXPECT_EQ(month->currentText(), QLocale().monthName(4, QLocale::LongFormat));
        EXPECT_EQ(year->currentText(), QStringLiteral("2025"));
        // With no day selected the grid still holds the day Enter takes.
        perform(cal, click(20, Qt::ControlModifier));
        EXPECT_EQ(reads().toStdString(), "04/20/25");
        // Enter confirms 20 April 2025, the day the grid still holds.
        perform(cal, enter);
        return d.result();
    });
    cal.showModal();
    EXPECT_TRUE(cal.flag());
    EXPECT_EQ(cal.TekDate(), QDate(2025, 4, 20));
}
