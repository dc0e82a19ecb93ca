#pragma once

class DocumentModel;
class LayoutContext;

// The closing block of a document: comments at the left, the column of
// totals at the right, and three rules; the model's totals lines placed
// one under the other.
class DocumentTotals {
public:
    // Starts a new page when the block does not fit under CursorY; places
    // the captions and the two upper rules.
    static void addTotalsLabels(const LayoutContext& layout, const DocumentModel& model);
    // Places the comments, the values and the closing rule.
    static void addTotalsValues(const LayoutContext& layout, const DocumentModel& model);
};
