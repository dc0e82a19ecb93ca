/*
 * Recomputes a product's list price and then its sales price from the cost, by the method chosen
 * for each. fromCost handles markup and margin; any other method, "Manual" included, yields
 * nothing, which keeps the price given. The list price is set first, so "Discount from List" works
 * from the new list price.
 */
#include "documents/calc/pricemethods.h"
#include "app/util/conversions.h"
#include <QStringList>
#include <cmath>
#include <optional>

namespace {

const QString kMarkup = QStringLiteral("% Markup from Cost");
const QString kMargin = QStringLiteral("Margin from Cost");
const QString kDiscount = QStringLiteral("Discount from List");

// A percentage reads like the digits at the start of its text.
double percent(const QVariant& v)
{
    return ValText(BlankToZero(v).toString()).toDouble();
}

std::optional<double> number(const QVariant& v)
{
    const QVariant z = BlankToZero(v);
    if (!IsNumeric(z))
        return std::nullopt;
    return ToDouble(z);
}

std::optional<double> fromCost(const QString& method, std::optional<double> cost, double pct)
{
    if (!cost)
        return std::nullopt;
    if (method == kMarkup)
        return *cost * (100 + pct) / 100;
    if (method == kMargin) {
        // A margin of 100 % leaves no divisor: the price stays as it was.
        if (100 - pct == 0)
            return std::nullopt;
        // Margin is a share of the price: cost 80 at 20 gives 80 / 0.8 = 100.
        return *cost / ((100 - pct) / 100);
    }
    return std::nullopt;
}

}

QStringList PriceMethods::listMethods()
{
    return {QStringLiteral("Manual "), kMarkup, kMargin};
}

QStringList PriceMethods::salesMethods()
{
    return {QStringLiteral("Manual"), kMarkup, kMargin, kDiscount};
}

PriceMethods::Result PriceMethods::recalculate(const Input& in)
{
    Result r{in.listPrice, in.salesPrice};
    const std::optional<double> cost = number(in.cost);
    if (const auto list = fromCost(in.methodList.trimmed(), cost, percent(in.percentList))) {
        r.listPrice = *list;
        r.listChanged = true;
    }
    const QString sales = in.methodSales.trimmed();
    std::optional<double> price;
    if (sales == kDiscount) {
        if (const auto list = number(r.listPrice))
            price = *list * (100 - percent(in.percentSales)) / 100;
    } else {
        price = fromCost(sales, cost, percent(in.percentSales));
    }
    // An infinite or NaN result leaves the sales price and its flag untouched.
    if (price && std::isfinite(*price)) {
        r.salesPrice = *price;
        r.salesChanged = true;
    }
    return r;
}
