/*
 * Converts between twips and pixels with a factor taken from a device's logical horizontal DPI.
 * Also converts twips into named length units.
 */
#include "app/util/twips.h"
#include <QtMath>
#include <QPaintDevice>
#include <QString>

namespace Twips {

double perPixel(const QPaintDevice* device)
{
    const int dpi = device ? device->logicalDpiX() : 0;
    // No device or a DPI of 0 or less falls back to 96: 1440 / 96 = 15 twips a pixel, while 120
    // dpi gives 12.
    return 1440.0 / (dpi > 0 ? dpi : 96);
}

int toPixels(double twips, double twipsPerPixel)
{
    // Rounds to the nearest pixel: 100 twips at 15 a pixel is 6.67, so 7.
    return qRound(twips / twipsPerPixel);
}

int fromPixels(int pixels, double twipsPerPixel)
{
    return qRound(pixels * twipsPerPixel);
}


float toUnit(const QString& unit, float twips)
{
    const QString u = unit.toUpper();
    if (u == QLatin1String("TWIP")) return twips;
    if (u == QLatin1String("INCH")) return twips / 1440.0f;
    if (u == QLatin1String("CM")) return twips / 567.0f;
    if (u == QLatin1String("MM")) return twips / 56.7f;
    return 0.0f;
}

}
