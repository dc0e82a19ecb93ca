#pragma once

class LayoutContext;
class PaymentModel;

// The foot of a payment: its comments at the left, the model's foot lines
// (total and deposit) at the right, between two rules.
class PaymentTotalsBlock {
public:
    // Lays the block out at CursorY, or at the top of a new page when it
    // does not fit; leaves CursorY where the block begins.
    static void addPaymentTotals(const LayoutContext& layout, const PaymentModel& model);
};
