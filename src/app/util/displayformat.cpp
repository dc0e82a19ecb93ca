#include "app/util/displayformat.h"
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
    if (!value.isValid() || value.isNull())
        return QString();
    if (format.isEmpty())
        return AmountFormatter::isFigure(value) ? AmountFormatter::plain(value.toDouble()) : value.toString();
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        return value.toString();
    return AmountFormatter::text(d, format);
}

QString DisplayFormat::date(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return day(value.toDate());
    if (value.typeId() == QMetaType::QDateTime)
        return moment(value.toDateTime());
    return {};
}

QString DisplayFormat::day(const QDate& date)
{
    return date.toString(QStringLiteral("MM/dd/yy"));
}

QString DisplayFormat::moment(const QDateTime& when)
{
    return day(when.date()) + when.time().toString(QStringLiteral(" HH:mm:ss"));
}
