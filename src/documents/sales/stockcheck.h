#pragma once
#include <QString>
#include <QVariant>

class Database;

// The warning a sale line draws when its quantity exceeds the product's
// stock on hand. It looks at the one line against the stored documents'
// stock; products kept without stock or not depleted, and products with no
// stock row, are never checked. The line is accepted all the same.
class StockCheck {
public:
    // The warning text, or "" when there is none. A quantity that is no
    // number counts as 1.
    static QString warning(Database& db, const QString& code, const QVariant& quantity);
    // Shows a warning, when there is one, titled "Not enough stock".
    static void show(const QString& warning);
};
