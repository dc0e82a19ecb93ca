#pragma once
#include <QWidget>

class TemplateCanvas;

// One of the template designer's two rulers: numbers at every inch (or
// centimetre) from the page's edge, half marks between them, moving with the
// page as it scrolls.
class DesignerRuler : public QWidget {
    Q_OBJECT
public:
    DesignerRuler(Qt::Orientation orientation, const TemplateCanvas& canvas, QWidget* parent = nullptr);

    void setCentimetres(bool cm);
    bool centimetres() const { return m_cm; }
    // The unit in twips: 567 for centimetres, else 1440.
    int unit() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Qt::Orientation m_orientation;
    const TemplateCanvas& m_canvas;
    bool m_cm = false;
};
