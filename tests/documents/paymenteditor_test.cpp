/*
 * Tests the payment editor's logic for customer and vendor payments over the demo shop, run once
 * on each database engine. Four modes are covered: Payment and PaymentOrd on the customer side,
 * PaymentVen and PaymentVenOrd on the vendor side. The open helper loads an editor as new or
 * stored, optionally for a given party and one document. Tests then drive it the way its window
 * would, through box and cell edits, new rows, the document picker and save. Results are checked
 * in the header binder, the line rows and the tables. The fake services record picker requests and
 * outputs, and the fake messages record every text and supply queued answers.
 */
#include "app/db/rowset.h"
#include "app/core/appstate.h"
#include "app/settings/settingskeys.h"
#include "demoshop.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/linetablemodel.h"
#include "documents/editor/partychooser.h"
#include "documents/payments/paymentconfig.h"
#include "documents/payments/paymenteditor.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include <gtest/gtest.h>

namespace {

using B = PaymentConfig::Box;

double at(RowSet& rows, int row, const char* field)
{
    return rows.value(row, rows.fieldIndex(QString::fromLatin1(field))).toDouble();
}

// The string counterpart of at: a null value reads as an empty string.
QString textAt(RowSet& rows, int row, const char* field)
{
    return rows.value(row, rows.fieldIndex(QString::fromLatin1(field))).toString();
}

}

// The payment editor's logic over the demo records, on both engines.
class PaymentEditorTest : public DemoShopTest {
protected:
    // A key of zero or less opens a new payment. Party and document of -1 mean none given; a
    // document key makes that document the first line, as the one-document test shows.
    std::unique_ptr<PaymentEditor> open(const QString& mode, qint32 key = -1, qint32 party = -1, qint32 document = -1)
    {
        auto p = std::make_unique<PaymentEditor>(mode, db(), windowSession(), services, appState().iniPath());
        EditorRequest r{mode};
        r.key = key;
        r.isNew = key <= 0;
        r.party = party;
        r.document = document;
        EXPECT_TRUE(p->load(r)) << errorText();
        return p;
    }
    // An invoice of a customer with the total given, its key.
    int invoice(const QString& number, const QString& customer, double total)
    {
        // The invoice belongs to the customer with the given number. Its key is read back by
        // invoice number, so the numbers used within one test must differ.
        EXPECT_TRUE(db().exec(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, Date, Total) VALUES (?, ?, ?, ?)"),
                              {number, customerKey(customer), QDate(2026, 3, 1), total}))
            << errorText();
        return sql(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = ?"), {number}).toInt();
    }
    // Adds rows with newItem until the row exists, then sets InvKey to 100 plus the row index (101
    // for row 1) and the amount. cellEdited then reports the change so the editor recomputes its
    // totals.
    void setRow(PaymentEditor& p, int row, double amount)
    {
        RowSet& rows = p.editor().lines();
        while (rows.rowCount() <= row)
            p.newItem();
        rows.setValue(row, rows.fieldIndex(QStringLiteral("InvKey")), 100 + row);
        rows.setValue(row, rows.fieldIndex(QStringLiteral("PaidAmount")), amount);
        p.cellEdited(row, QStringLiteral("PaidAmount"));
    }

    FakeDocumentServices services;
};

