#include "app/dialogs/ui/openentry.h"
#include "app/core/appcontext.h"
#include "fakes.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>
#include <functional>

namespace {

const QString Refusal = QStringLiteral("The Quantity must be numeric");

bool number(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

void refuse(QWidget& where)
{
    MessageRequest r;
    r.text = Refusal;
    messages().show(r);
    OpenEntry::of(where).refuse();
}

// A cell of Quantity refuses a text that is no number, as the editors' grids do.
class QuantityModel : public QStandardItemModel {
public:
    QuantityModel(QWidget& window) : QStandardItemModel(2, 1), m_window(window) {}
    bool setData(const QModelIndex& at, const QVariant& value, int role) override
    {
        if (role == Qt::EditRole && !number(value.toString())) {
            refuse(m_window);
            return false;
        }
        return QStandardItemModel::setData(at, value, role);
    }

private:
    QWidget& m_window;
};

// A window with rules of its own and no code for the path: a grid, a box
// whose leaving refuses a text that is no number, and commands by every
// road, some of them made after the window shows.
class BareWindow : public QDialog {
public:
    BareWindow()
        : model(*this)
    {
        setWindowTitle(QStringLiteral("Bare"));
        auto* layout = new QVBoxLayout(this);
        bar = new QMenuBar(this);
        layout->setMenuBar(bar);
        QMenu* file = bar->addMenu(QStringLiteral("&File"));
        connect(file->addAction(QStringLiteral("&Save")), &QAction::triggered, this, [this] { ran << "menu Save"; });
        box = new QLineEdit(this);
        connect(box, &QLineEdit::editingFinished, this, [this] {
            if (!number(box->text()))
                refuse(*this);
        });
        grid = new QTableView(this);
        grid->setModel(&model);
        apply = new QPushButton(QStringLiteral("&Apply"), this);
        apply->setDefault(true);
        connect(apply, &QPushButton::clicked, this, [this] { ran << "Apply"; });
        layout->addWidget(box);
        layout->addWidget(grid);
        layout->addWidget(apply);
    }
    // Commands a window may add at any time, wired straight to their slots.
    void addLateCommands()
    {
        auto* late = new QAction(this);
        late->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        addAction(late);
        connect(late, &QAction::triggered, this, [this] { ran << "late action"; });
        // An action nobody owns, added to the window.
        orphan = std::make_unique<QAction>();
        orphan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
        addAction(orphan.get());
        connect(orphan.get(), &QAction::triggered, this, [this] { ran << "orphan action"; });
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
        connect(shortcut, &QShortcut::activated, this, [this] { ran << "late shortcut"; });
        auto* key = new QShortcut(QKeySequence(Qt::Key_F5), this);
        connect(key, &QShortcut::activated, this, [this] { ran << "F5"; });
    }
    void closeEvent(QCloseEvent* event) override
    {
        ran << "close";
        QDialog::closeEvent(event);
    }

    QuantityModel model;
    QMenuBar* bar;
    QLineEdit* box;
    QTableView* grid;
    QPushButton* apply;
    std::unique_ptr<QAction> orphan;
    QStringList ran;
};

// A key as the clerk presses it: to whatever has the keyboard.
void press(int key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key(key), modifiers);
}

QMenu* openMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Save chosen in the open File menu by its key, when the menu is open.
void chooseSave()
{
    if (QMenu* menu = openMenu())
        QTest::keyClick(menu, Qt::Key_S);
}

struct Road {
    const char* name;
    const char* runs;   // what it runs; empty: only the box reaches it
    std::function<void(BareWindow&)> take;
    bool boxOnly = false;
};

const Road roads[] = {
    {"Alt+A", "Apply", [](BareWindow&) { press(Qt::Key_A, Qt::AltModifier); }},
    {"click Apply", "Apply", [](BareWindow& w) { QTest::mouseClick(w.apply, Qt::LeftButton); }},
    {"Alt+F, S", "menu Save", [](BareWindow&) {
         press(Qt::Key_F, Qt::AltModifier);
         chooseSave();
     }},
    {"Alt tap, F, S", "menu Save", [](BareWindow&) {
         press(Qt::Key_Alt);
         // Refused, the keyboard is back in the cell: the letters would join what is typed.
         if (QApplication::focusWidget() && qobject_cast<QMenuBar*>(QApplication::focusWidget())) {
             press(Qt::Key_F);
             chooseSave();
         }
     }},
    {"click File, click Save", "menu Save", [](BareWindow& w) {
         QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.bar->actionGeometry(w.bar->actions().first()).center());
         if (QMenu* menu = openMenu())
             QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
     }},
    {"Ctrl+K, an action added after the show", "late action", [](BareWindow&) { press(Qt::Key_K, Qt::ControlModifier); }},
    {"Ctrl+J, an action without parent", "orphan action", [](BareWindow&) { press(Qt::Key_J, Qt::ControlModifier); }},
    {"Ctrl+L, a shortcut made after the show", "late shortcut", [](BareWindow&) { press(Qt::Key_L, Qt::ControlModifier); }},
    {"F5", "F5", [](BareWindow&) { press(Qt::Key_F5); }},
    {"Return to the default button", "Apply", [](BareWindow&) { press(Qt::Key_Return); }, true},
    {"the close box", "close", [](BareWindow& w) { w.windowHandle()->close(); }},
};

