/*
 * Checks that MenuTable turns a list of menus, each a list of item rows, into a QMenuBar on an
 * owner widget, and that a triggered item passes its command string to the given run callback.
 * MenuBarEntries::of reads back every menu entry of a bar, hidden ones too, while bar->actions()
 * holds only the shown ones. The tests compare the two to see a hidden menu leave the bar and come
 * back in table order. MenuTable::update asks the given answer about each item's rule and enables
 * the item by it.
 */
#include "app/dialogs/ui/menubarentries.h"
#include "app/dialogs/ui/menutable.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Menus made from a table: each row becomes one item in order, as the row
// says, and a triggered item hands its command to the owner's run.
TEST(MenuTableTest, RowsBecomeItemsInOrderAndRunTheirCommands)
{
    QWidget owner;
    QStringList ran;
    // An Item takes a name and a text, then optionally a command, an enable rule and a shortcut;
    // this row has no command, so triggering it runs nothing.
    MenuTable::Item sorting(QStringLiteral("mnuSorting"), QStringLiteral("Sorting Ascending"));
    sorting.checkable = true;
    MenuTable::Item hidden(QStringLiteral("mnuHidden"), QStringLiteral("&Hidden"), QStringLiteral("hide"));
    hidden.visible = false;
    // data is kept on the action and read back as 7 below.
    hidden.data = 7;
    MenuTable::Item save(QStringLiteral("mnuSave"), QStringLiteral("&Save"), QStringLiteral("save"),
                         QStringLiteral("unsaved"), QStringLiteral("Ctrl+S"));
    // separatorBefore adds one separator action ahead of Save, which is why the File menu holds
    // four actions for three rows.
    save.separatorBefore = true;
    QMenuBar* bar = MenuTable::bar(&owner,
                                   {{QStringLiteral("mnuFile"), QStringLiteral("&File"), {sorting, hidden, save}},
                                    {QString(), QStringLiteral("&Help"),
                                     {{QStringLiteral("mnuOverview"), QStringLiteral("&Overview"), QStringLiteral("help")}}}},
                                   [&ran](const QString& command) { ran << command; });
    // Two menus in the table give two bar actions, each carrying its QMenu.
    ASSERT_EQ(bar->actions().size(), 2);
    QMenu* file = bar->actions()[0]->menu();
    EXPECT_EQ(file->objectName(), QStringLiteral("mnuFile"));
    EXPECT_EQ(file->title(), QStringLiteral("&File"));
    // The Help menu was given an empty name, so its QMenu has no objectName.
    EXPECT_TRUE(bar->actions()[1]->menu()->objectName().isEmpty());

    const QList<QAction*> items = file->actions();
    ASSERT_EQ(items.size(), 4);   // the separator stands before Save
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("mnuSorting"));
    EXPECT_TRUE(items[0]->isCheckable());
    EXPECT_EQ(MenuTable::commandOf(*items[0]), QString());
    EXPECT_FALSE(items[1]->isVisible());
    EXPECT_EQ(items[1]->data().toInt(), 7);
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), QStringLiteral("&Save"));
    EXPECT_EQ(items[3]->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(MenuTable::commandOf(*items[3]), QStringLiteral("save"));

    // An item without a command runs nothing; the others their own.
    items[0]->trigger();
    // Commands run in trigger order, save then help, and the Sorting item adds nothing to the
    // list.
    items[3]->trigger();
    bar->actions()[1]->menu()->actions()[0]->trigger();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("save"), QStringLiteral("help")}));
}

// A submenu row opens a submenu found by its name as a widget and as its
// parent's item, whose rows run their commands as any; a menu may start
// hidden and a separator carry a name its owner shows and hides it by.
TEST(MenuTableTest, SubmenusHiddenMenusAndNamedSeparators)
{
    QWidget owner;
    QStringList ran;
    // connect has no command of its own; its submenu rows are set below.
    MenuTable::Item connect(QStringLiteral("mnuConnect"), QStringLiteral("C&onnect"));
    MenuTable::Item file(QStringLiteral("mnuFile"), QStringLiteral("&File"), QStringLiteral("file"));
    file.checkable = true;
    // The submenu holds two rows: file, checkable and with a command, and server, plain.
    connect.submenu = {file, {QStringLiteral("mnuServer"), QStringLiteral("&Server"), QStringLiteral("server")}};
    MenuTable::Item exportItem(QStringLiteral("mnuExport"), QStringLiteral("E&xport"), QStringLiteral("export"));
    exportItem.separatorBefore = true;
    exportItem.separatorName = QStringLiteral("mnuBar");
    MenuTable::Menu page{QStringLiteral("mnuPage"), QStringLiteral("&Page"), {exportItem}};
    // page starts hidden, so its entry exists but is not among the bar's actions.
    page.visible = false;
    QMenuBar* bar = MenuTable::bar(&owner, {{QStringLiteral("mnuDatabase"), QStringLiteral("&Database"), {connect}}, page},
                                   [&ran](const QString& command) { ran << command; });

    // MenuBarEntries reaches both entries, hidden or not, in table order.
    const QList<QAction*> entries = MenuBarEntries::of(*bar).all();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->objectName(), QStringLiteral("mnuDatabase"));
    EXPECT_TRUE(entries[0]->isVisible());
    EXPECT_EQ(entries[1]->objectName(), QStringLiteral("mnuPage"));
    EXPECT_FALSE(entries[1]->isVisible());
    // A hidden menu stays out of the bar, which claims the Alt key of all it holds.
    EXPECT_EQ(bar->actions(), QList<QAction*>{entries[0]});

    const QList<QAction*> database = entries[0]->menu()->actions();
    ASSERT_EQ(database.size(), 1);
    // A submenu row's action and its QMenu both carry the row's name.
    QMenu* submenu = database[0]->menu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(database[0]->objectName(), QStringLiteral("mnuConnect"));
    EXPECT_EQ(submenu->objectName(), QStringLiteral("mnuConnect"));
    EXPECT_EQ(submenu->title(), QStringLiteral("C&onnect"));
    EXPECT_EQ(MenuTable::commandOf(*database[0]), QString());
    const QList<QAction*> items = submenu->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->isCheckable());
    items[0]->trigger();
    items[1]->trigger();
    // Triggering the checkable item both checked it and ran its command.
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(ran, (QStringList{QStringLiteral("file"), QStringLiteral("server")}));

    const QList<QAction*> pageItems = entries[1]->menu()->actions();
    ASSERT_EQ(pageItems.size(), 2);
    EXPECT_TRUE(pageItems[0]->isSeparator());
    // separatorName names the separator action, so the owner can find it by that name.
    EXPECT_EQ(pageItems[0]->objectName(), QStringLiteral("mnuBar"));
    EXPECT_EQ(pageItems[1]->objectName(), QStringLiteral("mnuExport"));
}

