// What an invoice still owes once a payment is saved or deleted elsewhere:
// the printed pages (fixed layout from the list, template from the
// editor's Print), the HTML page and the stored header all show its Total
// less what stands paid. On the server, a list Delete and a payment save
// that meet on one invoice: exactly one of them is kept, and the other
// says why.
#include "app/db/windowsession.h"
#include "app/core/appstate.h"
#include "app/settings/settingskeys.h"
#include "demoshopwindow.h"
#include "documents/payments/paymenteditor.h"
#include "fakedocumentservices.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include "mail/documenttohtml.h"
#include "pdforacle.h"
#include "printing/ui/previewwindow.h"
#include "printing/printdocument.h"
#include "printtesttools.h"
#include "templatepieces.h"
#include "templates/templatedocument.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

namespace {

constexpr int InvoiceTab = 8, PaymentTab = 9;

// The word printed at the right of a caption's last word, on its line.
QString beside(const pdfOracle::Document& doc, int page, const QString& captionWord)
{
    const QList<pdfOracle::Word> words = doc.wordsOn(page);
    const auto middle = [](const pdfOracle::Word& w) { return (w.yMin + w.yMax) / 2; };
    const pdfOracle::Word* caption = nullptr;
    for (const pdfOracle::Word& w : words)
        if (w.text == captionWord && !caption)
            caption = &w;
    if (!caption)
        return QStringLiteral("<no %1>").arg(captionWord);
    const pdfOracle::Word* next = nullptr;
    for (const pdfOracle::Word& w : words)
        if (std::abs(middle(w) - middle(*caption)) < 3 && w.xMin > caption->xMax && (!next || w.xMin < next->xMin))
            next = &w;
    return next ? next->text : QString();
}

// The first text after a caption in an HTML page, past the tags between.
QString htmlBeside(const QString& html, const QString& caption)
{
    const QRegularExpression after(QRegularExpression::escape(caption) + QStringLiteral("(?:\\s*<[^>]*>)*\\s*([^<]*)<"));
    const QRegularExpressionMatch m = after.match(html);
    return m.hasMatch() ? m.captured(1).trimmed() : QStringLiteral("<no %1>").arg(caption);
}

using TemplatePieces::printAllPages;

}

class PaidBalanceTest : public DemoMainWindowTest {
protected:
    void SetUp() override
    {
        DemoMainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        REQUIRE_TOOL(QStringLiteral("pdftotext"));
        windowSession().AmountFormat = QStringLiteral("#,##0.00");
        windowSession().DbConnection = std::make_unique<Database>();
        ASSERT_TRUE(windowSession().DbConnection->open(m_params));
        pdf = data.file(QStringLiteral("printed.pdf"));
        printTest::usePdfPrinter(pdf);
        // The invoice as its own save stored it, nothing paid: one line of 45.44.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, Date, SubTotal, Total, BalanceDue) "
                                             "VALUES ('B-1', ?, ?, 45.44, 45.44, 45.44)"),
                              {customerKey(QStringLiteral("03")), QDate(2026, 3, 2)}))
            << errorText();
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductCode, Description, Taxable, "
                                             "Quantity, UnitPrice, Extention) VALUES ('B-1', ?, 'Ashtray', 'N', 1, "
                                             "45.44, 45.44)"),
                              {QString::fromLatin1(Ashtray)}))
            << errorText();
        invoice = sql(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = 'B-1'")).toInt();
        ASSERT_GT(invoice, 0);
    }
    void TearDown() override
    {
        deletePreviewWindows();
        DemoMainWindowTest::TearDown();
    }

    // The hosted list of a tab standing on the row of a key.
    ListPage* listOn(int tab, qint32 key)
    {
        main->ChangeTab(tab);
        auto* page = qobject_cast<ListPage*>(main->hostedPage());
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        page->logic().model()->fetchAllKeys();
        page->setCurrentRow(page->logic().model()->rowOfKey(key));
        return page;
    }

    // The fixed layout through the invoice list's "Print sel.", printed from
    // the preview it opens beside the main window.
    pdfOracle::Document printedFromTheList()
    {
        Ini::optTemplate(QStringLiteral("Invoice")).write(appState().iniPath(), QStringLiteral("False"));
        QFile::remove(pdf);
        ListPage* page = listOn(InvoiceTab, invoice);
        if (!page)
            return {};
        page->button(QStringLiteral("cmdBatchPrint"))->click();
        PreviewWindow* preview = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(w); p && p->isVisible())
                preview = p;
        EXPECT_NE(preview, nullptr);
        if (!preview)
            return {};
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->logic().layoutFinished(); }));
        printAllPages();
        preview->findChild<QAbstractButton*>(QStringLiteral("cmdPrint"))->click();
        preview->close();
        delete preview;
        return pdfOracle::read(pdf);
    }

    // The template through the editors' Print: its modal preview prints.
    pdfOracle::Document printedThroughTheTemplate()
    {
        Ini::optTemplate(QStringLiteral("Invoice")).write(appState().iniPath(), QStringLiteral("True"));
        QFile::remove(pdf);
        fakeModal().handlers.push_back([](QDialog& preview) {
            printAllPages();
            preview.findChild<QAbstractButton*>(QStringLiteral("cmdPrint"))->click();
            return 0;
        });
        Printing::printDocument(windowSession(), appState().iniPath(), QStringLiteral("Invoice"), invoice, Printing::OutputMode::Print);
        return pdfOracle::read(pdf);
    }

    QString html()
    {
        const std::optional<QString> page = DocumentToHtml(*windowSession().DbConnection, windowSession().formats(), appState().iniPath(), QStringLiteral("Invoice")).page({invoice});
        EXPECT_TRUE(page.has_value());
        return page.value_or(QString());
    }

    // Every output of the invoice against the figures that stand, and the
    // header's stored column.
    void expectEverywhere(const QString& paid, const QString& balance, const QString& stored)
    {
        EXPECT_EQ(QString::number(sql(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvKey = ?"), {invoice}).toDouble(),
                                  'f', 2),
                  stored);

        const pdfOracle::Document fixed = printedFromTheList();
        ASSERT_EQ(fixed.pages(), 1);
        EXPECT_EQ(beside(fixed, 1, QStringLiteral("Total:")), QStringLiteral("45.44")) << fixed.textOf(1).toStdString();
        EXPECT_EQ(beside(fixed, 1, QStringLiteral("Amount:")), paid);
        EXPECT_EQ(beside(fixed, 1, QStringLiteral("Due:")), balance);

        const pdfOracle::Document templated = printedThroughTheTemplate();
        ASSERT_EQ(templated.pages(), 1);
        EXPECT_EQ(beside(templated, 1, QStringLiteral("Owed")), balance) << templated.textOf(1).toStdString();

        const QString page = html();
        EXPECT_EQ(htmlBeside(page, QStringLiteral("Paid Amount:")), paid);
        EXPECT_EQ(htmlBeside(page, QStringLiteral("Balance Due:")), balance);
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
    }

    qint32 invoice = 0;
    QString pdf;
    FakeDocumentServices services;
};

