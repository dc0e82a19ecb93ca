#include "demoshopwindow.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/db/database.h"
#include "app/db/windowsession.h"
#include "documents/editor/documentkind.h"
#include "queuedinput.h"
#include "realboxes.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QWindow>
#include <typeindex>

namespace {

using Walk = std::function<void(QDialog&)>;
// Opens a window as its opener does and walks it; false when nothing opened.
using Opener = std::function<bool(const Walk&)>;

// What is typed in: a box, or the first cell of a grid that takes typing.
struct Entry {
    QPointer<QLineEdit> box;
    QPointer<QAbstractItemView> view;
    QPersistentModelIndex cell;
    QString name() const
    {
        return box ? QStringLiteral("box ") + box->objectName() : QStringLiteral("grid ") + view->objectName();
    }
};

// One way a hand reaches a command of the window, its keys and clicks queued
// as the window system queues them.
struct Road {
    QString name;
    std::function<void()> take;
    // Whether the hand can take it now (a command shown and enabled).
    std::function<bool()> reachable;
    // Where the keyboard is after a refusal: back in what was typed in; where
    // a click put it; back in a cell, but where it went from a box (a
    // label's Alt key moves it as Tab does).
    enum class Keyboard { Back, WhereItWent, BackInACell } keyboard = Keyboard::Back;
    // Alt goes down and arrives alone before the rest of the road: nothing
    // may be taken yet.
    bool altHeld = false;
};

QList<Entry> entriesOf(QDialog& w)
{
    QList<Entry> out;
    for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
        if (e->window() == &w && e->isVisible() && e->isEnabled() && !e->isReadOnly())
            out.append({e, nullptr, {}});
    }
    for (QAbstractItemView* v : w.findChildren<QAbstractItemView*>()) {
        if (v->window() != &w || !v->isVisible() || !v->isEnabled() || !v->model()
            || !(v->editTriggers() & QAbstractItemView::AnyKeyPressed))
            continue;
        QAbstractItemModel* m = v->model();
        for (int cell = 0; cell < m->rowCount() * m->columnCount(); ++cell) {
            const QModelIndex at = m->index(cell / m->columnCount(), cell % m->columnCount());
            if (m->flags(at) & Qt::ItemIsEditable && v->visualRect(at).isValid() && !v->visualRect(at).isEmpty()) {
                out.append({nullptr, v, at});
                break;
            }
        }
    }
    return out;
}

void press(int key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* focused = QApplication::focusWidget();
    if (focused)
        QTest::keyClick(focused, Qt::Key(key), modifiers);
}

