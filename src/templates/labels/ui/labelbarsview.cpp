/*
 * Shows the wizard's bars in a white widget: setBars moves them to the widget's own corner and
 * repaints, and paintEvent draws them through BarcodePainter, scaled from twips to pixels.
 */
#include "templates/labels/ui/labelbarsview.h"
#include "app/util/twips.h"
#include "printing/barcodepainter.h"
#include <QPainter>

LabelBarsView::LabelBarsView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pctBarCode"));
    setAccessibleName(QStringLiteral("Bar Code"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void LabelBarsView::setBars(const BarcodeItem& bars)
{
    m_bars = bars;
    // The widget's geometry places the bars, not the item's position.
    m_bars.Left = 0;
    m_bars.Top = 0;
    update();
}

void LabelBarsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double perTwip = 1.0 / Twips::perPixel(this);
    BarcodePainter(m_bars).draw(painter, QTransform(), perTwip, perTwip);
}
