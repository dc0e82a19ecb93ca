#pragma once

class LayoutContext;
class PaymentDataSource;
class PaymentModel;

// The first page of a payment above its application rows: logo, title,
// header captions and values, the own company and the partner, and the head
// band of the application table, handing over to the rows.
class PaymentHead {
public:
    // Reads the model's head and rows from the source as it goes. Sets
    // DocNumber and CursorY (4090, then under the last row). False when a
    // read fails; what was placed until then stays.
    static bool addPaymentHeader(const LayoutContext& layout, PaymentModel& model, PaymentDataSource& source);
};
