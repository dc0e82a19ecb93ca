// Stored documents printed through the fixed layouts onto PDF with the real
// fonts, and read back with the poppler tools: every text where the display
// list puts it, the worked figures on the page, page breaks where the row
// height measured for the font puts them, and page 1 against its golden page.
#include "../app/enginefixture.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/services/ui/currentprinter.h"
#include "app/settings/inifile.h"
#include "app/util/amountformatter.h"
#include "app/util/displayformat.h"
#include "documents/calc/documenttotals.h"
#include "documents/calc/landedcost.h"
#include "fakes.h"
#include "goldenpage.h"
#include "headwalk.h"
#include "keptcopy.h"
#include "mail/documenttohtml.h"
#include "mail/htmlblocks.h"
#include "pdforacle.h"
#include "pdfplaces.h"
#include "printing/printtarget.h"
#include "printing/layouts/documentlayout.h"
#include "printing/layouts/documentmodel.h"
#include "printing/layouts/sqldocumentdatasource.h"
#include "printing/previewkind.h"
#include "printing/previewengine.h"
#include "printing/printdocument.h"
#include "printing/textmeasurer.h"
#include "lists/listkind.h"
#include "lists/listmodel.h"
#include "lists/listquery.h"
#include "printtesttools.h"
#include <QDir>
#include <QLocale>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

DocumentTotals::Rules saleRules()
{
    return {DocumentTotals::TaxableMatch::YAnyCase, false, 2};
}

}

