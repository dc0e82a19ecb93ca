#pragma once
#include <QList>
#include <QString>

// The party a document belongs to: a customer or a vendor.
struct PartyTable {
    QString word;           // "Customer" or "Vendor"
    QString table;          // "Customer", "Vendor"
    QString keyColumn;      // "CustomerKey", "VendorKey"
    QString numberColumn;   // "CustomNomer", "VendorNomer"
    QString nameColumn;     // "CompanyName"
    QString holdMessage;    // shown when a party on hold is picked
};

// One kind of document or card: the tables and columns it lives in, the
// views and settings it uses and the texts of its editor. The only place
// the editors take table, view and column names from.
struct DocumentKind {
    QString word;             // "Invoice", "Order", "POrder", ... (also the settings section)
    QString tableKind;        // the kind printing and numbering know it by ("PaymentOrd" -> "Payment")
    QString window;           // the editor's window name ("Invoice" for invoices and sale orders)
    QString headerTable, keyColumn, numberColumn;
    QString lineTable, lineKeyColumn, lineNumberColumn;   // empty for cards
    QString lastNumColumn;    // LastNum column of its numbers
    QString paidView;         // view with column Paid by InvKey; empty when none
    QString listSection, listView;
    QString caption;
    int helpContext = 0;
    QString keyMember, numberMember, partyMember;   // the window's members of its key, number, party
    bool textKey = false;     // the key member holds text ("-1" for new)
    const PartyTable* party = nullptr;              // nullptr for the cards
    QString partyColumn;      // header column holding the party's key
    QString appliedKind;      // what a payment row calls a document of this kind; "" none
    // Save messages.
    QString missingNumber;    // "You must enter a Invoice Number"
    QString duplicateNumber;  // "Sorry, but that ..." CR " Try to use a different Number."
    QString duplicateTitle;   // "Invoice Number"
    QString duplicateOfStored; // the same for a stored record when it reads otherwise; "" the same

    QString duplicateStored() const { return duplicateOfStored.isEmpty() ? duplicateNumber : duplicateOfStored; }

    bool hasLines() const { return !lineTable.isEmpty(); }
    QString missingParty() const;   // "You must enter a  Customer name"
};

class DocumentKinds {
public:
    static const QList<DocumentKind>& all();
    // nullptr for a word that names no kind.
    static const DocumentKind* find(const QString& word);
    // The kind a payment row names by its word ("Invoice", "Order", "POrder",
    // "Receive"); nullptr for any other word.
    static const DocumentKind* applied(const QString& rowKind);
    static const PartyTable& customers();
    static const PartyTable& vendors();
    // The placeholder number a new document's line query uses, so that no
    // stored line is selected.
    static QString newDocumentNumber() { return QStringLiteral("novayanakladnaya"); }
};
