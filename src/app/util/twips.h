#pragma once
class QPaintDevice;
class QString;

// Window designs are in twips (1440 an inch). One rule turns them into
// pixels for every window: the logical DPI of the widget's screen.
namespace Twips {

// Twips a pixel for the widget or other paint device (96 dpi, 15 twips a
// pixel, without a screen).
double perPixel(const QPaintDevice* device);
int toPixels(double twips, double twipsPerPixel);
int fromPixels(int pixels, double twipsPerPixel);
// A length in twips in "TWIP", "INCH", "CM" or "MM" (any case); 0 for another unit.
float toUnit(const QString& unit, float twips);

}
