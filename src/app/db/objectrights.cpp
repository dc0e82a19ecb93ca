#include "app/db/objectrights.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include <QMap>

std::optional<ObjectRights> ObjectRights::read(Database& db, Kind kind)
{
    ObjectRights out;
    if (!db.isPostgres())
        return out;
    // Every table and view of the schema with each right of another login
    // (an object nobody else holds a right on stands once, without one). No
    // ACL stored means the owner's rights alone, which it holds all the same.
    auto q = db.query(QStringLiteral(
        "SELECT c.relkind = 'v', lower(c.relname), a.privilege_type, a.is_grantable, "
        "CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(a.grantee)) END "
        "FROM pg_class c LEFT JOIN LATERAL aclexplode(coalesce(c.relacl, acldefault('r', c.relowner))) a "
        "ON a.grantee <> (SELECT oid FROM pg_roles WHERE rolname = current_user) "
        "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'p', 'v') "
        "ORDER BY 2, 5, 3"));
    if (!q)
        return std::nullopt;
    QHash<QString, Rights> tables;
    QHash<QString, Rights> views;
    while (q->next()) {
        const bool view = q->value(0).toBool();
        const QString name = q->value(1).toString();
        const bool ours = view ? ViewDefinitions::find(name) != nullptr : SchemaCatalogue::get().table(name) != nullptr;
        if (!ours)
            continue;
        Rights& rights = (view ? views : tables)[name];
        if (q->value(2).isNull())
            continue;
        const Right right{q->value(4).toString(), q->value(2).toString(), q->value(3).toBool()};
        // Granted by two grantors, a right is held once (rows come sorted).
        if (!rights.isEmpty() && rights.last().grantee == right.grantee && rights.last().privilege == right.privilege)
            rights.last().grantable = rights.last().grantable || right.grantable;
        else
            rights << right;
    }
    out.m_held = kind == Kind::View ? views : tables;
    out.m_common = common(out.m_held.isEmpty() ? tables : out.m_held);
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

bool ObjectRights::grantOn(Database& db, const QString& name) const
{
    const auto held = m_held.constFind(name.toLower());
    for (const Right& r : held != m_held.constEnd() ? *held : m_common) {
        if (!db.exec(QStringLiteral("GRANT %1 ON %2 TO %3%4")
                         .arg(r.privilege, name, r.grantee,
                              r.grantable ? QStringLiteral(" WITH GRANT OPTION") : QString())))
            return false;
    }
    return true;
}
