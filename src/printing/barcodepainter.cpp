/*
 * Paints one already-encoded barcode item: a white box, then black bars for each run of dark
 * modules (or POSTNET's tall and short bars), then the human-readable characters. Item sizes are
 * in twips scaled by sx and sy. Bars are placed in whole device dots on the unscaled base
 * transform, which is then set back to the scaled one for the text. While drawing bars it records
 * in m_ends where bars and gaps end, and offset spaces EAN and UPC digits from those positions, so
 * bars must be drawn before text.
 */
#include "printing/barcodepainter.h"
#include "printing/pagerenderer.h"
#include "printing/textmeasurer.h"
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
// Nearest whole number, halves to even.
double n(double x)
{
    return std::nearbyint(x);
}

// Whole-number division of two rounded values.
long idiv(double a, long b)
{
    // Both values are rounded to whole numbers first and the quotient truncates: idiv(17.6, 6) is
    // 18 / 6 = 3.
    return std::lrint(a) / b;
}
}

BarcodePainter::BarcodePainter(const BarcodeItem& item)
    : m_item(item), m_kind(kindOf(item.TypeName)), m_hidden(item.TextMode.trimmed() == QLatin1String("R1"))
{
    // Bars take the full extent across them for sheet placement, or for hidden text on a code that
    // is not EAN or UPC. Otherwise the text's room is taken off when it exceeds a tenth of the
    // extent, else a tenth is taken off. Standing with Height 1000 and FontSize 8, room is 256, so
    // the bars are 744 long. With FontSize 2, room is 64, so they are 900.
    const double room = m_hidden ? 0.0 : item.FontSize * 32.0;
    const double extent = standing() ? item.Height : item.Width;
    const bool eanUpc = m_kind == Kind::Ean13 || m_kind == Kind::Ean8 || m_kind == Kind::UpcA || m_kind == Kind::UpcE;
    if (item.SheetPlacement || (m_hidden && !eanUpc))
        m_barLength = n(extent);
    else if (0.1 * extent < room)
        m_barLength = n(extent - room);
    else
        m_barLength = n(0.9 * extent);
}

BarcodePainter::Kind BarcodePainter::kindOf(const QString& typeName)
{
    // Names are compared trimmed and upper-cased, so " ean13" is EAN-13. Any other name draws
    // plain bars with evenly spaced text.
    const QString t = typeName.trimmed().toUpper();
    if (t == QLatin1String("EAN13"))
        return Kind::Ean13;
    if (t == QLatin1String("EAN8"))
        return Kind::Ean8;
    if (t == QLatin1String("UPCA"))
        return Kind::UpcA;
    if (t == QLatin1String("UPCE"))
        return Kind::UpcE;
    if (t == QLatin1String("POSTNET"))
        return Kind::PostNet;
    return Kind::Other;
}

bool BarcodePainter::isGuard(int c) const
{
    // c counts dark runs from 1 in drawing order; the listed runs are drawn a tenth of the bar
    // length longer.
    switch (m_kind) {
    case Kind::Ean13:
        return c == 1 || c == 2 || c == 15 || c == 16 || c == 29 || c == 30;
    case Kind::Ean8:
        return c == 1 || c == 2 || c == 11 || c == 12 || c == 21 || c == 22;
    case Kind::UpcA:
        return (c >= 1 && c <= 4) || c == 15 || c == 16 || (c >= 27 && c <= 30);
    case Kind::UpcE:
        return c == 1 || c == 2 || c == 15 || c == 16 || c == 17;
    default:
        return false;
    }
}

void BarcodePainter::draw(QPainter& painter, const QTransform& base, double sx, double sy) const
{
    painter.save();
    painter.setTransform(QTransform::fromScale(sx, sy) * base);
    painter.fillRect(QRectF(m_item.Left, m_item.Top, m_item.Width, m_item.Height), Qt::white);
    // Cleared on each draw because drawBars refills it and offset reads it. For POSTNET and other
    // kinds, offset never reads it.
    m_ends.fill(0);
    if (m_kind == Kind::PostNet)
        drawPostNet(painter, base, sx, sy);
    else
        drawBars(painter, base, sx, sy);
    drawText(painter);
    painter.restore();
}

