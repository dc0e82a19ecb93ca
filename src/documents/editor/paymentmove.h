#pragma once
#include "documents/calc/paymenttransfer.h"
#include "documents/editor/editorconfig.h"
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Database;
struct NumberFormats;
class DocumentEditor;

// Moves the payments applied to an order onto the document saved from it,
// after asking: an invoice takes its sale order's customer payments, a
// receiving list its purchase order's vendor payments. Asked before the
// document's save, written in its transaction: the document and its moved
// payments are stored together or not at all.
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
    // Reads the order's payments and asks whether to move them: the keys of
    // the rows to move (empty when there are none or the answer is not Yes),
    // nothing when the read failed (errors kept).
    static std::optional<QList<qint32>> ask(Database& db, PaymentTransfer::Target target, const Document& document);
    // Moves those of the asked rows that still pay the order (another user
    // may have moved one since) onto the document, inside the caller's
    // transaction, with balances rounded to the amount format given; false
    // (errors kept) on a failure.
    static bool write(Database& db, const NumberFormats& formats, PaymentTransfer::Target target,
                      const QList<qint32>& asked, const Document& document);
    // The save step of an editor; reads the header (OrdKey/OrdNomer of an
    // invoice, POrdKey/POrdNomer of a receiving list).
    static EditorConfig::SaveStep step(PaymentTransfer::Target target);
};
