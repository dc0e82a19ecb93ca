#pragma once
#include "templates/ui/controlitem.h"

// A line element of the template designer: a rectangle (twips) holding one
// line whose ends are given from its top-left corner. The defaults are those
// of the designer's hidden pattern line.
class LineM : public ControlItem {
public:
    explicit LineM(QGraphicsItem* parent = nullptr);

    qint32 BorderColor = 0;
    int BorderStyle = 1;           // as a frame's border style
    int BorderWidth = 1;           // pixels
    int DrawMode = 13;
    bool LineVisible = true;
    double LX1 = 180, LY1 = 180, LX2 = 1512, LY2 = 180;

    // The line may reach past the rectangle: it keeps its ends on a resize.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};
