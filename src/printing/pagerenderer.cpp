/*
 * Turns display-list items into QPainter calls. Every drawing builds a Mapping from the painter's
 * transform and device resolution, then scales the painter so item coordinates in twips land on
 * device dots. drawPage walks one page's four item kinds, drawOne sets up the same way for a
 * single item, and pageImage wraps drawPage around a fresh image. The last font made is kept in
 * mutable members, so const drawing can reuse it.
 */
#include "printing/pagerenderer.h"
#include "app/util/colorvalue.h"
#include "printing/barcodepainter.h"
#include "printing/textmeasurer.h"
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// Screen pixels are 1/96 inch; pen widths of the list are given in them.
constexpr double kScreenDpi = 96.0;
constexpr double kTwipsPerInch = 1440.0;
constexpr double kPi = 3.141592;
}

PageRenderer::PageRenderer(const DisplayList& list) : m_list(list)
{
    // Each renderer installs the measurer's font substitutes when constructed, before any text
    // item is drawn.
    TextMeasurer::installFontSubstitutes();
}

QColor PageRenderer::rgbColor(int32_t value)
{
    return ColorValue::fromStored(value);
}

PageRenderer::Mapping PageRenderer::mapping(const QPainter& painter) const
{
    Mapping m;
    m.base = painter.worldTransform();
    const QPaintDevice* device = painter.device();
    // A painter without a device is treated as a 96 dpi screen.
    const double dpiX = device ? device->logicalDpiX() : kScreenDpi;
    const double dpiY = device ? device->logicalDpiY() : kScreenDpi;
    // At zoom 1 a 96 dpi screen gives 96/1440 ≈ 0.0667 dots per twip and a 600 dpi printer gives ≈
    // 0.4167.
    m.sx = m_zoom * dpiX / kTwipsPerInch;
    m.sy = m_zoom * dpiY / kTwipsPerInch;
    // 96 dpi gives 1 and 600 dpi gives 6.25; devices coarser than a screen still get one dot.
    m.screenPixel = std::max(1.0, dpiX / kScreenDpi);
    return m;
}

void PageRenderer::drawPage(QPainter& painter, int page) const
{
    const Mapping m = mapping(painter);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The scale is applied before the painter's own transform, so twips count from the painter's
    // current origin; save and restore hand the painter back unchanged.
    painter.setTransform(QTransform::fromScale(m.sx, m.sy) * m.base);
    // An invalid or empty page size skips both the background fill and the clip.
    if (m_pageSize.isValid() && !m_pageSize.isEmpty()) {
        const QRectF pageRect(QPointF(0, 0), m_pageSize);
        if (m_background.isValid())
            painter.fillRect(pageRect, m_background);
        painter.setClipRect(pageRect, Qt::IntersectClip);
    }
    const DisplayList::PageItems& items = m_list.page(page);
    for (int i : items.texts)
        text(painter, m, m_list.texts()[i]);
    for (int i : items.lines)
        line(painter, m, m_list.lines()[i]);
    for (int i : items.pictures)
        picture(painter, m, m_list.pictures()[i]);
    for (int i : items.barcodes)
        barcode(painter, m, m_list.barcodes()[i]);
    painter.restore();
}

// One item drawn alone, in the page's twips coordinates.
template <typename Item, typename Draw>
void PageRenderer::drawOne(QPainter& painter, const Item& item, Draw draw) const
{
    const Mapping m = mapping(painter);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(QTransform::fromScale(m.sx, m.sy) * m.base);
    (this->*draw)(painter, m, item);
    painter.restore();
}

void PageRenderer::drawText(QPainter& painter, const TextItem& item) const
{
    drawOne(painter, item, &PageRenderer::text);
}

void PageRenderer::drawLine(QPainter& painter, const LineItem& item) const
{
    drawOne(painter, item, &PageRenderer::line);
}

void PageRenderer::drawPicture(QPainter& painter, const PictureItem& item) const
{
    drawOne(painter, item, &PageRenderer::picture);
}

void PageRenderer::drawBarcode(QPainter& painter, const BarcodeItem& item) const
{
    drawOne(painter, item, &PageRenderer::barcode);
}

const QFont& PageRenderer::cachedFont(const QString& face, float size, bool bold, bool italic, bool underline,
                                      bool strike) const
{
    FontKey key{face, size, bold, italic, underline, strike};
    // Only the last key is compared; the default key's size of -1 makes the first call build a
    // font.
    if (!(key == m_fontKey)) {
        m_font = TextMeasurer::font(face, size, bold, italic, underline, strike);
        m_fontKey = std::move(key);
    }
    return m_font;
}

