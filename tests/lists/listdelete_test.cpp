/*
 * Tests the Delete command of the list pages over a shop that SetUp seeds with records other rows
 * still refer to, records nothing refers to, and document numbers with an apostrophe or trailing
 * blanks. Most cases build a ListPage directly and stand on a record's row; one test goes through
 * the main window instead. A fake message answer plays the reply to the confirmation question. A
 * refusal must show exactly the question and an Ok box naming what refers to the record, and leave
 * every table's row count and the list unchanged. A deletion must show only the question, remove
 * the record and its own detail rows, and drop the row from the same model without a reload.
 */
#include "app/db/windowsession.h"
#include "app/mainwindow/ui/frmmain.h"
#include "hostedlists.h"
#include "lists/listkind.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include <QDate>
#include <QLocale>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The user's locale for the length of a test.
class LocaleForTest {
public:
    // m_before is default-constructed before this body runs, so it captures the current default
    // locale before the new one is set.
    explicit LocaleForTest(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleForTest() { QLocale::setDefault(m_before); }

private:
    QLocale m_before;
};

// The confirmation text every deletion asks first, whatever the kind.
const QString kQuestion = QStringLiteral("Are you sure you want to delete this record?");

}

// The shop with a customer whose invoices are paid by two payments, a
// product on two lines of one invoice, a vendor with only a vendor payment,
// a card of each kind that nothing refers to, and documents whose numbers
// carry an apostrophe or trailing blanks.
class ListDelete : public ListDbTest {
protected:
    void SetUp() override
    {
        ListDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Keys are looked up by number because the database assigns them.
        const QVariant cherry = key("SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-4'");
        const QVariant shop3 = key("SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-3'");
        const QVariant widget = key("SELECT ProductKey FROM Product WHERE ProductCode = 'P-1'");
        const QVariant gadget = key("SELECT ProductKey FROM Product WHERE ProductCode = 'P-2'");
        const QVariant zeta = key("SELECT VendorKey FROM Vendor WHERE VendorNomer = 'V-2'");
        const QString invoice = QStringLiteral("INSERT INTO Invoice (InvNomer, Date, Customer, Total) VALUES (?, ?, ?, ?)");
        const QString line = QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductKey, Quantity) VALUES (?, ?, 1)");
        const QString payment = QStringLiteral("INSERT INTO Payment (PaymentNomer, Date, Customer, PaidAmount) VALUES (?, ?, ?, ?)");
        const QString applied = QStringLiteral(
            "INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, Date, PaidAmount) VALUES (?, 'Invoice', ?, ?, ?, ?)");
        run("INSERT INTO Customer (CustomNomer, CompanyName) VALUES ('C-5', 'Quiet Co')");
        run("INSERT INTO Product (ProductCode, InvDescription) VALUES ('P-3', 'Spare')");
        run(invoice, {"1001", QDate(2026, 4, 1), cherry, 100});
        run(invoice, {"1002", QDate(2026, 4, 2), cherry, 20});
        run(invoice, {"1003", QDate(2026, 4, 3), shop3, 30});
        run(invoice, {"A'1", QDate(2026, 4, 4), shop3, 10});
        // The number carries two trailing blanks, while its line below is inserted under "1004"
        // without them.
        run(invoice, {"1004  ", QDate(2026, 4, 4), shop3, 10});
        run(invoice, {"1005", QDate(2026, 4, 4), shop3, 10});
        // 1001 gets two lines of the same product, so the product refusal below names # 1001
        // twice. 1002 gets two widget lines.
        for (const auto& [number, product] : {std::pair<const char*, QVariant>{"1001", gadget}, {"1001", gadget},
                                              {"1002", widget}, {"1002", widget}, {"1003", widget},
                                              {"A'1", widget}, {"1004", widget}})
            run(line, {number, product});
        const QVariant inv1001 = key("SELECT InvKey FROM Invoice WHERE InvNomer = '1001'");
        // P1 (50.5) and P2 (49.5) together pay invoice 1001's total of 100.
        run(payment, {"P1", QDate(2026, 4, 5), cherry, 50.5});
        run(payment, {"P2", QDate(2026, 4, 6), cherry, 49.5});
        run(applied, {"P1", inv1001, "1001", QDate(2026, 4, 5), 50.5});
        run(applied, {"P2", inv1001, "1001", QDate(2026, 4, 6), 49.5});
        // An application row without number, date or amount.
        run(applied, {QVariant(QMetaType(QMetaType::QString)), key("SELECT InvKey FROM Invoice WHERE InvNomer = '1005'"),
                      "1005", QVariant(QMetaType(QMetaType::QDate)), QVariant(QMetaType(QMetaType::Double))});
        run("INSERT INTO PaymentVen (PaymentNomer, Date, Customer, PaidAmount) VALUES ('VP-9', ?, ?, 5)",
            {QDate(2026, 4, 7), zeta});
    }

    void run(const QString& sql, const QVariantList& binds = {})
    {
        ASSERT_TRUE(shop().exec(sql, binds)) << sql.toStdString() << "\n" << shopErrors();
    }
    QVariant key(const QString& sql) { return shop().scalar(sql); }

    // Row counts of every table a deletion could touch.
    QStringList snapshot()
    {
        QStringList out;
        // One "Table count" line for each of the fifteen tables, compared as a whole list before
        // and after a command.
        for (const char* t : {"Customer", "Vendor", "Product", "Invoice", "InvoiceDetail", "SOrder", "OrderDetail",
                              "Payment", "PaymentDetail", "POrder", "POrderDetail", "Receiver", "ReceiverDetail",
                              "PaymentVen", "PaymentDetailVen"})
            out << QStringLiteral("%1 %2").arg(t).arg(
                shop().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt());
        return out;
    }

    // The hosted list of a kind, standing on the row of a key.
    std::unique_ptr<ListPage> listOn(const QString& regim, const QVariant& rowKey)
    {
        // The page is built with parent key -1 and fake menus, outside any main window.
        auto page = std::make_unique<ListPage>(*ListKind::find(regim), -1, std::make_unique<FakeMenus>());
        ListModel* m = page->logic().model();
        EXPECT_NE(m, nullptr);
        if (!m)
            return page;
        // A key missing from the list fails the expectation and names the kind and key.
        const int row = m->rowOfKey(rowKey.toLongLong());
        EXPECT_GE(row, 0) << regim.toStdString() << " has no row of key " << rowKey.toLongLong();
        // Column 1 of the record's row is made current, and Delete acts on that row.
        page->grid()->setCurrentIndex(m->index(row, 1));
        return page;
    }

    static void expectQuestion(const MessageRequest& r, const QString& title)
    {
        EXPECT_EQ(r.text, kQuestion);
        EXPECT_EQ(r.title, title);
        // The question is Yes/No with No as the default button.
        EXPECT_EQ(r.buttons, MsgButtons::YesNo);
        EXPECT_EQ(r.icon, MsgIcon::Question);
        EXPECT_EQ(r.defaultButton, MsgResult::No);
    }
};

