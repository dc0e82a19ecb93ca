/*
 * Tests the customer and vendor card editor and its window against a catalogue SQLite file. The
 * fixture's card helper builds a PartyCard for a kind and loads it. It opens a new card when the
 * key is zero or less, and otherwise the stored row with that key. The one helper runs a scalar
 * query on the same setup connection, so a test can read back what a save wrote. Messages, the
 * desktop and the document services are fakes, so tests check the recorded texts and opened URLs.
 */
#include "../app/securitydb.h"
#include "app/core/appstate.h"
#include "app/db/database.h"
#include "app/db/viewdefinitions.h"
#include "documents/cards/partycard.h"
#include "documents/cards/ui/partycardwindow.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include "testenv.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// Customer and vendor cards on an SQLite file of the catalogue.
class PartyCardTest : public ::testing::Test {
protected:
    // Both steps are asserted, so a broken catalogue stops the test here instead of failing later
    // inside a card's load.
    void SetUp() override
    {
        ASSERT_TRUE(shop.created);
        ASSERT_TRUE(ViewDefinitions::createAll(shop.setup));
    }
    std::unique_ptr<PartyCard> card(const QString& kind, qint32 key = -1)
    {
        // The card shares the fixture's setup connection, so rows it saves are visible to one() at
        // once.
        auto c = std::make_unique<PartyCard>(kind, shop.setup, windowSession(), services, appState().iniPath());
        EditorRequest r;
        r.kind = kind;
        r.key = key;
        // Any key of zero or less, including the default -1, opens a new card. A failed load is
        // reported by EXPECT, but the card is still returned.
        r.isNew = key <= 0;
        EXPECT_TRUE(c->load(r));
        return c;
    }
    QVariant one(const QString& sql) { return shop.setup.scalar(sql); }

    // Declared before shop, so it is constructed first and destroyed last.
    TempDataFolder data;
    CatalogueFile shop{QStringLiteral("shop.sqlite")};
    FakeDocumentServices services;
};

TEST_F(PartyCardTest, NumbersComeFromLastNumOnlyWhenItHasARow)
{
    // With LastNum holding '41', a new customer card proposes the next number, 42.
    ASSERT_TRUE(shop.setup.exec(QStringLiteral("UPDATE LastNum SET CustomNomer = '41'")));
    EXPECT_EQ(card(QStringLiteral("Customer"))->editor().binder().text(PartyCard::Number), QStringLiteral("42"));

    // Once the LastNum row is gone, no number is proposed. Saving with the number empty is then
    // stopped: one message, focus on the number box, and no customer row written.
    ASSERT_TRUE(shop.setup.exec(QStringLiteral("DELETE FROM LastNum")));
    auto c = card(QStringLiteral("Customer"));
    EXPECT_EQ(c->editor().binder().text(PartyCard::Number), QString());
    c->editor().binder().setText(PartyCard::CompanyName, QStringLiteral("Acme"));
    EXPECT_EQ(c->save(), DocumentEditor::SaveResult::Stopped);
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("You must enter a custom number")});
    EXPECT_EQ(c->editor().focusBox(), PartyCard::Number);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM Customer")).toInt(), 0);

    // The number is stored trimmed, and LastNum gets its row.
    c->editor().binder().setText(PartyCard::Number, QStringLiteral("  C7 "));
    EXPECT_EQ(c->save(), DocumentEditor::SaveResult::Saved);
    EXPECT_EQ(one(QStringLiteral("SELECT CustomNomer FROM Customer")).toString(), QStringLiteral("C7"));
    // A stored number of C7 in both tables shows the blanks were dropped before either write.
    EXPECT_EQ(one(QStringLiteral("SELECT CustomNomer FROM LastNum")).toString(), QStringLiteral("C7"));
}

TEST_F(PartyCardTest, AStoredCardKeepsItsNumberAndMayNotTakeAnother)
{
    // Two vendors are stored so that the card for V1 can try to take V2's number.
    ASSERT_TRUE(shop.setup.exec(QStringLiteral("INSERT INTO Vendor (VendorNomer, CompanyName) VALUES ('V1', 'One'), ('V2', 'Two')")));
    const int key = one(QStringLiteral("SELECT VendorKey FROM Vendor WHERE VendorNomer = 'V1'")).toInt();
    auto c = card(QStringLiteral("Vendor"), key);
    // A stored card has this status text, and an edit to it saves normally.
    EXPECT_EQ(c->status(), QStringLiteral("Edit client information"));
    c->editor().binder().setText(PartyCard::Type, QStringLiteral("Wholesale"));
    EXPECT_EQ(c->save(), DocumentEditor::SaveResult::Saved);
    // Case is ignored: "v2" is vendor V2's number.
    c->editor().binder().setText(PartyCard::Number, QStringLiteral("v2"));
    EXPECT_EQ(c->save(), DocumentEditor::SaveResult::Stopped);
    // Exactly one message is shown, with its own title. The stored number stays V1 because nothing
    // was written.
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown[0].text,
              QStringLiteral("Sorry, but that  Number already exists.\r Try to use a different number."));
    EXPECT_EQ(fakeMessages().shown[0].title, QStringLiteral("Customer Number"));
    EXPECT_EQ(one(QStringLiteral("SELECT VendorNomer FROM Vendor WHERE VendorKey = %1").arg(key)).toString(),
              QStringLiteral("V1"));
    // A stored card's save leaves LastNum alone.
    EXPECT_TRUE(one(QStringLiteral("SELECT VendorNomer FROM LastNum")).isNull());
}

