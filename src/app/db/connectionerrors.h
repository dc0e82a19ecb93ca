#pragma once
#include <QList>
#include <QString>

struct DbError;

class Database;

// The errors a connection keeps, as the user reads them.
namespace ConnectionErrors {
// Reports every provider error of a connection in one plain box: number,
// " - ", description, one per line, each error once; the program's own
// words (an error without a number) stand alone.
void ShowConnectionErrors(Database& connection);
// The text ShowConnectionErrors shows.
QString FormatConnectionErrors(const Database& connection);
// The same text of errors taken from a connection.
QString FormatErrors(const QList<DbError>& errors);
}