// Fixture for every test here. It stores one company, customer 1 and vendor 1, then hands its
// connection to the program's window session, so the producers and the helpers below share that
// one connection. Each test runs once per engine, and isPg() keeps the two runs' output files
// apart.
class DocumentPdfTest : public ViewsEngineTest {
protected:
    void SetUp() override
    {
        // Pins the default locale to US English before the base set-up, so that figures and dates
        // print in one known form. Tests that want another locale set it themselves, and TearDown
        // returns to C.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ViewsEngineTest::SetUp();
        // A skipped engine or a failed base set-up leaves no database to fill, so the inserts
        // below would fail on a missing connection.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Points the data folder at this test's temporary folder, so the ini file that options and
        // layouts are read from belongs to this test alone.
        appState().DataFolder = data.path();
        // The fixed layouts must be installed before any preview or print reads them.
        DocumentLayout::install();
        // Company key 1 is the printing company whose rows the head test expects to find in the
        // company block.
        ASSERT_TRUE(db().exec(QStringLiteral("insert into Company (CompanyKey, CompanyName, BillingAddress1, "
                                             "BillingAddress2, Phone1) values (1, 'Northwind Supply', "
                                             "'12 Harbour Road', 'Portsmouth', '555-0100')")));
        // Customer 1 and vendor 1 are the partners every inserted document points at; the partner
        // test later breaks exactly these links.
        ASSERT_TRUE(db().exec(QStringLiteral("insert into Customer (CustomerKey, CustomNomer, CompanyName, "
                                             "BillingAddress1) values (1, 'C001', 'Acme', '1 Main Street')")));
        ASSERT_TRUE(db().exec(QStringLiteral("insert into Vendor (VendorKey, VendorNomer, CompanyName, "
                                             "BillingAddress1) values (1, '08', 'Coolers Ltd', '9 Dock Lane')")));
        // The batch of the producers runs on the program's connection.
        windowSession().DbConnection = std::move(m_db);
        m_db = nullptr;
    }
    void TearDown() override
    {
        // Drops the connection that SetUp moved into the window session, so the next test starts
        // without it.
        windowSession().DbConnection.reset();
        QLocale::setDefault(QLocale::c());
    }
    // Every helper below queries through the connection now held by the window session, not
    // through the fixture's own m_db, which SetUp has emptied.
    Database& conn() { return *windowSession().DbConnection; }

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
        // The stored figures come from the calculator rather than by hand. 100.00 taxable plus
        // 50.00 not gives 150.00. The 10 % discount is 15.00, leaving 135.00. Tax at 8 % of the
        // discounted 90.00 taxable is 7.20, and tax2 at 5 % of 97.20 is 4.86. The total is 135.00
        // + 10.00 + 7.20 + 4.86 = 157.06, and after 50.00 paid the balance is 107.06, as the
        // worked test reads them.
        const auto r = DocumentTotals::compute(saleRules(), h, lines);
        // The optional figures below are dereferenced, so compute must have succeeded before the
        // insert.
        ASSERT_TRUE(r.ok);
        // The date and the computed figures bind in the order of the question marks. DiscountProc,
        // Shipping and the two rates are written as literals that must match the header given to
        // the calculator.
        ASSERT_TRUE(db.exec(QStringLiteral("insert into Invoice (InvKey, InvNomer, Customer, Date, DiscountProc, "
                                           "Discount, SubTotal, Shipping, TaxRate, Tax, TaxRate2, Tax2, Total, "
                                           "BalanceDue, Signature, CalcTax, CalcTax2, Serialized, Comments) "
                                           "values (1, '1001', 1, ?, 10, ?, ?, 10, 8, ?, 5, ?, ?, ?, '1', 1, 1, 0, "
                                           "'Thank you for your order')"),
                            {QDate(2026, 3, 4), *r.discount, r.subTotal, *r.tax, *r.tax2, r.total, r.balanceDue}));
        const char* const descriptions[] = {"Can cooler, blue", "Ashtray"};
        // Row i takes its taxable flag, quantity and extension from the same entry of lines and
        // r.lines, so descriptions, lines and the calculator's results must stay in step.
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(db.exec(QStringLiteral("insert into InvoiceDetail (InvDetKey, InvNomer, ProductCode, "
                                               "Description, Taxable, Quantity, UnitPrice, Extention) "
                                               "values (?, '1001', ?, ?, ?, ?, 50, ?)"),
                                {i + 1, QStringLiteral("P%1").arg(i + 1), QString::fromLatin1(descriptions[i]),
                                 lines[i].taxable, *lines[i].quantity, *r.lines[i].extension}));
        // The payment of 50.00 and the detail linking it to invoice 1001 give the paid row that
        // the preview reads for Paid Amount and Balance Due.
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
        // The purchase rules are passed inline with YExact. Worked: 20.00 taxable plus 5.00 gives
        // 25.00, the discount is 2.50 leaving 22.50, and tax at 8 % of 18.00 is 1.44. The total is
        // 22.50 + 3.00 + 1.44 = 26.94.
        const auto r = DocumentTotals::compute({DocumentTotals::TaxableMatch::YExact, true, 2}, h, lines);
        ASSERT_TRUE(r.ok);
        ASSERT_TRUE(db.exec(QStringLiteral("insert into POrder (POrdKey, POrdNomer, Vendor, Date, DiscountProc, "
                                           "Discount, SubTotal, Shipping, TaxRate, Tax, Total, BalanceDue, CalcTax) "
                                           "values (1, 'PO-1', 1, ?, 10, ?, ?, 3, 8, ?, ?, ?, 1)"),
                            {QDate(2026, 3, 4), *r.discount, r.subTotal, *r.tax, r.total, r.balanceDue}));
        // Unlike the invoice insert, which writes a literal 50, the unit price here comes from
        // each line.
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
        // LandedCost takes its header figures as text, like DocumentTotals.
        LandedCost::Header h;
        h.discountPercent = QStringLiteral("10");
        h.shipping = QStringLiteral("20.00");
        h.taxRate = QStringLiteral("8");
        h.calcTax = true;
        // Discount and tax start at zero in the header; the values stored below are the ones
        // compute returns in r.
        h.discount = QStringLiteral("0.00");
        h.tax = QStringLiteral("0.00");
        QList<LandedCost::Line> lines(2);
        lines[0].received = 10;
        lines[0].receivePrice = 5;
        lines[0].taxable = QStringLiteral("Y");
        lines[1].received = 5;
        lines[1].receivePrice = 10;
        lines[1].taxable = QStringLiteral("N");
        // Worked: landed unit costs of 5.90 and 10.92, times 10 and 5 received, give extensions
        // 59.00 and 54.60, which total 113.60, as the worked test reads them.
        const auto r = LandedCost::compute(h, lines);
        ASSERT_TRUE(r.ok);
        ASSERT_TRUE(db.exec(QStringLiteral("insert into Receiver (ReceiverKey, ReceiverNomer, Vendor, Date, "
                                           "VendorInv, POrdNomer, DiscountProc, Discount, SubTotal, Shipping, "
                                           "TaxRate, Tax, Total, BalanceDue, CalcTax, Serialized) "
                                           "values (1, 'R-1', 1, ?, 'V-77', 'PO-1', 10, ?, ?, 20, 8, ?, ?, ?, 1, 0)"),
                            {QDate(2026, 3, 6), *r.discount, *r.subTotal, *r.tax, *r.total, *r.balanceDue}));
        // Quantity and ToDayReceiv both take the received count. Costs and Extention take the
        // calculator's per-line results.
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(db.exec(QStringLiteral("insert into ReceiverDetail (RecDetKey, ReceiverNomer, ProductCode, "
                                               "Description, Taxable, Quantity, ToDayReceiv, ReceivPrice, Costs, "
                                               "Extention) values (?, 'R-1', ?, ?, ?, ?, ?, ?, ?, ?)"),
                                {i + 1, QStringLiteral("P%1").arg(i + 1), QStringLiteral("Item %1").arg(i + 1),
                                 lines[i].taxable, *lines[i].received, *lines[i].received, *lines[i].receivePrice,
                                 *r.lines[i].costs, *r.lines[i].extension}));
    }

    // Lays the document out as the preview does, prints it through the
    // editors' Print command onto a PDF and reads the file back; the
    // program's session unless another is given.
    pdfOracle::Document printed(const QString& kind, qint32 key, const QString& name,
                                std::unique_ptr<PreviewEngine>& engine, Session& session = windowSession())
    {
        // The name carries a per-engine suffix, so the two runs of one test do not overwrite each
        // other's PDF. The worked test rebuilds this same name to raster the file for its golden
        // page.
        const QString pdf = QDir(testOutputDir()).filePath(name + (isPg() ? "-pg.pdf" : ".pdf"));
        // Removing any earlier file means a print that writes nothing cannot pass by reading a PDF
        // left from a previous run.
        QFile::remove(pdf);
        printTest::usePdfPrinter(pdf);
        // Lays the one document out in fixed mode on the given session's connection and formats.
        // The engine goes back through the reference so callers can compare its display list with
        // the PDF.
        PreviewBatch batch;
        batch.iniPath = appState().iniPath();
        batch.kind = kind;
        batch.keys = {key};
        batch.mode = PreviewMode::Fixed;
        engine = std::make_unique<PreviewEngine>(batch, session.DbConnection.get(), session.formats(),
                                                 PrintTarget::program());
        engine->finish();
        // A key the engine could not lay out would be listed in failedKeys.
        EXPECT_TRUE(engine->failedKeys().isEmpty());

        // The print command asks the fake dialogs for a printer choice; pushing one answer here
        // lets it proceed without a user.
        CommonDialogs::PrintChoice all;
        all.flags = 4;
        fakes.dialogs->printers.push_back(all);
        // Runs the editors' Print path, which writes to the PDF printer set up above. Any message
        // it shows is caught by the fake and fails the check below.
        Printing::printDocument(session, appState().iniPath(), kind, key, Printing::OutputMode::Print);
        EXPECT_TRUE(fakes.messages->shown.isEmpty());
        // pdfOracle reads the file back with the poppler tools, which is why every test that
        // prints first requires pdftotext.
        return pdfOracle::read(pdf);
    }

    // The model of a stored document as a renderer builds it: the header
    // and paid rows as the preview reads them, the balance as it stands.
    DocumentModel modelOf(const QString& kind, qint32 key, LayoutReader reader, DocumentModel::Forms forms)
    {
        // Expects a kind that PreviewKind knows; the result is used directly.
        const PreviewKind* k = PreviewKind::find(kind);
        QSqlRecord header, paid;
        // The header row is read with the kind's own query. A missing row leaves header empty and
        // is reported by the expectation.
        auto h = conn().query(k->headerQuery(), {key});
        EXPECT_TRUE(h && h->next());
        if (h && h->isValid())
            header = h->record();
        // When there is no paid row, paid stays empty, so Paid reads as a null value in the
        // balance below.
        auto p = conn().query(k->paidQuery(false), {key});
        if (p && p->next())
            paid = p->record();
        // Balance Due is recomputed from Total and Paid through the session's formats, as the
        // preview does, instead of being taken from the stored column.
        header.setValue(QStringLiteral("BalanceDue"),
                        windowSession().formats().balanceDue(header.value(QStringLiteral("Total")),
                                                             paid.value(QStringLiteral("Paid"))));
        SqlDocumentDataSource source(conn());
        // The settings come from the ini for this kind through the given reader, so the Layout and
        // Html readers can give different models of one document. forms picks the print or page
        // forms.
        DocumentModel model(LayoutSettings::read(appState().iniPath(), kind, reader), forms, windowSession().formats());
        model.build(header, paid, source);
        return model;
    }
    QString html(const QString& kind, qint32 key)
    {
        // Gets the HTML the mail writer builds for one key. A missing page fails the expectation
        // and yields an empty string, so the callers' searches simply miss.
        const std::optional<QString> page = DocumentToHtml(conn(), windowSession().formats(), appState().iniPath(), kind).page({key});
        EXPECT_TRUE(page && !page->isEmpty());
        return page.value_or(QString());
    }
    static void setOption(const char* key, const char* value)
    {
        // Every switch is written under the Invoice section of the ini file, so only invoice
        // layouts and pages see it.
        ASSERT_TRUE(WriteINI(appState().iniPath(), QStringLiteral("Invoice"), QLatin1String(key), QLatin1String(value)));
    }

    Fakes fakes;
    TempDataFolder data;
};

