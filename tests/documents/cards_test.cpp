/*
 * Drives the card windows, the balance box and the label wizard through the real main window over
 * the demo database, on SQLite and PostgreSQL. The fixture commits the views and demo data, builds
 * the main window, opens the window session's own connection and then installs the program wiring,
 * which tears down in the reverse order. Modal dialogs are answered by handlers queued on
 * fakeModal, which run inside the dialog's exec, and every message box lands in fakeMessages, so
 * tests assert on exact wording and counts. Typing goes through real key events so each box's own
 * checks on leaving run as for a user.
 */
#include "../app/enginefixture.h"
#include "../app/securitydb.h"
#include "app/db/windowsession.h"
#include "programwiring.h"
#include "app/db/database.h"
#include "app/db/demodatabase.h"
#include "app/db/viewdefinitions.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/mainwindow/ui/maincommands.h"
#include "documents/cards/balancebox.h"
#include "documents/cards/ui/balanceboxwindow.h"
#include "documents/cards/ui/partycardwindow.h"
#include "documents/cards/ui/productcardwindow.h"
#include "documents/editor/ui/editorfactories.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include "pdforacle.h"
#include "printing/ui/previewwindow.h"
#include "printtesttools.h"
#include "labelscan.h"
#include "templates/labels/ui/labelbc.h"
#include "templates/labels/labelsheet.h"
#include <optional>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include "testenv.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include "../app/sqliteshell.h"

namespace {

// Types into a box as the user does: focus, keys, focus away.
void type(QWidget* box, const QString& text)
{
    // A combo box is typed into through its line edit; any other widget than these two is not
    // handled.
    auto* edit = qobject_cast<QLineEdit*>(box);
    if (!edit)
        edit = qobject_cast<QComboBox*>(box)->lineEdit();
    edit->selectAll();
    // Clears the box first so the typed text replaces the old value.
    QTest::keyClick(edit, Qt::Key_Delete);
    // Key by key, with the letter's text: QTest maps ASCII letters only.
    for (const QChar c : text) {
        // Key_unknown with the character as text lets non-ASCII letters such as "Ä" reach the edit
        // unchanged.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
        QCoreApplication::sendEvent(edit, &release);
    }
    // The focus-out goes to the outer box, so a combo's own handler sees the user leave it and its
    // check or store runs.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &out);
}

}

// The demo database on each engine behind the main window, the card
// windows installed as at start-up.
class CardsDemoTest : public CatalogueEngineTest {
protected:
    void SetUp() override
    {
        CatalogueEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        {
            // Views and demo data go in one transaction, so a failed fill leaves nothing half made
            // for the checks to trip over.
            Transaction t(db());
            ASSERT_TRUE(ViewDefinitions::createAll(db()) && DemoDatabase(data.path()).fill(db(), QDate(2026, 3, 15)))
                << errorText();
            ASSERT_TRUE(t.commit());
        }
        // clearPlacement runs before the main window is made, so no placement left from an earlier
        // test is restored.
        clearPlacement();
        w = std::make_unique<frmMain>();
        // The windows use their own session connection, opened with the same parameters, apart
        // from the fixture's db(); the wiring is set up only after that connection is open.
        windowSession().ConnectionString = m_params;
        windowSession().DbConnection = std::make_unique<Database>();
        ASSERT_TRUE(windowSession().DbConnection->open(m_params));
        wiring.emplace(windowSession());
    }
    void TearDown() override
    {
        // The window goes first, then its connection, then the wiring, reversing SetUp so nothing
        // outlives what it uses.
        w.reset();
        windowSession().DbConnection.reset();
        wiring.reset();
    }
    // A stored card of a kind, as the lists open it.
    std::unique_ptr<QDialog> open(const QString& kind, qint32 key)
    {
        // Opens the card as a registered editor request, with no parent, the way a list's double
        // click reaches it.
        return WindowRegistry::create(EditorRequest{kind, key, false, -1, -1}, nullptr);
    }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds); }

    TempDataFolder data;
    std::optional<ProgramWiring> wiring;
    std::unique_ptr<frmMain> w;
};

