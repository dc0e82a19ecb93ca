#include "app/db/schemaversion.h"
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <cstring>
#include <sqlite3.h>

SchemaVersion::~SchemaVersion()
{
    forget();
}

bool SchemaVersion::holdUnchanged(const QSqlDatabase& db)
{
    if (!m_read) {
        const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
        if (!h.isValid() || std::strcmp(h.typeName(), "sqlite3*") != 0)
            return false;
        sqlite3* s = *static_cast<sqlite3* const*>(h.constData());
        // The second reads the schema table: its first step finds the
        // connection's copy of the schema out of date and reads it anew.
        if (sqlite3_prepare_v2(s, "PRAGMA schema_version", -1, &m_read, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(s, "SELECT 1 FROM sqlite_master LIMIT 0", -1, &m_reload, nullptr) != SQLITE_OK) {
            forget();
            return false;
        }
    }
    // Stepped to its row and left there: the read lock (and snapshot) it
    // took stays until release().
    if (sqlite3_step(m_read) != SQLITE_ROW) {
        sqlite3_reset(m_read);
        m_known.reset();
        return false;
    }
    const int now = sqlite3_column_int(m_read, 0);
    if (m_known == now)
        return true;
    // The pragma leaves the connection's copy as it was: a statement
    // prepared now would still take the old columns, and gain the new ones
    // only at its first step, under the driver's feet.
    const int reloaded = sqlite3_step(m_reload);
    sqlite3_reset(m_reload);
    if (reloaded == SQLITE_DONE)
        m_known = now;
    else
        m_known.reset();
    return false;
}

void SchemaVersion::release()
{
    if (m_read)
        sqlite3_reset(m_read);
}

void SchemaVersion::forget()
{
    // SQLite refuses to close a connection with a statement left unfreed.
    sqlite3_finalize(m_read);
    sqlite3_finalize(m_reload);
    m_read = nullptr;
    m_reload = nullptr;
    m_known.reset();
}
