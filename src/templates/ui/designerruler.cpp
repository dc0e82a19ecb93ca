/*
 * Draws one strip of ruler numbers beside the designer's page and keeps it in step with the
 * canvas. The constructor sizes the strip from the canvas's twips-per-pixel scale. Each paint asks
 * TemplateDesign for the marks of the page length in the current unit. It then converts each mark
 * from twips to pixels, offset by the page origin so the numbers follow scrolling. setCentimetres
 * switches the unit and repaints; the designer window repaints both rulers when the canvas scrolls
 * or the design changes.
 */
#include "templates/ui/designerruler.h"
#include "app/util/colorvalue.h"
#include "templates/ui/templatecanvas.h"
#include <QApplication>
#include <QPainter>

DesignerRuler::DesignerRuler(Qt::Orientation orientation, const TemplateCanvas& canvas, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_canvas(canvas)
{
    const double perPixel = canvas.twipsPerPixel();
    if (orientation == Qt::Horizontal) {
        setObjectName(QStringLiteral("PicBarHor1"));
        setAccessibleName(QStringLiteral("Horizontal ruler"));
        // The thickness is fixed in twips and turned into pixels: the horizontal strip is 300
        // twips high and the vertical one is 336 twips wide, so both keep their size on the page
        // at any screen scale.
        setFixedHeight(qRound(300 / perPixel));
    } else {
        setObjectName(QStringLiteral("picBarVer1"));
        setAccessibleName(QStringLiteral("Vertical ruler"));
        setFixedWidth(qRound(336 / perPixel));
    }
    setMouseTracking(true);
}

void DesignerRuler::setCentimetres(bool cm)
{
    m_cm = cm;
    update();
}

int DesignerRuler::unit() const
{
    return m_cm ? TemplateDesign::Centimetre : TemplateDesign::Inch;
}

void DesignerRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ColorValue::systemColor(24));
    p.setPen(palette().color(QPalette::WindowText));
    const double perPixel = m_canvas.twipsPerPixel();
    const QPointF origin = m_canvas.pageOrigin();
    const TemplateDesign& design = m_canvas.design();
    const bool across = m_orientation == Qt::Horizontal;
    // The strip runs past the page, so numbers show beyond its edge.
    const int length = across ? design.pageWidth() + TemplateDesign::HorizontalRulerExtra
                              : design.pageHeight() + TemplateDesign::VerticalRulerExtra;
    const auto marks = TemplateDesign::rulerMarks(length, unit(), across ? QStringLiteral("|") : QStringLiteral("-"));
    const QFontMetrics fm(font());
    // Only the marks that fall on the strip are drawn: a page may be very long.
    const double extent = across ? width() : height();
    const double margin = fm.horizontalAdvance(QStringLiteral("0000")) + fm.height();
    for (const TemplateDesign::RulerMark& m : marks) {
        // A mark's pixel position is the page origin plus its twip offset, divided by the scale.
        // The margin of four digits plus a line height keeps numbers that straddle either end of
        // the strip from being cut off.
        const double at = ((across ? origin.x() : origin.y()) + m.at) / perPixel;
        if (at < -margin || at > extent + margin)
            continue;
        if (across)
            p.drawText(QPointF(at, 20 / perPixel + fm.ascent()), m.text);
        else
            p.drawText(QPointF(30 / perPixel, at + fm.ascent()), m.text);
    }
}

void DesignerRuler::mouseMoveEvent(QMouseEvent* event)
{
    // Over a ruler the pointer is the arrow again.
    unsetCursor();
    QWidget::mouseMoveEvent(event);
}
