/*
 * Turns a list's view columns into ColumnFormat entries by running each column through a fixed
 * table of rules. There is one table for card lists and one for document lists, and each is built
 * once, on first use. Every rule that matches the column's field name and the kind word, and that
 * belongs to the requested variant, writes the settings it carries over the entry. Later rules in
 * a table therefore win over earlier ones, except that hidden and right alignment are only ever
 * switched on. Placeholders are filled from the kind and from the two formats passed in, and the
 * kind's own hidden columns are hidden last.
 */
#include "lists/columnrules.h"
#include "lists/listkind.h"
#include <optional>

namespace {

using Variant = ColumnRules::Variant;

// Which variants a rule belongs to.
enum Only { L = 1, F = 2, P = 4, All = L | F | P };

// One rule: a test on the column's data field (case-sensitive) and on the
// kind word, and what it sets. Captions may hold "{regim}" and "{party}";
// formats "{price}" and "{amount}".
struct Rule {
    QStringList contains;       // the field contains one of these
    QStringList is;             // or is one of these
    QString isNot;              // and is not this one
    QString kindContains;       // the kind word contains this
    QString kindLacks;          // the kind word does not contain this
    QStringList kinds;          // only these kind words
    std::optional<QString> caption;
    std::optional<int> width;
    bool right = false;
    std::optional<QString> format;
    bool hidden = false;
    int only = All;

    // A field hits when it contains any entry of contains or equals any entry of is; isNot then
    // vetoes one exact name, and the kind tests narrow it further. Example: "KeyCode" contains
    // "Key" but equals isNot, so the rule that hides keys skips it.
    bool matches(const QString& field, const QString& regim) const
    {
        bool hit = false;
        for (const QString& c : contains)
            hit = hit || field.contains(c);
        hit = hit || is.contains(field);
        if (!hit || (!isNot.isEmpty() && field == isNot))
            return false;
        if (!kindContains.isEmpty() && !regim.contains(kindContains))
            return false;
        if (!kindLacks.isEmpty() && regim.contains(kindLacks))
            return false;
        return kinds.isEmpty() || kinds.contains(regim);
    }
};

// Builds a QStringList from Latin-1 literals for the rule tables.
QStringList w(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromLatin1(s);
    return out;
}

Rule contains(std::initializer_list<const char*> c)
{
    Rule r;
    r.contains = w(c);
    return r;
}

Rule is(std::initializer_list<const char*> c)
{
    Rule r;
    r.is = w(c);
    return r;
}

// The setters change the rule in place and return it, so they nest: caption(width(r, 1100), "...")
// sets both, and << then copies the result into the table.
Rule& caption(Rule& r, const char* c) { r.caption = QString::fromLatin1(c); return r; }
Rule& width(Rule& r, int twips) { r.width = twips; return r; }
Rule& right(Rule& r) { r.right = true; return r; }
Rule& format(Rule& r, const char* f) { r.format = QString::fromLatin1(f); return r; }
Rule& hide(Rule& r) { r.hidden = true; return r; }
Rule& only(Rule& r, int variants) { r.only = variants; return r; }
// Right-aligned amount column of the given width and format.
Rule& number(Rule& r, int twips, const char* f) { return format(right(width(r, twips)), f); }

// Each row starts with r = contains(...) or r = is(...), which replaces the whole rule, so no
// setting carries over from the row before. Example: "Balance" first gets width 1000 and the
// amount format from the first Balan row, and later only its caption.
QList<Rule> cardRules()
{
    QList<Rule> t;
    Rule r;
    // KeyCode is left out because hidden can only be switched on, never off; otherwise the Group
    // row below could not show it.
    r = contains({"Key"}); r.isNot = QStringLiteral("KeyCode"); t << caption(hide(r), "Key");
    r = contains({"Nomer"}); t << caption(width(r, 1100), "{regim} #");
    r = contains({"Name", "Descrip"}); t << caption(width(r, 2500), "Description");
    r = contains({"Phon"}); t << caption(width(r, 1000), "Phone");
    r = contains({"Addres"}); t << caption(width(r, 2000), "Address");
    r = contains({"Balan"}); t << number(r, 1000, "{amount}");
    r = contains({"Price", "Cost"}); t << number(r, 1000, "{price}");
    r = is({"ListPrice"}); t << caption(r, "Vend.Price");
    // Matches fields that contain "Sum" and also "On_Hand" exactly, which has no "Sum" in it.
    r = contains({"Sum"}); r.is = w({"On_Hand"}); t << number(r, 1000, "#0.####");
    r = contains({"KeyCode"}); t << caption(width(r, 1600), "Group");
    r = contains({"Total"}); t << caption(number(r, 1000, "{amount}"), "Total");
    r = contains({"Paid"}); t << caption(number(r, 1000, "{amount}"), "Paid");
    r = contains({"Balan"}); t << caption(r, "Balance");
    r = contains({"Loc"}); t << caption(width(r, 1000), "Location");
    r = contains({"Receiv"}); t << caption(r, "Received");
    r = contains({"Quant"}); t << caption(right(r), "Sold");
    r = is({"Sum_Paid"}); t << caption(r, "Sum buying");
    r = is({"Sum_Sale"}); t << format(r, "{amount}");
    r = is({"TaxInv"}); t << hide(r);
    return t;
}

// The same order rule applies, and here many pairs of rows differ only in variant: the load and
// the picker take the connection's formats, while the re-layout takes a fixed one.
QList<Rule> documentRules()
{
    QList<Rule> t;
    Rule r;
    r = contains({"Key"}); r.isNot = QStringLiteral("KeyCode"); t << hide(r);
    // Hides every field containing "Tax", plus the exactly named fields listed.
    r = contains({"Tax"}); r.is = w({"Discount", "DateEdit", "UserName", "SubTotal", "Shipping", "Customer"});
    t << hide(r);
    r = contains({"Nomer"}); t << caption(width(r, 1000), "{regim} #");
    // kinds must equal the kind word exactly, so "CustomNomer" gets the vendor caption for these
    // two kinds and the customer caption for the four in the next row.
    r = is({"CustomNomer"}); r.kinds = w({"POrder", "Receiver"}); t << caption(r, "Vendor #");
    r = is({"CustomNomer"}); r.kinds = w({"Invoice", "Order", "Payment", "PaymentVen"}); t << caption(r, "Customer #");
    r = is({"VendorNomer"}); t << only(caption(r, "Vendor #"), L | P);
    r = is({"OrdNomer"}); t << caption(width(r, 1200), "Sale Order #");
    r = contains({"Name", "Descrip"}); t << caption(width(r, 2500), "{party} Description");
    r = contains({"Date"}); t << caption(width(r, 1000), "Date");
    r = is({"DateRequired"}); t << caption(r, "Date Req.");
    r = is({"DatePaid"}); t << caption(r, "DatePaid");
    r = contains({"VendorInv"}); t << caption(width(r, 1500), "Vendor Invoice");
    r = contains({"Price", "Cost"}); t << only(number(r, 1000, "{price}"), L | P);
    r = contains({"Price", "Cost"}); t << only(number(r, 1000, "0.00"), F);
    r = contains({"Balan"}); t << only(number(r, 1000, "{amount}"), L | P);
    r = contains({"Balan"}); t << only(number(r, 1000, "0.00"), F);
    r = contains({"Sum"}); r.is = w({"On_Hand"}); t << right(width(r, 1000));
    r = contains({"KeyCode"}); t << only(caption(width(r, 1400), "Group"), L);
    r = contains({"KeyCode"}); t << only(caption(width(r, 900), "Group"), F | P);
    r = contains({"Total"}); t << only(caption(number(r, 1000, "{amount}"), "Total"), L | P);
    r = contains({"Total"}); t << only(caption(number(r, 1000, "0.00"), "Total"), F);
    r = is({"Paid", "Sold", "Received"}); t << only(number(r, 1000, "{amount}"), L | P);
    r = is({"Paid", "Sold", "Received"}); t << only(number(r, 1000, "#0.00"), F);
    // "Pay" is contained in both "Payment" and "PaymentVen", so both payment kinds get this
    // caption.
    r = contains({"Apply"}); r.kindContains = QStringLiteral("Pay");
    t << only(caption(number(r, 1000, "{amount}"), "Apply Paid"), L | P);
    r = contains({"Apply"}); r.kindContains = QStringLiteral("Pay");
    t << only(caption(number(r, 1000, "0.00"), "Apply Paid"), F);
    r = contains({"Balan"}); t << caption(r, "Balance");
    // kindContains and kindLacks split Deposit between kind words that contain "Ven" and all the
    // others; for each side there is one row per variant group.
    r = is({"Deposit"}); r.kindContains = QStringLiteral("Ven"); t << only(caption(number(r, 1000, "{amount}"), "Credit"), L | P);
    r = is({"Deposit"}); r.kindContains = QStringLiteral("Ven"); t << only(caption(number(r, 1000, "0.00"), "Kredit"), F);
    r = is({"Deposit"}); r.kindLacks = QStringLiteral("Ven"); t << only(caption(number(r, 1000, "{amount}"), "Deposit"), L | P);
    r = is({"Deposit"}); r.kindLacks = QStringLiteral("Ven"); t << only(caption(number(r, 1000, "0.00"), "Deposit"), F);
    return t;
}

// Maps a variant to its Only bit; the return after the switch covers a value outside the enum,
// which is treated as Load.
int variantBit(Variant v)
{
    switch (v) {
    case Variant::Load:
        return L;
    case Variant::Relayout:
        return F;
    case Variant::Picker:
        return P;
    }
    return L;
}

}

