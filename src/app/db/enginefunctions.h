#pragma once
#include <QString>

class QSqlDatabase;

// What an SQLite connection of the program adds for its own queries, so that
// they compare as PostgreSQL does. The file never refers to them (views and
// indexes use only SQLite's built-in functions and NOCASE), so the sqlite3
// shell and other SQLite tools open, query and check it:
// - the FOLDCASE collation folds every letter (NOCASE folds ASCII only), so
//   codes and numbers that differ only in the case of an accented letter are
//   one code on both engines in lookups, checks and filters;
// - fold(text), the same folding for LIKE patterns.
class EngineFunctions {
public:
    // The collation of the program's own case-blind comparisons on SQLite.
    static constexpr const char* FoldCollation = "FOLDCASE";

    // False with the reason in `error` when the connection is no SQLite one
    // or the engine refuses a registration.
    static bool installOnSqlite(const QSqlDatabase& db, QString* error);
    // PostgreSQL's round4, the rounding of the views, created with them.
    static QString postgresRound4();
    // Its signature, for the statements that name it.
    static inline const QString PostgresRound4 = QStringLiteral("round4(double precision)");
};