TEST_P(PaymentEditorTest, Openings)
{
    // Both dates are compared in MM/dd/yy against the fake clock's today, so the test does not
    // follow the real date.
    const QString today = fakeClock().today().toString(QStringLiteral("MM/dd/yy"));
    struct Case {
        const char* mode;
        const char* number;
        const char* caption19;
        const char* partyWord;
    };
    // The demo holds customer payment "1" and no vendor payment yet.
    for (const Case& c : {Case{"Payment", "2", "Deposit:", "Customer"}, Case{"PaymentOrd", "2", "Deposit:", "Customer"},
                          Case{"PaymentVen", "1", "Credit:", "Vendor"}, Case{"PaymentVenOrd", "1", "Credit:", "Vendor"}}) {
        SCOPED_TRACE(c.mode);
        auto p = open(QString::fromLatin1(c.mode));
        DocumentEditor& e = p->editor();
        EXPECT_EQ(e.binder().text(B::NumberBox), QString::fromLatin1(c.number));
        EXPECT_EQ(e.binder().text(B::DatePaidBox), today);
        EXPECT_EQ(e.binder().text(B::DateBox), today);
        EXPECT_EQ(e.binder().text(B::TotalBox), QStringLiteral("0.00"));
        EXPECT_EQ(e.binder().text(B::PaidAmountBox), QStringLiteral("0.00"));
        // A new payment starts with exactly one line, which already carries the payment number in
        // PaymentNomer.
        EXPECT_EQ(e.lines().rowCount(), 1);
        EXPECT_EQ(textAt(e.lines(), 0, "PaymentNomer"), QString::fromLatin1(c.number));
        EXPECT_EQ(e.labels().caption(19), QString::fromLatin1(c.caption19));
        // The missing-party message names Customer or Vendor according to the mode.
        EXPECT_EQ(e.kind().missingParty(), QStringLiteral("You must enter a  %1 name").arg(QString::fromLatin1(c.partyWord)));
        EXPECT_FALSE(e.state().saveEnabled());
        EXPECT_FALSE(p->partyLocked());
        EXPECT_EQ(p->statusText(), QString());
    }

    // Without a LastNum row the number is left for the user.
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM LastNum")));
    EXPECT_EQ(open(QStringLiteral("Payment"))->editor().number(), QString());

    // The vendor side says "Credit:" whatever the settings hold for it.
    Ini::Label(QStringLiteral("PaymentVen"), 19, QString()).write(appState().iniPath(), QStringLiteral("Foo"));
    // For Payment, label 19 is read from the ini file, so "Advance:" replaces "Deposit:".
    // PaymentVen's "Foo" is ignored, and that side keeps "Credit:".
    Ini::Label(QStringLiteral("Payment"), 19, QString()).write(appState().iniPath(), QStringLiteral("Advance:"));
    EXPECT_EQ(open(QStringLiteral("PaymentVen"))->editor().labels().caption(19), QStringLiteral("Credit:"));
    EXPECT_EQ(open(QStringLiteral("Payment"))->editor().labels().caption(19), QStringLiteral("Advance:"));
}

TEST_P(PaymentEditorTest, ANewPaymentForOneDocument)
{
    // Opening with a party and a document fills the single line from the invoice: kind, number,
    // key, and its whole 120 as both balance due and amount applied. Both totals therefore read
    // 120.00, and Save is enabled before any edit.
    const int key = invoice(QStringLiteral("I-120"), QStringLiteral("03"), 120);
    auto p = open(QStringLiteral("Payment"), -1, customerKey(QStringLiteral("03")), key);
    DocumentEditor& e = p->editor();
    RowSet& rows = e.lines();
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(textAt(rows, 0, "Payment"), QStringLiteral("Invoice"));
    EXPECT_EQ(textAt(rows, 0, "InvNomer"), QStringLiteral("I-120"));
    EXPECT_EQ(rows.value(0, rows.fieldIndex(QStringLiteral("InvKey"))).toInt(), key);
    EXPECT_DOUBLE_EQ(at(rows, 0, "BalanceDue"), 120.0);
    EXPECT_DOUBLE_EQ(at(rows, 0, "PaidAmount"), 120.0);
    EXPECT_EQ(e.binder().text(B::TotalBox), QStringLiteral("120.00"));
    EXPECT_EQ(e.binder().text(B::PaidAmountBox), QStringLiteral("120.00"));
    // A line tied to a document locks the party, and the party shown is customer 03.
    EXPECT_TRUE(p->partyLocked());
    EXPECT_TRUE(e.state().saveEnabled());
    EXPECT_EQ(e.party()->number(), QStringLiteral("03"));

    // A purchase order paid from its own window: a "POrder" row from POrderPay.
    const int order = sql(QStringLiteral("SELECT POrdKey FROM POrder WHERE POrdNomer = '1'")).toInt();
    // The expected amount is whatever open balance POrderPay reports for order 1. EXPECT_NEAR with
    // 1e-9 allows for rounding in the double round trip.
    const double balance = sql(QStringLiteral("SELECT BalanceDue FROM POrderPay WHERE InvKey = ?"), {order}).toDouble();
    ASSERT_GT(balance, 0);
    // No party is passed here, yet the party is still locked by the order line.
    auto v = open(QStringLiteral("PaymentVenOrd"), -1, -1, order);
    RowSet& vrows = v->editor().lines();
    ASSERT_EQ(vrows.rowCount(), 1);
    EXPECT_EQ(textAt(vrows, 0, "Payment"), QStringLiteral("POrder"));
    EXPECT_NEAR(at(vrows, 0, "PaidAmount"), balance, 1e-9);
    EXPECT_TRUE(v->partyLocked());

    // A key the view does not hold leaves the empty row.
    auto none = open(QStringLiteral("Payment"), -1, -1, 99999);
    EXPECT_TRUE(textAt(none->editor().lines(), 0, "Payment").isEmpty());
    EXPECT_FALSE(none->editor().state().saveEnabled());

    // The demo's stored payment has a row: party locked, the status says why.
    const int stored = sql(QStringLiteral("SELECT PaymentKey FROM Payment WHERE PaymentNomer = '1'")).toInt();
    auto s = open(QStringLiteral("Payment"), stored);
    EXPECT_EQ(s->editor().lines().rowCount(), 1);
    EXPECT_TRUE(s->partyLocked());
    // The stored demo payment shows its saved payment kind as well.
    EXPECT_EQ(s->statusText(), QStringLiteral("This payment is already connected to the invoices"));
    EXPECT_EQ(s->editor().binder().text(B::KindBox), QStringLiteral("Credit card"));
}