namespace {

// The exact wrapper, spacing included, that the HTML page puts around a totals caption or value;
// onPage searches for it literally.
QString font4(const QString& text)
{
    return QStringLiteral("<FONT FACE=\"Arial\" SIZE= 4>%1</FONT>").arg(text);
}

// A totals figure as the page writes it: nothing when its caption cell is
// empty; else the text of the value cell after it, "" when there is none.
std::optional<QString> onPage(const QString& page, const QString& caption)
{
    // The caption's bold closes before its cell does, so this text marks the end of a caption cell
    // and not of a value cell.
    const QString cell = font4(caption) + QStringLiteral("</B></TD>");
    const qsizetype at = page.indexOf(cell);
    // An empty caption means a hidden line, and a caption that is not on the page also gives
    // nothing.
    if (caption.isEmpty() || at < 0)
        return std::nullopt;
    const QString rest = page.mid(at + cell.size());
    const qsizetype end = rest.indexOf(QStringLiteral("</TD>"));
    // The next cell, up to its own closing tag.
    const QString next = rest.left(end);
    // When the following cell is not a td, or is bold and so is the next caption, the caption has
    // no value, and the result is an empty string rather than nothing.
    if (!next.startsWith(QStringLiteral("<TD")) || next.contains(QStringLiteral("<B>")))
        return QString();
    const qsizetype open = next.indexOf(QStringLiteral("SIZE= 4>"));
    // The 8 skips "SIZE= 4>". For example, a cell ending in SIZE= 4> 10</FONT> yields " 10".
    return next.mid(open + 8).chopped(7); // less "</FONT>"
}

// The same on the printed page: the caption in the totals block (below the
// comments caption) and the right-aligned text on its line at `valueX`.
std::optional<QString> inPrint(const DisplayList& list, const QString& caption, double valueX)
{
    // The Comments caption anchors the totals block. A matching text above it, in the head for
    // instance, is never taken as a totals caption.
    const auto block = std::find_if(list.texts().begin(), list.texts().end(),
                                    [](const TextItem& t) { return t.Text == QLatin1String("Comments:"); });
    if (caption.isEmpty() || block == list.texts().end())
        return std::nullopt;
    for (const TextItem& c : list.texts()) {
        // Only captions on the anchor's page and at or below its Top count, and the first such
        // match decides.
        if (c.Text != caption || c.Top < block->Top || c.Page != block->Page)
            continue;
        // The value is the right-aligned text (Align 1) on exactly the same Top whose Left is 700
        // past valueX. Callers pass 9750 for amounts and 7000 for rates. The sum is cast to float
        // for the equality with Left.
        for (const TextItem& v : list.texts())
            if (v.Page == c.Page && v.Top == c.Top && v.Align == 1 && v.Left == float(700 + valueX))
                return v.Text;
        // A caption with no value beside it gives an empty string, which differs from nullopt for
        // a caption that is missing.
        return QString();
    }
    return std::nullopt;
}

}

