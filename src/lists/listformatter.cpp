/*
 * Turns a cell's raw value into its grid text by the column's class: the numeric classes go
 * through the amount formatter, with the column's format or plainly without one; dates and
 * timestamps go through the locale display helpers once parsed; every other class shows its
 * string. It also converts twips to pixels.
 */
#include "lists/listformatter.h"
#include "app/util/amountformatter.h"
#include "app/util/displayformat.h"
#include <QDate>
#include <QDateTime>
#include <cmath>

QString ListFormatter::number(double value, const QString& format, const QLocale& locale)
{
    return AmountFormatter::text(value, format, locale);
}

QString ListFormatter::display(const QVariant& value, ColumnClass cls, const QString& format, const QLocale& locale)
{
    // An invalid or null value shows an empty cell.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (cls) {
    case ColumnClass::Key:
    case ColumnClass::Int:
    case ColumnClass::Dbl:
    case ColumnClass::YesNo: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        // A value that does not convert to a number is shown as its text, not as zero.
        if (!ok)
            return value.toString();
        if (!format.isEmpty())
            return number(v, format, locale);
        return AmountFormatter::plain(v, locale);
    }
    case ColumnClass::Date: {
        // A QDateTime gives its day; any other value is parsed from its first ten characters as an
        // ISO day, so a text with a time after the day still parses by its day part.
        const QDate d = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date()
                                                               : QDate::fromString(value.toString().left(10), Qt::ISODate);
        return d.isValid() ? DisplayFormat::localeDay(d) : value.toString();
    }
    case ColumnClass::Timestamp: {
        QDateTime t = value.toDateTime();
        if (!t.isValid())
            t = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return t.isValid() ? DisplayFormat::localeMoment(t) : value.toString();
    }
    default:
        return value.toString();
    }
}

int ListFormatter::twipsToPixels(int twips, double dpi)
{
    // Rounds to the nearest pixel, e.g. 720 twips at 96 dpi give 720 * 96 / 1440 = 48 pixels.
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}