// A payment saved elsewhere (here on the program's connection, as the
// payment window saves) moves the stored balance and every printout; the
// payment deleted from its list moves them back.
TEST_P(PaidBalanceTest, APartPaymentShowsOnEveryPrintoutAndInTheStoredBalance)
{
    // A template whose footer prints the balance beside a word of its own.
    TemplateDocument t = TemplatePieces::bands(QStringLiteral("Invoice"), {300, 300, 300, 600});
    t.addLabel(TemplatePieces::field(TemplateBand::Footer, 0, QStringLiteral("Owed")));
    TemplateText balance = TemplatePieces::field(TemplateBand::Footer, 0, QStringLiteral("aBalanceDue"), QStringLiteral("DecimalExt"));
    balance.left = 4500;
    t.addField(balance);
    QString error;
    ASSERT_TRUE(t.save(data.file(QStringLiteral("Invoice.dtm")), &error)) << qPrintable(error);

    {
        SCOPED_TRACE("unpaid");
        expectEverywhere(QStringLiteral("0.00"), QStringLiteral("45.44"), QStringLiteral("45.44"));
    }

    PaymentEditor payment(QStringLiteral("Payment"), *windowSession().DbConnection, windowSession(), services, appState().iniPath());
    EditorRequest r{QStringLiteral("Payment")};
    r.party = customerKey(QStringLiteral("03"));
    r.document = invoice;
    ASSERT_TRUE(payment.load(r));
    RowSet& rows = payment.editor().lines();
    ASSERT_EQ(rows.rowCount(), 1);
    rows.setValue(0, rows.fieldIndex(QStringLiteral("PaidAmount")), 20.0);
    payment.cellEdited(0, QStringLiteral("PaidAmount"));
    ASSERT_EQ(payment.save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
    const qint32 paymentKey = payment.editor().key();
    {
        SCOPED_TRACE("paid 20.00");
        expectEverywhere(QStringLiteral("20.00"), QStringLiteral("25.44"), QStringLiteral("25.44"));
    }

    ListPage* payments = listOn(PaymentTab, paymentKey);
    ASSERT_NE(payments, nullptr);
    fakeMessages().answers = {MsgResult::Yes};
    payments->cmdDelete_Click();
    ASSERT_EQ(fakeMessages().shown.size(), 1);   // the question only
    fakeMessages().shown.clear();
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM PaymentDetail WHERE InvKey = ?"), {invoice}).toInt(), 0);
    {
        SCOPED_TRACE("payment deleted");
        expectEverywhere(QStringLiteral("0.00"), QStringLiteral("45.44"), QStringLiteral("45.44"));
    }

    // A payment row written by another program leaves the stored column
    // behind; the printouts still show what stands.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount) "
                                         "VALUES ('X-1', 'Invoice', ?, 'B-1', 20)"),
                          {invoice}));
    {
        SCOPED_TRACE("paid elsewhere");
        expectEverywhere(QStringLiteral("20.00"), QStringLiteral("25.44"), QStringLiteral("45.44"));
    }
}

