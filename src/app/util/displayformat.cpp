#include "app/util/displayformat.h"
#include "app/util/amountformatter.h"
#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace {
// The locale's short form of a date with a four-digit year.
QString fullYearForm(const QLocale& locale)
{
    QString form = locale.dateFormat(QLocale::ShortFormat);
    if (!form.contains(QLatin1String("yyyy")))
        form.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return form;
}
}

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

QString DisplayFormat::shortDay(const QDate& date)
{
    const QLocale locale;
    const QString text = locale.toString(date, QLocale::ShortFormat);
    return readDate(text) == date ? text : locale.toString(date, fullYearForm(locale));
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
    if (!d.isValid()) {
        d = QLocale().toDate(t, fullYearForm(QLocale()));
        return d.isValid() ? std::optional(d) : std::nullopt;
    }
    // Two-digit years: 30 to 99 are 1930 to 1999, 00 to 29 are 2000 to 2029.
    if (d.year() < 1930)
        d = d.addYears(100);
    return d;
}
