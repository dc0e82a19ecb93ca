#pragma once

class LayoutContext;
class StatementModel;

// The two lists of the statement model placed as tables: the party's
// documents with what was paid on each, then its payments. Both flow over as
// many pages as they need, repeat their head row on every new page and end
// in a totals row.
class StatementTables {
public:
    // The documents head row of the first page at y 3450, always bold;
    // a divider whose switch is set is left out.
    static void addFirstInvoiceHeads(const LayoutContext& layout, const StatementModel& model);
    // The document rows from CursorY on and the totals row; CursorY ends
    // 400 below the totals row's band.
    static void addStatementInvoiceLines(const LayoutContext& layout, const StatementModel& model);
    // The page line and the documents head row of a continuation page
    // (BuildPage already raised); CursorY 650.
    static void addStatementInvoiceHeads(const LayoutContext& layout, const StatementModel& model);
    // The payments head row at CursorY, the rows and the totals row.
    static void addStatementPaymentLines(const LayoutContext& layout, const StatementModel& model);
    // The payments head row at y; a y below 300 opens the page: the row goes
    // to 350 under a page line. CursorY y + 350.
    static void addStatementPaymentHeads(const LayoutContext& layout, const StatementModel& model, double y);
};
