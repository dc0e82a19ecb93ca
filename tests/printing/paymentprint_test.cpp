/*
 * Prints stored customer and vendor payments through the preview engine into a PDF and checks
 * where their totals, rows and head fields land, using the pdftotext words and a golden raster.
 * Each test first stores payments with insertPayment and then calls print. print points the
 * program's printer at the fixture's PDF, lays the batch out and prints every page, and
 * pdfOracle::read turns that file into words with boxes in points. Expected places are written in
 * twips and wordAt divides them by 20 to compare them with those points. The locale, data folder
 * and parties must be set up before any payment is stored or printed.
 */
#include "../app/enginefixture.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/services/ui/currentprinter.h"
#include "documents/calc/paymenttotals.h"
#include "fakes.h"
#include "goldenpage.h"
#include "headwalk.h"
#include "layouttestsupport.h"
#include "paymentparties.h"
#include "mail/paymenttohtml.h"
#include "pdforacle.h"
#include "pdfplaces.h"
#include "printing/printtarget.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/paymentmodel.h"
#include "printing/layouts/sqlpaymentdatasource.h"
#include "printing/previewengine.h"
#include "printing/previewkind.h"
#include "printing/previewprinter.h"
#include "printtesttools.h"
#include <QPrinter>
#include <cmath>

namespace {

// One application row of a payment: the kind and number of the document it pays and the amount
// applied to it. insertPayment stores that amount as both the balance due and the paid amount.
struct Application {
    QString kind;
    QString number;
    double applied;
};

// Payments stored as the editor stores them, laid out by the preview with
// real fonts and printed to a PDF that pdftotext reads back.
class PaymentPrintTest : public CatalogueEngineTest {
protected:
    // The locale is set before the base setup so all later formatting sees it. When the base setup
    // skips or fails fatally, the data folder, parties and PDF path are left unset.
    void SetUp() override
    {
        // Dates print in a known form, as on the golden page.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        CatalogueEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        appState().DataFolder = data.path();
        insertParties(db());
        pdf = data.file(QStringLiteral("payment.pdf"));
    }
    // Restores the C locale so the United States default does not carry over into later tests.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // A payment with its rows; total and paid amount as the editor's totals give them.
    void insertPayment(const QString& kind, qint32 key, const QString& number, qint32 partner,
                       const QList<Application>& rows, const QString& deposit, const QString& comments = {})
    {
        // The amounts are wrapped as optionals because PaymentTotals::compute takes that list;
        // every row here has a value.
        QList<std::optional<double>> applied;
        for (const Application& a : rows)
            applied << a.applied;
        // The total and paid amount come from the editor's own computation, so the stored header
        // agrees with its rows. For rows of 100 and 50 the total is 150, which the example test
        // expects to see printed.
        const PaymentTotals::Result totals = PaymentTotals::compute(applied, deposit);
        // A fatal assertion here returns only from this helper, so the calling test goes on and
        // its later checks fail as well.
        ASSERT_TRUE(totals.ok);
        // Only the kind "Payment" counts as a customer payment: its rows go to PaymentDetail, and
        // every other kind's rows go to PaymentDetailVen.
        const bool customer = kind == QLatin1String("Payment");
        // The kind names the header table, and the payment kind and card text are fixed literals.
        // The deposit is stored as a double, while the totals computation takes it as text.
        ASSERT_TRUE(db().exec(QStringLiteral("insert into %1 (PaymentKey, PaymentNomer, Customer, Date, DatePaid,"
                                             " PaymentKind, CreditCard, Comments, Total, PaidAmount, Deposit)"
                                             " values (?, ?, ?, ?, ?, 'Cheque', 'Cheque 4711', ?, ?, ?, ?)")
                                  .arg(kind),
                              {key, number, partner, paymentDate, paidDate, comments, totals.total, totals.paidAmount,
                               deposit.toDouble()}))
            << errorText();
        // Rows are linked to their header by the payment number, not by the key.
        for (const Application& a : rows)
            ASSERT_TRUE(db().exec(QStringLiteral("insert into %1 (PaymentNomer, Payment, InvNomer, Date, BalanceDue,"
                                                 " PaidAmount) values (?, ?, ?, ?, ?, ?)")
                                      .arg(customer ? "PaymentDetail" : "PaymentDetailVen"),
                                  {number, a.kind, a.number, documentDate, a.applied, a.applied}))
                << errorText();
    }

