/*
 * Builds, for a page number of the main window, the ordered list of menu item changes that adapts
 * the shared context and sort menus to that page. Every list starts with reset(), which hides the
 * page-specific items and restores the default sort captions, so nothing set for the previous page
 * survives. The page's own changes follow, and because the list is applied in order, a later
 * caption for the same item overrides an earlier one. Small helpers build one Change each, and
 * cardMenu, documentMenu and partySorts bundle the changes that several pages share.
 */
#include "app/mainwindow/ui/tabmenus.h"

namespace {
using Change = TabMenus::Change;

// A Change whose visible or caption is nullopt leaves that property of the item as it is; these
// four helpers set one of the two or both.
Change show(const char* item) { return {QString::fromLatin1(item), true, std::nullopt}; }
Change hide(const char* item) { return {QString::fromLatin1(item), false, std::nullopt}; }
Change caption(const char* item, const char* text) { return {QString::fromLatin1(item), std::nullopt, QString::fromLatin1(text)}; }
Change showAs(const char* item, const char* text) { return {QString::fromLatin1(item), true, QString::fromLatin1(text)}; }

// Hides the eleven items that only some pages show, shows the view item and the date sort item,
// and gives all seven sort items their default captions; every page's list begins with this.
QList<Change> reset()
{
    QList<Change> c;
    for (const char* item : {"mnuInvoice", "mnuSortingN", "mnuBar12", "mnuExport", "mnuImport", "mnuBySold",
                             "mnuBySumBuying", "mnuBySumSale", "mnuByGroup2", "mnuReport", "mnuFonts"})
        c << hide(item);
    c << show("mnuViewInv") << show("mnuByDate");
    c << caption("mnuByDate", "By &Date") << caption("mnuByCustomer", "By &Name")
      << caption("mnuByBalance", "By &Balance") << caption("mnuByTotal", "By &Total")
      << caption("mnuByPaid", "By &Paid") << caption("mnuByGroup", "By &Group")
      << caption("mnuBySaleOrder", "By &Sale Order");
    return c;
}

// The card lists of vendors and customers sort by the same columns.
QList<Change> partySorts()
{
    // Six captions only, so mnuByGroup keeps the "By &Group" caption that reset gave it.
    return {caption("mnuByDate", "By &Description"), caption("mnuByCustomer", "By &Phone"),
            caption("mnuByBalance", "By &Total"), caption("mnuByTotal", "By P&aid"),
            caption("mnuByPaid", "By &Balance"), caption("mnuBySaleOrder", "By &Email")};
}

// For a card list: shows the page's menu under its name, renames the data and print items, hides
// the view item that reset showed, and shows the separator, export, import and sort menus.
QList<Change> cardMenu(const char* menu, const char* data)
{
    return {showAs("mnuInvoice", menu), caption("mnuCustList", data), caption("mnuPrintInv", "Label"),
            hide("mnuViewInv"), show("mnuBar12"), show("mnuExport"), show("mnuImport"), show("mnuSortingN")};
}

// For a list of documents: the view item stays visible from reset and is only renamed; export and
// import stay hidden.
QList<Change> documentMenu(const char* menu, const char* data, const char* print, const char* view)
{
    return {showAs("mnuInvoice", menu), caption("mnuCustList", data), caption("mnuPrintInv", print),
            caption("mnuViewInv", view), show("mnuSortingN")};
}
}

