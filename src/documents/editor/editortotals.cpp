/*
 * Connects an editor to three calculators. Each entry reads the header boxes' texts and the line
 * row set's fields, calls a compute function, and writes the results back through the header
 * binder and the row set. A TotalsRun is held for each run's scope, so a run started while another
 * is under way, or while totals are off, returns false at once. Document totals and landed costs
 * end in finish, which reloads the grid and marks the document dirty; payment totals do neither.
 */
#include "documents/editor/editortotals.h"
#include "app/db/rowset.h"
#include "app/db/rowsetmodel.h"
#include "app/util/numberformats.h"
#include "documents/calc/landedcost.h"
#include "documents/calc/paymenttotals.h"
#include "documents/editor/documenteditor.h"

namespace {

QString box(DocumentEditor& e, const char* column)
{
    // A column with no bound box reads as empty text.
    const int b = e.binder().boxOf(QString::fromLatin1(column));
    return b >= 0 ? e.binder().text(b) : QString();
}

bool yes(DocumentEditor& e, const char* column)
{
    // Flags come from the header row, not from a box: any nonzero integer counts as set, and a
    // null or missing value counts as not set.
    return e.header().value(QString::fromLatin1(column)).toInt() != 0;
}

std::optional<double> number(const RowSet& lines, int row, const char* field)
{
    const QVariant v = lines.value(row, lines.fieldIndex(QString::fromLatin1(field)));
    // A null field stays empty, so the calculator can tell a blank cell from a zero.
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

// The boxes both document totals and landed costs read.
void readBoxes(DocumentEditor& e, BoxAmounts& h, const QString& paidText)
{
    h.discountPercent = box(e, "DiscountProc");
    h.discount = box(e, "Discount");
    h.shipping = box(e, "Shipping");
    h.taxRate = box(e, "TaxRate");
    h.tax = box(e, "Tax");
    h.paid = paidText;
    h.calcTax = yes(e, "CalcTax");
    h.taxShipping = yes(e, "TaxShipping");
}

QVariant orNull(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// Writes what a run computed and ends it: the grid follows, the document is
// changed. A run fails only on a box holding no number while the user types;
// that box gets its message when it is left, so no box interrupts the keys.
bool finish(DocumentEditor& e, bool ok)
{
    e.lineModel().reload();
    e.state().setDirty(true);
    return ok;
}

}

QString EditorTotals::paidNote(const QString& what, double total, double paid, const NumberFormats& formats)
{
    // A paid sum that formats.money makes zero gives no note. Otherwise any outstanding sum at or
    // below zero as money counts as full, so an overpayment also reads "already paid".
    if (formats.money(paid) == 0)
        return {};
    const bool full = formats.money(total - paid) <= 0;
    return QStringLiteral("This %1 was %2").arg(what, full ? QStringLiteral("already paid") : QStringLiteral("partly paid"));
}

bool EditorTotals::documentTotals(DocumentEditor& e, const DocumentTotals::Rules& given, const QString& paidText,
                                  bool priceFromExtension)
{
    EditorState::TotalsRun run(e.state());
    // The guard was closed, either by a run already under way or because totals are off, so
    // nothing is read or written.
    if (!run.active())
        return false;
    DocumentTotals::Rules rules = given;
    // The caller's rules keep their own choices but always round to the editor's amount places.
    rules.amountDecimals = e.formats().amountDecimals();
    DocumentTotals::Header h;
    readBoxes(e, h, paidText);
    h.taxRate2 = box(e, "TaxRate2");
    h.tax2 = box(e, "Tax2");
    h.calcTax2 = yes(e, "CalcTax2");
    h.taxShipping2 = yes(e, "TaxShipping2");
    h.signature = e.header().value(QStringLiteral("Signature")).toString();
    h.priceFromExtension = priceFromExtension;
    RowSet& lines = e.lines();
    QList<DocumentTotals::Line> in;
    for (int row = 0; row < lines.rowCount(); ++row) {
        in << DocumentTotals::Line{number(lines, row, "Quantity"), number(lines, row, "UnitPrice"),
                                   number(lines, row, "Extention"),
                                   lines.value(row, lines.fieldIndex(QStringLiteral("Taxable"))).toString()};
    }
    const DocumentTotals::Result r = DocumentTotals::compute(rules, h, in);
    // Prices and extensions are written back even when r.ok is false. The bound on both sizes
    // keeps a result with a different line count inside the row set.
    for (int row = 0; row < r.lines.size() && row < lines.rowCount(); ++row) {
        lines.setValue(row, lines.fieldIndex(QStringLiteral("UnitPrice")), orNull(r.lines[row].price));
        lines.setValue(row, lines.fieldIndex(QStringLiteral("Extention")), orNull(r.lines[row].extension));
    }
    // Header totals are written only on success, so a failed run leaves the previous totals in
    // their boxes.
    if (r.ok) {
        HeaderBinder& b = e.binder();
        if (r.discount)
            b.setColumn(QStringLiteral("Discount"), *r.discount);
        b.setColumn(QStringLiteral("SubTotal"), r.subTotal);
        if (r.tax)
            b.setColumn(QStringLiteral("Tax"), *r.tax);
        if (r.tax2)
            b.setColumn(QStringLiteral("Tax2"), *r.tax2);
        b.setColumn(QStringLiteral("Total"), r.total);
        b.setColumn(QStringLiteral("BalanceDue"), r.balanceDue);
    }
    return finish(e, r.ok);
}

bool EditorTotals::landedCost(DocumentEditor& e, const QString& paidText)
{
    EditorState::TotalsRun run(e.state());
    if (!run.active())
        return false;
    LandedCost::Header h;
    readBoxes(e, h, paidText);
    h.amountDecimals = e.formats().amountDecimals();
    RowSet& lines = e.lines();
    QList<LandedCost::Line> in;
    for (int row = 0; row < lines.rowCount(); ++row) {
        LandedCost::Line l;
        l.received = number(lines, row, "ToDayReceiv");
        l.receivePrice = number(lines, row, "ReceivPrice");
        l.taxable = lines.value(row, lines.fieldIndex(QStringLiteral("Taxable"))).toString();
        in << l;
    }
    const LandedCost::Result r = LandedCost::compute(h, in);
    HeaderBinder& b = e.binder();
    // Discount, subtotal and tax are written whenever they were computed, even in a failed run;
    // total, balance and the per-line costs are written only on success.
    if (r.discount)
        b.setColumn(QStringLiteral("Discount"), *r.discount);
    if (r.subTotal)
        b.setColumn(QStringLiteral("SubTotal"), *r.subTotal);
    if (r.tax)
        b.setColumn(QStringLiteral("Tax"), *r.tax);
    if (r.ok) {
        b.setColumn(QStringLiteral("Total"), *r.total);
        b.setColumn(QStringLiteral("BalanceDue"), *r.balanceDue);
        // Row i of the result answers row i of the input, which was built from every row of the
        // row set in order.
        for (int row = 0; row < r.lines.size(); ++row) {
            lines.setValue(row, lines.fieldIndex(QStringLiteral("Costs")), orNull(r.lines[row].costs));
            lines.setValue(row, lines.fieldIndex(QStringLiteral("Extention")), orNull(r.lines[row].extension));
        }
    }
    return finish(e, r.ok);
}

bool EditorTotals::paymentTotals(DocumentEditor& e)
{
    EditorState::TotalsRun run(e.state());
    if (!run.active())
        return false;
    RowSet& rows = e.lines();
    QList<std::optional<double>> applied;
    for (int row = 0; row < rows.rowCount(); ++row)
        applied << number(rows, row, "PaidAmount");
    // The deposit is passed as the box's text; blank PaidAmount fields are passed as empty, not as
    // zero.
    const PaymentTotals::Result r = PaymentTotals::compute(applied, box(e, "Deposit"), e.formats().amountDecimals());
    if (r.ok) {
        e.binder().setColumn(QStringLiteral("Total"), r.total);
        e.binder().setColumn(QStringLiteral("PaidAmount"), r.paidAmount);
    }
    // Unlike the other two runs, nothing is reloaded and the document is not marked dirty.
    return r.ok;
}