TEST_P(CardsDemoTest, NewCustomerFromTheMainWindowIsStoredAndShowsItsBalance)
{
    const int before = one(QStringLiteral("SELECT COUNT(*) FROM Customer")).toInt();
    // The handler runs while the new-customer card is modal. The number is prefilled as 10 and OK
    // is disabled until a name is typed. Calling ok() directly skips the disabled button to check
    // the missing-name message and that nothing is stored. The name then enables OK, and the real
    // click stores the card and marks it for saving under number 10.
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto& card = dynamic_cast<PartyCardWindow&>(d);
        EXPECT_EQ(card.box(0)->text(), QStringLiteral("10"));
        EXPECT_EQ(card.statusLine()->text(), QStringLiteral("Nem client"));
        EXPECT_FALSE(card.okButton()->isEnabled());
        card.ok();
        EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("You have forgotten to enter a  Company Name")});
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM Customer")).toInt(), before);
        type(card.box(1), QStringLiteral("Acme Supply"));
        EXPECT_TRUE(card.okButton()->isEnabled());
        QTest::mouseClick(card.okButton(), Qt::LeftButton);
        EXPECT_TRUE(d.property("pbNeedSave").toBool());
        EXPECT_EQ(d.property("pbInvNomer").toString(), QStringLiteral("10"));
        return d.result();
    });
    ASSERT_TRUE(w->runCommand(QStringLiteral("cmdNewCustomer")));
    EXPECT_EQ(one(QStringLiteral("SELECT CompanyName FROM Customer WHERE CustomNomer = '10'")).toString(),
              QStringLiteral("Acme Supply"));
    // Storing the new customer also records its number as the last one used.
    EXPECT_EQ(one(QStringLiteral("SELECT CustomNomer FROM LastNum")).toString(), QStringLiteral("10"));

    // Opened again as the customer list will.
    const int key = one(QStringLiteral("SELECT CustomerKey FROM Customer WHERE CustomNomer = '10'")).toInt();
    auto d = open(QStringLiteral("Customer"), key);
    auto* card = dynamic_cast<PartyCardWindow*>(d.get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->balanceLabel()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(card->statusLine()->text(), QStringLiteral("Edit client information"));
}

TEST_P(CardsDemoTest, CardsWithAccentedNumbersLeaveAFileEverySQLiteToolReadsAndChecks)
{
    if (isPg())
        GTEST_SKIP() << "a file of SQLite only";
    // Numbers whose order differs between ASCII and full case folding.
    for (const char* number : {"\u00C4b-1", "\u00E4a-2", "B-3", "\u00C9cole-4"}) {
        // One handler per number, each taken by the next cmdNewCustomer run, so the numbers are
        // stored one card at a time.
        fakeModal().handlers.push_back([&](QDialog& d) {
            auto& card = dynamic_cast<PartyCardWindow&>(d);
            type(card.box(0), QString::fromUtf8(number));
            type(card.box(1), QStringLiteral("M\u00FCller \u00D6l"));
            QTest::mouseClick(card.okButton(), Qt::LeftButton);
            return d.result();
        });
        ASSERT_TRUE(w->runCommand(QStringLiteral("cmdNewCustomer")));
    }
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM Customer WHERE CompanyName = ?"), {QStringLiteral("M\u00FCller \u00D6l")})
                  .toInt(),
              4);
    // The program's own lookup still folds every letter.
    QVariantList binds;
    // "äB-1" differs from the stored "Äb-1" in the case of both letters, so the match shows
    // ciEquals folds the accented letter too.
    const QString where = db().ciEquals(QStringLiteral("CustomNomer"), QStringLiteral("\u00E4B-1"), binds);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM Customer WHERE ") + where, binds).toInt(), 1);
    // Both connections are closed before the file is checked by the SQLite shell, so the check
    // sees a file with no open handle. The file must pass the integrity check and every view must
    // still be readable by a tool without the program's own functions.
    windowSession().DbConnection.reset();
    db().close();
    EXPECT_EQ(SqliteShell::integrityCheck(m_params.file), QStringLiteral("ok"));
    EXPECT_EQ(SqliteShell::unreadableViews(m_params.file), QStringList());
}

