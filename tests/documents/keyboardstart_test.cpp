#include "demoshopwindow.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/db/database.h"
#include "app/db/windowsession.h"
#include "documents/cards/partycard.h"
#include "documents/cards/ui/partycardwindow.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/linetablemodel.h"
#include "documents/editor/ui/editorwindow.h"
#include "documents/editor/ui/linegridview.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include "spokenwindows.h"
#include "queuedinput.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QTest>

namespace {

// The visible, enabled command of `window` that Alt+`letter` reaches: a
// button's, a group's or a label's caption key, a menu title of its bar, a
// shortcut; empty when none takes it.
QString commandOf(QWidget& window, Qt::Key letter)
{
    const QKeySequence chord(QKeyCombination(Qt::AltModifier, letter));
    const auto shown = [&window](QWidget* w) { return w->window() == &window && w->isVisible() && w->isEnabled(); };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!shown(w))
            continue;
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            caption = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy() && shown(l->buddy()))
            caption = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            caption = g->title();
        if (!caption.isEmpty() && QKeySequence::mnemonic(caption) == chord)
            return w->objectName() + QLatin1Char(' ') + caption;
        if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* entry : bar->actions())
                if (entry->isVisible() && entry->isEnabled() && QKeySequence::mnemonic(entry->text()) == chord)
                    return QStringLiteral("menu ") + entry->text();
        }
    }
    for (QShortcut* s : window.findChildren<QShortcut*>())
        if (s->isEnabled() && s->key() == chord)
            return QStringLiteral("shortcut ") + s->key().toString();
    for (QAction* a : window.findChildren<QAction*>())
        if (a->isEnabled() && a->shortcuts().contains(chord))
            return QStringLiteral("action ") + a->text();
    return {};
}

std::string said()
{
    return fakeMessages().texts().join(QStringLiteral(" | ")).toStdString();
}

// What the keyboard types into: a box's text, an open cell's, nothing.
QString typedText()
{
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return line ? line->text() : QString();
}

// The rows the program's connection changed since it opened.
qint64 storedChanges()
{
    return windowSession().DbConnection->scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
}

// The keyboard's layout on the X display the test runs on.
bool setLayout(const char* layout)
{
    return QProcess::execute(QStringLiteral("setxkbmap"), {QString::fromLatin1(layout)}) == 0;
}

// A window a clerk types in: how it says it has changes, and the cell of its
// grid that takes typing (none for a window without lines).
struct Typed {
    QString name;
    QWidget* window = nullptr;
    std::function<bool()> dirty;
    LineGridView* grid = nullptr;
    QModelIndex cell;
};

// The controls Tab reaches in `window`, in the order it reaches them (an
// open cell's editor and the parts of a grid are the grid's).
QList<QWidget*> tabChain(QWidget& window)
{
    const auto inGrid = [](const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(p))
                return true;
        return false;
    };
    QList<QWidget*> chain;
    QSet<QWidget*> seen;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window && !seen.contains(w); w = w->nextInFocusChain()) {
        seen.insert(w);
        if (w->window() == &window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus
            && !w->focusProxy() && !inGrid(w))
            chain << w;
    }
    return chain;
}

// The layout of `window` that holds `w` itself.
const QLayout* layoutOf(QWidget& window, const QWidget* w)
{
    for (const QLayout* l : window.findChildren<QLayout*>())
        if (l->indexOf(w) >= 0)
            return l;
    return nullptr;
}

// Each Tab of `window` from a control to one on its row beyond a caption
// (the next column of a form) while a control of the same layout below the
// first, in its column and not reaching the next, comes later, with no
// control across both columns between them: "from -> to, before below".
QStringList acrossColumns(QWidget& window)
{
    const auto at = [&window](const QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
    const auto name = [](const QWidget* w) {
        return QStringLiteral("%1 \"%2\"").arg(w->objectName(), w->accessibleName());
    };
    QList<QRect> captions;
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->window() == &window && l->isVisible() && !l->text().trimmed().isEmpty())
            captions << at(l);
    const QList<QWidget*> chain = tabChain(window);
    QStringList out;
    for (int i = 0; i + 1 < chain.size(); ++i) {
        const QRect from = at(chain[i]), to = at(chain[i + 1]);
        const int middle = from.center().y();
        if (middle < to.top() || middle > to.bottom() || to.left() <= from.right())
            continue;
        const bool pastCaption = std::any_of(captions.begin(), captions.end(), [&](const QRect& c) {
            return c.left() >= from.right() && c.right() <= to.left() && middle >= c.top() && middle <= c.bottom();
        });
        if (!pastCaption)
            continue;
        const QLayout* form = layoutOf(window, chain[i]);
        // A control under the first in its column, before any that spans
        // both columns (a notes box under the form ends its columns).
        const auto spansBoth = [&](const QRect& below) {
            return std::any_of(chain.begin(), chain.end(), [&](const QWidget* w) {
                const QRect r = at(w);
                return r.top() >= from.bottom() && r.bottom() <= below.top() && r.left() < from.right()
                    && r.right() >= to.left();
            });
        };
        for (int j = i + 2; j < chain.size(); ++j) {
            const QRect below = at(chain[j]);
            if (form && layoutOf(window, chain[j]) == form && below.top() >= from.bottom() && below.left() < from.right()
                && below.right() > from.left() && below.right() < to.left() && !spansBoth(below)) {
                out << name(chain[i]) + QStringLiteral(" -> ") + name(chain[i + 1]) + QStringLiteral(", before ")
                        + name(chain[j]);
                break;
            }
        }
    }
    return out;
}

