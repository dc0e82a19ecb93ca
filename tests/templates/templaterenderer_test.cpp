/*
 * Runs the template renderer through PreviewEngine on each database engine the fixture covers.
 * Each test builds a TemplateDocument in code, saves it in a temporary data folder under the
 * kind's name, inserts rows and runs a whole batch, then checks the text, line and barcode items
 * laid out on Letter pages. The fixture installs the renderer, sets an en_US default locale, the
 * session's price and amount formats and company, customer and vendor rows, and TearDown restores
 * the locale. The last tests call TemplateRenderer::FormatValue directly to check formatting by
 * format name and locale.
 */
#include "../app/enginefixture.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/settings/inifile.h"
#include "app/util/displayformat.h"
#include "fakes.h"
#include "previewtestsupport.h"
#include "printing/pagerenderer.h"
#include "printing/previewengine.h"
#include "templates/barcode/clsbarcode.h"
#include "templates/templatedocument.h"
#include "templates/templaterenderer.h"
#include <QImage>
#include <QLocale>
#include <QPainter>

namespace {

// The lowest y content may reach on a page, in twips; tests measure page breaks and footer
// placement against it.
constexpr int L = 15840 - 700; // Letter, bottom margin 700
// The band width every document here gets, which the engine reports as TemplateWidth.
constexpr int kWidth = 8700;

PreviewBatch batch(const QString& kind, QList<qint32> keys)
{
    PreviewBatch b;
    b.iniPath = appState().iniPath();
    b.kind = kind;
    b.keys = std::move(keys);
    // Template mode makes the engine lay out through the installed template renderer.
    b.mode = PreviewMode::Template;
    return b;
}

TemplateText label(TemplateBand band, double top, const QString& text, double left = 0)
{
    TemplateText e;
    e.band = band;
    e.top = top;
    e.left = left;
    e.text = text;
    // A fixed 3000-twip width, so only text that long or a line break in it wraps.
    e.width = 3000;
    e.fontName = QStringLiteral("Arial");
    e.fontSize = 10;
    return e;
}

TemplateText field(TemplateBand band, double top, const QString& token, const QString& format = QString(),
                   double width = 3000)
{
    // The token is also the element's text, and width overrides the label's 3000.
    TemplateText e = label(band, top, token);
    e.tag = token;
    e.format = format;
    e.width = width;
    return e;
}

// A barcode at the head band's top left, 900 twips high.
TemplateBarcode headBarcode(const QString& type, double width)
{
    TemplateBarcode code;
    code.band = TemplateBand::Head;
    code.width = width;
    code.height = 900;
    code.typeName = type;
    return code;
}

// Head 2000, item head 300, item 300, footer 1000, 8700 wide.
TemplateDocument bands(const QString& kind)
{
    TemplateDocument d;
    d.kind = kind;
    // Heights in band order: head, item head, item, footer.
    const int heights[4] = {2000, 300, 300, 1000};
    for (int b = 0; b < 4; ++b)
        d.bands[b] = {heights[b], kWidth, -2147483634};
    return d;
}

// Texts of a page, in list order.
QStringList textsOn(const PreviewEngine& e, int page)
{
    QStringList out;
    // A page holds indexes into the list's texts, so this maps them to strings in layout order.
    for (int i : e.list().page(page).texts)
        out << e.list().texts()[i].Text;
    return out;
}

// Page 0 matches any page; the first match in list order is returned, or nullptr when none
// matches.
const TextItem* findText(const PreviewEngine& e, const QString& text, int page = 0)
{
    for (const TextItem& t : e.list().texts())
        if (t.Text == text && (page == 0 || t.Page == page))
            return &t;
    return nullptr;
}

class TemplateRendererTest : public ViewsEngineTest {
protected:
    void SetUp() override
    {
        ViewsEngineTest::SetUp();
        // When the base fixture skipped this engine or failed, the rows below cannot be inserted.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Templates are saved here and the renderer looks for them here.
        appState().DataFolder = data.path();
        TemplateRenderer::install();
        // A fixed locale makes numbers without a format print with en_US grouping and decimal
        // point.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        windowSession().PriceFormat = QStringLiteral("#,##0.00");
        windowSession().AmountFormat = QStringLiteral("#,##0.00");
        ASSERT_TRUE(db().exec(QStringLiteral("insert into Company (CompanyName, Phone1, Phone2) values (?, ?, ?)"),
                              {QStringLiteral("Zorvel Trading"), QStringLiteral("555-1"), QStringLiteral("555-2")}));
        // The customer name holds "~", which must print as stored and not be read as the template
        // file's encoding.
        ASSERT_TRUE(db().exec(QStringLiteral("insert into Customer (CustomerKey, CustomNomer, CompanyName, Phone2)"
                                             " values (1, 'C1', 'Size ~5cm a~b', 'C-phone-2')"),
                              {}));
        ASSERT_TRUE(db().exec(QStringLiteral("insert into Vendor (VendorKey, VendorNomer, CompanyName)"
                                             " values (1, 'V1', 'Vendor One')"),
                              {}));
    }
    // m_locale holds the default locale from before SetUp changed it, so each test starts and ends
    // in the same locale.
    void TearDown() override { QLocale::setDefault(m_locale); }
    const QLocale m_locale;

