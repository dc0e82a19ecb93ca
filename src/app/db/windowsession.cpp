#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "app/core/appcontext.h"
#include "app/util/module1.h"

Session& windowSession()
{
    static Session session;
    return session;
}

Database& db()
{
    return windowSession().db();
}

void ShowDbErrors()
{
    if (!windowSession().DbConnection) {
        messages().info(QString());
        return;
    }
    Module1::ShowConnectionErrors(*windowSession().DbConnection);
}