class KeyboardStart : public ConnectedDemoMainWindowTest {
protected:
    // The main window shown with the keyboard (no window manager hands it over).
    void showMain()
    {
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    qint32 firstKey(const DocumentKind& kind)
    {
        return sql(QStringLiteral("SELECT MIN(%1) FROM %2").arg(kind.keyColumn, kind.headerTable)).toInt();
    }

    // The stored record of the kind opened in its editor, shown with the keyboard.
    std::unique_ptr<QDialog> openStored(const char* word)
    {
        const DocumentKind* kind = DocumentKinds::find(QString::fromLatin1(word));
        EXPECT_NE(kind, nullptr) << word;
        if (!kind)
            return nullptr;
        std::unique_ptr<QDialog> w = WindowRegistry::create(EditorRequest{kind->word, firstKey(*kind), false, -1, -1}, nullptr);
        EXPECT_NE(w, nullptr) << word;
        if (w) {
            w->show();
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        return w;
    }

    // A header box of the editor that takes typing and is no date (a
    // click there opens the calendar).
    static QLineEdit* headerBox(EditorWindow& w)
    {
        for (int i = 0; i < 30; ++i) {
            QLineEdit* b = w.box(i);
            if (b && b->isVisible() && b->isEnabled() && !b->isReadOnly() && !w.windowConfig().dateBoxes.contains(i))
                return b;
        }
        return nullptr;
    }

    static void closeEditor(QDialog& w)
    {
        fakeMessages().answers = {MsgResult::No, MsgResult::No};
        w.reject();
        fakeMessages().answers.clear();
    }

    // Alt+`letter` as a keyboard sends it, to whatever has the keyboard: when
    // no command takes it, what is typed stays as it was, nothing reads
    // changed and nothing is stored, and the desktop beeps once. False when
    // an enabled command takes the key here.
    bool altKeyTypesNothing(const Typed& w, Qt::Key letter, const char* focus)
    {
        const QString command = commandOf(*w.window, letter);
        if (!command.isEmpty())
            return false;
        SCOPED_TRACE(QStringLiteral("%1, %2, Alt+%3").arg(w.name, QString::fromLatin1(focus), QChar(letter)).toStdString());
        QWidget* focused = QApplication::focusWidget();
        const QString before = typedText();
        const bool dirty = w.dirty();
        const qint64 stored = storedChanges();
        const int beeps = fakeMessages().beeps;
        fakeMessages().shown.clear();
        QueuedInput::chord(letter);
        EXPECT_TRUE(QueuedInput::settle());
        EXPECT_EQ(QApplication::focusWidget(), focused);
        EXPECT_EQ(typedText(), before);
        EXPECT_EQ(w.dirty(), dirty);
        EXPECT_EQ(storedChanges(), stored);
        EXPECT_EQ(fakeMessages().beeps, beeps + 1);
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join(" | ").toStdString();
        return true;
    }

    // AltGr+Q types "@" on a German keyboard.
    void altGrTypes(const Typed& w)
    {
        SCOPED_TRACE(w.name.toStdString());
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr);
        const QString before = box->text();
        box->end(false);
        QueuedInput::down(Qt::Key_AltGr);
        QueuedInput::tap(Qt::Key_Q);
        QueuedInput::up(Qt::Key_AltGr);
        ASSERT_TRUE(QueuedInput::settle());
        EXPECT_EQ(box->text(), (before + QLatin1Char('@')).left(box->maxLength()));
        QueuedInput::tap(Qt::Key_Backspace);
        ASSERT_TRUE(QueuedInput::settle());
    }
};

// The editors and cards a clerk types in, and the Company page: with the
// keyboard where the window put it (nothing typed yet), in a box clicked
// into, and in an open cell of the lines, Alt with S (Save), P (Print), O
// (OK) while their command is disabled, and with Q that nothing takes, as a
// keyboard sends them: the text stays, nothing reads changed, nothing is
// stored. On an X display with a German keyboard, AltGr+Q still types "@".
TEST_P(KeyboardStart, AnAltKeyNoCommandTakesTypesNothing)
{
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    const Qt::Key keys[] = {Qt::Key_S, Qt::Key_P, Qt::Key_O, Qt::Key_Q};
    QMap<Qt::Key, int> pressed;
    QStringList walked;
    const auto walk = [&](Typed& w, QLineEdit* box) {
        walked << w.name;
        for (Qt::Key key : keys)
            pressed[key] += altKeyTypesNothing(w, key, "nothing typed yet") ? 1 : 0;
        ASSERT_NE(box, nullptr) << w.name.toStdString();
        QueuedInput::click(box);
        ASSERT_TRUE(QueuedInput::settle());
        ASSERT_EQ(QApplication::focusWidget(), box) << w.name.toStdString();
        for (Qt::Key key : keys)
            pressed[key] += altKeyTypesNothing(w, key, "a box") ? 1 : 0;
        if (x11) {
            ASSERT_TRUE(setLayout("de"));
            // The program reads the new key map from the server's notice.
            QTest::qWait(300);
            altGrTypes(w);
            EXPECT_TRUE(setLayout("us"));
            QTest::qWait(300);
        }
        if (!w.grid)
            return;
        w.grid->setFocus();
        w.grid->setCurrentIndex(w.cell);
        QueuedInput::type(QStringLiteral("3"));
        ASSERT_TRUE(QueuedInput::settle());
        auto* cell = qobject_cast<QLineEdit*>(w.grid->indexWidget(w.cell));
        ASSERT_TRUE(cell && cell->hasFocus()) << w.name.toStdString();
        for (Qt::Key key : keys)
            pressed[key] += altKeyTypesNothing(w, key, "an open cell") ? 1 : 0;
    };

    for (const char* word : {"Invoice", "POrder", "Receiver", "Payment", "Customer", "Vendor", "Product"}) {
        std::unique_ptr<QDialog> dialog = openStored(word);
        auto* editor = dynamic_cast<EditorWindow*>(dialog.get());
        ASSERT_NE(editor, nullptr) << word;
        Typed w{QString::fromLatin1(word), editor, [editor] { return editor->editor().state().dirty(); }, nullptr, {}};
        QLineEdit* box = nullptr;
        if (LineGridView* grid = editor->grid()) {
            w.grid = grid;
            // The first line's first cell that takes typing.
            const LineTableModel& m = *editor->gridModel();
            for (int c = 0; c < m.columnCount() && !w.cell.isValid(); ++c)
                if (!grid->isColumnHidden(c) && (m.flags(m.index(0, c)) & Qt::ItemIsEditable))
                    w.cell = m.index(0, c);
            ASSERT_TRUE(w.cell.isValid()) << word;
            box = headerBox(*editor);
        } else {
            // A card's number box, first on the card.
            box = qobject_cast<QLineEdit*>(editor->focusWidget());
        }
        walk(w, box);
        if (HasFatalFailure())
            return;
        closeEditor(*dialog);
    }

    showMain();
    QueuedInput::click(main->findChild<QAbstractButton*>(QStringLiteral("cmdCompany")));
    ASSERT_TRUE(QueuedInput::settle());
    QWidget* company = main->findChild<QWidget*>(QStringLiteral("Company"));
    ASSERT_NE(company, nullptr);
    auto* ok = company->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    Typed page{QStringLiteral("Company page"), main.get(), [ok] { return ok->isEnabled(); }, nullptr, {}};
    walk(page, company->findChild<QLineEdit*>());

    EXPECT_EQ(walked.size(), 8);
    // Each key was pressed where its command is disabled or absent.
    for (Qt::Key key : keys)
        EXPECT_GE(pressed[key], 5) << QChar(key).toLatin1();
}

// Alt+S with Save enabled saves once; pressed again out of habit, with
// nothing left to save, it types nothing.
TEST_P(KeyboardStart, AltSSavesOnceAndTheSecondTypesNothing)
{
    std::unique_ptr<QDialog> dialog = openStored("POrder");
    auto* w = dynamic_cast<EditorWindow*>(dialog.get());
    ASSERT_NE(w, nullptr);
    QLineEdit* box = headerBox(*w);
    ASSERT_NE(box, nullptr);
    QueuedInput::click(box);
    ASSERT_TRUE(QueuedInput::settle());
    QueuedInput::tap(Qt::Key_End);
    QueuedInput::type(QStringLiteral("ab"));
    ASSERT_TRUE(QueuedInput::settle());
    const QString typed = box->text();
    ASSERT_TRUE(typed.endsWith(QLatin1String("ab")));
    const qint64 stored = storedChanges();
    QueuedInput::chord(Qt::Key_S);
    ASSERT_TRUE(QueuedInput::settle());
    EXPECT_FALSE(w->editor().state().dirty());
    const qint64 saved = storedChanges();
    EXPECT_GT(saved, stored);
    QueuedInput::chord(Qt::Key_S);
    ASSERT_TRUE(QueuedInput::settle());
    EXPECT_EQ(box->text(), typed);
    EXPECT_FALSE(w->editor().state().dirty());
    EXPECT_EQ(storedChanges(), saved);
    EXPECT_EQ(fakeMessages().beeps, 1);
    closeEditor(*dialog);
}

// A modal window the main window opens by the Alt key of `letter`, driven by
// `drive` once it shows with the keyboard.
template <typename Drive>
bool openedByKeys(frmMain& main, Qt::Key letter, Drive drive)
{
    bool opened = false;
    fakeModal().handlers.push_back([&](QDialog& d) {
        opened = true;
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_TRUE(QTest::qWaitFor([&d] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == &d; }, 3000));
        drive(d);
        fakeMessages().answers = {MsgResult::No, MsgResult::No};
        d.hide();
        return int(QDialog::Rejected);
    });
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    QueuedInput::chord(letter);
    EXPECT_TRUE(QueuedInput::settle());
    fakeModal().handlers.clear();
    fakeMessages().answers.clear();
    return opened;
}

