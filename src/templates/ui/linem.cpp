/*
 * Draws a line element: the item's rectangle is widened to cover both ends, and paint draws one
 * cosmetic line between them.
 */
#include "templates/ui/linem.h"
#include "app/util/colorvalue.h"
#include "templates/ui/shapem.h"
#include <QPainter>
#include <algorithm>

LineM::LineM(QGraphicsItem* parent) : ControlItem(parent) {}

QRectF LineM::boundingRect() const
{
    // Normalized so a line running up or left still gives a box of positive size.
    return ControlItem::boundingRect().united(QRectF(QPointF(LX1, LY1), QPointF(LX2, LY2)).normalized());
}

void LineM::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!LineVisible)
        return;
    QPen pen(ColorValue::fromStored(BorderColor));
    pen.setStyle(ShapeM::penStyle(BorderStyle));
    pen.setCosmetic(true);
    pen.setWidth(std::max(1, BorderWidth));
    painter->setPen(pen);
    painter->drawLine(QPointF(LX1, LY1), QPointF(LX2, LY2));
}
