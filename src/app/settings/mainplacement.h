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

    // Twips and pixels at the given dots per inch (1440 twips an inch).
    QRect toPixels(double dpi) const;
    static MainPlacement fromPixels(const QRect& rect, double dpi);
};
