/*
 * Carries the rights other logins hold on the program's tables and views across dropping and
 * remaking those objects on PostgreSQL. read takes a snapshot from the system catalogue:
 * per-object rights in maps keyed by lower-case name, the rights common to all objects of the
 * kind, and the owner of the company table. grantOn and grantExecuteOn later replay that snapshot
 * onto each object just made. Each one revokes whatever else the server gave, grants the recorded
 * or derived rights, then hands the object to that owner. read must run before the objects are
 * dropped; on any other engine every public call does nothing and succeeds.
 */
#include "app/db/objectrights.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include <QMap>
#include <QStringList>

namespace {

// A relation's effective rights, one row each: no ACL stored means the
// owner's rights alone, which the owner holds all the same.
const QLatin1String kRightsOf("LATERAL aclexplode(coalesce(c.relacl, acldefault('r', c.relowner))) a");
// Grantee 0 in an exploded ACL is PUBLIC; any other role is named and quoted by the server, so the
// text goes straight into GRANT and REVOKE and compares equal to names quoted the same way
// elsewhere here.
const QLatin1String kGrantee("CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(a.grantee)) END");

}

std::optional<ObjectRights> ObjectRights::read(Database& db, Kind kind)
{
    ObjectRights out;
    out.m_kind = kind;
    // Without a server there are no rights to read, so an empty snapshot is returned, and it later
    // grants nothing.
    if (!db.isPostgres())
        return out;
    // Every table and view of the schema with each right of a login other
    // than its owner (an object nobody else holds a right on stands once,
    // without one).
    auto q = db.query(QStringLiteral("SELECT c.relkind = 'v', lower(c.relname), a.privilege_type, a.is_grantable, %1 "
                                     "FROM pg_class c LEFT JOIN %2 ON a.grantee <> c.relowner "
                                     "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'p', 'v') "
                                     "ORDER BY 2, 5, 3")
                          .arg(kGrantee, kRightsOf));
    // A failed query gives the caller no snapshot at all, rather than a half-read one.
    if (!q)
        return std::nullopt;
    QHash<QString, Rights> views;
    while (q->next()) {
        const bool view = q->value(0).toBool();
        const QString name = q->value(1).toString();
        // Only objects the program defines are kept; other relations in the schema are skipped.
        const bool ours = view ? ViewDefinitions::find(name) != nullptr : SchemaCatalogue::get().table(name) != nullptr;
        if (!ours)
            continue;
        // The entry is made before the Null check below, so an object no other login holds a right
        // on still stands in the map with an empty list, which in common empties the rights shared
        // by all.
        Rights& rights = (view ? views : out.m_tables)[name];
        if (q->value(2).isNull())
            continue;
        const Right right{q->value(4).toString(), q->value(2).toString(), q->value(3).toBool()};
        // Granted by two grantors, a right is held once (rows come sorted).
        if (!rights.isEmpty() && rights.last().grantee == right.grantee && rights.last().privilege == right.privilege)
            rights.last().grantable = rights.last().grantable || right.grantable;
        else
            rights << right;
    }
    q->finish();
    // Rights on single columns (SELECT on one column of a view, say), which
    // an administrator may have granted instead of or beside the object's.
    auto columns = db.query(QStringLiteral("SELECT lower(c.relname), quote_ident(t.attname), a.privilege_type, "
                                           "a.is_grantable, %1 FROM pg_class c JOIN pg_attribute t ON t.attrelid = c.oid, "
                                           "LATERAL aclexplode(t.attacl) a WHERE c.relnamespace = "
                                           "current_schema()::regnamespace AND c.relkind IN (%2) AND t.attnum > 0 "
                                           "AND NOT t.attisdropped AND a.grantee <> c.relowner ORDER BY 1, 5, 2, 3")
                                .arg(kGrantee, kind == Kind::View ? QStringLiteral("'v'") : QStringLiteral("'r', 'p'")));
    if (!columns)
        return std::nullopt;
    // Column rights are kept only for objects of the kind asked for, matched by name against the
    // program's definitions.
    while (columns->next()) {
        const QString name = columns->value(0).toString();
        if (kind == Kind::View ? !ViewDefinitions::find(name) : !SchemaCatalogue::get().table(name))
            continue;
        out.m_columns[name] << ColumnRight{columns->value(1).toString(),
                                           {columns->value(4).toString(), columns->value(2).toString(),
                                            columns->value(3).toBool()}};
    }
    columns->finish();
    out.m_held = kind == Kind::View ? views : out.m_tables;
    // With no program object of the kind on the server, the common rights fall back to those
    // shared by the program's tables.
    out.m_common = common(out.m_held.isEmpty() ? out.m_tables : out.m_held);
    // The company table's owner is taken as the owner of all the program's tables; without that
    // table m_owner stays empty and nothing is handed over later.
    auto owner = db.query(QStringLiteral("SELECT quote_ident(pg_get_userbyid(c.relowner)) FROM pg_class c WHERE "
                                         "c.relnamespace = current_schema()::regnamespace AND c.relname = 'company' "
                                         "AND c.relkind IN ('r', 'p')"));
    if (!owner)
        return std::nullopt;
    if (owner->next())
        out.m_owner = owner->value(0).toString();
    return out;
}

