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
const QLatin1String kGrantee("CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(a.grantee)) END");

}

std::optional<ObjectRights> ObjectRights::read(Database& db, Kind kind)
{
    ObjectRights out;
    out.m_kind = kind;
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
    if (!q)
        return std::nullopt;
    QHash<QString, Rights> views;
    while (q->next()) {
        const bool view = q->value(0).toBool();
        const QString name = q->value(1).toString();
        const bool ours = view ? ViewDefinitions::find(name) != nullptr : SchemaCatalogue::get().table(name) != nullptr;
        if (!ours)
            continue;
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
    out.m_held = kind == Kind::View ? views : out.m_tables;
    out.m_common = common(out.m_held.isEmpty() ? out.m_tables : out.m_held);
    auto owner = db.query(QStringLiteral("SELECT quote_ident(pg_get_userbyid(c.relowner)) FROM pg_class c WHERE "
                                         "c.relnamespace = current_schema()::regnamespace AND c.relname = 'company' "
                                         "AND c.relkind IN ('r', 'p')"));
    if (!owner)
        return std::nullopt;
    if (owner->next())
        out.m_owner = owner->value(0).toString();
    return out;
}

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
    while (q->next())
        out << Right{q->value(0).toString(), QStringLiteral("SELECT"), false};
    return out;
}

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

bool ObjectRights::handToOwner(Database& db, const QString& object) const
{
    return m_owner.isEmpty() || db.exec(QStringLiteral("ALTER %1 OWNER TO %2").arg(object, m_owner));
}

bool ObjectRights::grantOn(Database& db, const QString& name, const QString& extends) const
{
    if (!db.isPostgres())
        return true;
    Rights rights;
    if (const auto held = m_held.constFind(name.toLower()); held != m_held.constEnd()) {
        rights = *held;
    } else if (m_kind == Kind::Table) {
        rights = extends.isEmpty() ? m_common : m_tables.value(extends.toLower());
    } else {
        const std::optional<Rights> readers = readersOfAllItReads(db, name);
        if (!readers)
            return false;
        rights = m_common + *readers;
    }
    const QString kind = m_kind == Kind::View ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
    return revokeAll(db, name) && grant(db, name, rights) && handToOwner(db, kind + ' ' + name);
}

bool ObjectRights::grantExecuteOn(Database& db, const QString& function) const
{
    if (!db.isPostgres())
        return true;
    auto q = db.query(QStringLiteral("SELECT DISTINCT lower(c.relname), %1 FROM pg_class c, %2 "
                                     "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'v' "
                                     "AND a.privilege_type = 'SELECT' AND a.grantee <> c.relowner")
                          .arg(kGrantee, kRightsOf));
    if (!q)
        return false;
    QStringList readers;
    while (q->next())
        if (ViewDefinitions::find(q->value(0).toString()) && !readers.contains(q->value(1).toString()))
            readers << q->value(1).toString();
    q->finish();
    if (!readers.isEmpty()
        && !db.exec(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(function, readers.join(QStringLiteral(", ")))))
        return false;
    return handToOwner(db, QStringLiteral("FUNCTION ") + function);
}