    void save(const TemplateDocument& d, const QString& name)
    {
        QString error;
        // Saved as the kind's name, such as Invoice.dtm, which the renderer uses when no other
        // file is configured.
        ASSERT_TRUE(d.save(data.file(name), &error)) << qPrintable(error);
    }
    void invoice(qint32 key, const QString& number, int lines, const QString& description = QStringLiteral("Widget"))
    {
        insertInvoice(db(), key, number);
        // Detail line i gets key key*1000+i, code P-i, quantity 2, unit price 1.5 and extension 3.
        for (int i = 0; i < lines; ++i)
            ASSERT_TRUE(db().exec(QStringLiteral("insert into InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductCode,"
                                                 " Description, Quantity, UnitPrice, Extention) values (?, ?, ?, ?, ?, 2, 1.5, 3)"),
                                  {key * 1000 + i, key, number, QStringLiteral("P-%1").arg(i), description}));
    }
    std::unique_ptr<PreviewEngine> run(const QString& kind, QList<qint32> keys)
    {
        auto e = std::make_unique<PreviewEngine>(batch(kind, std::move(keys)), &db(), windowSession().formats(), letterTarget());
        // finish lays out the whole batch, so every page's items are in place before the checks.
        e->finish();
        return e;
    }

    // Captures the messages the renderer shows, so tests can count them.
    Fakes fakes;
    TempDataFolder data;
};

TEST_P(TemplateRendererTest, OnePageInvoicesTakeAPageEachWithoutPageHeaders)
{
    TemplateDocument d = bands(QStringLiteral("Invoice"));
    d.addField(field(TemplateBand::Head, 0, QStringLiteral("aInvNomer")));
    d.addField(field(TemplateBand::Head, 300, QStringLiteral("cCompanyName")));
    d.addField(field(TemplateBand::Head, 600, QStringLiteral("bCompanyName")));
    d.addField(field(TemplateBand::Item, 0, QStringLiteral("dProductCode")));
    d.addField(field(TemplateBand::Footer, 0, QStringLiteral("aTotal"), QStringLiteral("DecimalExt")));
    save(d, QStringLiteral("Invoice.dtm"));
    for (int k = 1; k <= 3; ++k)
        invoice(k, QStringLiteral("100%1").arg(k), 2);
    const auto e = run(QStringLiteral("Invoice"), {1, 2, 3});
    // A complete template and its data raise no message.
    EXPECT_TRUE(fakes.messages->shown.isEmpty());
    ASSERT_EQ(e->state().LastPage, 3);
    for (int page = 1; page <= 3; ++page) {
        const QStringList texts = textsOn(*e, page);
        EXPECT_EQ(texts.value(0), QStringLiteral("100%1").arg(page));
        EXPECT_TRUE(texts.contains(QStringLiteral("Zorvel Trading")));
        // A database "~" is printed as it stands.
        EXPECT_TRUE(texts.contains(QStringLiteral("Size ~5cm a~b")));
        EXPECT_TRUE(texts.contains(QStringLiteral("P-1")));
        // A one-page invoice gets no page header.
        EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("Page"))) << qPrintable(texts.join(u'|'));
    }
    EXPECT_EQ(e->state().TemplateWidth, kWidth);
    // Rows start under the item head: 700 + 2000 + 300.
    EXPECT_EQ(findText(*e, QStringLiteral("P-0"), 1)->Top, 3000);
    EXPECT_EQ(findText(*e, QStringLiteral("P-1"), 1)->Top, 3300);
}

