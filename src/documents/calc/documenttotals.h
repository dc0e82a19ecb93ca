#pragma once
#include "documents/calc/amounttext.h"
#include <QList>
#include <QString>
#include <optional>

// The totals of a sale document (invoice, sale order) and of a purchase
// order: line extensions (or unit prices from extensions), sub total, the
// discount from a percent, two taxes, total and balance due. Header amounts
// are the boxes' texts; a value written into a box is read back by the
// later steps as the box shows it.
class DocumentTotals {
public:
    enum class TaxableMatch {
        YAnyCase,   // "Y" or "y" (sale documents)
        YExact      // "Y" only (purchase orders)
    };

    struct Rules {
        TaxableMatch taxable = TaxableMatch::YAnyCase;
        bool roundDiscount = false;   // purchase orders keep two decimals
        int amountDecimals = 2;       // what the amount boxes show
    };

    struct Line {
        std::optional<double> quantity;
        std::optional<double> price;
        std::optional<double> extension;
        QString taxable;
    };

    struct Header : BoxAmounts {
        QString taxRate2, tax2;
        bool calcTax2 = false, taxShipping2 = false;
        QString signature;   // "1": the second tax is taken on the first
        bool priceFromExtension = false;
    };

    struct Result {
        bool ok = true;
        QString error;
        // Per line, what was written (lines after a failure keep theirs).
        QList<Line> lines;
        std::optional<double> discount;   // written only from a percent
        double subTotal = 0;
        double taxableBase = 0;
        std::optional<double> tax;
        std::optional<double> tax2;
        double total = 0;
        double balanceDue = 0;
    };

    static Result compute(const Rules& rules, const Header& header, const QList<Line>& lines);
    static bool isTaxable(TaxableMatch match, const QString& mark);
};
