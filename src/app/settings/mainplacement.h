#pragma once
#include <QRect>

// The main window's placement in the registry store (section "Settings"), in
// twips. A value that is not a number reads as its entry's default.
class MainPlacement {
public:
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    static MainPlacement load();
    void save() const;

    // Twips and pixels at the given twips a pixel (Twips::perPixel).
    QRect toPixels(double twipsPerPixel) const;
    static MainPlacement fromPixels(const QRect& rect, double twipsPerPixel);
    // A rectangle moved (and shrunk where it must) to lie on the available
    // area, so a placement saved on another or larger screen shows.
    static QRect onScreen(const QRect& rect, const QRect& available);
};