TEST_P(TemplateRendererTest, LongInvoiceRepeatsTheItemHeadAndHeadsItsPages)
{
    TemplateDocument d = bands(QStringLiteral("Invoice"));
    d.addLabel(label(TemplateBand::ItemHead, 0, QStringLiteral("Code")));
    d.addField(field(TemplateBand::Item, 0, QStringLiteral("dProductCode")));
    save(d, QStringLiteral("Invoice.dtm"));
    // Sixty rows need more than one page.
    invoice(1, QStringLiteral("1001"), 60);
    const auto e = run(QStringLiteral("Invoice"), {1});
    ASSERT_EQ(e->state().LastPage, 2);
    // Page 1: rows from 3000 while y + 300 stays below the limit: 40 rows.
    EXPECT_EQ(findText(*e, QStringLiteral("P-39"))->Page, 1);
    EXPECT_EQ(findText(*e, QStringLiteral("P-40"))->Page, 2);
    // On page 2 the item head repeats at the top margin, 700, and rows follow at 700 + 300 = 1000.
    EXPECT_EQ(findText(*e, QStringLiteral("P-40"))->Top, 1000);
    const TextItem* head = findText(*e, QStringLiteral("Code"), 2);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->Top, 700);
    // The page header shows the invoice number and page, 8-point Arial, at 350 and 800 twips in
    // from the band's right edge.
    const TextItem* pageHeader = findText(*e, QStringLiteral("# 1001   Page 2"), 2);
    ASSERT_TRUE(pageHeader);
    EXPECT_EQ(pageHeader->FontSize, 8);
    EXPECT_EQ(pageHeader->Top, 350);
    EXPECT_EQ(pageHeader->Left, kWidth - 800);
    EXPECT_EQ(pageHeader->FontName, QStringLiteral("Arial"));
    // The first page of a long invoice gets no header.
    EXPECT_FALSE(findText(*e, QStringLiteral("# 1001   Page 1")));
}

TEST_P(TemplateRendererTest, FooterFrameCrossingTheLimitIsCutInTwo)
{
    TemplateDocument d = bands(QStringLiteral("Invoice"));
    // No lines: the footer starts at 3000.
    TemplateShape frame;
    frame.band = TemplateBand::Footer;
    // With no rows the footer starts at 3000, so the frame's top lands at L - 200 and its 500
    // twips run 300 past the limit.
    frame.top = L - 200 - 3000;
    frame.height = 500;
    frame.width = 4000;
    d.addShape(frame);
    save(d, QStringLiteral("Invoice.dtm"));
    invoice(1, QStringLiteral("1001"), 0);
    const auto e = run(QStringLiteral("Invoice"), {1});
    ASSERT_EQ(e->list().lines().size(), 2u);
    const LineItem& a = e->list().lines()[0];
    const LineItem& b = e->list().lines()[1];
    EXPECT_EQ(a.Page, 1);
    // Page 1 keeps the frame's first 200 twips, from L - 200 to L.
    EXPECT_EQ(a.Y1, L - 200);
    EXPECT_EQ(a.Y2, L);
    EXPECT_EQ(b.Page, 2);
    // The other 300 twips continue on page 2 from the top margin: 700 to 1000.
    EXPECT_EQ(b.Y1, 700);
    EXPECT_EQ(b.Y2, 1000);
    EXPECT_EQ(e->state().LastPage, 2);
    // The overflow adds a page, and that page gets the page header.
    EXPECT_TRUE(findText(*e, QStringLiteral("# 1001   Page 2"), 2));
}

