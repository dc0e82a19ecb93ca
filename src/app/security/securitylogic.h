#pragma once
#include "app/db/rowset.h"
#include <QList>
#include <QString>
#include <vector>

class Database;

// What the Security window does: the administrator login of the Company row
// and the users with their passwords and twenty-two rights, all held in
// memory until save() writes them in one transaction. Passwords are stored
// as digests (an empty one stays empty); a typed password never shows again.
class SecurityLogic {
public:
    static constexpr int HelpContext = 1025;

    // A right box of the window, in the window's order, and its column of Users.
    struct RightBox {
        QString caption;
        QString column;
    };
    static const QList<RightBox>& rightBoxes();

    explicit SecurityLogic(Database& db);

    // Reads the company row (a new one when the table has none, written only
    // by save) and every user. False with the provider's errors left on the
    // connection.
    bool load();

    QVariant companyName() const;
    QString adminName() const;
    void setAdminName(const QString& name);
    // The old-password rule: whether the typed text is the stored
    // administrator password (an empty stored password matches empty text).
    bool oldPasswordMatches(const QString& typed) const;
    // Stores the new administrator password when the old one matches and
    // the administrator has a name; otherwise says which is missing and
    // gives false (nothing changed).
    bool change(const QString& oldPassword, const QString& newPassword);
    // What Old Password and New Password hold while no Change has taken
    // them: a new password waiting there is applied by save() as Change
    // applies it. A waiting password is a change.
    void setTypedAdminPasswords(const QString& oldPassword, const QString& newPassword);
    bool adminPasswordWaiting() const { return !m_typedNewAdminPwd.isEmpty(); }

    RowSet& users() { return m_users; }
    const RowSet& users() const { return m_users; }
    int userNameField() const;
    // The row the boxes show; -1 for none.
    int currentUser() const;
    void setCurrentUser(int row);
    bool right(int box) const;
    void setRight(int box, bool on);
    // The password typed for the current user (empty: unchanged at save).
    QString typedPassword() const;
    void setTypedPassword(const QString& text);
    // An edit of a user name in the grid.
    void userNameEdited() { changed(); }

    // A new user without rights, named with the first free "UserN" from the
    // number of users + 1 up; it becomes current. Gives its row.
    int addUser();
    // Deletes the current user (written by save); the next row becomes
    // current, or the last one when there is no next.
    bool deleteCurrentUser();

    bool needSave() const { return m_needSave; }

    // Refuses, with a message and writing nothing: user names used twice
    // (without regard to case), a user password of blanks only, a waiting
    // administrator password Change would refuse, and an administrator
    // password without a name. Else applies the waiting password and writes
    // the company row and the users in one transaction. A failure shows the
    // provider's errors, writes nothing and keeps every edit.
    bool save();

private:
    // A password is stored while Admin Name is blank.
    bool adminNameMissing() const;
    void changed() { m_needSave = true; }
    QString storedAdminPassword() const;
    int field(const QString& column) const;

    Database& m_db;
    RowSet m_company;
    RowSet m_users;
    std::vector<QString> m_typed;   // per user row
    QString m_typedOldAdminPwd;
    QString m_typedNewAdminPwd;
    bool m_needSave = false;
};
