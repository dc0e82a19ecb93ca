/*
 * Renders any page source into an image: the size comes from pageSize() at the zoom and dpi,
 * rounded up to whole dots and at least one each way, and the source's own drawPage paints on
 * white.
 */
#include "printing/pagesource.h"
#include <QPainter>
#include <cmath>

QImage PageSource::pageImage(int page, double zoom, double dpi) const
{
    const double dotsPerTwip = zoom * dpi / 1440.0;
    const QSizeF twips = pageSize();
    const QSize size(std::max(1, int(std::ceil(twips.width() * dotsPerTwip))),
                     std::max(1, int(std::ceil(twips.height() * dotsPerTwip))));
    QImage image(size, QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawPage(painter, page, zoom);
    return image;
}