TEST_P(TemplateRendererTest, WholePageFooterEndsAtTheLimitAndWrappedRowsPushDown)
{
    // The WholeDoc setting makes the footer band end at the limit instead of following the rows.
    WriteINI(appState().iniPath(), QStringLiteral("Printer"), QStringLiteral("WholeDoc"), QStringLiteral("True"));
    TemplateDocument d = bands(QStringLiteral("Invoice"));
    d.addField(field(TemplateBand::Item, 0, QStringLiteral("dDescription")));
    d.addField(field(TemplateBand::Item, 100, QStringLiteral("dProductCode")));
    d.addLabel(label(TemplateBand::Footer, 900, QStringLiteral("End")));
    save(d, QStringLiteral("Invoice.dtm"));
    invoice(1, QStringLiteral("1001"), 2, QStringLiteral("one\r\ntwo\r\nthree"));
    const auto e = run(QStringLiteral("Invoice"), {1});
    // The line height for a 10-point font.
    const double h = 30 * 10;
    for (const char* t : {"three", "P-0", "P-1", "End"})
        ASSERT_TRUE(findText(*e, QString::fromLatin1(t))) << t << ": " << qPrintable(textsOn(*e, 1).join(u'|'));
    // The description's three lines push its row's code and the next row
    // down by two line heights.
    EXPECT_EQ(findText(*e, QStringLiteral("three"))->Top, 3000 + 2 * h);
    // The code field's own top of 100 is added after the two extra lines of its row's description:
    // 3000 + 600 + 100.
    EXPECT_EQ(findText(*e, QStringLiteral("P-0"))->Top, 3000 + 2 * h + 100);
    // Row 2 starts at 3000 + 300 plus the first row's 600, and its own description adds 600 more
    // before the code's 100.
    EXPECT_EQ(findText(*e, QStringLiteral("P-1"))->Top, 3000 + 300 + 2 * h + 2 * h + 100);
    // The footer band (1000 high) ends at the limit.
    EXPECT_EQ(findText(*e, QStringLiteral("End"))->Top, L - 1000 + 900);
    // Everything fits, so one page.
    EXPECT_EQ(e->state().LastPage, 1);
}

TEST_P(TemplateRendererTest, MissingTemplatesAndRefusedBarcodesSayItOnce)
{
    TemplateDocument d = bands(QStringLiteral("Invoice"));
    TemplateBarcode code = headBarcode(QStringLiteral("EAN13"), 3000);
    code.code = QStringLiteral("12345");
    d.addBarcode(code);
    save(d, QStringLiteral("Invoice.dtm"));
    // The configured template path points at a file that does not exist.
    WriteINI(appState().iniPath(), QStringLiteral("Invoice"), QStringLiteral("Template"), data.file(QStringLiteral("gone.dtm")));
    invoice(1, QStringLiteral("1001"), 1);
    invoice(2, QStringLiteral("1002"), 1);
    const auto e = run(QStringLiteral("Invoice"), {1, 2});
    // The configured file is gone: Invoice.dtm is used; the refused code
    // leaves white boxes and one message after the batch.
    ASSERT_EQ(e->list().barcodes().size(), 2u);
    // One barcode item per invoice, each with no human text and no dark modules.
    EXPECT_EQ(e->list().barcodes()[0].HumanText, QString());
    EXPECT_FALSE(e->list().barcodes()[0].Modules.contains(u'1'));
    EXPECT_EQ(fakes.messages->shown.size(), 1);
    fakes.messages->shown.clear();
    QImage page(400, 500, QImage::Format_RGB32);
    QPainter painter(&page);
    // Drawing the pages later must not repeat the message.
    e->drawPage(painter, 1, 0.03);
    e->drawPage(painter, 2, 0.03);
    painter.end();
    EXPECT_TRUE(fakes.messages->shown.isEmpty());

    // A payment without its file: one message for the batch, no page.
    insertPayment(db(), 7, QStringLiteral("P7"));
    insertPayment(db(), 8, QStringLiteral("P8"));
    // No Payment.dtm was saved, so the batch shows its message once and lays out no pages.
    const auto p = run(QStringLiteral("Payment"), {7, 8});
    EXPECT_EQ(fakes.messages->texts(),
              QStringList{QStringLiteral("You should create template file before print or preview.Use button <Template>")});
    EXPECT_EQ(p->state().LastPage, 0);
}

