/*
 * Declares the main window's menus as data: a static list of Menu entries holding Items built by
 * small helpers and handed out by MainMenus::table(). An item made by item() carries its own name
 * as its command, so it reaches the MainCommands entry of that name. marked() items carry no
 * command, after() puts a separator before an item, and submenu() nests items. The four menus of
 * the current page are declared not visible. The list is built once, on first use.
 */
#include "app/mainwindow/ui/mainmenus.h"

namespace {

using Item = MenuTable::Item;
using Menu = MenuTable::Menu;

// An item that runs the main command of its own name.
Item item(const char* name, const char* caption)
{
    // The name and the command are the same string, so renaming a menu item needs the same rename
    // in the command table.
    return Item(QString::fromLatin1(name), QString::fromLatin1(caption), QString::fromLatin1(name));
}

Item checkable(Item i)
{
    // Used for the Connect items, whose check marks the database type, and for mnuSorting, whose
    // check sortOrder() reads after the trigger flips it.
    i.checkable = true;
    return i;
}

Item after(const char* separatorName, Item i)
{
    i.separatorBefore = true;
    // An empty name gives an unnamed separator; mnuBar12 is the only named one.
    i.separatorName = QString::fromLatin1(separatorName);
    return i;
}

// An item the main window runs nothing for: the lists mark it.
Item marked(const char* name, const char* caption)
{
    // No command is set: mnuPrintList and mnuFilter are the two items made this way.
    return Item(QString::fromLatin1(name), QString::fromLatin1(caption));
}

Item submenu(const char* name, const char* caption, QList<Item> items)
{
    // A submenu's own item carries no command; only its children run one.
    Item i(QString::fromLatin1(name), QString::fromLatin1(caption));
    i.submenu = std::move(items);
    return i;
}

Menu menu(const char* name, const char* caption, QList<Item> items, bool visible = true)
{
    // Menus are visible unless the caller passes false.
    return {QString::fromLatin1(name), QString::fromLatin1(caption), std::move(items), visible};
}

QList<Menu> build()
{
    // The current page's menus start hidden.
    constexpr bool hidden = false;
    // Invoice List, Sorting, Report and Fonts start hidden; Database, Lists, New and Help start
    // visible.
    return {
        menu("mnuFile", "&Database",
             {// The items name the kinds of database this system uses: an
              // SQLite file and a PostgreSQL server.
              submenu("mnuFileNew", "&New Database",
                      {item("mnuNewAccess", "&SQLite file Product description 50 characters"),
                       item("mnuNewAccess250", "S&QLite file Product description 250 characters"),
                       item("mnuNewSQL", "&PostgreSQL server")}),
              submenu("mnuFileOpen", "C&onnect",
                      {checkable(item("mnuAccess7", "&SQLite file")), checkable(item("mnuSQL7", "&PostgreSQL server"))}),
              submenu("mnuBackup", "&Backup", {item("mnuFileSaveAs", "&SQLite file"), item("mnuBackupSQL", "&PostgreSQL server")}),
              submenu("mnuRestore", "&Restore",
                      {item("mnuRestoreAccess", "&SQLite file"), item("mnuRestoreSQL", "&PostgreSQL server")}),
              after("", item("mnuSecurity", "Securit&y")),
              after("", item("mnuFilePageSetup", "Page Set&up...")),
              item("mnuFileSend", "Sen&d..."),
              after("", Item(QStringLiteral("mnuExit"), QStringLiteral("E&xit"), MainMenus::CloseCommand))}),
        menu("mnuList", "&Lists",
             {item("mnuListCompany", "&Our Company"), item("mnuListVendor", "&Vendors"),
              item("mnuListPOrder", "&Purchase Orders"), item("mnuListReceiver", "&Receivers"),
              item("mnuListPay", "P&ayments to Vendors"), item("mnuListCustomer", "&Customers"),
              item("mnuListOrder", "&Sale Order"), item("mnuListInvoice", "&Invoices"),
              item("mnuListPayment", "Pa&yments"), item("mnuListProduct", "Pro&ducts"), item("mnuListReport", "R&eports")}),
        menu("mnuNew", "&New",
             {item("mnuNewVendor", "&Vendor"), item("mnuNewPOrder", "&Purchase Order"), item("mnuNewReceiver", "&Receiver"),
              item("mnuNewPay", "P&ayment to Vendor"), item("mnuNewCustomer", "&Customer"), item("mnuNewOrder", "&Sale Order"),
              item("mnuNewInvoice", "&Invoice"), item("mnuNewPayment", "Pa&yment"), item("mnuNewProduct", "Pro&duct ")}),
        menu("mnuInvoice", "&Invoice List",
             {item("mnuNewInv", "&New"), item("mnuEdit", "&Edit"), item("mnuDelete", "&Delete"), item("mnuFind", "&Find"),
              item("mnuCustList", "C&ustomer Data"), item("mnuViewInv", "&View Invoice"),
              item("mnuPrintInv", "&Print Invoice"), marked("mnuPrintList", "Print &List"),
              item("mnuPrintSetup", "Print &Setup"), after("mnuBar12", item("mnuExport", "E&xport")),
              item("mnuImport", "&Import")},
             hidden),
        menu("mnuSortingN", "&Sorting",
             {checkable(item("mnuSorting", "Sorting Ascending")), item("mnuByNumber", "B&y Number"),
              item("mnuByDate", "By &Date"), item("mnuByCustomer", "By &Name"), item("mnuByBalance", "By &Balance"),
              item("mnuByTotal", "By &Total"), item("mnuByPaid", "By &Paid"), item("mnuByGroup", "By &Group"),
              item("mnuBySaleOrder", "By &Sale Order"), item("mnuBySold", "By &Sold"),
              item("mnuBySumBuying", "By Sum buyin&g"), item("mnuBySumSale", "By Sum s&ale"),
              item("mnuByGroup2", "By Group &2"), checkable(marked("mnuFilter", "&Filter"))},
             hidden),
        menu("mnuReport", "&Report",
             {item("mnuSaveAs", "Save as csv."), item("mnuRHeader", "Report Header"), item("mnuComments", "Report Comments")},
             hidden),
        menu("mnuFonts", "F&onts",
             {item("mnuRHFont", "Report Header Font"), item("mnuRFfont", "Report Filter and Comments font"),
              item("mnuCHFont", "Column Header Font"), item("mnuGFont", "Group Font"), item("mnuDFont", "Data Font"),
              item("mnuTOFont", "Total Font")},
             hidden),
        menu("mnuHelp", "&Help", {item("mnuHelpContent", "&Contents"), item("mnuAbout", "&About")}),
    };
}

}

const QList<MenuTable::Menu>& MainMenus::table()
{
    // A static local, built on the first call and shared afterwards without change.
    static const QList<Menu> menus = build();
    return menus;
}
