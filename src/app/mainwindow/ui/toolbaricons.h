#pragma once
#include <QIcon>
#include <QSize>
#include <QStyle>

// The toolbar's pictures: one per command, all of one size, from the desktop's
// icon theme by their standard names (Debian's Adwaita where the platform
// names no theme, as under a bare X server).
class ToolbarIcons {
public:
    static QSize size() { return {24, 24}; }
    // The named theme icon; the style's picture when no theme has it.
    static QIcon icon(const char* themeName, QStyle::StandardPixmap fallback, const QStyle* style);
};
