/*
 * Tests the calls that print or preview stored documents (Printing::printDocument, printDocuments,
 * printStatements and previewLabelSheet) against a demo SQLite database that each test creates in
 * its own temporary folder. SetUp opens that database on the window session and points the current
 * printer at a Letter-sized PDF file in the same folder, so a print becomes a file that pdfOracle
 * reads back. Modal previews do not block: expectModal queues a handler on the fake modal runner
 * that records what the window showed and then rejects it. Non-modal previews are found afterwards
 * among the visible top-level widgets by besideMain. StubProducerScope objects register a producer
 * per kind and record the keys they lay out, so routing can be checked without the real layouts.
 */
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "app/db/demodatabase.h"
#include "app/services/ui/currentprinter.h"
#include "app/settings/inifile.h"
#include "fakes.h"
#include "layouttestsupport.h"
#include "pdforacle.h"
#include "previewtestsupport.h"
#include "printing/layouts/documentlayout.h"
#include "printing/printdocument.h"
#include "printing/ui/previewwindow.h"
#include "testenv.h"
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// What a preview showed when it was run modally.
struct Shown {
    QString window;
    QString kind;
    QString pageBox;
    QList<qint32> keys;
};

class PrintDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The demo database must be newly created here; a leftover file would fail this assertion
        // and stop the test.
        ASSERT_EQ(DemoDatabase::createIfMissing(data.path()), DemoDatabase::Result::Created);
        // Each test gets its own connection on the window session; TearDown resets it, so the next
        // test starts without one.
        windowSession().DbConnection = std::make_unique<Database>();
        DbParams p;
        p.engine = DbEngine::Sqlite;
        p.file = data.file(DemoDatabase::fileName());
        ASSERT_TRUE(windowSession().DbConnection->open(p));
        QPrinter& printer = currentPrinter();
        // Printing to a PDF file in the test folder turns a print into a file the tests can check
        // for or read back, and Letter fixes the page size that the coordinate checks assume.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(data.file(QStringLiteral("printed.pdf")));
        printer.setPageSize(QPageSize(QPageSize::Letter));
    }
    void TearDown() override
    {
        // Previews opened beside the main window outlive the call that opened them, so they are
        // closed first, before the database connection is dropped.
        closePreviewWindows();
        windowSession().DbConnection.reset();
    }

    // Callers assert that the key is above 0 before using it, since an empty table gives no usable
    // key.
    qint32 firstKey(const QString& sql) { return windowSession().DbConnection->scalar(sql).toInt(); }

    // The editor's Print of a stored record, every page, read back from the PDF.
    pdfOracle::Document printAll(const QString& kind, qint32 key)
    {
        CommonDialogs::PrintChoice all;
        // Queues the answer the faked print dialog gives, then prints and reads the PDF that
        // SetUp's printer writes.
        all.flags = 4;
        fakes.dialogs->printers.push_back(all);
        Printing::printDocument(windowSession(), appState().iniPath(), kind, key, Printing::OutputMode::Print);
        return pdfOracle::read(data.file(QStringLiteral("printed.pdf")));
    }

    // Records the next modal preview and closes it.
    void expectModal()
    {
        // One handler is added per expected modal run; it casts the dialog to a preview and stores
        // its window name, kind word, page box text and the batch keys of its engine, or an empty
        // list when there is no engine.
        fakes.modal->handlers.push_back([this](QDialog& d) {
            auto* w = qobject_cast<PreviewWindow*>(&d);
            EXPECT_NE(w, nullptr);
            if (w)
                shown.append({w->objectName(), w->logic().kindWord(), w->pageBox()->text(),
                              w->logic().engine() ? w->logic().engine()->batch().keys : QList<qint32>{}});
            // Rejecting closes the preview as if the user dismissed it, so the print call returns
            // to the test.
            return int(QDialog::Rejected);
        });
    }

    static QList<PreviewWindow*> besideMain()
    {
        // Visible top-level previews are the ones opened non-modally, beside the main window.
        QList<PreviewWindow*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(w); p && p->isVisible())
                out.append(p);
        return out;
    }

    Fakes fakes;
    TempDataFolder data;
    QList<Shown> shown;
};
}

