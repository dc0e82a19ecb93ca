#pragma once

class LayoutContext;
class PaymentDataSource;

// The first page of a payment above its application rows: logo, title,
// header captions and values, the own company and the partner, and the head
// band of the application table, handing over to the rows.
class PaymentHead {
public:
    // Sets DocNumber and CursorY (4090, then under the last row). False when
    // a read fails; what was placed until then stays.
    static bool addPaymentHeader(const LayoutContext& layout, PaymentDataSource& source);
};
