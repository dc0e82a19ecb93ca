/*
 * Converts a window's position, and optionally its size, between pixels and twips (1440 per inch)
 * kept in setting entries. The conversion uses the logical DPI of the window's current screen.
 */
#include "documents/cards/ui/cardplacement.h"
#include <QScreen>
#include <QWidget>

namespace {

double dpiOf(const QWidget& w)
{
    const QScreen* s = w.screen();
    // Without a screen, 96 dpi is assumed.
    return s ? s->logicalDotsPerInch() : 96.0;
}

int toPixels(const SettingEntry& e, double dpi)
{
    const std::optional<qint32> twips = e.readNumber();
    // An unreadable entry falls back to its default. For example, 1440 twips become 96 pixels at
    // 96 dpi and 120 pixels at 120 dpi.
    const qint32 t = twips ? *twips : e.defaultValue.toInt();
    return qRound(t * dpi / 1440.0);
}

int toTwips(int pixels, double dpi) { return qRound(pixels * 1440.0 / dpi); }

}

void CardPlacement::restore(QWidget& window, const SettingEntry& left, const SettingEntry& top,
                            const SettingEntry* width, const SettingEntry* height)
{
    const double dpi = dpiOf(window);
    window.move(toPixels(left, dpi), toPixels(top, dpi));
    // The size is applied only when both entries are given; with one of them, only the position
    // changes.
    if (width && height)
        window.resize(toPixels(*width, dpi), toPixels(*height, dpi));
}

void CardPlacement::store(const QWidget& window, const SettingEntry& left, const SettingEntry& top,
                          const SettingEntry* width, const SettingEntry* height)
{
    // A minimised window writes nothing, so its last normal placement stays stored.
    if (window.isMinimized())
        return;
    const double dpi = dpiOf(window);
    left.write(toTwips(window.x(), dpi));
    top.write(toTwips(window.y(), dpi));
    if (width && height) {
        width->write(toTwips(window.width(), dpi));
        height->write(toTwips(window.height(), dpi));
    }
}