// Under de_DE: the dates in the locale's own order ("05.04.26" for 5 April,
// never the month-first "04/05/26"), the amounts in the locale's figures as
// the lists'.
TEST_P(ListDelete, RefusalsNameWhatStillRefersToTheRecordAndChangeNothing)
{
    // Under the German locale, dates print day first (01.04.26) and amounts use a decimal comma
    // (50,50).
    const LocaleForTest german(QLocale(QLocale::German, QLocale::Germany));
    const QString crlf = QStringLiteral("\r\n");
    struct Case {
        const char* regim;
        const char* keySql;
        // The before SQL runs once, just ahead of its case, and is not undone. The only case with
        // one comes last, so no earlier case sees 1001 and 1002 deleted.
        const char* before;   // SQL run first, or nullptr
        QString title;
        QString text;
    };
    const QList<Case> cases = {
        {"Customer", "SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-4'", nullptr, "Delete Cherry",
         "You can not delete this Customer. You should at first delete Invoices:" + crlf
             + " Invoice # 1001 from: 01.04.26" + crlf + " Invoice # 1002 from: 02.04.26" + crlf},
        {"Product", "SELECT ProductKey FROM Product WHERE ProductCode = 'P-2'", nullptr, "Delete Gadget",
         "You can not delete this Product. This product is used in such Invoices: " + crlf + "# 1001; # 1001; "},
        {"Vendor", "SELECT VendorKey FROM Vendor WHERE VendorNomer = 'V-2'", nullptr, "Delete Zeta supplies",
         "You can not delete this Vendor. You should at first delete Vendor Payments:" + crlf
             + " Payment # VP-9 from: 07.04.26" + crlf},
        {"Vendor", "SELECT VendorKey FROM Vendor WHERE VendorNomer = 'V-1'", nullptr, "Delete Vend one",
         "You can not delete this Vendor. You should at first delete Purchase Orders:" + crlf
             + " POrder # PO-1 from: 05.01.26" + crlf},
        {"Invoice", "SELECT InvKey FROM Invoice WHERE InvNomer = '1001'", nullptr, "Delete 1001",
         "You can not delete this invoice. You should at first delete appropriate Payments:" + crlf
             + " Payment # P1 from: 05.04.26 Amount: 50,50" + crlf + " Payment # P2 from: 06.04.26 Amount: 49,50" + crlf},
        {"Invoice", "SELECT InvKey FROM Invoice WHERE InvNomer = '1005'", nullptr, "Delete 1005",
         "You can not delete this invoice. You should at first delete appropriate Payments:" + crlf
             + " Payment #   from:  Amount: 0,00" + crlf},
        {"Receiver", "SELECT ReceiverKey FROM Receiver WHERE ReceiverNomer = 'RL-1'", nullptr, "Delete RL-1",
         "You can not delete this Receiving List. You should at first delete appropriate Payments:" + crlf
             + " Payment # PV-1 from:  Amount: 150,00" + crlf},
        // Once its invoices are gone, the customer's payments are named.
        {"Customer", "SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-4'",
         "DELETE FROM Invoice WHERE InvNomer IN ('1001', '1002')", "Delete Cherry",
         "You can not delete this Customer. You should at first delete Payments:" + crlf
             + " Payment # P1 from: 05.04.26" + crlf + " Payment # P2 from: 06.04.26" + crlf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(60).toStdString());
        if (c.before)
            run(c.before);
        const QStringList before = snapshot();
        const QVariant k = key(c.keySql);
        auto page = listOn(c.regim, k);
        ListModel* m = page->logic().model();
        const int rows = m->rowCount();
        fakeMessages().shown.clear();
        // Yes is answered so the command goes on past the question to the refusal.
        fakeMessages().answers = {MsgResult::Yes};

        page->cmdDelete_Click();

        // Exactly two messages: the question, then the refusal in an Ok box.
        ASSERT_EQ(fakeMessages().shown.size(), 2) << fakeMessages().texts().join("\n").toStdString();
        expectQuestion(fakeMessages().shown[0], c.title);
        EXPECT_EQ(fakeMessages().shown[1].text, c.text);
        EXPECT_EQ(fakeMessages().shown[1].buttons, MsgButtons::Ok);
        // Nothing changed in any table, and the record's row is still in the list.
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(m->rowCount(), rows);
        EXPECT_GE(m->rowOfKey(k.toLongLong()), 0);
    }
}

