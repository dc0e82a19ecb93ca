/*
 * Wraps AmountFormatter and DateForm for boxes and grids. apply chooses between empty text, plain
 * figure text, the value's own text and formatted text. The date helpers write days in the fixed
 * month-first form or the locale's short form, optionally followed by the time.
 */
#include "app/util/displayformat.h"
#include "app/util/amountformatter.h"
#include "app/util/dateform.h"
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
    // Without a format, only figure types get plain number text; Bool, text and other values show
    // their own text.
    if (format.isEmpty())
        return AmountFormatter::isFigure(value) ? AmountFormatter::plain(value.toDouble()) : value.toString();
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        return value.toString();
    return AmountFormatter::text(d, format);
}

QString DisplayFormat::boxDate(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return fixedDay(value.toDate());
    if (value.typeId() == QMetaType::QDateTime)
        return fixedMoment(value.toDateTime());
    // Any other type, including a date held as text, gives "".
    return {};
}

namespace {

QString withTime(const QString& day, const QDateTime& when)
{
    // The time is always 24-hour with seconds, after one space.
    return day + when.time().toString(QStringLiteral(" HH:mm:ss"));
}

}

QString DisplayFormat::fixedDay(const QDate& date)
{
    // Through the boxes' own writer: a year two digits would read in another
    // century keeps four.
    return date.isValid() ? DateForm::monthFirst().write(date) : QString();
}

QString DisplayFormat::fixedMoment(const QDateTime& when)
{
    // The day part goes through fixedDay, so its century rule applies here too.
    return withTime(fixedDay(when.date()), when);
}

QString DisplayFormat::localeDay(const QDate& date)
{
    return date.isValid() ? DateForm::localeShort().write(date) : QString();
}

QString DisplayFormat::localeMoment(const QDateTime& when)
{
    return withTime(localeDay(when.date()), when);
}
