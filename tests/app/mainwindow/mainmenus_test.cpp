#include "app/core/appstate.h"
#include "app/dialogs/ui/menubarentries.h"
#include "app/dialogs/ui/menutable.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/mainwindow/ui/maincommands.h"
#include "app/mainwindow/ui/mainmenus.h"
#include "app/mainwindow/ui/tabmenus.h"
#include "securitydb.h"
#include "testenv.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The bar as a person reads it: one line an entry, indented under its menu;
// "-" a separator, "[ ]" before an item with a check mark, " (hidden)" after
// an entry that does not show.
void read(const QList<QAction*>& actions, const QString& indent, QStringList& out)
{
    for (const QAction* a : actions) {
        QString line = indent + (a->isCheckable() ? QStringLiteral("[ ] ") : QString())
            + (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (!a->isVisible())
            line += QStringLiteral(" (hidden)");
        out << line;
        if (a->menu())
            read(a->menu()->actions(), indent + QStringLiteral("  "), out);
    }
}

// Every item below the bar that is neither a menu's entry nor a separator.
QList<QAction*> items(const QMenuBar& bar)
{
    QList<QAction*> found;
    for (QAction* a : bar.findChildren<QAction*>())
        if (!a->menu() && !a->isSeparator())
            found << a;
    return found;
}

// What the main window's menu bar shows on the main page of the server
// edition, in order: every caption, separator, check mark and hidden menu.
const QStringList kBar = {
    "&Database",
    "  &New Database",
    "    &SQLite file Product description 50 characters",
    "    S&QLite file Product description 250 characters",
    "    &PostgreSQL server",
    "  C&onnect",
    "    [ ] &SQLite file",
    "    [ ] &PostgreSQL server",
    "  &Backup",
    "    &SQLite file",
    "    &PostgreSQL server",
    "  &Restore",
    "    &SQLite file",
    "    &PostgreSQL server",
    "  -",
    "  Securit&y",
    "  -",
    "  Page Set&up...",
    "  Sen&d...",
    "  -",
    "  E&xit",
    "&Lists",
    "  &Our Company",
    "  &Vendors",
    "  &Purchase Orders",
    "  &Receivers",
    "  P&ayments to Vendors",
    "  &Customers",
    "  &Sale Order",
    "  &Invoices",
    "  Pa&yments",
    "  Pro&ducts",
    "  R&eports",
    "&New",
    "  &Vendor",
    "  &Purchase Order",
    "  &Receiver",
    "  P&ayment to Vendor",
    "  &Customer",
    "  &Sale Order",
    "  &Invoice",
    "  Pa&yment",
    "  Pro&duct ",
    "&Invoice List (hidden)",
    "  &New",
    "  &Edit",
    "  &Delete",
    "  &Find",
    "  C&ustomer Data",
    "  &View Invoice",
    "  &Print Invoice",
    "  Print &List",
    "  Print &Setup",
    "  -",
    "  E&xport",
    "  &Import",
    "&Sorting (hidden)",
    "  [ ] Sorting Ascending",
    "  B&y Number",
    "  By &Date",
    "  By &Name",
    "  By &Balance",
    "  By &Total",
    "  By &Paid",
    "  By &Group",
    "  By &Sale Order",
    "  By &Sold",
    "  By Sum buyin&g",
    "  By Sum s&ale",
    "  By Group &2",
    "  [ ] &Filter",
    "&Report (hidden)",
    "  Save as csv.",
    "  Report Header",
    "  Report Comments",
    "F&onts (hidden)",
    "  Report Header Font",
    "  Report Filter and Comments font",
    "  Column Header Font",
    "  Group Font",
    "  Data Font",
    "  Total Font",
    "&Help",
    "  &Contents",
    "  &About",
};

// Items that run no command of their own name: the lists only mark these two,
// and Exit closes the window.
const QHash<QString, QString> kOtherCommands = {
    {"mnuPrintList", ""}, {"mnuFilter", ""}, {"mnuExit", MainMenus::CloseCommand}};

class MainMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPlacement();
        appState().IsAccessEdition = false;
    }
    TempDataFolder data;
};

TEST_F(MainMenusTest, TheBarShowsEveryCaptionInItsPlace)
{
    frmMain w;
    ASSERT_NE(w.menuBar(), nullptr);
    QStringList shown;
    read(MenuBarEntries::of(*w.menuBar()).all(), QString(), shown);
    EXPECT_EQ(shown.join(QLatin1Char('\n')).toStdString(), kBar.join(QLatin1Char('\n')).toStdString());
    // The page menus show the separator before Export by its name.
    QAction* bar12 = w.menuItem(QStringLiteral("mnuBar12"));
    ASSERT_NE(bar12, nullptr);
    EXPECT_TRUE(bar12->isSeparator());
}

// Each item runs the main command of its name, once, and a name is one item:
// the window, its rights and its page menus find the items by name.
TEST_F(MainMenusTest, EachItemRunsTheCommandOfItsName)
{
    QWidget owner;
    QStringList ran;
    QMenuBar* bar = MenuTable::bar(&owner, MainMenus::table(), [&ran](const QString& command) { ran << command; });
    QSet<QString> names;
    for (QAction* a : items(*bar)) {
        const QString name = a->objectName();
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(names.contains(name));
        names << name;
        const QString command = kOtherCommands.value(name, name);
        EXPECT_EQ(MenuTable::commandOf(*a), command);
        if (command == name) {
            EXPECT_NE(MainCommands::find(command), nullptr);
        }
        ran.clear();
        a->trigger();
        EXPECT_EQ(ran, command.isEmpty() ? QStringList() : QStringList{command});
    }
    // Every command of a menu item in the command table has its item.
    for (const MainCommands::Command& c : MainCommands::table())
        if (c.name.startsWith(QLatin1String("mnu"))) {
            EXPECT_TRUE(names.contains(c.name)) << c.name.toStdString();
        }
    // Every item and menu a page changes is there to change.
    for (int page = 1; page <= 12; ++page)
        for (const TabMenus::Change& c : TabMenus::forPage(page)) {
            EXPECT_NE(bar->findChild<QAction*>(c.item), nullptr) << c.item.toStdString() << " on page " << page;
        }
}

} // namespace
