/*
 * Reads and writes the main window's rectangle as four twip values under Settings in the registry
 * store, keyed by the application title. It also converts between those twips and pixels at a
 * given dots per inch.
 */
#include "app/mainplacement.h"
#include "app/appstate.h"
#include "app/modreg.h"
#include <QtMath>
#include <climits>

namespace {
const QString kSection = QStringLiteral("Settings");

int readTwips(const QString& key, int defaultValue)
{
    // The default is passed as the default text, so a missing key reads as that default.
    const QString text = modReg::GetSetting(appState().AppTitle, kSection, key, QString::number(defaultValue));
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Non-numbers, infinities, NaN and values outside int range fall back to the default. For
    // example "1500.6" reads as 1501 and "abc" as the default.
    if (!ok || !qIsFinite(v) || v < INT_MIN || v > INT_MAX)
        return defaultValue;
    return qRound(v);
}

// At 96 dpi, 1000 twips become qRound(66.67) = 67 pixels, and 67 pixels become qRound(1005) = 1005
// twips. A round trip can therefore move a value by a few twips.
int toPixels(int twips, double dpi) { return qRound(twips * dpi / 1440.0); }
int toTwips(int pixels, double dpi) { return qRound(pixels * 1440.0 / dpi); }
}

MainPlacement MainPlacement::load()
{
    MainPlacement p;
    // Each field passes its own initial value as the default.
    p.left = readTwips(QStringLiteral("MainLeft"), p.left);
    p.top = readTwips(QStringLiteral("MainTop"), p.top);
    p.width = readTwips(QStringLiteral("MainWidth"), p.width);
    p.height = readTwips(QStringLiteral("MainHeight"), p.height);
    return p;
}

void MainPlacement::save() const
{
    const QString& app = appState().AppTitle;
    modReg::SaveSetting(app, kSection, QStringLiteral("MainLeft"), QString::number(left));
    modReg::SaveSetting(app, kSection, QStringLiteral("MainTop"), QString::number(top));
    modReg::SaveSetting(app, kSection, QStringLiteral("MainWidth"), QString::number(width));
    modReg::SaveSetting(app, kSection, QStringLiteral("MainHeight"), QString::number(height));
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
