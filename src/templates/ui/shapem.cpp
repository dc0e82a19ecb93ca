/*
 * Paints a frame element in its item rectangle: square and circle kinds are fitted to a centred
 * square, an opaque background is filled with the back colour first, then the outline is drawn
 * over it with the border style's pen and either the fill colour or no fill.
 */
#include "templates/ui/shapem.h"
#include "app/util/colorvalue.h"
#include <QPainter>
#include <algorithm>

ShapeM::ShapeM(QGraphicsItem* parent) : ControlItem(parent) {}

// Styles 1 and 6 and any unknown value give a solid pen.
Qt::PenStyle ShapeM::penStyle(int borderStyle)
{
    switch (borderStyle) {
    case 0: return Qt::NoPen;
    case 2: return Qt::DashLine;
    case 3: return Qt::DotLine;
    case 4: return Qt::DashDotLine;
    case 5: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

void ShapeM::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!ShapeVisible)
        return;
    QRectF r = boundingRect();
    // Squares and circles take the smaller side, centred.
    if (Shape == 1 || Shape == 3 || Shape == 5) {
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    QPen pen(ColorValue::fromStored(BorderColor));
    pen.setStyle(penStyle(BorderStyle));
    pen.setCosmetic(true);
    pen.setWidth(std::max(1, BorderWidth));
    // Rounded corners take a sixth of the shorter side: a 600 by 300 box gets a radius of 50.
    const double corner = std::min(r.width(), r.height()) / 6;
    const auto draw = [&](const QBrush& brush, const QPen& p) {
        painter->setBrush(brush);
        painter->setPen(p);
        if (Shape == 2 || Shape == 3)
            painter->drawEllipse(r);
        else if (Shape == 4 || Shape == 5)
            painter->drawRoundedRect(r, corner, corner);
        else
            painter->drawRect(r);
    };
    if (Backstyle == 1)
        draw(ColorValue::fromStored(BackColor), Qt::NoPen);
    draw(FillStyle == 0 ? QBrush(ColorValue::fromStored(FillColor)) : QBrush(Qt::NoBrush), pen);
}
