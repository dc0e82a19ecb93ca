#pragma once
#include "app/settings/settingentry.h"
#include <QRect>

class QWidget;

// A card window's placement in twips under registry entries of its own;
// entries not given (size) are left to the window.
class CardPlacement {
public:
    static void restore(QWidget& window, const SettingEntry& left, const SettingEntry& top,
                        const SettingEntry* width = nullptr, const SettingEntry* height = nullptr);
    // Stored unless the window is minimised.
    static void store(const QWidget& window, const SettingEntry& left, const SettingEntry& top,
                      const SettingEntry* width = nullptr, const SettingEntry* height = nullptr);
};
