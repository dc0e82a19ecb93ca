/*
 * Resolves the stored formats to their defaults and leaves the rounding to AmountFormatter,
 * passing it the decimal places counted from the amount format.
 */
#include "app/util/numberformats.h"
#include "app/util/amountformatter.h"

QString NumberFormats::amountFormat() const
{
    return amount.isEmpty() ? QStringLiteral("###,##0.00") : amount;
}

QString NumberFormats::priceFormat() const
{
    // An unset price falls back to the resolved amount format, so with both unset the price format
    // is also "###,##0.00".
    return price.isEmpty() ? amountFormat() : price;
}

int NumberFormats::amountDecimals() const
{
    return AmountFormatter::decimals(amountFormat());
}

double NumberFormats::money(double value) const
{
    return AmountFormatter::money(value, amountDecimals());
}

double NumberFormats::balanceDue(const QVariant& total, const QVariant& paid) const
{
    return AmountFormatter::balanceDue(total, paid, amountDecimals());
}
