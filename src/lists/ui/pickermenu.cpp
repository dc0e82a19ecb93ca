/*
 * Builds a picker's sort menu from per-kind caption tables and marks its items by name. sortItems
 * chooses the card or document table. The constructor turns each entry into a checkable item that
 * carries its sort number or view column as data, which ListPicker reads to wire the clicks. The
 * ListMenus overrides find items by name so that the list logic can check and caption them. The
 * menu belongs to its parent widget, and once it is gone every lookup returns nullptr.
 */
#include "lists/ui/pickermenu.h"
#include "app/dialogs/ui/menutable.h"
#include "lists/listkind.h"
#include <QAction>
#include <QMenu>

namespace {

using Item = PickerMenu::SortItem;

// The card pickers: sort item n sorts by sort number n. Customers and
// vendors leave the last four hidden; products show them.
QList<Item> cardItems(const ListKind& kind)
{
    // A kind with no party word is the products list and takes the goods captions.
    const bool product = kind.partyWord.isEmpty();
    const char* const party[] = {"B&y  Number", "By &Description", "By &Phone", "By &Total", "By Pai&d", "By &Balance",
                                 "By &Group", "By &Email", "By &Sold", "By Sum buyin&g", "By Sum Sal&e", "By &Group"};
    const char* const goods[] = {"B&y  Number",    "By &Description", "By &Sales Price", "By On &Hand",
                                 "By &Your Cost",  "By &Location",    "By List &Price",  "By &Received",
                                 "By &Sold",       "By Sum buyin&g",  "By Sum Sal&e",    "By &Group"};
    QList<Item> items;
    // The i-th shared item name takes caption i of the chosen table.
    const QStringList& names = ListKind::allSortItems();
    for (int i = 0; i < names.size(); ++i) {
        // In the menu the sum-buying item is named mnuBySumbuying; item() matches either spelling
        // because it ignores case.
        const QString name = names[i] == QLatin1String("mnuBySumBuying") ? QStringLiteral("mnuBySumbuying") : names[i];
        // The sort number is the position plus one: the fifth item, By Pai&d or By &Your Cost,
        // sorts by 5. For customers and vendors the items from index 8 on are hidden.
        items << Item{name, QString::fromLatin1(product ? goods[i] : party[i]), product || i < 8, i + 1};
    }
    return items;
}

// The document pickers: each item sorts the view column that its caption
// names. The receiving list's vendor invoice is column 8 of its view.
QList<Item> documentItems(const ListKind& kind)
{
    struct Row {
        const char* regim;
        const char* captions[10];
        int columns[10];   // -1: hidden, sorts nothing
    };
    static const Row rows[] = {
        {"Invoice",
         {"B&y Invoice Number", "By Invoice &Date", "By &Name", "By &Balance", "By &Total", "By &Paid", "By &Group",
          "By &Sale Order", "By &Sold", "By Sum buyin&g"},
         {1, 2, 4, 5, 6, 7, 8, 9, -1, -1}},
        {"Order",
         {"By Order &Number", "By Order &Date", "By &Customer", "By &Total", "By &Sold", "By &Paid", "By &Balance",
          "By &Group", "By C&ustomer number", "By Sum buyin&g"},
         {1, 2, 3, 4, 5, 6, 7, 9, 10, -1}},
        {"POrder",
         {"By POrder &Number", "By POrder &Date", "By Date Re&q", "By Vendor n&umber", "By &Vendor Name",
          "By &Balance", "By &Total", "By &Paid", "By &Received", "By &Group"},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"Receiver",
         {"By Receive &Number", "By Receive &Date", "By Vendor n&umber", "By &Vendor Name", "By &Total", "By &Paid",
          "By Vendor &invoice", "By &Group", "By &Balance", "By Sum buyin&g"},
         {1, 2, 3, 4, 5, 6, 8, 9, 10, -1}},
    };
    // Payments sort by number and date only; their other items are hidden.
    static const Row payments = {"Payment",
                                 {"B&y Invoice Number", "By Invoice &Date", "By &Customer", "By &Balance", "By &Total",
                                  "By &Paid", "By &Group", "By &Sale Order", "By &Sold", "By Sum buyin&g"},
                                 {1, 2, -1, -1, -1, -1, -1, -1, -1, -1}};
    // A kind that matches none of the four rows, payments included, falls back to the payments
    // row.
    const Row* row = &payments;
    for (const Row& r : rows)
        if (kind.regim == QLatin1String(r.regim))
            row = &r;
    const QStringList& names = ListKind::allSortItems();
    QList<Item> items;
    for (int i = 0; i < 10; ++i) {
        const QString name = names[i] == QLatin1String("mnuBySumBuying") ? QStringLiteral("mnuBySumbuying") : names[i];
        // An item shows only when it has a column: Order's By Sum buyin&g has -1 and stays hidden,
        // while POrder shows all ten.
        items << Item{name, QString::fromLatin1(row->captions[i]), row->columns[i] >= 0, row->columns[i]};
    }
    // The last two shared names are added hidden and sort nothing, so a document menu carries
    // items under those names too.
    items << Item{names[10], QStringLiteral("By Sum Sal&e"), false, -1} << Item{names[11], QStringLiteral("By &Group"), false, -1};
    return items;
}

}

QList<PickerMenu::SortItem> PickerMenu::sortItems(const ListKind& kind)
{
    return kind.isCard() ? cardItems(kind) : documentItems(kind);
}

PickerMenu::PickerMenu(const ListKind& kind, QWidget* parent)
    : m_menu(new QMenu(QStringLiteral("&Sorting"), parent))
{
    m_menu->setObjectName(QStringLiteral("mnuView"));
    const auto checkable = [](const QString& name, const QString& caption) {
        MenuTable::Item item(name, caption);
        item.checkable = true;
        return item;
    };
    // Sorting Ascending comes first and carries no data, so ListPicker wires it by its name rather
    // than as a sort item.
    QList<MenuTable::Item> items{checkable(QStringLiteral("mnuSorting"), QStringLiteral("Sorting Ascending"))};
    for (const SortItem& s : sortItems(kind)) {
        MenuTable::Item item = checkable(s.name, s.caption);
        item.visible = s.visible;
        // ListPicker treats any action that has data as a sort item, and it calls the head click
        // only when the value is 0 or more.
        item.data = s.sortBy;
        items << item;
    }
    MenuTable::Item filter = checkable(QStringLiteral("mnuFilter"), QStringLiteral("&Filter"));
    filter.separatorBefore = true;
    items << filter;
    // Print List appears only in card pickers and is not checkable.
    if (kind.isCard())
        items << MenuTable::Item(QStringLiteral("mnuPrintList"), QStringLiteral("&Print List"));
    MenuTable::addItems(m_menu, items, {});
}

PickerMenu::~PickerMenu() = default;

QAction* PickerMenu::item(const QString& name) const
{
    if (!m_menu)
        return nullptr;
    // Case is ignored, and the first action with the name wins.
    for (QAction* a : m_menu->actions())
        if (a->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

void PickerMenu::setChecked(const QString& name, bool checked)
{
    // This does not make an item checkable, so marking mnuPrintList has no effect; a missing item
    // is ignored.
    if (QAction* a = item(name))
        a->setChecked(checked);
}

bool PickerMenu::isChecked(const QString& name) const
{
    const QAction* a = item(name);
    return a && a->isChecked();
}

void PickerMenu::setCaption(const QString& name, const QString& caption)
{
    if (QAction* a = item(name))
        a->setText(caption);
}
