// The Export command as a clerk uses it: a tab of the real main window on the
// demo database, the preview of the demo invoice, payment or its customer's
// statement, "Export to html" and a file chosen in the save dialog.
#include "../documents/demomainwindow.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/util/displayformat.h"
#include "htmlreaders.h"
#include "lists/ui/listpage.h"
#include "lists/ui/filter.h"
#include "lists/listmodel.h"
#include "mail/documenttohtml.h"
#include "mail/htmlwriter.h"
#include "mail/paymenttohtml.h"
#include "mail/statementtohtml.h"
#include "printing/previewlogic.h"
#include "printing/ui/previewwindow.h"
#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>

// Fixture that drives the demo main window: it opens a list tab, views a document in its preview
// and exports it to a file that the fake save dialog hands back.
class ExportFromPreviewTest : public DemoEditorWindowTest {
protected:
    // Clicks "&Export to html" in a shown preview.
    static void clickExport(PreviewWindow& preview)
    {
        // The caption is checked with its & mnemonic, as the button shows it.
        auto* exportButton = preview.findChild<QAbstractButton*>(QStringLiteral("cmdExport"));
        ASSERT_NE(exportButton, nullptr);
        EXPECT_EQ(exportButton->text(), QStringLiteral("&Export to html"));
        exportButton->click();
    }
    // The list of a tab of the main window.
    ListPage* openList(const char* command)
    {
        // Runs a main-window command and returns the first list page found; a null page is a
        // non-fatal failure that the callers assert on.
        EXPECT_TRUE(main->runCommand(QLatin1String(command)));
        auto* page = main->findChild<ListPage*>();
        EXPECT_NE(page, nullptr);
        return page;
    }
    // View on the list's first row, then Export in the modal preview into
    // `target`, which the save dialog offered as `name`.
    static void viewAndExport(ListPage& page, const QString& target, const QString& name)
    {
        // The file answer is queued before the click, so the save dialog that Export opens finds
        // it waiting.
        fakeDialogs().files.push_back(QStringList{target});
        bool shown = false;
        fakeModal().handlers.push_back([&shown](QDialog& d) {
            auto* preview = qobject_cast<PreviewWindow*>(&d);
            EXPECT_NE(preview, nullptr) << d.metaObject()->className();
            if (!preview)
                return 0;
            shown = true;
            preview->show();
            clickExport(*preview);
            preview->close();
            return 0;
        });
        // The test takes the first row to be the document with the lowest key, which is the one it
        // compares against.
        page.setCurrentRow(0);
        page.cmdViewInv_Click();
        ASSERT_TRUE(shown) << fakeMessages().texts().join(" | ").toStdString();
        // Exactly one save dialog was raised, and it proposed the given name.
        ASSERT_EQ(fakeDialogs().fileRequests.size(), 1);
        EXPECT_EQ(fakeDialogs().fileRequests[0].fileName, name);
    }
};

TEST_P(ExportFromPreviewTest, TheDemoInvoiceExportedFromItsPreview)
{
    ListPage* page = openList("cmdInvoice");
    ASSERT_NE(page, nullptr);
    const qint32 key = one(QStringLiteral("SELECT MIN(InvKey) FROM Invoice")).toInt();
    const QString number = one(QStringLiteral("SELECT InvNomer FROM Invoice WHERE InvKey = ?"), {key}).toString().trimmed();
    const QString target = data.file(QStringLiteral("exported.htm"));
    // The save dialog proposes the kind followed directly by the document number, with no
    // separator.
    ASSERT_NO_FATAL_FAILURE(viewAndExport(*page, target, QStringLiteral("Invoice") + number));

    const QByteArray written = testFile::bytes(target);
    const std::optional<QString> page2 = DocumentToHtml(db(), windowSession().formats(), appState().iniPath(), QStringLiteral("Invoice")).page({key});
    ASSERT_TRUE(page2 && !page2->isEmpty());
    // Export writes the same bytes as the page built directly. Since the page itself ends at
    // </html>, the file's trailing CRLF comes from HtmlWriter::fileBytes.
    EXPECT_EQ(written, HtmlWriter::fileBytes(*page2));
    EXPECT_TRUE(written.endsWith("</html>\r\n"));

    const QStringList texts = htmlReaders::pythonTexts(target);
    // The total is formatted with the default locale and two decimals, the form the page is
    // expected to show.
    const QString total = QLocale().toString(one(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"), {key}).toDouble(), 'f', 2);
    EXPECT_TRUE(texts.contains(number)) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(total)) << total.toStdString();
    auto codes = db().query(QStringLiteral("SELECT d.ProductCode FROM InvoiceDetail d JOIN Invoice i ON i.InvNomer = d.InvNomer "
                                           "WHERE i.InvKey = ?"),
                            {key});
    ASSERT_TRUE(codes);
    // Every product code of the invoice's lines must be a parser text; the count makes sure the
    // loop checked at least one.
    int lines = 0;
    while (codes->next()) {
        ++lines;
        EXPECT_TRUE(texts.contains(codes->value(0).toString().trimmed())) << codes->value(0).toString().toStdString();
    }
    EXPECT_GT(lines, 0);
    if (GetParam() == DbEngine::Sqlite) {
        REQUIRE_TOOL("chromium");
        const QString dom = htmlReaders::chromiumDom(target, QStringLiteral("demo-invoice"));
        EXPECT_TRUE(dom.contains(number));
        EXPECT_TRUE(dom.contains(total));
    }
}

TEST_P(ExportFromPreviewTest, TheDemoPaymentExportedFromItsPreview)
{
    ListPage* page = openList("cmdPayment");
    ASSERT_NE(page, nullptr);
    const qint32 key = one(QStringLiteral("SELECT MIN(PaymentKey) FROM Payment")).toInt();
    const QString number = one(QStringLiteral("SELECT PaymentNomer FROM Payment WHERE PaymentKey = ?"), {key}).toString().trimmed();
    // The invoice named on the payment's detail, expected as the first application line.
    const QString invoice = one(QStringLiteral("SELECT d.InvNomer FROM PaymentDetail d JOIN Payment p ON p.PaymentNomer = "
                                               "d.PaymentNomer WHERE p.PaymentKey = ?"),
                                {key})
                                .toString()
                                .trimmed();
    ASSERT_FALSE(invoice.isEmpty());
    const QString target = data.file(QStringLiteral("payment.htm"));
    ASSERT_NO_FATAL_FAILURE(viewAndExport(*page, target, QStringLiteral("Payment") + number));

    const std::optional<QString> html = PaymentToHtml(db(), windowSession().formats(), appState().iniPath(), QStringLiteral("Payment")).page({key});
    ASSERT_TRUE(html && !html->isEmpty());
    EXPECT_EQ(testFile::bytes(target), HtmlWriter::fileBytes(*html));
    // The page names the invoice it pays, as its first application line.
    const QStringList texts = htmlReaders::pythonTexts(target);
    const qsizetype at = texts.indexOf(QStringLiteral("Invoice"));
    ASSERT_GE(at, 0) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts.value(at + 1), invoice) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(number));
}