// What each figure of a payment's save reaches: every document the payment
// touches, the ones a row was taken from too, on both engines.
TEST_P(PaidBalanceTest, APaymentSaveWritesTheBalanceOfEveryDocumentItTouches)
{
    const qint32 order = sql(QStringLiteral("SELECT POrdKey FROM POrder WHERE POrdNomer = '1'")).toInt();
    const qint32 receiver = sql(QStringLiteral("SELECT ReceiverKey FROM Receiver WHERE ReceiverNomer = '1'")).toInt();
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO SOrder (InvNomer, Customer, Date, Total, BalanceDue) "
                                         "VALUES ('S-1', ?, ?, 80, 80)"),
                          {customerKey(QStringLiteral("03")), QDate(2026, 3, 2)}));
    const qint32 sale = sql(QStringLiteral("SELECT InvKey FROM SOrder WHERE InvNomer = 'S-1'")).toInt();
    const auto stored = [&](const char* table, const char* key, qint32 value) {
        return QString::number(
            sql(QStringLiteral("SELECT BalanceDue FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(key)),
                {value})
                .toDouble(),
            'f', 2);
    };
    struct Case {
        const char* mode;
        const char* rowKind;
        qint32 key;
        const char* table;
        const char* keyColumn;
        const char* partyColumn;
        double paid;
        const char* owed;     // after the payment
        const char* total;    // after its row is taken out again
    };
    // Amounts are applied as shown (20.005 as 20.01), and balances kept to the cent.
    const Case cases[] = {
        {"Payment", "Invoice", invoice, "Invoice", "InvKey", "Customer", 20.005, "25.43", "45.44"},
        {"PaymentOrd", "Order", sale, "SOrder", "InvKey", "Customer", 30.3, "49.70", "80.00"},
        {"PaymentVenOrd", "POrder", order, "POrder", "POrdKey", "Vendor", 1.1, "14.88", "15.98"},
        {"PaymentVen", "Receive", receiver, "Receiver", "ReceiverKey", "Vendor", 2.25, "13.73", "15.98"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PaymentEditor p(QString::fromLatin1(c.mode), *windowSession().DbConnection, windowSession(), services, appState().iniPath());
        EditorRequest r{QString::fromLatin1(c.mode)};
        r.document = c.key;
        r.party = sql(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(QLatin1String(c.partyColumn), QLatin1String(c.table), QLatin1String(c.keyColumn)),
                      {c.key})
                      .toInt();
        ASSERT_TRUE(p.load(r));
        RowSet& rows = p.editor().lines();
        ASSERT_EQ(rows.rowCount(), 1);
        ASSERT_EQ(rows.value(0, rows.fieldIndex(QStringLiteral("Payment"))).toString(), QLatin1String(c.rowKind));
        rows.setValue(0, rows.fieldIndex(QStringLiteral("PaidAmount")), c.paid);
        p.cellEdited(0, QStringLiteral("PaidAmount"));
        ASSERT_EQ(p.save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(stored(c.table, c.keyColumn, c.key), QLatin1String(c.owed));

        // The row taken out and the payment saved again: the document owes it all.
        rows.setBookmark(0);
        ASSERT_TRUE(p.deleteRow());
        ASSERT_EQ(p.save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(stored(c.table, c.keyColumn, c.key), QLatin1String(c.total));
    }
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

INSTANTIATE_ON_BOTH_ENGINES(PaidBalanceTest);

// On the server: a third connection holds the invoice's header row; a
// payment of it is saved on one connection and the invoice list's Delete
// runs on the program's; the row is let go once both wait. Whichever the
// server lets in first is kept, the other stops and says so, and no
// payment row is left pointing at a deleted invoice.
class DeleteWhilePaying : public PaidBalanceTest {
protected:
    // How many sessions of this database wait for a lock now (the server
    // keeps one view of the sessions for a whole transaction unless told).
    static int waiting(Database& d)
    {
        d.scalar(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
        return d.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                       "WHERE datname = current_database() AND wait_event_type = 'Lock'"))
            .toInt();
    }
    static bool waitFor(Database& d, int sessions)
    {
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (waiting(d) >= sessions)
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    struct Outcome {
        bool holderSawBoth = false;
        bool paymentReady = false;
        DocumentEditor::SaveResult saved = DocumentEditor::SaveResult::Failed;
    };

    // paymentFirst: the payment starts waiting before the Delete, else after it.
    Outcome meet(bool paymentFirst)
    {
        Outcome out;
        const qint32 party = customerKey(QStringLiteral("03"));
        std::atomic<int> step{0};   // 1 locked, 2 payment ready, 3 payment may save; -1 failed
        // Each step wakes whoever waits for it.
        const auto announce = [&step](int value) {
            step = value;
            step.notify_all();
        };
        // Each thread opens and closes its own connection.
        std::thread holder([&] {
            Database d;
            auto locked = d.open(m_params) && d.begin()
                ? d.query(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvKey = ? FOR UPDATE"), {invoice})
                : DbQuery();
            if (!locked || !locked->next()) {
                announce(-1);
                return;
            }
            locked.reset();
            announce(1);
            out.holderSawBoth = waitFor(d, 2);
            d.commit();
        });
        std::thread payer([&] {
            step.wait(0);
            if (step.load() < 0)
                return;
            Database d;
            if (!d.open(m_params)) {
                announce(-1);
                return;
            }
            FakeDocumentServices own;
            PaymentEditor p(QStringLiteral("Payment"), d, windowSession(), own, appState().iniPath());
            EditorRequest r{QStringLiteral("Payment")};
            r.party = party;
            r.document = invoice;
            if (!p.load(r)) {
                announce(-1);
                return;
            }
            RowSet& rows = p.editor().lines();
            rows.setValue(0, rows.fieldIndex(QStringLiteral("PaidAmount")), 20.0);
            p.cellEdited(0, QStringLiteral("PaidAmount"));
            out.paymentReady = true;
            announce(2);
            step.wait(2);
            if (!paymentFirst && !waitFor(d, 1))
                return;
            out.saved = p.save();
        });
        for (int now = step.load(); now == 0 || now == 1; now = step.load())
            step.wait(now);
        ListPage* list = step.load() == 2 ? listOn(InvoiceTab, invoice) : nullptr;
        if (step.load() == 2)
            announce(3);
        if (list) {
            if (paymentFirst) {
                EXPECT_TRUE(waitFor(db(), 1));
            }
            fakeMessages().answers = {MsgResult::Yes};
            list->cmdDelete_Click();
        }
        payer.join();
        holder.join();
        return out;
    }

    // Payment rows whose document is gone.
    int orphans()
    {
        return sql(QStringLiteral("SELECT COUNT(*) FROM PaymentDetail d WHERE d.Payment = 'Invoice' AND "
                                  "NOT EXISTS (SELECT 1 FROM Invoice i WHERE i.InvKey = d.InvKey)"))
            .toInt();
    }
};

TEST_P(DeleteWhilePaying, ThePaymentFirstIsKeptAndTheDeleteNamesIt)
{
    const Outcome o = meet(true);
    ASSERT_TRUE(o.paymentReady);
    EXPECT_TRUE(o.holderSawBoth);
    EXPECT_EQ(o.saved, DocumentEditor::SaveResult::Saved);
    EXPECT_EQ(orphans(), 0);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE InvKey = ?"), {invoice}).toInt(), 1);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM PaymentDetail WHERE InvKey = ?"), {invoice}).toInt(), 1);
    EXPECT_EQ(QString::number(sql(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvKey = ?"), {invoice}).toDouble(), 'f', 2),
              QStringLiteral("25.44"));
    // The question, then the refusal naming the payment that now stands.
    ASSERT_EQ(fakeMessages().shown.size(), 2) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
    const QString refusal = fakeMessages().shown[1].text;
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("You can not delete this invoice."))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral(" Amount: 20.00"))) << refusal.toStdString();
}

TEST_P(DeleteWhilePaying, TheDeleteFirstIsKeptAndThePaymentNamesTheInvoice)
{
    const int payments = sql(QStringLiteral("SELECT COUNT(*) FROM Payment")).toInt();
    const Outcome o = meet(false);
    ASSERT_TRUE(o.paymentReady);
    EXPECT_TRUE(o.holderSawBoth);
    EXPECT_EQ(o.saved, DocumentEditor::SaveResult::Failed);
    EXPECT_EQ(orphans(), 0);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE InvKey = ?"), {invoice}).toInt(), 0);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Payment")).toInt(), payments);
    // The question, then the payment's stop naming the invoice.
    ASSERT_EQ(fakeMessages().shown.size(), 2) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fakeMessages().shown[1].text.startsWith(QStringLiteral("Invoice B-1 was deleted by another user")))
        << fakeMessages().shown[1].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Server, DeleteWhilePaying, ::testing::Values(DbEngine::Postgres), engineName);