// One filled rectangle per run of dark modules, in device dots: along the
// code from the left edge (standing) or upwards from the bottom edge (turned).
void BarcodePainter::drawBars(QPainter& painter, const QTransform& base, double sx, double sy) const
{
    const QString& modules = m_item.Modules;
    const int count = static_cast<int>(modules.size());
    if (count == 0)
        return;
    const bool up = standing();
    const double along = up ? sx : sy;  // dots per twip along the code
    const double across = up ? sy : sx; // dots per twip along the bars
    const long span = std::lround((up ? m_item.Width : m_item.Height) * along);
    // Each module is a whole number of dots, at least one, so all are equally wide. A 1440-twip
    // code at 0.2 dots per twip spans 288 dots, and 95 modules get 3 dots each, leaving 3 dots
    // unused.
    const long dot = std::max(1L, span / count);
    const long barDots = std::lround(m_barLength * across);
    const long guardDots = std::lround(n(0.1 * m_barLength) * across);
    const long left = std::lround(m_item.Left * sx);
    const long top = std::lround(m_item.Top * sy);
    const long bottom = std::lround((m_item.Top + m_item.Height) * sy);

    painter.setTransform(base);
    int bars = 0;
    for (int i = 0; i < count;) {
        if (modules[i] != QLatin1Char('1')) {
            // Each light module moves the entry of the bar before it to that module's end, so
            // after a gap m_ends[k] holds where bar k+1 begins, in twips along the code. Only bars
            // 1 to 39 are recorded.
            if (bars > 0 && bars < 40)
                m_ends[bars] = (i + 1) * dot / along;
            ++i;
            continue;
        }
        int j = i;
        while (j < count && modules[j] == QLatin1Char('1'))
            ++j;
        ++bars;
        if (bars < 40)
            m_ends[bars] = j * dot / along;
        const long length = barDots + (isGuard(bars) ? guardDots : 0);
        if (length > 0) {
            if (up)
                painter.fillRect(QRect(int(left + i * dot), int(top), int((j - i) * dot), int(length)), Qt::black);
            else
                painter.fillRect(QRect(int(left), int(bottom - j * dot), int(length), int((j - i) * dot)), Qt::black);
        }
        i = j;
    }
    painter.setTransform(QTransform::fromScale(sx, sy) * base);
}

// POSTNET holds one character per bar: "1" full height, "0" half height,
// bars one module wide with one module of space between them, standing on
// the code's base line.
void BarcodePainter::drawPostNet(QPainter& painter, const QTransform& base, double sx, double sy) const
{
    const QString& bars = m_item.Modules;
    const int count = static_cast<int>(bars.size());
    if (count == 0)
        return;
    const bool up = standing();
    const double along = up ? sx : sy;
    const double across = up ? sy : sx;
    // Bars and spaces alternate, so n bars fill 2n - 1 equal places. Five bars on a 180-dot span
    // make 9 places of 20 dots, with bars at 0, 40, 80, 120 and 160.
    const int places = 2 * count - 1;
    const long span = std::lround((up ? m_item.Width : m_item.Height) * along);
    const long dot = std::max(1L, span / places);
    const long full = std::lround(m_barLength * across);
    const long left = std::lround(m_item.Left * sx);
    const long top = std::lround(m_item.Top * sy);
    const long bottom = std::lround((m_item.Top + m_item.Height) * sy);

    painter.setTransform(base);
    for (int k = 0; k < count; ++k) {
        // A short bar is half the full length, rounded down. Standing, it starts that much lower,
        // so both kinds end on the same base line.
        const long length = bars[k] == QLatin1Char('1') ? full : full / 2;
        const long at = 2L * k * dot;
        if (up)
            painter.fillRect(QRect(int(left + at), int(top + full - length), int(dot), int(length)), Qt::black);
        else
            painter.fillRect(QRect(int(left), int(bottom - at - dot), int(length), int(dot)), Qt::black);
    }
    painter.setTransform(QTransform::fromScale(sx, sy) * base);
}

