#pragma once
#include "documents/calc/paymenttransfer.h"
#include "documents/editor/editorconfig.h"
#include <QDate>
#include <QString>
#include <functional>

class Database;
struct NumberFormats;
class DocumentEditor;

// Moves the payments applied to an order onto the document saved from it,
// after asking: an invoice takes its sale order's customer payments, a
// receiving list its purchase order's vendor payments. Runs after the
// document's own save has committed, in a transaction of its own.
class PaymentMove {
public:
    struct Document {
        qint32 orderKey = 0;
        QString orderNumbers;   // the invoice's list of sale orders, or the purchase order's number
        qint32 key = 0;
        QString number;
        QDate date;
        double balanceDue = 0;
    };
    // False when a read or the write failed (errors shown); true otherwise,
    // also when there was nothing to move or the user said No. Balances are
    // rounded to the amount format given.
    static bool run(Database& db, const NumberFormats& formats, PaymentTransfer::Target target,
                    const Document& document);
    // The step an editor puts after its commit; reads the saved header
    // (OrdKey/OrdNomer of an invoice, POrdKey/POrdNomer of a receiving list).
    static EditorConfig::AfterCommitStep step(PaymentTransfer::Target target);
};
