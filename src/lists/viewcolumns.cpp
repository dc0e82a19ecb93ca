/*
 * Describes the columns of a fixed set of database views and builds the description once from a
 * text table. Each spec becomes a ViewColumn: a name plus a source table column and a class taken
 * from the schema catalogue, or the Dbl class for a computed amount. of() hands out a view's
 * columns by a view name in any case. indexOf finds a column's position by name within them, and
 * views() lists the view names in table order.
 */
#include "lists/viewcolumns.h"
#include <QHash>

namespace {

// "Name=Table.Column" for a column read from a table, "Name:dbl" for a
// computed amount.
struct ViewSpec {
    const char* view;
    // The order here is the columns' order in the view, and it is the position that indexOf
    // returns.
    std::initializer_list<const char*> columns;
};

// The card views give their key, number and name the same column names whatever table they come
// from: Stock's CustomerKey reads Product.ProductKey. Code that looks columns up by name therefore
// serves customers, vendors and products alike, and the document views share InvKey and InvNomer
// the same way.
const ViewSpec kViews[] = {
    {"CustomerBalance0",
     {"CustomerKey=Customer.CustomerKey", "CustomNomer=Customer.CustomNomer", "CompanyName=Customer.CompanyName",
      "Phone1=Customer.Phone1", "Sum_Total:dbl", "Sum_PaidAmount:dbl", "BalanceDue:dbl", "KeyCode=Customer.KeyCode",
      "Email=Customer.Email"}},
    {"VendorBalance0",
     {"CustomerKey=Vendor.VendorKey", "CustomNomer=Vendor.VendorNomer", "CompanyName=Vendor.CompanyName",
      "Phone1=Vendor.Phone1", "Sum_Total:dbl", "Sum_PaidAmount:dbl", "BalanceDue:dbl", "KeyCode=Vendor.KeyCode",
      "Email=Vendor.Email"}},
    {"Stock",
     {"CustomerKey=Product.ProductKey", "CustomNomer=Product.ProductCode", "CompanyName=Product.InvDescription",
      "SalesPrice=Product.SalesPrice", "On_Hand:dbl", "YourCost=Product.YourCost", "StorageLoc=Product.StorageLoc",
      "ListPrice=Product.ListPrice", "Sum_ToDayReceiv:dbl", "Sum_Quantity:dbl", "Sum_Paid:dbl", "Sum_Sale:dbl",
      "KeyCode=Product.KeyCode", "TaxInv=Product.TaxInv"}},
    {"InvPay0",
     {"InvKey=Invoice.InvKey", "InvNomer=Invoice.InvNomer", "Date=Invoice.Date", "Customer=Invoice.Customer",
      "CompanyName=Customer.CompanyName", "BalanceDue:dbl", "Total=Invoice.Total", "Paid:dbl",
      "KeyCode=Invoice.KeyCode", "OrdNomer=Invoice.OrdNomer"}},
    {"OrderSale",
     {"InvKey=SOrder.InvKey", "InvNomer=SOrder.InvNomer", "Date=SOrder.Date", "CompanyName=Customer.CompanyName",
      "Total=SOrder.Total", "Sold:dbl", "Paid:dbl", "BalanceDue:dbl", "Customer=SOrder.Customer",
      "KeyCode=SOrder.KeyCode", "CustomNomer=Customer.CustomNomer"}},
    {"POrderPay",
     {"InvKey=POrder.POrdKey", "InvNomer=POrder.POrdNomer", "Date=POrder.Date", "DateRequired=POrder.DateRequired",
      "CustomNomer=Vendor.VendorNomer", "CompanyName=Vendor.CompanyName", "BalanceDue:dbl", "Total=POrder.Total",
      "Paid:dbl", "Received:dbl", "KeyCode=POrder.KeyCode", "Customer=POrder.Vendor", "Discount=POrder.Discount",
      "SubTotal=POrder.SubTotal", "Shipping=POrder.Shipping", "Tax=POrder.Tax", "Tax2=POrder.Tax2",
      "UserName=Users.UserName", "DateEdit=POrder.DateEdit"}},
    {"ReceivPay",
     {"InvKey=Receiver.ReceiverKey", "InvNomer=Receiver.ReceiverNomer", "Date=Receiver.Date",
      "CustomNomer=Vendor.VendorNomer", "CompanyName=Vendor.CompanyName", "Total=Receiver.Total", "Paid:dbl",
      "Customer=Receiver.Vendor", "VendorInv=Receiver.VendorInv", "KeyCode=Receiver.KeyCode", "BalanceDue:dbl"}},
    {"PaymentApply",
     {"InvKey=Payment.PaymentKey", "InvNomer=Payment.PaymentNomer", "Date=Payment.Date", "Customer=Payment.Customer",
      "CompanyName=Customer.CompanyName", "CustomNomer=Customer.CustomNomer", "Total=Payment.PaidAmount",
      "ApplyAmount:dbl", "Deposit=Payment.Deposit", "KeyCode=Payment.KeyCode", "PaymentKind=Payment.PaymentKind",
      "DatePaid=Payment.DatePaid", "UserName=Users.UserName", "DateEdit=Payment.DateEdit", "BalanceDue:dbl"}},
    {"PaymentAppVen",
     {"InvKey=PaymentVen.PaymentKey", "InvNomer=PaymentVen.PaymentNomer", "Date=PaymentVen.Date",
      "Customer=PaymentVen.Customer", "CompanyName=Vendor.CompanyName", "VendorNomer=Vendor.VendorNomer",
      "Total=PaymentVen.PaidAmount", "ApplyAmount:dbl", "KeyCode=PaymentVen.KeyCode", "Deposit=PaymentVen.Deposit",
      "PaymentKind=PaymentVen.PaymentKind", "DatePaid=PaymentVen.DatePaid", "UserName=Users.UserName",
      "DateEdit=PaymentVen.DateEdit", "BalanceDue:dbl"}},
};

ViewColumn resolve(const QString& spec)
{
    ViewColumn c;
    const qsizetype eq = spec.indexOf(QLatin1Char('='));
    // A spec with no '=' is a computed column: "Sum_Total:dbl" gives the name Sum_Total, no source
    // and the class Dbl.
    if (eq < 0) {
        // Every computed column of these views is an amount.
        c.name = spec.section(QLatin1Char(':'), 0, 0);
        c.cls = ColumnClass::Dbl;
        return c;
    }
    // "CustomerKey=Vendor.VendorKey" gives the name CustomerKey and the source Vendor.VendorKey,
    // which is looked up as table Vendor, column VendorKey.
    c.name = spec.left(eq);
    c.source = spec.mid(eq + 1);
    const ColumnDef* def =
        SchemaCatalogue::get().column(c.source.section(QLatin1Char('.'), 0, 0), c.source.section(QLatin1Char('.'), 1));
    // A source the catalogue lacks stops a debug build here; a release build goes on with the Text
    // class.
    Q_ASSERT_X(def, "ViewColumns", qPrintable(c.source));
    c.cls = def ? def->cls : ColumnClass::Text;
    return c;
}

const QHash<QString, QList<ViewColumn>>& table()
{
    // The map is built on the first call only, so the schema catalogue must be ready by then;
    // later calls reuse it.
    static const QHash<QString, QList<ViewColumn>> t = [] {
        QHash<QString, QList<ViewColumn>> out;
        for (const ViewSpec& v : kViews) {
            QList<ViewColumn> cols;
            for (const char* c : v.columns)
                cols << resolve(QString::fromLatin1(c));
            // Keys are lowercased so that of() can match a view name given in any case.
            out.insert(QString::fromLatin1(v.view).toLower(), cols);
        }
        return out;
    }();
    return t;
}

}

const QList<ViewColumn>& ViewColumns::of(const QString& view)
{
    // An unknown view gets this shared empty list, so the returned reference stays valid in either
    // case.
    static const QList<ViewColumn> none;
    const auto it = table().constFind(view.toLower());
    return it == table().constEnd() ? none : *it;
}

int ViewColumns::indexOf(const QList<ViewColumn>& columns, const QString& name)
{
    // The match ignores case; the first column with the name wins, and the result is -1 when no
    // column has it.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList ViewColumns::views()
{
    QStringList out;
    // The names keep their own spelling and table order, unlike the lowercased keys of the map.
    for (const ViewSpec& v : kViews)
        out << QString::fromLatin1(v.view);
    return out;
}
