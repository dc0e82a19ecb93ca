#include "app/dialogs/ui/accessiblenames.h"
#include "demoshopwindow.h"
#include "spokenwindows.h"
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAccessible>
#include <QTableView>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTabBar>
#include <QTest>

namespace {

// The Alt keys a window hands out, as Qt hands them out: every button, check
// and option box, tool button, group title, tab and label with a buddy that
// shows claims its caption's key in the whole window; a menu bar claims the
// key of every menu it holds, shown or not; a menu's items share keys only
// with the items of that menu. Two commands of one scope on one key take
// turns, so neither runs by its key.
class AltKeys {
public:
    static QStringList collisionsIn(QWidget& window)
    {
        AltKeys keys;
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (w->window() != &window || !w->isVisibleTo(&window))
                continue;
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                keys.claim(QString(), b->text(), QStringLiteral("button"));
            else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
                keys.claim(QString(), l->text(), QStringLiteral("label"));
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                keys.claim(QString(), g->title(), QStringLiteral("group"));
            else if (auto* t = qobject_cast<QTabBar*>(w))
                for (int i = 0; i < t->count(); ++i)
                    keys.claim(QString(), t->tabText(i), QStringLiteral("tab"));
            else if (auto* bar = qobject_cast<QMenuBar*>(w))
                for (QAction* entry : bar->actions()) {
                    keys.claim(QString(), entry->text(), QStringLiteral("menu"));
                    if (entry->isVisible() && entry->menu())
                        keys.menu(*entry->menu(), entry->text());
                }
        }
        for (QShortcut* s : window.findChildren<QShortcut*>())
            if (s->isEnabled() && s->key()[0].keyboardModifiers() == Qt::AltModifier)
                keys.add(QString(), s->key(), QStringLiteral("shortcut \"") + s->key().toString() + QLatin1Char('"'));
        QStringList out;
        for (auto it = keys.m_claims.cbegin(); it != keys.m_claims.cend(); ++it)
            if (it.value().size() > 1)
                out << it.key() + QStringLiteral(": ") + it.value().join(QLatin1String(", "));
        out.sort();
        return out;
    }

private:
    void menu(QMenu& menu, const QString& title)
    {
        for (QAction* a : menu.actions()) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            claim(title, a->text(), QStringLiteral("item"));
            if (a->menu())
                this->menu(*a->menu(), title + QStringLiteral(" > ") + a->text());
        }
    }
    void claim(const QString& scope, const QString& caption, const QString& kind)
    {
        add(scope, QKeySequence::mnemonic(caption), kind + QStringLiteral(" \"") + caption + QLatin1Char('"'));
    }
    void add(const QString& scope, const QKeySequence& key, const QString& what)
    {
        if (!key.isEmpty())
            m_claims[(scope.isEmpty() ? QString() : scope + QStringLiteral(": ")) + key.toString()] << what;
    }

    QHash<QString, QStringList> m_claims;
};

class AltKeyWalk : public DemoMainWindowTest {};

// Every window a clerk reaches, the main window over each of its pages.
TEST_P(AltKeyWalk, NoTwoCommandsOfAWindowShareAnAltKey)
{
    QStringList faults;
    QStringList read;
    SpokenWindows::all(*main, [&](const QString& what, QWidget& window) {
        read << what;
        for (const QString& fault : AltKeys::collisionsIn(window))
            faults << what + QStringLiteral(", ") + fault;
    });
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(read.size(), 40) << read.join(QLatin1String(", ")).toStdString();
}