// Every road to every command of the window: each button's Alt key and a
// click on it, each menu opened by its Alt key (quick, and Alt held), by an
// Alt tap then its letter and by a click, every shortcut of an action or a
// QShortcut, Return to the default button, the close box; and a label's
// Alt key, which moves the keyboard to its box.
QList<Road> roadsOf(QDialog& w)
{
    QList<Road> out;
    // A Cancel drops what is typed and goes, by each of its roads and the close box.
    const bool cancels = w.findChild<QAbstractButton*>(QStringLiteral("cmdCancel")) != nullptr;
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        // A grid's corner button selects its cells: part of the grid, no command.
        if (b->window() != &w || !b->isVisible() || !b->isEnabled() || b->objectName() == QLatin1String("cmdCancel")
            || qobject_cast<QAbstractItemView*>(b->parentWidget()))
            continue;
        const QPointer<QAbstractButton> button(b);
        const auto shown = [button] { return button && button->isVisible() && button->isEnabled(); };
        const QKeySequence key = QKeySequence::mnemonic(b->text());
        if (!key.isEmpty())
            out.append({QStringLiteral("Alt key of ") + b->text(), [key] { QueuedInput::chord(key[0].key()); }, shown});
        out.append({QStringLiteral("click on ") + b->objectName() + QLatin1Char(' ') + b->text(),
                    [button] { QueuedInput::click(button); }, shown, Road::Keyboard::WhereItWent});
    }
    for (QMenuBar* bar : w.findChildren<QMenuBar*>()) {
        if (bar->window() != &w || !bar->isVisible())
            continue;
        for (QAction* entry : bar->actions()) {
            const QKeySequence key = QKeySequence::mnemonic(entry->text());
            if (!entry->isVisible() || !entry->isEnabled() || key.isEmpty())
                continue;
            const Qt::Key letter = key[0].key();
            const auto shown = [entry] { return entry->isVisible() && entry->isEnabled(); };
            out.append({QStringLiteral("Alt key of menu ") + entry->text(), [letter] { QueuedInput::chord(letter); }, shown});
            out.append({QStringLiteral("Alt held, letter of menu ") + entry->text(), [letter] {
                            QueuedInput::tap(letter);
                            QueuedInput::up(Qt::Key_Alt);
                        }, shown, Road::Keyboard::Back, true});
            out.append({QStringLiteral("Alt tap, letter of menu ") + entry->text(), [letter] {
                            QueuedInput::tap(Qt::Key_Alt);
                            EXPECT_TRUE(QueuedInput::settle());
                            QueuedInput::tap(letter);
                        }, shown});
            const QRect at = bar->actionGeometry(entry);
            out.append({QStringLiteral("click on menu ") + entry->text(),
                        [bar, at] { QueuedInput::click(bar, at.center()); }, shown, Road::Keyboard::WhereItWent});
        }
    }
    for (QLabel* label : w.findChildren<QLabel*>()) {
        const QKeySequence key = QKeySequence::mnemonic(label->text());
        if (label->window() != &w || !label->isVisible() || !label->buddy() || key.isEmpty())
            continue;
        const QPointer<QWidget> buddy(label->buddy());
        const QPointer<QLabel> at(label);
        const QString caption = label->text();
        // A window that shows its captions afresh shows the one given again.
        out.append({QStringLiteral("Alt key of label ") + caption, [at, caption, key] {
                        if (at && at->text() != caption)
                            at->setText(caption);
                        QueuedInput::chord(key[0].key());
                    },
                    [buddy] { return buddy && buddy->isVisible() && buddy->isEnabled() && !buddy->hasFocus(); },
                    Road::Keyboard::BackInACell});
    }
    QList<QKeySequence> keys;
    const auto shortcut = [&out, &keys](const QKeySequence& k, std::function<bool()> on) {
        if (k.isEmpty() || keys.contains(k))
            return;
        keys << k;
        out.append({QStringLiteral("shortcut ") + k.toString(),
                    [k] { QueuedInput::chord(k[0].key(), k[0].keyboardModifiers()); }, std::move(on)});
    };
    for (QAction* a : w.findChildren<QAction*>() + w.actions()) {
        const QPointer<QAction> action(a);
        shortcut(a->shortcut(), [action] { return action && action->isEnabled(); });
    }
    for (QShortcut* s : w.findChildren<QShortcut*>()) {
        const QPointer<QShortcut> sc(s);
        shortcut(s->key(), [sc] { return sc && sc->isEnabled(); });
    }
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        const QPointer<QPushButton> button(b);
        if (b->window() == &w && b->isDefault())
            out.append({QStringLiteral("Return"), [] { QueuedInput::tap(Qt::Key_Return); },
                        [button] { return button && button->isVisible() && button->isEnabled(); }});
    }
    const QPointer<QDialog> window(&w);
    if (!cancels)
        out.append({QStringLiteral("close box"), [window] { QueuedInput::closeBox(window); },
                [window] { return window && window->windowHandle(); }});
    return out;
}

// The captions of a window's labels come from the shop's own table, so a
// clerk may give one an Alt key: the first label of a box that has none gets
// one, on a letter of its caption no other key of the window takes.
void giveALabelItsAltKey(QDialog& w)
{
    QString taken;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(c))
            text = l->text();
        if (const QKeySequence key = QKeySequence::mnemonic(text); !key.isEmpty())
            taken += QChar(key[0].key());
    }
    for (QMenuBar* bar : w.findChildren<QMenuBar*>()) {
        for (QAction* a : bar->actions()) {
            if (const QKeySequence key = QKeySequence::mnemonic(a->text()); !key.isEmpty())
                taken += QChar(key[0].key());
        }
    }
    for (QLabel* label : w.findChildren<QLabel*>()) {
        const QString text = label->text();
        auto* box = qobject_cast<QLineEdit*>(label->buddy());
        if (!box || !box->isVisible() || !box->isEnabled() || !label->isVisible() || text.contains(QLatin1Char('&')))
            continue;
        for (int i = 0; i < text.size(); ++i) {
            if (text[i].isLetter() && text[i].unicode() < 128 && !taken.contains(text[i].toUpper())) {
                label->setText(text.left(i) + QLatin1Char('&') + text.mid(i));
                return;
            }
        }
    }
}

// What the entry shows typed, with its cell open when it is one.
QString typedIn(const Entry& e)
{
    if (e.box)
        return e.box->text();
    auto* editor = e.view ? qobject_cast<QLineEdit*>(e.view->indexWidget(e.cell)) : nullptr;
    return editor ? editor->text() : QString();
}

QWidget* keysOf(const Entry& e)
{
    return e.box ? static_cast<QWidget*>(e.box) : e.view->indexWidget(e.cell);
}

