/*
 * Keeps one shared set of SQL login settings, read once from the InventoryMain section of the
 * settings file. ok writes them back with the ciphered password when a login is accepted.
 */
#include "app/loginsql.h"
#include "app/appcontext.h"
#include "app/appstate.h"
#include "app/encryption.h"
#include "app/inifile.h"

namespace {
const QString kSection = QStringLiteral("InventoryMain");
}

LoginSql& LoginSql::shared()
{
    // A function-local static: one instance, created on the first call.
    static LoginSql instance;
    return instance;
}

void LoginSql::load()
{
    // Only the first call reads the file. Later calls keep the values already held even if the
    // file has changed.
    if (m_loaded)
        return;
    m_loaded = true;
    const QString ini = appState().iniPath();
    userId = ReadINI(ini, kSection, QStringLiteral("UserID"), QStringLiteral("sa"));
    database = ReadINI(ini, kSection, QStringLiteral("DatabaseSQL"), QStringLiteral("inventory"));
    server = ReadINI(ini, kSection, QStringLiteral("Server"), QString());
}

bool LoginSql::ok(const QString& password)
{
    QString stored;
    // An empty password is stored as an empty value, without apostrophes.
    if (!password.isEmpty()) {
        const QString ciphered = Encryption::EncryptText(password, Encryption::StoredPasswordKey());
        // An empty cipher for a non-empty password means the password held a character that could
        // not be ciphered.
        if (ciphered.isEmpty()) {
            messages().info(QStringLiteral("The password holds a character that cannot be stored."));
            return false;
        }
        // Between apostrophes: a ciphered character may be a blank that a
        // read would otherwise trim away.
        stored = QLatin1Char('\'') + ciphered + QLatin1Char('\'');
    }
    const QString ini = appState().iniPath();
    IniFile file(ini);
    // The && chain stops at the first write that fails, so the later keys stay unwritten and
    // LoginSucceeded is left unchanged.
    const bool written = file.write(kSection, QStringLiteral("DatabaseSQL"), database)
        && file.write(kSection, QStringLiteral("Server"), server)
        && file.write(kSection, QStringLiteral("UserID"), userId)
        && file.write(kSection, QStringLiteral("Password"), stored);
    if (!written) {
        messages().info(QStringLiteral("The settings file %1 cannot be written.").arg(ini));
        return false;
    }
    // Set only after all four keys have been written.
    LoginSucceeded = true;
    return true;
}

void LoginSql::cancel()
{
    LoginSucceeded = false;
}
