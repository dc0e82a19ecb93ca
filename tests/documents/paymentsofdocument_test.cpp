/*
 * Tests the window that lists the payments recorded against one document, over the demo records
 * and once per database engine. A PaymentsOfDocument is built from a mode word, a document key,
 * the number shown in the caption and a party key. load() reads its rows, and a
 * PaymentsOfDocumentWindow then takes ownership of that loaded logic to show the grid, the total
 * label and the buttons. The payment editor is reached through WindowRegistry, which the fixture
 * replaces with a recorder. TearDown undoes that and the session rights that the tests change.
 */
#include "app/db/windowsession.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "demoshop.h"
#include "documents/payments/ui/paymentsofdocument.h"
#include "documents/payments/ui/paymentsofdocumentwindow.h"
#include "fakes.h"
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

// The payments of one document (window "PaymentInv") over the demo records.
class PaymentsOfDocumentTest : public DemoShopTest {
protected:
    // Tests install editor factories and switch the session to a non-admin user. Without this
    // reset, the next test would inherit that factory and those rights.
    void TearDown() override
    {
        WindowRegistry::reset();
        windowSession().IsAdmin = true;
        windowSession().CurrentUserKey = 0;
    }
    // Runs a query and reads its value as an int, which is how each test finds demo keys by their
    // printed numbers.
    int key(const char* sqlText)
    {
        return sql(QString::fromLatin1(sqlText)).toInt();
    }
    // The payment editor stands in: records what it was asked for and says
    // whether it "saved" (adding a row the list then shows).
    void recordEditors(QList<EditorRequest>* asked, std::deque<bool>* saves)
    {
        // Each call records the request and takes one answer off the front of saves. An empty
        // deque counts as "not saved". A saved answer inserts a PaymentDetailVen row of 2.50 for
        // the requested document, which is why the reloaded list later shows one row and a total
        // of "2.50".
        WindowRegistry::install<EditorRequest>([=, this](const EditorRequest& t, QWidget*) {
            asked->append(t);
            auto d = std::make_unique<QDialog>();
            const bool saved = !saves->empty() && saves->front();
            if (!saves->empty())
                saves->pop_front();
            if (saved) {
                EXPECT_TRUE(db().exec(QStringLiteral("INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, PaidAmount) "
                                                     "VALUES ('V9', 'POrder', ?, 2.5)"),
                                      {t.document}));
            }
            // The returned dialog's pbNeedSave property carries the result back. newPayment
            // returns true after a save, and editPayment returns false when nothing was saved.
            d->setProperty("pbNeedSave", saved);
            return d;
        });
    }
};

// Each mode word chooses the caption, the colour, the total label's text, the rows read and
// whether New and Edit are offered.
TEST_P(PaymentsOfDocumentTest, ModesCaptionsColoursAndTotals)
{
    const int invoice = key("SELECT InvKey FROM Invoice WHERE InvNomer = '1'");
    const int porder = key("SELECT POrdKey FROM POrder WHERE POrdNomer = '1'");
    const int receiver = key("SELECT ReceiverKey FROM Receiver WHERE ReceiverNomer = '1'");
    // A sale order invoiced twice.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO SOrder (InvNomer, Customer, Total) VALUES ('S1', ?, 80)"),
                          {customerKey(QStringLiteral("02"))}));
    // The new sale order's key is read from its InvKey column, which the invoices below point to
    // through OrdKey.
    const int order = key("SELECT InvKey FROM SOrder WHERE InvNomer = 'S1'");
    // Two invoices of 30 and 50 under the order give the "Sold" mode two rows and a total of
    // 80.00.
    for (const auto& [number, total] : {std::pair{"71", 30.0}, std::pair{"72", 50.0}})
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Invoice (InvNomer, OrdKey, Total) VALUES (?, ?, ?)"),
                              {QString::fromLatin1(number), order, total}));

    struct Case {
        const char* mode;
        int key;
        const char* caption;
        const char* colour;
        const char* label;
        int rows;
        const char* total;
        bool edit;
    };
    // A total of nullptr skips the total label check for "Received". Only the demo invoice has a
    // payment, 6.48, so the other payment modes list nothing.
    const Case cases[] = {
        {"Payment", invoice, "Payment of the Invoice Number:", "#008000", "Paid Total:", 1, "6.48", true},
        {"PaymentOrd", order, "Payment of the Invoice Number:", "#008000", "Paid Total:", 0, "0.00", true},
        {"PaymentVen", receiver, "Payment of the Receiving List Number:", "#008000", "Paid Total:", 0, "0.00", true},
        {"PaymentVenOrd", porder, "Payment of the Purchase Order Number:", "#008000", "Paid Total:", 0, "0.00", true},
        {"Received", porder, "Received under the POrder Number:", "#00c0c0", "Received Total", 1, nullptr, false},
        {"Sold", order, "Sold under the Order Number:", "#ffc080", "Sold Total", 2, "80.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto logic = std::make_unique<PaymentsOfDocument>(db(), QString::fromLatin1(c.mode), c.key, QStringLiteral("N7"), -1);
        ASSERT_TRUE(logic->load());
        // The window owns the logic from here on and is reached only through w.logic().
        PaymentsOfDocumentWindow w(std::move(logic));
        w.show();
        EXPECT_EQ(w.windowTitle(), QString::fromLatin1(c.caption) + QStringLiteral("N7"));
        EXPECT_EQ(w.logic().colour().name(), QString::fromLatin1(c.colour));
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(w.grid()->model()->rowCount(), c.rows);
        if (c.total) {
            EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblPaidTotal"))->text(), QString::fromLatin1(c.total));
        }
        EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("cmdNew"))->isVisible(), c.edit);
        EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("cmdEdit"))->isVisible(), c.edit);
        // Delete stays hidden in every mode, while New and Edit follow the edit flag.
        EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdDelete"))->isVisible());
        EXPECT_TRUE(w.grid()->isColumnHidden(0));
    }

    // The columns of the payment modes, with their fixed formats.
    PaymentsOfDocument paid(db(), QStringLiteral("Payment"), invoice, QStringLiteral("1"), -1);
    ASSERT_TRUE(paid.load());
    const auto cols = paid.columns();
    // Seven columns, of which the last two are hidden. The applied amount uses "#0.00" while
    // column 4 uses "0.00".
    ASSERT_EQ(cols.size(), 7);
    EXPECT_EQ(cols[1].caption, QStringLiteral("Payment Num."));
    EXPECT_EQ(cols[3].caption, QStringLiteral("Applied Amount"));
    EXPECT_EQ(cols[3].format, QStringLiteral("#0.00"));
    EXPECT_EQ(cols[4].format, QStringLiteral("0.00"));
    EXPECT_TRUE(cols[5].hidden() && cols[6].hidden());
    EXPECT_EQ(paid.text(0, 1), QStringLiteral("1"));
    EXPECT_EQ(paid.text(0, 3), QStringLiteral("6.48"));
    // The date column is formatted as MM/dd/yy from the fake clock's today, the date the demo
    // payment carries.
    EXPECT_EQ(paid.text(0, 2), fakeClock().today().toString(QStringLiteral("MM/dd/yy")));
}

