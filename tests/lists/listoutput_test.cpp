/*
 * Drives the output commands of the program's list pages (batch print, label wizard, template
 * designer, statements and view) and checks the preview windows or recorded requests they produce.
 * openedWith and opened turn each open PreviewWindow into plain values: its form name, kind word,
 * batch keys, period and modality. printFrom queues a scripted print choice, clicks the preview's
 * print button and reads the produced PDF back, so that pageOf can search it. ListOutputTest runs
 * on the shop fixture of ProgramListTest. DemoStatementTest fills a demonstration database, gives
 * its connection to the window session and builds its own main window. Dialogs are answered by
 * fake modal handlers, which must be queued before the command that shows the dialog.
 */
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/demodatabase.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/core/windowregistry.h"
#include "recordingwindows.h"
#include "app/core/mainpages.h"
#include "app/settings/inifile.h"
#include "documents/sales/ui/invoicewindow.h"
#include "hostedlists.h"
#include "lists/ui/filter.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include "pdforacle.h"
#include "previewtestsupport.h"
#include "printing/pageproducers.h"
#include "printing/ui/previewwindow.h"
#include "printtesttools.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// What a preview beside the main window was opened with.
struct Opened {
    QString form;   // frmPreview (fixed layout) or frmPreviewNew (template)
    // The logic's kind word; these tests expect values such as "Invoice", "Customer",
    // "CustomerLabel" or "VendorLabel".
    QString kind;
    // Keys in the order the engine's batch holds them, so comparisons also check order; stays
    // empty for a window without an engine.
    QList<qint32> keys;
    // The batch's period, left as default-constructed QDates when the window has no engine.
    QDate from, to;
    // Defaults to false so that a default-constructed Opened, as in the view test, reads as
    // non-modal until a preview fills it.
    bool modal = false;
};

// Reads the logic first. Keys and period come from the engine's batch only when logic().engine()
// is non-null, so a preview without an engine reports no keys and null dates.
Opened openedWith(PreviewWindow& w)
{
    // Aggregate initialisation follows the field order: form, kind, keys, from, to, modal.
    Opened o{w.objectName(), w.logic().kindWord(), {}, {}, {}, w.isModal()};
    if (const PreviewEngine* e = w.logic().engine()) {
        o.keys = e->batch().keys;
        o.from = e->batch().dateFrom;
        o.to = e->batch().dateTo;
    }
    return o;
}

// One Opened per window returned by previewWindows(), in that function's order. The test that
// compares two runs sorts them itself rather than relying on this order.
QList<Opened> opened()
{
    QList<Opened> out;
    for (PreviewWindow* w : previewWindows())
        out.append(openedWith(*w));
    return out;
}

// Prints every page of a preview to the program's (PDF) printer and reads it back.
pdfOracle::Document printFrom(PreviewWindow& window, const QString& pdf)
{
    // Asks for pages 1 through the current page count of the window, one copy. It is pushed onto
    // the fake dialogs before the click so that the print dialog the click raises is answered with
    // it.
    CommonDialogs::PrintChoice all;
    all.flags = 4;
    all.fromPage = 1;
    all.toPage = window.logic().pages().pageCount();
    all.copies = 1;
    fakeDialogs().printers.push_back(all);
    // pdfOracle::read runs right after the click, so this helper relies on the printout being
    // written by the time click() returns.
    window.findChild<QToolButton*>(QStringLiteral("cmdPrint"))->click();
    return pdfOracle::read(pdf);
}

// The first page holding the word; 0 when none does.
int pageOf(const pdfOracle::Document& doc, const QString& word)
{
    // Pages are numbered from 1 to doc.pages() and the first hit wins, so a word on several pages
    // reports the earliest. Zero is never a page number, which lets it mean "not found".
    for (int p = 1; p <= doc.pages(); ++p)
        if (doc.find(p, word))
            return p;
    return 0;
}

// The windows the lists open modally, recording their requests: the label
// wizard and the template designer.
using RecordedWindows = RecordingWindows;

// The lists' output commands over the shop.
class ListOutputTest : public ProgramListTest {
protected:
    // Returns early when the base fixture skipped or failed fatally, so pdf is only read from a
    // program the base set up.
    void SetUp() override
    {
        ProgramListTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The program's PDF output path, which printFrom reads after each print.
        pdf = program->pdf;
    }
    // Runs a one-value query on the shop and converts it to int; a query that finds no row yields
    // an invalid QVariant, whose toInt() is 0.
    qint32 keyOf(const char* sql) { return shop().scalar(QString::fromLatin1(sql)).toInt(); }
    // Turns a key query into the row of that key in the page's current model. It is evaluated at
    // call time, so it must be called again after the model is replaced.
    int rowOf(ListPage* page, const char* sql) { return page->logic().model()->rowOfKey(keyOf(sql)); }
    // Copied once in SetUp and passed to printFrom.
    QString pdf;
};