// Both outputs place the model's totals lines, whatever its table holds: a
// line added to the table shows (and hides under its switch) in the PDF
// and on the page without either renderer naming it.
TEST_P(DocumentPdfTest, EveryTotalsLineOfTheModelShowsInPrintAndOnThePage)
{
    // Skips the test where the poppler tool is missing, because printed() reads the PDF back with
    // it.
    REQUIRE_TOOL("pdftotext");
    insertSaleExample(conn());
    // Four runs: no switch on, then three pairs. Each switch turned on hides the captions listed
    // for it in gone below.
    const std::vector<std::vector<const char*>> switchSets = {{}, {"Check14", "Check9"}, {"Check13", "Check8"},
                                                              {"Check3", "Check4"}};
    int run = 0;
    for (const auto& on : switchSets) {
        SCOPED_TRACE(run);
        // All six switches are reset first, because setOption writes the ini file and a previous
        // run's switches would otherwise stay on.
        for (const char* key : {"Check3", "Check4", "Check8", "Check9", "Check13", "Check14"})
            setOption(key, "0");
        for (const char* key : on)
            setOption(key, "1");
        // The print model reads the layout settings and the page model the HTML ones. Both must
        // give the same number of totals lines, paired by index.
        const DocumentModel print = modelOf("Invoice", 1, LayoutReader::Layout, DocumentModel::Forms::print());
        const DocumentModel page = modelOf("Invoice", 1, LayoutReader::Html, DocumentModel::Forms::html());
        ASSERT_FALSE(print.totals().empty());
        ASSERT_EQ(page.totals().size(), print.totals().size());

        std::unique_ptr<PreviewEngine> engine;
        // run++ gives each switch set its own PDF name, and SCOPED_TRACE above reports the same
        // number.
        const pdfOracle::Document pdf = printed("Invoice", 1, QStringLiteral("totals-%1").arg(run++), engine);
        expectTextsAtTheirPlaces(engine->list(), pdf);
        const QString text = pdf.textOf(1);
        const QString htmlPage = html("Invoice", 1);
        int hidden = 0;
        for (size_t i = 0; i < print.totals().size(); ++i) {
            const DocumentModel::TotalLine& p = print.totals()[i];
            const DocumentModel::TotalLine& h = page.totals()[i];
            // Equal ids confirm that pairing by index matched the same totals line in both models.
            EXPECT_EQ(p.id, h.id);
            const struct {
                const DocumentModel::Cell& printed;
                const DocumentModel::Cell& written;
                double x;
            } cells[] = {{p.amount, h.amount, 9750}, {p.rate, h.rate, 7000}};
            for (const auto& c : cells) {
                // A line without a rate has no rate cell to compare. Comparing addresses picks out
                // the rate entry of the pair.
                if (&c.printed == &p.rate && !p.hasRate)
                    continue;
                // A cell must show in both outputs or in neither.
                EXPECT_EQ(c.printed.shown, c.written.shown) << int(p.id);
                if (c.printed.shown) {
                    EXPECT_EQ(inPrint(engine->list(), c.printed.caption, c.x), c.printed.value) << int(p.id);
                    EXPECT_TRUE(text.contains(c.printed.value)) << c.printed.value.toStdString();
                    // The page writes captions escaped, so the caption is escaped before it is
                    // searched for.
                    EXPECT_EQ(onPage(htmlPage, HtmlBlocks::escape(c.written.caption)), c.written.value) << int(p.id);
                } else {
                    // A hidden cell leaves caption and value empty in both models. That is also
                    // what makes inPrint and onPage return nothing for it.
                    ++hidden;
                    EXPECT_TRUE(c.printed.caption.isEmpty() && c.printed.value.isEmpty());
                    EXPECT_TRUE(c.written.caption.isEmpty() && c.written.value.isEmpty());
                }
            }
        }
        // What the switches hide is hidden in both: the discount line is
        // never shown here (10 % shows; its amount is not zero either).
        const std::map<const char*, QStringList> gone = {
            {"Check14", {"Shipping:"}}, {"Check9", {"Total:"}}, {"Check13", {"Tax Rate %:"}},
            {"Check8", {"Tax2 Rate %:", "Tax2:"}}, {"Check3", {"Paid Amount:"}}, {"Check4", {"Balance Due:"}}};
        for (const char* key : on)
            for (const QString& caption : gone.at(key)) {
                // A hidden caption must be absent at both value positions, since either position
                // would place it in the totals block.
                EXPECT_FALSE(inPrint(engine->list(), caption, 9750) || inPrint(engine->list(), caption, 7000))
                    << caption.toStdString();
                EXPECT_FALSE(onPage(htmlPage, caption)) << caption.toStdString();
            }
        // With no switch on nothing is hidden, and every switch set used here hides at least one
        // cell.
        EXPECT_EQ(hidden > 0, !on.empty());
    }
}

