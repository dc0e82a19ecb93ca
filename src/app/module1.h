#pragma once
#include <QString>

class Database;

// Reports every provider error of the shared connection in one plain box:
// number, " - ", description, one per line.
void ShowDbErrors();

namespace Module1 {
// The same for a given connection.
void ShowConnectionErrors(Database& connection);
// The text ShowConnectionErrors shows.
QString FormatConnectionErrors(const Database& connection);
}