// "role "name"" of every object under `iface` whose name has blanks around
// it or two in a row; menus and their items are read shown or not, a grid
// down to its column headers (its rows are values, not names). A label is
// heard as it shows, as a value is.
void strayBlanks(QAccessibleInterface* iface, int depth, QStringList& out)
{
    if (!iface || depth > 40)
        return;
    const QAccessible::Role role = iface->role();
    const bool value = role == QAccessible::Cell || role == QAccessible::ListItem || role == QAccessible::TreeItem;
    const QString name = iface->text(QAccessible::Name);
    if (!value && role != QAccessible::StaticText && name != name.simplified())
        out << QStringLiteral("%1 \"%2\"").arg(int(role)).arg(name);
    if (value || role == QAccessible::ColumnHeader || role == QAccessible::RowHeader)
        return;
    const bool grid = role == QAccessible::Table || role == QAccessible::List || role == QAccessible::Tree;
    const int columns = grid && iface->tableInterface() ? iface->tableInterface()->columnCount() + 1 : 0;
    const int count = grid ? qMin(iface->childCount(), columns) : iface->childCount();
    for (int i = 0; i < count; ++i)
        strayBlanks(iface->child(i), depth + 1, out);
}

// Columns a screen reader tells apart: a grid's column headers, hidden ones
// too, as the header cells name them.
QStringList columnsTwice(QWidget& window)
{
    QStringList out;
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        if (!model || !view->isVisibleTo(&window) || !qobject_cast<QTableView*>(view))
            continue;
        QStringList names;
        for (int c = 0; c < model->columnCount(); ++c) {
            QString name = model->headerData(c, Qt::Horizontal, Qt::AccessibleTextRole).toString();
            if (name.isEmpty())
                name = model->headerData(c, Qt::Horizontal).toString();
            if (names.contains(name))
                out << view->objectName() + QStringLiteral(": column \"") + name + QStringLiteral("\" twice");
            names << name;
        }
    }
    return out;
}

// Every name a screen reader hears in every window, the window's title and
// its menus included, reads without stray blanks; no grid has two columns of
// one name.
TEST_P(AltKeyWalk, EveryNameOfEveryWindowReadsWithoutStrayBlanks)
{
    AccessibleNames::applyToEveryWindow();
    QStringList faults;
    SpokenWindows::all(*main, [&](const QString& what, QWidget& window) {
        QStringList found;
        strayBlanks(QAccessible::queryAccessibleInterface(&window), 0, found);
        found << columnsTwice(window);
        for (const QString& fault : found)
            faults << what + QStringLiteral(": ") + fault;
    });
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// In the document editors Alt+F opens the File menu, as a menu's key does,
// and Find runs by a key of its own.
TEST_P(AltKeyWalk, AltFOpensAnEditorsFileMenuAndFindRunsByItsOwnKey)
{
    for (const char* command : {"cmdNewPorder", "cmdnewReceive", "cmdNewOrder", "cmdnewInvoice"}) {
        SCOPED_TRACE(command);
        bool fileOpened = false;
        QString findShown;
        fakeModal().handlers = {[&](QDialog& d) {
            d.show();
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            auto* bar = d.findChild<QMenuBar*>();
            auto* find = d.findChild<QAbstractButton*>(QStringLiteral("cmdFind"));
            EXPECT_TRUE(bar && find);
            if (!bar || !find)
                return int(QDialog::Rejected);
            QMenu* file = bar->actions().value(0)->menu();
            QTest::keyClick(&d, Qt::Key_F, Qt::AltModifier);
            fileOpened = file && file->isVisible();
            if (file)
                file->close();
            fakeModal().handlers.push_front([&](QDialog& f) {
                findShown = QString::fromLatin1(f.metaObject()->className());
                return int(QDialog::Rejected);
            });
            const QKeySequence key = QKeySequence::mnemonic(find->text());
            EXPECT_FALSE(key.isEmpty());
            if (!key.isEmpty()) {
                d.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
                QTest::keyClick(&d, key[0].key(), Qt::AltModifier);
                // A button's key clicks it as a hand does, the release a moment later.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !findShown.isEmpty(); }, 5000));
            }
            d.hide();
            return int(QDialog::Rejected);
        }};
        ASSERT_TRUE(main->runCommand(QString::fromLatin1(command)));
        EXPECT_TRUE(fileOpened);
        EXPECT_EQ(findShown, QStringLiteral("FindDialog"));
        fakeModal().handlers.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, AltKeyWalk, ::testing::Values(DbEngine::Sqlite), engineName);

} // namespace
