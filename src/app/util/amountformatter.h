#pragma once
#include <QLocale>
#include <QString>
#include <QVariant>

// The one place a figure becomes the text a user reads: every list, editor,
// picker, balance box and layout formats numbers here, so Total - Paid always
// equals the Balance shown beside them. Formats are the program's "###,##0.00",
// "0.00", "#0.####": a "0" is a digit always shown, a "#" one shown when it is
// not a trailing zero, a "," groups thousands; the locale gives the signs.
class AmountFormatter {
public:
    // Half away from zero at `decimals` places, as the decimal figure the
    // user reads: a binary 45.435 (45.43499999...) gives 45.44. A negative
    // count keeps the value.
    static double round(double value, int decimals);
    // A money total as it is shown, stored and paid: rounded to the places
    // of the amount format the caller holds (NumberFormats::money).
    static double money(double value, int decimals);
    // What a document still owes, as money: its total less what is paid on
    // it; Null, empty or blank counts as 0. Stored with the document and
    // shown on its printed and mailed pages.
    static double balanceDue(const QVariant& total, const QVariant& paid, int decimals);

    static QString text(double value, const QString& format, const QLocale& locale = QLocale());
    // A figure that has no format (a quantity, a rate): every place it holds
    // up to 15 digits, in the locale's signs; grouped unless the locale omits
    // group separators.
    static QString plain(double value, const QLocale& locale = QLocale());
    // The same as a box the user types into shows it: never grouped.
    static QString plainTyped(double value);
    // Whether a value is a figure (a number type, not a text of digits).
    static bool isFigure(const QVariant& value);
    // The places always shown, and the most places shown.
    static int decimals(const QString& format);
    static int maxDecimals(const QString& format);
};
