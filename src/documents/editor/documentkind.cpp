/*
 * Builds the table of every document and card kind the editors know, once, and looks kinds up by
 * their word or by the word a payment row uses. build() turns a fixed array of C-string rows into
 * DocumentKind values, derives each kind's LastNum column from its table kind and its duplicate
 * message from a word, then overwrites the texts of the three card kinds. all() keeps the result
 * in a function-local static, so the pointers find() and applied() return stay valid for the
 * program's life. The two party tables are static in the same way, and the kinds share them by
 * address.
 */
#include "documents/editor/documentkind.h"
#include "app/db/lastnumber.h"

namespace {

// The message for a typed number that another record already holds, split by a carriage return;
// "Invoice" gives "Sorry, but that Invoice  Number already exists." followed by the second
// sentence.
QString duplicate(const QString& word)
{
    return QStringLiteral("Sorry, but that %1  Number already exists.").arg(word) + QLatin1Char('\r')
        + QStringLiteral(" Try to use a different Number.");
}

QList<DocumentKind> build()
{
    const PartyTable* c = &DocumentKinds::customers();
    const PartyTable* v = &DocumentKinds::vendors();
    // Each initializer in rows fills these fields in declaration order, so adding or moving a
    // field shifts the meaning of every row below.
    struct Row {
        const char *word, *tableKind, *window, *header, *key, *number, *lines, *lineKey, *lineNumber, *paid, *list,
            *view, *caption;
        int help;
        const char *keyMember, *numberMember, *partyMember;
        bool textKey;
        const PartyTable* party;
        const char *partyColumn, *applied, *missing, *dupWord, *dupTitle;
    };
    // Several words share tables: PaymentOrd reads the Payment tables and PaymentVenOrd the
    // PaymentVen ones, and Order opens the Invoice window. The three cards have an empty line
    // table, so hasLines() is false for them, and a null party, so missingParty() is empty.
    const Row rows[] = {
        {"Invoice", "Invoice", "Invoice", "Invoice", "InvKey", "InvNomer", "InvoiceDetail", "InvDetKey", "InvNomer",
         "InvPay", "InvoiceList", "InvPay0", "Invoice", 1019, "pbInvKey", "pbInvNomer", "pbCustomer", true, c,
         "Customer", "Invoice", "You must enter a Invoice Number", "Invoice", "Invoice Number"},
        {"Order", "Order", "Invoice", "SOrder", "InvKey", "InvNomer", "OrderDetail", "InvDetKey", "InvNomer",
         "OrderSale", "OrderList", "OrderSale", "Sale Order", 1016, "pbInvKey", "pbInvNomer", "pbCustomer", true, c,
         "Customer", "Order", "You must enter a Order Number", "Order", "Invoice Number"},
        {"POrder", "POrder", "POrder", "POrder", "POrdKey", "POrdNomer", "POrderDetail", "POrdDetKey", "POrdNomer",
         "POrderPay", "POrderList", "POrderPay", "Purchase Order", 1008, "pbPOrdKey", "pbPOrdNomer", "pbVendor",
         false, v, "Vendor", "POrder", "You must enter a POrder Nomer", "POrder", "POrder Number"},
        {"Receiver", "Receiver", "Receiver", "Receiver", "ReceiverKey", "ReceiverNomer", "ReceiverDetail",
         "RecDetKey", "ReceiverNomer", "ReceivPay", "ReceiverList", "ReceivPay", "Receiving List", 1013,
         "pbReceiverKey", "pbReceiverNomer", "pbVendor", false, v, "Vendor", "Receive",
         "You must enter a Receiving List Number", "Receiving List", "POrder Number"},
        {"Payment", "Payment", "Payment", "Payment", "PaymentKey", "PaymentNomer", "PaymentDetail", "PayDetKey",
         "PaymentNomer", "", "PaymentList", "PaymentApply", "Payment", 1035, "pbPaymentKey", "pbPaymentNomer",
         "pbCustomer", true, c, "Customer", "", "You must enter a Payment Nomer", "Payment", "Payment Number"},
        {"PaymentOrd", "Payment", "Payment", "Payment", "PaymentKey", "PaymentNomer", "PaymentDetail", "PayDetKey",
         "PaymentNomer", "", "PaymentList", "PaymentApply", "Payment", 1035, "pbPaymentKey", "pbPaymentNomer",
         "pbCustomer", true, c, "Customer", "", "You must enter a Payment Nomer", "Payment", "Payment Number"},
        {"PaymentVen", "PaymentVen", "Payment", "PaymentVen", "PaymentKey", "PaymentNomer", "PaymentDetailVen",
         "PayDetKey", "PaymentNomer", "", "PaymentVenList", "PaymentAppVen", "Payment to the Vendor", 1035,
         "pbPaymentKey", "pbPaymentNomer", "pbCustomer", true, v, "Customer", "", "You must enter a Payment Nomer",
         "Payment", "Payment Number"},
        {"PaymentVenOrd", "PaymentVen", "Payment", "PaymentVen", "PaymentKey", "PaymentNomer", "PaymentDetailVen",
         "PayDetKey", "PaymentNomer", "", "PaymentVenList", "PaymentAppVen", "Payment to the Vendor", 1035,
         "pbPaymentKey", "pbPaymentNomer", "pbCustomer", true, v, "Customer", "", "You must enter a Payment Nomer",
         "Payment", "Payment Number"},
        {"Customer", "Customer", "CustDet", "Customer", "CustomerKey", "CustomNomer", "", "", "", "", "CustomerList",
         "CustomerBalance0", "Customer", 0, "pbInvKey", "pbInvNomer", "pbCustomer", false, nullptr, "", "", "", "",
         ""},
        {"Vendor", "Vendor", "CustDet", "Vendor", "VendorKey", "VendorNomer", "", "", "", "", "VendorList",
         "VendorBalance0", "Vendor", 1006, "pbInvKey", "pbInvNomer", "pbCustomer", false, nullptr, "", "", "", "",
         ""},
        {"Product", "Product", "ProduDet", "Product", "ProductKey", "ProductCode", "", "", "", "", "ProductList",
         "Stock", "Product", 1022, "pbInvKey", "pbInvNomer", "pbCustomer", false, nullptr, "", "", "", "", ""},
    };
    QList<DocumentKind> out;
    for (const Row& r : rows) {
        DocumentKind k;
        k.word = QString::fromLatin1(r.word);
        k.tableKind = QString::fromLatin1(r.tableKind);
        k.window = QString::fromLatin1(r.window);
        k.headerTable = QString::fromLatin1(r.header);
        k.keyColumn = QString::fromLatin1(r.key);
        k.numberColumn = QString::fromLatin1(r.number);
        k.lineTable = QString::fromLatin1(r.lines);
        k.lineKeyColumn = QString::fromLatin1(r.lineKey);
        k.lineNumberColumn = QString::fromLatin1(r.lineNumber);
        // Derived from tableKind rather than word, so PaymentOrd numbers draw on the same LastNum
        // column as Payment.
        k.lastNumColumn = LastNumber::columnOfKind(k.tableKind);
        k.paidView = QString::fromLatin1(r.paid);
        k.listSection = QString::fromLatin1(r.list);
        k.listView = QString::fromLatin1(r.view);
        k.caption = QString::fromLatin1(r.caption);
        k.helpContext = r.help;
        k.keyMember = QString::fromLatin1(r.keyMember);
        k.numberMember = QString::fromLatin1(r.numberMember);
        k.partyMember = QString::fromLatin1(r.partyMember);
        k.textKey = r.textKey;
        k.party = r.party;
        k.partyColumn = QString::fromLatin1(r.partyColumn);
        k.appliedKind = QString::fromLatin1(r.applied);
        k.missingNumber = QString::fromLatin1(r.missing);
        // The cards carry an empty dupWord, so their duplicateNumber stays empty here and the loop
        // below sets it.
        if (*r.dupWord)
            k.duplicateNumber = duplicate(QString::fromLatin1(r.dupWord));
        k.duplicateTitle = QString::fromLatin1(r.dupTitle);
        out << k;
    }
    // The cards' own texts; both party cards title the box "Customer Number".
    const QString again = QStringLiteral("Sorry, but that  Number already exists.") + QLatin1Char('\r');
    // The card texts replace what the rows gave. Customer and Vendor also get duplicateOfStored,
    // which differs from duplicateNumber only in a lowercase "number", so duplicateStored()
    // returns it for a stored card; Product leaves it empty, and duplicateStored() falls back to
    // duplicateNumber.
    for (DocumentKind& k : out) {
        if (k.word == QLatin1String("Customer") || k.word == QLatin1String("Vendor")) {
            k.missingNumber = QStringLiteral("You must enter a custom number");
            k.duplicateNumber = again + QStringLiteral(" Try to use a different Number.");
            k.duplicateOfStored = again + QStringLiteral(" Try to use a different number.");
            k.duplicateTitle = QStringLiteral("Customer Number");
        } else if (k.word == QLatin1String("Product")) {
            k.missingNumber = QStringLiteral("You must enter a Product Code");
            k.duplicateNumber = QStringLiteral("Sorry, but that Product Code already exists.") + QLatin1Char('\r')
                + QStringLiteral(" Try to use a different Code.");
            k.duplicateTitle = QStringLiteral("Product Code");
        }
    }
    return out;
}

}

