// Stored documents printed through the fixed layouts onto PDF with the real
// fonts, and read back with the poppler tools: every text where the display
// list puts it, the worked figures on the page, page breaks where the row
// height measured for the font puts them, and page 1 against its golden page.
#include "../app/enginefixture.h"
#include "app/core/appstate.h"
#include "app/services/currentprinter.h"
#include "documents/calc/documenttotals.h"
#include "documents/calc/landedcost.h"
#include "fakes.h"
#include "goldenpage.h"
#include "pdforacle.h"
#include "pdfplaces.h"
#include "printing/printtarget.h"
#include "printing/layouts/documentlayout.h"
#include "printing/previewengine.h"
#include "printing/printdocument.h"
#include "printing/textmeasurer.h"
#include "printtesttools.h"
#include <QDir>
#include <QLocale>
#include <QPageSize>
#include <QPrinter>
#include <cmath>

namespace {

DocumentTotals::Rules saleRules()
{
    return {DocumentTotals::TaxableMatch::YAnyCase, false, 2};
}

}

class DocumentPdfTest : public ViewsEngineTest {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ViewsEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        appState().DataFolder = data.path();
        DocumentLayout::install();
        ASSERT_TRUE(db().exec(QStringLiteral("insert into Company (CompanyKey, CompanyName, BillingAddress1, "
                                             "BillingAddress2, Phone1) values (1, 'Northwind Supply', "
                                             "'12 Harbour Road', 'Portsmouth', '555-0100')")));
        ASSERT_TRUE(db().exec(QStringLiteral("insert into Customer (CustomerKey, CustomNomer, CompanyName, "
                                             "BillingAddress1) values (1, 'C001', 'Acme', '1 Main Street')")));
        ASSERT_TRUE(db().exec(QStringLiteral("insert into Vendor (VendorKey, VendorNomer, CompanyName, "
                                             "BillingAddress1) values (1, '08', 'Coolers Ltd', '9 Dock Lane')")));
        // The batch of the producers runs on the program's connection.
        appState().DbConnection = std::move(m_db);
        m_db = nullptr;
    }
    void TearDown() override
    {
        appState().DbConnection.reset();
        QLocale::setDefault(QLocale::c());
    }
    Database& conn() { return *appState().DbConnection; }

    // The invoice of the sale example: 2 × 50.00 taxable and 1 × 50.00 not,
    // 10 % discount, shipping 10.00, taxes 8 % and 5 % (second on the first),
    // paid 50.00; the totals stored as the calculator gives them.
    void insertSaleExample(Database& db)
    {
        DocumentTotals::Header h;
        h.discountPercent = QStringLiteral("10");
        h.shipping = QStringLiteral("10.00");
        h.taxRate = QStringLiteral("8");
        h.taxRate2 = QStringLiteral("5");
        h.calcTax = h.calcTax2 = true;
        h.signature = QStringLiteral("1");
        h.paid = QStringLiteral("50.00");
        const QList<DocumentTotals::Line> lines{{2.0, 50.0, {}, QStringLiteral("Y")},
                                                {1.0, 50.0, {}, QStringLiteral("N")}};
        const auto r = DocumentTotals::compute(saleRules(), h, lines);
        ASSERT_TRUE(r.ok);
        ASSERT_TRUE(db.exec(QStringLiteral("insert into Invoice (InvKey, InvNomer, Customer, Date, DiscountProc, "
                                           "Discount, SubTotal, Shipping, TaxRate, Tax, TaxRate2, Tax2, Total, "
                                           "BalanceDue, Signature, CalcTax, CalcTax2, Serialized, Comments) "
                                           "values (1, '1001', 1, ?, 10, ?, ?, 10, 8, ?, 5, ?, ?, ?, '1', 1, 1, 0, "
                                           "'Thank you for your order')"),
                            {QDate(2026, 3, 4), *r.discount, r.subTotal, *r.tax, *r.tax2, r.total, r.balanceDue}));
        const char* const descriptions[] = {"Can cooler, blue", "Ashtray"};
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(db.exec(QStringLiteral("insert into InvoiceDetail (InvDetKey, InvNomer, ProductCode, "
                                               "Description, Taxable, Quantity, UnitPrice, Extention) "
                                               "values (?, '1001', ?, ?, ?, ?, 50, ?)"),
                                {i + 1, QStringLiteral("P%1").arg(i + 1), QString::fromLatin1(descriptions[i]),
                                 lines[i].taxable, *lines[i].quantity, *r.lines[i].extension}));
        ASSERT_TRUE(db.exec(QStringLiteral("insert into Payment (PaymentKey, PaymentNomer, Customer, Date, "
                                           "PaidAmount) values (1, 'P-1', 1, ?, 50)"),
                            {QDate(2026, 3, 5)}));
        ASSERT_TRUE(db.exec(QStringLiteral("insert into PaymentDetail (PayDetKey, PaymentNomer, Payment, InvKey, "
                                           "InvNomer, PaidAmount) values (1, 'P-1', 'Invoice', 1, '1001', 50)")));
    }

    // The purchase order example: 2 × 10.00 taxable and 1 × 5.00 not, 10 %
    // discount, shipping 3.00, tax 8 %.
    void insertPurchaseExample(Database& db)
    {
        DocumentTotals::Header h;
        h.discountPercent = QStringLiteral("10");
        h.shipping = QStringLiteral("3.00");
        h.taxRate = QStringLiteral("8");
        h.calcTax = true;
        const QList<DocumentTotals::Line> lines{{2.0, 10.0, {}, QStringLiteral("Y")},
                                                {1.0, 5.0, {}, QStringLiteral("N")}};
        const auto r = DocumentTotals::compute({DocumentTotals::TaxableMatch::YExact, true, 2}, h, lines);
        ASSERT_TRUE(r.ok);
        ASSERT_TRUE(db.exec(QStringLiteral("insert into POrder (POrdKey, POrdNomer, Vendor, Date, DiscountProc, "
                                           "Discount, SubTotal, Shipping, TaxRate, Tax, Total, BalanceDue, CalcTax) "
                                           "values (1, 'PO-1', 1, ?, 10, ?, ?, 3, 8, ?, ?, ?, 1)"),
                            {QDate(2026, 3, 4), *r.discount, r.subTotal, *r.tax, r.total, r.balanceDue}));
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(db.exec(QStringLiteral("insert into POrderDetail (POrdDetKey, POrdNomer, ProductCode, "
                                               "Description, Taxable, Quantity, UnitPrice, Extention) "
                                               "values (?, 'PO-1', ?, ?, ?, ?, ?, ?)"),
                                {i + 1, QStringLiteral("P%1").arg(i + 1), QStringLiteral("Item %1").arg(i + 1),
                                 lines[i].taxable, *lines[i].quantity, *lines[i].price, *r.lines[i].extension}));
    }

    // The landed-cost example: 10 received at 5.00 taxable and 5 at 10.00
    // not, 10 % discount, shipping 20.00, tax 8 %.
    void insertReceivingExample(Database& db)
    {
        LandedCost::Header h;
        h.discountPercent = QStringLiteral("10");
        h.shipping = QStringLiteral("20.00");
        h.taxRate = QStringLiteral("8");
        h.calcTax = true;
        h.discount = QStringLiteral("0.00");
        h.tax = QStringLiteral("0.00");
        QList<LandedCost::Line> lines(2);
        lines[0].received = 10;
        lines[0].receivePrice = 5;
        lines[0].taxable = QStringLiteral("Y");
        lines[1].received = 5;
        lines[1].receivePrice = 10;
        lines[1].taxable = QStringLiteral("N");
        const auto r = LandedCost::compute(h, lines);
        ASSERT_TRUE(r.ok);
        ASSERT_TRUE(db.exec(QStringLiteral("insert into Receiver (ReceiverKey, ReceiverNomer, Vendor, Date, "
                                           "VendorInv, POrdNomer, DiscountProc, Discount, SubTotal, Shipping, "
                                           "TaxRate, Tax, Total, BalanceDue, CalcTax, Serialized) "
                                           "values (1, 'R-1', 1, ?, 'V-77', 'PO-1', 10, ?, ?, 20, 8, ?, ?, ?, 1, 0)"),
                            {QDate(2026, 3, 6), *r.discount, *r.subTotal, *r.tax, *r.total, *r.balanceDue}));
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(db.exec(QStringLiteral("insert into ReceiverDetail (RecDetKey, ReceiverNomer, ProductCode, "
                                               "Description, Taxable, Quantity, ToDayReceiv, ReceivPrice, Costs, "
                                               "Extention) values (?, 'R-1', ?, ?, ?, ?, ?, ?, ?, ?)"),
                                {i + 1, QStringLiteral("P%1").arg(i + 1), QStringLiteral("Item %1").arg(i + 1),
                                 lines[i].taxable, *lines[i].received, *lines[i].received, *lines[i].receivePrice,
                                 *r.lines[i].costs, *r.lines[i].extension}));
    }

    // Lays the document out as the preview does, prints it through the
    // editors' Print command onto a PDF and reads the file back.
    pdfOracle::Document printed(const QString& kind, qint32 key, const QString& name,
                                std::unique_ptr<PreviewEngine>& engine)
    {
        const QString pdf = QDir(testOutputDir()).filePath(name + (isPg() ? "-pg.pdf" : ".pdf"));
        QFile::remove(pdf);
        printTest::usePdfPrinter(pdf);
        PreviewBatch batch;
        batch.kind = kind;
        batch.keys = {key};
        batch.mode = PreviewMode::Fixed;
        engine = std::make_unique<PreviewEngine>(batch, &conn(), PrintTarget::program());
        engine->finish();
        EXPECT_TRUE(engine->failedKeys().isEmpty());

        CommonDialogs::PrintChoice all;
        all.flags = 4;
        fakes.dialogs->printers.push_back(all);
        Printing::printDocument(kind, key, Printing::OutputMode::Print);
        EXPECT_TRUE(fakes.messages->shown.isEmpty());
        return pdfOracle::read(pdf);
    }

    Fakes fakes;
    TempDataFolder data;
};

