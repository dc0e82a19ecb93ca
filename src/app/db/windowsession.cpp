#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "app/util/amountformatter.h"
#include "app/core/appcontext.h"
#include "app/db/module1db.h"

namespace {
// The amount format every figure is shown in is the window session's.
const bool formatInstalled = (AmountFormatter::setFormatSource([] { return windowSession().AmountFormat; }), true);
}

Session& windowSession()
{
    static Session session;
    (void)formatInstalled;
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
