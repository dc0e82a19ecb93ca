#pragma once
#include <QString>
#include <QVariant>

struct NumberFormats;

// The text forms the fixed layouts print values in. Null prints empty unless
// a form says otherwise.
class LayoutText {
public:
    // The forms the layouts' tables name for a value; an amount in the given format.
    enum class Form { Text, BlankToSpace, Date, Amount };
    static QString formatted(const QVariant& value, Form form, const NumberFormats& formats);

    // The value's own text; for the pages that keep the plain forms.
    static QString asText(const QVariant& value);
    // A value with no number format as the screens show it: a figure in the
    // user's locale, as the grids show quantities; anything else its text.
    static QString figure(const QVariant& value);
    // Null or blank text gives one blank.
    static QString blankToSpace(const QVariant& value);
    // The day in the locale's short form, followed by the time when the
    // value has one.
    static QString asDate(const QVariant& value);
    // The day in the locale's short form, alone, also of a value with a time of day.
    static QString asDay(const QVariant& value);
    // The price / amount format given (2 places when unset), in the user's locale.
    static QString price(const QVariant& value, const NumberFormats& formats);
    static QString amount(const QVariant& value, const NumberFormats& formats);
    // An amount that is Null or blank prints as the formatted zero.
    static QString amountOrZero(const QVariant& value, const NumberFormats& formats);
    // "0.000" in the locale, followed by " %".
    static QString taxRate(const QVariant& value);
    // The plain number form: a period, no grouping, no zero before it (".5").
    static QString plainNumber(const QVariant& value);
    // A rate as the screens show it, followed by " %" ("0,5 %" in German).
    static QString rate(const QVariant& value);
    // Null, blank or numerically 0.
    static bool isZero(const QVariant& value);
    // Every character below code 20 becomes the mark "|".
    static QString markControls(QString text);
};
