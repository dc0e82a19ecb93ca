#pragma once
#include <QString>

class Database;

namespace ModuleSQL {
// True when the connection has a table or view of that name. Names are
// compared without regard to case: PostgreSQL keeps unquoted names in lower case.
bool TableExists(const QString& name, Database& db);
}