// Editors: each stored document opens its fixed-layout preview modally,
// payments in the payment editor's own modes too; the template preview
// when the kind asks for templates and a renderer is there.
TEST_F(PrintDocumentTest, EditorsOpenTheRightPreviewModally)
{
    // One stub per kind routed to a fixed layout; PaymentOrd goes through the Payment stub, so its
    // preview reports the kind word Payment.
    StubProducerScope payments(PreviewMode::Fixed, QStringLiteral("Payment"));
    StubProducerScope invoices(PreviewMode::Fixed, QStringLiteral("Invoice"));
    StubProducerScope orders(PreviewMode::Fixed, QStringLiteral("POrder"));
    const qint32 invoice = firstKey(QStringLiteral("select min(InvKey) from Invoice"));
    const qint32 payment = firstKey(QStringLiteral("select min(PaymentKey) from Payment"));
    const qint32 order = firstKey(QStringLiteral("select min(POrdKey) from POrder"));
    ASSERT_GT(invoice, 0);
    ASSERT_GT(payment, 0);
    struct Case {
        QString kind;
        qint32 key;
        QString window;
        QString shownKind;
        StubProducerScope* stub;
    };
    const QList<Case> cases = {
        {QStringLiteral("Invoice"), invoice, QStringLiteral("frmPreview"), QStringLiteral("Invoice"), &invoices},
        {QStringLiteral("POrder"), order, QStringLiteral("frmPreview"), QStringLiteral("POrder"), &orders},
        {QStringLiteral("PaymentOrd"), payment, QStringLiteral("frmPreview"), QStringLiteral("Payment"), &payments},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        shown.clear();
        // Cleared for each case, so the check below sees only the key that this call laid out.
        c.stub->plan().laidOut.clear();
        expectModal();
        Printing::printDocument(windowSession(), appState().iniPath(), c.kind, c.key, Printing::OutputMode::Preview);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].window, c.window);
        EXPECT_EQ(shown[0].kind, c.shownKind);
        EXPECT_EQ(shown[0].pageBox, QStringLiteral("1 / 1"));
        EXPECT_EQ(c.stub->plan().laidOut, QList<qint32>{c.key});
    }
    EXPECT_TRUE(besideMain().isEmpty());
    EXPECT_TRUE(fakes.messages->shown.isEmpty());

    // Templates asked for but no renderer installed: the fixed layout.
    WriteINI(appState().iniPath(), QStringLiteral("Invoice"), QStringLiteral("optTemplate"), QStringLiteral("True"));
    shown.clear();
    expectModal();
    Printing::printDocument(windowSession(), appState().iniPath(), QStringLiteral("Invoice"), invoice, Printing::OutputMode::Preview);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].window, QStringLiteral("frmPreview"));
}

