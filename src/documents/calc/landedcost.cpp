/*
 * Computes receiving totals and per-line landed costs in three passes. The first sums line values
 * and taxable values. The second derives the discount, sub total, tax, total and balance, each
 * rounded to the box places. The third spreads shipping and tax over the lines and puts the
 * rounding gap on the last line with a received quantity. Boxes that must hold numbers are checked
 * with strictNumber(); a failure returns at once with ok false, the lines as given and no later
 * field written.
 */
#include "documents/calc/landedcost.h"
#include "documents/calc/amounttext.h"

namespace {

// The strict conversion of a box whose text must be a number; a box the
// user has just emptied counts as 0.
bool strictNumber(const QString& text, double* value, QString* error)
{
    if (text.trimmed().isEmpty()) {
        *value = 0;
        return true;
    }
    const std::optional<double> v = AmountText::strict(text);
    if (!v) {
        *error = QStringLiteral("Type mismatch");
        return false;
    }
    *value = *v;
    return true;
}

}

LandedCost::Result LandedCost::compute(const Header& h, const QList<Line>& lines)
{
    using namespace AmountText;
    Result r;
    r.lines = lines;
    auto fail = [&r](const QString& error) {
        r.ok = false;
        r.error = error;
        return r;
    };

    double s = 0;
    double t = 0;
    for (const Line& l : lines) {
        // A missing price or quantity counts as 0 in both sums.
        const double value = l.receivePrice.value_or(0) * l.received.value_or(0);
        s += value;
        if (l.taxable == QLatin1String("Y"))
            t += value;
    }

    double pct = 0;
    QString error;
    if (!strictNumber(h.discountPercent, &pct, &error))
        return fail(error);
    // Money totals keep the amount format's places, as DocumentTotals does.
    const int places = h.amountDecimals;
    double d = displayed(lenient(h.discount), places);
    if (pct != 0) {
        d = displayed(-s * pct / 100, places);
        r.discount = d;
    }
    const double subTotal = displayed(s + d, places);
    // With a zero sub total, t stays the plain taxable sum; otherwise it takes its discount share,
    // or the whole discount when s is 0.
    if (subTotal != 0)
        t = s != 0 ? t + d * t / s : t + d;
    r.subTotal = subTotal;

    double tax = displayed(lenient(h.tax), places);
    if (h.calcTax) {
        double rate = 0;
        if (!strictNumber(h.taxRate, &rate, &error))
            return fail(error);
        double base = t;
        if (h.taxShipping) {
            double ship = 0;
            if (!strictNumber(h.shipping, &ship, &error))
                return fail(error);
            base += ship;
        }
        tax = displayed(base * rate / 100, places);
        r.tax = tax;
    }
    const double total = displayed(subTotal + displayed(lenient(h.shipping), places) + tax, places);
    r.total = total;
    r.balanceDue = displayed(total - lenient(h.paid), places);

    double f = 0;
    if (s != 0) {
        double ship = 0;
        if (!strictNumber(h.shipping, &ship, &error))
            return fail(error);
        // f turns a receive price into its share of the discounted sub total plus shipping; e.g. s
        // 200, sub total 190 and shipping 10 give 1.0.
        f = (subTotal + ship) / s;
    }
    // rTax is the tax per unit of taxable base, so a taxable line's tax share is rTax times its
    // price.
    const double rTax = t != 0 ? tax / t : 0;

    double v = 0;
    for (Line& l : r.lines) {
        const double q = l.received.value_or(0);
        // A line with no received quantity gets no shipping share.
        const double shipShare = q != 0 ? l.receivePrice.value_or(0) * f : 0;
        // An empty price carries no tax share: the cost stays empty.
        std::optional<double> taxShare = 0.0;
        // Here the taxable mark matches in any case, while the sums above take only an upper-case
        // Y.
        if (l.taxable.toUpper() == QLatin1String("Y"))
            taxShare = l.receivePrice ? std::optional<double>(rTax * *l.receivePrice) : std::nullopt;
        l.costs = taxShare ? std::optional<double>(shipShare + *taxShare) : std::nullopt;
        l.extension = l.costs ? std::optional<double>(*l.costs * q) : std::nullopt;
        v += l.extension.value_or(0);
    }
    // Walking back finds the last line with a non-zero quantity; its cost absorbs total minus v,
    // so the extensions add up to the total, e.g. total 200 and v 199.99 add 0.01 to that line's
    // extension. If that line has no extension nothing is adjusted, and the loop stops at that
    // line either way.
    for (int i = r.lines.size() - 1; i >= 0; --i) {
        Line& l = r.lines[i];
        const double q = l.received.value_or(0);
        if (q == 0)
            continue;
        if (l.extension) {
            l.costs = (*l.extension + total - v) / q;
            l.extension = *l.costs * q;
        }
        break;
    }
    return r;
}
