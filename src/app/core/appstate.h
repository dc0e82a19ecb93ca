#pragma once
#include "app/db/dbparams.h"
#include <QList>
#include <QString>
#include <memory>

class Database;

// The application-wide state: one instance, alive from start-up to the end of
// the program. Names are those every window knows them by.
struct AppState {
    QString AppTitle;
    QString DataFolder;            // without a trailing "/"; empty when none could be found
    bool IsAccessEdition = false;
    bool IsAdmin = false;
    qint32 CurrentUserKey = 0;
    std::unique_ptr<Database> DbConnection;   // the one shared connection, or none
    DbParams ConnectionString;                // what the connect operation opens
    DbParams OpenedConnectionString;          // exactly what was opened last
    qint32 ConnectionType = 0;                // 0 and 1: SQLite file; 2: PostgreSQL server
    QString OwnCompanyName;
    QString OwnCompanyEmail;
    QString OwnCompanySmtp;
    bool UseDefaultEmail = false;
    QString PriceFormat;
    QString AmountFormat;
    QList<qint32> SelectedKeys;
    // The filter dialog's flag: true after its OK, so the next list load keeps
    // the criteria just built; every opener of a list sets it false first.
    bool pbFilterIni = false;

    // The settings file in the data folder.
    QString iniPath() const;
    // A file of the data folder.
    QString dataFile(const QString& name) const;
    // Back to the start-up values (tests).
    void reset();
};

AppState& appState();

// The shared connection; callers check appState().DbConnection first when it may be missing.
Database& db();