// Tab indices passed to open(); the view test also opens tab 5 by number.
constexpr int VendorTab = 2, CustomerTab = 6, InvoiceTab = 8, PaymentTab = 9, ProductTab = 10;

}

// Batch keys are the marks in marking order, or the current row when nothing is marked. A marked
// record deleted afterwards drops out, and a row printed for want of marks becomes marked.
TEST_P(ListOutputTest, SelectedKeysAreTheMarksInMarkingOrderOrTheCurrentRowMarked)
{
    // Ten extra invoices make sure rows 0 to 9, the highest the cases use, exist. fetchAllKeys
    // lets key() be read for every one of them.
    addInvoices(10);
    ListPage* page = open(InvoiceTab);
    ListModel* model = page->logic().model();
    model->fetchAllKeys();
    ASSERT_GE(model->rowCount(), 10);
    // Rows are model row indices. For example, the third case marks rows 5, 2 and 9, then deletes
    // row 2's record, so the batch must hold the keys of rows 5 and 9 in that order.
    const struct Case {
        const char* name;
        QList<int> marks;
        int current;
        int deleted;            // row whose record is deleted after marking; -1 none
        QList<int> expected;
    } cases[] = {
        {"nothing marked", {}, 3, -1, {3}},
        {"marked 5, 2, 9", {5, 2, 9}, 0, -1, {5, 2, 9}},
        {"a marked row deleted since", {5, 2, 9}, 0, 2, {5, 9}},
    };
    // Each case starts from a reload so marks left by the previous case do not leak in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->cmdRefresh_Click();   // a reload drops the marks
        // The model pointer is fetched again after the refresh instead of reusing the one read
        // before the loop.
        model = page->logic().model();
        model->fetchAllKeys();
        // Expected keys are read before marking and deleting, so a deleted row's key is simply
        // left out of c.expected.
        QList<qint32> expected;
        for (int r : c.expected)
            expected << qint32(model->key(r));
        mark(page, c.marks, c.current);
        if (c.deleted >= 0) {
            // The record is removed both from the Invoice table and from the model, so the batch
            // cannot find it through either.
            const qint64 gone = model->key(c.deleted);
            ASSERT_TRUE(shop().exec(QStringLiteral("DELETE FROM Invoice WHERE InvKey = ?"), {gone})) << shopErrors();
            ASSERT_TRUE(model->removeKey(gone));
        }
        page->cmdBatchPrint_Click();
        const QList<Opened> shown = opened();
        ASSERT_EQ(shown.size(), 1);
        // QList equality is order-sensitive, so marking 5, 2, 9 must produce those keys, not 2, 5,
        // 9 in row order.
        EXPECT_EQ(shown[0].keys, expected);
        // The row printed for want of marks stays marked.
        for (qint32 key : expected)
            EXPECT_TRUE(model->isMarked(model->rowOfKey(key)));
        // Closed at the end of each case so that opened() in the next case sees only that case's
        // window.
        closePreviewWindows();
    }

    // A label run takes its keys the same way and marks the current card.
    ListPage* customers = open(CustomerTab);
    const int cherry = rowOf(customers, "SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-4'");
    customers->setCurrentRow(cherry);
    // Nothing is marked on this list, so the label run takes the current row, C-4, and opens the
    // template preview.
    customers->button(QStringLiteral("cmdPrintLabel"))->click();
    const QList<Opened> labels = opened();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].form, "frmPreviewNew");
    EXPECT_EQ(labels[0].kind, "CustomerLabel");
    EXPECT_EQ(labels[0].keys, QList<qint32>{keyOf("SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-4'")});
    // The same rule as the batch print: the row used for want of marks is left marked.
    EXPECT_TRUE(customers->logic().model()->isMarked(cherry));
}

