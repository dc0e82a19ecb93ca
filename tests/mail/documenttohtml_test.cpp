// Document pages over stored documents on both engines: the fragments and
// figures, the escaping of every database text, and what a browser and an
// HTML parser read from the page.
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "htmlpagetest.h"
#include "htmlreaders.h"
#include "mail/documenttohtml.h"
#include "app/settings/inifile.h"
#include "mail/htmlblocks.h"
#include <QLocale>
#include <QRegularExpression>

namespace {

// A customer name that holds an ampersand, a script tag and two characters outside ASCII, so a
// single database text exercises every escape the page has to make; SetUp binds it as a parameter,
// so the SQL needs no quoting for it.
const QString kOddName = QStringLiteral("A&B <script>x</script> \u0416\u00e4");

// Where each text first stands in the page; -1 when missing.
QList<qsizetype> positions(const QString& page, const QStringList& texts)
{
    // Each text is searched for only after the end of the previous hit, so a found position proves
    // order as well as presence. For example, texts {"a", "b"} in "ba" give {1, -1}.
    QList<qsizetype> out;
    qsizetype from = 0;
    for (const QString& t : texts) {
        const qsizetype at = page.indexOf(t, from);
        out << at;
        // A miss leaves the search start at the last hit, so one missing text does not hide the
        // texts after it.
        if (at >= 0)
            from = at + t.size();
    }
    return out;
}

}

// Fixture that fills the engine's database before each test with one company, vendor, customer,
// invoice of three lines and receiving list of three lines.
class DocumentToHtmlTest : public HtmlPageTest {
protected:
    void SetUp() override
    {
        HtmlPageTest::SetUp();
        // A skipped or fatally failed base setup leaves no database to fill, so the inserts are
        // not tried.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The invoice number A'1 is written with a doubled quote. The totals agree with each
        // other: SubTotal 120.5 plus Shipping 10 plus Tax 8.74 (7.25 % of 120.5 is 8.736, rounded)
        // gives Total 139.24. BalanceDue equals Total, so the page shows a paid amount of 0.00.
        const QStringList rows = {
            "insert into Company (CompanyKey, CompanyName, BillingAddress1, BillingAddress2, Phone1) values "
            "(1, 'Northwind Supply', '12 Harbour Road', 'Portsmouth', '555-0100')",
            "insert into Vendor (VendorKey, VendorNomer, CompanyName, BillingAddress1) values (1, '08', 'Coolers Ltd', "
            "'9 Dock Lane')",
            "insert into Invoice (InvKey, InvNomer, Customer, Date, Terms, Notes, Salesperson, Comments, DiscountProc, "
            "Discount, SubTotal, Shipping, TaxRate, Tax, TaxRate2, Tax2, Total, BalanceDue, Serialized, CalcTax, "
            "CalcTax2, TaxShipping) values (1, 'A''1', 1, '2026-12-14', 'Net 30', 'ref 7', 'Ann', 'Thanks', 0, 0, "
            "120.5, 10, 7.25, 8.74, 0, 0, 139.24, 139.24, 0, 1, 0, 0)",
            "insert into Receiver (ReceiverKey, ReceiverNomer, Vendor, Date, DateReceived, POrdNomer, VendorInv, Total, "
            "Serialized, CalcTax, TaxShipping) values (1, 'R-1', 1, '2026-12-10', '2026-12-11', 'P-4', 'VI-77', 60, 0, 0, 0)",
        };
        for (const QString& sql : rows)
            ASSERT_TRUE(db().exec(sql)) << errorText();
        // The customer's name is bound as a parameter, so kOddName reaches the table unchanged and
        // any escaping seen later is the page's own.
        ASSERT_TRUE(db().exec(QStringLiteral("insert into Customer (CustomerKey, CustomNomer, CompanyName, BillingAddress1) "
                                             "values (1, 'C001', ?, '1 Main Street')"),
                              {kOddName}))
            << errorText();
        // Each line's Extention is computed here as quantity times price: 2 × 50 = 100, 0.5 × 1 =
        // 0.5 and 1 × 20 = 20. These sum to the invoice's SubTotal of 120.5.
        const struct {
            const char* code;
            const char* description;
            double quantity, price;
        } lines[] = {{"P-1", "Cooler", 2, 50}, {"P-2", "Half crate", 0.5, 1}, {"P-3", "Ice", 1, 20}};
        for (const auto& l : lines)
            ASSERT_TRUE(db().exec(QStringLiteral("insert into InvoiceDetail (InvNomer, ProductCode, Description, Taxable, "
                                                 "Quantity, UnitPrice, Extention) values ('A''1', ?, ?, 'Y', ?, ?, ?)"),
                                  {QLatin1String(l.code), QLatin1String(l.description), l.quantity, l.price,
                                   l.quantity * l.price}))
                << errorText();
        // Stored out of key order: the page lists them by key.
        for (int key : {3, 1, 2})
            ASSERT_TRUE(db().exec(QStringLiteral("insert into ReceiverDetail (RecDetKey, ReceiverNomer, ProductCode, "
                                                 "Description, Taxable, ToDayReceiv, Costs) values (?, 'R-1', ?, ?, 'N', ?, 10)"),
                                  {key, QStringLiteral("RC-%1").arg(key), QStringLiteral("Item %1").arg(key), key}))
                << errorText();
    }
    // Builds the page for a kind and its keys from the session's formats and the settings file. A
    // nullopt result is recorded as a non-fatal failure and returned as an empty string, so tests
    // can compare against QString() for the empty-page case.
    QString page(const QString& kind, const QList<qint32>& keys)
    {
        const std::optional<QString> p = DocumentToHtml(db(), windowSession().formats(), appState().iniPath(), kind).page(keys);
        EXPECT_TRUE(p.has_value()) << errorText();
        return p.value_or(QString());
    }
    // Writes an option under the Invoice section, the same section the caption test writes its
    // labels to.
    void set(const char* key, const char* value) { setOption(QStringLiteral("Invoice"), key, value); }
};