TEST_P(PaymentsOfDocumentTest, NewAndEditOpenThePaymentEditor)
{
    const int porder = key("SELECT POrdKey FROM POrder WHERE POrdNomer = '1'");
    const int vendor = key("SELECT Vendor FROM POrder WHERE POrdNomer = '1'");
    QList<EditorRequest> asked;
    // The first editor call saves and the second does not.
    std::deque<bool> saves{true, false};
    recordEditors(&asked, &saves);

    PaymentsOfDocument p(db(), QStringLiteral("PaymentVenOrd"), porder, QStringLiteral("1"), vendor);
    ASSERT_TRUE(p.load());
    EXPECT_EQ(p.rowCount(), 0);
    // Edit on an empty list opens nothing.
    EXPECT_FALSE(p.editPayment(0));
    EXPECT_TRUE(asked.isEmpty());

    // One modal handler is queued for each of the two editor dialogs. Each returns 0, so only
    // pbNeedSave tells whether anything was saved.
    fakeModal().handlers = {[](QDialog&) { return 0; }, [](QDialog&) { return 0; }};
    ASSERT_TRUE(p.newPayment());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, QStringLiteral("PaymentVenOrd"));
    // A new payment is asked for with key -1 and isNew set. It carries the vendor order as its
    // document and the vendor as its party.
    EXPECT_EQ(asked[0].key, -1);
    EXPECT_TRUE(asked[0].isNew);
    EXPECT_EQ(asked[0].document, porder);
    EXPECT_EQ(asked[0].party, vendor);
    // Read again after the save.
    ASSERT_EQ(p.rowCount(), 1);
    EXPECT_EQ(p.totalText(), QStringLiteral("2.50"));

    // Edit opens the vendor order's payment as a payment to the vendor; not
    // saved this time, yet the window still reports the earlier save.
    EXPECT_FALSE(p.editPayment(0));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].kind, QStringLiteral("PaymentVen"));
    EXPECT_FALSE(asked[1].isNew);
    // needSave stays true once any editor has saved, even after a later editor that did not save.
    EXPECT_TRUE(p.needSave());
}

TEST_P(PaymentsOfDocumentTest, NewOnlyWithTheRightOfItsSide)
{
    // The clerk has PaymentNew but not PayNew. The cases show that PaymentNew governs the
    // customer-side modes (Payment, PaymentOrd) and PayNew governs the vendor-side ones
    // (PaymentVen, PaymentVenOrd).
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Users (UserName, PayNew, PaymentNew) VALUES ('clerk', 0, 1)")));
    windowSession().IsAdmin = false;
    windowSession().CurrentUserKey = key("SELECT UserKey FROM Users WHERE UserName = 'clerk'");
    QList<EditorRequest> asked;
    std::deque<bool> saves;
    recordEditors(&asked, &saves);
    struct Case {
        const char* mode;
        bool offered;
    };
    for (const Case& c : {Case{"Payment", true}, Case{"PaymentOrd", true}, Case{"PaymentVen", false},
                          Case{"PaymentVenOrd", false}}) {
        SCOPED_TRACE(c.mode);
        auto logic = std::make_unique<PaymentsOfDocument>(db(), QString::fromLatin1(c.mode), 1, QStringLiteral("1"), -1);
        ASSERT_TRUE(logic->load());
        EXPECT_EQ(logic->newOffered(), c.offered);
        if (!c.offered) {
            // Without the right, newPayment refuses before opening anything, which the empty
            // request list below confirms.
            EXPECT_FALSE(logic->newPayment());
        }
        PaymentsOfDocumentWindow w(std::move(logic));
        w.show();
        EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("cmdNew"))->isVisible(), c.offered);
    }
    EXPECT_TRUE(asked.isEmpty());
    // The administrator always may.
    windowSession().IsAdmin = true;
    // Only the admin flag changes here, with the same clerk still current, and it alone makes New
    // offered.
    EXPECT_TRUE(PaymentsOfDocument(db(), QStringLiteral("PaymentVen"), 1, QStringLiteral("1"), -1).newOffered());
}

INSTANTIATE_ON_BOTH_ENGINES(PaymentsOfDocumentTest);
