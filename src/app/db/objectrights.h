#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class Database;

// On a server, the rights other logins hold on the program's tables or
// views, so that one the program makes, new or again, carries them in the
// same transaction: a desk whose login owns nothing reads what the owner's
// upgrade made, and the owner reads what a desk made. Read from the
// catalogue, not from what the login may see. Nothing on a file.
class ObjectRights {
public:
    enum class Kind { Table, View };

    // The rights each of the program's objects of that kind holds, and the
    // rights common to all of them (to all of its tables when it has no
    // object of that kind yet). Read before the objects are dropped. Nothing
    // on a provider failure (errors kept on db).
    static std::optional<ObjectRights> read(Database& db, Kind kind);

    // Grants the program's object `name`, just made, the rights it held when
    // read, or the common ones when it did not exist then. A right the
    // server's default privileges gave it already is granted again without
    // change. False at the first failure (errors kept).
    bool grantOn(Database& db, const QString& name) const;

private:
    struct Right {
        QString grantee;    // quoted by the server, or PUBLIC
        QString privilege;  // SELECT, INSERT, ...
        bool grantable = false;
    };
    using Rights = QList<Right>;
    // Those held on every object of the map, each with a grant option only
    // where every one holds it so.
    static Rights common(const QHash<QString, Rights>& held);

    QHash<QString, Rights> m_held;   // lower-case name -> its rights
    Rights m_common;
};
