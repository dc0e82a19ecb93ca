/*
 * Checks that ColumnRules::apply gives each list kind's columns the caption, width in twips and
 * number format expected for each variant, and that ListFormatter turns numbers, nulls and dates
 * into cell text. The helper rules() looks up a kind by name, takes the columns of its view and
 * applies the rules with "PRICE" and "AMOUNT" as the two format arguments. field() then picks one
 * column out of that result by its field name. Each test walks a table of cases in a loop, so
 * adding a case means adding one row.
 */
#include "lists/columnrules.h"
#include "lists/listformatter.h"
#include "lists/listkind.h"
#include <QDate>
#include <gtest/gtest.h>

namespace {

// Returns the first format whose field equals name, or nullptr when no column has that field.
const ColumnFormat* field(const QList<ColumnFormat>& formats, const char* name)
{
    for (const ColumnFormat& f : formats)
        if (f.field == QLatin1String(name))
            return &f;
    return nullptr;
}

QList<ColumnFormat> rules(const char* kind, ColumnRules::Variant v)
{
    // The result of find is used without a check, so kind must be a name that ListKind::find
    // knows.
    const ListKind& k = *ListKind::find(QString::fromLatin1(kind));
    // "AMOUNT" comes back as the expected format in several Load and Picker cases, so changing
    // these arguments changes the expected table.
    return ColumnRules::apply(k, ViewColumns::of(k.view), v, QStringLiteral("PRICE"), QStringLiteral("AMOUNT"));
}

}

TEST(ColumnRules, EachVariantGivesItsCaptionWidthAndFormat)
{
    using V = ColumnRules::Variant;
    // The expected ColumnFormat is written in aggregate order: field, caption, width in twips, two
    // flags, then format.
    const struct {
        const char* kind;
        V variant;
        const char* field;
        ColumnFormat expected;
    } cases[] = {
        {"PaymentVen", V::Load, "Deposit", {"Deposit", "Credit", 1000, false, true, "AMOUNT"}},
        {"PaymentVen", V::Relayout, "Deposit", {"Deposit", "Kredit", 1000, false, true, "0.00"}},
        {"Payment", V::Relayout, "Deposit", {"Deposit", "Deposit", 1000, false, true, "0.00"}},
        {"PaymentVen", V::Load, "VendorNomer", {"VendorNomer", "Vendor #", 1000, false, false, ""}},
        {"PaymentVen", V::Relayout, "VendorNomer", {"VendorNomer", "PaymentVen #", 1000, false, false, ""}},
        {"PaymentVen", V::Load, "BalanceDue", {"BalanceDue", "Balance", 1000, true, true, "AMOUNT"}},
        {"Invoice", V::Load, "KeyCode", {"KeyCode", "Group", 1400, false, false, ""}},
        {"Invoice", V::Relayout, "KeyCode", {"KeyCode", "Group", 900, false, false, ""}},
        {"Invoice", V::Picker, "KeyCode", {"KeyCode", "Group", 900, false, false, ""}},
        {"Invoice", V::Relayout, "Paid", {"Paid", "Paid", 1000, false, true, "#0.00"}},
        {"Invoice", V::Picker, "Paid", {"Paid", "Paid", 1000, false, true, "AMOUNT"}},
        {"Invoice", V::Load, "Customer", {"Customer", "Customer", 0, true, false, ""}},
        {"POrder", V::Load, "CustomNomer", {"CustomNomer", "Vendor #", 1000, false, false, ""}},
        {"POrder", V::Load, "Tax2", {"Tax2", "Tax2", 0, true, false, ""}},
        {"Order", V::Load, "CustomNomer", {"CustomNomer", "Customer #", 1000, false, false, ""}},
        {"Product", V::Load, "Sum_Paid", {"Sum_Paid", "Sum buying", 1000, false, true, "AMOUNT"}},
        {"Product", V::Load, "On_Hand", {"On_Hand", "On_Hand", 1000, false, true, "#0.####"}},
        {"Product", V::Load, "TaxInv", {"TaxInv", "TaxInv", 0, true, false, ""}},
        {"Product", V::Load, "CustomerKey", {"CustomerKey", "Key", 0, true, false, ""}},
        {"Vendor", V::Load, "CustomNomer", {"CustomNomer", "Vendor #", 1100, false, false, ""}},
    };
    for (const auto& c : cases) {
        const ColumnFormat* f = field(rules(c.kind, c.variant), c.field);
        // ASSERT stops the test here, because f is dereferenced on the next line.
        ASSERT_NE(f, nullptr) << c.kind << " " << c.field;
        EXPECT_EQ(*f, c.expected) << c.kind << " " << c.field << " got " << f->caption.toStdString() << " "
                                  << f->widthTwips << " " << f->format.toStdString();
    }
}

TEST(ListFormatter, NumbersFollowTheirFormat)
{
    // The C locale fixes ',' as the group sign and '.' as the decimal sign. For example, -0.001
    // under "0.00" shows as "0.00" with no minus sign, and 0.00001 under "#0.####" shows as "0".
    const QLocale c = QLocale::c();
    const struct {
        double value;
        const char* format;
        const char* shown;
    } cases[] = {
        {1234567.891, "###,##0.00", "1,234,567.89"}, {0.5, "###,##0.00", "0.50"},   {-1234.6, "###,##0", "-1,235"},
        {1234.5, "0.00", "1234.50"},                 {7, "#0.####", "7"},            {2.125, "#0.####", "2.125"},
        {0.00001, "#0.####", "0"},                   {-0.001, "0.00", "0.00"},       {0, "#0.00", "0.00"},
        {12.3456, "###,##0.000", "12.346"},
    };
    for (const auto& t : cases)
        EXPECT_EQ(ListFormatter::number(t.value, QString::fromLatin1(t.format), c), t.shown) << t.value << " " << t.format;
    // The locale's signs.
    EXPECT_EQ(ListFormatter::number(1234.5, "###,##0.00", QLocale(QLocale::German)), "1.234,50");
}

TEST(ListFormatter, CellsShowNullAsNothingAndDatesShort)
{
    const QLocale c = QLocale::c();
    // Both an invalid variant and a null double show as empty text, whatever the format.
    EXPECT_EQ(ListFormatter::display(QVariant(), ColumnClass::Dbl, "0.00", c), "");
    EXPECT_EQ(ListFormatter::display(QVariant(QMetaType(QMetaType::Double)), ColumnClass::Dbl, "0.00", c), "");
    // A QDate and an ISO date string both show in the short month/day/year form.
    EXPECT_EQ(ListFormatter::display(QDate(2026, 3, 1), ColumnClass::Date, "", c), "03/01/26");
    EXPECT_EQ(ListFormatter::display("2026-03-01", ColumnClass::Date, "", c), "03/01/26");
    EXPECT_EQ(ListFormatter::display(2.5, ColumnClass::Dbl, "", c), "2.5");
    EXPECT_EQ(ListFormatter::display("Cash", ColumnClass::Text, "", c), "Cash");
    // At 1440 twips to the inch, 96 dpi turns 1440 twips into 96 pixels, and 1000 twips into
    // 66.67, which rounds to 67.
    EXPECT_EQ(ListFormatter::twipsToPixels(1440, 96), 96);
    EXPECT_EQ(ListFormatter::twipsToPixels(1000, 96), 67);
}
