#pragma once
#include <QString>
#include <QVariant>

// The product card's price methods: the list price and then the sales price
// recomputed from the cost by the method chosen for each.
class PriceMethods {
public:
    struct Input {
        QVariant cost;           // YourCost
        QVariant listPrice;      // ListPrice
        QVariant salesPrice;     // SalesPrice
        QVariant percentList;    // PercentList
        QVariant percentSales;   // PercentSales
        QString methodList;      // MethodList
        QString methodSales;     // MethodSales
    };
    struct Result {
        QVariant listPrice;
        QVariant salesPrice;
        bool listChanged = false;
        bool salesChanged = false;
    };

    static QStringList listMethods();    // "Manual ", "% Markup from Cost", "Margin from Cost"
    static QStringList salesMethods();   // "Manual", ..., "Discount from List"

    // A method that cannot be computed (a margin of 100 % or more, which has
    // no finite price; a cost that is no number) leaves that price as it was.
    static Result recalculate(const Input& input);
};
