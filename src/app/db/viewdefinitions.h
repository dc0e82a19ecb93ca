#pragma once
#include "app/db/dbparams.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// One view of the schema: its name as the program spells it, the SELECT it
// stands for and the views it reads (which must exist before it).
struct ViewDefinition {
    QString name;
    QString select;
    QStringList dependsOn;
    // SQLite's own SELECT, for the few views whose best shape differs
    // between the two planners; empty where `select` serves both.
    QString sqliteSelect;
    // The same rows and figures with every sum taken in one grouped pass over
    // the rows it sums, for a list sorted by a figure (both engines); empty
    // for a view without sums of other rows.
    QString groupedSelect;
};

// The views over the twenty tables. Stock figures, paid sums and balances are
// never stored; every one of them is read from here. The SQL is written once
// for both SQLite and PostgreSQL (but where a planner needs its own shape),
// and the list is kept in creation order.
class ViewDefinitions {
public:
    // Every view, in an order where each comes after the views it reads.
    static const QList<ViewDefinition>& all();
    static QStringList names();
    // Case-insensitive; nullptr for a name that is no view of ours.
    static const ViewDefinition* find(const QString& name);
    // "CREATE VIEW name AS ..." in the engine's form (empty for an unknown name).
    static QString createStatement(const QString& name, DbEngine engine);
    // The view's grouped form in the engine's words, a SELECT the program
    // reads as a derived table (so the database holds nothing more); empty
    // for an unknown name or a view without one.
    static QString groupedSelect(const QString& name, DbEngine engine);
    // The views that read the given one, directly or through others, in
    // creation order (the view itself not included).
    static QStringList dependents(const QString& name);

    // Drops and re-creates every view. Runs inside the caller's transaction
    // when there is one (its own otherwise); false with the provider's errors
    // kept in db on failure, and then nothing has changed.
    static bool createAll(Database& db);
    // Drops and re-creates the named views and every view that reads them;
    // the same transaction rules as createAll. An unknown name fails. On
    // PostgreSQL the rights other logins held on our views are granted again,
    // a view made new gets those they hold on what it reads (ObjectRights),
    // the readers of the views may call their rounding, and all of it is the
    // tables' owner's.
    static bool recreate(Database& db, const QStringList& names);
    static bool recreate(Database& db, const QString& name) { return recreate(db, QStringList{name}); }
    // What a current view of ours holds in the database to tell its form:
    // on SQLite its CREATE statement, on PostgreSQL a digest of it kept as
    // the view's comment. Empty for an unknown name.
    static QString signature(const QString& name, DbEngine engine);
    // The database's views (lower-case names) with what they hold as above.
    static QHash<QString, QString> stored(Database& db);
    // Whether the database holds a view of that name (case-insensitive).
    static bool exists(Database& db, const QString& name);
};