// The editor's Print on the demonstration database: the fixed payment layout
// prints the demo payment on one page, applying its amount to invoice 1.
TEST_F(PrintDocumentTest, TheDemoPaymentPrintsOnePageInItsFixedLayout)
{
    // Skips the test when the PDF text tool is not installed, because pdfOracle needs it to read
    // the printed file.
    REQUIRE_TOOL("pdftotext");
    PaymentLayoutScope layout;
    const qint32 payment = firstKey(QStringLiteral("select min(PaymentKey) from Payment"));
    ASSERT_GT(payment, 0);
    const pdfOracle::Document d = printAll(QStringLiteral("Payment"), payment);
    ASSERT_EQ(d.pages(), 1);
    // The first row, 50 twips under the head band: kind, number and applied amount.
    const pdfOracle::Word* kind = d.find(1, QStringLiteral("Invoice"));
    ASSERT_TRUE(kind);
    // Expected positions divide twips by 20 to get points: the left edge of 700 twips is 35 pt,
    // and the row top of 700 + 4090 + 50 = 4840 twips is 242 pt, each to within half a point.
    EXPECT_NEAR(kind->xMin, 700 / 20.0, 0.5);
    EXPECT_NEAR(kind->yMin, (700 + 4090 + 50) / 20.0, 0.5);
    QList<pdfOracle::Word> row;
    // Words whose tops match the kind word within half a point form its row; sorting by left edge
    // puts the kind first, the number second and the amount last.
    for (const pdfOracle::Word& w : d.wordsOn(1))
        if (std::abs(w.yMin - kind->yMin) < 0.5)
            row << w;
    std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
    ASSERT_GE(row.size(), 4);
    EXPECT_EQ(row[1].text, "1");
    // Right edges: the number ends at 700 + 2200 = 2900 twips (145 pt) and the amount at 700 +
    // 6780 = 7480 twips (374 pt).
    EXPECT_NEAR(row[1].xMax, (700 + 2200) / 20.0, 0.5);
    EXPECT_EQ(row.last().text, "6.48");
    EXPECT_NEAR(row.last().xMax, (700 + 6780) / 20.0, 0.5);
    EXPECT_TRUE(fakes.messages->shown.isEmpty());
}

// With templates switched on and a template producer registered, Print and Preview both open the
// template preview frmPreviewNew modally, and Print never reaches the print dialog.
TEST_F(PrintDocumentTest, TemplatesShowTheTemplatePreviewForPrintAndPreview)
{
    StubProducerScope templates(PreviewMode::Template, QStringLiteral("Invoice"));
    // An empty template file named after the kind is created in the data folder, beside the
    // setting that asks for templates.
    QFile(data.file(QStringLiteral("Invoice.dtm"))).open(QIODevice::WriteOnly);
    WriteINI(appState().iniPath(), QStringLiteral("Invoice"), QStringLiteral("optTemplate"), QStringLiteral("True"));
    const qint32 invoice = firstKey(QStringLiteral("select min(InvKey) from Invoice"));
    for (auto mode : {Printing::OutputMode::Print, Printing::OutputMode::Preview}) {
        expectModal();
        Printing::printDocument(windowSession(), appState().iniPath(), QStringLiteral("Invoice"), invoice, mode);
    }
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].window, QStringLiteral("frmPreviewNew"));
    EXPECT_EQ(shown[1].window, QStringLiteral("frmPreviewNew"));
    EXPECT_TRUE(fakes.dialogs->printRequests.isEmpty());
}

// Print from an editor in the fixed layout: the print dialog and no window,
// whether the user prints or cancels.
TEST_F(PrintDocumentTest, PrintWithoutShowingNeverShowsAWindow)
{
    StubProducerScope invoices(PreviewMode::Fixed, QStringLiteral("Invoice"));
    const qint32 invoice = firstKey(QStringLiteral("select min(InvKey) from Invoice"));
    const QString pdf = data.file(QStringLiteral("printed.pdf"));

    // nullopt is the user cancelling the print dialog, so no PDF may appear.
    fakes.dialogs->printers.push_back(std::nullopt);
    Printing::printDocument(windowSession(), appState().iniPath(), QStringLiteral("Invoice"), invoice, Printing::OutputMode::Print);
    EXPECT_FALSE(QFile::exists(pdf));

    CommonDialogs::PrintChoice all;
    all.flags = 4;
    // This time page 1 to 1 is asked for, the print goes through and the PDF file appears.
    all.fromPage = 1;
    all.toPage = 1;
    fakes.dialogs->printers.push_back(all);
    Printing::printDocument(windowSession(), appState().iniPath(), QStringLiteral("Invoice"), invoice, Printing::OutputMode::Print);
    EXPECT_TRUE(QFile::exists(pdf));

    EXPECT_EQ(fakes.dialogs->printRequests.size(), 2);
    // Both calls went through the print dialog only: no modal preview ran and none is left beside
    // the main window.
    EXPECT_TRUE(fakes.modal->ran.isEmpty());
    EXPECT_TRUE(besideMain().isEmpty());
}