bool typeInto(const Entry& e, const QString& text)
{
    if (e.box) {
        e.box->setFocus();
        e.box->selectAll();
        QTest::keyClicks(e.box, text);
        return true;
    }
    e.view->setFocus();
    e.view->setCurrentIndex(e.cell);
    QTest::keyClicks(e.view, text.left(1));
    QWidget* editor = e.view->indexWidget(e.cell);
    if (!editor)
        return false;
    QTest::keyClicks(editor, text.mid(1));
    return true;
}

// Back as it was: a cell taken back by Esc, a box given its text again by keys.
void restore(const Entry& e, const QString& before)
{
    if (e.box) {
        e.box->setFocus();
        e.box->selectAll();
        if (before.isEmpty())
            QTest::keyClick(e.box, Qt::Key_Delete);
        QTest::keyClicks(e.box, before);
        QTest::keyClick(e.box, Qt::Key_Tab);
    } else if (QWidget* editor = e.view->indexWidget(e.cell)) {
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    QTest::qWait(20);
}

void closePopups()
{
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
}

class EveryWindowEntryTest : public ConnectedDemoMainWindowTest {
protected:
    void SetUp() override
    {
        ConnectedDemoMainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        appContext().messages = std::make_unique<RealBoxes>();
    }
    // The request of every type the registry holds, made as an opener makes
    // it over the demo shop; a type not known here fails the test by name.
    QList<std::pair<QString, Opener>> openers()
    {
        QList<std::pair<QString, Opener>> out;
        const auto add = [&out](const QString& what, auto request) {
            out.append({what, [request](const Walk& walk) {
                             std::unique_ptr<QDialog> w = WindowRegistry::create(request, nullptr);
                             if (w)
                                 walk(*w);
                             return w != nullptr;
                         }});
        };
        // A command whose windows run modal over the main window.
        const auto addModal = [this, &out](const QString& what, auto request) {
            out.append({what, [this, request](const Walk& walk) {
                             bool opened = false;
                             fakeModal().handlers.push_back([&](QDialog& d) {
                                 opened = true;
                                 walk(d);
                                 return int(QDialog::Rejected);
                             });
                             EXPECT_EQ(WindowRegistry::create(request, main.get()), nullptr);
                             fakeModal().handlers.clear();
                             return opened;
                         }});
        };
        const qint32 invoice = sql(QStringLiteral("SELECT MIN(InvKey) FROM Invoice")).toInt();
        const qint32 customer = sql(QStringLiteral("SELECT MIN(CustomerKey) FROM Customer")).toInt();
        const std::unordered_map<std::type_index, std::function<void()>> known = {
            {typeid(EditorRequest), [&] {
                 for (const DocumentKind& k : DocumentKinds::all())
                     add(QStringLiteral("editor ") + k.word, EditorRequest{k.word, -1, true, -1, -1});
             }},
            {typeid(OpenSecurity), [&] { add(QStringLiteral("security"), OpenSecurity{}); }},
            {typeid(OpenLabelWizard), [&] {
                 add(QStringLiteral("label wizard"), OpenLabelWizard{QStringLiteral("P-1"), QStringLiteral("Widget"), QStringLiteral("1.00")});
             }},
            {typeid(OpenTemplateDesigner), [&] {
                 OpenTemplateDesigner t;
                 t.file = data.file(QStringLiteral("walk.dtm"));
                 t.section = t.kind = QStringLiteral("Invoice");
                 add(QStringLiteral("template designer"), t);
             }},
            {typeid(OpenBalanceBox), [&] {
                 OpenBalanceBox b;
                 b.party = customer;
                 b.kind = QStringLiteral("Customer");
                 add(QStringLiteral("balance box"), b);
             }},
            {typeid(OpenPayments), [&] {
                 OpenPayments p;
                 p.kind = QStringLiteral("Payment");
                 p.document = invoice;
                 p.party = customer;
                 add(QStringLiteral("payments of an invoice"), p);
             }},
            {typeid(OpenPrintOptions), [&] {
                 for (const auto family : {OpenPrintOptions::Family::Documents, OpenPrintOptions::Family::Payments,
                                           OpenPrintOptions::Family::Statement})
                     add(QStringLiteral("print options %1").arg(int(family)), OpenPrintOptions{family, QStringLiteral("Invoice"), {}});
             }},
            {typeid(OpenDatabaseCommand), [&] {
                 // The file commands open the file dialog alone; the server's its login.
                 addModal(QStringLiteral("connect to a server"), OpenDatabaseCommand{OpenDatabaseCommand::Action::Connect, true, 0});
             }},
        };
        for (const auto& [type, factory] : WindowRegistry::snapshot()) {
            const auto it = known.find(type);
            if (it == known.end())
                ADD_FAILURE() << "a window installed for a request this walk cannot make: " << type.name();
            else
                it->second();
        }
        return out;
    }
    TempDataFolder data;
};

}

