#include "app/security/userrights.h"

const QList<UserRights::Right>& UserRights::table()
{
    static const QList<Right> rights = {
        {"Company", "cmdCompany", "mnuListCompany", Effect::ShowBoth},
        {"CustomerList", "cmdCustomer", "mnuListCustomer", Effect::ShowBoth},
        {"InvoiceList", "cmdInvoice", "mnuListInvoice", Effect::ShowBoth},
        {"CustomerNew", "cmdNewCustomer", "mnuNewCustomer", Effect::ShowBoth},
        {"InvoiceNew", "cmdnewInvoice", "mnuNewInvoice", Effect::ShowBoth},
        {"OrderNew", "cmdNewOrder", "mnuNewOrder", Effect::ShowBoth},
        {"PayNew", "cmdNewPay", "mnuNewPay", Effect::ShowBoth},
        {"PaymentNew", "cmdNewPayment", "mnuNewPayment", Effect::ShowBoth},
        {"POrderNew", "cmdNewPorder", "mnuNewPOrder", Effect::ShowBoth},
        {"ProductNew", "cmdNewProduct", "mnuNewProduct", Effect::ShowBoth},
        {"ReceiveNew", "cmdnewReceive", "mnuNewReceiver", Effect::ShowBoth},
        {"VendorNew", "cmdNewVendor", "mnuNewVendor", Effect::ShowBoth},
        {"POrderList", "cmdOrder", "mnuListPOrder", Effect::ShowBoth},
        {"PaymentList", "cmdPayment", "mnuListPayment", Effect::ShowBoth},
        {"PayList", "cmdPaymentVen", "mnuListPay", Effect::ShowBoth},
        {"ProductList", "cmdProduct", "mnuListProduct", Effect::ShowBoth},
        {"ReceiveList", "cmdReceivers", "mnuListReceiver", Effect::ShowBoth},
        {"Report", "cmdReports", "mnuListReport", Effect::ShowBoth},
        {"OrderList", "cmdSaleOrder", "mnuListOrder", Effect::ShowBoth},
        {"VendorList", "cmdVendor", "mnuListVendor", Effect::ShowButtonEnableMenu},
        {"DbBackup", "", "mnuBackup", Effect::ShowMenu},
        {"DbRestore", "", "mnuRestore", Effect::ShowMenu},
    };
    return rights;
}

QStringList UserRights::columns()
{
    QStringList out;
    for (const Right& r : table())
        out << r.column;
    return out;
}