TEST_P(ListDelete, YesDeletesTheRecordAndItsOwnRowsOnlyAndTheRowLeavesTheList)
{
    struct Case {
        const char* regim;
        const char* keySql;
        QString title;
        QList<std::pair<const char*, int>> counts;   // COUNT(*) queries and what they give afterwards
    };
    // The cases run one after the other on the same shop.
    const QList<Case> cases = {
        {"Invoice", "SELECT InvKey FROM Invoice WHERE InvNomer = '1002'", "Delete 1002",
         {{"SELECT COUNT(*) FROM Invoice WHERE InvNomer = '1002'", 0},
          {"SELECT COUNT(*) FROM InvoiceDetail WHERE InvNomer = '1002'", 0},
          {"SELECT COUNT(*) FROM InvoiceDetail WHERE InvNomer = '1003'", 1},
          {"SELECT COUNT(*) FROM InvoiceDetail WHERE InvNomer = '1001'", 2}}},
        {"Invoice", "SELECT InvKey FROM Invoice WHERE InvNomer = 'A''1'", "Delete A'1",
         {{"SELECT COUNT(*) FROM Invoice WHERE InvNomer = 'A''1'", 0},
          {"SELECT COUNT(*) FROM InvoiceDetail WHERE InvNomer = 'A''1'", 0},
          {"SELECT COUNT(*) FROM InvoiceDetail", 5}}},
        // Lines are matched by the number without its trailing blanks.
        {"Invoice", "SELECT InvKey FROM Invoice WHERE InvNomer = '1004  '", "Delete 1004  ",
         {{"SELECT COUNT(*) FROM Invoice WHERE InvNomer LIKE '1004%'", 0},
          {"SELECT COUNT(*) FROM InvoiceDetail WHERE InvNomer = '1004'", 0},
          {"SELECT COUNT(*) FROM InvoiceDetail", 4}}},
        // The invoice it paid owes the payment's amount again.
        {"Payment", "SELECT PaymentKey FROM Payment WHERE PaymentNomer = 'P1'", "Delete P1",
         {{"SELECT COUNT(*) FROM Payment WHERE PaymentNomer = 'P1'", 0},
          {"SELECT COUNT(*) FROM PaymentDetail WHERE PaymentNomer = 'P1'", 0},
          {"SELECT COUNT(*) FROM PaymentDetail WHERE PaymentNomer = 'P2'", 1},
          {"SELECT COUNT(*) FROM InvPay0 WHERE InvNomer = '1001' AND BalanceDue = 50.5", 1}}},
        {"PaymentVen", "SELECT PaymentKey FROM PaymentVen WHERE PaymentNomer = 'PV-1'", "Delete PV-1",
         {{"SELECT COUNT(*) FROM PaymentVen WHERE PaymentNomer = 'PV-1'", 0},
          {"SELECT COUNT(*) FROM PaymentDetailVen", 0},
          {"SELECT COUNT(*) FROM Receiver", 1}}},
        {"POrder", "SELECT POrdKey FROM POrder WHERE POrdNomer = 'PO-1'", "Delete PO-1",
         {{"SELECT COUNT(*) FROM POrder", 0}, {"SELECT COUNT(*) FROM Receiver", 1}}},
        {"Customer", "SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-5'", "Delete Quiet Co",
         {{"SELECT COUNT(*) FROM Customer WHERE CustomNomer = 'C-5'", 0}, {"SELECT COUNT(*) FROM Customer", 4}}},
        {"Product", "SELECT ProductKey FROM Product WHERE ProductCode = 'P-3'", "Delete Spare",
         {{"SELECT COUNT(*) FROM Product WHERE ProductCode = 'P-3'", 0}, {"SELECT COUNT(*) FROM Product", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const QVariant k = key(c.keySql);
        auto page = listOn(c.regim, k);
        ListModel* m = page->logic().model();
        const int rows = m->rowCount();
        // The row is marked first, so the test can check that the mark leaves with the row.
        m->toggleMark(m->rowOfKey(k.toLongLong()));
        fakeMessages().shown.clear();
        fakeMessages().answers = {MsgResult::Yes};

        page->cmdDelete_Click();

        ASSERT_EQ(fakeMessages().shown.size(), 1) << fakeMessages().texts().join("\n").toStdString();
        expectQuestion(fakeMessages().shown[0], c.title);
        for (const auto& [sql, expected] : c.counts)
            EXPECT_EQ(shop().scalar(QString::fromLatin1(sql)).toInt(), expected) << sql << "\n" << shopErrors();
        // Gone from the list without a reload, its mark with it.
        EXPECT_EQ(page->logic().model(), m);
        // The model keeps its pointer and loses exactly one row, with no reload.
        EXPECT_EQ(m->rowCount(), rows - 1);
        EXPECT_EQ(m->rowOfKey(k.toLongLong()), -1);
        EXPECT_TRUE(m->marks().isEmpty());
    }
}

TEST_P(ListDelete, NoOrAnEmptyListLeavesEverything)
{
    const QStringList before = snapshot();
    const QVariant k = key("SELECT InvKey FROM Invoice WHERE InvNomer = '1002'");
    auto page = listOn("Invoice", k);
    // Answering No shows only the question and leaves the row in the list.
    fakeMessages().answers = {MsgResult::No};
    page->cmdDelete_Click();
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    expectQuestion(fakeMessages().shown[0], "Delete 1002");
    EXPECT_GE(page->logic().model()->rowOfKey(k.toLongLong()), 0);

    fakeMessages().shown.clear();
    const qint32 quiet = key("SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-5'").toInt();
    // C-5 has no invoices, so an invoice list under that parent is empty, and Delete on it shows
    // no message at all.
    ListPage empty(*ListKind::find("Invoice"), quiet, std::make_unique<FakeMenus>());
    ASSERT_EQ(empty.logic().model()->rowCount(), 0);
    empty.cmdDelete_Click();
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join("\n").toStdString();
    EXPECT_EQ(snapshot(), before);
}

TEST_P(ListDelete, AFailingLineDeleteKeepsTheHeaderItsLinesAndTheRow)
{
    // A trigger on each engine makes every InvoiceDetail delete raise "lines are kept".
    if (isPg()) {
        run("CREATE FUNCTION keep_lines() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'lines are kept'; END $$ "
            "LANGUAGE plpgsql");
        run("CREATE TRIGGER keep_lines BEFORE DELETE ON InvoiceDetail FOR EACH ROW EXECUTE FUNCTION keep_lines()");
    } else {
        run("CREATE TRIGGER keep_lines BEFORE DELETE ON InvoiceDetail BEGIN SELECT RAISE(ABORT, 'lines are kept'); END");
    }
    const QStringList before = snapshot();
    const QVariant k = key("SELECT InvKey FROM Invoice WHERE InvNomer = '1002'");
    auto page = listOn("Invoice", k);
    fakeMessages().answers = {MsgResult::Yes};

    page->cmdDelete_Click();

    // The second message carries the database's error text.
    ASSERT_EQ(fakeMessages().shown.size(), 2);
    EXPECT_TRUE(fakeMessages().shown[1].text.contains("lines are kept")) << fakeMessages().shown[1].text.toStdString();
    // No table changed, so the invoice header is still there along with its lines.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(shop().scalar("SELECT COUNT(*) FROM Invoice WHERE InvNomer = '1002'").toInt(), 1);
    EXPECT_GE(page->logic().model()->rowOfKey(k.toLongLong()), 0);
    // The connection is usable again: the next deletion goes through.
    const QVariant spare = key("SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-5'");
    auto cards = listOn("Customer", spare);
    fakeMessages().answers = {MsgResult::Yes};
    cards->cmdDelete_Click();
    EXPECT_EQ(shop().scalar("SELECT COUNT(*) FROM Customer WHERE CustomNomer = 'C-5'").toInt(), 0) << shopErrors();
}

TEST_P(ListDelete, TheButtonF8AndTheMainWindowsDeleteMenuAllDelete)
{
    // ListDelete is not a HostedListTest, so this test installs the lists and builds the main
    // window itself.
    InstalledLists lists;
    frmMain w;
    windowSession().ConnectionString = windowSession().OpenedConnectionString = m_params;
    w.resize(1000, 600);
    w.show();
    // The window is shown and exposed so the F8 key click reaches the grid.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    struct Case {
        int tab;
        const char* keySql;
        const char* how;
    };
    const Case cases[] = {
        {6, "SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-5'", "menu"},
        {10, "SELECT ProductKey FROM Product WHERE ProductCode = 'P-3'", "F8"},
        {8, "SELECT InvKey FROM Invoice WHERE InvNomer = '1002'", "button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        w.ChangeTab(c.tab);
        auto* page = qobject_cast<ListPage*>(w.hostedPage());
        ASSERT_NE(page, nullptr);
        ListModel* m = page->logic().model();
        const qint64 k = key(c.keySql).toLongLong();
        page->grid()->setCurrentIndex(m->index(m->rowOfKey(k), 1));
        // The grid has focus, so the main window's Delete item and F8 both act on this list.
        page->grid()->setFocus();
        fakeMessages().shown.clear();
        fakeMessages().answers = {MsgResult::Yes};
        if (QLatin1String(c.how) == QLatin1String("menu"))
            ASSERT_TRUE(w.runCommand("mnuDelete"));
        else if (QLatin1String(c.how) == QLatin1String("F8"))
            QTest::keyClick(page->grid(), Qt::Key_F8);
        else
            page->button("cmdDelete")->click();
        ASSERT_EQ(fakeMessages().shown.size(), 1) << fakeMessages().texts().join("\n").toStdString();
        EXPECT_EQ(fakeMessages().shown[0].text, kQuestion);
        // The row has left the model that was read before the command.
        EXPECT_EQ(m->rowOfKey(k), -1);
    }
    // All three records are gone from the database as well as from their lists.
    EXPECT_EQ(shop().scalar("SELECT COUNT(*) FROM Customer WHERE CustomNomer = 'C-5'").toInt(), 0);
    EXPECT_EQ(shop().scalar("SELECT COUNT(*) FROM Product WHERE ProductCode = 'P-3'").toInt(), 0);
    EXPECT_EQ(shop().scalar("SELECT COUNT(*) FROM Invoice WHERE InvNomer = '1002'").toInt(), 0);
}

// Runs every ListDelete test once for each database engine.
INSTANTIATE_ON_BOTH_ENGINES(ListDelete);
