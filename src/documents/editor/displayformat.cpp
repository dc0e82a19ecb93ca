#include "documents/editor/displayformat.h"
#include "app/util/amountformatter.h"

int DisplayFormat::decimals(const QString& format)
{
    return AmountFormatter::decimals(format);
}

int DisplayFormat::maxDecimals(const QString& format)
{
    return AmountFormatter::maxDecimals(format);
}

QString DisplayFormat::apply(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || format.isEmpty())
        return value.toString();
    return AmountFormatter::text(d, format);
}
