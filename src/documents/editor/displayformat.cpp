/*
 * Turns stored values into display text and reports a format's decimal places; both decimal
 * queries pass straight through to AmountFormatter.
 */
#include "documents/editor/displayformat.h"
#include "app/util/amountformatter.h"
#include <QDate>
#include <QDateTime>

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
    // An invalid or null value shows as empty text.
    if (!value.isValid() || value.isNull())
        return QString();
    // Without a format, figures get AmountFormatter's plain form and any other value its own text.
    if (format.isEmpty())
        return AmountFormatter::isFigure(value) ? AmountFormatter::plain(value.toDouble()) : value.toString();
    bool ok = false;
    const double d = value.toDouble(&ok);
    // A value that does not convert to a number, such as a name, is shown as it is.
    if (!ok)
        return value.toString();
    return AmountFormatter::text(d, format);
}

QString DisplayFormat::date(const QVariant& value)
{
    // A date shows as month/day/two-digit year and a date-time adds the time of day; any other
    // type gives empty text.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("MM/dd/yy"));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("MM/dd/yy hh:mm:ss"));
    return {};
}