TEST_P(TemplateRendererTest, TokensBindOnlyWhereTheirBandAndSourceAllow)
{
    TemplateDocument d = bands(QStringLiteral("POrder"));
    d.addField(field(TemplateBand::Head, 0, QStringLiteral("cPhone2")));
    // "CInvNomer" differs from a valid token only by its capital C.
    d.addField(field(TemplateBand::Head, 300, QStringLiteral("CInvNomer")));
    d.addField(field(TemplateBand::Head, 600, QStringLiteral("cCompanyName")));
    // The same token in the footer and in the item band: only the item band may bind line values.
    d.addField(field(TemplateBand::Footer, 0, QStringLiteral("dQuantity")));
    d.addField(field(TemplateBand::Item, 0, QStringLiteral("dQuantity")));
    save(d, QStringLiteral("POrder.dtm"));
    // The order number carries quotes and an OR clause; the detail row shares only its start and
    // belongs to key 6, so no line may be found for order 5.
    ASSERT_TRUE(db().exec(QStringLiteral("insert into POrder (POrdKey, POrdNomer, Vendor) values (5, ?, 1)"),
                          {QStringLiteral("1001' OR '1'='1")}));
    ASSERT_TRUE(db().exec(QStringLiteral("insert into POrderDetail (POrdDetKey, POrdKey, POrdNomer, Quantity)"
                                         " values (1, 6, '1001', 7)"),
                          {}));
    const auto e = run(QStringLiteral("POrder"), {5});
    const QStringList texts = textsOn(*e, 1);
    // In a purchase order the "c" tokens take the vendor's values.
    EXPECT_TRUE(texts.contains(QStringLiteral("Vendor One")));
    EXPECT_EQ(texts.count(QString()), 3) << qPrintable(texts.join(u'|')); // cPhone2, CInvNomer, footer dQuantity
    // The item field stays empty because the order has no line of its own.
    EXPECT_FALSE(texts.contains(QStringLiteral("7")));                    // no line of that number
}

TEST_P(TemplateRendererTest, OrderTotalWeightCountsNullAsZero)
{
    TemplateDocument d = bands(QStringLiteral("Order"));
    d.addField(field(TemplateBand::Footer, 0, QStringLiteral("wTotalWeight")));
    save(d, QStringLiteral("Order.dtm"));
    ASSERT_TRUE(db().exec(QStringLiteral("insert into SOrder (InvKey, InvNomer, Customer) values (1, 'S1', 1)"), {}));
    ASSERT_TRUE(db().exec(QStringLiteral("insert into Product (ProductKey, ProductCode, Weight) values (1, 'A', 2.5), (2, 'B', NULL)"), {}));
    ASSERT_TRUE(db().exec(QStringLiteral("insert into OrderDetail (InvDetKey, InvKey, InvNomer, ProductKey, Quantity)"
                                         " values (1, 1, 'S1', 1, 4), (2, 1, 'S1', 2, 3), (3, 1, 'S1', 1, 2)"),
                          {}));
    // Weights times quantities: 4*2.5 + 3*0 + 2*2.5 = 15, the NULL weight counting as zero.
    const auto e = run(QStringLiteral("Order"), {1});
    EXPECT_TRUE(textsOn(*e, 1).contains(QStringLiteral("15"))) << qPrintable(textsOn(*e, 1).join(u'|'));
    EXPECT_EQ(e->state().TotalWeight, 15);
}