    // Lays the payments out and prints every page.
    std::unique_ptr<PreviewEngine> print(const QString& kind, const QList<qint32>& keys)
    {
        // Points the program's printer at this fixture's PDF before the engine is built, so the
        // printed pages go to that file.
        printTest::usePdfPrinter(pdf);
        PreviewBatch batch;
        batch.iniPath = appState().iniPath();
        batch.kind = kind;
        batch.keys = keys;
        auto engine = std::make_unique<PreviewEngine>(batch, &db(), windowSession().formats(), PrintTarget::program());
        // The engine can lay out keys only as far as a page asks for them, so finish makes
        // pageCount cover the whole batch before printing.
        engine->finish();
        EXPECT_TRUE(engine->failedKeys().isEmpty()) << errorText();
        QString error;
        // Prints pages 1 through pageCount. The engine is returned so that callers can compare its
        // display list with the PDF.
        EXPECT_TRUE(PreviewPrinter::printPages(currentPrinter(), *engine, {1, engine->pageCount()}, true, &error))
            << error.toStdString();
        return engine;
    }

    // The word of the page whose text matches and whose left edge (or, for
    // `right`, right edge) and top stand at these twips.
    static const pdfOracle::Word* wordAt(const pdfOracle::Document& d, int page, const QString& text, double x,
                                         double y, bool right = false)
    {
        // The returned pointer points into d.words and is valid only while d lives. With `right`
        // the text must be a suffix of the word, otherwise a prefix. Both places must lie within
        // half a point: x = 700 + 8500 = 9200 twips expects a right edge near 460 points.
        for (const pdfOracle::Word& w : d.words) {
            const bool matches = right ? w.text.endsWith(text) : w.text.startsWith(text);
            if (w.page == page && matches && std::abs((right ? w.xMax : w.xMin) - x / 20) <= 0.5
                && std::abs(w.yMin - y / 20) <= 0.5)
                return &w;
        }
        // Gives null when no word on that page matches both the text and the place.
        return nullptr;
    }

    // The model of a stored payment as a renderer of that reader builds it.
    PaymentModel modelOf(const QString& kind, qint32 key, LayoutReader reader)
    {
        // Settings are read per reader, so the Layout and Html readers can build different models
        // from the same stored payment.
        PaymentModel model(LayoutSettings::read(appState().iniPath(), kind, reader), windowSession().formats());
        // The kind must be one that PreviewKind::find resolves, because its result is used
        // directly; the key binds the query's single parameter.
        auto header = db().query(PreviewKind::find(kind)->headerQuery(), {key});
        EXPECT_TRUE(header && header->next());
        SqlPaymentDataSource source(db());
        // readHead runs only on a valid current record. Without a header row the expectation
        // fails, yet the model is still returned.
        EXPECT_TRUE(header && header->isValid() && model.readHead(header->record(), source));
        return model;
    }

    // The row height of the application lines in the default font 6.
    static double rowHeight() { return TextMeasurer().lineHeight(TextMeasurer::font("Arial", 10)) + 100; }

