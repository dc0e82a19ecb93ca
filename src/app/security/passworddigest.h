#pragma once
#include <QString>

// Login passwords are kept only as salted PBKDF2 digests, in one text form
// that names its scheme, so the login and the Security window share it:
//   pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>
class PasswordDigest {
public:
    static constexpr int DefaultIterations = 100000;

    // A digest of the password with a fresh random salt.
    static QString make(const QString& password, int iterations = DefaultIterations);
    // Whether the password gives the stored digest. Text that is no digest
    // never matches here (see isDigest).
    static bool verify(const QString& password, const QString& stored);
    // Whether the stored text is in the digest form (older databases may
    // still hold a password in plain text).
    static bool isDigest(const QString& stored);
};
