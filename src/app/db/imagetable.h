#pragma once
#include <QString>

class Database;

// The picture table "ImageP" the product card keeps its pictures in, which
// older databases lack. A file gets it at first use; a server at connect,
// in the upgrade (any login that may read the others then reads it).
class ImageTable {
public:
    static inline const QString Name = QStringLiteral("ImageP");

    // Creates it when the database lacks it, in the form of the connection's
    // engine, with the rights other logins hold on the program's tables;
    // false (errors kept) when that fails.
    static bool createIfMissing(Database& db);
};