// Without optTemplate, each run opens its own non-modal fixed-layout preview, and the list stays
// usable while they are open.
TEST_P(ListOutputTest, PrintSelectedOpensTheKindsPreviewBesideTheMainWindowEachRunItsOwn)
{
    ListPage* page = open(InvoiceTab);
    const qint32 in1 = keyOf("SELECT InvKey FROM Invoice WHERE InvNomer = 'IN-1'");
    const qint32 in2 = keyOf("SELECT InvKey FROM Invoice WHERE InvNomer = 'IN-2'");
    page->setCurrentRow(page->logic().model()->rowOfKey(in1));

    // No optTemplate: the fixed layout, through F3 and through the main window's print item.
    ASSERT_TRUE(page->keyCommand(Qt::Key_F3));
    // The F3 run left IN-1 marked. cmdSelect_Click then marks IN-2, so the menu run prints IN-1
    // and IN-2 in that order.
    page->setCurrentRow(page->logic().model()->rowOfKey(in2));
    page->cmdSelect_Click();
    // The same invoice print, started from the main window's command instead of the page.
    ASSERT_TRUE(w->runCommand(QStringLiteral("mnuPrintInv")));
    QList<Opened> shown = opened();
    ASSERT_EQ(shown.size(), 2);
    for (const Opened& o : shown) {
        EXPECT_EQ(o.form, "frmPreview");
        EXPECT_EQ(o.kind, "Invoice");
        EXPECT_FALSE(o.modal);
    }
    // Each window keeps the keys of its own run.
    QList<QList<qint32>> keys{shown[0].keys, shown[1].keys};
    // Sorted by key count so that the F3 run, one key, comes first whatever order the windows are
    // listed in.
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    EXPECT_EQ(keys[0], QList<qint32>{in1});
    EXPECT_EQ(keys[1], (QList<qint32>{in1, in2}));
    // The list still answers while they are open.
    EXPECT_EQ(page->logic().model()->key(page->logic().model()->rowOfKey(in2)), in2);
    EXPECT_TRUE(page->isEnabled());

    // optTemplate "True" in the kind's section: the template preview (once a renderer is there).
    closePreviewWindows();
    // The setting goes into the kind's section. The scope object registers a template producer for
    // Invoice and keeps it until the end of the test.
    setting("Invoice", "optTemplate", "True");
    StubProducerScope renderer(PreviewMode::Template, QStringLiteral("Invoice"));
    // The marks from the earlier runs are still in place, so this run also gets IN-1 then IN-2.
    page->cmdBatchPrint_Click();
    shown = opened();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].form, "frmPreviewNew");
    EXPECT_EQ(shown[0].kind, "Invoice");
    EXPECT_EQ(shown[0].keys, (QList<qint32>{in1, in2}));
}

// Two marked invoices in one batch: IN-2 must begin on a later page than IN-1 and must not appear
// on IN-1's page.
TEST_P(ListOutputTest, TwoMarkedInvoicesPrintEachFromANewPage)
{
    ListPage* page = open(InvoiceTab);
    mark(page,
         {rowOf(page, "SELECT InvKey FROM Invoice WHERE InvNomer = 'IN-1'"),
          rowOf(page, "SELECT InvKey FROM Invoice WHERE InvNomer = 'IN-2'")},
         0);
    page->cmdBatchPrint_Click();
    const QList<PreviewWindow*> windows = previewWindows();
    ASSERT_EQ(windows.size(), 1);
    const pdfOracle::Document doc = printFrom(*windows[0], pdf);
    const int first = pageOf(doc, QStringLiteral("IN-1"));
    const int second = pageOf(doc, QStringLiteral("IN-2"));
    // On failure, page 1's text is shown to help find where the number went.
    ASSERT_GT(first, 0) << doc.textOf(1).toStdString();
    ASSERT_GT(second, 0);
    EXPECT_GT(second, first);
    EXPECT_FALSE(doc.find(first, QStringLiteral("IN-2")));
}

