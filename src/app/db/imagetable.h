#pragma once
#include <QString>

class Database;

// The picture table "ImageP" the product card keeps its pictures in, which
// older databases lack. A file gets it at first use; a server at connect,
// in the upgrade (any login that may read the products then reads it).
class ImageTable {
public:
    static inline const QString Name = QStringLiteral("ImageP");

    // Creates it when the database lacks it, in the form of the connection's
    // engine; on a server with the rights each login holds on Product, and
    // owned by the owner of the program's tables. False (errors kept) when
    // that fails.
    static bool createIfMissing(Database& db);
};
