/*
 * Turns query values into the strings the fixed layouts print, either through a Form chosen by
 * formatted() or through the direct helpers. Number formats go through DisplayFormat::apply. Dates
 * go through one shared conversion that also accepts ISO text. Null gives an empty string, except
 * where blankToSpace and amountOrZero put in a blank or a zero.
 */
#include "printing/layouts/layouttext.h"
#include "app/util/numberformats.h"
#include "app/db/connection.h"
#include "app/util/displayformat.h"
#include <QDateTime>
#include <QLocale>

namespace {

QString withFormat(const QVariant& value, const QString& format)
{
    // An empty format, as when the price or amount format is unset, falls back to
    // Connection::NumberFormat(2).
    return DisplayFormat::apply(value, format.isEmpty() ? Connection::NumberFormat(2) : format);
}

}

QString LayoutText::formatted(const QVariant& value, Form form, const NumberFormats& formats)
{
    switch (form) {
    case Form::BlankToSpace:
        return blankToSpace(value);
    case Form::Date:
        return asDate(value);
    case Form::Amount:
        return amountOrZero(value, formats);
    case Form::Text:
        // Form::Text leaves the switch, so plain text is also the result for any value outside the
        // listed cases.
        break;
    }
    return asText(value);
}

QString LayoutText::asText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

QString LayoutText::figure(const QVariant& value)
{
    return DisplayFormat::apply(value, QString());
}

QString LayoutText::blankToSpace(const QVariant& value)
{
    const QString text = asText(value);
    // The blank test is made on the trimmed text, but non-blank text is returned untrimmed, so "
    // a " keeps its blanks.
    return text.trimmed().isEmpty() ? QStringLiteral(" ") : text;
}

namespace {

// A date value as the engines give it: a date, a date and time, or ISO text.
QDateTime toDateTime(const QVariant& value)
{
    QDateTime when = value.toDateTime();
    // Only string values get the ISO retries: first as a date and time, then as a date alone.
    if (value.typeId() == QMetaType::QString && !when.isValid()) {
        when = QDateTime::fromString(value.toString(), Qt::ISODate);
        if (!when.isValid())
            when = QDateTime(QDate::fromString(value.toString(), Qt::ISODate), QTime());
    }
    return when;
}

}

QString LayoutText::asDay(const QVariant& value)
{
    if (value.isNull())
        return {};
    const QDateTime when = toDateTime(value);
    // Text that cannot be read as a date prints as it stands rather than being dropped.
    return when.isValid() ? DisplayFormat::localeDay(when.date()) : value.toString();
}

QString LayoutText::asDate(const QVariant& value)
{
    if (value.isNull())
        return {};
    const QDateTime when = toDateTime(value);
    if (!when.isValid())
        return value.toString();
    // A QDate value never shows a time. Other values show one only when it is valid and not
    // midnight, so a date-time stored at 00:00 prints as the day alone.
    if (value.typeId() != QMetaType::QDate && when.time().isValid() && when.time() != QTime(0, 0))
        return DisplayFormat::localeMoment(when);
    return DisplayFormat::localeDay(when.date());
}

QString LayoutText::price(const QVariant& value, const NumberFormats& formats)
{
    return withFormat(value, formats.price);
}

QString LayoutText::amount(const QVariant& value, const NumberFormats& formats)
{
    return withFormat(value, formats.amount);
}

QString LayoutText::amountOrZero(const QVariant& value, const NumberFormats& formats)
{
    // Null and whitespace-only values are replaced by 0.0 before formatting, so they print in the
    // amount format like a real zero.
    return amount(value.isNull() || value.toString().trimmed().isEmpty() ? QVariant(0.0) : value, formats);
}

QString LayoutText::taxRate(const QVariant& value)
{
    // Always three decimals in the default locale; text that is not a number converts to 0.
    return QLocale().toString(value.toDouble(), 'f', 3) + QStringLiteral(" %");
}

QString LayoutText::plainNumber(const QVariant& value)
{
    QString text = QString::number(value.toDouble(), 'g', 15);
    // Example: 0.5 gives "0.5", then ".5"; -0.25 gives "-0.25", then "-.25"; 12.5 stays as it is.
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

QString LayoutText::rate(const QVariant& value)
{
    // The value is converted to a double first, so numeric text is formatted as a number by
    // figure().
    return figure(value.toDouble()) + QStringLiteral(" %");
}

bool LayoutText::isZero(const QVariant& value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return true;
    bool ok = false;
    const double v = value.toDouble(&ok);
    // Text that does not convert to a number counts as non-zero.
    return ok && v == 0;
}

QString LayoutText::markControls(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 20)
            c = QLatin1Char('|');
    return text;
}