TEST_P(PaymentEditorTest, RowsAndTotals)
{
    // TotalBox sums the applied amounts, 100 + 50 = 150. PaidAmountBox adds the deposit to that,
    // 150 + 25 = 175.
    auto p = open(QStringLiteral("Payment"));
    DocumentEditor& e = p->editor();
    setRow(*p, 0, 100);
    setRow(*p, 1, 50);
    p->boxEdited(B::DepositBox, QStringLiteral("25"));
    EXPECT_EQ(e.binder().text(B::TotalBox), QStringLiteral("150.00"));
    EXPECT_EQ(e.binder().text(B::PaidAmountBox), QStringLiteral("175.00"));

    // Deleting the row of 50.
    e.state().setDirty(false);
    e.lines().setBookmark(1);
    ASSERT_TRUE(p->deleteRow());
    EXPECT_EQ(e.binder().text(B::TotalBox), QStringLiteral("100.00"));
    EXPECT_EQ(e.binder().text(B::PaidAmountBox), QStringLiteral("125.00"));
    EXPECT_TRUE(e.state().saveEnabled());

    // A deposit that is no number: no message while typing, the totals stay;
    // leaving the box names it; the next valid one recomputes.
    p->boxEdited(B::DepositBox, QStringLiteral("abc"));
    EXPECT_TRUE(fakeMessages().texts().isEmpty());
    EXPECT_EQ(e.binder().text(B::PaidAmountBox), QStringLiteral("125.00"));
    EXPECT_TRUE(e.state().calcOn());
    // boxLeft returns true here while showing the message, and the bad text stays in the box.
    EXPECT_TRUE(p->boxLeft(B::DepositBox));
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("The Deposit must be numeric")});
    EXPECT_EQ(e.binder().text(B::DepositBox), QStringLiteral("abc"));
    // The next valid deposit recomputes: 100 + 5 = 105.
    p->boxEdited(B::DepositBox, QStringLiteral("5"));
    EXPECT_EQ(e.binder().text(B::PaidAmountBox), QStringLiteral("105.00"));

    // An applied amount that is no number is refused; the cell keeps its value.
    LineTableModel grid(e.lineModel(), e.config().lineColumns);
    EXPECT_FALSE(grid.setData(grid.index(0, PaymentConfig::AppliedColumn), QStringLiteral("abc")));
    EXPECT_DOUBLE_EQ(at(e.lines(), 0, "PaidAmount"), 100.0);
    EXPECT_FALSE(grid.flags(grid.index(0, PaymentConfig::BalanceColumn)) & Qt::ItemIsEditable);
    // The accepted 60 is then reported through cellEdited, giving 60 + 5 = 65.
    EXPECT_TRUE(grid.setData(grid.index(0, PaymentConfig::AppliedColumn), QStringLiteral("60")));
    p->cellEdited(0, QStringLiteral("PaidAmount"));
    EXPECT_EQ(e.binder().text(B::PaidAmountBox), QStringLiteral("65.00"));

    // The number box never keeps blanks at its ends.
    p->boxEdited(B::NumberBox, QStringLiteral(" P12 "));
    EXPECT_EQ(e.binder().text(B::NumberBox), QStringLiteral("P12"));
    EXPECT_EQ(e.number(), QStringLiteral("P12"));
}

