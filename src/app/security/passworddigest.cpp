/*
 * Makes and checks salted PBKDF2-SHA256 password digests, stored as one text
 * "pbkdf2-sha256$count$salt$key" with salt and key in Base64. parse splits and validates that
 * text, and it is the only test of whether a stored value is a digest. verify derives a key from
 * the typed password using the stored salt and count and compares it in constant time. matches
 * lets callers accept both digests and older plain-text passwords.
 */
#include "app/security/passworddigest.h"
#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// Bounds on a stored count, so a damaged row cannot stall the login.
constexpr int kMinIterations = 1;
constexpr int kMaxIterations = 10000000;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kKeyBytes);
}

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool parse(const QString& stored, Parsed& out)
{
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    // Exactly four "$"-separated parts are required; leading and trailing blanks are ignored.
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < kMinIterations || out.iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Bad Base64, an empty salt, or a key of any length other than 32 bytes rejects the value.
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
        return false;
    out.salt = salt.decoded;
    out.key = key.decoded;
    return true;
}

// Compares in time independent of where the first difference lies.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
}

QString PasswordDigest::make(const QString& password, int iterations)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Fills the 16 salt bytes as four 32-bit words from the system random generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    return QStringList{kScheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, iterations).toBase64())}
        .join(QLatin1Char('$'));
}

bool PasswordDigest::verify(const QString& password, const QString& stored)
{
    Parsed p;
    if (!parse(stored, p))
        return false;
    return sameBytes(derive(password, p.salt, p.iterations), p.key);
}

bool PasswordDigest::isDigest(const QString& stored)
{
    Parsed p;
    return parse(stored, p);
}

bool PasswordDigest::matches(const QString& typed, const QString& stored)
{
    // Anything that does not parse as a digest is treated as a plain-text password and compared
    // exactly, with no trimming here.
    if (isDigest(stored))
        return verify(typed, stored);
    return typed == stored;
}

QString PasswordDigest::protect(const QString& password)
{
    // An empty password stays empty rather than getting a digest.
    return password.isEmpty() ? QString() : make(password);
}
