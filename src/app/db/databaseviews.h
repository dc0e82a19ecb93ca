#pragma once
#include <QStringList>

class Database;

// The program's database views: what they are called and how they come to
// be. The upgrade calls it inside its own transaction on every connect.
class DatabaseViews {
public:
    virtual ~DatabaseViews() = default;

    // Every view, in creation order (a view after the views it reads).
    virtual QStringList names() const;

    // The views named in `outdated` and every view that is missing or holds
    // another form than the program's (an older program's view); reads the
    // database only. Empty when the views are current.
    virtual QStringList toDo(Database& db, const QStringList& outdated) const;

    // Re-creates the views of toDo(), together with the views that read them:
    // DROP VIEW IF EXISTS, then CREATE VIEW, in creation order. Runs inside
    // the caller's transaction and never commits; false at the first failure,
    // the provider's errors kept on `db`.
    virtual bool createMissingOrOutdated(Database& db, const QStringList& outdated);
};
