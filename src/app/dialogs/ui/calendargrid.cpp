/*
 * Paints the month held by a CalendarLogic and turns mouse and key input into calls on it. All
 * layout comes from the logic in twips: px and toPx divide by twips per pixel to draw, and a
 * click's pixel position is multiplied back into twips before cellAt. Each call that changes the
 * logic's day ends in refresh, which repaints and hands the day text formed by m_form to m_told
 * for the screen reader.
 */
#include "app/dialogs/ui/calendargrid.h"
#include "app/dialogs/calendarlogic.h"
#include "app/dialogs/ui/calendargridaccessible.h"
#include "app/util/colorvalue.h"
#include "app/util/displayformat.h"
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

CalendarGrid::CalendarGrid(CalendarLogic& logic, double twipsPerPixel, QWidget* parent)
    : QWidget(parent), m_logic(logic), m_tpp(twipsPerPixel), m_form(&DisplayFormat::localeDay)
{
    // StrongFocus lets both Tab and a click give the grid the arrow and page keys.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole widget itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    CalendarGridAccessible::install();
}

QString CalendarGrid::dayText() const
{
    return m_form(m_logic.TekDate());
}

void CalendarGrid::refresh()
{
    update();
    m_told.tell(this, dayText());
}

int CalendarGrid::px(int twips) const
{
    // At 15 twips per pixel, 240 twips round to 16 pixels.
    return qRound(twips / m_tpp);
}

QRect CalendarGrid::toPx(const QRect& t) const
{
    // Each of the four values is rounded on its own, so neighbouring cells can differ by a pixel
    // in size.
    return QRect(px(t.x()), px(t.y()), px(t.width()), px(t.height()));
}

QRect CalendarGrid::cellRectPx(int cell) const
{
    return toPx(m_logic.cellRect(cell));
}

void CalendarGrid::drawCell(QPainter& p, const QRect& twips, const QString& text, quint32 fore,
                            quint32 back, bool bold, quint32 frame) const
{
    const QRect r = toPx(twips);
    p.fillRect(r, Qt::white);
    // A white border px(30) wide stays around the cell's own back color.
    const int inset = px(30);
    p.fillRect(r.adjusted(inset, inset, -inset, -inset), ColorValue::toQColor(back));
    p.setPen(ColorValue::toQColor(frame));
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen, drawRect covers one pixel past the rectangle's width and height, so
    // shrinking by one keeps the frame inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (text.isEmpty())
        return;
    QFont f = font();
    f.setBold(bold);
    p.setFont(f);
    p.setPen(ColorValue::toQColor(fore));
    const QFontMetrics fm(f);
    // Centering example: in a cell 40 pixels wide, text 12 pixels wide starts 14 pixels in.
    const int left = r.x() + (r.width() - fm.horizontalAdvance(text)) / 2;
    const int top = r.y() + (r.height() - fm.height()) / 2;
    p.drawText(left, top + fm.ascent(), text);
}

void CalendarGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);

    // Title band with a raised edge and the month and year.
    const int band = px(240);
    const int w = width();
    p.fillRect(QRect(0, 0, w, band + 1), palette().color(QPalette::Button));
    p.setPen(Qt::black);
    p.drawRect(QRect(-1, -1, w - 5 + 1, band + 2));
    p.setPen(Qt::white);
    // White top and left edges against grey bottom and right edges give the band its raised look.
    p.drawLine(0, 0, w - 5, 0);
    p.drawLine(0, 0, 0, band + 1);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(0, band, w - 6, band);
    p.drawLine(w - 6, 1, w - 6, band + 1);
    const QString title = QLocale().monthName(m_logic.shownMonth(), QLocale::ShortFormat)
        + QLatin1Char(' ') + QString::number(m_logic.shownYear());
    QFont f = font();
    f.setBold(false);
    p.setFont(f);
    p.setPen(Qt::black);
    const QFontMetrics fm(f);
    p.drawText((w - fm.horizontalAdvance(title)) / 2, (band - fm.height()) / 2 + fm.ascent(), title);

    // Day initials under a rule.
    const int ruleY = px(300 + m_logic.cellHeight()) + 1;
    p.drawLine(px(150), ruleY, px(150 + 7 * m_logic.cellWidth() + 360), ruleY);
    // The initials are fixed and start on Sunday, whatever the locale.
    static const char* const initials[] = {"S", "M", "T", "W", "T", "F", "S"};
    for (int c = 0; c < 7; ++c)
        drawCell(p, m_logic.dayNameRect(c), QString::fromLatin1(initials[c]), 0, 0xFFFFFF, true,
                 0xFFFFFF);

    for (int cell = 0; cell < CalendarLogic::Cells; ++cell) {
        const int day = m_logic.dayAtCell(cell);
        // Day 0 marks a cell outside the month, and such a cell is drawn blank.
        if (day == 0) {
            drawCell(p, m_logic.cellRect(cell), {}, 0, 0xFFFFFF, false, 0xFFFFFF);
            continue;
        }
        // Days are 1-based, so day 1 reads monthData()[0].
        const CalendarLogic::Day& d = m_logic.monthData().at(day - 1);
        drawCell(p, m_logic.cellRect(cell), QString::number(day), d.foreColor, d.backColor, d.bold,
                 d.rectColor);
    }
}

void CalendarGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // Pixels become twips by multiplying: (20, 40) at 15 twips per pixel is (300, 600).
    const int cell = m_logic.cellAt(QPoint(qRound(pos.x() * m_tpp), qRound(pos.y() * m_tpp)));
    // A negative cell means the point lies outside every cell.
    if (cell < 0)
        return;
    const Qt::KeyboardModifiers mods = event->modifiers();
    // click reports whether anything changed, and only then is the grid repainted and the day
    // told.
    if (m_logic.click(cell, mods.testFlag(Qt::ShiftModifier), mods.testFlag(Qt::ControlModifier)))
        refresh();
}

void CalendarGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void CalendarGrid::keyPressEvent(QKeyEvent* event)
{
    CalendarLogic::Arrow key;
    switch (event->key()) {
    case Qt::Key_Left: key = CalendarLogic::Arrow::Left; break;
    case Qt::Key_Right: key = CalendarLogic::Arrow::Right; break;
    case Qt::Key_Up: key = CalendarLogic::Arrow::Up; break;
    case Qt::Key_Down: key = CalendarLogic::Arrow::Down; break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Page Down moves one month forward, Page Up one month back.
        if (m_logic.page(event->key() == Qt::Key_PageDown ? 1 : -1)) {
            // paged is emitted first, so the window puts the new month into its boxes before the
            // day is told.
            emit paged();
            refresh();
        }
        return;
    default:
        event->ignore();   // Enter and Esc go on to the window
        return;
    }
    // An arrow that changes nothing leaves both the grid and the bus untouched.
    if (m_logic.arrow(key))
        refresh();
}