// Every window the program's registry opens, every box and grid in it that
// takes typing: a value its rules refuse stops every command of the window
// by every road a hand takes, with the one message its rules say, the value
// still there as typed, the keyboard back in it; the keys come queued as a
// keyboard sends them and the boxes are real, answered by Return once the
// keys queued behind them arrived. Nothing is taken while Alt is only held,
// and no key is lost or eaten after the box: every road says its message.
TEST_P(EveryWindowEntryTest, NoCommandOfAnyWindowRunsPastWhatItsRulesRefuse)
{
    int windows = 0, refusing = 0, labelKeys = 0;
    const Walk walk = [&](QDialog& window) {
        QDialog* w = &window;
        // A window a box opens on its way (a picker, the calendar) is closed.
        const size_t ahead = fakeModal().handlers.size();
        for (int i = 0; i < 500; ++i)
            fakeModal().handlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
        ++windows;
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        int ran = 0;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            QObject::connect(b, &QAbstractButton::clicked, [&ran] { ++ran; });
        for (QAction* a : w->findChildren<QAction*>() + w->actions())
            QObject::connect(a, &QAction::triggered, [&ran] { ++ran; });
        for (QShortcut* s : w->findChildren<QShortcut*>())
            QObject::connect(s, &QShortcut::activated, [&ran] { ++ran; });
        giveALabelItsAltKey(*w);
        const QList<Road> roads = roadsOf(*w);
        for (const Entry& e : entriesOf(*w)) {
            if (!e.box && !e.view)
                continue;
            SCOPED_TRACE(e.name().toStdString());
            const QString before = e.box ? e.box->text() : QString();
            // Whether the rules refuse it: leaving it by Tab says so. One that
            // opens a window of its own on the way (a picker) is left out.
            fakeMessages().shown.clear();
            const size_t handlers = fakeModal().handlers.size();
            const bool typed = typeInto(e, QStringLiteral("12a"));
            const QString shown = typedIn(e);
            if (typed)
                press(Qt::Key_Tab);
            QTest::qWait(20);
            const bool picker = fakeModal().handlers.size() != handlers;
            const QStringList said = fakeMessages().texts();
            restore(e, before);
            if (!typed || picker || said.isEmpty() || !w->isVisible())
                continue;
            ++refusing;
            for (const Road& road : roads) {
                SCOPED_TRACE(road.name.toStdString());
                ASSERT_TRUE(typeInto(e, QStringLiteral("12a")));
                if (!road.reachable()) {
                    restore(e, before);
                    continue;
                }
                fakeMessages().shown.clear();
                ran = 0;
                const size_t modals = fakeModal().handlers.size();
                if (road.altHeld) {
                    QueuedInput::down(Qt::Key_Alt);
                    EXPECT_TRUE(QueuedInput::settle());
                    EXPECT_EQ(fakeMessages().texts(), QStringList{}) << "a box showed as Alt went down";
                }
                road.take();
                labelKeys += road.name.startsWith(QLatin1String("Alt key of label "));
                ASSERT_TRUE(QueuedInput::settle());
                EXPECT_EQ(fakeModal().handlers.size(), modals) << "a window opened over the refused value";
                if (QApplication::activePopupWidget()) {
                    ADD_FAILURE() << "a menu opened over the refused value";
                    closePopups();
                }
                EXPECT_EQ(ran, 0) << "the command ran past the box \"" << said.first().toStdString()
                                  << "\": its rules refuse without OpenEntry::refuse()";
                EXPECT_EQ(fakeMessages().texts(), QStringList{said.first()});
                ASSERT_TRUE(w->isVisible());
                EXPECT_EQ(typedIn(e), shown) << "the refused value was dropped";
                if (road.keyboard == Road::Keyboard::Back || (road.keyboard == Road::Keyboard::BackInACell && !e.box)) {
                    EXPECT_EQ(QApplication::focusWidget(), keysOf(e));
                }
                restore(e, before);
            }
        }
        fakeModal().handlers.resize(ahead);
        fakeMessages().answers = {MsgResult::Yes};
        w->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    for (const auto& [what, open] : openers()) {
        SCOPED_TRACE(what.toStdString());
        fakeMessages().shown.clear();
        EXPECT_TRUE(open(walk)) << "opened nothing: " << fakeMessages().texts().join(" | ").toStdString();
    }
    EXPECT_GE(windows, 10);
    EXPECT_GE(refusing, 5);
    EXPECT_GE(labelKeys, 1) << "no label's Alt key left an open cell or box";
}

INSTANTIATE_TEST_SUITE_P(Engines, EveryWindowEntryTest, ::testing::Values(DbEngine::Sqlite), engineName);