TEST_P(DocumentToHtmlTest, AnInvoiceOfThreeLines)
{
    const QString html = page(QStringLiteral("Invoice"), {1});
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(html.startsWith(HtmlBlocks::pageStart()));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</body>\r\n</html>")));
    // Shows the heads, then the three product codes, then the totals block in page order. The
    // subtotal and shipping have two decimals (120.50, 10.00) and the tax rate has three (7.250
    // %). The figure 139.24 appears twice, as Total and as Balance Due.
    const QStringList order = {f("Northwind Supply"), f("Invoice"), f("A'1"), f("Product Code:"), f("Description:"),
                               f("Tax:"), f("Quantity:"), f("Price:"), f("Extention:"), f("P-1"), f("P-2"), f("P-3"),
                               f("Comments:"), f("Sub Total:"), f("120.50"), f("Shipping:"), f("10.00"),
                               f("Tax Rate %:"), f("7.250 %"), f("Tax:"), f("8.74"), f("Tax2 Rate %:"), f("Tax2:"),
                               f("Total:"), f("139.24"), f("Paid Amount:"), f("0.00"), f("Balance Due:"), f("139.24")};
    // Because positions only moves forward past hits, every non-negative entry also proves that
    // the text follows all earlier ones.
    const QList<qsizetype> at = positions(html, order);
    for (int i = 0; i < order.size(); ++i)
        EXPECT_GE(at[i], 0) << order[i].toStdString() << " in order";
    // Quantities in the plain form; a row per line.
    EXPECT_TRUE(html.contains(f(" 2"))) << html.toStdString();
    // The quantity 0.5 is written as .5, without its leading zero, and 2 is written without
    // decimals.
    EXPECT_TRUE(html.contains(f(" .5")));
    // Three invoice lines give three rows that open this way.
    EXPECT_EQ(html.count(QStringLiteral("<TR><TD  align=left>")), 3);
    // The description sits in a cell that spans two columns.
    EXPECT_TRUE(html.contains(QStringLiteral("<TD colspan=2 align=left>") + f("Half crate") + QStringLiteral("</TD>\r\n")));
    // Empty discount captions, and the discount row left open.
    EXPECT_TRUE(html.contains(QStringLiteral("<TD></TD><TD colspan=2 align=right><B>") + f("") + QStringLiteral(
                                  "</B></TD><TD valign=top align=right><B>") + f("") + QStringLiteral("</B></TD><TR><TD colspan=2 rowspan=7")));
}

TEST_P(DocumentToHtmlTest, SwitchesKeysAndMissingDocuments)
{
    set("Check0", "1");
    set("Check1", "1");
    const QString html = page(QStringLiteral("Invoice"), {1});
    // Splitting on the opening of a line row yields the text before the first row plus one piece
    // per row, so four pieces mean three rows.
    const QStringList rows = html.split(QStringLiteral("<TR><TD colspan=3 align=left>"));
    ASSERT_EQ(rows.size(), 4);
    for (int i = 1; i < rows.size(); ++i) {
        // Each piece is cut at its first row end, so the cells of the totals that follow are not
        // counted.
        const QString row = rows[i].left(rows[i].indexOf(QStringLiteral("</TR>")));
        // The description spans three of the six columns; quantity, price and
        // extension stand one column to the left of their heads.
        EXPECT_EQ(row.count(QStringLiteral("<TD")), 3) << row.toStdString();
    }
    // With both options on, the product-code head is not written.
    EXPECT_FALSE(html.contains(QStringLiteral("Product Code:")));

    // Two tables for two keys; a missing key empties the page.
    EXPECT_EQ(page(QStringLiteral("Invoice"), {1, 1}).count(QStringLiteral("<TABLE")), 2);
    // Key 99 has no invoice, and the whole page comes back empty, not just its second table.
    EXPECT_EQ(page(QStringLiteral("Invoice"), {1, 99}), QString());
    // A Null partner: no partner block, the rest still written.
    ASSERT_TRUE(db().exec(QStringLiteral("update Invoice set Customer = NULL")));
    const QString alone = page(QStringLiteral("Invoice"), {1});
    EXPECT_FALSE(alone.contains(QStringLiteral("Bill to:")));
    EXPECT_TRUE(alone.contains(QStringLiteral("Account Number:")));
}