TEST_P(CardsDemoTest, AVendorNumberInUseIsRefusedAndAVendorShowsItsBalance)
{
    const int before = one(QStringLiteral("SELECT COUNT(*) FROM Vendor")).toInt();
    // " 08 " is trimmed to the demo's existing vendor 08, so OK must refuse it. The card either
    // stays open or ends rejected, and the handler rejects it so nothing is stored.
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto& card = dynamic_cast<PartyCardWindow&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Vendor"));
        type(card.box(0), QStringLiteral(" 08 "));
        type(card.box(1), QStringLiteral("Second Store"));
        card.ok();
        EXPECT_TRUE(d.isVisible() || d.result() == 0);
        d.reject();
        return d.result();
    });
    ASSERT_TRUE(w->runCommand(QStringLiteral("cmdNewVendor")));
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown[0].text,
              QStringLiteral("Sorry, but that  Number already exists.\r Try to use a different Number."));
    // The refusal is titled "Customer Number" even on a vendor card; the test pins that exact
    // title.
    EXPECT_EQ(fakeMessages().shown[0].title, QStringLiteral("Customer Number"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM Vendor")).toInt(), before);

    const int key = one(QStringLiteral("SELECT VendorKey FROM Vendor WHERE VendorNomer = '08'")).toInt();
    auto d = open(QStringLiteral("Vendor"), key);
    auto* card = dynamic_cast<PartyCardWindow*>(d.get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->balanceLabel()->text(), QStringLiteral("15.98"));
}

TEST_P(CardsDemoTest, ProductCardShowsStockAndANewProductIsStored)
{
    const int key = one(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductCode = '012345678915'")).toInt();
    {
        auto d = open(QStringLiteral("Product"), key);
        auto* card = dynamic_cast<ProductCardWindow*>(d.get());
        ASSERT_NE(card, nullptr);
        // Demo product 012345678915 shows 1 on hand and 1 available, with nothing allocated or on
        // order.
        const QStringList names = {"lblOnhand", "lblAllocated", "lblOnOrder", "lblAvailable"};
        QStringList shown;
        for (const QString& n : names)
            shown << card->figure(n)->text();
        EXPECT_EQ(shown, (QStringList{"1", "0", "0", "1"}));
    }

    const int before = one(QStringLiteral("SELECT COUNT(*) FROM Product")).toInt();
    const QString location = QStringLiteral("Aisle 7, upper shelf, left");   // 26 characters
    // The new product card offers 12345678920 as its code. Typing the existing code makes OK show
    // one refusal. A new code and the 26-character location are then stored, and the card asks to
    // repeat for another product.
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto& card = dynamic_cast<ProductCardWindow&>(d);
        EXPECT_EQ(qobject_cast<QLineEdit*>(card.box(ProductCard::Code))->text(), QStringLiteral("12345678920"));
        type(card.box(ProductCard::Code), QStringLiteral("012345678915"));
        // The description is set through the binder rather than typed, since only the stored value
        // matters here.
        card.card().editor().binder().setText(ProductCard::InvDescription, QStringLiteral("Cable"));
        card.ok();
        EXPECT_EQ(fakeMessages().shown.size(), 1);
        type(card.box(ProductCard::Code), QStringLiteral("NEW-1"));
        type(card.box(ProductCard::StorageLoc), location);
        card.ok();
        EXPECT_TRUE(d.property("pbRepeat").toBool());
        EXPECT_TRUE(d.property("pbNeedSave").toBool());
        return d.result();
    });
    ASSERT_TRUE(w->runCommand(QStringLiteral("cmdNewProduct")));
    ASSERT_FALSE(fakeMessages().shown.isEmpty());
    EXPECT_EQ(fakeMessages().shown[0].text,
              QStringLiteral("Sorry, but that Product Code already exists.\r Try to use a different Code."));
    EXPECT_EQ(fakeMessages().shown[0].title, QStringLiteral("Product Code"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM Product")).toInt(), before + 1);
    EXPECT_EQ(one(QStringLiteral("SELECT StorageLoc FROM Product WHERE ProductCode = 'NEW-1'")).toString(), location);
    // The location list keeps only the first 20 characters of the location, while the product
    // keeps all 26.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM location WHERE Location = ?"), {location.left(20)}).toInt(), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT ProductCode FROM LastNum")).toString(), QStringLiteral("NEW-1"));
}

// OK pressed by its key from a box still being typed in stores what leaving
// the box with Tab first stores; a text the box refuses stops OK with the
// box's own message, once, and the box keeps it as typed.
TEST_P(CardsDemoTest, OkByItsKeyTakesTheBoxBeingTyped)
{
    const struct {
        const char* kind;
        const char* keyColumn;
        int box;
        const char* typed;
        const char* column;
    } cases[] = {
        {"Customer", "CustomerKey", PartyCard::Phone1, "   ", "Phone1"},
        {"Vendor", "VendorKey", PartyCard::Number, " 12 ", "VendorNomer"},
        {"Product", "ProductKey", ProductCard::Weight, "", "Weight"},
        {"Product", "ProductKey", ProductCard::SalesPrice, "12.5", "SalesPrice"},
    };
    // The card of the lowest key, a box typed into, then Tab or not, then Alt+O.
    const auto edit = [this](const char* kind, const char* keyColumn, int box, const QString& typed, bool tab) {
        const QString table = QString::fromLatin1(kind);
        const int key = one(QStringLiteral("SELECT MIN(%1) FROM %2").arg(QLatin1String(keyColumn), table)).toInt();
        auto d = open(table, key);
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("txtFields%1").arg(box));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        if (tab)
            QTest::keyClick(edit, Qt::Key_Tab);
        QTest::keyClick(d.get(), Qt::Key_O, Qt::AltModifier);
        static_cast<void>(QTest::qWaitFor([&] { return !d->isVisible(); }, 1000));
        return d;
    };
    // Each case runs twice on the same row: first with Tab, recording what was stored and said,
    // then, after the stored value is put back, without Tab. The second run must store and say the
    // same and close the window.
    for (const auto& c : cases) {
        const QString read = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = (SELECT MIN(%3) FROM %2)")
                                 .arg(QLatin1String(c.column), QLatin1String(c.kind), QLatin1String(c.keyColumn));
        const QVariant before = one(read);
        edit(c.kind, c.keyColumn, c.box, QString::fromLatin1(c.typed), true);
        const QVariant tabbed = one(read);
        const QStringList saidTabbed = fakeMessages().texts();
        fakeMessages().shown.clear();
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %2 SET %1 = ? WHERE %3 = (SELECT MIN(%3) FROM %2)")
                                  .arg(QLatin1String(c.column), QLatin1String(c.kind), QLatin1String(c.keyColumn)),
                              {before}));
        auto d = edit(c.kind, c.keyColumn, c.box, QString::fromLatin1(c.typed), false);
        EXPECT_FALSE(d->isVisible()) << c.kind << " " << c.column;
        EXPECT_EQ(one(read), tabbed) << c.kind << " " << c.column;
        EXPECT_EQ(fakeMessages().texts(), saidTabbed) << c.kind << " " << c.column;
        fakeMessages().shown.clear();
    }

    // A quantity that is no number: OK stops at the box's own message.
    const QString read = QStringLiteral("SELECT MinQuantity FROM Product WHERE ProductKey = (SELECT MIN(ProductKey) FROM Product)");
    const QVariant before = one(read);
    // "ten" in the minimum quantity keeps the window open with the box's one message, the typed
    // text and the focus left in the box, and nothing stored.
    auto d = edit("Product", "ProductKey", ProductCard::MinQuantity, QStringLiteral("ten"), false);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("The Minimum Quantity must be numeric")});
    auto* box = d->findChild<QLineEdit*>(QStringLiteral("txtFields%1").arg(ProductCard::MinQuantity));
    EXPECT_EQ(box->text(), QStringLiteral("ten"));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(one(read), before);
}

