/*
 * Computes document totals in one pass over the lines, then in header order. The line loop fills
 * extensions (or prices) and sums the line total s and the taxable amount t. Then the discount,
 * sub total, taxes, total and balance are derived, each rounded to the amount places before a
 * later step reads it.
 */
#include "documents/calc/documenttotals.h"
#include "documents/calc/amounttext.h"

bool DocumentTotals::isTaxable(TaxableMatch match, const QString& mark)
{
    // Purchase orders accept only an upper-case Y; any other mark, blank included, is not taxable.
    if (match == TaxableMatch::YExact)
        return mark == QLatin1String("Y");
    return mark == QLatin1String("Y") || mark == QLatin1String("y");
}

DocumentTotals::Result DocumentTotals::compute(const Rules& rules, const Header& h, const QList<Line>& lines)
{
    using namespace AmountText;
    Result r;
    r.lines = lines;
    double s = 0;
    double t = 0;
    for (Line& line : r.lines) {
        const double q = line.quantity.value_or(0);
        // A zero quantity gives price 0 rather than a division by zero.
        if (h.priceFromExtension) {
            // An empty extension counts as 0, so a half-typed line does not stop the totals.
            line.price = q != 0 ? line.extension.value_or(0) / q : 0.0;
        } else {
            line.extension = line.price.value_or(0) * q;
        }
        s += line.extension.value_or(0);
        if (isTaxable(rules.taxable, line.taxable))
            t += line.extension.value_or(0);
    }

    // Money totals keep the amount format's places (what is shown, printed
    // and paid); the parts are rounded before they are added, so they add up.
    const int places = rules.amountDecimals;
    double d = displayed(lenient(h.discount), places);
    const double pct = lenient(h.discountPercent);
    if (pct != 0) {
        // The percent overrides the discount box; e.g. s 200 at 5 gives -10, negative because it
        // is added to s below.
        double discount = -s * pct / 100;
        if (rules.roundDiscount)
            discount = displayed(discount, 2);
        d = displayed(discount, places);
        r.discount = d;
    }
    r.subTotal = displayed(s + d, places);
    // The taxable base takes its proportional share of the discount, unrounded; e.g. t 100, s 200
    // and d -10 give 95. With s at 0 the base is t unchanged.
    const double base = s != 0 ? t + d * t / s : t;
    r.taxableBase = base;

    const double ship = displayed(lenient(h.shipping), places);
    double tax = displayed(lenient(h.tax), places);
    if (h.calcTax) {
        const double rate = lenient(h.taxRate);
        tax = displayed((h.taxShipping ? base + ship : base) * rate / 100, places);
        r.tax = tax;
    }
    double tax2 = displayed(lenient(h.tax2), places);
    if (h.calcTax2) {
        const double rate2 = lenient(h.taxRate2);
        // Signature "1" compounds the second tax on the base plus the first tax and ignores
        // taxShipping2; otherwise the second tax follows its own shipping switch.
        tax2 = displayed(h.signature.trimmed() == QLatin1String("1") ? (base + tax) * rate2 / 100
                                                                       : (h.taxShipping2 ? base + ship : base) * rate2 / 100,
                         places);
        r.tax2 = tax2;
    }
    r.total = displayed(r.subTotal + ship + tax + tax2, places);
    // Paid is read leniently, so a blank or non-numeric paid box counts as 0.
    r.balanceDue = displayed(r.total - lenient(h.paid), places);
    return r;
}
