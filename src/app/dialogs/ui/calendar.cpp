/*
 * Builds the date picker window in twips, keeps its month box, year box and grid in step with a
 * CalendarLogic, and offers static helpers that open a picker under a date box. Choices in the
 * boxes go into the logic and redraw the grid. Paging in the grid goes back into the boxes through
 * showMonthInBoxes, and m_syncing stops those index changes made in code from feeding the logic
 * again. Show it through showModal, which starts the logic and fills the year box first.
 */
#include "app/dialogs/ui/calendar.h"
#include "app/core/appcontext.h"
#include "app/dialogs/ui/calendargrid.h"
#include "app/util/dateform.h"
#include "app/util/colorvalue.h"
#include "app/util/twips.h"
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QSignalBlocker>

Calendar::Calendar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_tpp(Twips::perPixel(this)), m_logic(m_tpp)
{
    setWindowTitle(QStringLiteral("                  Calendar"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorValue::toQColor(0x808000));
    setPalette(pal);
    setAutoFillBackground(true);

    auto px = [this](int twips) { return Twips::toPixels(twips, m_tpp); };
    cboMonth = new QComboBox(this);
    cboMonth->setObjectName(QStringLiteral("cboMonth"));
    // The picker shows no caption: each box is named by what it chooses.
    cboMonth->setAccessibleName(QStringLiteral("Month"));
    cboMonth->setGeometry(px(60), px(60), px(1545), px(315));
    const QLocale locale;
    for (int m = 1; m <= 12; ++m)
        cboMonth->addItem(locale.monthName(m, QLocale::LongFormat));
    cboYear = new QComboBox(this);
    cboYear->setObjectName(QStringLiteral("cboYear"));
    cboYear->setAccessibleName(QStringLiteral("Year"));
    cboYear->setGeometry(px(1740), px(60), px(1095), px(315));

    // The grid picture is made tall enough for the sixth row of days.
    const int gridHeight = qMax(2055, m_logic.gridBottom() + 60);
    picCalendar = new CalendarGrid(m_logic, m_tpp, this);
    picCalendar->setObjectName(QStringLiteral("picCalendar"));
    picCalendar->setAccessibleName(QStringLiteral("Day"));
    picCalendar->setGeometry(px(60), px(480), px(2775), px(gridHeight));
    // Width is 60 + 2775 + 60 = 2895 twips. With a grid of 2055 twips the height is 480 + 2055 +
    // 60 = 2595.
    setFixedSize(px(60 + 2775 + 60), px(480 + gridHeight + 60));
    setTabOrder(cboMonth, cboYear);
    setTabOrder(cboYear, picCalendar);

    connect(cboMonth, &QComboBox::currentIndexChanged, this, &Calendar::monthChosen);
    connect(cboYear, &QComboBox::currentIndexChanged, this, &Calendar::yearChosen);
    connect(picCalendar, &CalendarGrid::doubleClicked, this, &Calendar::confirm);
    connect(picCalendar, &CalendarGrid::paged, this, &Calendar::showMonthInBoxes);
}

int Calendar::showModal()
{
    // The logic starts first because syncBoxes reads its year range and date.
    m_logic.begin();
    syncBoxes();
    picCalendar->refresh();
    picCalendar->setFocus();
    return modalRunner().run(*this);
}

void Calendar::setDayForm(const DayForm& form)
{
    picCalendar->setDayForm(form);
}

QDate Calendar::pickBelow(QWidget* box, const QDate& start, const DayForm& form)
{
    Calendar picker(box->window());
    picker.setDayForm(form);
    picker.setTekDate(start);
    // Screen coordinates of the box, whatever frames it sits in.
    const QPoint below = box->mapToGlobal(QPoint(0, box->height()));
    // For a picker 300 pixels wide under a box whose left edge is at x 500, the picker's left edge
    // lands at 400.
    picker.move(below.x() - picker.width() / 3, below.y());
    picker.showModal();
    return picker.TekDate();
}

void Calendar::pickInto(QLineEdit* box, const DateForm& form)
{
    const QDate start = form.read(box->text()).value_or(appClock().today());
    const auto write = [form](const QDate& date) { return form.write(date); };
    // The same lambda writes the box and forms the day the screen reader hears in the grid.
    box->setText(write(pickBelow(box, start, write)));
}

void Calendar::syncBoxes()
{
    // clear() and the first addItem both change the index, and the flag keeps those changes from
    // choosing a year in the logic.
    m_syncing = true;
    cboYear->clear();
    for (int y = m_logic.firstYear(); y <= m_logic.lastYear(); ++y)
        cboYear->addItem(QString::number(y));
    m_syncing = false;
    showMonthInBoxes();
}

void Calendar::showMonthInBoxes()
{
    m_syncing = true;
    const QDate d = m_logic.TekDate();
    // The year index counts from firstYear: with firstYear 1990, a date in 2024 selects index 34.
    cboYear->setCurrentIndex(d.year() - m_logic.firstYear());
    cboMonth->setCurrentIndex(d.month() - 1);
    m_syncing = false;
}

void Calendar::monthChosen(int index)
{
    // index is -1 while the box is being emptied.
    if (m_syncing || index < 0)
        return;
    m_logic.chooseMonth(index + 1);
    picCalendar->refresh();
}

void Calendar::yearChosen(int index)
{
    if (m_syncing || index < 0)
        return;
    m_logic.chooseYear(m_logic.firstYear() + index);
    picCalendar->refresh();
}

void Calendar::confirm()
{
    m_logic.confirm();
    accept();
}

void Calendar::reject()
{
    // The logic learns of Esc before the dialog closes, so TekDate() and flag() already give the
    // Esc outcome when showModal returns.
    m_logic.escape();
    QDialog::reject();
}

void Calendar::keyPressEvent(QKeyEvent* event)
{
    // Enter is handled here rather than by QDialog, so it confirms the shown date. The grid passes
    // Enter on to the window by ignoring it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}
