/*
 * Holds the fixed table of main-window pages and a registry of window factories keyed by page
 * kind. create looks up the page's kind and reports the page as a missing window when no factory
 * is registered. Snapshot and restore copy the whole registry, so tests can swap factories and put
 * the originals back.
 */
#include "app/core/mainpages.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include <QHash>

const QList<MainPages::Page>& MainPages::table()
{
    // Rows are in tab order with tab equal to position, so page() can index by tab minus one. Only
    // the invoice row has a party filter of 0 rather than -1.
    static const QList<Page> pages = {
        {1, Kind::Company, "Company", "", -1, ": Your Company", "Edit information of your company ", "cmdCompany"},
        {2, Kind::CardList, "CustomerList1", "Vendor", -1, ": List of Vendors", "View list of Vendors", "cmdVendor"},
        {3, Kind::DocumentList, "InvoiceList1", "POrder", -1, ": List of Purchase Orders",
         "View list of Purchase Orders", "cmdOrder"},
        {4, Kind::DocumentList, "InvoiceList1", "Receiver", -1, ": List of Receivers",
         "View list of Receivers", "cmdReceivers"},
        {5, Kind::DocumentList, "InvoiceList1", "PaymentVen", -1, ": List of Vendor Payments",
         "View list of Vendor Payments", "cmdPaymentVen"},
        {6, Kind::CardList, "CustomerList1", "Customer", -1, ": List of Customers", "View list of Customers",
         "cmdCustomer"},
        {7, Kind::DocumentList, "InvoiceList1", "Order", -1, ": List of Sale Orders",
         "View list of Sale Orders", "cmdSaleOrder"},
        {8, Kind::DocumentList, "InvoiceList1", "Invoice", 0, ": List of Invoices", "View list of Invoices",
         "cmdInvoice"},
        {9, Kind::DocumentList, "InvoiceList1", "Payment", -1, ": List of Payments", "View list of Payments",
         "cmdPayment"},
        {10, Kind::CardList, "CustomerList1", "Product", -1, ": List of Products", "View list of Products",
         "cmdProduct"},
        {11, Kind::Report, "ReportListDin", "", -1, ": Report Wizard", "Report Wizard", "cmdReports"},
        {12, Kind::None, "", "", -1, "", "", "cmdMainForm"},
    };
    return pages;
}

const MainPages::Page* MainPages::page(int tab)
{
    const QList<Page>& pages = table();
    // Tab 8 gives pages[7], the invoice list; tab 0 or 13 gives nullptr.
    if (tab < 1 || tab > pages.size())
        return nullptr;
    return &pages[tab - 1];
}

namespace {
QHash<int, MainPages::Factory>& factories()
{
    static QHash<int, MainPages::Factory> f;
    return f;
}
}

QWidget* MainPages::create(const Page& page, QWidget* parent)
{
    // value() returns an empty function for a kind with no factory, which sends the call to the
    // missing-window report.
    const Factory f = factories().value(static_cast<int>(page.kind));
    if (f)
        return f(page, parent);
    // The report names the page by its window name, for example "MainPages InvoiceList1".
    WindowRegistry::reportMissing(QStringLiteral("MainPages %1").arg(page.windowName).toUtf8().constData());
    return nullptr;
}

void MainPages::resetFactories()
{
    factories().clear();
}

MainPages::Snapshot MainPages::snapshot()
{
    return factories();
}

void MainPages::restore(Snapshot snapshot)
{
    factories() = std::move(snapshot);
}

void MainPages::setFactory(Kind kind, Factory factory)
{
    // Several pages share a kind, so one factory serves all the tabs of that kind.
    if (factory)
        factories().insert(static_cast<int>(kind), std::move(factory));
    else
        factories().remove(static_cast<int>(kind));
}