QString DocumentKind::missingParty() const
{
    // Empty for a kind without a party; otherwise the party's word fills the gap, as in "You must
    // enter a  Customer name".
    return party ? QStringLiteral("You must enter a  %1 name").arg(party->word) : QString();
}

const PartyTable& DocumentKinds::customers()
{
    // Built on the first call and never changed after; the kinds keep this object's address in
    // their party field.
    static const PartyTable t{QStringLiteral("Customer"), QStringLiteral("Customer"), QStringLiteral("CustomerKey"),
                              QStringLiteral("CustomNomer"), QStringLiteral("CompanyName"),
                              QStringLiteral("This Customer have inactivite status!")};
    return t;
}

const PartyTable& DocumentKinds::vendors()
{
    static const PartyTable t{QStringLiteral("Vendor"), QStringLiteral("Vendor"), QStringLiteral("VendorKey"),
                              QStringLiteral("VendorNomer"), QStringLiteral("CompanyName"),
                              QStringLiteral("This Vendor is placed on inactivite status!")};
    return t;
}

const QList<DocumentKind>& DocumentKinds::all()
{
    // Built on the first call only; because the list is never modified afterwards, the pointers
    // into it that find() and applied() return never dangle.
    static const QList<DocumentKind> kinds = build();
    return kinds;
}

const DocumentKind* DocumentKinds::find(const QString& word)
{
    // An exact, case-sensitive match; the words in the table are all distinct, so at most one kind
    // answers.
    for (const DocumentKind& k : all()) {
        if (k.word == word)
            return &k;
    }
    return nullptr;
}

const DocumentKind* DocumentKinds::applied(const QString& rowKind)
{
    for (const DocumentKind& k : all()) {
        // Payments and cards have an empty appliedKind and are skipped, so an empty rowKind finds
        // nothing. "Receive" finds the Receiver kind, whose word differs from the word a payment
        // row uses.
        if (!k.appliedKind.isEmpty() && k.appliedKind == rowKind)
            return &k;
    }
    return nullptr;
}
