/*
 * Decides a login against either the administrator password held for the Company row or the Users
 * table, and records the result on the session. A password stored as plain text is compared
 * directly and, once it has matched, replaced in the database by its digest through storeDigest,
 * which defers the write until the database reports itself sound. Refusals are told apart as
 * BadUserName and BadPassword; any other failure leaves the default Failed outcome, with provider
 * errors kept on the connection.
 */
#include "app/security/loginlogic.h"
#include "app/db/session.h"
#include "app/db/database.h"
#include "app/security/passworddigest.h"
#include "app/security/userrights.h"
#include "app/core/appcontext.h"
#include <QSqlRecord>

LoginLogic::Result LoginLogic::check(const QString& userName, const QString& password)
{
    Result r;
    Session& s = m_session;
    // The administrator name is matched case-insensitively and checked without querying the
    // database, so an administrator login succeeds even with no connection.
    if (userName.compare(pbAdminName, Qt::CaseInsensitive) == 0) {
        if (!PasswordDigest::matches(password, pbAdminPwd)) {
            r.outcome = Outcome::BadPassword;
            return r;
        }
        // The plain-text password replaced by its digest now that it is known,
        // in the row it was read from (stored with blanks around it too), unless
        // a new password was set before the write came round.
        if (!PasswordDigest::isDigest(pbAdminPwd) && s.DbConnection)
            storeDigest(QStringLiteral("UPDATE Company SET AdminPwd = ? "
                                       "WHERE CompanyKey = (SELECT MIN(CompanyKey) FROM Company) "
                                       "AND TRIM(AdminPwd) = ?"),
                        {PasswordDigest::make(pbAdminPwd), pbAdminPwd.trimmed()});
        s.IsAdmin = true;
        r.outcome = Outcome::Admin;
        return r;
    }

    if (!s.DbConnection)
        return r;
    const QStringList rights = UserRights::columns();
    QVariantList binds;
    // ORDER BY UserKey means the row with the lowest key is used when several rows match the name.
    const QString sql = QStringLiteral("SELECT UserKey, UserPwd, %1 FROM Users WHERE %2 ORDER BY UserKey")
                            .arg(rights.join(QStringLiteral(", ")), s.db().ciEquals(QStringLiteral("UserName"), userName, binds));
    auto q = s.db().query(sql, binds);
    if (!q)
        return r;
    if (!q->next()) {
        r.outcome = Outcome::BadUserName;
        return r;
    }
    const QVariant stored = q->value(1);
    const QString storedText = stored.toString().trimmed();
    const QString typed = password.trimmed();
    // A NULL stored password never matches, not even an empty typed one; both sides are trimmed
    // before comparing.
    if (stored.isNull() || !PasswordDigest::matches(typed, storedText)) {
        r.outcome = Outcome::BadPassword;
        return r;
    }
    const qint32 key = q->value(0).toInt();
    for (int i = 0; i < rights.size(); ++i) {
        const QVariant v = q->value(2 + i);
        // A NULL right refuses the login with the Failed outcome and adds an explanatory error to
        // the connection.
        if (v.isNull()) {
            s.db().addError(QString(), QStringLiteral("The right %1 of this user is empty.").arg(rights[i]));
            return r;
        }
        r.rights << (v.toInt() != 0);
    }
    q.reset();
    // The condition on the trimmed old value turns the update into a no-op if the password was
    // changed in the meantime.
    if (!PasswordDigest::isDigest(storedText))
        storeDigest(QStringLiteral("UPDATE Users SET UserPwd = ? WHERE UserKey = ? AND TRIM(UserPwd) = ?"),
                    {PasswordDigest::make(storedText), key, storedText});
    s.IsAdmin = false;
    s.CurrentUserKey = key;
    r.userKey = key;
    r.outcome = Outcome::User;
    return r;
}

void LoginLogic::storeDigest(const QString& sql, const QVariantList& binds)
{
    // Written once the file's check finds it sound: the login never waits for
    // the check, and a damaged file gets nothing.
    Database& db = m_session.db();
    // The lambda copies sql and binds because the existing comment has it run only after the
    // soundness check, not while the login waits. Only the errors added by its own exec are
    // reported, and then all errors on the connection are cleared.
    db.whenSound([&db, sql, binds] {
        const qsizetype before = db.errors().size();
        if (db.exec(sql, binds))
            return;
        QStringList why;
        for (const DbError& e : db.errors().mid(before))
            why << e.description;
        db.clearErrors();
        messages().info(QStringLiteral("The password could not be stored in its protected form; it stays as it "
                                       "was and is stored at the next login.\r\n")
                        + why.join(QStringLiteral("\r\n")));
    });
}

// Admin, User and Failed give an empty message.
QString LoginLogic::messageFor(Outcome outcome)
{
    switch (outcome) {
    case Outcome::BadUserName:
        return QStringLiteral("Invalid User Name, try again!");
    case Outcome::BadPassword:
        return QStringLiteral("Invalid Password, try again!");
    default:
        return {};
    }
}