// The server refusing a save for want of a right says in the clerk's words
// which login may not change what, that nothing was saved and that the
// owner can give the right; the window stays open with what was typed.
TEST_P(CardsDemoTest, AServersRefusalOfASaveSaysWhoMayNotChangeWhatAndTheWindowKeepsTheText)
{
    if (!isPg())
        GTEST_SKIP() << "a file has no logins";
    const struct {
        const char* name;
        // The role's rights as SQL with "%1" for the login name.
        QStringList rights;   // what the administrator gives the desk's login
        const char* kind;
        const char* keyColumn;
        const char* box;      // typed into
        const char* typed;
        const char* save;     // the button clicked
        const char* table;    // the server's name of what the login may not change
    } cases[] = {
        {"a read-only desk saving a product",
         {"GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1"}, "Product", "ProductKey", "txtFields8", "7.5", "cmdOK",
         "product"},
        {"a desk kept out of changing payments saving a payment",
         {"GRANT ALL ON ALL TABLES IN SCHEMA public TO %1", "GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1",
          "REVOKE INSERT, UPDATE, DELETE ON Payment FROM %1"},
         "Payment", "PaymentKey", "txtFields4", "Paid at the desk", "cmdUpdate", "payment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pid and a counter that is kept across cases make a login name that is new on each
        // run, as CREATE ROLE fails on a name already taken.
        static QAtomicInt made;
        const QString login = QStringLiteral("zdesk_%1_%2").arg(QCoreApplication::applicationPid()).arg(made.fetchAndAddRelaxed(1));
        ASSERT_TRUE(db().exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(login)));
        for (const QString& grant : c.rights)
            ASSERT_TRUE(db().exec(grant.arg(login))) << errorText();
        const QString table = QString::fromLatin1(c.kind);
        const QString stored = QStringLiteral("SELECT * FROM %1 WHERE %2 = (SELECT MIN(%2) FROM %1)")
                                   .arg(table, QLatin1String(c.keyColumn));
        // Reads the whole lowest-key row as text, to prove afterwards that the refused save left
        // every column as it was.
        const auto row = [&] {
            auto q = db().query(stored);
            QStringList out;
            while (q && q->next())
                for (int i = 0; i < q->record().count(); ++i)
                    out << q->value(i).toString();
            return out;
        };
        const QStringList before = row();
        ASSERT_FALSE(before.isEmpty());
        const int key = one(QStringLiteral("SELECT MIN(%1) FROM %2").arg(QLatin1String(c.keyColumn), table)).toInt();

        // The session reconnects as the new login, so the card reads and saves with only that
        // login's rights, while db() stays the owner's.
        DbParams desk = m_params;
        desk.user = login;
        windowSession().ConnectionString = desk;
        windowSession().DbConnection = std::make_unique<Database>();
        ASSERT_TRUE(windowSession().DbConnection->open(desk));
        auto d = open(table, key);
        ASSERT_TRUE(d) << fakeMessages().texts().join(" | ").toStdString();
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        // The box the clerk types into: a line, or the comments' text.
        QWidget* box = d->findChild<QLineEdit*>(QString::fromLatin1(c.box));
        if (!box)
            box = d->findChild<QPlainTextEdit*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        const QString typed = QString::fromLatin1(c.typed);
        // Ctrl+A then Delete clears both kinds of box, where selectAll exists only on the line
        // edit.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, typed);
        fakeMessages().shown.clear();
        QPushButton* save = d->findChild<QPushButton*>(QString::fromLatin1(c.save));
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
        // A short wait lets the server's refusal come back and its message be shown before the
        // count is read.
        QTest::qWait(50);

        const QStringList said = fakeMessages().texts();
        // Exactly one message, worded for the clerk, naming the login and the server's lowercase
        // table name. The driver's raw "Unable to create query" must not appear.
        ASSERT_EQ(said.size(), 1) << said.join(" | ").toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("The login \"%1\" may not change the table %2 in this database, so "
                                                    "nothing was saved and the window keeps what was typed. The "
                                                    "database's owner can give the login that right (")
                                         .arg(login, QLatin1String(c.table))))
            << said[0].toStdString();
        EXPECT_FALSE(said[0].contains(QStringLiteral("Unable to create query"))) << said[0].toStdString();
        EXPECT_TRUE(d->isVisible());
        const QString shown = qobject_cast<QLineEdit*>(box) ? qobject_cast<QLineEdit*>(box)->text()
                                                            : qobject_cast<QPlainTextEdit*>(box)->toPlainText();
        EXPECT_EQ(shown, typed);
        d.reset();
        // The owner's session is restored before the next case; the row as read by the owner must
        // be unchanged.
        windowSession().DbConnection = std::make_unique<Database>();
        ASSERT_TRUE(windowSession().DbConnection->open(m_params));
        EXPECT_EQ(row(), before);
    }
}

