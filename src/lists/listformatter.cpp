#include "lists/listformatter.h"
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

QString ListFormatter::number(double value, const QString& format, const QLocale& locale)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? format : format.left(point);
    const QString fraction = point < 0 ? QString() : format.mid(point + 1);
    const int minDecimals = static_cast<int>(fraction.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + static_cast<int>(fraction.count(QLatin1Char('#')));
    const int minDigits = static_cast<int>(whole.count(QLatin1Char('0')));
    const bool group = whole.contains(QLatin1Char(','));

    QString digits = QString::number(std::fabs(value), 'f', maxDecimals);
    QString intPart = digits.section(QLatin1Char('.'), 0, 0);
    QString decPart = digits.section(QLatin1Char('.'), 1);
    while (decPart.size() > minDecimals && decPart.endsWith(QLatin1Char('0')))
        decPart.chop(1);
    // "#0.00" shows 0.5 as "0.50", "#.##" as ".5".
    if (intPart == QLatin1String("0") && minDigits == 0)
        intPart.clear();
    while (intPart.size() < minDigits)
        intPart.prepend(QLatin1Char('0'));
    if (group) {
        const QString sep = locale.groupSeparator();
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, sep);
    }
    QString out = intPart;
    if (!decPart.isEmpty())
        out += locale.decimalPoint() + decPart;
    const bool zero = !out.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (value < 0 && !zero)
        out.prepend(locale.negativeSign());
    return out;
}

QString ListFormatter::display(const QVariant& value, ColumnClass cls, const QString& format, const QLocale& locale)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (cls) {
    case ColumnClass::Key:
    case ColumnClass::Int:
    case ColumnClass::Dbl:
    case ColumnClass::YesNo: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        if (!format.isEmpty())
            return number(v, format, locale);
        return locale.toString(v, 'g', 15);
    }
    case ColumnClass::Date: {
        const QDate d = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date()
                                                               : QDate::fromString(value.toString().left(10), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("MM/dd/yy")) : value.toString();
    }
    case ColumnClass::Timestamp: {
        QDateTime t = value.toDateTime();
        if (!t.isValid())
            t = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return t.isValid() ? t.toString(QStringLiteral("MM/dd/yy HH:mm:ss")) : value.toString();
    }
    default:
        return value.toString();
    }
}

int ListFormatter::twipsToPixels(int twips, double dpi)
{
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}
