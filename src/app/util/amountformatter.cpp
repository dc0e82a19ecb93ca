/*
 * Turns doubles into the text and rounded money values the program shows. round is the core: it
 * scales, floors and rounds up at a half, with a small tolerance; money and balanceDue round
 * through it. text reads a format's digit counts through fraction, decimals and maxDecimals,
 * rounds to the most places, then trims, pads, groups and signs with the locale's characters.
 * plain and plainTyped give unformatted text.
 */
#include "app/util/amountformatter.h"
#include "app/util/conversions.h"
#include <QRegularExpression>
#include <cmath>

namespace {
// With no point the result is empty, so a format such as "#,##0" has no decimals.
QString fraction(const QString& format)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    return point < 0 ? QString() : format.mid(point + 1);
}
}

double AmountFormatter::round(double value, int decimals)
{
    // A negative place count, NaN or an infinity comes back unchanged.
    if (decimals < 0 || !std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    const double x = std::fabs(value) * scale;
    // Example: round(0.125, 2) gives x = 12.5 and whole = 12; 0.5 passes the test, so whole
    // becomes 13 and the result is 0.13.
    double whole = std::floor(x);
    // A fraction a few units of the last binary place short of one half is
    // the half the decimal figure holds.
    if (x - whole >= 0.5 - (x + 1.0) * 1e-12)
        whole += 1;
    const double r = whole / scale;
    // The check r != 0 keeps a negative value that rounds to zero from giving -0: round(-0.001, 2)
    // returns 0.
    return value < 0 && r != 0 ? -r : r;
}

double AmountFormatter::money(double value, int decimals)
{
    return round(value, decimals);
}

double AmountFormatter::balanceDue(const QVariant& total, const QVariant& paid, int decimals)
{
    return money(ToDouble(BlankToZero(total)) - ToDouble(BlankToZero(paid)), decimals);
}

int AmountFormatter::decimals(const QString& format)
{
    // Counts only the "0"s after the point: "###,##0.00" gives 2, "#0.####" gives 0.
    return static_cast<int>(fraction(format).count(QLatin1Char('0')));
}

int AmountFormatter::maxDecimals(const QString& format)
{
    const QString f = fraction(format);
    // "#0.####" gives 4; "0.00" gives 2.
    return static_cast<int>(f.count(QLatin1Char('0')) + f.count(QLatin1Char('#')));
}

QString AmountFormatter::text(double value, const QString& format, const QLocale& locale)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? format : format.left(point);
    const int minDecimals = decimals(format);
    const int most = maxDecimals(format);
    // Zeros before the point are the integer digits always shown: "###,##0.00" gives 1.
    const int minDigits = static_cast<int>(whole.count(QLatin1Char('0')));
    const bool group = whole.contains(QLatin1Char(','));

    const double rounded = round(value, most);
    // The magnitude is written in fixed notation at the most places, and the sign is added last.
    // "#0.####" with 1.5 gives "1.5000" here.
    QString digits = QString::number(std::fabs(rounded), 'f', most);
    QString intPart = digits.section(QLatin1Char('.'), 0, 0);
    QString decPart = digits.section(QLatin1Char('.'), 1);
    // Trailing zeros go down to the places always shown, so "1.5000" keeps "5".
    while (decPart.size() > minDecimals && decPart.endsWith(QLatin1Char('0')))
        decPart.chop(1);
    // "#0.00" shows 0.5 as "0.50", "#.##" as ".5".
    if (intPart == QLatin1String("0") && minDigits == 0)
        intPart.clear();
    while (intPart.size() < minDigits)
        intPart.prepend(QLatin1Char('0'));
    if (group) {
        const QString sep = locale.groupSeparator();
        // Separators are inserted from the right every three digits: "1234567" takes one at 4 and
        // one at 1, giving "1,234,567".
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, sep);
    }
    QString out = intPart;
    if (!decPart.isEmpty())
        out += locale.decimalPoint() + decPart;
    // A figure that rounds to zero never shows a minus.
    if (rounded < 0)
        out.prepend(locale.negativeSign());
    return out;
}

QString AmountFormatter::plain(double value, const QLocale& locale)
{
    // 15 significant digits: a sum's binary noise (0.30000000000000004) never shows.
    return locale.toString(value, 'g', 15);
}

QString AmountFormatter::plainTyped(double value)
{
    QLocale locale;
    // This is a copy of the default locale with grouping turned off.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain(value, locale);
}

bool AmountFormatter::isFigure(const QVariant& value)
{
    // Only these types count, so Bool, Long and numeric text are not figures. A null value of a
    // listed type is not one either.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return !value.isNull();
    default:
        return false;
    }
}
