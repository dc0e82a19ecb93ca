#pragma once

class Database;

// The picture table "ImageP" the product card keeps its pictures in, which
// older databases lack.
class ImageTable {
public:
    // Creates it when the database lacks it, in the form of the connection's
    // engine; false (errors kept) when that fails.
    static bool createIfMissing(Database& db);
};