// The rows a clerk marked stay marked when the list reads its rows again
// after an editor's save and for the list's own printout: Print selected
// then prints every marked document, not the current one alone.
TEST_P(ListOutputTest, MarksSurviveTheRereadAfterASaveAndAfterPrintingTheList)
{
    // Marks must survive the list rereading its rows after an editor save and after the list's own
    // printout. Refresh is the one command here that clears them.
    ListPage* page = open(InvoiceTab);
    const qint32 in1 = keyOf("SELECT InvKey FROM Invoice WHERE InvNomer = 'IN-1'");
    const qint32 in2 = keyOf("SELECT InvKey FROM Invoice WHERE InvNomer = 'IN-2'");
    // IN-2 is marked before IN-1 and IN-1 is current, so the expected mark order later is IN-2,
    // IN-1.
    mark(page, {rowOf(page, "SELECT InvKey FROM Invoice WHERE InvNomer = 'IN-2'"),
                rowOf(page, "SELECT InvKey FROM Invoice WHERE InvNomer = 'IN-1'")},
         rowOf(page, "SELECT InvKey FROM Invoice WHERE InvNomer = 'IN-1'"));

    // IN-1 opened from the list, its reference typed and saved.
    fakeModal().handlers.push_back([](QDialog& d) {
        // The handler runs when the editor is shown modally. The dynamic_cast guard stops a
        // different dialog from being driven as an invoice editor.
        auto* w = dynamic_cast<InvoiceWindow*>(&d);
        EXPECT_NE(w, nullptr) << d.metaObject()->className();
        if (!w)
            return 0;
        w->show();
        // Whatever is typed into box 9 is what the assertion below expects in the invoice's Notes
        // column.
        QLineEdit* reference = w->box(9);
        reference->setFocus();
        reference->selectAll();
        QTest::keyClicks(reference, QStringLiteral("Checked"));
        // Tab moves focus out of the box before the save button is clicked.
        QTest::keyClick(reference, Qt::Key_Tab);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdUpdate")), Qt::LeftButton);
        w->close();
        return 0;
    });
    // Edits the current row, IN-1; the queued handler types into it and saves.
    page->cmdEdit_Click();
    // On failure, the texts of any messages shown are joined and printed.
    ASSERT_EQ(shop().scalar(QStringLiteral("SELECT Notes FROM Invoice WHERE InvKey = ?"), {in1}).toString(), "Checked")
        << fakeMessages().texts().join("|").toStdString();
    ListModel* model = page->logic().model();
    // Both marks remain after the reread the save caused.
    EXPECT_TRUE(model->isMarked(model->rowOfKey(in1)));
    EXPECT_TRUE(model->isMarked(model->rowOfKey(in2)));

    // The list's printout reads the rows again too (its preview closed at once).
    fakeModal().handlers.push_back([](QDialog&) { return 0; });
    // The queued handler closes the list printout's preview at once by returning 0.
    page->button(QStringLiteral("cmdPrint"))->click();
    // Fetched again because the printout rereads the rows.
    model = page->logic().model();
    // Marking order survives the reread: IN-2 before IN-1.
    EXPECT_EQ(model->marks(), (QList<qint64>{in2, in1}));

    // The batch takes the surviving marks, in marking order, as its keys.
    page->button(QStringLiteral("cmdBatchPrint"))->click();
    const QList<PreviewWindow*> windows = previewWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(openedWith(*windows[0]).keys, (QList<qint32>{in2, in1}));
    const pdfOracle::Document doc = printFrom(*windows[0], pdf);
    EXPECT_GT(pageOf(doc, QStringLiteral("IN-1")), 0);
    EXPECT_GT(pageOf(doc, QStringLiteral("IN-2")), 0);

    // Refresh is the clerk's way to start again unmarked.
    closePreviewWindows();
    // After a refresh, the list of marks is empty.
    page->cmdRefresh_Click();
    EXPECT_TRUE(page->logic().model()->marks().isEmpty());
}

// Every figure of a list and of the balance box in the user's locale, in
// the amount format the lists use.
TEST_P(ListOutputTest, TheListAndTheBalanceBoxShowABalanceInTheUsersLocale)
{
    // Keeps the default locale so it can be restored after both cases.
    const QLocale before;
    // One balance of 1234.50 shown with each locale's separators: German uses a dot for thousands
    // and a comma for decimals, US English the reverse.
    const struct Case {
        QLocale::Language language;
        QLocale::Country country;
        const char* shown;
    } cases[] = {
        {QLocale::German, QLocale::Germany, "1.234,50"},
        {QLocale::English, QLocale::UnitedStates, "1,234.50"},
    };
    const qint32 store = keyOf("SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-2'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // QLocale::setDefault only affects QLocale objects created afterwards, so the list is
        // opened after it is set.
        QLocale::setDefault(QLocale(c.language, c.country));
        ListPage* customers = open(CustomerTab);
        ListModel* model = customers->logic().model();
        const int row = model->rowOfKey(store);
        ASSERT_GE(row, 0);
        // Looks up the column by field name rather than by a fixed index.
        const int balance = model->columnOf(QStringLiteral("BalanceDue"));
        ASSERT_GE(balance, 0);
        // The model's display data is compared as a string, so its formatting is what is tested.
        EXPECT_EQ(model->index(row, balance).data().toString(), QString::fromLatin1(c.shown));

        customers->setCurrentRow(row);
        QString boxShows, boxReads;
        // Captures both the visible text and the accessible name of the balance label from the
        // customer data box.
        fakeModal().handlers.push_back([&](QDialog& d) {
            if (auto* l = d.findChild<QLabel*>(QStringLiteral("lBalance"))) {
                boxShows = l->text();
                boxReads = l->accessibleName();
            }
            return 0;
        });
        customers->button(QStringLiteral("cmdCustomerData"))->click();
        EXPECT_EQ(boxShows, QString::fromLatin1(c.shown));
        // The accessible name only has to end with the formatted amount; what comes before it is
        // not checked.
        EXPECT_TRUE(boxReads.endsWith(QString::fromLatin1(c.shown))) << boxReads.toStdString();
    }
    QLocale::setDefault(before);
}

