#pragma once
#include <QString>

// The application-wide state: one instance, alive from start-up to the end of
// the program. Names are those every window knows them by. The connection,
// the user and the formats are the session's (app/db/session.h).
struct AppState {
    QString AppTitle;
    QString DataFolder;            // without a trailing "/"; empty when none could be found
    bool IsAccessEdition = false;

    // The settings file in the data folder.
    QString iniPath() const;
    // A file of the data folder.
    QString dataFile(const QString& name) const;
    // Back to the start-up values (tests).
    void reset();
};

AppState& appState();
