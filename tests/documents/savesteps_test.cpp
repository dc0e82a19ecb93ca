/*
 * Tests the save steps added to an EditorConfig by driving a bare DocumentEditor built from the
 * sale test config. PaymentMove's step asks, before the save's transaction, whether an order's
 * payments should move to the new invoice, and on Yes the move is written inside that transaction.
 * An ending that arrives while that question waits stops the whole save and skips every later
 * step. CostUpdate is tested on its own: its setting decides whether it is wanted, and a run
 * copies a receiving's costs onto its products.
 */
#include "../app/enginefixture.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/settings/settingskeys.h"
#include "documents/editor/costupdate.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/partychooser.h"
#include "documents/editor/paymentmove.h"
#include "editorconfigs.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include <gtest/gtest.h>

// The steps an editor adds to a document's save, asked before its
// transaction and stored in it.
class SaveStepsTest : public CatalogueEngineTest {
protected:
    TempDataFolder data;
    // Plain fake services; nothing in these tests writes settings through an output.
    FakeDocumentServices services;
};

TEST_P(SaveStepsTest, AnInvoiceFromASaleOrderTakesItsPaymentsOnYes)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) VALUES ('C1', 'Buyer')")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO SOrder (InvNomer) VALUES ('12')")));
    const int order = db().scalar(QStringLiteral("SELECT InvKey FROM SOrder")).toInt();
    // P9 is an Invoice payment on the order's key and is left out of the question, so only
    // payments of kind Order on the order are offered for the move.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount) "
                                         "VALUES ('P7', 'Order', ?, '12', 40), ('P8', 'Order', ?, '12', 60), "
                                         "('P9', 'Invoice', ?, 'X', 5)"),
                          {order, order, order}))
        << errorText();
    EditorConfig config = TestConfigs::sale(QStringLiteral("Invoice"));
    // Adds the order-to-invoice payment move to the sale config's save steps.
    config.steps << PaymentMove::step(PaymentTransfer::Target::InvoiceFromOrder);

    // No runs first and leaves P7 and P8 on the order, so the Yes pass still finds them to move.
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
        DocumentEditor e(config, db(), windowSession(), services, appState().iniPath());
        ASSERT_TRUE(e.load({config.kind}));
        e.party()->setNumberText(QStringLiteral("C1"));
        // typed() makes the party look up the number just set, as leaving the box would.
        e.party()->typed();
        // Each pass saves a different invoice number in the same database, so the Yes pass is not
        // stopped as a duplicate of the No pass.
        e.binder().setText(1, answer == MsgResult::Yes ? QStringLiteral("1005") : QStringLiteral("1004"));
        // The order link is set straight into the header columns that an order import fills.
        e.binder().setColumn(QStringLiteral("OrdKey"), order);
        e.binder().setColumn(QStringLiteral("OrdNomer"), QStringLiteral("12"));
        e.binder().setColumn(QStringLiteral("Date"), QDate(2026, 3, 1));
        // The balance the move starts from: 150 for P7, then 150 - 40 = 110 for P8.
        e.binder().setColumn(QStringLiteral("BalanceDue"), 150);
        fakeMessages().shown.clear();
        fakeMessages().answers = {answer};
        ASSERT_EQ(e.save(), DocumentEditor::SaveResult::Saved) << errorText();

        ASSERT_EQ(fakeMessages().shown.size(), 1);
        const MessageRequest& q = fakeMessages().shown[0];
        EXPECT_EQ(q.text, QStringLiteral("You have Payment # P7;P8; to Order number 12\r Want to transfer it on Invoice number")
                              + e.number() + QStringLiteral(" ?"));
        // The question defaults to No.
        EXPECT_EQ(q.title, QStringLiteral("Edit Payment  "));
        EXPECT_EQ(q.defaultButton, MsgResult::No);

        auto rows = db().query(QStringLiteral("SELECT Payment, InvKey, InvNomer, BalanceDue, Date FROM PaymentDetail "
                                              "WHERE PaymentNomer IN ('P7', 'P8') ORDER BY PayDetKey"));
        ASSERT_TRUE(rows);
        const double balances[] = {150, 110};
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(rows->next());
            if (answer == MsgResult::Yes) {
                EXPECT_EQ(rows->value(0).toString(), QStringLiteral("Invoice"));
                EXPECT_EQ(rows->value(1).toInt(), e.key());
                EXPECT_EQ(rows->value(2).toString(), QStringLiteral("1005"));
                EXPECT_DOUBLE_EQ(rows->value(3).toDouble(), balances[i]);
                // Moved payments take the invoice's date.
                EXPECT_TRUE(rows->value(4).toString().startsWith(QLatin1String("2026-03-01")));
            } else {
                EXPECT_EQ(rows->value(0).toString(), QStringLiteral("Order"));
                EXPECT_EQ(rows->value(1).toInt(), order);
            }
        }
    }
}