// Skipped when no fixed payment producer is registered, because there would be no layout to print.
TEST_P(ListOutputTest, APaymentBatchPrintsThePaymentLayout)
{
    if (!PageProducers::has(PreviewMode::Fixed, QStringLiteral("Payment")))
        GTEST_SKIP() << "the fixed payment layout is not installed in this build";
    ListPage* page = open(PaymentTab);
    page->setCurrentRow(rowOf(page, "SELECT PaymentKey FROM Payment WHERE PaymentNomer = 'PM-1'"));
    page->cmdBatchPrint_Click();
    const QList<PreviewWindow*> windows = previewWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(openedWith(*windows[0]).kind, "Payment");
    const pdfOracle::Document doc = printFrom(*windows[0], pdf);
    ASSERT_GE(doc.pages(), 1);
    EXPECT_TRUE(doc.find(1, QStringLiteral("PM-1"))) << doc.textOf(1).toStdString();
    // The payment's amount in the fixed layout's format.
    EXPECT_TRUE(doc.find(1, QStringLiteral("40.00"))) << doc.textOf(1).toStdString();
}

// The statement command first shows a filter dialog for the period. Cancelling opens nothing;
// accepting opens a non-modal fixed statement preview with the chosen period.
TEST_P(ListOutputTest, StatementsAskForThePeriodAndOpenTheStatementPreview)
{
    ListPage* page = open(CustomerTab);
    const qint32 apple = keyOf("SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-1'");
    page->setCurrentRow(page->logic().model()->rowOfKey(apple));

    QString name;
    // The first handler reads the customer name offered in the filter and then rejects the dialog.
    fakeModal().handlers.push_back([&](QDialog& d) {
        name = static_cast<Filter&>(d).box(FilterLogic::txtName)->text();
        d.reject();
        return 0;
    });
    page->button(QStringLiteral("cmdStatement"))->click();
    EXPECT_EQ(name, "apple");
    // A rejected filter opens no preview.
    EXPECT_TRUE(opened().isEmpty());

    fakeModal().handlers.push_back([](QDialog& d) {
        // The second handler enters the period and accepts. The 1 it returns is taken as the
        // dialog's result.
        auto& f = static_cast<Filter&>(d);
        f.box(FilterLogic::txtDateFrom)->setText(QStringLiteral("2026-03-01"));
        f.box(FilterLogic::txtDateTo)->setText(QStringLiteral("2026-03-31"));
        f.accept();
        return 1;
    });
    // F3 on the customer list runs the same statement command.
    ASSERT_TRUE(page->keyCommand(Qt::Key_F3));
    const QList<Opened> shown = opened();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].form, "frmPreview");
    EXPECT_EQ(shown[0].kind, "Customer");
    EXPECT_EQ(shown[0].keys, QList<qint32>{apple});
    // The typed period reaches the engine's batch as dates.
    EXPECT_EQ(shown[0].from, QDate(2026, 3, 1));
    EXPECT_EQ(shown[0].to, QDate(2026, 3, 31));
    EXPECT_FALSE(shown[0].modal);
    // The customer the statement was run for is left marked.
    EXPECT_TRUE(page->logic().model()->isMarked(page->logic().model()->rowOfKey(apple)));
}

