#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class Database;
struct NumberFormats;
class RowSet;
struct DocumentKind;

// What a sale order, invoice, purchase order or receiving list still owes:
// its Total less what the payment rows apply to it, as money
// (NumberFormats::balanceDue). Its header's BalanceDue column stores the
// figure; whatever changes what is applied brings it up to date
// in the same transaction, and printouts show the figure beside the paid
// sum they print.
class DocumentBalance {
public:
    struct Document {
        const DocumentKind* kind = nullptr;
        qint32 key = 0;
    };

    // The documents a payment's rows apply to (columns Payment and InvKey);
    // rows of no document left out.
    static QList<Document> named(const RowSet& rows);
    // The same for the rows of a stored payment (its line table and number).
    static std::optional<QList<Document>> named(Database& db, const QString& lineTable, const QString& number);

    // Locks the documents' header rows on the server (RowLock), each once and
    // in one order for every caller, so two savers never wait for each other.
    static bool lock(Database& db, const QList<Document>& documents);
    // Locks, then writes each document's BalanceDue from its Total and its
    // payment rows (what its paid view sums); a document no longer there is
    // left out; rounded to the amount format given. Inside the caller's transaction.
    static bool refresh(Database& db, const NumberFormats& formats, const QList<Document>& documents);
};