void PageRenderer::text(QPainter& p, const Mapping&, const TextItem& item) const
{
    // Zero (black), negative system colours and white 0xFFFFFF all skip the background fill.
    if (item.BackColor > 0 && item.BackColor != 0xFFFFFF)
        p.fillRect(QRectF(item.Left, item.Top, item.Width, item.Height), rgbColor(item.BackColor));

    // Whitespace-only text draws only its background, and outer spaces never shift an aligned
    // text.
    const QString s = item.Text.trimmed();
    if (s.isEmpty())
        return;
    const QFont& font =
        cachedFont(item.FontName, item.FontSize, item.Bold, item.Italic, item.Underline, item.Strikethru);
    if (!TextMeasurer::hasSize(font))
        return;
    p.setFont(font);
    p.setPen(rgbColor(item.ForeColor));
    const QFontMetricsF fm(font);
    double x = item.Left;
    // Align 1 is right, 2 is centred, anything else left: with Left 1000, Width 2000 and an
    // advance of 500, right gives x 2500 and centre 1750.
    if (item.Align == 1)
        x = item.Left + item.Width - fm.horizontalAdvance(s);
    else if (item.Align == 2)
        x = item.Left + item.Width / 2.0 - fm.horizontalAdvance(s) / 2.0;
    // The baseline sits one ascent below Top, so Top is the text's top edge.
    p.drawText(QPointF(x, item.Top + fm.ascent()), s);
}

void PageRenderer::line(QPainter& p, const Mapping& m, const LineItem& item) const
{
    if (item.Shape < 0 || item.Shape > 2)
        return;
    // The whole part of the width at the zoom, in screen pixels, never below
    // one; on finer devices a screen pixel spans several dots.
    double pixels = std::floor(static_cast<double>(item.DrawWidth) * m_zoom);
    // Written this way so NaN falls to one as well: DrawWidth 1.5 at zoom 2 gives 3, at zoom 0.5
    // floor 0.75 gives 0 and then 1.
    if (!(pixels >= 1))
        pixels = 1;
    QPen pen(rgbColor(item.Color));
    // Dividing by sx turns device dots back into twips: at 600 dpi and zoom 1, 6.25 / 0.4167 = 15
    // twips, one ninety-sixth of an inch.
    pen.setWidthF(pixels * m.screenPixel / m.sx);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);

    const QPointF a(item.X1, item.Y1);
    const QPointF b(item.X2, item.Y2);
    if (item.Shape == 0) {
        p.drawLine(a, b);
        return;
    }
    if (item.Shape == 1) {
        // Normalized, so corners given in either order draw the same box.
        p.drawRect(QRectF(a, b).normalized());
        return;
    }
    // Rounded box: the corner radius follows the box's height only.
    const double x1 = item.X1, y1 = item.Y1, x2 = item.X2, y2 = item.Y2;
    // A box 1440 twips high gets r 180, whatever its width.
    const double r = std::fabs(y2 - y1) / 8.0;
    QPainterPath path;
    // Four edges, each shortened by r at both ends and each its own subpath.
    path.moveTo(x1 + r, y1);
    path.lineTo(x2 - r, y1);
    path.moveTo(x1 + r, y2);
    path.lineTo(x2 - r, y2);
    path.moveTo(x1, y1 + r);
    path.lineTo(x1, y2 - r);
    path.moveTo(x2, y1 + r);
    path.lineTo(x2, y2 - r);
    // Quarter arcs, counter-clockwise from three o'clock as seen on the page.
    const auto arc = [&path, r](double cx, double cy, double from, double to) {
        const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
        // Qt's arc calls take degrees.
        const double start = from * 180.0 / kPi;
        const double sweep = (to - from) * 180.0 / kPi;
        // Starting a subpath at the arc's start keeps arcTo from drawing a joining line from the
        // previous point.
        path.arcMoveTo(box, start);
        path.arcTo(box, start, sweep);
    };
    arc(x1 + r, y1 + r, kPi / 2, kPi);
    arc(x1 + r, y2 - r, kPi, 3 * kPi / 2);
    arc(x2 - r, y1 + r, 0, kPi / 2);
    arc(x2 - r, y2 - r, 3 * kPi / 2, 2 * kPi);
    p.drawPath(path);
}

void PageRenderer::picture(QPainter& p, const Mapping&, const PictureItem& item) const
{
    // The holder is read at draw time; no holder or an empty one draws nothing.
    if (!item.Picture || item.Picture->isEmpty())
        return;
    const QRectF target(item.Left, item.Top, item.Width, item.Height);
    // Also rejects NaN; negative sizes are skipped rather than mirrored.
    if (!(target.width() > 0 && target.height() > 0))
        return;
    // The image is stretched to the rectangle without keeping its proportions.
    p.drawImage(target, item.Picture->image());
}

void PageRenderer::barcode(QPainter& p, const Mapping& m, const BarcodeItem& item) const
{
    // The barcode painter is handed the painter's own transform and the two scales.
    BarcodePainter(item).draw(p, m.base, m.sx, m.sy);
}

QImage PageRenderer::pageImage(int page, double dpi, const QColor& background) const
{
    const double dotsPerTwip = m_zoom * dpi / kTwipsPerInch;
    // A4 width 11906 twips at zoom 1 and 96 dpi is 793.7 dots, rounded up to 794; each side is at
    // least one dot.
    const QSize size(std::max(1, static_cast<int>(std::ceil(m_pageSize.width() * dotsPerTwip))),
                     std::max(1, static_cast<int>(std::ceil(m_pageSize.height() * dotsPerTwip))));
    QImage image(size, QImage::Format_RGB32);
    // 96 dpi becomes 3780 dots per metre.
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    // Filled first; drawPage then fills the page again only when a background colour is set.
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawPage(painter, page);
    return image;
}