// A desk connecting before the owner to books without the picture table:
// the products page and the card open, the card without a picture, and one
// sentence says that the pictures wait for the owner's connect.
TEST_P(CardsDemoTest, BeforeTheOwnersConnectTheProductsPageAndCardSayOnceThatPicturesWait)
{
    if (!isPg())
        GTEST_SKIP() << "a file gets its picture table at first use";
    // Without ImageP the desk login, which may only SELECT, cannot make it.
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TABLE ImageP")));
    static QAtomicInt made;
    const QString login = QStringLiteral("zreader_%1_%2").arg(QCoreApplication::applicationPid()).arg(made.fetchAndAddRelaxed(1));
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(login)));
    ASSERT_TRUE(db().exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(login)));
    DbParams desk = m_params;
    desk.user = login;
    // With the session connection dropped, the click on Products connects anew with the desk
    // login.
    windowSession().DbConnection.reset();
    windowSession().ConnectionString = desk;
    fakeMessages().shown.clear();

    QTest::mouseClick(w->button(QStringLiteral("cmdProduct")), Qt::LeftButton);
    ASSERT_TRUE(windowSession().DbConnection) << fakeMessages().texts().join(" | ").toStdString();
    // Tab 10 is the products page, which must open despite the missing picture table.
    ASSERT_EQ(w->currentTab(), 10);
    const QString sentence = QStringLiteral("The products' pictures wait until the database's owner (\"%1\") connects "
                                            "once with this version, which makes their table ImageP; the login \"%2\" "
                                            "may not make it, so the product cards show no picture until then.")
                                 .arg(m_params.user, login);
    EXPECT_EQ(fakeMessages().texts(), QStringList{sentence});
    const int key = one(QStringLiteral("SELECT MIN(ProductKey) FROM Product")).toInt();
    // Opening the card twice and leaving and reopening the products page must not repeat the
    // sentence, so it is said once for the whole session.
    for (int time = 0; time < 2; ++time) {
        auto d = open(QStringLiteral("Product"), key);
        auto* card = dynamic_cast<ProductCardWindow*>(d.get());
        ASSERT_NE(card, nullptr) << fakeMessages().texts().join(" | ").toStdString();
        EXPECT_FALSE(card->card().hasPicture());
        // The page again: still the one sentence.
        w->ChangeTab(12);
        QTest::mouseClick(w->button(QStringLiteral("cmdProduct")), Qt::LeftButton);
    }
    EXPECT_EQ(fakeMessages().texts(), QStringList{sentence});
    // to_regclass takes the folded lowercase name; the table must still not exist, as the login
    // had no right to make it.
    EXPECT_FALSE(one(QStringLiteral("SELECT to_regclass('imagep') IS NOT NULL")).toBool());
}

