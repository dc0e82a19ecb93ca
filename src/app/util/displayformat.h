#pragma once
#include <QDate>
#include <QDateTime>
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
    // A date as the editors' date boxes show it ("MM/dd/yy", with the time
    // when the value has one); "" for a value that is no date.
    static QString boxDate(const QVariant& value);
    // The fixed form a day takes where its form is laid down, whatever the
    // locale: the editors' boxes, the status line, the balance box's
    // document text: "MM/dd/yy".
    static QString fixedDay(const QDate& date);
    // A fixed day with its time of day: "MM/dd/yy HH:mm:ss".
    static QString fixedMoment(const QDateTime& when);
    // A day written for a person to read in their own order: on paper, in
    // HTML, in messages and in the lists' grids. The locale's short form ("MM/dd/yy" under C), its
    // year in four digits where two would read in another century.
    static QString localeDay(const QDate& date);
    // A locale's day with its time of day ("HH:mm:ss").
    static QString localeMoment(const QDateTime& when);
};
