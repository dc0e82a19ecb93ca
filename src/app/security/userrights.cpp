#include "app/security/userrights.h"
#include <QAbstractButton>
#include <QAction>
#include <QWidget>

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

void UserRights::apply(QWidget* root, const QList<bool>& values)
{
    if (!root)
        return;
    const QList<Right>& rights = table();
    for (qsizetype i = 0; i < rights.size() && i < values.size(); ++i) {
        const Right& r = rights[i];
        const bool on = values[i];
        if (!r.button.isEmpty()) {
            if (auto* b = root->findChild<QAbstractButton*>(r.button))
                b->setVisible(on);
        }
        if (auto* a = root->findChild<QAction*>(r.menuItem)) {
            if (r.effect == Effect::ShowButtonEnableMenu)
                a->setEnabled(on);
            else
                a->setVisible(on);
        }
    }
}

void UserRights::grantAll(QWidget* root)
{
    apply(root, QList<bool>(table().size(), true));
}
