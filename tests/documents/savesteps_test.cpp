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

// The steps that follow a document's commit, each in its own transaction.
class AfterCommitTest : public CatalogueEngineTest {
protected:
    TempDataFolder data;
    FakeDocumentServices services;
};

TEST_P(AfterCommitTest, AnInvoiceFromASaleOrderTakesItsPaymentsOnYes)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) VALUES ('C1', 'Buyer')")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO SOrder (InvNomer) VALUES ('12')")));
    const int order = db().scalar(QStringLiteral("SELECT InvKey FROM SOrder")).toInt();
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount) "
                                         "VALUES ('P7', 'Order', ?, '12', 40), ('P8', 'Order', ?, '12', 60), "
                                         "('P9', 'Invoice', ?, 'X', 5)"),
                          {order, order, order}))
        << errorText();
    EditorConfig config = TestConfigs::sale(QStringLiteral("Invoice"));
    config.afterCommit << PaymentMove::step(PaymentTransfer::Target::InvoiceFromOrder);

    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
        DocumentEditor e(config, db(), windowSession(), services, appState().iniPath());
        ASSERT_TRUE(e.load({config.kind}));
        e.party()->setNumberText(QStringLiteral("C1"));
        e.party()->typed();
        e.binder().setText(1, answer == MsgResult::Yes ? QStringLiteral("1005") : QStringLiteral("1004"));
        e.binder().setColumn(QStringLiteral("OrdKey"), order);
        e.binder().setColumn(QStringLiteral("OrdNomer"), QStringLiteral("12"));
        e.binder().setColumn(QStringLiteral("Date"), QDate(2026, 3, 1));
        e.binder().setColumn(QStringLiteral("BalanceDue"), 150);
        fakeMessages().shown.clear();
        fakeMessages().answers = {answer};
        ASSERT_EQ(e.save(), DocumentEditor::SaveResult::Saved) << errorText();

        ASSERT_EQ(fakeMessages().shown.size(), 1);
        const MessageRequest& q = fakeMessages().shown[0];
        EXPECT_EQ(q.text, QStringLiteral("You have Payment # P7;P8; to Order number 12\r Want to transfer it on Invoice number")
                              + e.number() + QStringLiteral(" ?"));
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
                EXPECT_TRUE(rows->value(4).toString().startsWith(QLatin1String("2026-03-01")));
            } else {
                EXPECT_EQ(rows->value(0).toString(), QStringLiteral("Order"));
                EXPECT_EQ(rows->value(1).toInt(), order);
            }
        }
    }
}

// The program ends while the payment question after the invoice's commit
// waits: the invoice stands, the payments stay on the order (the question
// answered nothing), no step after it runs, and the ending's line says both.
TEST_P(AfterCommitTest, AnEndingInThePaymentQuestionKeepsTheInvoiceAndSaysWhatWasNotDone)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) VALUES ('C1', 'Buyer')")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO SOrder (InvNomer) VALUES ('12')")));
    const int order = db().scalar(QStringLiteral("SELECT InvKey FROM SOrder")).toInt();
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount) "
                                         "VALUES ('P7', 'Order', ?, '12', 40)"),
                          {order}))
        << errorText();
    EditorConfig config = TestConfigs::sale(QStringLiteral("Invoice"));
    bool laterStepRan = false;
    config.afterCommit << PaymentMove::step(PaymentTransfer::Target::InvoiceFromOrder)
                       << EditorConfig::AfterCommitStep{[&](DocumentEditor&) { laterStepRan = true; },
                                                        [](DocumentEditor&) { return QStringLiteral("the later step"); }};
    DocumentEditor e(config, db(), windowSession(), services, appState().iniPath());
    ASSERT_TRUE(e.load({config.kind}));
    e.party()->setNumberText(QStringLiteral("C1"));
    e.party()->typed();
    e.binder().setText(1, QStringLiteral("1006"));
    e.binder().setColumn(QStringLiteral("OrdKey"), order);
    e.binder().setColumn(QStringLiteral("OrdNomer"), QStringLiteral("12"));
    e.state().setDirty(true);
    fakeMessages().answers = {MsgResult::Yes};
    fakeMessages().whileOpen = [&](const MessageRequest&) {
        programExit().beginEnding();
        // Closed by the ending while its question waits.
        EXPECT_TRUE(e.close());
    };
    EXPECT_EQ(e.save(), DocumentEditor::SaveResult::Saved) << errorText();

    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE InvNomer = '1006'")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Payment FROM PaymentDetail WHERE PaymentNomer = 'P7'")).toString(),
              QStringLiteral("Order"));
    EXPECT_FALSE(laterStepRan);
    EXPECT_EQ(programExit().endingLine(),
              QStringLiteral("Ended by a signal; saved: Invoice 1006 (not done: the move of order 12's payments, the later step)"));
}

TEST_P(AfterCommitTest, CostUpdateFollowsTheSetting)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Product (ProductCode, YourCost) VALUES ('A', 1), ('B', 2), ('C', 3)")));
    auto key = [&](const char* code) {
        return db().scalar(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductCode = ?"), {QString::fromLatin1(code)});
    };
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, Costs) VALUES "
                                         "('R1', ?, 5.9), ('R1', ?, 10.92), ('R2', ?, 99)"),
                          {key("A"), key("B"), key("C")}))
        << errorText();
    auto cost = [&](const char* code) {
        return db().scalar(QStringLiteral("SELECT YourCost FROM Product WHERE ProductCode = ?"), {QString::fromLatin1(code)}).toDouble();
    };
    Ini::CalcCost().write(appState().iniPath(), QStringLiteral("0"));
    EXPECT_TRUE(CostUpdate::run(db(), appState().iniPath(), QStringLiteral(" R1 ")));
    EXPECT_DOUBLE_EQ(cost("A"), 1.0);
    Ini::CalcCost().write(appState().iniPath(), QStringLiteral("1"));
    EXPECT_TRUE(CostUpdate::run(db(), appState().iniPath(), QStringLiteral(" R1 ")));
    EXPECT_DOUBLE_EQ(cost("A"), 5.9);
    EXPECT_DOUBLE_EQ(cost("B"), 10.92);
    EXPECT_DOUBLE_EQ(cost("C"), 3.0);
}

INSTANTIATE_ON_BOTH_ENGINES(AfterCommitTest);
