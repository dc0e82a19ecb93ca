#pragma once
#include <QString>

class Database;

// The errors a connection keeps, as the user reads them.
namespace ConnectionErrors {
// Reports every provider error of a connection in one plain box: number,
// " - ", description, one per line.
void ShowConnectionErrors(Database& connection);
// The text ShowConnectionErrors shows.
QString FormatConnectionErrors(const Database& connection);
}
