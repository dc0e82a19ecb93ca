#include "app/dialogs/menutable.h"
#include "demomainwindow.h"
#include "documents/editor/editorwindowconfig.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Every editor window's menus as a user finds them, by caption: each item is
// there once, in its place, and runs its command — it clicks the window's
// button of that command while the button is enabled, or shows help.
class EditorMenusTest : public DemoEditorWindowTest {};

struct Menus {
    const char* command;                   // the main window's New command that opens the editor
    QList<QStringList> items;              // File, Edit and Help, each item's caption in order
    QStringList disabled;                  // the items greyed on a new document
};

const QStringList kMenuTitles = {"&File", "&Edit", "&Help"};

const Menus kEditors[] = {
    {"cmdnewInvoice",
     {{"&Save", " &Page Options", "Pre&view", "P&rint", "E&mail", "&Close"},
      {"&Customer List", "&New Item", "&Product List", "&Find Item", "&Delete Item", "Corresponding Sale &Order",
       "Pa&yment under the Invoice"},
      {"&Overview"}},
     {"&Save"}},
    {"cmdNewOrder",
     {{"&Save", " &Page Options", "Pre&view", "P&rint", "E&mail", "&Close"},
      {"&Customer List", "&New Item", "&Product List", "&Find Item", "&Delete Item", "Corresponding Sale &Order",
       "Pa&yment under the Invoice"},
      {"&Overview"}},
     {"&Save"}},
    {"cmdNewPorder",
     {{"&Save", "Page &Options", "Pre&view", "&Print", "E&mail", "&Close"},
      {"&Vendor List", "&New Item", "&Product List", "&Find Item", "&Delete Item", "&Payment under the POrder"},
      {"&Ovreview"}},
     {}},
    {"cmdnewReceive",
     {{"&Save", "&Page Options", "Previe&w", "P&rint", "E&mail", "&Close"},
      {"Vendor List", "&New Item", "&Product List", "&Find Item", "&Delete Item", "Pa&yment under the Received"},
      {"Overview"}},
     {}},
    {"cmdNewPayment",
     {{"&Save", "&Page Options", "Pre&view", "P&rint", "E&mail", "&Close"},
      {"&Customer List", "&New Item", "&Invoice List", "&Order List", "&Delete"},
      {"&Overview"}},
     {}},
    {"cmdNewPay",
     {{"&Save", "&Page Options", "Pre&view", "P&rint", "E&mail", "&Close"},
      {"&Customer List", "&New Item", "&Invoice List", "&Order List", "&Delete"},
      {"&Overview"}},
     {}},
};

QList<QAction*> byCaption(QMenu& menu, const QString& caption)
{
    QList<QAction*> found;
    for (QAction* a : menu.actions())
        if (a->text() == caption)
            found << a;
    return found;
}

TEST_P(EditorMenusTest, EveryItemIsFoundByItsCaptionAndRunsItsCommand)
{
    for (const Menus& editor : kEditors) {
        SCOPED_TRACE(editor.command);
        bool ran = false;
        fakeModal().handlers.push_back([&](QDialog& d) {
            ran = true;
            auto* bar = d.findChild<QMenuBar*>();
            EXPECT_NE(bar, nullptr);
            if (!bar)
                return int(QDialog::Rejected);
            QStringList titles;
            for (QAction* m : bar->actions())
                titles << m->text();
            EXPECT_EQ(titles, kMenuTitles);
            QStringList notClicked, disabled;
            for (int m = 0; m < bar->actions().size() && m < editor.items.size(); ++m) {
                QMenu* menu = bar->actions()[m]->menu();
                QStringList captions;
                for (QAction* a : menu->actions())
                    captions << a->text();
                EXPECT_EQ(captions, editor.items[m]);
                for (const QString& caption : editor.items[m]) {
                    SCOPED_TRACE(caption.toStdString());
                    const QList<QAction*> found = byCaption(*menu, caption);
                    EXPECT_EQ(found.size(), 1);
                    if (found.size() != 1)
                        continue;
                    QAction* item = found.first();
                    if (!item->isEnabled())
                        disabled << caption;
                    EXPECT_FALSE(item->objectName().isEmpty());
                    const QString command = MenuTable::commandOf(*item);
                    if (command == EditorWindowConfig::HelpCommand) {
                        const qsizetype before = fakeMessages().shown.size();
                        item->trigger();
                        EXPECT_EQ(fakeMessages().shown.size(), before + 1);
                        continue;
                    }
                    auto* button = d.findChild<QPushButton*>(command);
                    EXPECT_NE(button, nullptr) << command.toStdString();
                    if (!button)
                        continue;
                    // The button's own command is the windows' tests' matter: here only that the item reaches it.
                    QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
                    QSignalSpy clicked(button, &QAbstractButton::clicked);
                    item->trigger();
                    EXPECT_EQ(clicked.size(), button->isEnabled() ? 1 : 0);
                    // An item never offers what its button refuses.
                    if (!item->isEnabled()) {
                        EXPECT_FALSE(button->isEnabled());
                    }
                    if (clicked.isEmpty())
                        notClicked << caption;
                }
            }
            // A new document waits for no save: only Save is refused.
            EXPECT_EQ(notClicked, QStringList{QStringLiteral("&Save")});
            EXPECT_EQ(disabled, editor.disabled);
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(main->runCommand(QString::fromLatin1(editor.command)));
        EXPECT_TRUE(ran);
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, EditorMenusTest, ::testing::Values(DbEngine::Sqlite), engineName);

} // namespace
