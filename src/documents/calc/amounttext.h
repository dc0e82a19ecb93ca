#pragma once
#include <QString>
#include <optional>

// How the calculators read the header boxes: as the user sees them, in the
// user's locale (thousands separators and decimal sign), and how a value
// written into a box reads back once the box shows it in its format.
// The boxes every document's totals read, as their texts, and the two tax
// switches beside them.
struct BoxAmounts {
    QString discountPercent, discount, shipping, taxRate, tax, paid;
    bool calcTax = false, taxShipping = false;
};

namespace AmountText {

// The box's number; a blank or non-numeric text gives 0.
double lenient(const QString& text);
// The box's number; nothing for a blank or non-numeric text.
std::optional<double> strict(const QString& text);
// A value as a box showing `decimals` places gives it back (half away from
// zero); a negative count keeps every digit.
double displayed(double value, int decimals);
// A label's caption as a message names its field: "Tax Rate %:" reads
// "Tax Rate %" (the colon belongs to the label beside the box).
QString fieldName(const QString& caption);
// The message of a box or grid column that must hold a number.
QString mustBeNumeric(const QString& caption);

}
