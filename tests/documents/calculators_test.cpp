/*
 * Unit tests for the document calculators: totals of sale and purchase documents, landed cost,
 * payment totals, price methods, stock figures, quantities still to receive, payment transfer and
 * sale-order import. Each calculator is a static function fed plain values or text as typed in the
 * boxes, so the tests build headers and lines in memory and compare the results with hand-worked
 * figures. The fixtures whose inputs hold typed numbers switch the default locale to C for each
 * test and restore the system locale afterwards, so parsing does not depend on the machine.
 */
#include "documents/calc/documenttotals.h"
#include "documents/calc/landedcost.h"
#include "documents/calc/paymenttotals.h"
#include "documents/calc/paymenttransfer.h"
#include "documents/calc/pricemethods.h"
#include "documents/calc/receivequantities.h"
#include "documents/calc/saleorderimport.h"
#include "documents/calc/stockfigures.h"
#include <QLocale>
#include <gtest/gtest.h>

namespace {

using Line = DocumentTotals::Line;

// Lines 2 × 50.00 taxable and 1 × 50.00 not, as the sale examples use them.
QList<Line> saleLines()
{
    // Extensions are 100 and 50, so the sum is 150 and the taxable part is 100. The third field is
    // left empty so that price × quantity is used.
    return {{2.0, 50.0, {}, QStringLiteral("Y")}, {1.0, 50.0, {}, QStringLiteral("N")}};
}

// Both taxes are on, the second tax is stacked on the first (the signature "1"), shipping is
// untaxed and 50.00 is already paid, as the worked cases below assume.
DocumentTotals::Header saleHeader()
{
    DocumentTotals::Header h;
    h.discountPercent = QStringLiteral("10");
    h.shipping = QStringLiteral("10.00");
    h.taxRate = QStringLiteral("8");
    h.taxRate2 = QStringLiteral("5");
    h.calcTax = true;
    h.calcTax2 = true;
    h.signature = QStringLiteral("1");
    h.paid = QStringLiteral("50.00");
    return h;
}

// Sale rules accept "y" or "Y" as taxable, purchase rules only "Y". Both keep money to 2 places.
const DocumentTotals::Rules kSale{DocumentTotals::TaxableMatch::YAnyCase, false, 2};
const DocumentTotals::Rules kPurchase{DocumentTotals::TaxableMatch::YExact, true, 2};

class CLocale : public ::testing::Test {
protected:
    // The typed amounts such as "1,500.00" are read through the default locale, so it is pinned to
    // C and put back in TearDown.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

}

class DocumentTotalsTest : public CLocale {};

TEST_F(DocumentTotalsTest, SaleDocumentExamples)
{
    struct Case {
        const char* name;
        std::function<void(DocumentTotals::Header&)> change;
        double discount, subTotal, tax, tax2, total, balance;
    };
    // Worked from saleLines: discount 10% of 150 = −15, subtotal 135, taxable base 100 − 10% = 90,
    // tax 8% × 90 = 7.20. With the stacked second tax it is 5% × (90 + 7.20) = 4.86, and the total
    // is 135 + 10 + 7.20 + 4.86 = 157.06, less 50 paid = 107.06. With a blank signature the second
    // tax is 5% × 90 = 4.50.
    const Case cases[] = {
        {"second tax on the first", [](auto&) {}, -15.00, 135.00, 7.20, 4.86, 157.06, 107.06},
        {"Signature blank", [](auto& h) { h.signature = QStringLiteral(" "); }, -15.00, 135.00, 7.20, 4.50, 156.70,
         106.70},
        {"shipping taxed", [](auto& h) { h.taxShipping = true; }, -15.00, 135.00, 8.00, 4.90, 157.90, 107.90},
        {"thousands separator in shipping",
         [](auto& h) {
             h.shipping = QStringLiteral("1,500.00");
             h.signature.clear();
             h.taxShipping2 = true;
         },
         -15.00, 135.00, 7.20, 79.50, 1721.70, 1671.70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentTotals::Header h = saleHeader();
        c.change(h);
        const auto r = DocumentTotals::compute(kSale, h, saleLines());
        ASSERT_TRUE(r.ok);
        EXPECT_NEAR(*r.discount, c.discount, 1e-9);
        EXPECT_NEAR(r.subTotal, c.subTotal, 1e-9);
        // The reported taxable base stays 90 in every case; the taxed shipping is added to the
        // tax's base, not to this figure.
        EXPECT_NEAR(r.taxableBase, 90.0, 1e-9);
        EXPECT_NEAR(*r.tax, c.tax, 1e-9);
        EXPECT_NEAR(*r.tax2, c.tax2, 1e-9);
        EXPECT_NEAR(r.total, c.total, 1e-9);
        EXPECT_NEAR(r.balanceDue, c.balance, 1e-9);
        EXPECT_DOUBLE_EQ(*r.lines[0].extension, 100.0);
    }
}

TEST_F(DocumentTotalsTest, PurchaseOrderExampleAndTheRoundedDiscount)
{
    DocumentTotals::Header h;
    h.discountPercent = QStringLiteral("10");
    h.shipping = QStringLiteral("3.00");
    h.taxRate = QStringLiteral("8");
    h.calcTax = true;
    const QList<Line> lines{{2.0, 10.0, {}, QStringLiteral("Y")}, {1.0, 5.0, {}, QStringLiteral("N")}};
    auto r = DocumentTotals::compute(kPurchase, h, lines);
    EXPECT_NEAR(*r.discount, -2.50, 1e-9);
    EXPECT_NEAR(r.subTotal, 22.50, 1e-9);
    EXPECT_NEAR(r.taxableBase, 18.00, 1e-9);
    EXPECT_NEAR(*r.tax, 1.44, 1e-9);
    EXPECT_NEAR(r.total, 26.94, 1e-9);
    h.taxShipping = true;
    // Taxing the shipping gives 8% × (18 + 3) = 1.68.
    EXPECT_NEAR(*DocumentTotals::compute(kPurchase, h, lines).tax, 1.68, 1e-9);

    // A percent giving -3.3333: the discount is money, kept to the amount's
    // places on every document, and the totals add up from what is shown.
    h.discountPercent = QStringLiteral("10");
    // 10% of 33.333 is −3.3333, which both rule sets round to −3.33.
    const QList<Line> odd{{1.0, 33.333, {}, QStringLiteral("N")}};
    EXPECT_DOUBLE_EQ(*DocumentTotals::compute(kPurchase, h, odd).discount, -3.33);
    const DocumentTotals::Result sale = DocumentTotals::compute(kSale, h, odd);
    EXPECT_DOUBLE_EQ(*sale.discount, -3.33);
    // The sale subtotal is 30.00 exactly, that is 33.33 − 3.33 from the rounded line, not 33.333 −
    // 3.33.
    EXPECT_DOUBLE_EQ(sale.subTotal, 30.0);
}

TEST_F(DocumentTotalsTest, TaxableMarkAndTypedValues)
{
    // "y" is taxable on a sale document, not on a purchase order.
    DocumentTotals::Header h;
    h.calcTax = true;
    h.taxRate = QStringLiteral("10");
    const QList<Line> lower{{1.0, 100.0, {}, QStringLiteral("y")}};
    EXPECT_NEAR(*DocumentTotals::compute(kSale, h, lower).tax, 10.0, 1e-9);
    // The lowercase mark gives 10% × 100 = 10 on a sale and no tax on a purchase order.
    EXPECT_NEAR(*DocumentTotals::compute(kPurchase, h, lower).tax, 0.0, 1e-9);

    // No percent (0 or no number): the typed discount stays and counts;
    // Calc Tax off: the typed tax stays and counts.
    for (const char* pct : {"0", "abc", ""}) {
        SCOPED_TRACE(pct);
        DocumentTotals::Header t;
        t.discountPercent = QString::fromLatin1(pct);
        t.discount = QStringLiteral("-5.00");
        t.tax = QStringLiteral("2.00");
        const auto r = DocumentTotals::compute(kSale, t, {{1.0, 100.0, {}, QStringLiteral("Y")}});
        EXPECT_FALSE(r.discount);
        EXPECT_FALSE(r.tax);
        EXPECT_NEAR(r.subTotal, 95.0, 1e-9);
        EXPECT_NEAR(r.total, 97.0, 1e-9);
    }

    // No lines: the percent sets the discount to 0 and the total adds the rest.
    DocumentTotals::Header e;
    e.discountPercent = QStringLiteral("10");
    e.shipping = QStringLiteral("4");
    e.tax2 = QStringLiteral("1");
    // No lines: the discount is computed as 0 and the total is shipping 4 plus the typed second
    // tax 1.
    const auto r = DocumentTotals::compute(kSale, e, {});
    EXPECT_DOUBLE_EQ(*r.discount, 0.0);
    EXPECT_DOUBLE_EQ(r.total, 5.0);
}

TEST_F(DocumentTotalsTest, PriceFromExtension)
{
    DocumentTotals::Header h;
    h.priceFromExtension = true;
    // Price is worked back from the extension: 100 / 8 = 12.5. A zero quantity gives price 0
    // instead of dividing by zero.
    const auto r = DocumentTotals::compute(kSale, h, {{8.0, {}, 100.0, {}}, {0.0, {}, 100.0, {}}});
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(*r.lines[0].price, 12.5);
    EXPECT_DOUBLE_EQ(*r.lines[1].price, 0.0);
    // A line without extension counts as 0: no message, the other lines still count.
    const auto f = DocumentTotals::compute(kSale, h, {{4.0, {}, 10.0, {}}, {1.0, 3.0, {}, {}}});
    EXPECT_TRUE(f.ok);
    EXPECT_TRUE(f.error.isEmpty());
    EXPECT_DOUBLE_EQ(*f.lines[0].price, 2.5);
    EXPECT_DOUBLE_EQ(*f.lines[1].price, 0.0);
    EXPECT_FALSE(f.lines[1].extension.has_value());
    EXPECT_DOUBLE_EQ(f.total, 10.0);
}

class LandedCostTest : public CLocale {
protected:
    // Discount 10%, shipping 20, tax 8% on, with typed discount and tax at zero; the cases below
    // start from this header.
    static LandedCost::Header example()
    {
        LandedCost::Header h;
        h.discountPercent = QStringLiteral("10");
        h.shipping = QStringLiteral("20.00");
        h.taxRate = QStringLiteral("8");
        h.calcTax = true;
        h.discount = QStringLiteral("0.00");
        h.tax = QStringLiteral("0.00");
        return h;
    }
    static LandedCost::Line line(std::optional<double> q, std::optional<double> p, const char* taxable)
    {
        LandedCost::Line l;
        l.received = q;
        l.receivePrice = p;
        l.taxable = QString::fromLatin1(taxable);
        return l;
    }
};

TEST_F(LandedCostTest, WorkedExample)
{
    const auto r = LandedCost::compute(example(), {line(10, 5, "Y"), line(5, 10, "N")});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_NEAR(*r.discount, -10, 1e-9);
    EXPECT_NEAR(*r.subTotal, 90, 1e-9);
    EXPECT_NEAR(*r.tax, 3.60, 1e-9);
    EXPECT_NEAR(*r.total, 113.60, 1e-9);
    EXPECT_NEAR(*r.balanceDue, 113.60, 1e-9);
    // Costs is the landed cost per unit: 59 / 10 = 5.90 on the first line. The two extensions must
    // add up to the total exactly, so the shares of discount, shipping and tax are spread over the
    // lines with nothing lost to rounding.
    EXPECT_NEAR(*r.lines[0].costs, 5.90, 1e-9);
    EXPECT_NEAR(*r.lines[0].extension, 59.0, 1e-9);
    EXPECT_NEAR(*r.lines[1].costs, 10.92, 1e-9);
    EXPECT_NEAR(*r.lines[0].extension + *r.lines[1].extension, *r.total, 1e-9);
}

TEST_F(LandedCostTest, EdgeCases)
{
    // Empty lines: the subtotal is the typed discount, no costs.
    LandedCost::Header h = example();
    h.discountPercent = QStringLiteral("0");
    h.discount = QStringLiteral("-4");
    // No lines and no percent: the typed −4 discount is the whole subtotal and no per-line figures
    // are made.
    auto r = LandedCost::compute(h, {});
    EXPECT_NEAR(*r.subTotal, -4, 1e-9);
    EXPECT_TRUE(r.lines.isEmpty());

    // A line not received still carries its tax share; a taxable line
    // without a price stays empty and counts 0; every line at 0 corrects nothing.
    r = LandedCost::compute(example(), {line(10, 5, "Y"), line(0, 10, "y"), line(1, {}, "Y")});
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(*r.lines[1].extension, 0.0, 1e-9);
    EXPECT_GT(*r.lines[1].costs, 0.0);
    EXPECT_FALSE(r.lines[2].costs);
    EXPECT_FALSE(r.lines[2].extension);

    // With nothing received, every extension is 0 and the total is only the 20 shipping.
    r = LandedCost::compute(example(), {line(0, 5, "Y"), line(0, 10, "N")});
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(*r.lines[1].extension, 0.0, 1e-9);
    EXPECT_NEAR(*r.total, 20.0, 1e-9);

    // With Calc Tax off and no taxable line, the typed tax lands on the last received line.
    h = example();
    h.calcTax = false;
    h.tax = QStringLiteral("5.00");
    // With Calc Tax off the typed 5.00 tax has no taxable line to go to: 100 + 20 − 10 + 5 = 115
    // must still be matched by the sum of the extensions.
    r = LandedCost::compute(h, {line(10, 5, "N"), line(5, 10, "N")});
    EXPECT_NEAR(*r.lines[0].extension + *r.lines[1].extension, *r.total, 1e-9);
    EXPECT_NEAR(*r.total, 115.0, 1e-9);

    // A percent box the user has just emptied counts as 0; one holding no number fails the run.
    h = example();
    // An empty percent leaves the discount empty and the run succeeds; "1a" makes the whole run
    // fail.
    h.discountPercent.clear();
    EXPECT_TRUE(LandedCost::compute(h, {line(1, 1, "Y")}).ok);
    EXPECT_FALSE(LandedCost::compute(h, {line(1, 1, "Y")}).discount);
    h.discountPercent = QStringLiteral("1a");
    EXPECT_FALSE(LandedCost::compute(h, {line(1, 1, "Y")}).ok);
}

TEST(PaymentTotalsTest, TotalsAndDeposit)
{
    QLocale::setDefault(QLocale::c());
    // Total is the sum of the line amounts, 150. Paid adds the deposit: 150 + 25 = 175. A missing
    // amount counts 0, giving 125. An empty deposit adds nothing, and one that is no number fails.
    auto r = PaymentTotals::compute({100.0, 50.0}, QStringLiteral("25"));
    EXPECT_DOUBLE_EQ(r.total, 150.0);
    EXPECT_DOUBLE_EQ(r.paidAmount, 175.0);
    r = PaymentTotals::compute({100.0, std::nullopt}, QStringLiteral("25"));
    EXPECT_DOUBLE_EQ(r.paidAmount, 125.0);
    EXPECT_DOUBLE_EQ(PaymentTotals::compute({10.0}, QString()).paidAmount, 10.0);
    EXPECT_FALSE(PaymentTotals::compute({10.0}, QStringLiteral("x")).ok);
    QLocale::setDefault(QLocale::system());
}

TEST(PriceMethodsTest, Methods)
{
    struct Case {
        const char* name;
        QVariant cost, list, sales, pctList, pctSales;
        const char *methodList, *methodSales;
        QVariant wantList, wantSales;
    };
    // Margin: 80 / (1 − 20%) = 100. A margin of 100 would divide by zero, so the list price stays
    // 7. Markup: 80 × 1.25 = 100 and 80 × 1.5 = 120. Discount from list takes 10% off the new list
    // price 100, giving 90. Method names must match exactly in case. A cost that is no number
    // changes nothing. "12abc" is read as 12, giving 100 × 1.12 = 112.
    const Case cases[] = {
        {"margin 20", 80.0, 1.0, 2.0, 20, 0, "Margin from Cost", "Manual", 100.0, 2.0},
        {"margin 100 keeps the price", 80.0, 7.0, 2.0, 100, 0, "Margin from Cost", "Manual", 7.0, 2.0},
        {"markup", 80.0, 1.0, 2.0, 25, 50, "% Markup from Cost", "% Markup from Cost", 100.0, 120.0},
        {"discount from the new list price", 80.0, 1.0, 2.0, 25, 10, "% Markup from Cost", "Discount from List",
         100.0, 90.0},
        {"names compare exactly", 80.0, 1.0, 2.0, 25, 10, "% markup from cost", "manual", 1.0, 2.0},
        {"a cost that is no number", QStringLiteral("x"), 1.0, 2.0, 25, 10, "Margin from Cost", "Margin from Cost",
         1.0, 2.0},
        {"a percent read like its digits", 100.0, 1.0, 2.0, QStringLiteral("12abc"), 0, "% Markup from Cost",
         "Manual", 112.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = PriceMethods::recalculate({c.cost, c.list, c.sales, c.pctList, c.pctSales,
                                                  QString::fromLatin1(c.methodList), QString::fromLatin1(c.methodSales)});
        EXPECT_NEAR(r.listPrice.toDouble(), c.wantList.toDouble(), 1e-9);
        EXPECT_NEAR(r.salesPrice.toDouble(), c.wantSales.toDouble(), 1e-9);
    }
}

TEST(StockFiguresTest, Flags)
{
    // On hand is 10 − 4 = 6, available is on hand minus allocated 3 = 3, and on order passes
    // through as 7.
    auto r = StockFigures::compute(10, 4, 3, 7, false, false);
    EXPECT_EQ(r.onHand.value, 6);
    EXPECT_EQ(r.available.value, 3);
    EXPECT_EQ(r.onOrder.value, 7);
    // 10 − 14 = −4 is flagged negative; an empty allocated counts 0.
    r = StockFigures::compute(10, 14, QVariant(), QStringLiteral(" "), false, false);
    EXPECT_EQ(r.onHand.value, -4);
    EXPECT_TRUE(r.onHand.negative);
    EXPECT_EQ(r.allocated.value, 0);
    // The first flag zeroes on hand and available; the second reports the full 10 as both.
    r = StockFigures::compute(10, 4, 3, 0, true, false);
    EXPECT_EQ(r.onHand.value, 0);
    EXPECT_EQ(r.available.value, 0);
    r = StockFigures::compute(10, 4, 3, 0, false, true);
    EXPECT_EQ(r.onHand.value, 10);
    EXPECT_EQ(r.available.value, 10);
}

TEST(ReceiveQuantitiesTest, StillToReceive)
{
    // Still to receive is ordered minus received, never below 0. Nothing received yet leaves the
    // whole 10.
    EXPECT_EQ(ReceiveQuantities::compute(10, 4).toReceive, 6);
    EXPECT_EQ(ReceiveQuantities::compute(10, 12).toReceive, 0);
    EXPECT_EQ(ReceiveQuantities::compute(10, QVariant()).toReceive, 10);
}

TEST(PaymentTransferTest, QuestionAndBalances)
{
    using T = PaymentTransfer::Target;
    // The payment numbers are joined with a ";" after each. The text uses "\r" and has no space
    // before the second number, and both are matched exactly.
    EXPECT_EQ(PaymentTransfer::question(T::InvoiceFromOrder, {QStringLiteral("P7"), QStringLiteral("P8")},
                                        QStringLiteral("12"), QStringLiteral("1005")),
              QStringLiteral("You have Payment # P7;P8; to Order number 12\r Want to transfer it on Invoice number1005 ?"));
    EXPECT_EQ(PaymentTransfer::question(T::ReceivingFromPurchaseOrder, {QStringLiteral("V1")}, QStringLiteral("40"),
                                        QStringLiteral("9")),
              QStringLiteral("You have Payment # V1; to Purchase Order number 40\r Want to transfer it on Receiving List number9 ?"));
    const struct {
        const char* list;
        const char* last;
    } lists[] = {{"12", "12"}, {"12,15", "15"}, {"12,", "12,"}, {"", ""}};
    for (const auto& l : lists)
        EXPECT_EQ(PaymentTransfer::lastOrderNumber(QString::fromLatin1(l.list)), QString::fromLatin1(l.last)) << l.list;
    // One balance per payment, the balance before that payment is taken off: 150, then 150 − 40 =
    // 110. A missing payment counts 0, so 70 repeats.
    EXPECT_EQ(PaymentTransfer::balances(150, {40.0, 60.0}), (QList<double>{150, 110}));
    EXPECT_EQ(PaymentTransfer::balances(100, {30.0, std::nullopt, 20.0}), (QList<double>{100, 70, 70}));
}

TEST(SaleOrderImportTest, HeaderMerge)
{
    // The invoice's empty number, NULL discount and blank terms are to be filled from the order.
    // Its shipping and its own notes are set.
    SaleOrderImport::Values invoice{{QStringLiteral("OrdNomer"), QString()},  {QStringLiteral("Shipping"), 5.0},
                                    {QStringLiteral("Discount"), QVariant()}, {QStringLiteral("Terms"), QStringLiteral(" ")},
                                    {QStringLiteral("Notes"), QStringLiteral("mine")}};
    SaleOrderImport::Values order{{QStringLiteral("InvNomer"), QStringLiteral("12")}, {QStringLiteral("InvKey"), 3},
                                  {QStringLiteral("Customer"), 9},                   {QStringLiteral("Shipping"), 10.0},
                                  {QStringLiteral("Discount"), -2.0},                {QStringLiteral("Terms"), QStringLiteral("Net 30")},
                                  {QStringLiteral("Notes"), QStringLiteral("theirs")}};
    // The order's InvNomer and InvKey become OrdNomer and OrdKey, shipping is summed to 5 + 10 =
    // 15, blanks take the order's value and set notes are kept.
    auto merged = SaleOrderImport::mergeHeader(invoice, order);
    EXPECT_EQ(merged.value(QStringLiteral("OrdNomer")).toString(), QStringLiteral("12"));
    EXPECT_EQ(merged.value(QStringLiteral("OrdKey")).toInt(), 3);
    EXPECT_EQ(merged.value(QStringLiteral("Customer")).toInt(), 9);
    EXPECT_DOUBLE_EQ(merged.value(QStringLiteral("Shipping")).toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(merged.value(QStringLiteral("Discount")).toDouble(), -2.0);
    EXPECT_EQ(merged.value(QStringLiteral("Terms")).toString(), QStringLiteral("Net 30"));
    EXPECT_EQ(merged.value(QStringLiteral("Notes")).toString(), QStringLiteral("mine"));
    order[QStringLiteral("InvNomer")] = QStringLiteral("15");
    order[QStringLiteral("InvKey")] = 4;
    // Merging a second order appends its number after a comma, "12,15", takes the newer key 4 and
    // adds shipping again: 15 + 10 = 25.
    merged = SaleOrderImport::mergeHeader(merged, order);
    EXPECT_EQ(merged.value(QStringLiteral("OrdNomer")).toString(), QStringLiteral("12,15"));
    EXPECT_EQ(merged.value(QStringLiteral("OrdKey")).toInt(), 4);
    EXPECT_DOUBLE_EQ(merged.value(QStringLiteral("Shipping")).toDouble(), 25.0);

    // A line is blank only when every given field is blank or zero; a quantity of 1.5 or a code
    // "A" makes it a real line.
    EXPECT_TRUE(SaleOrderImport::isBlankLine(QStringLiteral(" "), QVariant(), 0));
    EXPECT_FALSE(SaleOrderImport::isBlankLine(QStringLiteral(" "), QVariant(), 1.5));
    EXPECT_FALSE(SaleOrderImport::isBlankLine(QStringLiteral("A"), QVariant(), QVariant()));
}