// Lists: a batch and statements open beside the main window, not modally.
TEST_F(PrintDocumentTest, ListsOpenThePreviewBesideTheMainWindow)
{
    StubProducerScope invoices(PreviewMode::Fixed, QStringLiteral("Invoice"));
    StubProducerScope statements(PreviewMode::Fixed, QStringLiteral("Customer"));
    const qint32 invoice = firstKey(QStringLiteral("select min(InvKey) from Invoice"));
    const qint32 customer = firstKey(QStringLiteral("select min(CustomerKey) from Customer"));
    // A batch of two keys, here the same invoice twice, opens one list preview.
    Printing::printDocuments(windowSession(), appState().iniPath(), QStringLiteral("Invoice"), {invoice, invoice});
    const QDate from(2026, 1, 1), to(2026, 3, 31);
    Printing::printStatements(windowSession(), appState().iniPath(), QStringLiteral("Customer"), {customer}, from, to);
    EXPECT_TRUE(fakes.modal->ran.isEmpty());
    const auto windows = besideMain();
    ASSERT_EQ(windows.size(), 2);
    QStringList kinds;
    for (PreviewWindow* w : windows) {
        kinds << w->logic().kindWord();
        EXPECT_EQ(w->objectName(), QStringLiteral("frmPreview"));
        // WA_DeleteOnClose lets these free-standing windows delete themselves when the user closes
        // them.
        EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
        if (w->logic().kindWord() == QLatin1String("Customer")) {
            EXPECT_EQ(w->logic().engine()->batch().dateFrom, from);
            EXPECT_EQ(w->logic().engine()->batch().dateTo, to);
        }
    }
    // The order of top-level windows is not relied on, so the kinds are sorted before comparing.
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("Customer"), QStringLiteral("Invoice")}));
    // The statement stub laid out exactly the one customer that was asked for.
    EXPECT_EQ(statements.plan().laidOut, QList<qint32>{customer});
}

TEST_F(PrintDocumentTest, AnUnknownKindSaysSoAndOpensNothing)
{
    // Kinds the printing code does not handle, and the empty string, each raise exactly one
    // message and open no preview of either sort.
    for (const char* kind : {"Quote", "Label", ""}) {
        SCOPED_TRACE(kind);
        fakes.messages->shown.clear();
        Printing::printDocument(windowSession(), appState().iniPath(), QString::fromLatin1(kind), 1, Printing::OutputMode::Preview);
        EXPECT_EQ(fakes.messages->shown.size(), 1);
    }
    EXPECT_TRUE(fakes.modal->ran.isEmpty());
    EXPECT_TRUE(besideMain().isEmpty());
}

namespace {
// The label wizard's sheet as a page source: three pages, each naming itself.
class SheetPages : public PageSource {
public:
    int pageCount() const override { return 3; }
    QSizeF pageSize() const override { return {12240, 15840}; }
    void drawPage(QPainter&, int page, double zoom) const override { drawn.append({page, zoom}); }
    // Each draw is recorded with its 1-based page and its zoom; the list is mutable because
    // drawPage is const.
    mutable QList<QPair<int, double>> drawn;
};
}