// Counts, per grantee and privilege, how many objects hold the right, keeping the grant option
// only while every holder so far has it; a right survives when its count equals the number of
// objects. For two tables where login L holds SELECT with and without grant option, the count is 2
// of 2 and L gets SELECT without it. The count relies on each object listing a pair once, which
// read ensures; an empty map yields no rights.
ObjectRights::Rights ObjectRights::common(const QHash<QString, Rights>& held)
{
    struct Count {
        Right right;
        qsizetype objects = 0;
    };
    QMap<QPair<QString, QString>, Count> counts;
    for (const Rights& rights : held) {
        for (const Right& r : rights) {
            Count& c = counts[{r.grantee, r.privilege}];
            c.right.grantable = c.objects == 0 ? r.grantable : c.right.grantable && r.grantable;
            c.right.grantee = r.grantee;
            c.right.privilege = r.privilege;
            ++c.objects;
        }
    }
    Rights out;
    for (const Count& c : counts)
        if (c.objects == held.size())
            out << c.right;
    return out;
}

// The recursion follows only relations that have a rewrite rule, so it descends through views and
// stops at tables. PUBLIC is returned alone when every relation read grants it SELECT. Otherwise a
// role is listed when it may select from every relation read, by any route, and a role that is a
// member of another listed role is dropped in favour of that one. A view that reads no relation
// yields no one. The name is bound twice, once per to_regclass.
std::optional<ObjectRights::Rights> ObjectRights::readersOfAllItReads(Database& db, const QString& name)
{
    // What a view reads is in the dependencies of its rewrite rule; through
    // a view read, what that view reads too. A login holding SELECT on all of
    // it (its own, a group's or PUBLIC's) may read the view as well. The
    // candidates are the roles named in those rights; the view's maker and
    // the tables' owner hold everything anyway.
    auto q = db.query(QStringLiteral(
        "WITH RECURSIVE reads(oid) AS ("
        " SELECT d.refobjid FROM pg_rewrite w JOIN pg_depend d ON d.classid = 'pg_rewrite'::regclass AND d.objid = w.oid"
        "  AND d.refclassid = 'pg_class'::regclass AND d.refobjid <> w.ev_class WHERE w.ev_class = to_regclass(?)"
        " UNION"
        " SELECT d.refobjid FROM reads r JOIN pg_rewrite w ON w.ev_class = r.oid JOIN pg_depend d"
        "  ON d.classid = 'pg_rewrite'::regclass AND d.objid = w.oid AND d.refclassid = 'pg_class'::regclass"
        "  AND d.refobjid <> w.ev_class), "
        "held AS (SELECT r.oid, a.grantee FROM reads r JOIN pg_class c ON c.oid = r.oid, %1 "
        " WHERE a.privilege_type = 'SELECT'), "
        "everyone AS (SELECT EXISTS (SELECT 1 FROM reads) AND NOT EXISTS (SELECT 1 FROM reads r WHERE NOT EXISTS "
        " (SELECT 1 FROM held h WHERE h.oid = r.oid AND h.grantee = 0)) AS reads), "
        "readers AS (SELECT DISTINCT h.grantee FROM held h WHERE h.grantee <> 0 AND h.grantee NOT IN "
        " (SELECT relowner FROM pg_class WHERE oid IN (to_regclass(?), to_regclass('company')))"
        " AND NOT EXISTS (SELECT 1 FROM reads r WHERE NOT has_table_privilege(h.grantee, r.oid, 'SELECT'))) "
        "SELECT 'PUBLIC' FROM everyone WHERE reads "
        "UNION ALL SELECT quote_ident(pg_get_userbyid(x.grantee)) FROM readers x WHERE NOT (SELECT reads FROM everyone) "
        " AND NOT EXISTS (SELECT 1 FROM readers g WHERE g.grantee <> x.grantee AND pg_has_role(x.grantee, g.grantee, 'USAGE'))")
                          .arg(kRightsOf),
                      {name, name});
    if (!q)
        return std::nullopt;
    Rights out;
    // Every row becomes a SELECT without grant option.
    while (q->next())
        out << Right{q->value(0).toString(), QStringLiteral("SELECT"), false};
    return out;
}

