#pragma once
#include <QVariant>

// The quantities a receiving line copied from a purchase-order line starts
// with: what is still to receive, never below 0.
class ReceiveQuantities {
public:
    struct Result {
        double ordered = 0;
        double receivedBefore = 0;
        double toReceive = 0;
    };
    // Null or blank counts 0.
    static Result compute(const QVariant& ordered, const QVariant& receivedBefore);
};
