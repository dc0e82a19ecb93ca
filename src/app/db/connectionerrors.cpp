#include "app/db/connectionerrors.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"

namespace ConnectionErrors {

QString FormatConnectionErrors(const Database& connection)
{
    QString text;
    for (const DbError& e : connection.errors()) {
        QString number = e.number;
        if (!number.startsWith(QLatin1Char('-')))
            number.prepend(QLatin1Char(' '));
        text += number + QStringLiteral(" - ") + e.description + QStringLiteral("\r\n");
    }
    return text;
}

void ShowConnectionErrors(Database& connection)
{
    messages().info(FormatConnectionErrors(connection));
}

}
