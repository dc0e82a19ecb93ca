#pragma once
class LayoutContext;
class PaymentModel;

// The table of the documents a payment pays: one row per application,
// dividers, and page breaks that repeat the column heads. A column's switch
// acts by two tests: its head and cells are empty when it reads 1, its head
// divider is drawn only when it reads 0, and its row dividers have zero
// length when it reads 1.
class PaymentLines {
public:
    // Lays out the model's application rows from CursorY on; leaves CursorY
    // under the last row (unchanged when there are none).
    static void addPaymentLines(const LayoutContext& layout, const PaymentModel& model);
    // On a continuation page: the page header and the column heads; CursorY 650.
    static void addPaymentColumnHeads(const LayoutContext& layout, const PaymentModel& model);
    // Rules at y1 and y2, the column heads at headY and the head dividers
    // between the rules (first page and continuation pages).
    static void addHeadBand(const LayoutContext& layout, const PaymentModel& model, double y1, double y2, double headY);
};
