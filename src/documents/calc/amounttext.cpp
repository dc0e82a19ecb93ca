#include "documents/calc/amounttext.h"
#include "app/util/conversions.h"
#include <cmath>

namespace AmountText {

double lenient(const QString& text)
{
    return strict(text).value_or(0.0);
}

std::optional<double> strict(const QString& text)
{
    if (!IsNumeric(text))
        return std::nullopt;
    return Module1::ToDouble(text);
}

double displayed(double value, int decimals)
{
    if (decimals < 0)
        return value;
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

}