// A document is printed and mailed in the formats of the session it is
// printed for: with three places, 10.000 less 3.333 paid owes 6.667 on the
// page and in the HTML, though the program's own session rounds to two.
TEST_P(DocumentPdfTest, BalanceDueRoundsToThePlacesOfTheSessionItIsPrintedFor)
{
    REQUIRE_TOOL("pdftotext");
    // Invoice 7 totals 10 with no tax. Its own payment of 3.333 is linked by the detail below.
    ASSERT_TRUE(conn().exec(QStringLiteral("insert into Invoice (InvKey, InvNomer, Customer, Date, SubTotal, Total, "
                                           "BalanceDue, CalcTax, CalcTax2, Serialized) "
                                           "values (7, '1007', 1, ?, 10, 10, 10, 0, 0, 0)"),
                            {QDate(2026, 3, 4)}));
    ASSERT_TRUE(conn().exec(QStringLiteral("insert into Payment (PaymentKey, PaymentNomer, Customer, Date, "
                                           "PaidAmount) values (1, 'P-7', 1, ?, 3.333)"),
                            {QDate(2026, 3, 5)}));
    ASSERT_TRUE(conn().exec(QStringLiteral("insert into PaymentDetail (PayDetKey, PaymentNomer, Payment, InvKey, "
                                           "InvNomer, PaidAmount) values (1, 'P-7', 'Invoice', 7, '1007', 3.333)")));
    // These three off keeps Paid Amount, Balance Due and Total showing; the first test shows that
    // each of them, when on, hides one of these captions.
    for (const char* key : {"Check3", "Check4", "Check9"})
        setOption(key, "0");
    // The window session's formats are saved here so they can be restored at the end.
    const NumberFormats before = windowSession().formats();
    // The program's own session rounds to two places, so any figure taken from its formats would
    // differ from the three-place session's.
    windowSession().AmountFormat = windowSession().PriceFormat = QStringLiteral("###,##0.00");
    Session three;
    three.AmountFormat = three.PriceFormat = QStringLiteral("###,##0.000");
    // The connection moves into three. The window session holds none until it is moved back below,
    // so conn() and html() must not be used in between.
    three.DbConnection = std::move(windowSession().DbConnection);

    std::unique_ptr<PreviewEngine> engine;
    const pdfOracle::Document pdf = printed("Invoice", 7, QStringLiteral("three-places"), engine, three);
    const struct {
        const char* caption;
        const char* value;
    } figures[] = {{"Total:", "10.000"}, {"Paid Amount:", "3.333"}, {"Balance Due:", "6.667"}};
    // The page is written with three's connection and formats directly, because html() would use
    // the window session.
    const std::optional<QString> page = DocumentToHtml(*three.DbConnection, three.formats(), appState().iniPath(), QStringLiteral("Invoice"))
                                            .page({7});
    ASSERT_TRUE(page && !page->isEmpty());
    for (const auto& f : figures) {
        SCOPED_TRACE(f.caption);
        EXPECT_EQ(inPrint(engine->list(), QLatin1String(f.caption), 9750), QLatin1String(f.value));
        EXPECT_TRUE(pdf.textOf(1).contains(QLatin1String(f.value)));
        EXPECT_EQ(onPage(*page, QLatin1String(f.caption)), QLatin1String(f.value));
    }
    // A balance rounded to the program's two places (6.67) and then written with three would read
    // 6.670.
    EXPECT_FALSE(pdf.textOf(1).contains(QStringLiteral("6.670")));

    // Gives back the connection and formats, so TearDown and later code find the window session as
    // it was.
    windowSession().DbConnection = std::move(three.DbConnection);
    windowSession().AmountFormat = before.amount;
    windowSession().PriceFormat = before.price;
}

// Both outputs place the model's head fields and the rows of its own
// company's block for every kind: each caption and each line of its value is
// in the PDF beside its caption, and on the page after its caption,
// whatever field the model's tables hold.
TEST_P(DocumentPdfTest, EveryHeadFieldOfTheModelShowsInPrintAndOnThePage)
{
    REQUIRE_TOOL("pdftotext");
    insertSaleExample(conn());
    insertPurchaseExample(conn());
    insertReceivingExample(conn());
    const QString filled = QStringLiteral("Salesperson = 'Ann Lee', Terms = 'Net 30', Notes = 'Ref 7/B'");
    ASSERT_TRUE(conn().exec(QStringLiteral("insert into SOrder (InvKey, InvNomer, Customer, Date, Total, BalanceDue) "
                                           "values (1, 'SO-1', 1, ?, 0, 0)"),
                            {QDate(2026, 3, 2)}));
    // Only SOrder, Invoice and POrder get the ship-to lines. The receiver gets the set fields and
    // its received date below.
    for (const char* table : {"SOrder", "Invoice", "POrder"})
        ASSERT_TRUE(conn().exec(QStringLiteral("update %1 set %2, ShipTo1 = 'Dock 4', ShipTo2 = '12 Quay', "
                                               "ShipTo3 = 'Hull', ShipTo4 = 'North'")
                                    .arg(QLatin1String(table), filled)));
    ASSERT_TRUE(conn().exec(QStringLiteral("update POrder set DateRequired = ?"), {QDate(2026, 4, 1)}));
    ASSERT_TRUE(conn().exec(QStringLiteral("update Receiver set %1, DateReceived = ?").arg(filled), {QDate(2026, 3, 7)}));
    ASSERT_TRUE(conn().exec(QStringLiteral("update Customer set BillingAddress2 = 'Leeds', BillingAddress4 = 'UK'")));
    ASSERT_TRUE(conn().exec(QStringLiteral("update Company set BillingAddress3 = 'Hants', BillingAddress4 = 'England'")));

    // The expected number of head rows per kind with every field above filled. Order reads the
    // SOrder table.
    const std::map<QString, size_t> fields = {{"Order", 8}, {"Invoice", 8}, {"POrder", 9}, {"Receiver", 10}};
    for (const auto& [kind, count] : fields) {
        SCOPED_TRACE(kind.toStdString());
        const DocumentModel print = modelOf(kind, 1, LayoutReader::Layout, DocumentModel::Forms::print());
        const DocumentModel page = modelOf(kind, 1, LayoutReader::Html, DocumentModel::Forms::html());
        ASSERT_EQ(print.headRows().size(), count);
        ASSERT_EQ(page.headRows().size(), count);

        std::unique_ptr<PreviewEngine> engine;
        const pdfOracle::Document pdf = printed(kind, 1, QStringLiteral("head-") + kind, engine);
        expectTextsAtTheirPlaces(engine->list(), pdf);
        const QString written = html(kind, 1);
        // Each head row's caption and every line of its value must appear beside the caption in
        // the PDF and after the caption on the page.
        expectHeadInPrintAndOnPage(print.headRows(), page.headRows(), engine->list(), pdf.textOf(1), written);
        EXPECT_TRUE(print.showsPartner());
        EXPECT_TRUE(page.showsPartner());
        // With the company's third and fourth address lines filled, the company block gives three
        // rows.
        ASSERT_EQ(print.companyRows().size(), 3u);
        expectHeadInPrintAndOnPage(print.companyRows(), page.companyRows(), engine->list(), pdf.textOf(1), written);
    }
}

