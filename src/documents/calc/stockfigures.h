#pragma once
#include <QVariant>

// The product card's four stock figures from the stock views: received (R),
// sold (S), allocated (A) and on order (O), each Null or blank as 0.
class StockFigures {
public:
    struct Figure {
        double value = 0;
        bool negative = false;   // shown red
    };
    struct Result {
        Figure onHand, allocated, onOrder, available;
    };
    static Result compute(const QVariant& received, const QVariant& sold, const QVariant& allocated,
                          const QVariant& onOrder, bool nonStock, bool nonDepleting);
};
