#pragma once
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

// The one form a date box writes its days in, and reads them back in: the
// locale's short form, or a fixed pattern such as "MM/dd/yyyy". A box reads
// only its own form (a day or month in one digit or two, the year in two or
// four) and ISO yyyy-MM-dd, which no form mistakes; any other text is no
// date, so no day is ever read with day and month swapped.
class DateForm {
public:
    // The short form of the locale in force when the date is written or read;
    // under the C locale, which has no country's order, "MM/dd/yy".
    static DateForm localeShort();
    explicit DateForm(QString pattern) : m_pattern(std::move(pattern)) {}
    // "MM/dd/yy" in every locale: the editors' date boxes and the days the
    // settings file keeps.
    static DateForm monthFirst() { return DateForm(QStringLiteral("MM/dd/yy")); }

    // A year the form's two digits would read in another century is
    // written with four; a text the form would not read back, in ISO.
    QString write(const QDate& date) const;
    // Two-digit years by fullYear(). Direction marks, which right-to-left
    // locales write between the numbers, count for nothing.
    std::optional<QDate> read(const QString& text) const;

    // The year two digits stand for, in every box and every kept text: the
    // one of the hundred years from 80 before this year to 19 after it.
    static int fullYear(int twoDigits);

private:
    DateForm() = default;
    QString pattern() const;
    QLocale locale() const;

    QString m_pattern;   // empty: the locale's short form
};
