#include "app/db/connection.h"
#include "app/appcontext.h"
#include "app/appstate.h"
#include "app/db/database.h"
#include "app/module1.h"

namespace Module1 {

std::function<bool()> LoginHook;

// First cut: opens and re-opens the shared connection; the Company row, the
// caption and the upgrade come with the full connect operation.
bool ConnectDatabase()
{
    AppState& s = appState();
    if (s.DbConnection && s.DbConnection->isOpen() && s.OpenedConnectionString == s.ConnectionString)
        return true;
    if (!s.DbConnection)
        s.DbConnection = std::make_unique<Database>();
    if (!s.DbConnection->open(s.ConnectionString)) {
        ShowDbErrors();
        messages().info(QStringLiteral("Not connect with Database"));
        s.DbConnection.reset();
        return false;
    }
    s.OpenedConnectionString = s.ConnectionString;
    if (LoginHook && !LoginHook()) {
        s.DbConnection.reset();
        return false;
    }
    return true;
}

}
