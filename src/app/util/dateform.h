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
    // "MM/dd/yy" under the C locale.
    static DateForm localeShort();
    explicit DateForm(QString pattern) : m_pattern(std::move(pattern)) {}

    // A year the form's two digits would read in another century is
    // written with four; a text the form would not read back, in ISO.
    QString write(const QDate& date) const;
    // Two-digit years: 30 to 99 are 1930 to 1999, 00 to 29 are 2000 to 2029.
    std::optional<QDate> read(const QString& text) const;

private:
    DateForm() = default;
    QString pattern() const;
    QLocale locale() const;

    QString m_pattern;   // empty: the locale's short form
};