TEST_P(PaymentEditorTest, DocumentsChosenThroughThePicker)
{
    // This is customer 02's key. It is checked as the party the picker sets, and as the party key
    // sent with the second request.
    const int flowers = customerKey(QStringLiteral("02"));
    const int a = invoice(QStringLiteral("A-1"), QStringLiteral("02"), 40);
    const int b = invoice(QStringLiteral("B-1"), QStringLiteral("02"), 70);
    auto p = open(QStringLiteral("Payment"));
    DocumentEditor& e = p->editor();
    RowSet& rows = e.lines();

    // No party yet: the picker offers every invoice; the choice sets the party and locks it.
    services.documents = {a};
    // services.documents holds the picker's answer. Each request is logged as a kind and a party
    // key, which is 0 while no party is set.
    ASSERT_TRUE(p->chooseDocument(false));
    EXPECT_EQ(services.documentRequests.value(0), qMakePair(QStringLiteral("Invoice"), qint32(0)));
    EXPECT_EQ(e.header().value(QStringLiteral("Customer")).toInt(), flowers);
    EXPECT_EQ(e.party()->number(), QStringLiteral("02"));
    EXPECT_EQ(e.party()->name(), QStringLiteral("Flowers Industries"));
    EXPECT_TRUE(p->partyLocked());
    EXPECT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(e.binder().text(B::TotalBox), QStringLiteral("40.00"));

    // On a filled row another choice replaces it; after New item it adds one.
    services.documents = {b};
    ASSERT_TRUE(p->chooseDocument(false));
    EXPECT_EQ(services.documentRequests.value(1), qMakePair(QStringLiteral("Invoice"), qint32(flowers)));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(textAt(rows, 0, "InvNomer"), QStringLiteral("B-1"));
    // Dirty is cleared, so the check after newItem shows that adding an empty row alone does not
    // enable Save. rowPending reports the row waiting for a document.
    e.state().setDirty(false);
    p->newItem();
    EXPECT_FALSE(e.state().saveEnabled());   // a row added is no change yet
    EXPECT_TRUE(p->rowPending());
    services.documents = {a};
    // The pending row takes A-1 after B-1, so the total becomes 70 + 40 = 110.
    ASSERT_TRUE(p->chooseDocument(false));
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(textAt(rows, 0, "InvNomer"), QStringLiteral("B-1"));
    EXPECT_EQ(textAt(rows, 1, "InvNomer"), QStringLiteral("A-1"));
    EXPECT_EQ(e.binder().text(B::TotalBox), QStringLiteral("110.00"));
    // The same document chosen again makes a row of its own.
    p->newItem();
    services.documents = {a};
    ASSERT_TRUE(p->chooseDocument(false));
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(textAt(rows, 2, "InvNomer"), QStringLiteral("A-1"));
    // The second A-1 adds another 40: 110 + 40 = 150.
    EXPECT_EQ(e.binder().text(B::TotalBox), QStringLiteral("150.00"));

    // The orders button of a vendor payment: purchase orders from POrderPay, rows of kind "POrder".
    auto order = std::make_unique<PaymentEditor>(QStringLiteral("PaymentVen"), db(), windowSession(), services, appState().iniPath());
    ASSERT_TRUE(order->load({QStringLiteral("PaymentVen")}));
    const int porder = sql(QStringLiteral("SELECT POrdKey FROM POrder WHERE POrdNomer = '1'")).toInt();
    services.documents = {porder};
    ASSERT_TRUE(order->chooseDocument(true));
    EXPECT_EQ(services.documentRequests.last().first, QStringLiteral("POrder"));
    EXPECT_EQ(textAt(order->editor().lines(), 0, "Payment"), QStringLiteral("POrder"));
    // The status names documents for the order line, while the customer editor's invoice lines
    // name invoices.
    EXPECT_EQ(order->statusText(), QStringLiteral("This payment is already connected to the documents"));
    EXPECT_EQ(p->statusText(), QStringLiteral("This payment is already connected to the invoices"));

    // A closed picker changes nothing.
    services.documents = {-1};
    EXPECT_FALSE(p->chooseDocument(true));
    // The closed picker's request is still logged: for a customer Payment, the orders button asks
    // for kind Order. It returns false, and the three rows stay.
    EXPECT_EQ(services.documentRequests.last().first, QStringLiteral("Order"));
    EXPECT_EQ(rows.rowCount(), 3);
}

