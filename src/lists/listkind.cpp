/*
 * Holds the fixed table of list kinds, three card kinds and six document kinds, each list built
 * once in a function-local static on first use, and finds a kind by its kind word. common fills
 * the fields both families share, then card and document add their key and number columns, tips
 * and sort tables. Sort numbers lead to menu items through sortItems and to view columns either
 * through a card's named column table or, for documents, by position; sortChoices joins the two.
 * The returned references and find's pointers point into those statics, so they stay valid for the
 * rest of the program.
 */
#include "lists/listkind.h"
#include "lists/viewcolumns.h"

namespace {

// Each literal is read as Latin-1.
QStringList words(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* w : list)
        out << QString::fromLatin1(w);
    return out;
}

// What every kind sets the same way.
ListKind common(ListKind::Family family, const char* regim, const char* section, const char* caption, int help,
                const char* view, const char* partyWord)
{
    ListKind k;
    k.family = family;
    k.regim = QString::fromLatin1(regim);
    k.section = QString::fromLatin1(section);
    k.caption = QString::fromLatin1(caption);
    k.helpContext = help;
    k.view = QString::fromLatin1(view);
    k.partyWord = QString::fromLatin1(partyWord);
    // The editor opens under the kind's own word.
    k.editorRegim = k.regim;
    return k;
}

ListKind card(const char* regim, const char* section, const char* caption, int help, const char* view,
              const char* partyWord, QStringList sortColumns, QList<QPair<QString, QString>> menus,
              const char* selectTip)
{
    ListKind k = common(ListKind::Family::Card, regim, section, caption, help, view, partyWord);
    k.keyColumn = QStringLiteral("CustomerKey");
    k.numberColumn = QStringLiteral("CustomNomer");
    // Only the product card has an empty partyWord, so it alone gets "Last Sale"; customers and
    // vendors get "Balance".
    k.partyTip = k.partyWord.isEmpty() ? QStringLiteral("Last Sale") : QStringLiteral("Balance");
    k.sortItems = ListKind::allSortItems();
    k.sortColumns = std::move(sortColumns);
    k.menuCaptions = std::move(menus);
    k.selectTip = QString::fromLatin1(selectTip);
    return k;
}

ListKind document(const char* regim, const char* section, const char* caption, int help, const char* view,
                  const char* partyWord, QStringList sortItems)
{
    ListKind k = common(ListKind::Family::Document, regim, section, caption, help, view, partyWord);
    k.keyColumn = QStringLiteral("InvKey");
    k.numberColumn = QStringLiteral("InvNomer");
    // isVendorSide reads partyWord, so it must follow common; POrder, Receiver and PaymentVen get
    // "Vendor Balance".
    k.partyTip = k.isVendorSide() ? QStringLiteral("Vendor Balance") : QStringLiteral("Balance");
    k.sortItems = std::move(sortItems);
    k.selectTip = QStringLiteral("Select for print, F5");
    return k;
}

}

const QStringList& ListKind::allSortItems()
{
    // Built once; position n-1 holds the item of sort number n, in menu order.
    static const QStringList items = words({"mnuByNumber", "mnuByDate", "mnuByCustomer", "mnuByBalance", "mnuByTotal",
                                            "mnuByPaid", "mnuByGroup", "mnuBySaleOrder", "mnuBySold",
                                            "mnuBySumBuying", "mnuBySumSale", "mnuByGroup2"});
    return items;
}

QString ListKind::sortItem(int n) const
{
    // Sort numbers start at 1: 0, a negative number or one past the table gives "", e.g. n = 3
    // gives the third item.
    return n >= 1 && n <= sortItems.size() ? sortItems[n - 1] : QString();
}

int ListKind::sortColumn(int n) const
{
    // Card kinds look the name up in the view; document kinds use n itself as a 0-based column
    // position, so there n = 0 is a valid column even though sortItem(0) is "".
    const QList<ViewColumn>& columns = ViewColumns::of(view);
    if (isCard())
        return n >= 1 && n <= sortColumns.size() ? ViewColumns::indexOf(columns, sortColumns[n - 1]) : -1;
    return n >= 0 && n < columns.size() ? n : -1;
}

QList<int> ListKind::sortChoices() const
{
    QList<int> out;
    // Skips numbers with an empty item or no column and keeps the first of any repeated column: in
    // the card party table "KeyCode" stands at both 7 and 12, so that column is listed once, at 7.
    for (int n = 1; n <= sortItems.size(); ++n) {
        const int column = sortColumn(n);
        if (!sortItem(n).isEmpty() && column >= 0 && !out.contains(column))
            out << column;
    }
    return out;
}

