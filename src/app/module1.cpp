/*
 * Turns the provider errors collected on a database connection into one text and shows it in an
 * information box.
 */
#include "app/module1.h"
#include "app/appcontext.h"
#include "app/appstate.h"
#include "app/db/database.h"

namespace Module1 {

QString FormatConnectionErrors(const Database& connection)
{
    QString text;
    for (const DbError& e : connection.errors()) {
        QString number = e.number;
        // Numbers without a minus get a leading blank so they line up with negative ones: error 5
        // with description X becomes " 5 - X" followed by CR LF.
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

void ShowDbErrors()
{
    // With no shared connection, an empty box is still shown.
    if (!appState().DbConnection) {
        messages().info(QString());
        return;
    }
    Module1::ShowConnectionErrors(*appState().DbConnection);
}