// A menu shown again comes back to its own place in the bar, whichever of
// its neighbours are hidden meanwhile; hidden again, it leaves.
TEST(MenuTableTest, AHiddenMenuComesBackInItsPlace)
{
    QWidget owner;
    QList<MenuTable::Menu> menus;
    // The fourth field is visible: each menu is built empty and hidden, then only mnuA is shown.
    for (const char* name : {"mnuA", "mnuB", "mnuC", "mnuD"})
        menus.append({QString::fromLatin1(name), QString::fromLatin1(name), {}, false});
    menus[0].visible = true;
    // An empty run callback is enough, as no item here is triggered.
    QMenuBar* bar = MenuTable::bar(&owner, menus, {});
    const auto inBar = [bar] {
        QStringList names;
        for (QAction* a : bar->actions())
            names << a->objectName();
        return names.join(QLatin1Char(' '));
    };
    EXPECT_EQ(inBar(), QStringLiteral("mnuA"));
    const auto entry = [bar](const char* name) { return bar->findChild<QAction*>(QString::fromLatin1(name)); };
    // Showing D and then B puts each in table order among the shown ones: A B D, not A D B.
    entry("mnuD")->setVisible(true);
    entry("mnuB")->setVisible(true);
    EXPECT_EQ(inBar(), QStringLiteral("mnuA mnuB mnuD"));
    entry("mnuC")->setVisible(true);
    // Hiding A while C shows leaves B C D; showing A again puts it first, not last.
    entry("mnuA")->setVisible(false);
    EXPECT_EQ(inBar(), QStringLiteral("mnuB mnuC mnuD"));
    entry("mnuA")->setVisible(true);
    EXPECT_EQ(inBar(), QStringLiteral("mnuA mnuB mnuC mnuD"));
    // The entries stay four throughout; only the bar's actions change.
    EXPECT_EQ(MenuBarEntries::of(*bar).all().size(), 4);
}

// Items are enabled by their enable rules each time update runs, and an item without a rule is
// left enabled.
TEST(MenuTableTest, UpdateEnablesOnlyTheItemsWithARuleAsTheOwnerAnswers)
{
    QWidget owner;
    QMenu* menu = new QMenu(&owner);
    // addItems fills an existing menu and returns its actions in row order.
    const QList<QAction*> items = MenuTable::addItems(
        menu,
        {{QStringLiteral("mnuSave"), QStringLiteral("&Save"), QStringLiteral("save"), QStringLiteral("unsaved")},
         {QStringLiteral("mnuPrint"), QStringLiteral("&Print"), QStringLiteral("print"), QStringLiteral("saved")},
         {QStringLiteral("mnuClose"), QStringLiteral("&Close"), QStringLiteral("close")}},
        {});
    for (const bool dirty : {true, false}) {
        SCOPED_TRACE(dirty);
        QStringList asked;
        // update asks each rule once, in row order, only for items that have one; Close has no
        // rule and stays enabled.
        MenuTable::update(&owner, [&](const QString& rule) {
            asked << rule;
            // unsaved answers dirty and saved its opposite: with dirty true Save is enabled and
            // Print disabled, and the reverse when false.
            return rule == QLatin1String("unsaved") ? dirty : !dirty;
        });
        EXPECT_EQ(asked, (QStringList{QStringLiteral("unsaved"), QStringLiteral("saved")}));
        EXPECT_EQ(items[0]->isEnabled(), dirty);
        EXPECT_EQ(items[1]->isEnabled(), !dirty);
        EXPECT_TRUE(items[2]->isEnabled());
    }
}

} // namespace