// Each new document opened by its key on the main window: the clerk types
// the party's number and Tab, and the party is the document's.
TEST_P(KeyboardStart, ANewDocumentTakesThePartysNumberFirst)
{
    showMain();
    // The main window's New buttons: Invoice, POrder, Receive, Pay (a
    // vendor), Payment (a customer), Order (a sale order).
    for (Qt::Key key : {Qt::Key_I, Qt::Key_P, Qt::Key_R, Qt::Key_Y, Qt::Key_M, Qt::Key_O}) {
        SCOPED_TRACE(QString(QChar(key)).toStdString());
        QString kind;
        const bool opened = openedByKeys(*main, key, [&](QDialog& d) {
            auto* w = dynamic_cast<EditorWindow*>(&d);
            ASSERT_NE(w, nullptr) << d.metaObject()->className();
            const DocumentKind& k = w->editor().kind();
            kind = k.word;
            ASSERT_TRUE(k.party);
            const QString name = sql(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '01'")
                                         .arg(k.party->nameColumn, k.party->table, k.party->numberColumn))
                                     .toString();
            ASSERT_FALSE(name.trimmed().isEmpty());
            QueuedInput::type(QStringLiteral("01"));
            QueuedInput::tap(Qt::Key_Tab);
            ASSERT_TRUE(QueuedInput::settle());
            auto* shown = w->findChild<QLineEdit*>(QStringLiteral("txtCompanyName"));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->text().trimmed(), name.trimmed()) << kind.toStdString() << " " << said();
            EXPECT_EQ(w->editor().party() ? w->editor().party()->number().trimmed() : QString(), QStringLiteral("01"));
        });
        EXPECT_TRUE(opened);
        if (HasFatalFailure())
            return;
    }
}

