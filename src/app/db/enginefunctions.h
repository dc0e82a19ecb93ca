#pragma once
#include <QString>

class QSqlDatabase;

// What an SQLite connection of the program adds to the engine so that it
// compares and rounds as PostgreSQL does:
// - the NOCASE collation folds every letter (SQLite's own folds ASCII only),
//   so codes and numbers that differ only in the case of an accented letter
//   are one code on both engines;
// - fold(text), the same folding for LIKE patterns;
// - round4(x), the one rounding of amounts and quantities both engines use
//   (PostgreSQL gets it as an SQL function of the same arithmetic).
class EngineFunctions {
public:
    // False with the reason in `error` when the connection is no SQLite one
    // or the engine refuses a registration.
    static bool installOnSqlite(const QSqlDatabase& db, QString* error);
    // The PostgreSQL form of round4, created with the views.
    static QString postgresRound4();
};