// The program ends while the payment question waits: the question answered
// nothing, so the save stops before anything is written (the invoice and
// its payments go together), no later step asks, and the ending's line
// says the invoice was not saved.
TEST_P(SaveStepsTest, AnEndingInThePaymentQuestionStoresNothingAndSaysSo)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) VALUES ('C1', 'Buyer')")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO SOrder (InvNomer) VALUES ('12')")));
    const int order = db().scalar(QStringLiteral("SELECT InvKey FROM SOrder")).toInt();
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount) "
                                         "VALUES ('P7', 'Order', ?, '12', 40)"),
                          {order}))
        << errorText();
    EditorConfig config = TestConfigs::sale(QStringLiteral("Invoice"));
    bool laterStepAsked = false;
    config.steps << PaymentMove::step(PaymentTransfer::Target::InvoiceFromOrder)
                 << EditorConfig::SaveStep{[&](DocumentEditor&) {
                        laterStepAsked = true;
                        return std::optional<EditorConfig::SaveStep::Write>(EditorConfig::SaveStep::Write());
                    }};
    DocumentEditor e(config, db(), windowSession(), services, appState().iniPath());
    ASSERT_TRUE(e.load({config.kind}));
    e.party()->setNumberText(QStringLiteral("C1"));
    e.party()->typed();
    e.binder().setText(1, QStringLiteral("1006"));
    e.binder().setColumn(QStringLiteral("OrdKey"), order);
    e.binder().setColumn(QStringLiteral("OrdNomer"), QStringLiteral("12"));
    // Marks the editor as holding unsaved changes, which the ending line then reports as not
    // saved.
    e.state().setDirty(true);
    fakeMessages().answers = {MsgResult::Yes};
    // Runs while the question is open: it begins the program's ending and closes the editor from
    // inside the question.
    fakeMessages().whileOpen = [&](const MessageRequest&) {
        programExit().beginEnding();
        // Closed by the ending while its question waits.
        EXPECT_TRUE(e.close());
    };
    EXPECT_EQ(e.save(), DocumentEditor::SaveResult::Stopped) << errorText();

    // Neither the invoice nor the payment move reached the database.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE InvNomer = '1006'")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Payment FROM PaymentDetail WHERE PaymentNomer = 'P7'")).toString(),
              QStringLiteral("Order"));
    EXPECT_FALSE(laterStepAsked);
    EXPECT_EQ(programExit().endingLine(), QStringLiteral("Ended by a signal; not saved: a new Invoice 1006"));
}

TEST_P(SaveStepsTest, CostUpdateFollowsTheSetting)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Product (ProductCode, YourCost) VALUES ('A', 1), ('B', 2), ('C', 3)")));
    auto key = [&](const char* code) {
        return db().scalar(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductCode = ?"), {QString::fromLatin1(code)});
    };
    // R1 holds costs for A and B, while C's only cost row is in R2.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, Costs) VALUES "
                                         "('R1', ?, 5.9), ('R1', ?, 10.92), ('R2', ?, 99)"),
                          {key("A"), key("B"), key("C")}))
        << errorText();
    auto cost = [&](const char* code) {
        return db().scalar(QStringLiteral("SELECT YourCost FROM Product WHERE ProductCode = ?"), {QString::fromLatin1(code)}).toDouble();
    };
    Ini::CalcCost().write(appState().iniPath(), QStringLiteral("0"));
    // CalcCost "0" turns the update off and "1" turns it on.
    EXPECT_FALSE(CostUpdate::wanted(appState().iniPath()));
    Ini::CalcCost().write(appState().iniPath(), QStringLiteral("1"));
    EXPECT_TRUE(CostUpdate::wanted(appState().iniPath()));
    // Runs by receiving number with the spaces around R1 ignored; C keeps its cost of 3 because R2
    // is not run.
    EXPECT_TRUE(CostUpdate::run(db(), QStringLiteral(" R1 ")));
    EXPECT_DOUBLE_EQ(cost("A"), 5.9);
    EXPECT_DOUBLE_EQ(cost("B"), 10.92);
    EXPECT_DOUBLE_EQ(cost("C"), 3.0);
}

INSTANTIATE_ON_BOTH_ENGINES(SaveStepsTest);