TEST(PartyCardBalanceTest, TheLabelShowsTwoPlacesAndRedBelowZero)
{
    struct Case {
        QVariant due;
        QString text;
        bool red;
    };
    // Each case pairs a due amount with its label text and red flag. For example, -12.5 gives
    // "-12.50" and red, while a null QVariant reads like zero: "0.00" and not red.
    const Case cases[] = {{-12.5, "-12.50", true}, {30, "30.00", false}, {0.0, "0.00", false}, {QVariant(), "0.00", false}};
    for (const Case& c : cases) {
        const PartyCard::Balance b = PartyCard::balanceOf(c.due);
        EXPECT_EQ(b.text, c.text);
        // The streamed text names the case that failed.
        EXPECT_EQ(b.negative, c.red) << c.text.toStdString();
    }
}

TEST(PartyCardWebTest, OnlyWebAddressesOpen)
{
    struct Case {
        const char* typed;
        const char* opened;   // nullptr: nothing opens
    };
    const Case cases[] = {
        {"www.example.com", "http://www.example.com"},
        {" https://shop.example.com/a?b=1 ", "https://shop.example.com/a?b=1"},
        {"HTTP://Example.com", "http://example.com"},
        {"file:///etc/passwd", nullptr},
        {"/usr/bin/xterm.desktop", nullptr},
        {"./run.sh", nullptr},
        {"c:\\windows\\notepad.exe", nullptr},
        {"javascript:alert(1).x", nullptr},
        {"no-dot-here", nullptr},
    };
    for (const Case& c : cases) {
        const auto url = PartyCard::webAddress(QString::fromLatin1(c.typed));
        // ASSERT rather than EXPECT, so a missing address never reaches the dereference below.
        ASSERT_EQ(url.has_value(), c.opened != nullptr) << c.typed;
        if (url) {
            EXPECT_EQ(url->toString(), QString::fromLatin1(c.opened)) << c.typed;
        }
    }
}

TEST_F(PartyCardTest, WindowCopiesTheAddressOpensMailAndTheWebThroughTheDesktop)
{
    // The window takes the card by unique_ptr, so afterwards it is reached only through w.card().
    PartyCardWindow w(card(QStringLiteral("Customer")));
    w.show();
    EXPECT_EQ(w.statusLine()->text(), QStringLiteral("Nem client"));
    HeaderBinder& b = w.card().editor().binder();
    // Copy fills billing boxes 13 to 15 from address boxes 8 to 10. Box 14 therefore takes box 9's
    // empty text and loses "old line".
    b.setText(8, QStringLiteral("1 Main St"));
    b.setText(10, QStringLiteral("Springfield"));
    b.setText(14, QStringLiteral("old line"));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdCopy")), Qt::LeftButton);
    EXPECT_EQ(w.box(13)->text(), QStringLiteral("1 Main St"));
    EXPECT_EQ(w.box(14)->text(), QString());   // empty billing lines are copied too
    EXPECT_EQ(w.box(15)->text(), QStringLiteral("Springfield"));
    EXPECT_TRUE(w.okButton()->isEnabled());

    auto* mail = w.findChild<QPushButton*>(QStringLiteral("cmdEmail"));
    // "no address" opens nothing. "a@b" opens exactly one mailto URL whose encoded subject starts
    // with "From ".
    b.setText(PartyCard::Email, QStringLiteral("no address"));
    QTest::mouseClick(mail, Qt::LeftButton);
    EXPECT_TRUE(fakeDesktop().opened.isEmpty());
    b.setText(PartyCard::Email, QStringLiteral("a@b"));
    QTest::mouseClick(mail, Qt::LeftButton);
    ASSERT_EQ(fakeDesktop().opened.size(), 1);
    EXPECT_EQ(fakeDesktop().opened[0].scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(fakeDesktop().opened[0].toString(QUrl::FullyEncoded).startsWith(QStringLiteral("mailto:a@b?subject=From%20")));

    fakeDesktop().opened.clear();
    QLineEdit* web = w.box(PartyCard::Web);
    b.setText(PartyCard::Web, QStringLiteral("file:///etc/passwd"));
    QTest::mouseDClick(web, Qt::LeftButton);
    EXPECT_TRUE(fakeDesktop().opened.isEmpty());
    web->setText(QStringLiteral("www.example.com"));
    b.setText(PartyCard::Web, web->text());
    QTest::mouseDClick(web, Qt::LeftButton);
    ASSERT_EQ(fakeDesktop().opened.size(), 1);
    EXPECT_EQ(fakeDesktop().opened[0], QUrl(QStringLiteral("http://www.example.com")));

    // Cancel drops the changes without a question.
    w.reject();
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    // After reject, no message was shown, no save is flagged and no customer row exists.
    EXPECT_FALSE(w.property("pbNeedSave").toBool());
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM Customer")).toInt(), 0);
}
