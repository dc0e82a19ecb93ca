#pragma once
#include "documents/calc/amounttext.h"
#include <QList>
#include <QString>
#include <optional>

// The totals of a receiving list and the landed unit cost of each line: its
// receive price raised by its shares of the discount, the shipping and the
// tax, the rounding difference going to the last received line. Header
// amounts are the boxes' texts, read as the boxes show them.
class LandedCost {
public:
    struct Line {
        std::optional<double> received;       // ToDayReceiv
        std::optional<double> receivePrice;   // ReceivPrice
        QString taxable;
        // Written:
        std::optional<double> costs;
        std::optional<double> extension;
    };

    struct Header : BoxAmounts {
        int amountDecimals = 2;
    };

    struct Result {
        bool ok = true;
        QString error;
        QList<Line> lines;
        std::optional<double> discount;   // written only from a percent
        std::optional<double> subTotal;
        std::optional<double> tax;        // written only when the tax is computed
        std::optional<double> total;
        std::optional<double> balanceDue;
    };

    static Result compute(const Header& header, const QList<Line>& lines);
};