// A stored product with a price its box refuses: Esc, Cancel by its Alt key
// or a click, and the close box each drop it unasked (the card drops its
// changes), the card closed without a word and nothing stored; OK still
// stops at the box's message.
TEST_P(CardsDemoTest, EscAndCancelDropARefusedBoxUnasked)
{
    enum class Road { Esc, AltC, ClickCancel, CloseBox, AltO };
    const struct {
        const char* name;
        Road road;
    } roads[] = {{"Esc", Road::Esc}, {"Alt+C", Road::AltC}, {"click Cancel", Road::ClickCancel},
                 {"close box", Road::CloseBox}, {"Alt+O", Road::AltO}};
    const int key = one(QStringLiteral("SELECT MIN(ProductKey) FROM Product")).toInt();
    const QString read = QStringLiteral("SELECT SalesPrice FROM Product WHERE ProductKey = ?");
    const QVariant before = one(read, {key});
    for (const auto& r : roads) {
        SCOPED_TRACE(r.name);
        auto d = open(QStringLiteral("Product"), key);
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("txtFields%1").arg(ProductCard::SalesPrice));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("12a"));
        fakeMessages().shown.clear();
        switch (r.road) {
        case Road::Esc: QTest::keyClick(edit, Qt::Key_Escape); break;
        case Road::AltC: QTest::keyClick(edit, Qt::Key_C, Qt::AltModifier); break;
        case Road::ClickCancel: QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton); break;
        case Road::CloseBox: d->windowHandle()->close(); break;
        case Road::AltO: QTest::keyClick(edit, Qt::Key_O, Qt::AltModifier); break;
        }
        // A short wait, since the Alt+O road never hides the window. The extra 50 ms lets any late
        // message appear before the count is checked.
        static_cast<void>(QTest::qWaitFor([&] { return !d->isVisible(); }, 300));
        QTest::qWait(50);
        if (r.road == Road::AltO) {
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("The Sales Price must be numeric")});
            EXPECT_EQ(edit->text(), QStringLiteral("12a"));
            EXPECT_TRUE(edit->hasFocus());
        } else {
            EXPECT_FALSE(d->isVisible());
            EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join(" | ").toStdString();
        }
        // The card is destroyed before the read, and the stored price must be the one read before
        // the loop on every road.
        d.reset();
        EXPECT_EQ(one(read, {key}), before);
    }
}

