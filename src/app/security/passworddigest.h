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

    // Whether a typed password matches a stored one: a digest is verified;
    // any other text is a password an older database kept in plain text and
    // is compared as it is (an empty stored password matches an empty one).
    static bool matches(const QString& typed, const QString& stored);
    // What a password is stored as: its digest, or empty for an empty
    // password (an empty administrator password means no login is asked).
    static QString protect(const QString& password);
};