// A document whose partner row the model does not give (a Null partner key,
// or a key whose row is gone) prints and is written without one: the page
// leaves the partner's block out and writes the rest, print lays out the
// block's captions alone.
TEST_P(DocumentPdfTest, ADocumentWithoutAPartnerRowShowsNoneOfIt)
{
    REQUIRE_TOOL("pdftotext");
    insertSaleExample(conn());
    insertPurchaseExample(conn());
    insertReceivingExample(conn());
    ASSERT_TRUE(conn().exec(QStringLiteral("insert into SOrder (InvKey, InvNomer, Customer, Date, Total, BalanceDue) "
                                           "values (1, 'SO-1', 1, ?, 0, 0)"),
                            {QDate(2026, 3, 2)}));
    const struct {
        const char* kind;
        const char* table;
        const char* column;
        const char* partner; // its name
    } kinds[] = {{"Order", "SOrder", "Customer", "Acme"},
                 {"Invoice", "Invoice", "Customer", "Acme"},
                 {"POrder", "POrder", "Vendor", "Coolers Ltd"},
                 {"Receiver", "Receiver", "Vendor", "Coolers Ltd"}};
    // NULL leaves no partner key, and 99 names a customer or vendor that has no row; both cases
    // must look the same.
    for (const char* key : {"NULL", "99"})
        for (const auto& k : kinds) {
            const QString kind = QLatin1String(k.kind);
            SCOPED_TRACE(kind.toStdString() + " " + key);
            // Updates every row of the table, which here is the one document of each kind.
            ASSERT_TRUE(conn().exec(QStringLiteral("update %1 set %2 = %3").arg(k.table, k.column, key)));
            const DocumentModel page = modelOf(kind, 1, LayoutReader::Html, DocumentModel::Forms::html());
            EXPECT_FALSE(page.showsPartner());
            // The page model carries no partner head row at all, so the page can leave the block
            // out.
            EXPECT_EQ(page.headRow(DocumentModel::HeadId::Partner), nullptr);
            const QString written = html(kind, 1);
            EXPECT_FALSE(written.contains(QLatin1String(k.partner)));
            EXPECT_FALSE(written.contains(QStringLiteral("Bill to:")));
            EXPECT_TRUE(written.contains(QStringLiteral("Account Number:")));
            EXPECT_TRUE(written.contains(QStringLiteral("Northwind Supply")));

            const DocumentModel print = modelOf(kind, 1, LayoutReader::Layout, DocumentModel::Forms::print());
            // The print model still shows the block. The partner's name must be missing from the
            // text, while its captions print.
            EXPECT_TRUE(print.showsPartner());
            std::unique_ptr<PreviewEngine> engine;
            const QString text = printed(kind, 1, QStringLiteral("no-partner-%1-%2").arg(kind, QLatin1String(key)), engine)
                                     .textOf(1);
            EXPECT_FALSE(text.contains(QLatin1String(k.partner)));
            // Every caption of the print model, partner captions included, must appear trimmed in
            // page 1's text.
            for (const DocumentModel::HeadRow& row : print.headRows())
                if (row.caption) {
                    EXPECT_TRUE(text.contains(row.caption->trimmed())) << row.caption->toStdString();
                }
        }
}

