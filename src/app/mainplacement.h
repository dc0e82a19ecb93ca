#pragma once
#include <QRect>

// The main window's placement in the registry store (section "Settings"), in
// twips. A value that is not a number reads as its default.
class MainPlacement {
public:
    int left = 1000;
    int top = 1000;
    int width = 10500;
    int height = 6500;

    static MainPlacement load();
    void save() const;

    // Twips and pixels at the given dots per inch (1440 twips an inch).
    QRect toPixels(double dpi) const;
    static MainPlacement fromPixels(const QRect& rect, double dpi);
};
