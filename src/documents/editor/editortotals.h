#pragma once
#include "documents/calc/documenttotals.h"
#include <QString>

struct NumberFormats;

class DocumentEditor;

// Runs a calculator on an editor's data and writes its results back: the
// header amounts are the boxes' texts (as the user sees them), the lines
// the line row set's fields; results go to the columns and show in their
// boxes. Each run happens only while the totals guard is open, closes it
// while it runs, and leaves the document changed; a failure (a box holding
// no number) keeps what was written before it and opens the guard again.
// Totals round to the places of the editor's amount format.
class EditorTotals {
public:
    // Sale documents and purchase orders. paidText: the paid box's text.
    static bool documentTotals(DocumentEditor& editor, const DocumentTotals::Rules& rules, const QString& paidText,
                               bool priceFromExtension = false);
    // Receiving lists: totals and landed costs.
    static bool landedCost(DocumentEditor& editor, const QString& paidText);
    // Payments: applied total and paid amount.
    static bool paymentTotals(DocumentEditor& editor);
    // The status line of a document with payments ("This Invoice was
    // already paid" or "... partly paid"); "" when nothing was paid. The
    // sums compare as money in the formats given.
    static QString paidNote(const QString& what, double total, double paid, const NumberFormats& formats);
};
