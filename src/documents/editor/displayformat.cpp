#include "documents/editor/displayformat.h"
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace {
QString fraction(const QString& format)
{
    const int point = format.indexOf(QLatin1Char('.'));
    return point < 0 ? QString() : format.mid(point + 1);
}
}

int DisplayFormat::decimals(const QString& format)
{
    return static_cast<int>(fraction(format).count(QLatin1Char('0')));
}

int DisplayFormat::maxDecimals(const QString& format)
{
    const QString f = fraction(format);
    return static_cast<int>(f.count(QLatin1Char('0')) + f.count(QLatin1Char('#')));
}

QString DisplayFormat::apply(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || format.isEmpty())
        return value.toString();
    const int most = maxDecimals(format);
    const int least = decimals(format);
    const double scale = std::pow(10.0, most);
    const double rounded = std::round(d * scale) / scale;
    QLocale locale;
    if (!format.contains(QLatin1Char(',')))
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(rounded == 0 ? 0.0 : rounded, 'f', most);
    if (most > least) {
        const QChar point = locale.decimalPoint().at(0);
        int keep = text.size();
        int dropped = 0;
        while (dropped < most - least && text.at(keep - 1) == QLatin1Char('0')) {
            --keep;
            ++dropped;
        }
        if (dropped == most && text.at(keep - 1) == point)
            --keep;
        text.truncate(keep);
    }
    return text;
}

QString DisplayFormat::date(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("MM/dd/yy"));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("MM/dd/yy hh:mm:ss"));
    return {};
}
