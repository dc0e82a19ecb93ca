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

std::optional<QDate> DisplayFormat::readDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QDate d = QDate::fromString(t, Qt::ISODate);
    if (d.isValid())
        return d;
    d = QDate::fromString(t, QStringLiteral("M/d/yy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("M/d/yyyy"));
    if (!d.isValid())
        d = QLocale().toDate(t, QLocale::ShortFormat);
    if (!d.isValid())
        return std::nullopt;
    // Two-digit years: 30 to 99 are 1930 to 1999, 00 to 29 are 2000 to 2029.
    if (d.year() < 1930)
        d = d.addYears(100);
    return d;
}
