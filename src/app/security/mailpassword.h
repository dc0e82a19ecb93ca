#pragma once
#include <QString>
#include <optional>

// The mail server password of the Company row (column Type). The row is
// shared by every workstation, so the password is enciphered under the
// default cipher key rather than the per-installation one, and marked with
// "enc:" (no enciphered text begins so). A value without the marker is a
// password an older database kept in plain text.
class MailPassword {
public:
    static QString marker();

    // The stored form of a password; empty for an empty password. Nothing
    // when the cipher cannot hold it (a character outside the code page) or
    // the stored form would be longer than maxLength characters (0: no limit).
    static std::optional<QString> protect(const QString& password, int maxLength = 0);
    // The password of a stored value: deciphered when marked, as it is otherwise.
    static QString recover(const QString& stored);
    static bool isProtected(const QString& stored);
};