// The label sheet: the fixed-layout preview over the wizard's pages, without
// Export and E-mail; printing draws the wizard's pages at zoom 1.
TEST_F(PrintDocumentTest, TheLabelSheetShowsAndPrintsTheWizardsPages)
{
    auto sheet = std::make_shared<SheetPages>();
    fakes.modal->handlers.push_back([this](QDialog& d) {
        auto* w = qobject_cast<PreviewWindow*>(&d);
        EXPECT_EQ(w->objectName(), QStringLiteral("frmPreview"));
        EXPECT_EQ(w->pageBox()->text(), QStringLiteral("1 / 3"));
        EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("cmdExport"))->isVisibleTo(w));
        EXPECT_FALSE(w->findChild<QToolButton*>(QStringLiteral("cmdEmail"))->isVisibleTo(w));
        w->logic().typeZoom(QStringLiteral("50"));
        w->logic().navigate(PreviewLogic::Nav::Last);
        w->refresh();
        CommonDialogs::PrintChoice all;
        all.flags = 4;
        // The print dialog's answer is queued inside the handler, just before the click that needs
        // it.
        fakes.dialogs->printers.push_back(all);
        w->findChild<QToolButton*>(QStringLiteral("cmdPrint"))->click();
        return int(QDialog::Rejected);
    });
    Printing::previewLabelSheet(sheet);
    // Traced: opening draws page 1 at zoom 1; typing 50 and going to the last page redraws page 3
    // at 0.5; printing then draws pages 1, 2 and 3 at zoom 1 whatever the preview zoom is.
    EXPECT_EQ(sheet->drawn, (QList<QPair<int, double>>{{1, 1.0}, {3, 0.5}, {1, 1.0}, {2, 1.0}, {3, 1.0}}));
    EXPECT_TRUE(QFile::exists(data.file(QStringLiteral("printed.pdf"))));
}

// Label runs of the lists: the template preview beside the main window, one
// page per record, without Export and E-mail.
TEST_F(PrintDocumentTest, LabelRunsGetOnePagePerRecordWithoutExport)
{
    StubProducerScope labels(PreviewMode::Template, QStringLiteral("CustomerLabel"));
    QFile(data.file(QStringLiteral("CustomerLabel.dtm"))).open(QIODevice::WriteOnly);
    QList<qint32> keys;
    auto q = windowSession().DbConnection->query(QStringLiteral("select CustomerKey from Customer order by CustomerKey"));
    ASSERT_TRUE(q.has_value());
    // Only the first three customers by key are taken, so the expected page count is three.
    while (q->next() && keys.size() < 3)
        keys.append(q->value(0).toInt());
    ASSERT_EQ(keys.size(), 3);
    Printing::printDocuments(windowSession(), appState().iniPath(), QStringLiteral("CustomerLabel"), keys);
    const auto windows = besideMain();
    ASSERT_EQ(windows.size(), 1);
    PreviewWindow* w = windows[0];
    EXPECT_EQ(w->objectName(), QStringLiteral("frmPreviewNew"));
    // The template layout may finish later; QTRY_VERIFY keeps processing events until it reports
    // done, and only then is the page count read.
    QTRY_VERIFY(w->logic().layoutFinished());
    EXPECT_EQ(w->pageBox()->text(), QStringLiteral("1 / 3"));
    // The window is really shown here, so plain isVisible is checked rather than visibility
    // relative to the dialog.
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("cmdExport"))->isVisible());
    EXPECT_FALSE(w->findChild<QToolButton*>(QStringLiteral("cmdEmail"))->isVisible());
    EXPECT_TRUE(w->findChild<QToolButton*>(QStringLiteral("cmdPrintOptions"))->isVisible());
    EXPECT_EQ(labels.plan().laidOut, keys);
}

// The demo database's invoice in the real fixed layout: one page in the
// preview, and one printed page that carries its total.
TEST_F(PrintDocumentTest, DemoInvoicePreviewsAndPrintsOnOnePage)
{
    REQUIRE_TOOL("pdftotext");
    const qint32 invoice = firstKey(QStringLiteral("select min(InvKey) from Invoice"));
    // The demo database's first invoice has key 1.
    ASSERT_EQ(invoice, 1);
    // Installs the real document layout instead of a stub, so both the preview page count and the
    // printed text come from it.
    DocumentLayout::install();
    expectModal();
    Printing::printDocument(windowSession(), appState().iniPath(), QStringLiteral("Invoice"), invoice, Printing::OutputMode::Preview);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].pageBox, "1 / 1");

    const pdfOracle::Document pdf = printAll(QStringLiteral("Invoice"), invoice);
    ASSERT_EQ(pdf.pages(), 1);
    EXPECT_TRUE(pdf.textOf(1).contains(QStringLiteral("6.48"))) << pdf.textOf(1).toStdString();
    EXPECT_TRUE(fakes.messages->shown.isEmpty());
}
