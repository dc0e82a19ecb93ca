#pragma once
#include <QList>
#include <QString>
#include <QVariantList>

struct Session;

// What the login window decides: the administrator of the Company row or a
// user of table Users, checked against the stored password digests.
class LoginLogic {
public:
    enum class Outcome { Admin, User, BadUserName, BadPassword, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        qint32 userKey = 0;
        QList<bool> rights;   // the user's rights, in the order of UserRights::table()
    };

    // Logs into the session given, on its connection.
    explicit LoginLogic(Session& session)
        : m_session(session)
    {
    }

    // The administrator login of the Company row the connect operation read.
    QString pbAdminName;
    QString pbAdminPwd;

    // Checks a typed name and password. An administrator or user login also
    // sets IsAdmin (and CurrentUserKey for a user). Provider errors of a
    // failed lookup stay on the connection for ShowDbErrors.
    Result check(const QString& userName, const QString& password);

    // The message of a refused login, empty for the others.
    static QString messageFor(Outcome outcome);

private:
    // Stores a password read as plain text as its digest.
    void storeDigest(const QString& sql, const QVariantList& binds);

    Session& m_session;
};