// The worked documents: every text at its place, the figures on page 1,
// and page 1 as on its golden page (the same from both engines).
TEST_P(DocumentPdfTest, WorkedDocumentsPrintTheirFiguresAtTheirPlaces)
{
    REQUIRE_TOOL("pdftotext");
    insertSaleExample(conn());
    insertPurchaseExample(conn());
    insertReceivingExample(conn());
    const struct {
        const char* kind;
        const char* name;
        QStringList figures;
        const char* golden; // nullptr: no golden page
    } cases[] = {
        {"Invoice", "sale-example",
         {"10 %", "-15.00", "135.00", "10.00", "8.000 %", "7.20", "5.000 %", "4.86", "157.06", "50.00", "107.06"},
         "invoice-page1"},
        {"POrder", "purchase-example", {"-2.50", "22.50", "3.00", "1.44", "26.94"}, nullptr},
        {"Receiver", "receiving-example", {"5.90", "10.92", "59.00", "54.60", "113.60"}, "receiving-page1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<PreviewEngine> engine;
        const pdfOracle::Document pdf = printed(c.kind, 1, c.name, engine);
        ASSERT_EQ(pdf.pages(), engine->pageCount());
        ASSERT_EQ(pdf.pages(), 1);
        expectTextsAtTheirPlaces(engine->list(), pdf);
        const QString page = pdf.textOf(1);
        for (const QString& figure : c.figures)
            EXPECT_TRUE(page.contains(figure)) << figure.toStdString() << " not in: " << page.toStdString();
        if (c.golden) {
            const QString file = QDir(testOutputDir()).filePath(QString::fromLatin1(c.name) +
                                                                 (isPg() ? "-pg.pdf" : ".pdf"));
            EXPECT_TRUE(matchesGolden(pdfOracle::raster(file, 1, 72), QString::fromLatin1(c.golden)));
        }
    }
}

// Sixty one-row lines: each page holds the rows that fit below its heads
// for the row height the font measures, and the rows continue in order.
TEST_P(DocumentPdfTest, LongInvoiceBreaksWhereTheMeasuredRowsNoLongerFit)
{
    REQUIRE_TOOL("pdftotext");
    ASSERT_TRUE(conn().exec(QStringLiteral("insert into Invoice (InvKey, InvNomer, Customer, Date, Total, "
                                           "BalanceDue) values (2, '1002', 1, ?, 600, 600)"),
                            {QDate(2026, 3, 4)}));
    for (int i = 1; i <= 60; ++i)
        ASSERT_TRUE(conn().exec(QStringLiteral("insert into InvoiceDetail (InvDetKey, InvNomer, ProductCode, "
                                               "Description, Taxable, Quantity, UnitPrice, Extention) "
                                               "values (?, '1002', ?, 'Line item', 'N', 1, 10, 10)"),
                                {i, QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'))}));
    std::unique_ptr<PreviewEngine> engine;
    const pdfOracle::Document pdf = printed(QStringLiteral("Invoice"), 2, QStringLiteral("long-invoice"), engine);
    ASSERT_EQ(pdf.pages(), engine->pageCount());
    expectTextsAtTheirPlaces(engine->list(), pdf);

    // The row height as printed: the distance between two rows of the page.
    const pdfOracle::Word* first = pdf.find(1, QStringLiteral("L01"));
    const pdfOracle::Word* second = pdf.find(1, QStringLiteral("L02"));
    ASSERT_TRUE(first && second);
    const double h = (second->yMin - first->yMin) * 20;
    // A row fits while the one after it would still end above the bottom
    // margin: rows start 50 below the band (4200 on page 1, 650 after it).
    const double limit = 15840 - 700 - 700 - 50;
    QList<int> perPage;
    for (double band : {4200.0, 650.0, 650.0}) {
        int rows = 0;
        while (band + (rows + 2) * h < limit)
            ++rows;
        perPage << rows;
    }
    int line = 1;
    for (int page = 1; line <= 60; ++page) {
        ASSERT_LE(page, pdf.pages());
        for (int r = 0; r < perPage[std::min(page, 3) - 1] && line <= 60; ++r, ++line) {
            const QString code = QStringLiteral("L%1").arg(line, 2, 10, QLatin1Char('0'));
            const pdfOracle::Word* w = pdf.find(page, code);
            ASSERT_NE(w, nullptr) << code.toStdString() << " not on page " << page;
        }
    }
    EXPECT_GE(pdf.pages(), 2);
    EXPECT_TRUE(pdf.textOf(2).contains(QStringLiteral("Invoice # 1002")));
}

INSTANTIATE_ON_BOTH_ENGINES(DocumentPdfTest);