// A new customer's and a new vendor's card: the number, Tab, the name, Tab,
// the web address land in Number, Company Name and Web.
TEST_P(KeyboardStart, ACardsTabGoesDownItsLeftColumn)
{
    showMain();
    for (Qt::Key key : {Qt::Key_U, Qt::Key_V}) {
        SCOPED_TRACE(QString(QChar(key)).toStdString());
        const bool opened = openedByKeys(*main, key, [&](QDialog& d) {
            auto* w = dynamic_cast<PartyCardWindow*>(&d);
            ASSERT_NE(w, nullptr) << d.metaObject()->className();
            ASSERT_EQ(QApplication::focusWidget(), w->box(PartyCard::Number))
                << QApplication::focusWidget()->objectName().toStdString();
            w->box(PartyCard::Number)->selectAll();
            QueuedInput::type(QStringLiteral("77"));
            QueuedInput::tap(Qt::Key_Tab);
            QueuedInput::type(QStringLiteral("acme"));
            QueuedInput::tap(Qt::Key_Tab);
            QueuedInput::type(QStringLiteral("www.acme.example"));
            ASSERT_TRUE(QueuedInput::settle());
            EXPECT_EQ(w->box(PartyCard::Number)->text(), QStringLiteral("77"));
            EXPECT_EQ(w->box(PartyCard::CompanyName)->text(), QStringLiteral("acme"));
            EXPECT_EQ(w->box(PartyCard::Web)->text(), QStringLiteral("www.acme.example"));
        });
        EXPECT_TRUE(opened);
    }
}

