#pragma once
#include "app/db/schemacatalogue.h"
#include <QLocale>
#include <QString>
#include <QVariant>

// Turns list values into the text a grid cell shows, by the number formats
// the lists use: "###,##0" with or without "." and zeros (the connection's
// price and amount formats), "0.00", "#0.00" and "#0.####". A "0" is a digit
// always shown, a "#" one shown when it is not a trailing zero, a "," groups
// thousands. The locale gives the decimal sign and the group separator.
class ListFormatter {
public:
    static QString number(double value, const QString& format, const QLocale& locale = QLocale());
    // A cell: Null shows nothing; numbers with the column's format (or as they
    // are without one); dates "MM/dd/yy"; texts as they are.
    static QString display(const QVariant& value, ColumnClass cls, const QString& format,
                           const QLocale& locale = QLocale());
    // One twip is 1/1440 inch; the widget's logical DPI makes it pixels.
    static int twipsToPixels(int twips, double dpi);
};