// An entry starts as the field name with width 0, so a column that no rule matches shows its name
// at the grid's default width.
QList<ColumnFormat> ColumnRules::apply(const ListKind& kind, const QList<ViewColumn>& columns, Variant variant,
                                       const QString& priceFormat, const QString& amountFormat)
{
    // Both tables are built on the first call and then shared by every later call.
    static const QList<Rule> cards = cardRules();
    static const QList<Rule> documents = documentRules();
    const QList<Rule>& rules = kind.isCard() ? cards : documents;
    const int bit = variantBit(variant);
    QList<ColumnFormat> out;
    for (const ViewColumn& c : columns) {
        ColumnFormat f;
        f.field = c.name;
        f.caption = c.name;
        for (const Rule& r : rules) {
            if (!(r.only & bit) || !r.matches(c.name, kind.regim))
                continue;
            // Placeholders are replaced in a copy, so the stored rule keeps them; for kind word
            // "Invoice", "{regim} #" becomes "Invoice #".
            if (r.caption)
                f.caption = QString(*r.caption)
                                .replace(QLatin1String("{regim}"), kind.regim)
                                .replace(QLatin1String("{party}"), kind.partyWord);
            if (r.width)
                f.widthTwips = *r.width;
            if (r.right)
                f.rightAligned = true;
            if (r.format)
                f.format = *r.format == QLatin1String("{price}")    ? priceFormat
                           : *r.format == QLatin1String("{amount}") ? amountFormat
                                                                     : *r.format;
            if (r.hidden)
                f.hidden = true;
        }
        // Applied after every rule, so the kind's own list always hides these columns, whatever
        // the rules set.
        if (kind.hiddenColumns.contains(c.name))
            f.hidden = true;
        out << f;
    }
    return out;
}