// Each list, opened by its item of the Lists menu by keys and by its page
// button: its grid has the keyboard, F4 opens the current row's record and
// F2 a new one.
TEST_P(KeyboardStart, AListOpenedAnyWayTakesF4AndF2)
{
    showMain();
    auto* menu = main->findChild<QMenu*>(QStringLiteral("mnuList"));
    ASSERT_NE(menu, nullptr);
    const char* const lists[][2] = {
        {"mnuListVendor", "cmdVendor"},       {"mnuListPOrder", "cmdOrder"},     {"mnuListReceiver", "cmdReceivers"},
        {"mnuListPay", "cmdPaymentVen"},      {"mnuListCustomer", "cmdCustomer"}, {"mnuListOrder", "cmdSaleOrder"},
        {"mnuListInvoice", "cmdInvoice"},     {"mnuListPayment", "cmdPayment"},  {"mnuListProduct", "cmdProduct"},
    };
    int withRows = 0;
    for (const auto& [itemName, buttonName] : lists) {
        QAction* item = menu->findChild<QAction*>(QString::fromLatin1(itemName));
        if (!item)
            for (QAction* a : menu->actions())
                if (a->objectName() == QLatin1String(itemName))
                    item = a;
        ASSERT_NE(item, nullptr) << itemName;
        const QKeySequence letter = QKeySequence::mnemonic(item->text());
        ASSERT_FALSE(letter.isEmpty()) << itemName;
        for (bool byMenu : {true, false}) {
            SCOPED_TRACE(std::string(itemName) + (byMenu ? " by the Lists menu's keys" : " by its page button"));
            // From the main page, so that each road opens the list afresh.
            main->ChangeTab(12);
            if (byMenu) {
                QueuedInput::chord(Qt::Key_L);
                ASSERT_TRUE(QueuedInput::settle());
                ASSERT_EQ(QApplication::activePopupWidget(), menu);
                QueuedInput::tap(letter[0].key());
            } else {
                QueuedInput::click(main->findChild<QAbstractButton*>(QString::fromLatin1(buttonName)));
            }
            ASSERT_TRUE(QueuedInput::settle());
            auto* page = main->findChild<ListPage*>();
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(page->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), page->grid());
            const int rows = page->logic().model() ? page->logic().model()->rowCount() : 0;
            withRows += rows > 0 ? 1 : 0;
            for (const auto& [key, isNew] : {std::pair{Qt::Key_F4, false}, std::pair{Qt::Key_F2, true}}) {
                std::optional<bool> opened;
                fakeModal().handlers.push_back([&opened](QDialog& d) {
                    auto* w = dynamic_cast<EditorWindow*>(&d);
                    EXPECT_NE(w, nullptr) << d.metaObject()->className();
                    if (w)
                        opened = w->editor().isNew();
                    return int(QDialog::Rejected);
                });
                QueuedInput::tap(key);
                ASSERT_TRUE(QueuedInput::settle());
                fakeModal().handlers.clear();
                if (key == Qt::Key_F4 && rows == 0)
                    continue;
                EXPECT_EQ(opened, std::optional<bool>(isNew)) << (key == Qt::Key_F4 ? "F4" : "F2");
            }
        }
    }
    EXPECT_GE(withRows, 10);
}

// Every window a clerk reaches (the main window over each of its pages, the
// editors, cards, pickers and boxes): Tab never crosses a row into the next
// column of a form, past a caption, while the column it leaves still has a
// control below it that Tab reaches later. The geometry as shown is read,
// not the layouts' cells.
TEST_P(KeyboardStart, TabGoesDownEachColumnOfEveryWindow)
{
    QStringList faults;
    QStringList read;
    SpokenWindows::all(*main, [&](const QString& what, QWidget& window) {
        // Qt's own dialogs are laid out by Qt.
        if (QString::fromLatin1(window.metaObject()->className()).startsWith(QLatin1Char('Q')))
            return;
        read << what;
        for (const QString& fault : acrossColumns(window))
            faults << what + QStringLiteral(": ") + fault;
    });
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(read.size(), 30) << read.join(QLatin1String(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sqlite, KeyboardStart, ::testing::Values(DbEngine::Sqlite), engineName);

} // namespace
