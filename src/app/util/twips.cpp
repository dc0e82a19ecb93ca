#include "app/util/twips.h"
#include <QtMath>
#include <QPaintDevice>

namespace Twips {

double perPixel(const QPaintDevice* device)
{
    const int dpi = device ? device->logicalDpiX() : 0;
    return 1440.0 / (dpi > 0 ? dpi : 96);
}

int toPixels(double twips, double twipsPerPixel)
{
    return qRound(twips / twipsPerPixel);
}

int fromPixels(int pixels, double twipsPerPixel)
{
    return qRound(pixels * twipsPerPixel);
}

}