TEST_P(ExportFromPreviewTest, TheDemoCustomersStatementExportedFromItsPreview)
{
    ListPage* page = openList("cmdCustomer");
    ASSERT_NE(page, nullptr);
    const qint32 invoiceKey = one(QStringLiteral("SELECT MIN(InvKey) FROM Invoice")).toInt();
    const qint32 customer = one(QStringLiteral("SELECT Customer FROM Invoice WHERE InvKey = ?"), {invoiceKey}).toInt();
    const QString invoice = one(QStringLiteral("SELECT InvNomer FROM Invoice WHERE InvKey = ?"), {invoiceKey}).toString().trimmed();
    const QDate day = one(QStringLiteral("SELECT Date FROM Invoice WHERE InvKey = ?"), {invoiceKey}).toDate();
    const QString payment = one(QStringLiteral("SELECT PaymentNomer FROM Payment WHERE Customer = ?"), {customer}).toString().trimmed();
    ASSERT_TRUE(day.isValid());
    // The period is the invoice's month: 2026-12-14, for example, gives 2026-12-01 to 2026-12-31,
    // because the end is the first day plus one month minus one day.
    const QDate from(day.year(), day.month(), 1);
    const QDate to = from.addMonths(1).addDays(-1);

    // Selects the invoice's customer by key rather than by the first row.
    page->setCurrentRow(page->logic().model()->rowOfKey(customer));
    // The period typed into the statement's date dialog.
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto* filter = qobject_cast<Filter*>(&d);
        EXPECT_NE(filter, nullptr) << d.metaObject()->className();
        if (!filter)
            return 0;
        for (const auto& [key, date] : {std::pair{FilterLogic::txtDateFrom, from}, std::pair{FilterLogic::txtDateTo, to}}) {
            QLineEdit* box = filter->box(key);
            box->selectAll();
            QTest::keyClicks(box, date.toString(Qt::ISODate));
        }
        filter->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
        return d.result();
    });
    const QString target = data.file(QStringLiteral("statement.htm"));
    fakeDialogs().files.push_back(QStringList{target});
    page->cmdStatement_Click();
    QPointer<PreviewWindow> preview;
    // The statement preview is found afterwards among the visible top-level widgets, rather than
    // caught by a modal handler.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PreviewWindow*>(w); p && p->isVisible())
            preview = p;
    ASSERT_TRUE(preview) << fakeMessages().texts().join(" | ").toStdString();
    clickExport(*preview);
    preview->close();
    // The closed preview is deleted, so it cannot be found by a later test's search.
    delete preview.data();
    ASSERT_EQ(fakeDialogs().fileRequests.size(), 1);
    // For a statement the save dialog proposes just the kind, with no number.
    EXPECT_EQ(fakeDialogs().fileRequests[0].fileName, QStringLiteral("Customer"));

    const std::optional<QString> html = StatementToHtml(db(), windowSession().formats(), appState().iniPath(), QStringLiteral("Customer")).page({customer}, from, to);
    ASSERT_TRUE(html && !html->isEmpty());
    EXPECT_EQ(testFile::bytes(target), HtmlWriter::fileBytes(*html));
    // The invoice's row and the payment's row, each dated and numbered.
    const QString shortDay = DisplayFormat::localeDay(day);
    const QString total = QLocale().toString(one(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"), {invoiceKey}).toDouble(), 'f', 2);
    const QStringList texts = htmlReaders::pythonTexts(target);
    // The invoice's total is expected on the payment's row as well.
    const QStringList rows = {QStringLiteral("Invoice #"), shortDay, invoice, total, QStringLiteral("Payment #"), shortDay,
                              payment, total};
    qsizetype at = 0;
    for (const QString& t : rows) {
        // Each search starts at the previous hit, not after it, so the order of the rows is
        // proven.
        at = texts.indexOf(t, at);
        ASSERT_GE(at, 0) << t.toStdString() << " in " << texts.join(" | ").toStdString();
    }
    if (GetParam() == DbEngine::Sqlite) {
        REQUIRE_TOOL("chromium");
        const QString dom = htmlReaders::chromiumDom(target, QStringLiteral("demo-statement"));
        for (const QString& t : rows)
            EXPECT_TRUE(dom.contains(t)) << t.toStdString();
    }
}

// Runs every test of the fixture once per database engine.
INSTANTIATE_ON_BOTH_ENGINES(ExportFromPreviewTest);
