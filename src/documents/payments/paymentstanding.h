#pragma once
#include "documents/editor/standingcheck.h"

class DocumentEditor;

// What a payment's rows apply to each document against what stands open
// now: another user may have paid or deleted a document since the payment
// window was opened. The figures StandingCheck asks about at the save.
class PaymentStanding {
public:
    // One item per document the rows point at (rows of one document
    // together); lock: in the save's transaction, after the writes, with the
    // documents locked first on the server, so a second payment waits for the first.
    static bool read(DocumentEditor& payment, bool lock, QList<StandingCheck::Item>* items);
};