// string_agg gives Null when no other role holds anything; that reads as empty text and there is
// nothing to revoke. Otherwise every grantee goes into one REVOKE, and the owner is left out, so
// the maker keeps its rights until the hand-over.
bool ObjectRights::revokeAll(Database& db, const QString& name)
{
    auto q = db.query(QStringLiteral("SELECT string_agg(DISTINCT %1, ', ') FROM pg_class c, %2 "
                                     "WHERE c.oid = to_regclass(?) AND a.grantee <> c.relowner")
                          .arg(kGrantee, kRightsOf),
                      {name});
    if (!q)
        return false;
    const QString others = q->next() ? q->value(0).toString() : QString();
    q->finish();
    return others.isEmpty() || db.exec(QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(name, others));
}

// One GRANT per right; at the first the server refuses it returns false, with the rights before it
// already granted.
bool ObjectRights::grant(Database& db, const QString& name, const Rights& rights)
{
    for (const Right& r : rights) {
        if (!db.exec(QStringLiteral("GRANT %1 ON %2 TO %3%4")
                         .arg(r.privilege, name, r.grantee,
                              r.grantable ? QStringLiteral(" WITH GRANT OPTION") : QString())))
            return false;
    }
    return true;
}

// With no known owner the object stays with its maker, and this counts as success.
bool ObjectRights::handToOwner(Database& db, const QString& object) const
{
    return m_owner.isEmpty() || db.exec(QStringLiteral("ALTER %1 OWNER TO %2").arg(object, m_owner));
}

bool ObjectRights::grantOn(Database& db, const QString& name, const QString& extends) const
{
    if (!db.isPostgres())
        return true;
    Rights rights;
    // An object that existed when read gets back exactly what it held, whatever its kind.
    if (const auto held = m_held.constFind(name.toLower()); held != m_held.constEnd()) {
        rights = *held;
    } else if (m_kind == Kind::Table) {
        // A new table copies the rights of the table it extends, or none if that name was not
        // read; with no table named it gets the rights common to all.
        rights = extends.isEmpty() ? m_common : m_tables.value(extends.toLower());
    } else {
        // A new view gets the common view rights plus SELECT for each role that can already read
        // everything it reads.
        const std::optional<Rights> readers = readersOfAllItReads(db, name);
        if (!readers)
            return false;
        rights = m_common + *readers;
    }
    const QString kind = m_kind == Kind::View ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
    // The steps stop at the first failure. Revoking first clears what default privileges gave, so
    // the grants that follow are all that is left; the hand-over comes last.
    return revokeAll(db, name) && grant(db, name, rights) && grantColumns(db, name)
        && handToOwner(db, kind + ' ' + name);
}

bool ObjectRights::grantColumns(Database& db, const QString& name) const
{
    const auto held = m_columns.constFind(name.toLower());
    if (held == m_columns.constEnd())
        return true;
    // A column the object made again no longer has keeps no right.
    auto q = db.query(QStringLiteral("SELECT quote_ident(attname) FROM pg_attribute WHERE attrelid = to_regclass(?) "
                                     "AND attnum > 0 AND NOT attisdropped"),
                      {name});
    if (!q)
        return false;
    QStringList columns;
    while (q->next())
        columns << q->value(0).toString();
    q->finish();
    for (const ColumnRight& c : *held) {
        // Both names are quoted by quote_ident, so the match is on identical text.
        if (!columns.contains(c.column))
            continue;
        if (!db.exec(QStringLiteral("GRANT %1 (%2) ON %3 TO %4%5")
                         .arg(c.right.privilege, c.column, name, c.right.grantee,
                              c.right.grantable ? QStringLiteral(" WITH GRANT OPTION") : QString())))
            return false;
    }
    return true;
}

