#include "app/settings/mainplacement.h"
#include "app/settings/settingskeys.h"
#include <QtMath>
#include <climits>

namespace {
int readTwips(const SettingEntry& entry)
{
    bool ok = false;
    const double v = entry.read().trimmed().toDouble(&ok);
    if (!ok || !qIsFinite(v) || v < INT_MIN || v > INT_MAX)
        return entry.defaultValue.toInt();
    return qRound(v);
}

int toPixels(int twips, double dpi) { return qRound(twips * dpi / 1440.0); }
int toTwips(int pixels, double dpi) { return qRound(pixels * 1440.0 / dpi); }
}

MainPlacement MainPlacement::load()
{
    MainPlacement p;
    p.left = readTwips(Reg::MainLeft());
    p.top = readTwips(Reg::MainTop());
    p.width = readTwips(Reg::MainWidth());
    p.height = readTwips(Reg::MainHeight());
    return p;
}

void MainPlacement::save() const
{
    Reg::MainLeft().write(left);
    Reg::MainTop().write(top);
    Reg::MainWidth().write(width);
    Reg::MainHeight().write(height);
}

QRect MainPlacement::toPixels(double dpi) const
{
    return QRect(::toPixels(left, dpi), ::toPixels(top, dpi), ::toPixels(width, dpi), ::toPixels(height, dpi));
}

MainPlacement MainPlacement::fromPixels(const QRect& rect, double dpi)
{
    MainPlacement p;
    p.left = toTwips(rect.x(), dpi);
    p.top = toTwips(rect.y(), dpi);
    p.width = toTwips(rect.width(), dpi);
    p.height = toTwips(rect.height(), dpi);
    return p;
}
