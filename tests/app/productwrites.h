/*
 * Lists four ways of adding a Product row through Database, so a test can run the same check once
 * per way and report each by its label. Each entry takes a database and a product code and returns
 * true when the row was stored.
 */
#pragma once
#include "app/db/database.h"
#include <QString>
#include <functional>
#include <vector>

// The ways a write reaches the database through its layer, each adding a
// product with the given code; true when it was stored.
struct ProductWrite {
    const char* what;
    std::function<bool(Database&, const QString&)> run;
};

inline const std::vector<ProductWrite>& productWrites()
{
    // Built once, on the first call, as a function-local static, and shared by every caller
    // through the returned reference.
    static const std::vector<ProductWrite> writes = {
        {"a statement with values",
         [](Database& db, const QString& code) {
             return db.exec(QStringLiteral("INSERT INTO Product (ProductCode) VALUES (?)"), {code});
         }},
        {"an insert giving its key",
         [](Database& db, const QString& code) {
             // A failed insert gives a key that converts to 0 or less, so only a positive key
             // counts as stored.
             return db.insertReturningKey(QStringLiteral("INSERT INTO Product (ProductCode) VALUES (?)"), {code},
                                          QStringLiteral("ProductKey"))
                        .toInt()
                 > 0;
         }},
        {"a statement as it stands",
         [](Database& db, const QString& code) {
             // Puts the code into the statement text itself instead of binding it, so exec
             // receives no values.
             return db.exec(QStringLiteral("INSERT INTO Product (ProductCode) VALUES ('%1')").arg(code));
         }},
        {"a save in a transaction",
         [](Database& db, const QString& code) {
             Transaction t(db);
             // The && chain runs left to right: no insert when the transaction did not start, and
             // commit only after a successful insert.
             return t.started()
                 && db.exec(QStringLiteral("INSERT INTO Product (ProductCode) VALUES (?)"), {code}) && t.commit();
         }},
    };
    return writes;
}
