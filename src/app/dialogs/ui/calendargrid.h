#pragma once
#include <QWidget>

class CalendarLogic;

// The date picker's month grid: draws the logic's month and hands it the
// left clicks and arrow keys. Its layout is fixed in twips and drawn at the
// screen's twips per pixel.
class CalendarGrid : public QWidget {
    Q_OBJECT
public:
    CalendarGrid(CalendarLogic& logic, double twipsPerPixel, QWidget* parent = nullptr);

    int px(int twips) const;
    QRect cellRectPx(int cell) const;   // where a cell is drawn, in pixels

signals:
    void doubleClicked();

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
};