TEST_P(DocumentToHtmlTest, AReceivingListShowsTheVendorInvoiceAndItsLinesByKey)
{
    const QString html = page(QStringLiteral("Receiver"), {1});
    // The received date 2026-12-11 appears in the session's short day form. The detail codes RC-1
    // to RC-3 appear in key order although they were stored as 3, 1, 2. The total 60.00 equals the
    // stored Total, the same as 1 + 2 + 3 units at a cost of 10 each.
    const QList<qsizetype> at = positions(html, {"Purchase Order #:", "P-4", "Date Received:", "12/11/26",
                                                 "Vendor: Coolers Ltd", "Vendor Invoice:", "VI-77", "RC-1", "RC-2",
                                                 "RC-3", "Total:", "60.00"});
    for (qsizetype a : at)
        EXPECT_GE(a, 0) << html.toStdString();
    // None of the invoice's totals captions appear on a receiving list.
    for (const char* absent : {"Sub Total:", "Paid Amount:", "Balance Due:", "Shipping:"})
        EXPECT_FALSE(html.contains(QLatin1String(absent))) << absent;
}

TEST_P(DocumentToHtmlTest, DatabaseTextsAreEscapedAndThePageIsAscii)
{
    const QString html = page(QStringLiteral("Invoice"), {1});
    // The ampersand and angle brackets become named entities, and the two non-ASCII characters
    // become decimal character references.
    EXPECT_TRUE(html.contains(QStringLiteral("A&amp;B &lt;script&gt;x&lt;/script&gt; &#1046;&#228;")));
    // ASSERT stops at the first non-ASCII character instead of reporting every one.
    for (const QChar c : html)
        ASSERT_LT(c.unicode(), 128);
    const QString file = data.file(QStringLiteral("invoice.htm"));
    htmlReaders::write(file, html);
    // The parser's text nodes must give back kOddName exactly, so the entities decode to what the
    // table holds.
    const QStringList texts = htmlReaders::pythonTexts(file);
    EXPECT_TRUE(texts.contains(kOddName)) << texts.join(QStringLiteral(" | ")).toStdString();
    for (const char* t : {"A'1", "P-1", "Cooler", "139.24", "Net 30"})
        EXPECT_TRUE(texts.contains(QLatin1String(t))) << t;
    // The browser check runs only under the SQLite parameter.
    if (GetParam() == DbEngine::Sqlite) {
        REQUIRE_TOOL("chromium");
        const QString dom = htmlReaders::chromiumDom(file, QStringLiteral("invoice"));
        // Finding no script element in the rendered DOM shows that the escaped tag stayed text.
        EXPECT_FALSE(dom.contains(QStringLiteral("<script"), Qt::CaseInsensitive)) << dom.toStdString();
        EXPECT_TRUE(dom.contains(QStringLiteral("\u0416\u00e4")));
        EXPECT_TRUE(dom.contains(QStringLiteral("139.24")));
    }
}

// Captions come from the settings file, which the user edits: they are
// escaped as database texts are, so a parser reads them as written and the
// rest of the page keeps its structure.
TEST_P(DocumentToHtmlTest, CaptionsAreEscapedLikeDatabaseTexts)
{
    // Label17 is the caption written before the total figure, as the check on the parser's next
    // text shows. Label6 carries the title.
    const QString total = QStringLiteral("Total <net> & \"due\":");
    const QString title = QStringLiteral("<script>alert(1)</script>Bill");
    ASSERT_TRUE(WriteINI(appState().iniPath(), QStringLiteral("Invoice"), QStringLiteral("Label17"), total));
    ASSERT_TRUE(WriteINI(appState().iniPath(), QStringLiteral("Invoice"), QStringLiteral("Label6"), title));
    const QString html = page(QStringLiteral("Invoice"), {1});
    // Only &, < and > are replaced in captions; the double quotes stay as written.
    EXPECT_TRUE(html.contains(f(QStringLiteral("Total &lt;net&gt; &amp; \"due\":")))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<net>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));

    const QString file = data.file(QStringLiteral("captions.htm"));
    htmlReaders::write(file, html);
    const QStringList texts = htmlReaders::pythonTexts(file);
    // The figure after the caption is still a cell of its own.
    const qsizetype at = texts.indexOf(total);
    ASSERT_GE(at, 0) << texts.join(QStringLiteral(" | ")).toStdString();
    // The parser's text right after the caption must be the total, so the escaped caption neither
    // swallowed nor split the next cell.
    EXPECT_EQ(texts.value(at + 1), QStringLiteral("139.24"));
    EXPECT_TRUE(texts.contains(title));
}

// Runs every test of the fixture once per database engine.
INSTANTIATE_ON_BOTH_ENGINES(DocumentToHtmlTest);
