/*
 * Keeps one process-wide AppState and builds data-folder paths by joining the folder and a name
 * with a slash.
 */
#include "app/core/appstate.h"

AppState& appState()
{
    static AppState state;
    return state;
}

QString AppState::iniPath() const
{
    return dataFile(QStringLiteral("Brelmar.ini"));
}

QString AppState::dataFile(const QString& name) const
{
    return DataFolder + QLatin1Char('/') + name;
}

void AppState::reset()
{
    *this = AppState();
}