TEST_P(CardsDemoTest, TheBalanceBoxOpensByItsName)
{
    const int key = one(QStringLiteral("SELECT VendorKey FROM Vendor WHERE VendorNomer = '08'")).toInt();
    // "ReceiverList" names a vendor document list, so the box shows the vendor's balance with
    // "Last Receiving List" as its document caption.
    OpenBalanceBox request;
    request.party = key;
    request.kind = QStringLiteral("ReceiverList");
    auto d = WindowRegistry::create(request, nullptr);
    auto* box = dynamic_cast<BalanceBoxWindow*>(d.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Vendor Balance"));
    EXPECT_EQ(box->label(QStringLiteral("lBalance"))->text(), QStringLiteral("15.98"));
    EXPECT_EQ(box->label(QStringLiteral("lblInvoice"))->text(), QStringLiteral("Last Receiving List"));
    EXPECT_TRUE(box->label(QStringLiteral("lInvoice"))->text().startsWith(QStringLiteral("Number: ")));
}

// A clerk's label sheet: the products tab, the ashtray, "Label"; in the
// wizard CODE 128, six labels in two columns, Print, all pages to PDF.
TEST_P(CardsDemoTest, TheLabelWizardPrintsASheetFromTheProductsTab)
{
    // The labels are read back from the PDF by the zbarimg tool, so the test is skipped where it
    // is missing.
    REQUIRE_TOOL(QStringLiteral("zbarimg"));
    const QString pdf = data.file(QStringLiteral("labels.pdf"));
    printTest::usePdfPrinter(pdf);
    const qint32 key = one(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductCode = '012345678913'")).toInt();
    const QString price = QString::number(
        one(QStringLiteral("SELECT SalesPrice FROM Product WHERE ProductKey = ?"), {key}).toDouble(), 'f', 2);
    w->ChangeTab(10);
    auto* products = qobject_cast<ListPage*>(w->hostedPage());
    ASSERT_NE(products, nullptr);
    // The wizard takes its product from the list's current row, so that row is selected by key
    // first.
    products->setCurrentRow(products->logic().model()->rowOfKey(key));

    QStringList shown;
    std::shared_ptr<LabelSheet> sheet;
    // The handler answers the wizard. It records the code, description and padded price, then
    // picks option 7, which the heading names CODE 128, sets 6 labels and two columns, and clicks
    // cmdType. That opens the preview, which the nested handler answers. The wizard's sheet is
    // kept to check its layout afterwards.
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto* wizard = dynamic_cast<LabelBC*>(&d);
        EXPECT_NE(wizard, nullptr);
        if (!wizard)
            return 0;
        wizard->show();
        shown << wizard->box(QStringLiteral("txtDataEnCode"))->text() << wizard->description()->toPlainText()
              << wizard->box(QStringLiteral("txtSalesPrice"))->text();
        QTest::mouseClick(wizard->option(7), Qt::LeftButton);
        QLineEdit* quantity = wizard->box(QStringLiteral("txtQuantity"));
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("6"));
        QTest::keyClick(quantity, Qt::Key_Return);
        QTest::mouseClick(wizard->check(QStringLiteral("chkTwoCol")), Qt::LeftButton);
        fakeModal().handlers.push_back([](QDialog& preview) {
            // The print choice queued for the printer dialog uses flags 4, which the heading
            // describes as all pages, and is consumed when the preview's Print is clicked.
            CommonDialogs::PrintChoice all;
            all.flags = 4;
            fakeDialogs().printers.push_back(all);
            preview.findChild<QToolButton*>(QStringLiteral("cmdPrint"))->click();
            return 0;
        });
        QTest::mouseClick(wizard->button(QStringLiteral("cmdType")), Qt::LeftButton);
        sheet = wizard->logic().sheet();
        return 0;
    });
    products->button(QStringLiteral("cmdViewInv"))->click();
    // The price is shown as two decimals with a space on each side.
    EXPECT_EQ(shown, (QStringList{"012345678913", "Petro Man Ashtray", " " + price + " "}));

    const pdfOracle::Document doc = pdfOracle::read(pdf);
    ASSERT_EQ(doc.pages(), 1);
    EXPECT_EQ(doc.textOf(1).count(price), 6);
    ASSERT_NE(sheet, nullptr);
    // Six labels in two columns give three rows on one page; the price appears six times and every
    // label scans back as the product code.
    EXPECT_EQ(sheet->rows(), 3);
    EXPECT_EQ(scanLabels(*sheet, pdf, 1, data.path()), QStringList(6, QStringLiteral("012345678913")));

    // The customers tab hands the name and the four address lines; the
    // product card's "&Label" opens the same window.
    const qint32 customer = one(QStringLiteral("SELECT CustomerKey FROM Customer WHERE CustomNomer = '01'")).toInt();
    const QString name = one(QStringLiteral("SELECT CompanyName FROM Customer WHERE CustomerKey = ?"), {customer}).toString();
    // Tab 6 is the customers page. Its Label button puts the company name first, then four more
    // lines, hence four line breaks.
    w->ChangeTab(6);
    auto* customers = qobject_cast<ListPage*>(w->hostedPage());
    ASSERT_NE(customers, nullptr);
    customers->setCurrentRow(customers->logic().model()->rowOfKey(customer));
    QString address;
    fakeModal().handlers.push_back([&](QDialog& d) {
        if (auto* wizard = dynamic_cast<LabelBC*>(&d))
            address = wizard->description()->toPlainText();
        return 0;
    });
    customers->button(QStringLiteral("cmdViewInv"))->click();
    EXPECT_TRUE(address.startsWith(name)) << address.toStdString();
    EXPECT_EQ(address.count(QLatin1Char('\n')), 4);

    auto card = open(QStringLiteral("Product"), key);
    ASSERT_NE(card, nullptr);
    QString fromCard;
    fakeModal().handlers.push_back([&](QDialog& d) {
        if (auto* wizard = dynamic_cast<LabelBC*>(&d))
            fromCard = wizard->box(QStringLiteral("txtDataEnCode"))->text();
        return 0;
    });
    // The product card's own Label button must open the same wizard with the card's product code.
    card->findChild<QPushButton*>(QStringLiteral("cmdLabel"))->click();
    EXPECT_EQ(fromCard, "012345678913");
}

INSTANTIATE_ON_BOTH_ENGINES(CardsDemoTest);
