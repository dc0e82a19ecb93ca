#pragma once
#include <QGraphicsItem>
#include <functional>

// What the designer's frame and line controls share: a rectangle in twips
// from its band's corner that tells its container when it is resized.
class ControlItem : public QGraphicsItem {
public:
    explicit ControlItem(QGraphicsItem* parent = nullptr) : QGraphicsItem(parent) {}

    // Takes a new size (twips), lets the control follow, then tells the container.
    void resize(double width, double height);
    double width() const { return m_width; }
    double height() const { return m_height; }
    std::function<void()> onResize;

    QRectF boundingRect() const override { return QRectF(0, 0, m_width, m_height); }

protected:
    virtual void resized() {}

private:
    double m_width = 0;
    double m_height = 0;
};