const QList<ListKind>& ListKind::cards()
{
    // A lambda builds the list once, on the first call.
    static const QList<ListKind> kinds = [] {
        const QStringList party = words({"CustomNomer", "CompanyName", "Phone1", "Sum_Total", "Sum_PaidAmount",
                                         "BalanceDue", "KeyCode", "Email", "Sum_Quantity", "Sum_Paid", "Sum_Sale",
                                         "KeyCode"});
        const QStringList product = words({"CustomNomer", "CompanyName", "SalesPrice", "On_Hand", "YourCost",
                                           "StorageLoc", "ListPrice", "Sum_ToDayReceiv", "Sum_Quantity", "Sum_Paid",
                                           "Sum_Sale", "KeyCode"});
        // A null data caption leaves out the "mnuCustList" pair, so the product card sets three
        // captions and the others four.
        auto menus = [](const char* top, const char* data, const char* view, const char* print) {
            QList<QPair<QString, QString>> m;
            if (data)
                m << qMakePair(QStringLiteral("mnuCustList"), QString::fromLatin1(data));
            m << qMakePair(QStringLiteral("mnuInvoice"), QString::fromLatin1(top))
              << qMakePair(QStringLiteral("mnuViewInv"), QString::fromLatin1(view))
              << qMakePair(QStringLiteral("mnuPrintInv"), QString::fromLatin1(print));
            return m;
        };
        QList<ListKind> k;
        // The order of these appends matters: the balance kinds below are set by position 0 to 2.
        k << card("Customer", "CustomerList", "Customers", 1010, "CustomerBalance0", "Customer", party,
                  menus("Customer", "Customer Balance", "Customer Label", "Print Customer List"),
                  "Select customers for print,F5");
        k << card("Vendor", "VendorList", "Vendors", 1005, "VendorBalance0", "Vendor", party,
                  menus("Vendor", "Vendor Balance", "Vendor Label", "Print Vendor List"),
                  "Select vendors for print,F5");
        k << card("Product", "ProductList", "Products", 1021, "Stock", "", product,
                  menus("Product", nullptr, "View Product data", "Print Product data"),
                  "Select products for print labels,F5");
        // The vendor card's balance shows the box's vendor facts.
        k[0].balanceRegim = QStringLiteral("Customer");
        // The vendor card's balance box uses the vendor payment kind word, not "Vendor".
        k[1].balanceRegim = QStringLiteral("PaymentVen");
        k[2].balanceRegim = QStringLiteral("Product");
        return k;
    }();
    return kinds;
}

const QList<ListKind>& ListKind::documents()
{
    static const QList<ListKind> kinds = [] {
        // Sort number n -> the item that stands for the view's column n.
        const QStringList purchase = words({"mnuByNumber", "mnuByDate", "mnuByCustomer", "mnuByBalance", "mnuByTotal",
                                            "mnuByPaid", "mnuByGroup", "mnuBySaleOrder", "mnuBySold",
                                            "mnuBySumBuying"});
        const QStringList order = words({"mnuByNumber", "mnuByDate", "mnuByCustomer", "mnuByBalance", "mnuByTotal",
                                         "mnuByPaid", "mnuByGroup", "mnuByGroup", "mnuBySaleOrder", "mnuBySold"});
        const QStringList receiver = words({"mnuByNumber", "mnuByDate", "mnuByCustomer", "mnuByBalance",
                                            "mnuByTotal", "mnuByPaid", "mnuByPaid", "mnuByGroup", "mnuBySaleOrder",
                                            "mnuBySold"});
        // Sort number 3 is "" here: no item is checked for it, and sortChoices skips that column.
        const QStringList other = words({"mnuByNumber", "mnuByDate", "", "mnuByCustomer", "mnuByBalance",
                                         "mnuByTotal", "mnuByPaid", "mnuByGroup", "mnuBySaleOrder", "mnuBySold"});
        QList<ListKind> k;
        // The six appends must stay in the order of the rows of the balance table below, which is
        // matched by index.
        k << document("Invoice", "InvoiceList", "Invoices", 1018, "InvPay0", "Customer", other);
        k << document("Order", "OrderList", "Orders", 1015, "OrderSale", "Customer", order);
        k << document("POrder", "POrderList", "Purchase Orders", 1007, "POrderPay", "Vendor", purchase);
        k << document("Receiver", "ReceiverList", "Receivers List", 1012, "ReceivPay", "Vendor", receiver);
        k << document("Payment", "PaymentList", "Payments", 1034, "PaymentApply", "Customer", other);
        k << document("PaymentVen", "PaymentVenList", "Payments to Vendors", 1034, "PaymentAppVen", "Vendor", other);
        // Each row holds a partner kind and a balance regim and goes to k[i]; the Order kind's
        // partner is asked under "SOrder".
        const char* const balance[][2] = {{"Invoice", "InvoiceList"}, {"SOrder", "SOrderList"},
                                          {"POrder", "POrderList"},   {"Receiver", "ReceiverList"},
                                          {"Payment", "Payment"},     {"PaymentVen", "PaymentVen"}};
        for (int i = 0; i < k.size(); ++i) {
            k[i].partnerKind = QString::fromLatin1(balance[i][0]);
            k[i].balanceRegim = QString::fromLatin1(balance[i][1]);
        }
        // The payment views end in the balance the payment report reads; the lists do not show it.
        k[4].hiddenColumns = k[5].hiddenColumns = words({"BalanceDue"});
        return k;
    }();
    return kinds;
}

const ListKind* ListKind::find(const QString& regim)
{
    // Cards are searched before documents and the first kind whose word matches is returned.
    for (const QList<ListKind>* family : {&cards(), &documents()})
        for (const ListKind& k : *family)
            if (k.regim == regim)
                return &k;
    return nullptr;
}