    Fakes fakes;
    // Becomes the app's data folder in SetUp and holds payment.pdf.
    TempDataFolder data;
    PaymentLayoutScope layout;
    // Each call to print overwrites this file, so a test reads it right after its own print.
    QString pdf;
};

// Two invoice rows of 100 and 50 and a deposit of 25, checked word by word and against a golden
// raster.
TEST_P(PaymentPrintTest, TheExamplePaymentPrintsItsTotalsInPlace)
{
    REQUIRE_TOOL("pdftotext");
    REQUIRE_TOOL("pdftoppm");
    insertPayment("Payment", 1, "P-1", 7, {{"Invoice", "1001", 100}, {"Invoice", "1002", 50}}, "25",
                  "Thank you for your business");
    const auto engine = print("Payment", {1});
    const pdfOracle::Document d = pdfOracle::read(pdf);
    ASSERT_EQ(d.pages(), 1);
    expectTextsAtTheirPlaces(engine->list(), d);

    // m is the 700-twip margin; every place below is measured from it.
    const double m = 700;
    // The totals block starts below the two application rows, which begin 4090 twips below the
    // margin.
    const double y0 = 4090 + 2 * rowHeight();
    EXPECT_TRUE(wordAt(d, 1, "Amount:", m + 7125, m + 2535, true));
    // The test expects 175.00 here, the rows' 150 plus the 25 deposit, right-aligned on the same
    // line as "Amount:".
    EXPECT_TRUE(wordAt(d, 1, "175.00", m + 8500, m + 2535, true));
    EXPECT_TRUE(wordAt(d, 1, "Total:", m + 4000, m + y0 + 50));
    EXPECT_TRUE(wordAt(d, 1, "150.00", m + 6780, m + y0 + 50, true));
    EXPECT_TRUE(wordAt(d, 1, "Deposit:", m + 4000, m + y0 + 405));
    EXPECT_TRUE(wordAt(d, 1, "25.00", m + 6780, m + y0 + 405, true));
    EXPECT_TRUE(wordAt(d, 1, "Buyer", m + 1215, m + 1725));
    // The second row sits one row height below the first, and its number is right-aligned at 2200.
    EXPECT_TRUE(wordAt(d, 1, "Invoice", m, m + 4090 + rowHeight() + 50));
    EXPECT_TRUE(wordAt(d, 1, "1002", m + 2200, m + 4090 + rowHeight() + 50, true));
    // The page is rastered in grey at 50 dpi and compared with the stored golden image.
    EXPECT_TRUE(matchesGolden(pdfOracle::raster(pdf, 1, 50), QStringLiteral("payment-example")));
}

TEST_P(PaymentPrintTest, AVendorPaymentNamesReceivingListsAndPurchaseOrders)
{
    REQUIRE_TOOL("pdftotext");
    insertPayment("PaymentVen", 4, "V-1", 3, {{"Receive", "R-1", 30}, {"POrder", "PO-1", 20}}, "0");
    const auto engine = print("PaymentVen", {4});
    const pdfOracle::Document d = pdfOracle::read(pdf);
    ASSERT_EQ(d.pages(), 1);
    expectTextsAtTheirPlaces(engine->list(), d);
    const double m = 700;
    EXPECT_TRUE(wordAt(d, 1, "Receive", m, m + 4090 + 50));
    EXPECT_TRUE(wordAt(d, 1, "POrder", m, m + 4090 + rowHeight() + 50));
    // The kind name itself prints right-aligned in the title line.
    EXPECT_TRUE(wordAt(d, 1, "PaymentVen", m + 8000, m + 405, true));
    EXPECT_TRUE(wordAt(d, 1, "Maker", m + 1215, m + 1725));
    EXPECT_TRUE(wordAt(d, 1, "V-3", m + 8500, m + 1995, true));
}

TEST_P(PaymentPrintTest, FortyRowsBreakWhereTheMeasuredRowsNoLongerFit)
{
    REQUIRE_TOOL("pdftotext");
    QList<Application> rows;
    // The numbers D01 to D40 carry applied amounts of 1 to 40.
    for (int i = 1; i <= 40; ++i)
        rows.append({"Invoice", QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0')), double(i)});
    insertPayment("Payment", 2, "P-40", 7, rows, "0");
    const auto engine = print("Payment", {2});
    const pdfOracle::Document d = pdfOracle::read(pdf);
    ASSERT_EQ(d.pages(), 2);

    // A row goes to a new page when its bottom and one more row would pass
    // 50 twips above the bottom margin.
    const double h = rowHeight();
    int onPageOne = 0;
    // The loop stops at the first n where 4090 + 50 + (n + 2)·h + 700 reaches 15840 − 700 = 15140,
    // that is where (n + 2)·h ≥ 10300. With h = 330, n = 29 still passes (31·330 = 10230), so the
    // count ends at 30.
    while (4090 + 50 + (onPageOne + 2) * h + 700 < 15840 - 700)
        ++onPageOne;
    // At least one row must spill onto page 2, or the page-2 checks below test nothing.
    ASSERT_LT(onPageOne, 40);
    for (int i = 1; i <= 40; ++i) {
        SCOPED_TRACE(i);
        const QString number = QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0'));
        const bool first = i <= onPageOne;
        // On page 2 the rows restart 650 twips below the margin, counted from the first row that
        // did not fit, and each word sits 50 twips below its row's top.
        const double top = first ? 4090 + (i - 1) * h + 50 : 650 + (i - 1 - onPageOne) * h + 50;
        EXPECT_TRUE(wordAt(d, first ? 1 : 2, number, 700 + 2200, 700 + top, true));
    }
    // The page number is right-aligned at 9600 in page 2's heading line.
    EXPECT_TRUE(wordAt(d, 2, "2", 700 + 9600, 700, true)); // "Payment # P-40      Page  2"
    EXPECT_TRUE(wordAt(d, 2, "Document", 700 + 100, 700 + 300));
    expectTextsAtTheirPlaces(engine->list(), d);
}

// Both outputs place the model's head fields and the rows of its own
// company's block for both kinds, whatever field the model's tables hold.
TEST_P(PaymentPrintTest, EveryHeadFieldOfTheModelShowsInPrintAndOnThePage)
{
    REQUIRE_TOOL("pdftotext");
    insertPayment("Payment", 1, "P-1", 7, {{"Invoice", "1001", 100}}, "25");
    insertPayment("PaymentVen", 4, "V-1", 3, {{"Receive", "R-1", 30}}, "0");
    ASSERT_TRUE(db().exec("update Customer set BillingAddress3 = 'Leeds' where CustomerKey = 7"));
    ASSERT_TRUE(db().exec("update Company set BillingAddress3 = 'Hants', BillingAddress4 = 'England'"));
    // Each kind is checked against both models and against its printed and mailed output.
    for (const auto& [kind, key] : {std::pair{QStringLiteral("Payment"), 1}, {QStringLiteral("PaymentVen"), 4}}) {
        SCOPED_TRACE(kind.toStdString());
        const PaymentModel printed = modelOf(kind, key, LayoutReader::Layout);
        const PaymentModel written = modelOf(kind, key, LayoutReader::Html);
        // These counts hold for both kinds after the address updates above.
        EXPECT_EQ(printed.headRows().size(), 10u);
        EXPECT_EQ(printed.companyRows().size(), 3u);
        EXPECT_TRUE(printed.showsPartner());
        EXPECT_TRUE(written.showsPartner());
        const auto engine = print(kind, {key});
        const pdfOracle::Document d = pdfOracle::read(pdf);
        expectTextsAtTheirPlaces(engine->list(), d);
        // Builds the mail page for the single key. A missing or empty page stops this kind.
        const std::optional<QString> page = PaymentToHtml(db(), windowSession().formats(), appState().iniPath(), kind).page({key});
        ASSERT_TRUE(page && !page->isEmpty());
        expectHeadInPrintAndOnPage(printed.headRows(), written.headRows(), engine->list(), d.textOf(1), *page);
        expectHeadInPrintAndOnPage(printed.companyRows(), written.companyRows(), engine->list(), d.textOf(1), *page);
    }
}

// A payment whose partner row the model does not give (a Null partner key,
// or a key whose row is gone) prints and is written without one: the page
// leaves the partner's block out and writes the rest, print lays out the
// block's captions alone.
TEST_P(PaymentPrintTest, APaymentWithoutAPartnerRowShowsNoneOfIt)
{
    REQUIRE_TOOL("pdftotext");
    insertPayment("Payment", 1, "P-1", 7, {{"Invoice", "1001", 100}}, "25");
    insertPayment("PaymentVen", 4, "V-1", 3, {{"Receive", "R-1", 30}}, "0");
    // The partner's name, which must appear in neither output.
    const struct {
        const char* kind;
        qint32 key;
        const char* partner; // its name
    } kinds[] = {{"Payment", 1, "Buyer Ltd"}, {"PaymentVen", 4, "Maker Inc"}};
    // NULL clears the partner key, and 99 stands for a key whose row is gone.
    for (const char* partnerKey : {"NULL", "99"})
        for (const auto& k : kinds) {
            const QString kind = QLatin1String(k.kind);
            SCOPED_TRACE(kind.toStdString() + " " + partnerKey);
            // There is no where clause, so every payment of this kind gets this partner key.
            ASSERT_TRUE(db().exec(QStringLiteral("update %1 set Customer = %2").arg(kind, QLatin1String(partnerKey))));
            const PaymentModel written = modelOf(kind, k.key, LayoutReader::Html);
            EXPECT_FALSE(written.showsPartner());
            EXPECT_EQ(written.headRow(PaymentModel::HeadId::Partner), nullptr);
            const std::optional<QString> page =
                PaymentToHtml(db(), windowSession().formats(), appState().iniPath(), kind).page({k.key});
            ASSERT_TRUE(page && !page->isEmpty());
            EXPECT_FALSE(page->contains(QLatin1String(k.partner)));
            EXPECT_FALSE(page->contains(QStringLiteral("Bill to:")));
            EXPECT_TRUE(page->contains(QStringLiteral("Payment Application:")));
            EXPECT_TRUE(page->contains(QStringLiteral("Own Trading Co")));

            const PaymentModel printed = modelOf(kind, k.key, LayoutReader::Layout);
            // The Layout model still shows the partner block, so print keeps its captions and only
            // the name must be absent.
            EXPECT_TRUE(printed.showsPartner());
            // The returned engine is dropped; only the PDF text is checked.
            print(kind, {k.key});
            const QString text = pdfOracle::read(pdf).textOf(1);
            EXPECT_FALSE(text.contains(QLatin1String(k.partner)));
            for (const PaymentModel::HeadRow& row : printed.headRows())
                if (row.caption) {
                    EXPECT_TRUE(text.contains(row.caption->trimmed())) << row.caption->toStdString();
                }
        }
}

INSTANTIATE_ON_BOTH_ENGINES(PaymentPrintTest);

}
