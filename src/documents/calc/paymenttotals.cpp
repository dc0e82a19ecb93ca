#include "documents/calc/paymenttotals.h"
#include "documents/calc/amounttext.h"

PaymentTotals::Result PaymentTotals::compute(const QList<std::optional<double>>& applied, const QString& depositText)
{
    Result r;
    double deposit = 0;
    if (!depositText.trimmed().isEmpty()) {
        const std::optional<double> d = AmountText::strict(depositText);
        if (!d) {
            r.ok = false;
            r.error = QStringLiteral("Type mismatch");
            return r;
        }
        deposit = *d;
    }
    for (const std::optional<double>& a : applied)
        r.total += a.value_or(0);
    r.paidAmount = r.total + deposit;
    return r;
}