TEST_P(PaymentEditorTest, SaveChecksWritesAndRelabels)
{
    // A number another payment has: the message, nothing written.
    auto dup = open(QStringLiteral("Payment"));
    // Number 1 belongs to the demo's stored payment, so the save stops. Payment and PaymentDetail
    // keep their single demo rows.
    dup->boxEdited(B::NumberBox, QStringLiteral("1"));
    dup->partyTyped(QStringLiteral("02"));
    EXPECT_EQ(dup->save(), DocumentEditor::SaveResult::Stopped);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown[0].text, QStringLiteral("Sorry, but that Payment  Number already exists.\r"
                                                           " Try to use a different Number."));
    EXPECT_EQ(fakeMessages().shown[0].title, QStringLiteral("Payment Number"));
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Payment")).toInt(), 1);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM PaymentDetail")).toInt(), 1);

    // Without a party: its message.
    fakeMessages().shown.clear();
    auto noParty = open(QStringLiteral("PaymentVen"));
    noParty->boxEdited(B::DepositBox, QStringLiteral("3"));
    EXPECT_EQ(noParty->save(), DocumentEditor::SaveResult::Stopped);
    EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("You must enter a  Vendor name")});

    // LastNum takes the number of the first save, even a lower one.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE LastNum SET PaymentNomer = '50'")));
    fakeMessages().shown.clear();
    auto p = open(QStringLiteral("Payment"));
    // LastNum 50 makes the editor propose 51, yet the typed 20 is what LastNum takes.
    EXPECT_EQ(p->editor().number(), QStringLiteral("51"));
    p->boxEdited(B::NumberBox, QStringLiteral("20"));
    p->partyTyped(QStringLiteral("02"));
    setRow(*p, 0, 15);
    // The payment kind typed in the box is what Payment stores.
    p->boxEdited(B::KindBox, QStringLiteral("Barter"));
    ASSERT_EQ(p->save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sql(QStringLiteral("SELECT PaymentNomer FROM LastNum")).toString(), QStringLiteral("20"));
    EXPECT_EQ(sql(QStringLiteral("SELECT PaymentKind FROM Payment WHERE PaymentNomer = '20'")).toString(), QStringLiteral("Barter"));
    // After the save the outcome's needSave flag is set, Save is disabled until the next change,
    // and the party is locked.
    EXPECT_TRUE(p->editor().outcome().needSave);
    EXPECT_FALSE(p->editor().state().saveEnabled());
    EXPECT_TRUE(p->partyLocked());

    // Renaming relabels the rows; a later save leaves LastNum.
    p->boxEdited(B::NumberBox, QStringLiteral("20A"));
    p->newItem();
    p->boxEdited(B::DepositBox, QStringLiteral("1"));
    ASSERT_EQ(p->save(), DocumentEditor::SaveResult::Saved);
    // Both lines, the saved one and the new empty one, now carry 20A and none still says 20. The
    // paid amount is 15 applied plus the deposit of 1, which is 16.
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM PaymentDetail WHERE PaymentNomer = '20A'")).toInt(), 2);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM PaymentDetail WHERE PaymentNomer = '20'")).toInt(), 0);
    EXPECT_EQ(sql(QStringLiteral("SELECT PaymentNomer FROM LastNum")).toString(), QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(sql(QStringLiteral("SELECT PaidAmount FROM Payment WHERE PaymentNomer = '20A'")).toDouble(), 16.0);
    // Its own number passes the uniqueness check.
    p->boxEdited(B::CommentsBox, QStringLiteral("again"));
    EXPECT_EQ(p->save(), DocumentEditor::SaveResult::Saved);

    // A new payment with only its empty row keeps it, and is locked after the reload.
    auto empty = open(QStringLiteral("Payment"));
    empty->partyTyped(QStringLiteral("04"));
    ASSERT_EQ(empty->save(), DocumentEditor::SaveResult::Saved);
    // The empty line is stored under the payment's number with a null InvKey.
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM PaymentDetail WHERE PaymentNomer = ? AND InvKey IS NULL"),
                  {empty->editor().number()})
                  .toInt(),
              1);
    EXPECT_TRUE(empty->partyLocked());
}

