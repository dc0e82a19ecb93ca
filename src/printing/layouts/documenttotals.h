#pragma once

class LayoutContext;

// The closing block of a document: comments at the left, the column of
// totals at the right, and three rules.
class DocumentTotals {
public:
    // Starts a new page when the block does not fit under CursorY; places
    // the captions and the two upper rules.
    static void addTotalsLabels(const LayoutContext& layout);
    // Places the comments, the values (PaidRs read for the paid amount) and
    // the closing rule.
    static void addTotalsValues(const LayoutContext& layout);
};
