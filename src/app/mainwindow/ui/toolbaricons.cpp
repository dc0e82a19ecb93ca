/*
 * Supplies toolbar icons from the desktop icon theme and falls back to the widget style's standard
 * pixmaps when the theme has no icon of the given name.
 */
#include "app/mainwindow/ui/toolbaricons.h"
#include <QStandardPaths>

namespace {
void useTheInstalledTheme()
{
    // Runs once per process through the static initializer. Only when no theme name is set does it
    // add each "icons" directory found under the generic data locations to the search paths,
    // skipping duplicates, and pick a fixed theme name.
    static const bool done = [] {
        if (QIcon::themeName().isEmpty()) {
            QStringList paths = QIcon::themeSearchPaths();
            for (const QString& dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                                QStringLiteral("icons"),
                                                                QStandardPaths::LocateDirectory))
                if (!paths.contains(dir))
                    paths << dir;
            QIcon::setThemeSearchPaths(paths);
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        }
        return true;
    }();
    (void)done;
}
}

QIcon ToolbarIcons::icon(const char* themeName, QStyle::StandardPixmap fallback, const QStyle* style)
{
    useTheInstalledTheme();
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(themeName));
    // style must not be null: it is dereferenced whenever the theme lacks the name.
    return themed.isNull() ? style->standardIcon(fallback) : themed;
}
