/*
 * Loads, saves and converts the main window's placement, kept as four twips values in the registry
 * store. load() reads each value through readTwips, which falls back to the entry's default on
 * unusable text, then uses the stored width and height to decide whether the opening size replaces
 * them. toPixels and fromPixels convert at a given twips-per-pixel ratio, and onScreen fits a
 * pixel rectangle into the available area.
 */
#include "app/settings/mainplacement.h"
#include "app/settings/settingskeys.h"
#include "app/util/twips.h"
#include <algorithm>
#include <QtMath>
#include <climits>

namespace {
int readTwips(const SettingEntry& entry)
{
    bool ok = false;
    const double v = entry.read().trimmed().toDouble(&ok);
    // Text that is not a number, infinite, NaN or outside the int range gives the default, so
    // qRound never overflows; "1234.6" becomes 1235.
    if (!ok || !qIsFinite(v) || v < INT_MIN || v > INT_MAX)
        return entry.defaultValue.toInt();
    return qRound(v);
}
}

MainPlacement MainPlacement::load()
{
    MainPlacement p;
    p.left = readTwips(Reg::MainLeft());
    p.top = readTwips(Reg::MainTop());
    p.width = readTwips(Reg::MainWidth());
    p.height = readTwips(Reg::MainHeight());
    // Only the size decides this: with neither stored, left and top keep their stored or default
    // values while the size becomes the opening size.
    p.saved = Reg::MainWidth().stored() || Reg::MainHeight().stored();
    if (!p.saved) {
        p.width = OpeningWidth;
        p.height = OpeningHeight;
    }
    return p;
}

void MainPlacement::save() const
{
    Reg::MainLeft().write(left);
    Reg::MainTop().write(top);
    Reg::MainWidth().write(width);
    Reg::MainHeight().write(height);
}

QRect MainPlacement::toPixels(double tpp) const
{
    return QRect(Twips::toPixels(left, tpp), Twips::toPixels(top, tpp), Twips::toPixels(width, tpp),
                 Twips::toPixels(height, tpp));
}

MainPlacement MainPlacement::fromPixels(const QRect& rect, double tpp)
{
    MainPlacement p;
    p.left = Twips::fromPixels(rect.x(), tpp);
    p.top = Twips::fromPixels(rect.y(), tpp);
    p.width = Twips::fromPixels(rect.width(), tpp);
    p.height = Twips::fromPixels(rect.height(), tpp);
    return p;
}

QRect MainPlacement::onScreen(const QRect& rect, const QRect& available)
{
    if (available.isEmpty())
        return rect;
    const int w = std::clamp(rect.width(), 1, available.width());
    const int h = std::clamp(rect.height(), 1, available.height());
    // With available 0,0 1366x728 and a rect at x 1200 that is 400 wide, x is clamped to 966, so
    // the right edge meets the area's edge; w was clamped first, so the upper bound never falls
    // below the lower.
    const int x = std::clamp(rect.x(), available.left(), available.left() + available.width() - w);
    const int y = std::clamp(rect.y(), available.top(), available.top() + available.height() - h);
    return QRect(x, y, w, h);
}
