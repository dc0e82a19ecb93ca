#include "app/db/windowsession.h"
#include "app/db/database.h"

Session& windowSession()
{
    static Session session;
    return session;
}

Database& db()
{
    return windowSession().db();
}