bool ObjectRights::grantExecuteOn(Database& db, const QString& function) const
{
    if (!db.isPostgres())
        return true;
    // Whoever reads one of the program's views, or a column of one.
    auto q = db.query(QStringLiteral("SELECT DISTINCT lower(c.relname), %1 FROM pg_class c, %2 "
                                     "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'v' "
                                     "AND a.privilege_type = 'SELECT' AND a.grantee <> c.relowner "
                                     "UNION SELECT lower(c.relname), %1 FROM pg_class c JOIN pg_attribute t "
                                     "ON t.attrelid = c.oid, LATERAL aclexplode(t.attacl) a "
                                     "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'v' "
                                     "AND a.privilege_type = 'SELECT' AND a.grantee <> c.relowner")
                          .arg(kGrantee, kRightsOf));
    if (!q)
        return false;
    QStringList readers;
    // A grantee is taken only for views the program defines, and only once, whether its SELECT is
    // on the whole view or on a column.
    while (q->next())
        if (ViewDefinitions::find(q->value(0).toString()) && !readers.contains(q->value(1).toString()))
            readers << q->value(1).toString();
    q->finish();
    // And whoever the tables' owner's own default privileges give it to, as
    // when the owner makes it (every login, unless the owner took that back).
    auto byDefault = db.query(QStringLiteral(
        "WITH o AS (SELECT relowner AS role FROM pg_class WHERE oid = to_regclass('company')), "
        "d AS (SELECT a.grantee FROM o, LATERAL aclexplode(coalesce((SELECT x.defaclacl FROM pg_default_acl x "
        " WHERE x.defaclrole = o.role AND x.defaclobjtype = 'f' AND x.defaclnamespace = 0), acldefault('f', o.role))) a "
        " WHERE a.privilege_type = 'EXECUTE' AND a.grantee <> o.role "
        " UNION SELECT a.grantee FROM o, pg_default_acl x, LATERAL aclexplode(x.defaclacl) a WHERE x.defaclrole = o.role "
        " AND x.defaclobjtype = 'f' AND x.defaclnamespace = current_schema()::regnamespace "
        " AND a.privilege_type = 'EXECUTE' AND a.grantee <> o.role) "
        "SELECT %1 FROM d a")
                                  .arg(kGrantee));
    if (!byDefault)
        return false;
    // A global default ACL (namespace 0) replaces the built-in default, while schema-level entries
    // add to it; each role joins the readers once, and with no company table this adds no one.
    while (byDefault->next())
        if (!readers.contains(byDefault->value(0).toString()))
            readers << byDefault->value(0).toString();
    byDefault->finish();
    // What the maker's default privileges gave (PUBLIC's EXECUTE among them) is taken back.
    auto given = db.query(QStringLiteral("SELECT string_agg(DISTINCT %1, ', ') FROM pg_proc p, "
                                         "LATERAL aclexplode(coalesce(p.proacl, acldefault('f', p.proowner))) a "
                                         "WHERE p.oid = to_regprocedure(?) AND a.grantee <> p.proowner")
                              .arg(kGrantee),
                          {function});
    if (!given)
        return false;
    // With no other grantee, not even PUBLIC from the built-in default, the text is empty and the
    // REVOKE is skipped.
    const QString others = given->next() ? given->value(0).toString() : QString();
    given->finish();
    if (!others.isEmpty() && !db.exec(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM %2").arg(function, others)))
        return false;
    // All readers go into one GRANT; an empty list grants nothing beyond the owner's own rights.
    if (!readers.isEmpty()
        && !db.exec(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(function, readers.join(QStringLiteral(", ")))))
        return false;
    return handFunctionToOwner(db, function);
}

// Touches only the owner, not the rights, and checks the engine itself since it is called on its
// own.
bool ObjectRights::handFunctionToOwner(Database& db, const QString& function) const
{
    return !db.isPostgres() || handToOwner(db, QStringLiteral("FUNCTION ") + function);
}