// The discount and tax-rate forms of print and page, one row per figure:
// where the two differ the difference is a named form of the model, and
// everything else reads the same in both.
TEST_P(DocumentPdfTest, DiscountAndTaxRateFormsAgreeUnlessAFormSetsThemApart)
{
    // Needs no poppler tool: this test reads only the engine's display list and the HTML page.
    insertSaleExample(conn());
    using Forms = DocumentModel::Forms;
    const struct Case {
        const char* update; // applied to invoice 1 first
        const char* caption;
        double valueX;
        std::optional<QString> printed; // nothing: the line's caption is empty
        std::optional<QString> written;
        // A pointer to a bool member of Forms. When set, the printed and written values may
        // differ, and the test requires the two forms to really set that member apart.
        bool Forms::*apart; // the form that sets them apart, or none
    } cases[] = {
        {"", "Discount %:", 7000, QStringLiteral("10 %"), QStringLiteral(" 10"), &Forms::plainDiscount},
        {"", "Discount:", 9750, QStringLiteral("-15.00"), QStringLiteral("-15"), &Forms::plainDiscount},
        {"DiscountProc = 0.5, Discount = 1234.5", "Discount %:", 7000, QStringLiteral("0.5 %"), QStringLiteral(" .5"),
         &Forms::plainDiscount},
        {"DiscountProc = 0.5, Discount = 1234.5", "Discount:", 9750, QStringLiteral("1,234.50"), QStringLiteral(" 1234.5"),
         &Forms::plainDiscount},
        {"DiscountProc = 0, Discount = 0", "Discount %:", 7000, std::nullopt, std::nullopt, nullptr},
        {"", "Tax Rate %:", 7000, QStringLiteral("8.000 %"), QStringLiteral("8.000 %"), nullptr},
        {"TaxRate = 7.25", "Tax Rate %:", 7000, QStringLiteral("7.250 %"), QStringLiteral("7.250 %"), nullptr},
        {"TaxRate = 0, Tax = 0", "Tax Rate %:", 7000, std::nullopt, QStringLiteral("0.000 %"), &Forms::blankZeroTaxRate},
        {"TaxRate = 0, Tax = 0", "Tax:", 9750, QStringLiteral("0.00"), QStringLiteral("0.00"), nullptr},
        {"TaxRate2 = NULL", "Tax2 Rate %:", 7000, std::nullopt, QStringLiteral("0.000 %"), &Forms::blankZeroTaxRate},
        {"SubTotal = NULL", "Sub Total:", 9750, QStringLiteral("0.00"), QStringLiteral("0.00"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.update) + " / " + c.caption);
        // All four tables are emptied and the example inserted again, so each case starts from the
        // unchanged sale example rather than the previous case's update.
        ASSERT_TRUE(conn().exec(QStringLiteral("delete from Invoice")));
        ASSERT_TRUE(conn().exec(QStringLiteral("delete from InvoiceDetail")));
        ASSERT_TRUE(conn().exec(QStringLiteral("delete from PaymentDetail")));
        ASSERT_TRUE(conn().exec(QStringLiteral("delete from Payment")));
        insertSaleExample(conn());
        // An empty update string leaves the example as inserted.
        if (*c.update) {
            ASSERT_TRUE(conn().exec(QStringLiteral("update Invoice set %1").arg(QLatin1String(c.update))));
        }

        PreviewBatch batch;
        batch.iniPath = appState().iniPath();
        batch.kind = QStringLiteral("Invoice");
        batch.keys = {1};
        batch.mode = PreviewMode::Fixed;
        // The engine is built on the connection without printing, since only its display list is
        // compared.
        PreviewEngine engine(batch, &conn(), windowSession().formats(), PrintTarget::program());
        engine.finish();
        const QString caption = QLatin1String(c.caption);
        EXPECT_EQ(inPrint(engine.list(), caption, c.valueX), c.printed);
        EXPECT_EQ(onPage(html("Invoice", 1), caption), c.written);
        if (c.apart) {
            // Where the two outputs differ, the named member must hold different values in the
            // print and html forms. For example, with TaxRate 0 the printed rate is empty while
            // the page writes 0.000 %, so blankZeroTaxRate must differ.
            EXPECT_NE(Forms::print().*c.apart, Forms::html().*c.apart);
        } else {
            // Otherwise the two outputs must read the same, including both being nothing for an
            // empty caption.
            EXPECT_EQ(c.printed, c.written);
        }
    }
}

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
        // The PDF's page count must match the engine's, and each worked example fits on one page.
        ASSERT_EQ(pdf.pages(), engine->pageCount());
        ASSERT_EQ(pdf.pages(), 1);
        expectTextsAtTheirPlaces(engine->list(), pdf);
        const QString page = pdf.textOf(1);
        for (const QString& figure : c.figures)
            EXPECT_TRUE(page.contains(figure)) << figure.toStdString() << " not in: " << page.toStdString();
        // Rasters page 1 of the same file printed() wrote, at 72, and compares it with the golden
        // page named for the case.
        if (c.golden) {
            const QString file = QDir(testOutputDir()).filePath(QString::fromLatin1(c.name) +
                                                                 (isPg() ? "-pg.pdf" : ".pdf"));
            EXPECT_TRUE(matchesGolden(pdfOracle::raster(file, 1, 72), QString::fromLatin1(c.golden)));
        }
    }
}

