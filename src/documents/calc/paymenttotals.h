#pragma once
#include <QList>
#include <QString>
#include <optional>

// The payment editor's totals: the applied total is the sum of the rows'
// applied amounts, the paid amount that sum plus the deposit box's number.
class PaymentTotals {
public:
    struct Result {
        bool ok = true;
        QString error;
        double total = 0;
        double paidAmount = 0;
    };
    // An empty row amount counts 0; a blank deposit 0; a deposit that is no
    // number fails and changes nothing. Amounts and totals are money: rounded
    // to the amount format's places.
    static Result compute(const QList<std::optional<double>>& applied, const QString& depositText,
                          int amountDecimals = 2);
};
