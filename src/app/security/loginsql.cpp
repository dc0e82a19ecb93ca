#include "app/security/loginsql.h"
#include "app/core/appcontext.h"
#include "app/settings/encryption.h"
#include "app/settings/settingskeys.h"
#include <optional>

QString LoginSql::captionFor(Command command)
{
    const QString login = QStringLiteral("Login PostgreSQL Server");
    switch (command) {
    case Command::Connect: return QStringLiteral("Connect: ") + login;
    case Command::NewDatabase: return QStringLiteral("New Database: ") + login;
    case Command::Backup: return QStringLiteral("Backup Database: ") + login;
    case Command::Restore: return QStringLiteral("Restore Database: ") + login;
    }
    return login;
}

LoginSql& LoginSql::shared()
{
    static LoginSql instance;
    return instance;
}

void LoginSql::load(const QString& iniPath)
{
    if (m_loaded)
        return;
    m_loaded = true;
    userId = Ini::UserID().read(iniPath);
    database = Ini::DatabaseSQL().read(iniPath);
    // The connection's own default server, so a first login on this
    // computer needs no typing there.
    server = Ini::Server().read(iniPath);
}

namespace {

// The password as the settings file holds it (enciphered, between
// apostrophes; empty for none); nothing for a character the cipher cannot hold.
std::optional<QString> storedPassword(const QString& iniPath, const QString& password)
{
    if (password.isEmpty())
        return QString();
    const QString ciphered = Encryption::EncryptText(password, Encryption::StoredPasswordKey(iniPath));
    if (ciphered.isEmpty())
        return std::nullopt;
    // Between apostrophes: a ciphered character may be a blank that a read
    // would otherwise trim away.
    return QLatin1Char('\'') + ciphered + QLatin1Char('\'');
}

}

bool LoginSql::ok(const QString& iniPath, const QString& password)
{
    if (!storedPassword(iniPath, password)) {
        messages().info(QStringLiteral("The password holds a character that cannot be stored."));
        return false;
    }
    m_password = password;
    if (storeAtOk) {
        const bool stored = store(iniPath);
        forgetPassword();
        if (!stored) {
            messages().info(QStringLiteral("The settings file %1 cannot be written.").arg(iniPath));
            return false;
        }
    }
    LoginSucceeded = true;
    return true;
}

bool LoginSql::store(const QString& iniPath) const
{
    const std::optional<QString> stored = storedPassword(iniPath, m_password);
    return stored && Ini::DatabaseSQL().write(iniPath, database) && Ini::Server().write(iniPath, server)
        && Ini::UserID().write(iniPath, userId) && Ini::Password().write(iniPath, *stored);
}

void LoginSql::cancel()
{
    LoginSucceeded = false;
}
