/*
 * Builds the EditorConfig through which the shared editor sees a payment: the header boxes bound
 * to their fields, the labels, the fields read for each line and the grid columns that show them,
 * and a hook run before the lines are written. make takes the mode and the number formats, so the
 * amount columns and the rounding hook follow the formats given. paymentKinds only lists the
 * combo's kinds.
 */
#include "documents/payments/paymentconfig.h"
#include "app/db/rowset.h"
#include "app/util/numberformats.h"
#include "documents/editor/documenteditor.h"

namespace {

using F = BoxBinding::Format;

// Latin-1 text as a QString; every field name and caption below passes through it.
QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// A line column the clerk cannot type into, its width in twips as the grid reads column widths.
LineColumn locked(const char* field, const char* caption, int width)
{
    LineColumn c;
    c.field = s(field);
    c.caption = s(caption);
    c.width = width;
    c.locked = true;
    return c;
}

}

QStringList PaymentConfig::paymentKinds()
{
    return {s("Cash"), s("Cheque"), s("Credit card"), s("Credit Memo"), s("Debit card"), s("Wire transfer")};
}

EditorConfig PaymentConfig::make(const QString& mode, const NumberFormats& formats)
{
    EditorConfig c;
    c.kind = mode;
    c.taxes = EditorConfig::Taxes::None;
    c.numberOneWithoutLastNum = false;
    // A box's third value pairs it with the label of the same number, e.g. TotalBox with 17,
    // "Applied Total:"; the key box has -1 and so no label.
    c.boxes = {{KeyBox, s("PaymentKey"), -1, true},
               {NumberBox, s("PaymentNomer"), 1},
               {DatePaidBox, s("DatePaid"), 2},
               {DateBox, s("Date"), 3, true},
               {CommentsBox, s("Comments"), 20},
               {ReferenceBox, s("CreditCard"), 9},
               {TotalBox, s("Total"), 17, true, F::Amount},
               {PaidAmountBox, s("PaidAmount"), 18, true, F::Amount},
               {DepositBox, s("Deposit"), 19, false, F::Amount},
               {PartyBox, s("Customer"), 0, true},
               {GroupBox, s("KeyCode"), 21},
               {KindBox, s("PaymentKind"), 4}};
    // Labels 30 to 35 head the six shown grid columns, from Document to Notes.
    c.labels = {{0, s("Customer:")},        {1, s("Payment Number:")}, {2, s("Date Paid:")},
                {3, s("Date:")},            {4, s("Kind of payment:")}, {6, s("Payment Receipt")},
                {9, s("Reference:")},       {17, s("Applied Total:")}, {18, s("Paid Amount:")},
                {19, s("Deposit:")},        {20, s("Comments:")},      {21, s("Group of Payment:")},
                {30, s("Document:")},       {31, s("Number:")},        {32, s("Date:")},
                {33, s("Balance Due:")},    {34, s("Applied Amount:")}, {35, s("Notes:")}};
    // From TotalBox (6) to DepositBox (8): the range holds just the three amount boxes.
    c.numericFrom = TotalBox;
    c.numericTo = DepositBox;
    // Ten fields, one for each of the ten line columns below, in the same order; the last reads
    // the stored applied amount a second time as OldPaid, for the hidden last column.
    c.lineFields = {s("PayDetKey"), s("PaymentNomer"), s("InvKey"),     s("Payment"), s("InvNomer"),
                    s("Date"),      s("BalanceDue"),   s("PaidAmount"), s("Notes"),   s("PaidAmount AS OldPaid")};
    LineColumn balance = LineColumn::number(s("BalanceDue"), s("Balance Due:"), 1200, formats.amountFormat());
    balance.locked = true;
    // The only typed column besides the applied amount: plain text, neither a number nor locked.
    LineColumn notes;
    notes.field = s("Notes");
    notes.caption = s("Notes:");
    notes.width = 2400;
    // Columns 3 to 8 here are PaymentConfig's KindColumn to NotesColumn, so their order must not
    // change without the enum.
    c.lineColumns = {LineColumn::hidden(s("PayDetKey")),
                     LineColumn::hidden(s("PaymentNomer")),
                     LineColumn::hidden(s("InvKey")),
                     locked("Payment", "Document:", 1200),
                     locked("InvNomer", "Number:", 1200),
                     locked("Date", "Date:", 1200),
                     balance,
                     LineColumn::number(s("PaidAmount"), s("Applied Amount:"), 1200, formats.amountFormat()),
                     notes,
                     LineColumn::hidden(s("OldPaid"))};
    c.lines.numberField = s("PaymentNomer");
    // Applied amounts are money: stored as they are shown and paid.
    c.beforeWrite = [](DocumentEditor& e) {
        RowSet& rows = e.lines();
        const NumberFormats formats = e.formats();
        // A non-null amount the money format would change, e.g. one with more places than it
        // keeps, is written back rounded; nulls stay null and amounts already rounded are not set
        // again.
        for (const char* field : {"PaidAmount", "BalanceDue"}) {
            const int f = rows.fieldIndex(s(field));
            for (int row = 0; row < rows.rowCount(); ++row) {
                const QVariant v = rows.value(row, f);
                if (!v.isNull() && formats.money(v.toDouble()) != v.toDouble())
                    rows.setValue(row, f, formats.money(v.toDouble()));
            }
        }
    };
    return c;
}
