#include "app/db/nextnumber.h"
#include "app/util/conversions.h"
#include <QLocale>

namespace {

// Adds one to a non-negative whole number written in decimal digits.
QString incremented(QString digits)
{
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits[i] == QLatin1Char('9')) {
        digits[i] = QLatin1Char('0');
        --i;
    }
    if (i < 0)
        digits.prepend(QLatin1Char('1'));
    else
        digits[i] = QChar(digits[i].unicode() + 1);
    return digits;
}

// Subtracts one from a whole number of at least 1 written in decimal digits.
QString decremented(QString digits)
{
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits[i] == QLatin1Char('0')) {
        digits[i] = QLatin1Char('9');
        --i;
    }
    digits[i] = QChar(digits[i].unicode() - 1);
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    return digits;
}

// 1 - 0.f for the fraction digits f (not all zero): the n digits of 10^n - f.
QString complementFraction(const QString& f)
{
    QString out(f.size(), QLatin1Char('0'));
    int borrow = 0;
    for (qsizetype i = f.size() - 1; i >= 0; --i) {
        int d = 0 - (f[i].unicode() - '0') - borrow;
        borrow = d < 0 ? 1 : 0;
        if (d < 0)
            d += 10;
        out[i] = QChar(char16_t('0' + d));
    }
    return out;
}

// One added to a plain decimal text "[-]whole[.fraction]" as ValText gives it.
QString plusOne(const QString& number)
{
    const bool negative = number.startsWith(QLatin1Char('-'));
    const QString body = negative ? number.mid(1) : number;
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? body : body.left(dot);
    const QString fraction = dot < 0 ? QString() : body.mid(dot + 1);
    const QString tail = fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction;

    if (!negative)
        return incremented(whole) + tail;
    if (whole != QLatin1String("0")) {
        const QString w = decremented(whole);
        if (w == QLatin1String("0") && fraction.isEmpty())
            return QStringLiteral("0");
        return QLatin1Char('-') + w + tail;
    }
    // -0.f + 1 = 1 - 0.f
    QString c = complementFraction(fraction);
    while (c.endsWith(QLatin1Char('0')))
        c.chop(1);
    return QStringLiteral("0.") + c;
}

}

QString NextNumber(const QVariant& lastNumber)
{
    if (!lastNumber.isValid() || lastNumber.isNull())
        return QStringLiteral("1");
    if (IsNumeric(lastNumber)) {
        // A double is taken at its shortest exact text, never in exponent form.
        const bool isDouble = lastNumber.typeId() == QMetaType::Double || lastNumber.typeId() == QMetaType::Float;
        const QString plain = isDouble
            ? ValText(QLocale::c().toString(lastNumber.toDouble(), 'f', QLocale::FloatingPointShortest))
            : ValText(lastNumber.toString());
        return plusOne(plain);
    }
    QString text = lastNumber.toString();
    if (text.trimmed().isEmpty())
        return QStringLiteral("1");
    // The last character, a surrogate pair counted as one.
    qsizetype width = 1;
    if (text.size() >= 2 && text.back().isLowSurrogate() && text[text.size() - 2].isHighSurrogate())
        width = 2;
    const char32_t code = width == 2
        ? QChar::surrogateToUcs4(text[text.size() - 2], text.back())
        : char32_t(text.back().unicode());
    text.chop(width);
    if (code < U'0' || code > U'}')
        text += QLatin1Char('0');
    else
        text += QChar(char16_t(code + 1));
    return text;
}