// Label and template commands hand the current row to the wizard and the designer, which are
// recorded instead of shown.
TEST_P(ListOutputTest, LabelCommandsHandTheRowToTheWizardAndTheDesigner)
{
    // Records window requests rather than opening the wizard or designer.
    RecordedWindows windows;
    // Sets C-1's four billing address lines, the second one empty.
    ASSERT_TRUE(shop().exec(QStringLiteral("UPDATE Customer SET BillingAddress1 = ?, BillingAddress2 = ?, "
                                           "BillingAddress3 = ?, BillingAddress4 = ? WHERE CustomNomer = 'C-1'"),
                            {"1 Main St", "", "Springfield", "US"}))
        << shopErrors();
    ListPage* customers = open(CustomerTab);
    customers->setCurrentRow(rowOf(customers, "SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-1'"));
    fakeModal().handlers.push_back([](QDialog&) { return 0; });
    // On the customer list, this main-window command opens the label wizard.
    ASSERT_TRUE(w->runCommand(QStringLiteral("mnuPrintInv")));
    ASSERT_EQ(windows.requests.size(), 1);
    EXPECT_EQ(windows.windows[0], "LabelBC");
    const auto labels = [&] { return windows.of<OpenLabelWizard>(); };
    EXPECT_EQ(labels()[0].productCode, "C-1");
    // The name and four address lines are joined with CRLF. C-1's empty second line appears here
    // as a single space.
    EXPECT_EQ(labels()[0].description, "apple\r\n1 Main St\r\n \r\nSpringfield\r\nUS");
    EXPECT_EQ(labels()[0].salesPrice, "555-3");

    // The card row gone from the table since the list read it: empty lines.
    const int cherry = rowOf(customers, "SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-4'");
    customers->setCurrentRow(cherry);
    ASSERT_EQ(customers->logic().model()->value(cherry, QStringLiteral("CompanyName")), "Cherry");
    // The row is deleted after the list has read it, so the list still has the name but the
    // address read finds nothing.
    ASSERT_TRUE(shop().exec(QStringLiteral("DELETE FROM Customer WHERE CustomNomer = 'C-4'"))) << shopErrors();
    fakeModal().handlers.push_back([](QDialog&) { return 0; });
    customers->button(QStringLiteral("cmdViewInv"))->click();
    ASSERT_EQ(windows.requests.size(), 2);
    // With the row gone, all four address lines are empty and carry no space.
    EXPECT_EQ(labels()[1].description, "Cherry\r\n\r\n\r\n\r\n");
    EXPECT_EQ(labels()[1].salesPrice, "");

    // The label template of customers.
    fakeModal().handlers.push_back([](QDialog&) { return 0; });
    customers->button(QStringLiteral("cmdTemplate"))->click();
    ASSERT_EQ(windows.requests.size(), 3);
    // value(0) gives a default-constructed request when none was recorded, so a missing request
    // shows up as failed comparisons rather than a crash.
    const OpenTemplateDesigner designer = windows.of<OpenTemplateDesigner>().value(0);
    EXPECT_EQ(windows.windows[2], "frmNewProperties");
    EXPECT_EQ(designer.kind, "CustomerLabel");
    EXPECT_EQ(designer.section, "CustomerLabel");
    // The template file is looked up in the program's data folder under the kind's name.
    EXPECT_EQ(designer.file, appState().dataFile(QStringLiteral("CustomerLabel.dtm")));
    EXPECT_EQ(designer.caption, "Customer Label Template");
    EXPECT_EQ(designer.help, 1024);
    EXPECT_EQ(designer.productCode, "C-4");

    // Products: code, description and the price as "#0.00".
    ListPage* products = open(ProductTab);
    products->setCurrentRow(rowOf(products, "SELECT ProductKey FROM Product WHERE ProductCode = 'P-1'"));
    fakeModal().handlers.push_back([](QDialog&) { return 0; });
    // The product's code, description and price, formatted with two decimals, go to the wizard.
    products->cmdViewInv_Click();
    ASSERT_EQ(windows.requests.size(), 4);
    EXPECT_EQ(labels()[2].productCode, "P-1");
    EXPECT_EQ(labels()[2].description, "Widget");
    EXPECT_EQ(labels()[2].salesPrice, "12.50");
    fakeModal().handlers.push_back([](QDialog&) { return 0; });
    products->button(QStringLiteral("cmdTemplate"))->click();
    ASSERT_EQ(windows.requests.size(), 5);
    const OpenTemplateDesigner productDesigner = windows.of<OpenTemplateDesigner>().value(1);
    EXPECT_EQ(productDesigner.kind, "Product");
    EXPECT_EQ(productDesigner.file, appState().dataFile(QStringLiteral("Product.dtm")));
    EXPECT_EQ(productDesigner.caption, "Product Label Template");
    EXPECT_EQ(productDesigner.salesPrice, "12.50");

    // Vendors read their own table; the label kind follows the party word.
    ListPage* vendors = open(VendorTab);
    vendors->setCurrentRow(rowOf(vendors, "SELECT VendorKey FROM Vendor WHERE VendorNomer = 'V-1'"));
    fakeModal().handlers.push_back([](QDialog&) { return 0; });
    vendors->cmdViewInv_Click();
    ASSERT_EQ(windows.requests.size(), 6);
    // Four address lines, each a single space, follow the vendor's name.
    EXPECT_EQ(labels()[3].description, "Vend one\r\n \r\n \r\n \r\n ");
    EXPECT_EQ(labels()[3].salesPrice, "777");
    // The label print opens a preview whose kind follows the party word: VendorLabel.
    vendors->button(QStringLiteral("cmdPrintLabel"))->click();
    ASSERT_EQ(opened().size(), 1);
    EXPECT_EQ(opened()[0].kind, "VendorLabel");
}