double BarcodePainter::offset(int i, double step) const
{
    // Gives where character i (from 1) starts, in twips from the left edge, or up from the bottom
    // edge when turned. EAN and UPC halves are spaced evenly between recorded bar ends: EAN-13
    // digits 2 to 7 start at p[2] and step by a sixth of p[15] - p[3]. The leading digit sits
    // before the code, 56 twips at FontSize 8 by default. Other kinds step evenly.
    const auto& p = m_ends;
    const double fs = m_item.FontSize;
    // The sheet sets the leading digit closer to the bars and the first half
    // of an EAN-13 where its own bars end; the designer keeps all in the box.
    const bool inside = m_item.DesignerPlacement;
    const double leading = inside ? 0 : m_item.SheetPlacement ? -5 * fs : -7 * fs;
    const double shift = inside || m_item.SheetPlacement ? 0 : 20;
    const double turnedShift = inside || standing() ? 0 : 20;
    switch (m_kind) {
    case Kind::Ean13: {
        if (i == 1)
            return leading;
        if (i <= 7)
            return p[2] + idiv(p[15] - p[3], 6) * (i - 2) - shift;
        const long s = idiv(p[29] - p[17], 6);
        return i <= 13 ? p[16] + s * (i - 8) : p[31] + s * (i - 14);
    }
    case Kind::Ean8: {
        if (i <= 4)
            return p[2] + idiv(p[11] - p[3], 4) * (i - 1);
        const long s = idiv(p[21] - p[13], 4);
        return i <= 8 ? p[12] + s * (i - 5) : p[23] + s * (i - 9);
    }
    case Kind::UpcA: {
        if (i == 1)
            return leading;
        if (i <= 6)
            return p[4] + idiv(p[15] - p[5], 5) * (i - 2) - turnedShift;
        const long s = idiv(p[27] - p[17], 5);
        if (i <= 11)
            return p[16] + s * (i - 7);
        return i == 12 ? p[29] + 5 * fs : p[31] + s * (i - 13);
    }
    case Kind::UpcE: {
        if (i == 1)
            return leading;
        const long s = idiv(p[15] - p[3], 6);
        if (i <= 7)
            return p[2] + s * (i - 2) - turnedShift;
        return i == 8 ? p[16] + 5 * fs : p[18] + s * (i - 9);
    }
    default:
        return step * i;
    }
}

void BarcodePainter::drawText(QPainter& painter) const
{
    const QString text = m_item.HumanText.trimmed();
    if (m_hidden || text.isEmpty())
        return;
    const QFont font = TextMeasurer::font(m_item.FontName, m_item.FontSize, m_item.Bold, m_item.Italic,
                                          m_item.Underline, m_item.Strikethru);
    if (!TextMeasurer::hasSize(font))
        return;
    painter.setFont(font);
    painter.setPen(PageRenderer::rgbColor(m_item.ForeColor));
    const double ascent = QFontMetricsF(font).ascent();
    const int count = static_cast<int>(text.size());
    const bool leadingDigit = m_kind == Kind::Ean13 || m_kind == Kind::UpcA || m_kind == Kind::UpcE;
    // The extent is cut into count + 2 parts: 10 characters over 1200 twips step by 100 and start
    // at 100 through 1000.
    const double step = (standing() ? m_item.Width : m_item.Height) / (count + 2);
    for (int i = 1; i <= count; ++i) {
        const QString ch = text.mid(i - 1, 1);
        const double at = offset(i, step);
        if (standing()) {
            // The baseline is one ascent below the bars' end, so the characters' tops meet the
            // bars.
            painter.drawText(QPointF(m_item.Left + at, m_item.Top + m_barLength + ascent), ch);
            continue;
        }
        // Turned: the characters read upwards in a column beyond the bars.
        const double x = m_item.Left + m_barLength + 40;
        const double below = m_item.DesignerPlacement ? 0 : 10 * m_item.FontSize;
        // The leading digit of EAN-13 and UPC goes past the bottom edge, 10 times the font size
        // lower except in the designer. The others climb from the bottom by their offset.
        const double y = (leadingDigit && i == 1) ? m_item.Top + m_item.Height + below
                                                  : m_item.Top + m_item.Height - at;
        painter.save();
        painter.translate(x, y);
        painter.rotate(-90);
        painter.drawText(QPointF(0, ascent), ch);
        painter.restore();
    }
}