// The figures of the printed invoice read as the screens show them in the
// user's locale, the quantity as the line grid shows it; the HTML page
// keeps its plain forms in every locale.
TEST_P(DocumentPdfTest, PrintedFiguresFollowTheLocaleAndThePageKeepsItsPlainForms)
{
    REQUIRE_TOOL("pdftotext");
    insertSaleExample(conn());
    ASSERT_TRUE(conn().exec(QStringLiteral("update InvoiceDetail set Quantity = 0.5, UnitPrice = 10, Extention = 5 "
                                           "where InvDetKey = 2")));
    ASSERT_TRUE(conn().exec(QStringLiteral("update InvoiceDetail set Quantity = 1234.5 where InvDetKey = 1")));
    ASSERT_TRUE(conn().exec(QStringLiteral("update Invoice set DiscountProc = 7.5")));
    const struct {
        const char* locale;
        QStringList printed; // on the PDF page
        QStringList absent;
    } cases[] = {
        {"en_US", {"0.5", "1,234.5", "10.00", "5.00", "7.5 %", "8.000 %"}, {"0,5", "1234.5"}},
        {"de_DE", {"0,5", "1.234,5", "10,00", "5,00", "7,5 %", "8,000 %"}, {"0.5", "1234.5", "1,234.5", "7.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Set before printing so the layout reads it; TearDown sets C again after the test.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        std::unique_ptr<PreviewEngine> engine;
        const pdfOracle::Document pdf =
            printed(QStringLiteral("Invoice"), 1, QStringLiteral("locale-%1").arg(QLatin1String(c.locale)), engine);
        expectTextsAtTheirPlaces(engine->list(), pdf);
        const QString page = pdf.textOf(1);
        for (const QString& figure : c.printed)
            EXPECT_TRUE(page.contains(figure)) << figure.toStdString() << " not in: " << page.toStdString();
        // For example, en_US must not print an ungrouped 1234.5, and de_DE must print no figure
        // with a decimal point.
        for (const QString& figure : c.absent)
            EXPECT_FALSE(page.contains(figure)) << figure.toStdString() << " in: " << page.toStdString();
        // The quantity cell reads as the line grid's cell does.
        const auto quantity = std::find_if(engine->list().texts().begin(), engine->list().texts().end(),
                                           [](const TextItem& t) { return t.Left == 700 + 7200 && t.Align == 1; });
        // The quantity cell is the right-aligned text whose Left is 7200 past 700.
        ASSERT_NE(quantity, engine->list().texts().end());
        // DisplayFormat::apply with an empty format gives the line grid's form of the number, so
        // the print must follow it exactly.
        EXPECT_EQ(quantity->Text, DisplayFormat::apply(1234.5, QString()));

        const QString htmlPage = html(QStringLiteral("Invoice"), 1);
        // The page's plain forms drop the leading zero and the grouping, and use a point in every
        // locale.
        for (const char* plain : {"> .5<", "> 1234.5<", "> 7.5<"})
            EXPECT_TRUE(htmlPage.contains(QLatin1String(plain))) << plain;
    }
}

// The dates of a printed document and of its HTML page are written in the
// clerk's locale's short form: 5 December reads day-first, month-first or
// year-first as the locale writes it, never in another order; under C as
// MM/dd/yy, the printed texts and the page byte for byte as they always were.
TEST_P(DocumentPdfTest, PrintedAndExportedDatesFollowTheLocalesShortForm)
{
    REQUIRE_TOOL("pdftotext");
    insertSaleExample(conn());
    insertReceivingExample(conn());
    ASSERT_TRUE(conn().exec(QStringLiteral("update Invoice set Date = ?"), {QDate(2026, 12, 5)}));
    ASSERT_TRUE(conn().exec(QStringLiteral("update Receiver set Date = ?, DateReceived = ?"),
                            {QDate(2026, 12, 5), QDate(2027, 1, 11)}));
    const struct {
        const char* locale;
        const char* date;       // 5 December 2026
        const char* received;   // 11 January 2027
    } cases[] = {
        {"C", "12/05/26", "01/11/27"},
        {"en_US", "12/5/26", "1/11/27"},
        {"en_GB", "05/12/2026", "11/01/2027"},
        {"fr_FR", "05/12/2026", "11/01/2027"},
        {"de_DE", "05.12.26", "11.01.27"},
        {"ja_JP", "2026/12/05", "2027/01/11"},
    };
    // Kept copies in the source tree, named by locale, kind and extension; only the C cases
    // compare against them.
    const QString kept = QStringLiteral(ZORVEL_SOURCE_DIR "/tests/printing/golden/dates-%1-%2.%3");
    for (const auto& c : cases) {
        // LocaleScope holds the locale for one case, so each case starts from its own setting.
        LocaleScope locale(c.locale);
        // The receiver is checked for a second date, its received date, which the invoice does not
        // have.
        for (const auto& [kind, dates] : {std::pair{QStringLiteral("Invoice"), QStringList{c.date}},
                                          std::pair{QStringLiteral("Receiver"), QStringList{c.date, c.received}}}) {
            SCOPED_TRACE(std::string(c.locale) + " " + kind.toStdString());
            std::unique_ptr<PreviewEngine> engine;
            const pdfOracle::Document pdf =
                printed(kind, 1, QStringLiteral("dates-%1-%2").arg(QLatin1String(c.locale), kind), engine);
            const QString printedText = pdf.textOf(1);
            const QString page = html(kind, 1);
            for (const QString& date : dates) {
                EXPECT_TRUE(printedText.contains(date)) << date.toStdString() << " not in: " << printedText.toStdString();
                // On the page the date must be the whole text between two tags, not part of a
                // longer text.
                EXPECT_TRUE(page.contains(QLatin1Char('>') + date + QLatin1Char('<'))) << date.toStdString();
            }
            // The month-first form is printed only where it is the locale's.
            if (std::string(c.locale) != "C") {
                // 12/05/26 is the C form of 5 December 2026. Under any other locale it must appear
                // neither in print nor on the page.
                EXPECT_FALSE(printedText.contains(QLatin1String("12/05/26"))) << printedText.toStdString();
                EXPECT_FALSE(page.contains(QLatin1String("12/05/26")));
            } else {
                const QString name = kind.toLower();
                // Under C the display list's texts and the page are compared byte for byte with
                // the kept copies.
                EXPECT_TRUE(matchesKeptCopy(printTest::textsOf(engine->list()), kept.arg("c", name, "txt")));
                EXPECT_TRUE(matchesKeptCopy(page.toUtf8(), kept.arg("c", name, "htm")));
            }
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
    // Sixty lines with codes L01 to L60, zero-padded to two digits, so each code is a distinct
    // word the loop below can look up by its number.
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
    // The y distance between rows 1 and 2 in the PDF, multiplied by 20 to put it in the units that
    // the band and limit below use.
    const double h = (second->yMin - first->yMin) * 20;
    // A row fits while the one after it would still end above the bottom
    // margin: rows start 50 below the band (4200 on page 1, 650 after it).
    const double limit = 15840 - 700 - 700 - 50;
    QList<int> perPage;
    // Worked with a measured h of 240. On page 1, 4200 + 42 × 240 = 14280 is under 14390 while 43
    // × 240 goes over, so 40 rows fit. On later pages, 650 + 57 × 240 = 14330 fits, so 55 rows do.
    for (double band : {4200.0, 650.0, 650.0}) {
        int rows = 0;
        while (band + (rows + 2) * h < limit)
            ++rows;
        perPage << rows;
    }
    int line = 1;
    for (int page = 1; line <= 60; ++page) {
        ASSERT_LE(page, pdf.pages());
        // Pages after the third use the third page's count. The line counter runs on across pages,
        // so every code must be on the page the counts place it.
        for (int r = 0; r < perPage[std::min(page, 3) - 1] && line <= 60; ++r, ++line) {
            const QString code = QStringLiteral("L%1").arg(line, 2, 10, QLatin1Char('0'));
            const pdfOracle::Word* w = pdf.find(page, code);
            ASSERT_NE(w, nullptr) << code.toStdString() << " not on page " << page;
        }
    }
    // The continuation page must carry the document's heading.
    EXPECT_GE(pdf.pages(), 2);
    EXPECT_TRUE(pdf.textOf(2).contains(QStringLiteral("Invoice # 1002")));
}

// Runs every test once per engine. isPg() separates their output file names.
INSTANTIATE_ON_BOTH_ENGINES(DocumentPdfTest);
