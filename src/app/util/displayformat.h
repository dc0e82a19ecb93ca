#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

// Number display formats of the boxes and grid columns ("###,##0.00",
// "0.00", "#0.####"): the places after the point ("0" always shown, "#"
// only when not zero) and digit grouping when the format has a comma; in
// the user's locale.
class DisplayFormat {
public:
    // Null or a value that is no number: "" and the value's text. Without a
    // format a figure shows every place it holds, in the user's locale.
    static QString apply(const QVariant& value, const QString& format);
    // The places always shown.
    static int decimals(const QString& format);
    // The most places shown.
    static int maxDecimals(const QString& format);
    // A date as the date boxes show it ("MM/dd/yy", with the time when the
    // value has one); "" for a value that is no date.
    static QString date(const QVariant& value);
    // The one form of a day on every screen, list and printed page: "MM/dd/yy".
    static QString day(const QDate& date);
    // A day with its time of day: "MM/dd/yy HH:mm:ss".
    static QString moment(const QDateTime& when);
};