TEST_P(PaymentEditorTest, TheProposedNumberStepsPastTheLowerCaseTwinOfAStoredOne)
{
    struct Case {
        const char* mode;
        const char* table;
        const char* lastNum;
        const char* party;
    };
    // Customer and vendor payments keep their numbers in separate tables and separate LastNum
    // columns.
    for (const Case& c : {Case{"Payment", "Payment", "PaymentNomer", "02"}, Case{"PaymentVen", "PaymentVen", "PayVenNomer", "01"}}) {
        SCOPED_TRACE(c.mode);
        const QString table = QString::fromLatin1(c.table);
        // A bare row holding only a number is enough to occupy that number.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (PaymentNomer) VALUES ('X9A')").arg(table))) << errorText();
        // LastNum holds 'X9`', and the next character after '`' is 'a'. 'X9a' matches the stored
        // 'X9A' when case is ignored, so the proposal steps on to 'X9b'. The save then stores
        // 'X9b' and writes it back to LastNum.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE LastNum SET %1 = 'X9`'").arg(QString::fromLatin1(c.lastNum))));
        fakeMessages().shown.clear();
        auto p = open(QString::fromLatin1(c.mode));
        EXPECT_EQ(p->editor().number(), QStringLiteral("X9b"));
        p->partyTyped(QString::fromLatin1(c.party));
        p->boxEdited(B::DepositBox, QStringLiteral("3"));
        ASSERT_EQ(p->save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PaymentNomer = 'X9b'").arg(table)).toInt(), 1);
        EXPECT_EQ(sql(QStringLiteral("SELECT %1 FROM LastNum").arg(QString::fromLatin1(c.lastNum))).toString(),
                  QStringLiteral("X9b"));
    }
}

TEST_P(PaymentEditorTest, OutputsByTableKind)
{
    struct Case {
        const char* mode;
        const char* kind;
    };
    for (const Case& c : {Case{"Payment", "Payment"}, Case{"PaymentOrd", "Payment"}, Case{"PaymentVen", "PaymentVen"},
                          Case{"PaymentVenOrd", "PaymentVen"}}) {
        SCOPED_TRACE(c.mode);
        services.outputs.clear();
        auto p = open(QString::fromLatin1(c.mode));
        // No party: Print and Preview do nothing.
        EXPECT_FALSE(p->print());
        EXPECT_FALSE(p->preview());
        EXPECT_TRUE(services.outputs.isEmpty());
        // Setting the Customer column to 3 gives a party in every mode, vendor modes included, so
        // Print and Preview go ahead.
        p->editor().binder().setColumn(QStringLiteral("Customer"), 3);
        EXPECT_TRUE(p->print());
        EXPECT_TRUE(p->preview());
        p->email();
        p->editTemplate();
        p->options();
        ASSERT_EQ(services.outputs.size(), 5);
        using O = DocumentServices::Output;
        const O order[] = {O::Print, O::Preview, O::Email, O::Template, O::Options};
        // Five calls yield five outputs, recorded in call order.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(services.outputs[i].what, order[i]);
            // The options dialog takes the mode word, the outputs the table kind.
            EXPECT_EQ(services.outputs[i].kind, QString::fromLatin1(i == 4 ? c.mode : c.kind));
        }
    }
}

