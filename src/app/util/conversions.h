#pragma once
#include <QString>
#include <QVariant>

// Conversions applied to database and box values before they are shown or
// stored. An invalid QVariant is "Empty" (never assigned); a null QVariant
// of some type is a database Null. None of them fails: a value they cannot
// handle gives their fallback. Values that come back unchanged keep their
// type, so a long number held as text keeps every digit.

// Empty -> ""; Null or blank text -> " "; anything else unchanged.
QVariant BlankToSpace(const QVariant& value);
// Null, Empty or blank text -> the text "0"; anything else unchanged.
QVariant BlankToZero(const QVariant& value);
// Empty or Null -> ""; anything else unchanged.
QVariant NullToEmpty(const QVariant& value);
// Empty or Null -> the number 0; anything else unchanged.
QVariant NullToZero(const QVariant& value);
// A value that passes IsNumeric read with the point as decimal sign
// (ValText); anything else 0.
double ValOrZero(const QVariant& value);

// The numeric test: a number, or a text that reads as a number either with
// the point as decimal sign or in the user's locale (blanks around it
// allowed). Dates, Null, Empty, infinities and NaN are not numeric.
bool IsNumeric(const QVariant& value);

// The exact decimal number at the start of a text, read with the point as
// decimal sign: blanks anywhere are skipped, an optional sign, digits, a
// fraction and an exponent ("e" or "d") are taken, and reading stops at the
// first character that cannot continue the number. The result is plain
// decimal text without exponent, leading zeros or trailing fraction zeros
// ("0" when no digit was read), so no digit is lost however long it is. An
// exponent beyond 100000 counts as 100000.
QString ValText(const QString& text);

// The number a settings text begins with (sign and up to nine digits, after
// blanks), 0 when it begins with none.
int LeadingNumber(const QString& text);

// A value that passes IsNumeric converted in the user's locale (a text the
// locale does not read is taken with the point as decimal sign); else 0.
double ToDouble(const QVariant& value);
