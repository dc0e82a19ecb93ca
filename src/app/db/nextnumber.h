#pragma once
#include <QString>
#include <QVariant>

// The number proposed for a new card or document after `lastNumber`:
// "1" for Empty, Null or blank text; a numeric value plus one, counted
// exactly in plain decimal however many digits it has (leading zeros are
// lost); any other text with its last character moved to the next character
// code, or to "0" when that character is below "0" or above "}".
QString NextNumber(const QVariant& lastNumber);