// On an empty list, the three label commands open nothing, show two messages in total and leave no
// override cursor set.
TEST_P(ListOutputTest, ALabelCommandWithoutACurrentRowSaysSoAndOpensNothing)
{
    RecordedWindows windows;
    // Clears the vendor-related tables, with Vendor last, so that the vendor list opens empty. The
    // && chain stops at the first statement that fails.
    ASSERT_TRUE(shop().exec(QStringLiteral("DELETE FROM ReceiverDetail")) && shop().exec(QStringLiteral("DELETE FROM PaymentDetailVen"))
                && shop().exec(QStringLiteral("DELETE FROM PaymentVen")) && shop().exec(QStringLiteral("DELETE FROM Receiver"))
                && shop().exec(QStringLiteral("DELETE FROM POrder")) && shop().exec(QStringLiteral("DELETE FROM Vendor")))
        << shopErrors();
    ListPage* vendors = open(VendorTab);
    ASSERT_EQ(vendors->logic().model()->rowCount(), 0);
    vendors->cmdViewInv_Click();
    vendors->cmdTemplate_Click();
    vendors->cmdPrintLabel_Click();
    EXPECT_TRUE(windows.requests.isEmpty());
    EXPECT_TRUE(opened().isEmpty());
    // Two messages for three commands; which command stays silent is not checked here.
    EXPECT_EQ(fakeMessages().shown.size(), 2);
    // No override cursor may be left set once the commands return.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// When the Customer section has no Label6, the first activation writes the statement captions. A
// stored Label6 prevents writing, and products get no captions at all.
TEST_P(ListOutputTest, TheFirstActivationWithoutLabel6WritesTheStatementCaptions)
{
    // Reads the ini file again on each call, so it sees what activation has just written.
    const auto section = [](const QString& name) {
        QHash<QString, QString> out;
        for (const auto& [key, value] : IniFile(appState().iniPath()).readSection(name))
            out.insert(key, value);
        return out;
    };
    ListPage* customers = open(CustomerTab);
    // The activation change event is sent straight to the page rather than by activating a window.
    QEvent activated(QEvent::ActivationChange);
    QApplication::sendEvent(customers, &activated);
    QHash<QString, QString> written = section(QStringLiteral("Customer"));
    EXPECT_EQ(written.value("Label0"), "Date from:");
    EXPECT_EQ(written.value("Label1"), " to:");
    EXPECT_EQ(written.value("Label2"), "Begining balance: ");
    EXPECT_EQ(written.value("Label3"), "Current balance: ");
    EXPECT_EQ(printTest::writtenValue("Customer", "Label2"), "Begining balance: ");

    // With Label6 stored nothing is written.
    setting("Vendor", "Label6", "x");
    setting("Vendor", "Label0", "From");
    ListPage* vendors = open(VendorTab);
    QApplication::sendEvent(vendors, &activated);
    written = section(QStringLiteral("Vendor"));
    EXPECT_EQ(written.value("Label0"), "From");
    EXPECT_FALSE(written.contains("Label1"));
    // Products have no statements.
    QApplication::sendEvent(open(ProductTab), &activated);
    // The Product section stays empty after the activation.
    EXPECT_TRUE(section(QStringLiteral("Product")).isEmpty());
}

TEST_P(ListOutputTest, ViewPreviewsTheCurrentDocumentWithoutItsEditorAndNothingOnAnEmptyList)
{
    // Empties the payment tables so that tab 5 opens with no rows.
    ASSERT_TRUE(shop().exec(QStringLiteral("DELETE FROM PaymentDetailVen")) && shop().exec(QStringLiteral("DELETE FROM PaymentVen")))
        << shopErrors();
    ListPage* empty = open(5);
    ASSERT_EQ(empty->logic().model()->rowCount(), 0);
    empty->cmdViewInv_Click();
    // On an empty list, View neither runs a modal dialog nor shows a message.
    EXPECT_TRUE(fakeModal().ran.isEmpty());
    EXPECT_TRUE(fakeMessages().shown.isEmpty());

    ListPage* page = open(InvoiceTab);
    const qint32 in2 = keyOf("SELECT InvKey FROM Invoice WHERE InvNomer = 'IN-2'");
    page->setCurrentRow(page->logic().model()->rowOfKey(in2));
    Opened shown;
    // In this test, View shows the preview modally, so the handler captures its state before it
    // closes.
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto* preview = qobject_cast<PreviewWindow*>(&d);
        EXPECT_NE(preview, nullptr);
        if (preview)
            shown = openedWith(*preview);
        return 0;
    });
    ASSERT_TRUE(w->runCommand(QStringLiteral("mnuViewInv")));
    EXPECT_EQ(fakeModal().ran.size(), 1);   // the preview alone, no editor
    EXPECT_EQ(shown.form, "frmPreview");
    EXPECT_EQ(shown.kind, "Invoice");
    EXPECT_EQ(shown.keys, QList<qint32>{in2});
}

