#pragma once
#include "templates/ui/controlitem.h"

// A frame element of the template designer: a shape that fills the item's
// rectangle (twips), drawn from the control settings a frame keeps. The
// defaults are those of the designer's hidden pattern frame.
class ShapeM : public ControlItem {
public:
    explicit ShapeM(QGraphicsItem* parent = nullptr);

    int Shape = 0;                 // 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square
    qint32 BorderColor = 0;
    qint32 BackColor = 16777215;
    int Backstyle = 1;             // 0 transparent, 1 opaque
    int BorderStyle = 1;           // 0 none, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid
    int BorderWidth = 1;           // pixels
    int DrawMode = 13;
    qint32 FillColor = 16761024;
    int FillStyle = 0;             // 0 solid, 1 transparent
    bool ShapeVisible = true;
    // The inner line; kept for the control's settings, never drawn by the designer.
    qint32 LBorderColor = 0;
    int LBorderStyle = 1;
    int LBorderWidth = 1;
    int LDrawMode = 13;
    double LX1 = 0, LY1 = 0, LX2 = 100, LY2 = 100;
    bool LineVisible = false;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The pen of a classic border style; no pen for style 0.
    static Qt::PenStyle penStyle(int borderStyle);
};
