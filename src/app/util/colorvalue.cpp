/*
 * Converts colour numbers to QColor and back, maps negative stored values to a fixed table, and
 * measures contrast to pick white or black text.
 */
#include "app/util/colorvalue.h"
#include <algorithm>
#include <cmath>

namespace ColorValue {

QColor systemColor(int index)
{
    // The classic scheme's defaults, indexes 0 to 24.
    static const quint32 classic[] = {
        0xC0C0C0, 0x808000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
        0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
        0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0xE1FFFF,
    };
    // An index outside the table gives black.
    if (index < 0 || index >= int(sizeof classic / sizeof classic[0]))
        return Qt::black;
    return toQColor(classic[index]);
}

QColor fromStored(qint32 value)
{
    // Only the low byte is the index: 0x80000005 reads entry 5.
    if (value < 0)
        return systemColor(value & 0xFF);
    return toQColor(static_cast<quint32>(value));
}

QColor toQColor(quint32 value)
{
    // Red comes from the low byte: 0x0000FF gives (255, 0, 0).
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 fromQColor(const QColor& color)
{
    const QColor c = color.toRgb();
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

namespace {
double luminance(const QColor& color)
{
    const QColor c = color.toRgb();
    // Channels are linearised before weighting, so mid grey counts as darker than half.
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // White (1) against black (0) gives 1.05 / 0.05 = 21; identical colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& background)
{
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    // On a tie, white wins.
    return contrast(white, background) >= contrast(black, background) ? white : black;
}

}
