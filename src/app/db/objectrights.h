#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class Database;

// On a server, what the program makes (a table, a view, a function) carries
// for each login the rights that login holds on what the object shows, never
// more, and belongs to the owner of the program's tables: a desk whose login
// owns nothing reads what the owner's upgrade made as it read what was there
// before, and no desk owns, and so may revoke or drop, what the program made.
// Read from the catalogue, not from what the login may see. All of it runs
// in the transaction that makes the object. Nothing on a file.
class ObjectRights {
public:
    enum class Kind { Table, View };

    // The rights other logins hold on the program's tables and views, and the
    // owner of its tables. Read before the objects are dropped. Nothing on a
    // provider failure (errors kept on db).
    static std::optional<ObjectRights> read(Database& db, Kind kind);

    // Gives the program's object `name`, just made, exactly the rights it
    // held when read, on the whole object and on each column it still has. Made new, a table gets each login's rights on the table
    // it extends (`extends`; without one, the rights common to the program's
    // tables); a view the rights common to the program's views, and SELECT
    // for each login that may read every table and view it reads, directly
    // or through views. Whatever the server's default privileges gave beyond
    // that is taken back. Then the object is handed to the tables' owner,
    // which the server refuses (42501) to a login that is no member of it.
    // False at the first failure (errors kept).
    bool grantOn(Database& db, const QString& name, const QString& extends = {}) const;

    // EXECUTE on the views' function `function` (its signature), just made
    // new, for each login that may read one of the program's views (or a
    // column of one), which call it, and for those the tables' owner's own
    // default privileges give a function to (PUBLIC, unless the owner took
    // that back); what the maker's default privileges gave beyond that is
    // taken back. Then the function is handed to the tables' owner, as
    // above. Run once the views carry their rights.
    bool grantExecuteOn(Database& db, const QString& function) const;
    // Only the hand-over, for a function that was there: the rights an
    // administrator set on it stay as they are.
    bool handFunctionToOwner(Database& db, const QString& function) const;

private:
    struct Right {
        QString grantee;    // quoted by the server, or PUBLIC
        QString privilege;  // SELECT, INSERT, ...
        bool grantable = false;
    };
    using Rights = QList<Right>;
    struct ColumnRight {
        QString column;   // quoted by the server
        Right right;
    };
    // Those held on every object of the map, each with a grant option only
    // where every one holds it so.
    static Rights common(const QHash<QString, Rights>& held);
    // SELECT for each login (or PUBLIC) that may read every relation the view
    // `name` reads, directly or through views; a member of a role or of
    // PUBLIC granted it is left to that grant.
    static std::optional<Rights> readersOfAllItReads(Database& db, const QString& name);
    // Takes back every right others hold on `name` (default privileges).
    static bool revokeAll(Database& db, const QString& name);
    static bool grant(Database& db, const QString& name, const Rights& rights);
    bool handToOwner(Database& db, const QString& object) const;
    // The column rights `name` held when read, on those of its columns it
    // still has.
    bool grantColumns(Database& db, const QString& name) const;

    Kind m_kind = Kind::Table;
    QHash<QString, Rights> m_held;     // lower-case name -> its rights (objects of m_kind)
    QHash<QString, Rights> m_tables;   // the same for the program's tables
    QHash<QString, QList<ColumnRight>> m_columns;   // lower-case name -> rights on its columns (objects of m_kind)
    Rights m_common;
    QString m_owner;   // the tables' owner, quoted; empty without a Company table
};
