#pragma once
#include <QString>
#include <optional>

class Database;

// The picture table "ImageP" the product card keeps its pictures in, which
// older databases lack. A file gets it at first use; a server at connect,
// in the upgrade (any login that may read the products then reads it), and
// only from a login the server lets make it: until the owner connects, a
// desk's cards show no picture.
class ImageTable {
public:
    static inline const QString Name = QStringLiteral("ImageP");

    // Creates it when the database lacks it, in the form of the connection's
    // engine; on a server with the rights each login holds on Product, and
    // owned by the owner of the program's tables. Inside a caller's
    // transaction it runs in it (the caller's savepoint may undo it alone).
    // False (errors kept) when that fails.
    static bool createIfMissing(Database& db);

    // Whether this connection keeps pictures, for the products page and the
    // product card: the table is there, or made now on a file this program
    // may write. False where it is missing and may not be made here: a file
    // opened read-only simply has no pictures; on a server the first such
    // answer of a connection says once that the pictures wait for the
    // owner's connect. Nothing on a failure (errors kept).
    static std::optional<bool> forPictures(Database& db);
    // Why this connection has no pictures, as the clerk reads it.
    static QString whyNone(Database& db);
};
