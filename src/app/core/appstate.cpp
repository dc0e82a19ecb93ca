#include "app/core/appstate.h"
#include "app/db/database.h"

AppState& appState()
{
    static AppState state;
    return state;
}

Database& db()
{
    return *appState().DbConnection;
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
