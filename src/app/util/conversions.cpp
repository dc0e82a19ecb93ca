#include "app/util/conversions.h"
#include <algorithm>
#include <QLocale>
#include <cmath>

namespace {

// Empty means invalid; Null means valid but null, such as a database Null of a typed column.
bool isEmpty(const QVariant& v) { return !v.isValid(); }
bool isNull(const QVariant& v) { return v.isValid() && v.isNull(); }

// Bool is a number type here, so true is numeric and converts to 1.
bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isTextType(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
}

// Text that holds nothing but blanks; only texts can be blank.
bool isBlankText(const QVariant& v)
{
    return isTextType(v) && v.toString().trimmed().isEmpty();
}

// Characters a number may be written with, in either reading; letters other
// than the exponent sign rule out "inf" and "nan".
bool onlyNumberCharacters(const QString& t, const QLocale& locale)
{
    // The locale's own signs are allowed as well, so its decimal sign or group separator passes
    // the character filter.
    const QString extra = locale.decimalPoint() + locale.groupSeparator() + locale.negativeSign()
        + locale.positiveSign() + locale.exponential();
    for (const QChar c : t) {
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('+')
            || c == QLatin1Char('-') || c == QLatin1Char('e') || c == QLatin1Char('E') || c.isSpace())
            continue;
        if (extra.contains(c))
            continue;
        return false;
    }
    return true;
}

bool isNumericText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QLocale user;
    if (!onlyNumberCharacters(t, user))
        return false;
    bool ok = false;
    // The C reading is tried first, then the user's; either one reading a finite number is enough.
    double d = QLocale::c().toDouble(t, &ok);
    if (ok && std::isfinite(d))
        return true;
    d = user.toDouble(t, &ok);
    return ok && std::isfinite(d);
}

QString stripLeadingZeros(QString digits)
{
    qsizetype i = 0;
    // At least one character is kept: "000" gives "0", "0012" gives "12".
    while (i + 1 < digits.size() && digits[i] == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

}

QVariant BlankToSpace(const QVariant& value)
{
    if (isEmpty(value))
        return QString();
    // An Empty value gives "", while Null or blank text gives a single space.
    if (isNull(value) || isBlankText(value))
        return QStringLiteral(" ");
    return value;
}

QVariant BlankToZero(const QVariant& value)
{
    // This returns the text "0", not a number, so callers convert it afterwards.
    if (isEmpty(value) || isNull(value) || isBlankText(value))
        return QStringLiteral("0");
    return value;
}

QVariant NullToEmpty(const QVariant& value)
{
    if (isEmpty(value) || isNull(value))
        return QString();
    return value;
}

QVariant NullToZero(const QVariant& value)
{
    if (isEmpty(value) || isNull(value))
        return 0;
    return value;
}

bool IsNumeric(const QVariant& value)
{
    if (isEmpty(value) || isNull(value))
        return false;
    if (isNumberType(value))
        return std::isfinite(value.toDouble());
    if (isTextType(value))
        return isNumericText(value.toString());
    return false;
}

QString ValText(const QString& text)
{
    // Keeps the text bounded (at most this many zeros are written out).
    constexpr long long kMaxExponent = 100000;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    auto isDigitAt = [&](qsizetype k) {
        return k < n && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9');
    };

    // Example: " 1 2.50e2" gives integer digits "12", fraction digits "50" and exponent 2, then
    // "1250".
    skipBlanks();
    bool negative = false;
    // A sign with no digits after it still gives "0", and "-0" drops its minus below.
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    QString intDigits;
    QString fracDigits;
    bool inFraction = false;
    for (;;) {
        skipBlanks();
        if (isDigitAt(i)) {
            (inFraction ? fracDigits : intDigits).append(text[i]);
            ++i;
        } else if (!inFraction && i < n && text[i] == QLatin1Char('.')) {
            inFraction = true;
            ++i;
        } else {
            break;
        }
    }
    if (intDigits.isEmpty() && fracDigits.isEmpty())
        return QStringLiteral("0");

    // Exponent: only when digits follow the letter (and its sign).
    long long exponent = 0;
    skipBlanks();
    // "d" works as an exponent letter as well as "e".
    if (i < n && QStringLiteral("eEdD").contains(text[i])) {
        qsizetype k = i + 1;
        while (k < n && text[k].isSpace())
            ++k;
        bool expNegative = false;
        if (k < n && (text[k] == QLatin1Char('-') || text[k] == QLatin1Char('+'))) {
            expNegative = text[k] == QLatin1Char('-');
            ++k;
        }
        bool any = false;
        for (;;) {
            while (k < n && text[k].isSpace())
                ++k;
            if (!isDigitAt(k))
                break;
            any = true;
            // The clamp at each step keeps exponent * 10 from overflowing however many digits
            // follow.
            exponent = std::min<long long>(exponent * 10 + (text[k].unicode() - '0'), kMaxExponent);
            ++k;
        }
        // A letter with no digits leaves the exponent 0, so "3e" reads "3".
        if (any)
            exponent = expNegative ? -exponent : exponent;
        else
            exponent = 0;
    }

    QString all = intDigits + fracDigits;
    // point is where the decimal point falls in all after shifting. Example: "5e-3" gives point =
    // 1 - 3 = -2, so "00" is prepended, then whole "0" and fraction "005" give "0.005".
    qsizetype point = intDigits.size() + exponent;
    if (point < 0) {
        all.prepend(QString(-point, QLatin1Char('0')));
        point = 0;
    } else if (point > all.size()) {
        all.append(QString(point - all.size(), QLatin1Char('0')));
    }
    QString whole = stripLeadingZeros(all.left(point));
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString fraction = all.mid(point);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString result = whole;
    if (!fraction.isEmpty())
        result += QLatin1Char('.') + fraction;
    if (negative && result != QLatin1String("0"))
        result.prepend(QLatin1Char('-'));
    return result;
}

double ValOrZero(const QVariant& value)
{
    if (!IsNumeric(value))
        return 0;
    if (isNumberType(value))
        return value.toDouble();
    // Text goes through ValText, which stops at the first character it cannot use: "1,5", numeric
    // in a comma-decimal locale, gives 1 here.
    return ValText(value.toString()).toDouble();
}

double ToDouble(const QVariant& value)
{
    if (!IsNumeric(value))
        return 0;
    if (isNumberType(value))
        return value.toDouble();
    const QString t = value.toString().trimmed();
    bool ok = false;
    // The user's locale comes first; text it rejects is read in the C locale.
    const double d = QLocale().toDouble(t, &ok);
    if (ok)
        return d;
    return QLocale::c().toDouble(t);
}

int LeadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype n = 0;
    if (n < t.size() && (t[n] == QLatin1Char('-') || t[n] == QLatin1Char('+')))
        ++n;
    const qsizetype digits = n;
    // Taking at most nine digits keeps toInt within int: "1234567890" gives 123456789.
    while (n < t.size() && t[n].isDigit() && n - digits < 9)
        ++n;
    return n > digits ? t.left(n).toInt() : 0;
}
