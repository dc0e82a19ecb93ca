#include "app/db/connectionerrors.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include <algorithm>

namespace ConnectionErrors {

QString FormatConnectionErrors(const Database& connection)
{
    return FormatErrors(connection.errors());
}

QString FormatErrors(const QList<DbError>& errors)
{
    QString text;
    QList<DbError> listed;
    for (const DbError& e : errors) {
        // The same refusal met by several reads of one command (another
        // program's lock, say) is said once.
        if (std::any_of(listed.cbegin(), listed.cend(), [&e](const DbError& l) {
                return l.number == e.number && l.description == e.description;
            }))
            continue;
        listed.append(e);
        // The program's own words stand alone; the provider's code stays
        // beside its words, for whoever looks it up.
        if (!e.number.isEmpty())
            text += QLatin1Char(' ') + e.number + QStringLiteral(" - ");
        text += e.description + QStringLiteral("\r\n");
    }
    return text;
}

void ShowConnectionErrors(Database& connection)
{
    messages().info(FormatConnectionErrors(connection));
}

}
