#pragma once
#include "app/dialogs/ui/toldtext.h"
#include <QWidget>
#include <functional>

class CalendarLogic;

// The date picker's month grid: draws the logic's month and hands it the
// left clicks, arrow keys and Page Up / Page Down. Its layout is fixed in
// twips and drawn at the screen's twips per pixel. A screen reader reads the
// day it holds (CalendarGridAccessible) and hears every new one.
class CalendarGrid : public QWidget {
    Q_OBJECT
public:
    CalendarGrid(CalendarLogic& logic, double twipsPerPixel, QWidget* parent = nullptr);

    int px(int twips) const;
    QRect cellRectPx(int cell) const;   // where a cell is drawn, in pixels
    // How the day reads: in the form of the box the picker writes; unless
    // set, in the locale's short form, the order the person reads days in.
    using DayForm = std::function<QString(const QDate&)>;
    void setDayForm(DayForm form) { m_form = std::move(form); }
    // The day the grid holds, in that form.
    QString dayText() const;
    // Draws the logic's month again and tells the accessibility bus a new day.
    void refresh();

signals:
    void doubleClicked();
    // Page Up or Page Down showed another month.
    void paged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect toPx(const QRect& twips) const;
    void drawCell(QPainter& p, const QRect& twips, const QString& text, quint32 fore,
                  quint32 back, bool bold, quint32 frame) const;

    CalendarLogic& m_logic;
    double m_tpp;
    DayForm m_form;
    ToldText m_told;   // the day the bus last heard
};
