/*
 * Adds each applied amount after rounding it to the amount places, rounds the sum, then adds the
 * rounded deposit.
 */
#include "documents/calc/paymenttotals.h"
#include "documents/calc/amounttext.h"

PaymentTotals::Result PaymentTotals::compute(const QList<std::optional<double>>& applied, const QString& depositText,
                                             int amountDecimals)
{
    Result r;
    double deposit = 0;
    // A blank deposit skips parsing and counts 0; a non-numeric one returns at once, leaving both
    // totals at 0.
    if (!depositText.trimmed().isEmpty()) {
        const std::optional<double> d = AmountText::strict(depositText);
        if (!d) {
            r.ok = false;
            r.error = QStringLiteral("Type mismatch");
            return r;
        }
        deposit = AmountText::displayed(*d, amountDecimals);
    }
    for (const std::optional<double>& a : applied)
        r.total += AmountText::displayed(a.value_or(0), amountDecimals);
    r.total = AmountText::displayed(r.total, amountDecimals);
    r.paidAmount = AmountText::displayed(r.total + deposit, amountDecimals);
    return r;
}