// Pages without a case, including 0, 1 and any number above 11, get only the reset. Example: page
// 8 is documentMenu plus one caption, so its sort menu keeps reset's other six captions.
QList<TabMenus::Change> TabMenus::forPage(int page)
{
    QList<Change> c = reset();
    switch (page) {
    // Pages 2 and 6 differ only in the names passed to cardMenu.
    case 2:
        c << cardMenu("&Vendors", "Vendor D&ata") << partySorts();
        break;
    case 3:
        // Page 3 also shows mnuBySold and mnuBySumBuying, which reset hid, each under its own
        // caption.
        c << documentMenu("Purchase Orders", "Vendor D&ata", "Print Orders", "View Order")
          << showAs("mnuBySold", "By &Received") << showAs("mnuBySumBuying", "By &Group")
          << caption("mnuByCustomer", "By Date Re&q") << caption("mnuByBalance", "By Vendor n&umber")
          << caption("mnuByTotal", "By &Vendor Name") << caption("mnuByPaid", "By &Balance")
          << caption("mnuByGroup", "By &Total") << caption("mnuBySaleOrder", "By &Paid");
        break;
    case 4:
        // Page 4 shows mnuBySold but leaves mnuBySumBuying hidden.
        c << documentMenu("Receivers", "Vendor D&ata", "Print Receiving Lists", "View Receiving List")
          << showAs("mnuBySold", "By &Balance") << caption("mnuByCustomer", "By Vendor n&umber")
          << caption("mnuByBalance", "By &Vendor Name") << caption("mnuByTotal", "By &Total")
          << caption("mnuByPaid", "By &Paid") << caption("mnuByGroup", "By Vendor &invoice")
          << caption("mnuBySaleOrder", "By &Group");
        break;
    case 5:
        c << documentMenu("Payments to Vendors", "Vendor D&ata", "Print Payments", "View Payment")
          << showAs("mnuBySold", "By Date Pa&id") << caption("mnuByCustomer", "By &Vendor")
          << caption("mnuByBalance", "By &Total") << caption("mnuByTotal", "By &Applay Paid")
          << caption("mnuByPaid", "By &Group") << caption("mnuByGroup", "By &Credit")
          << caption("mnuBySaleOrder", "By &Payment Kind");
        break;
    case 6:
        c << cardMenu("&Customers", "Customer D&ata") << partySorts();
        break;
    case 7:
        c << documentMenu("Sale Orders", "Customer D&ata", "Print Orders", "View Order")
          << showAs("mnuBySold", "By C&ustomer number") << caption("mnuByCustomer", "By &Customer")
          << caption("mnuByBalance", "By &Total") << caption("mnuByTotal", "By &Sold")
          << caption("mnuByPaid", "By &Paid") << caption("mnuBySaleOrder", "By &Group")
          << caption("mnuByGroup", "By &Balance");
        break;
    case 8:
        c << documentMenu("Invoices", "Customer D&ata", "Print Invoices", "View Invoice")
          << caption("mnuByCustomer", "By &Customer");
        break;
    case 9:
        c << documentMenu("Payments", "Customer D&ata", "Print Receipts", "View Receipt")
          << showAs("mnuBySold", "By Date Pa&id") << caption("mnuByCustomer", "By &Customer")
          << caption("mnuByBalance", "By &Total") << caption("mnuByTotal", "By &Applay Paid")
          << caption("mnuByPaid", "By Dep&osit") << caption("mnuByGroup", "By &Group")
          << caption("mnuBySaleOrder", "By &Payment Kind");
        break;
    // Only the products page shows all four extra sort items, and it uses its own captions for all
    // seven sort items instead of partySorts.
    case 10:
        // The two sums sort by the columns "Sold" and "Sum buying".
        c << cardMenu("&Products", "Last Sale") << showAs("mnuBySold", "By &Sold")
          << showAs("mnuBySumBuying", "By Sum buyin&g")
          << show("mnuBySumSale") << show("mnuByGroup2") << caption("mnuByDate", "By &Description")
          << caption("mnuByCustomer", "By Sales Pr&ice") << caption("mnuByBalance", "By On &Hand")
          << caption("mnuByTotal", "By Your &Cost") << caption("mnuByPaid", "By &Location")
          << caption("mnuByGroup", "By List &Price") << caption("mnuBySaleOrder", "By &Received");
        break;
    case 11:
        // Page 11 shows only the report and font menus; the sort menu stays hidden from reset.
        c << show("mnuReport") << show("mnuFonts");
        break;
    default:
        break;
    }
    return c;
}
