#pragma once
#include "app/dialogs/calendarlogic.h"
#include "app/dialogs/ui/calendargrid.h"
#include <QDialog>

class DateForm;
class QComboBox;
class QLineEdit;

// The date picker window. The caller sets TekDate, places the window (move),
// calls showModal() and then reads flag() and TekDate(): flag() is true only
// when the user confirmed a date at that show (Enter or a double click on the
// grid). After Esc flag() is false and TekDate() is the date the show started
// with. A window can be shown again; each show reports only its own choice.
class Calendar : public QDialog {
    Q_OBJECT
public:
    explicit Calendar(QWidget* parent = nullptr);

    void setTekDate(const QString& text) { m_logic.setTekDate(text); }
    void setTekDate(const QDate& date) { m_logic.setTekDate(date); }
    QDate TekDate() const { return m_logic.TekDate(); }
    bool flag() const { return m_logic.flag(); }

    // The form a screen reader hears the day in: the form of the box it is
    // picked for (the locale's short form unless set).
    using DayForm = CalendarGrid::DayForm;
    void setDayForm(const DayForm& form);

    // Shows the window modally through the modal runner.
    int showModal();
    // The picker of a date box: starts at `start`, opens below the box (its
    // left a third of the picker's width before the box's) and gives the
    // date it shows when it closes, also after Esc.
    static QDate pickBelow(QWidget* box, const QDate& start, const DayForm& form);
    // The same for a box written in `form`: starts at the date the box
    // holds in that form (today when it holds none) and writes the date the
    // picker shows when it closes, so the picker reads the day as the box
    // will show it.
    static void pickInto(QLineEdit* box, const DateForm& form);
    const CalendarLogic& logic() const { return m_logic; }

    void reject() override;   // Esc and the close button

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void confirm();
    void syncBoxes();
    void showMonthInBoxes();
    void monthChosen(int index);
    void yearChosen(int index);

    double m_tpp;
    CalendarLogic m_logic;
    QComboBox* cboMonth;
    QComboBox* cboYear;
    CalendarGrid* picCalendar;
    bool m_syncing = false;
};
