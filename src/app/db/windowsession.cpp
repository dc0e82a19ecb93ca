/*
 * Holds the program's one window session, built on first use, and reaches its connection through
 * it; error reports show an empty box when no connection exists.
 */
#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "app/core/appcontext.h"
#include "app/db/connectionerrors.h"

Session& windowSession()
{
    // Function-local static: built once, on the first call.
    static Session session;
    return session;
}

Database& db()
{
    return windowSession().db();
}

Database* windowConnection()
{
    return windowSession().DbConnection.get();
}

void ShowDbErrors()
{
    if (!windowSession().DbConnection) {
        messages().info(QString());
        return;
    }
    ConnectionErrors::ShowConnectionErrors(*windowSession().DbConnection);
}