// What is typed into the open cell of line 1, or into the box.
void typeInto(BareWindow& w, bool cell, const QString& text)
{
    if (cell) {
        w.grid->setFocus();
        w.grid->setCurrentIndex(w.model.index(0, 0));
        QTest::keyClicks(w.grid, text.left(1));
        QWidget* editor = w.grid->indexWidget(w.model.index(0, 0));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
    } else {
        w.box->setFocus();
        w.box->selectAll();
        QTest::keyClicks(w.box, text);
    }
}

QLineEdit* openCell(BareWindow& w)
{
    return qobject_cast<QLineEdit*>(w.grid->indexWidget(w.model.index(0, 0)));
}

}

// A window with no code of its own for what is typed: a refused value in
// its open cell or box stops every command of the window by every road a
// hand takes to it, said once, the cell open as typed with the keyboard in
// it; an accepted value is taken before the command runs.
TEST(OpenEntryTest, ABareWindowTakesWhatIsTypedBeforeAnyCommandByEveryRoad)
{
    OpenEntry::install();
    for (const bool cell : {true, false}) {
        for (const Road& road : roads) {
            if (road.boxOnly && cell)
                continue;
            for (const bool refused : {true, false}) {
                SCOPED_TRACE(std::string(cell ? "cell, " : "box, ") + road.name + (refused ? ", refused" : ""));
                BareWindow w;
                w.show();
                w.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
                w.addLateCommands();
                const QString typed = refused ? QStringLiteral("12a") : QStringLiteral("7");
                typeInto(w, cell, typed);
                if (::testing::Test::HasFatalFailure())
                    return;
                fakeMessages().shown.clear();
                road.take(w);
                // A button's Alt key clicks it a moment later.
                QTest::qWait(150);
                if (QMenu* menu = openMenu()) {
                    ADD_FAILURE() << "a menu is left open";
                    menu->close();
                }
                if (refused) {
                    EXPECT_TRUE(w.ran.isEmpty()) << w.ran.join(", ").toStdString();
                    EXPECT_EQ(fakeMessages().texts(), QStringList{Refusal});
                    EXPECT_TRUE(w.isVisible());
                    QWidget* open = cell ? openCell(w) : w.box;
                    ASSERT_NE(open, nullptr) << "the refused cell was closed";
                    EXPECT_EQ(qobject_cast<QLineEdit*>(open)->text(), typed);
                    // The keyboard is back in it (a click leaves it where it went).
                    QTest::qWait(20);
                    if (!QString::fromLatin1(road.name).startsWith(QLatin1String("click"))) {
                        EXPECT_EQ(QApplication::focusWidget(), open);
                    }
                    EXPECT_FALSE(qobject_cast<QMenuBar*>(QApplication::focusWidget())) << "the menu bar kept the keyboard";
                    EXPECT_TRUE(w.model.index(0, 0).data().isNull());
                } else {
                    EXPECT_EQ(w.ran, QStringList{QString::fromLatin1(road.runs)});
                    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join(" | ").toStdString();
                    if (cell) {
                        EXPECT_EQ(w.model.index(0, 0).data().toString(), typed);
                        EXPECT_EQ(openCell(w), nullptr);
                    }
                }
                w.ran.clear();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
}

// Esc drops what is typed: the window closes by it, no rule asked, nothing taken.
TEST(OpenEntryTest, EscAndCancelDropWhatIsTypedWithoutItsRules)
{
    OpenEntry::install();
    for (const bool cell : {true, false}) {
        for (const bool byCancel : {false, true}) {
            SCOPED_TRACE(std::string(cell ? "cell" : "box") + (byCancel ? " Cancel" : " Esc"));
            BareWindow w;
            auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &w);
            w.layout()->addWidget(cancel);
            QObject::connect(cancel, &QPushButton::clicked, &w, &QDialog::reject);
            OpenEntry::of(w).cancelBy(*cancel);
            w.show();
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            typeInto(w, cell, QStringLiteral("12a"));
            fakeMessages().shown.clear();
            if (byCancel)
                press(Qt::Key_C, Qt::AltModifier);
            // In a cell Esc takes the cell back first, then closes the window.
            for (int i = 0; i < (byCancel ? 0 : cell ? 2 : 1); ++i)
                press(Qt::Key_Escape);
            QTest::qWait(150);
            EXPECT_FALSE(w.isVisible());
            EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join(" | ").toStdString();
            EXPECT_TRUE(w.model.index(0, 0).data().isNull());
        }
    }
}

// Alt tapped alone only lights the menu bar: nothing is taken, no rule is
// asked, the cell or box stays open as typed; Esc or Alt again gives it the
// keyboard back as it was, and a click elsewhere then leaves it by its rules.
TEST(OpenEntryTest, AnAltTapAloneTakesNothingAndGivesTheKeyboardBack)
{
    OpenEntry::install();
    struct Back {
        const char* name;
        std::function<void(BareWindow&)> act;
        bool leaves;   // the keyboard went elsewhere: the rules run
    };
    const Back backs[] = {
        {"Esc", [](BareWindow& w) { QTest::keyClick(w.bar, Qt::Key_Escape); }, false},
        {"Alt again", [](BareWindow& w) { QTest::keyClick(w.bar, Qt::Key_Alt); }, false},
        {"a click on Apply", [](BareWindow& w) { QTest::mouseClick(w.apply, Qt::LeftButton); }, true},
    };
    for (const bool cell : {true, false}) {
        for (const Back& back : backs) {
            for (const bool refused : {true, false}) {
                SCOPED_TRACE(std::string(cell ? "cell, " : "box, ") + back.name + (refused ? ", refused" : ""));
                BareWindow w;
                w.show();
                w.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
                const QString typed = refused ? QStringLiteral("12a") : QStringLiteral("7");
                typeInto(w, cell, typed);
                if (::testing::Test::HasFatalFailure())
                    return;
                QWidget* open = cell ? static_cast<QWidget*>(openCell(w)) : w.box;
                fakeMessages().shown.clear();
                press(Qt::Key_Alt);
                QTest::qWait(20);
                EXPECT_EQ(QApplication::focusWidget(), w.bar) << "the tap did not light the menu bar";
                EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join(" | ").toStdString();
                if (cell) {
                    ASSERT_EQ(openCell(w), open) << "the tap closed the cell";
                    EXPECT_TRUE(w.model.index(0, 0).data().isNull()) << "the tap took the cell";
                }
                EXPECT_EQ(qobject_cast<QLineEdit*>(open)->text(), typed);
                back.act(w);
                QTest::qWait(150);
                if (!back.leaves) {
                    EXPECT_EQ(QApplication::focusWidget(), open);
                    EXPECT_TRUE(fakeMessages().shown.isEmpty());
                    EXPECT_TRUE(w.ran.isEmpty());
                    if (cell) {
                        EXPECT_EQ(openCell(w), open);
                    }
                    EXPECT_EQ(qobject_cast<QLineEdit*>(open)->text(), typed);
                } else if (refused) {
                    EXPECT_EQ(fakeMessages().texts(), QStringList{Refusal});
                    EXPECT_TRUE(w.ran.isEmpty()) << w.ran.join(", ").toStdString();
                    if (cell) {
                        EXPECT_NE(openCell(w), nullptr) << "the refused cell was closed";
                    }
                } else {
                    EXPECT_TRUE(fakeMessages().shown.isEmpty());
                    EXPECT_EQ(w.ran, QStringList{QStringLiteral("Apply")});
                    if (cell) {
                        EXPECT_EQ(w.model.index(0, 0).data().toString(), typed);
                    }
                }
                // Taken back before the window goes, so that it goes quietly.
                if (QWidget* left = openCell(w))
                    QTest::keyClick(left, Qt::Key_Escape);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
}