INSTANTIATE_ON_BOTH_ENGINES(PaymentEditorTest);

// Two users on two connections: what one saves, the other's save re-reads.
TEST_P(PaymentEditorTest, TwoUsersPayingOneInvoiceOrOneDeletedMeanwhile)
{
    const int key = invoice(QStringLiteral("I-30"), QStringLiteral("03"), 30);
    const qint32 party = customerKey(QStringLiteral("03"));
    // A second Database opened with the same parameters acts as the other user. The theirs editor
    // works through it, while mine uses the fixture's connection.
    Database other;
    ASSERT_TRUE(other.open(m_params));
    auto mine = open(QStringLiteral("Payment"), -1, party, key);
    PaymentEditor theirs(QStringLiteral("Payment"), other, windowSession(), services, appState().iniPath());
    EditorRequest r{QStringLiteral("Payment")};
    r.party = party;
    r.document = key;
    ASSERT_TRUE(theirs.load(r));
    // Before either saves, both editors propose paying the whole 30.
    EXPECT_DOUBLE_EQ(at(theirs.editor().lines(), 0, "PaidAmount"), 30.0);

    // After mine saves, the invoice has one detail row.
    ASSERT_EQ(mine->save(), DocumentEditor::SaveResult::Saved);
    const QString paidOnly = QStringLiteral("SELECT COUNT(*) FROM PaymentDetail WHERE InvKey = ?");
    EXPECT_EQ(sql(paidOnly, {key}).toInt(), 1);

    // The second user is asked, with the figure that stands now; No writes nothing.
    theirs.editor().binder().setText(B::NumberBox, QStringLiteral("P-2"));
    // The number is changed first so the duplicate check does not stop the save. The queued No
    // answers the question, which quotes the 0.00 open now against the 30.00 applied. Afterwards
    // the detail count and the InvPay balance are unchanged.
    fakeMessages().answers = {MsgResult::No};
    EXPECT_EQ(theirs.save(), DocumentEditor::SaveResult::Stopped);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown[0].text,
              QStringLiteral("Invoice I-30 has 0.00 open now, and this payment applies 30.00 to it. Save anyway?"));
    EXPECT_EQ(sql(paidOnly, {key}).toInt(), 1);
    EXPECT_DOUBLE_EQ(sql(QStringLiteral("SELECT BalanceDue FROM InvPay WHERE InvKey = ?"), {key}).toDouble(), 0.0);
    // Yes: the user meant it.
    fakeMessages().shown.clear();
    fakeMessages().answers = {MsgResult::Yes};
    // Yes saves a second detail row against the same invoice.
    EXPECT_EQ(theirs.save(), DocumentEditor::SaveResult::Saved);
    EXPECT_EQ(sql(paidOnly, {key}).toInt(), 2);

    fakeMessages().shown.clear();

    // A document deleted after the window opened stops the save, naming it.
    const int gone = invoice(QStringLiteral("I-GONE"), QStringLiteral("03"), 12);
    auto late = open(QStringLiteral("Payment"), -1, party, gone);
    // The delete runs on the other connection after late has loaded. The save stops with a message
    // naming I-GONE and writes no Payment or detail row.
    ASSERT_TRUE(other.exec(QStringLiteral("DELETE FROM Invoice WHERE InvKey = ?"), {gone}));
    const int payments = sql(QStringLiteral("SELECT COUNT(*) FROM Payment")).toInt();
    EXPECT_EQ(late->save(), DocumentEditor::SaveResult::Stopped);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_TRUE(fakeMessages().shown[0].text.startsWith(QStringLiteral("Invoice I-GONE was deleted by another user")));
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Payment")).toInt(), payments);
    EXPECT_EQ(sql(paidOnly, {gone}).toInt(), 0);
}
