#pragma once
#include <QGraphicsItem>
#include <functional>

// A line element of the template designer: a rectangle (twips) holding one
// line whose ends are given from its top-left corner. The defaults are those
// of the designer's hidden pattern line.
class LineM : public QGraphicsItem {
public:
    explicit LineM(QGraphicsItem* parent = nullptr);

    qint32 BorderColor = 0;
    int BorderStyle = 1;           // as a frame's border style
    int BorderWidth = 1;           // pixels
    int DrawMode = 13;
    bool LineVisible = true;
    double LX1 = 180, LY1 = 180, LX2 = 1512, LY2 = 180;

    // Takes a new size (twips); the line keeps its ends.
    void resize(double width, double height);
    double width() const { return m_width; }
    double height() const { return m_height; }
    std::function<void()> onResize;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    double m_width = 0;
    double m_height = 0;
};
