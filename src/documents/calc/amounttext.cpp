#include "documents/calc/amounttext.h"
#include "app/util/amountformatter.h"
#include "app/util/conversions.h"

namespace AmountText {

double lenient(const QString& text)
{
    return strict(text).value_or(0.0);
}

std::optional<double> strict(const QString& text)
{
    if (!IsNumeric(text))
        return std::nullopt;
    return ToDouble(text);
}

double displayed(double value, int decimals)
{
    return AmountFormatter::round(value, decimals);
}

QString fieldName(const QString& caption)
{
    QString name = caption.trimmed();
    // Every trailing colon goes, then the spaces before it; e.g. " Tax :: " gives "Tax".
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

QString mustBeNumeric(const QString& caption)
{
    return QStringLiteral("The %1 must be numeric").arg(fieldName(caption));
}

}