// A value without a number format prints as the screens show it in the
// user's locale (the quantity as the line grid shows it), beside the prices
// and amounts in the session's formats; the total weight the same.
TEST_P(TemplateRendererTest, FiguresWithoutAFormatPrintInTheUsersLocale)
{
    TemplateDocument d = bands(QStringLiteral("Invoice"));
    // The quantity has no format and prints in the locale, as the grid shows it.
    d.addField(field(TemplateBand::Item, 0, QStringLiteral("dQuantity"), QString(), 1000));
    d.addField(field(TemplateBand::Item, 0, QStringLiteral("dUnitPrice"), QStringLiteral("DecimalPrice"), 1000));
    // "decimalext" does not match "DecimalExt" exactly, so the extension also prints in the
    // locale: 5 and 12,345.
    d.addField(field(TemplateBand::Item, 0, QStringLiteral("dExtention"), QStringLiteral("decimalext"), 1000));
    d.addField(field(TemplateBand::Item, 0, QStringLiteral("dProductCode"), QString(), 1000));
    // Total weight is 0.5*1.5 + 1234.5*1.5 = 1852.5, printed in the locale.
    d.addField(field(TemplateBand::Footer, 0, QStringLiteral("wTotalWeight")));
    save(d, QStringLiteral("Invoice.dtm"));
    insertInvoice(db(), 1, QStringLiteral("1001"));
    ASSERT_TRUE(db().exec(QStringLiteral("insert into Product (ProductKey, ProductCode, Weight) values (1, '12', 1.5)")));
    ASSERT_TRUE(db().exec(QStringLiteral("insert into InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, ProductCode,"
                                         " Quantity, UnitPrice, Extention) values (1, 1, '1001', 1, '12', 0.5, 10, 5),"
                                         " (2, 1, '1001', 1, '12', 1234.5, 10, 12345)")));
    const struct {
        const char* locale;
        QStringList shown;
    } cases[] = {
        {"en_US", {"0.5", "10.00", "5", "12", "1,234.5", "10.00", "12,345", "12", "1,852.5"}},
        {"de_DE", {"0,5", "10,00", "5", "12", "1.234,5", "10,00", "12.345", "12", "1.852,5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        const auto e = run(QStringLiteral("Invoice"), {1});
        QStringList texts = textsOn(*e, 1);
        // Empty texts are dropped, so only the listed values are compared.
        texts.removeAll(QString());
        EXPECT_EQ(texts, c.shown);
        // The first value must match the screens' own display form for a number with no format.
        EXPECT_EQ(texts.first(), DisplayFormat::apply(0.5, QString()));
    }
}

TEST_P(TemplateRendererTest, LabelKindsGetAPagePerRecord)
{
    // A label kind: a page per record, with its fields in the footer band.
    TemplateDocument d = bands(QStringLiteral("Product"));
    d.addField(field(TemplateBand::Footer, 0, QStringLiteral("aProductCode")));
    d.addField(field(TemplateBand::Footer, 300, QStringLiteral("aSalesPrice"), QStringLiteral("DecimalExt")));
    d.addField(field(TemplateBand::Footer, 600, QStringLiteral("bCompanyName")));
    save(d, QStringLiteral("Product.dtm"));
    ASSERT_TRUE(db().exec(QStringLiteral("insert into Product (ProductKey, ProductCode, SalesPrice) values"
                                         " (1, 'A-1', 1234.5), (2, 'A-2', 2), (3, 'A-3', 3)"),
                          {}));
    const auto e = run(QStringLiteral("Product"), {1, 2, 3});
    ASSERT_EQ(e->state().LastPage, 3);
    // The price takes the session's amount format through DecimalExt, and the company name, a "b"
    // token, prints empty on a product label.
    EXPECT_EQ(textsOn(*e, 1), (QStringList{QStringLiteral("A-1"), QStringLiteral("1,234.50"), QString()}));
    EXPECT_EQ(textsOn(*e, 3).value(0), QStringLiteral("A-3"));
    // On a label page the footer field sits at the top margin.
    EXPECT_EQ(findText(*e, QStringLiteral("A-2"))->Top, 700);
}

TEST_P(TemplateRendererTest, LabelTextWrapsAndEnds)
{
    TemplateDocument d = bands(QStringLiteral("Invoice"));
    d.addLabel(label(TemplateBand::Head, 0, QStringLiteral("First\r\nSecond")));
    TemplateText narrow = label(TemplateBand::Head, 1000, QStringLiteral("WWWWWWWWWW"));
    narrow.width = 1;
    d.addLabel(narrow);
    save(d, QStringLiteral("Invoice.dtm"));
    invoice(1, QStringLiteral("1001"), 0);
    const auto e = run(QStringLiteral("Invoice"), {1});
    const TextItem* first = findText(*e, QStringLiteral("First"));
    const TextItem* second = findText(*e, QStringLiteral("Second"));
    ASSERT_TRUE(first && second);
    // The line break splits the text into two items, 300 twips apart for a 10-point font.
    EXPECT_EQ(second->Top - first->Top, 300);
    int ws = 0;
    for (const TextItem& t : e->list().texts())
        if (t.Text.startsWith(u'W'))
            ws += t.Text.size();
    // A 1-twip width still prints every W across its pieces, so wrapping ends and loses nothing.
    EXPECT_EQ(ws, 10);
}

// The page as the preview draws it: bars inside the barcode's box, the
// digits under them, a picture of the page kept for a look.
TEST_P(TemplateRendererTest, ABoundCode39DrawsItsBars)
{
    TemplateDocument d = bands(QStringLiteral("Invoice"));
    d.addField(field(TemplateBand::Head, 0, QStringLiteral("aInvNomer")));
    TemplateBarcode code;
    code.band = TemplateBand::Head;
    code.top = 400;
    code.width = 4000;
    code.height = 1200;
    code.fontSize = 10;
    code.typeName = QStringLiteral("Code39");
    code.token = QStringLiteral("aInvNomer");
    // The code is ignored once the token binds; the item's Data is the invoice number.
    code.code = QStringLiteral("unused");
    d.addBarcode(code);
    save(d, QStringLiteral("Invoice.dtm"));
    invoice(1, QStringLiteral("012345678913"), 1);
    const auto e = run(QStringLiteral("Invoice"), {1});
    ASSERT_EQ(e->list().barcodes().size(), 1u);
    EXPECT_EQ(e->list().barcodes()[0].Data, QStringLiteral("012345678913"));
    EXPECT_TRUE(e->list().barcodes()[0].Modules.contains(u'1'));
    PageRenderer renderer(e->list());
    renderer.setPageSize(e->pageSize());
    const QImage page = renderer.pageImage(1, 150);
    // The picture of the page is saved under the engine's name for a look; no check reads it back.
    page.save(testOutputDir() + QStringLiteral("/template-invoice-%1.png").arg(isPg() ? "pg" : "sqlite"));
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 100;
    // More than 1000 pixels darker than gray 100 means the bars and digits were drawn.
    EXPECT_GT(dark, 1000);
    EXPECT_TRUE(fakes.messages->shown.isEmpty());
}

// Code 128 items bound to the invoice number: a plain code gets set C for
// pairs of digits, else set B, and prints as it stands; a code that names
// its set is encoded as given.
TEST_P(TemplateRendererTest, Code128ItemsGetTheStartCharacterTheirCodeNeeds)
{
    TemplateDocument d = bands(QStringLiteral("Invoice"));
    TemplateBarcode code = headBarcode(QStringLiteral("Code128"), 4000);
    code.token = QStringLiteral("aInvNomer");
    d.addBarcode(code);
    save(d, QStringLiteral("Invoice.dtm"));
    const struct {
        QString number;
        QString encoded;
        QString human;
    } cases[] = {
        {QStringLiteral("012345678913"), QChar(205) + QStringLiteral("012345678913"), QStringLiteral("012345678913")},
        {QStringLiteral("12345"), QChar(204) + QStringLiteral("12345"), QStringLiteral("12345")},
        {QStringLiteral("IN-7"), QChar(204) + QStringLiteral("IN-7"), QStringLiteral("IN-7")},
        {QChar(203) + QStringLiteral("AB"), QChar(203) + QStringLiteral("AB"), QString()},
    };
    QList<qint32> keys;
    for (const auto& c : cases) {
        // Keys 1 to 4, one invoice per case, numbered with the case's code.
        keys << qint32(keys.size() + 1);
        invoice(keys.last(), c.number, 1);
    }
    const auto e = run(QStringLiteral("Invoice"), keys);
    ASSERT_EQ(e->list().barcodes().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].number.toStdString());
        clsBarCode expected;
        // The expected modules come from the same encoder with the case's encoded text, so the
        // test checks the start character chosen and not the bar patterns.
        const QString modules = expected.BarEncode(cases[i].encoded, clsBarCode::Code128, true, false);
        ASSERT_TRUE(expected.ErrorText.isEmpty());
        const BarcodeItem& item = e->list().barcodes()[i];
        EXPECT_EQ(item.Modules, modules);
        // A code that names its set prints the encoder's data code instead of the number as given.
        EXPECT_EQ(item.HumanText, cases[i].human.isEmpty() ? expected.pbDataCode : cases[i].human);
    }
    EXPECT_TRUE(fakes.messages->shown.isEmpty());
}