// Runs each ListOutputTest case once per engine.
INSTANTIATE_ON_BOTH_ENGINES(ListOutputTest);

// The demonstration database of a first start, hosted by the real lists.
class DemoStatementTest : public ViewsEngineTest {
protected:
    // Fills the demonstration database for the fixed day inside one transaction, hands the
    // connection to the window session and then builds the main window.
    void SetUp() override
    {
        ViewsEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The program windows print to statement.pdf in the temporary data folder.
        program = std::make_unique<ProgramWindows>(data.file(QStringLiteral("statement.pdf")));
        ASSERT_TRUE(db().begin());
        ASSERT_TRUE(DemoDatabase(data.path()).fill(db(), day)) << errorText();
        ASSERT_TRUE(db().commit()) << errorText();
        // The connection moves into the window session before frmMain is constructed, so the
        // window is created with it in place.
        windowSession().DbConnection = std::move(m_db);
        w = std::make_unique<frmMain>();
        // Both connection strings are set to the test's parameters.
        windowSession().ConnectionString = windowSession().OpenedConnectionString = m_params;
    }
    // Releases the program windows, then the main window, then the session's connection, so the
    // connection outlives both.
    void TearDown() override
    {
        program.reset();
        w.reset();
        windowSession().DbConnection.reset();
    }

    // The day passed to the demo database fill.
    const QDate day{2026, 3, 15};
    TempDataFolder data;
    std::unique_ptr<ProgramWindows> program;
    std::unique_ptr<frmMain> w;
};

TEST_P(DemoStatementTest, TheDemoCustomersStatementForTheInvoicesMonthHoldsTheInvoiceAndThePayment)
{
    // Read before printing: the preview may connect afresh.
    Database& shop = *windowSession().DbConnection;
    // The customer is taken from demo invoice "1" rather than from a fixed key.
    const qint32 customer = shop.scalar(QStringLiteral("SELECT Customer FROM Invoice WHERE InvNomer = '1'")).toInt();
    ASSERT_GT(customer, 0);
    const QString name = shop.scalar(QStringLiteral("SELECT CompanyName FROM Customer WHERE CustomerKey = ?"), {customer}).toString();
    w->ChangeTab(CustomerTab);
    ListPage* page = hostedList(*w);
    ASSERT_NE(page, nullptr);
    // Runs the statement for that customer over the invoice's month.
    runStatement(*page, customer, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
    const QList<PreviewWindow*> windows = previewWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(openedWith(*windows[0]).kind, "Customer");
    const pdfOracle::Document doc = printFrom(*windows[0], program->pdf);
    ASSERT_GE(doc.pages(), 1);
    const QString text = doc.textOf(1);
    // Only the first word of the company name is looked for in the page text.
    EXPECT_TRUE(text.contains(name.section(QLatin1Char(' '), 0, 0))) << text.toStdString();
    // The invoice's line and the payment's line, each dated and numbered, with their amounts.
    EXPECT_TRUE(text.contains(QStringLiteral("Invoice # 03/15/26 1 "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Payment # Comment 03/15/26 1 "))) << text.toStdString();
    // The amount must appear at least twice, once on the invoice line and once on the payment
    // line.
    EXPECT_GE(text.count(QStringLiteral("6.48")), 2) << text.toStdString();
}

// Runs the demo statement test once per engine.
INSTANTIATE_ON_BOTH_ENGINES(DemoStatementTest);
