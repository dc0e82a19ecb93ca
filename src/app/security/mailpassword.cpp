/*
 * Converts the Company row's mail password between its plain and stored forms, enciphering under
 * the default key behind an "enc:" prefix.
 */
#include "app/security/mailpassword.h"
#include "app/settings/encryption.h"

QString MailPassword::marker()
{
    return QStringLiteral("enc:");
}

bool MailPassword::isProtected(const QString& stored)
{
    return stored.startsWith(marker());
}

std::optional<QString> MailPassword::protect(const QString& password, int maxLength)
{
    if (password.isEmpty())
        return QString();
    const QString cipher = Encryption::EncryptText(password, Encryption::DefaultKey());
    if (cipher.isEmpty())
        return std::nullopt;
    // Checking the round trip through recover means a stored form, once accepted, always deciphers
    // to the same password.
    const QString stored = marker() + cipher;
    // Only a form that gives the password back is worth storing.
    if ((maxLength > 0 && stored.size() > maxLength) || recover(stored) != password)
        return std::nullopt;
    return stored;
}

QString MailPassword::recover(const QString& stored)
{
    // Unmarked values are returned unchanged as legacy plain text.
    if (!isProtected(stored))
        return stored;
    return Encryption::DecryptText(stored.mid(marker().size()), Encryption::DefaultKey());
}
