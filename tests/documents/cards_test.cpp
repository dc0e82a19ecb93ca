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
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include "../app/sqliteshell.h"

namespace {

// Types into a box as the user does: focus, keys, focus away.
void type(QWidget* box, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(box);
    if (!edit)
        edit = qobject_cast<QComboBox*>(box)->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Key by key, with the letter's text: QTest maps ASCII letters only.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
        QCoreApplication::sendEvent(edit, &release);
    }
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
            Transaction t(db());
            ASSERT_TRUE(ViewDefinitions::createAll(db()) && DemoDatabase(data.path()).fill(db(), QDate(2026, 3, 15)))
                << errorText();
            ASSERT_TRUE(t.commit());
        }
        clearPlacement();
        w = std::make_unique<frmMain>();
        windowSession().ConnectionString = m_params;
        windowSession().DbConnection = std::make_unique<Database>();
        ASSERT_TRUE(windowSession().DbConnection->open(m_params));
        wiring.emplace(windowSession());
    }
    void TearDown() override
    {
        w.reset();
        windowSession().DbConnection.reset();
        wiring.reset();
    }
    // A stored card of a kind, as the lists open it.
    std::unique_ptr<QDialog> open(const QString& kind, qint32 key)
    {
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
    const QString where = db().ciEquals(QStringLiteral("CustomNomer"), QStringLiteral("\u00E4B-1"), binds);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM Customer WHERE ") + where, binds).toInt(), 1);
    windowSession().DbConnection.reset();
    db().close();
    EXPECT_EQ(SqliteShell::integrityCheck(m_params.file), QStringLiteral("ok"));
    EXPECT_EQ(SqliteShell::unreadableViews(m_params.file), QStringList());
}

TEST_P(CardsDemoTest, AVendorNumberInUseIsRefusedAndAVendorShowsItsBalance)
{
    const int before = one(QStringLiteral("SELECT COUNT(*) FROM Vendor")).toInt();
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
        const QStringList names = {"lblOnhand", "lblAllocated", "lblOnOrder", "lblAvailable"};
        QStringList shown;
        for (const QString& n : names)
            shown << card->figure(n)->text();
        EXPECT_EQ(shown, (QStringList{"1", "0", "0", "1"}));
    }

    const int before = one(QStringLiteral("SELECT COUNT(*) FROM Product")).toInt();
    const QString location = QStringLiteral("Aisle 7, upper shelf, left");   // 26 characters
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto& card = dynamic_cast<ProductCardWindow&>(d);
        EXPECT_EQ(qobject_cast<QLineEdit*>(card.box(ProductCard::Code))->text(), QStringLiteral("12345678920"));
        type(card.box(ProductCard::Code), QStringLiteral("012345678915"));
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
    auto d = edit("Product", "ProductKey", ProductCard::MinQuantity, QStringLiteral("ten"), false);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("The Minimum Quantity must be numeric")});
    auto* box = d->findChild<QLineEdit*>(QStringLiteral("txtFields%1").arg(ProductCard::MinQuantity));
    EXPECT_EQ(box->text(), QStringLiteral("ten"));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(one(read), before);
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
        d.reset();
        EXPECT_EQ(one(read, {key}), before);
    }
}

TEST_P(CardsDemoTest, TheBalanceBoxOpensByItsName)
{
    const int key = one(QStringLiteral("SELECT VendorKey FROM Vendor WHERE VendorNomer = '08'")).toInt();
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
    REQUIRE_TOOL(QStringLiteral("zbarimg"));
    const QString pdf = data.file(QStringLiteral("labels.pdf"));
    printTest::usePdfPrinter(pdf);
    const qint32 key = one(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductCode = '012345678913'")).toInt();
    const QString price = QString::number(
        one(QStringLiteral("SELECT SalesPrice FROM Product WHERE ProductKey = ?"), {key}).toDouble(), 'f', 2);
    w->ChangeTab(10);
    auto* products = qobject_cast<ListPage*>(w->hostedPage());
    ASSERT_NE(products, nullptr);
    products->setCurrentRow(products->logic().model()->rowOfKey(key));

    QStringList shown;
    std::shared_ptr<LabelSheet> sheet;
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
    EXPECT_EQ(shown, (QStringList{"012345678913", "Petro Man Ashtray", " " + price + " "}));

    const pdfOracle::Document doc = pdfOracle::read(pdf);
    ASSERT_EQ(doc.pages(), 1);
    EXPECT_EQ(doc.textOf(1).count(price), 6);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->rows(), 3);
    EXPECT_EQ(scanLabels(*sheet, pdf, 1, data.path()), QStringList(6, QStringLiteral("012345678913")));

    // The customers tab hands the name and the four address lines; the
    // product card's "&Label" opens the same window.
    const qint32 customer = one(QStringLiteral("SELECT CustomerKey FROM Customer WHERE CustomNomer = '01'")).toInt();
    const QString name = one(QStringLiteral("SELECT CompanyName FROM Customer WHERE CustomerKey = ?"), {customer}).toString();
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
    card->findChild<QPushButton*>(QStringLiteral("cmdLabel"))->click();
    EXPECT_EQ(fromCard, "012345678913");
}

INSTANTIATE_ON_BOTH_ENGINES(CardsDemoTest);