// Runs every test of this fixture on each database engine.
INSTANTIATE_ON_BOTH_ENGINES(TemplateRendererTest);

TEST(TemplateFormatValue, FormatsByNameExactly)
{
    // The current default locale, restored at the end.
    const QLocale old;
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    NumberFormats formats;
    formats.price = QStringLiteral("#,##0.00");
    formats.amount = QStringLiteral("0.000");
    EXPECT_EQ(TemplateRenderer::FormatValue(1234.5, QStringLiteral("DecimalPrice"), formats), QStringLiteral("1,234.50"));
    // Format names match exactly: "decimalprice" is not DecimalPrice, so the value prints in the
    // locale.
    EXPECT_EQ(TemplateRenderer::FormatValue(1234.5, QStringLiteral("decimalprice"), formats), QStringLiteral("1,234.5"));
    // DecimalExt uses the amount format, here three decimals and no grouping.
    EXPECT_EQ(TemplateRenderer::FormatValue(1234.5, QStringLiteral("DecimalExt"), formats), QStringLiteral("1234.500"));
    // A value that is not a number prints as given, whatever the format.
    EXPECT_EQ(TemplateRenderer::FormatValue(QStringLiteral("abc"), QStringLiteral("DecimalPrice"), formats), QStringLiteral("abc"));
    // A null value prints as an empty string.
    EXPECT_EQ(TemplateRenderer::FormatValue(QVariant(), QStringLiteral("Long Date"), formats), QString());
    EXPECT_EQ(TemplateRenderer::FormatValue(QStringLiteral("2026-03-01"), QStringLiteral("Long Date"), formats),
              QLocale().toString(QDate(2026, 3, 1), QLocale::LongFormat));
    // With no format "~" prints as it stands.
    EXPECT_EQ(TemplateRenderer::FormatValue(QStringLiteral("a~b"), QString(), formats), QStringLiteral("a~b"));
    QLocale::setDefault(old);
}

// "Short Date" and a date without a format print in the locale's short
// form, day-first, month-first or year-first; MM/dd/yy under C.
TEST(TemplateFormatValue, ShortDatesFollowTheLocale)
{
    const NumberFormats formats;
    const struct {
        const char* locale;
        const char* text; // 5 December 2026
    } cases[] = {
        {"C", "12/05/26"}, {"en_US", "12/5/26"}, {"en_GB", "05/12/2026"}, {"de_DE", "05.12.26"}, {"ja_JP", "2026/12/05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        LocaleScope locale(c.locale);
        EXPECT_EQ(TemplateRenderer::FormatValue(QStringLiteral("2026-12-05"), QStringLiteral("Short Date"), formats),
                  QLatin1String(c.text));
        // A date with no format prints the same as with "Short Date".
        EXPECT_EQ(TemplateRenderer::FormatValue(QDate(2026, 12, 5), QString(), formats), QLatin1String(c.text));
    }
}

}
