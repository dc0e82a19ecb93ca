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
    // A size was stored (a garbled one reads as its default); else the
    // window opens at the opening size.
    bool saved = false;

    // Where the window opens when it has never been closed: room for every
    // page of the main window, and within a 1366 x 768 screen with its panel
    // and the window's title bar (twips at 15 a pixel).
    static constexpr int OpeningWidth = 16500;
    static constexpr int OpeningHeight = 9900;

    static MainPlacement load();
    void save() const;

    // Twips and pixels at the given twips a pixel (Twips::perPixel).
    QRect toPixels(double twipsPerPixel) const;
    static MainPlacement fromPixels(const QRect& rect, double twipsPerPixel);
    // A rectangle moved (and shrunk where it must) to lie on the available
    // area, so a placement saved on another or larger screen shows.
    static QRect onScreen(const QRect& rect, const QRect& available);
};
