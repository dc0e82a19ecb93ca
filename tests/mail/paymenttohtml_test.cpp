// Payment pages over stored payments on both engines: the fragments and
// figures, the application lines and their switches, the escaping, and what
// a parser reads compared with the print.
#include "htmlpagetest.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "htmlreaders.h"
#include "mail/paymenttohtml.h"
#include "printedtexts.h"
#include <QSet>

namespace {

// Needs escaping three ways: the ampersand, the tags, and two non-ASCII letters, which the page
// writes as decimal references, U+0416 as &#1046; and U+00E4 as &#228;.
const QString kOddName = QStringLiteral("A&B <i>x</i> \u0416\u00e4");

// The divider row after the application lines; it opens with "<TR >" and has no closing </TR>,
// which sets it apart from the heads' divider that lines() searches for first, and the comments
// block starts with it.
const QString kCloseDivider = QStringLiteral("<TR ><TD colspan=7 nowrap CELLPADDING=0 valign=top ><HR width=100% size=2></TD>\r\n");

}

// Customer payment PM-1 (key 1) applies 100 to invoice I-1 and 30 to I-2 of
// a customer whose name needs escaping, deposit 20; PM-2 (key 2) applies
// nothing. Vendor payment VP-1 applies 60 to receiving list R-1.
class PaymentToHtmlTest : public HtmlPageTest {
protected:
    void SetUp() override
    {
        HtmlPageTest::SetUp();
        // A skipped engine or a failed base setup leaves no database to fill.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Fills the own-company block; the test finds Date beside Portsmouth and Date Paid beside
        // UK.
        run("insert into Company (CompanyName, BillingAddress1, BillingAddress3, BillingAddress4, Phone1) values "
            "('Northwind Supply', '12 Harbour Road', 'Portsmouth', 'UK', '555-0100')");
        // The name is bound, not written into the SQL, so the markup and non-ASCII letters reach
        // the table as they are; the blanks around the address are trimmed on the page.
        run("insert into Customer (CustomerKey, CustomNomer, CompanyName, BillingAddress1, BillingAddress2, Phone1) "
            "values (1, 'C-9', ?, ' 1 Main Street ', 'Springfield', '555-7')",
            {kOddName});
        run("insert into Vendor (VendorKey, VendorNomer, CompanyName, BillingAddress1) values (1, 'V-7', 'Coolers Ltd', "
            "'9 Dock Lane')");
        // PM-1's Total 130 is the 100 and 30 applied, and its PaidAmount 150 is that plus the
        // Deposit 20. PM-2 applies nothing, so its Total is 0 and its 15 paid is all deposit.
        // CreditCard is shown as the Reference, trimmed and escaped.
        run("insert into Payment (PaymentKey, PaymentNomer, Customer, Date, DatePaid, PaymentKind, CreditCard, Total, "
            "PaidAmount, Deposit, Comments) values (1, 'PM-1', 1, ?, ?, 'Cheque', ' ref <9> ', 130, 150, 20, "
            "'thanks & bye'), (2, 'PM-2', 1, ?, ?, 'Cash', '', 0, 15, 15, '')",
            {QDate(2008, 3, 5), QDate(2008, 3, 6), QDate(2008, 4, 1), QDate(2008, 4, 1)});
        // Stored out of key order: the page lists them by key.
        const QString line = QStringLiteral("insert into %1 (PayDetKey, PaymentNomer, Payment, InvKey, InvNomer, Date, "
                                            "BalanceDue, PaidAmount, Notes) values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        run(line.arg("PaymentDetail"), {2, "PM-1", "Invoice", 2, "I-2", QDate(2008, 2, 2), 80.0, 30.0, "part & rest"});
        run(line.arg("PaymentDetail"), {1, "PM-1", "Invoice", 1, "I-1", QDate(2008, 2, 1), 100.0, 100.0, "whole"});
        // The vendor payment keeps its vendor key in the Customer column, and its page shows
        // Coolers Ltd from that.
        run("insert into PaymentVen (PaymentKey, PaymentNomer, Customer, Date, DatePaid, PaymentKind, Total, PaidAmount, "
            "Deposit) values (1, 'VP-1', 1, ?, ?, 'Wire', 60, 60, 0)",
            {QDate(2008, 5, 2), QDate(2008, 5, 2)});
        // The vendor detail table takes the same columns; its Payment value Receive is what the
        // line shows as the document.
        run(line.arg("PaymentDetailVen"), {1, "VP-1", "Receive", 1, "R-1", QDate(2008, 4, 30), 60.0, 60.0, ""});
    }
    // Built afresh per call so that options set by setOption are read from the ini path; a missing
    // page is reported with errorText and turns into an empty string, so the caller's checks fail
    // instead of dereferencing nothing.
    QString page(const QString& kind, const QList<qint32>& keys)
    {
        const std::optional<QString> p = PaymentToHtml(db(), windowSession().formats(), appState().iniPath(), kind).page(keys);
        EXPECT_TRUE(p.has_value()) << errorText();
        return p.value_or(QString());
    }
    // The application lines: the rows between the heads' divider and the
    // divider after them.
    static QStringList lines(const QString& html)
    {
        const QString heads = QStringLiteral("<HR width=100% size=2></TD></TR>\r\n");
        // Searching from the Notes head cell skips the company divider, whose HR ends the same
        // way; start lands just past the heads' divider.
        const qsizetype start = html.indexOf(heads, html.indexOf(QStringLiteral("colspan=2 valign=middle"))) + heads.size();
        const qsizetype end = html.indexOf(kCloseDivider, start);
        // Splitting on "<TR>" leaves each line's cells without their opening tag; SkipEmptyParts
        // drops the empty piece before the first one, and with no lines start equals end, giving
        // an empty list.
        return html.mid(start, end - start).split(QStringLiteral("<TR>"), Qt::SkipEmptyParts);
    }
};

TEST_P(PaymentToHtmlTest, ACustomerPaymentOnTwoInvoices)
{
    const QString html = page(QStringLiteral("Payment"), {1});
    ASSERT_FALSE(html.isEmpty());
    // Prints the fragment and the whole page on a miss, since the fragments are long.
    const auto has = [&](const QString& fragment) {
        EXPECT_TRUE(html.contains(fragment)) << fragment.toStdString() << "\n" << html.toStdString();
    };
    // Seven sizing columns; the line cells and colspan=7 rows below are counted against them.
    has(QStringLiteral("<TR><TH WIDTH=10%></TH><TH WIDTH=10%></TH><TH WIDTH=12%></TH><TH WIDTH=12%></TH><TH WIDTH=12%>\r\n"
                       "</TH><TH WIDTH=10%></TH><TH WIDTH=12%></TH></TR>\r\n"));
    // Own company with title, number and the two dates.
    has(f("Payment") + QStringLiteral("</TD><TD rowspan=3 valign=center align=right>") + f("PM-1"));
    // Date and DatePaid appear in the session's short date form, each beside one address line of
    // the company.
    has(f("Portsmouth") + QStringLiteral("</TD>\r\n<TD  colspan=3 valign=center align=right><B>") + f("Date:")
        + QStringLiteral("</B></TD><TD  valign=center align=right>") + f("3/5/08") + QStringLiteral("</TD></TR>\r\n"));
    has(f("UK") + QStringLiteral("</TD>\r\n<TD  colspan=3 valign=center align=right><B>") + f("Date Paid:")
        + QStringLiteral("</B></TD><TD  valign=center align=right>") + f("3/6/08") + QStringLiteral("</TD>\r\n</TR>\r\n"));
    has(f("Phone:  555-0100") + QStringLiteral("</TD>\r\n</TR><TR><TD colspan=7 nowrap><HR width=100% size=2></TD></TR>\r\n"));
    // The partner: name, account number behind three blanks, kind and amount paid.
    has(QStringLiteral("<TR><TD COLSPAN=4  VALIGN=TOP><B>") + f("Customer:")
        + f(QStringLiteral(" A&amp;B &lt;i&gt;x&lt;/i&gt; &#1046;&#228;")) + QStringLiteral("</B></TD>\r\n"));
    // The stored " 1 Main Street " loses its blanks, while the account number is prefixed with
    // three blanks.
    has(f("Bill to: ") + QStringLiteral("</B>") + f("1 Main Street")
        + QStringLiteral("</TD>\r\n<TD  colspan=2 valign=top align=left><B>") + f("Account Number:") + QStringLiteral("</B>")
        + f("   C-9") + QStringLiteral("</TD></TR>\r\n"));
    has(f("Springfield") + QStringLiteral("</TD>\r\n<TD  colspan=3 valign=top align=left><B>") + f("Kind of payment:")
        + QStringLiteral("</B>") + f("   Cheque") + QStringLiteral("</TD></TR>\r\n"));
    has(f("Paid Amount:") + QStringLiteral("</B>") + f("   150.00"));
    has(f("Phone:  555-7") + QStringLiteral("</TD>\r\n<TR><TD colspan=7 nowrap>"));
    // Trimmed and escaped from the CreditCard column's " ref <9> ".
    has(f("Reference:") + QStringLiteral("</B>") + f("ref &lt;9&gt;") + QStringLiteral("</TD></TR>\r\n"));
    has(f("Payment Application:"));
    // Heads and the two lines by PayDetKey.
    has(QStringLiteral("<TR><TD  valign=middle align=center>") + f("Document:")
        + QStringLiteral("</TD>\r\n<TD  valign=middle align=center>") + f("Number:")
        + QStringLiteral("</TD>\r\n<TD  valign=middle align=center>") + f("Date")
        + QStringLiteral("</TD>\r\n<TD  valign=middle align=center>") + f("Balance Due:")
        + QStringLiteral("</TD>\r\n<TD  valign=middle align=center>") + f("Applied Amount:")
        + QStringLiteral("</TD>\r\n<TD  colspan=2 valign=middle align=center>") + f("Notes:") + QStringLiteral("</TD></TR>\r\n"));
    const QStringList rows = lines(html);
    ASSERT_EQ(rows.size(), 2) << html.toStdString();
    // PayDetKey 1, inserted second, comes first; its balance due and applied amount are both
    // 100.00.
    EXPECT_EQ(rows[0], QStringLiteral("<TD  align=left>") + f("Invoice") + QStringLiteral("</TD>\r\n<TD  align=right>")
                           + f("I-1") + QStringLiteral("</TD>\r\n<TD  align=center>") + f("2/1/08")
                           + QStringLiteral("</TD>\r\n<TD  align=right>") + f("100.00")
                           + QStringLiteral("</TD>\r\n<TD  align=right>") + f("100.00")
                           + QStringLiteral("</TD>\r\n<TD colspan=2 align=left>") + f("whole") + QStringLiteral("</TD></TR>\r\n"));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("<TD  align=left>") + f("Invoice") + QStringLiteral("</TD>\r\n<TD  align=right>")
                                   + f("I-2")));
    // Only the parts that differ are checked for the second line: its balance due of 80.00, the
    // 30.00 applied and the escaped note.
    EXPECT_TRUE(rows[1].contains(f("80.00") + QStringLiteral("</TD>\r\n<TD  align=right>") + f("30.00")));
    EXPECT_TRUE(rows[1].contains(f("part &amp; rest")));
    // Comments, total and deposit.
    has(kCloseDivider + QStringLiteral("<TR ><TD colspan=3 align=left ><B>") + f("Comments:")
        + QStringLiteral("</B></TD>\r\n<TD align=right ><B>") + f("Total:") + QStringLiteral("</B></TD>\r\n<TD valign=top align=right>")
        + f("130.00") + QStringLiteral("</TD></TR><TR><TD colspan=3 rowspan=5 valign=top>") + f("thanks &amp; bye")
        + QStringLiteral("</TD>\r\n<TD align=right ><B>") + f("Deposit:") + QStringLiteral("</B></TD>\r\n<TD valign=top align=right>")
        + f("20.00") + QStringLiteral("</TD></TR>") + kCloseDivider + QStringLiteral("<TR><TD height=50>"));
}

TEST_P(PaymentToHtmlTest, SwitchesOfTheLinesAndTheDeposit)
{
    // One case per option setting; cells counts the <TD tags of a line, where the notes cell spans
    // two of the seven columns, and emptyHead names the head whose text must be gone.
    const struct {
        const char* key;
        const char* value;
        int cells;             // cells of a line
        const char* start;     // how a line starts
        bool notesCell;
        bool deposit;
        const char* emptyHead;
    } cases[] = {
        {"Check0", "1", 6, "<TD ></TD><TD></TD>", true, true, "Number:"},
        {"Check4", "1", 6, "<TD  align=left>", true, true, "Date"},
        {"Check1", "1", 6, "<TD  align=left>", true, true, "Balance Due:"},
        {"Check2", "1", 5, "<TD  align=left>", false, true, "Notes:"},
        {"Check3", "0", 6, "<TD  align=left>", true, true, nullptr},
        {"Check3", "1", 6, "<TD  align=left>", true, false, nullptr},
        {"Check3", "2", 6, "<TD  align=left>", true, false, nullptr},
        // Only 1 turns the line switches on.
        {"Check0", "2", 6, "<TD  align=left>", true, true, nullptr},
    };
    // Each case sets one option and reads the page, then sets the option back to 0 so the next
    // case starts with it at 0 again.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        setOption(QStringLiteral("Payment"), c.key, c.value);
        const QString html = page(QStringLiteral("Payment"), {1});
        const QStringList rows = lines(html);
        ASSERT_EQ(rows.size(), 2);
        for (const QString& r : rows) {
            EXPECT_TRUE(r.startsWith(QLatin1String(c.start))) << r.toStdString();
            // Counting "<TD" counts cells, not columns: six for the seven columns with notes, five
            // once Check2 removes the notes cell.
            EXPECT_EQ(r.count(QStringLiteral("<TD")), c.cells) << r.toStdString();
            EXPECT_EQ(r.contains(QStringLiteral("colspan=2 align=left")), c.notesCell);
            // The applied amount stays.
            EXPECT_TRUE(r.contains(QStringLiteral("<TD  align=right>") + f("100.00")) || r.contains(f("30.00")));
        }
        EXPECT_EQ(html.contains(f("Deposit:")), c.deposit);
        // No other figure on this page is 20.00, so it appears only with the deposit.
        EXPECT_EQ(html.contains(f("20.00")), c.deposit);
        // Every head cell stays; a hidden one is empty.
        EXPECT_EQ(html.count(QStringLiteral("valign=middle align=center>")), 6);
        if (c.emptyHead) {
            EXPECT_FALSE(html.contains(f(QLatin1String(c.emptyHead))));
        }
        setOption(QStringLiteral("Payment"), c.key, "0");
    }
}

TEST_P(PaymentToHtmlTest, VendorPaymentsEmptyPaymentsAndMissingRecords)
{
    // The vendor page uses the kind PaymentVen as its title, labels the partner Customer: and
    // shows the vendor's number behind three blanks.
    const QString vendor = page(QStringLiteral("PaymentVen"), {1});
    EXPECT_TRUE(vendor.contains(QStringLiteral("<TD  align=left>") + f("Receive") + QStringLiteral("</TD>\r\n<TD  align=right>")
                                + f("R-1")))
        << vendor.toStdString();
    EXPECT_TRUE(vendor.contains(f("PaymentVen") + QStringLiteral("</TD><TD rowspan=3 valign=center align=right>") + f("VP-1")));
    EXPECT_TRUE(vendor.contains(f("Customer:") + f(" Coolers Ltd")));
    EXPECT_TRUE(vendor.contains(f("   V-7")));

    // No lines: heads, dividers, total and deposit.
    const QString empty = page(QStringLiteral("Payment"), {2});
    // PM-2 has no details, so the area between the two dividers holds no line.
    EXPECT_TRUE(lines(empty).isEmpty());
    EXPECT_TRUE(empty.contains(f("Applied Amount:")));
    EXPECT_TRUE(empty.contains(f("Total:") + QStringLiteral("</B></TD>\r\n<TD valign=top align=right>") + f("0.00")));
    EXPECT_TRUE(empty.contains(f("Deposit:") + QStringLiteral("</B></TD>\r\n<TD valign=top align=right>") + f("15.00")));

    // Two keys, two tables; a missing payment empties the page.
    EXPECT_EQ(page(QStringLiteral("Payment"), {1, 2}).count(QStringLiteral("<TABLE")), 2);
    // A key with no payment still gives a value, the empty page, not a failure; page() would
    // otherwise record one.
    EXPECT_EQ(page(QStringLiteral("Payment"), {1, 99}), QString());
    // A Null partner: no partner block, the rest still written.
    run("update Payment set Customer = NULL");
    const QString alone = page(QStringLiteral("Payment"), {1});
    EXPECT_FALSE(alone.contains(QStringLiteral("Bill to:")));
    EXPECT_TRUE(alone.contains(f("I-2")));
    // No own company: no company block.
    run("delete from Company");
    const QString bare = page(QStringLiteral("Payment"), {1});
    // The number sits in the company block beside the title, so it goes with that block.
    EXPECT_FALSE(bare.contains(f("PM-1")));
    EXPECT_TRUE(bare.contains(f("Payment Application:")));
    // A failed read gives no page, and its errors stay for the message.
    run(isPg() ? QStringLiteral("drop table PaymentDetail cascade") : QStringLiteral("drop table PaymentDetail"));
    // Called directly, not through page(), which would count the missing value as a failure.
    EXPECT_FALSE(PaymentToHtml(db(), windowSession().formats(), appState().iniPath(), QStringLiteral("Payment")).page({1}).has_value());
    EXPECT_FALSE(db().errors().isEmpty());
}

TEST_P(PaymentToHtmlTest, AsciiEscapedAndTheFiguresOfThePrintedPayment)
{
    const QString html = page(QStringLiteral("Payment"), {1});
    // Every character must be below 128, so each non-ASCII letter has to appear as a reference.
    for (const QChar c : html)
        ASSERT_LT(c.unicode(), 128);
    const QString file = data.file(QStringLiteral("payment.htm"));
    htmlReaders::write(file, html);
    // The parser's texts must give back the original strings, unescaped, and I-1 as a plain value.
    const QStringList texts = htmlReaders::pythonTexts(file);
    for (const QString& t : {QStringLiteral("A&B <i>x</i> \u0416\u00e4"), QStringLiteral("ref <9>"),
                             QStringLiteral("part & rest"), QStringLiteral("thanks & bye"), QStringLiteral("I-1")})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << "\n" << texts.join(" | ").toStdString();
    // The amounts of the page are those of the print, as a set: the two
    // place the paid amount differently.
    const QStringList printed = printedTexts::amounts(printedTexts::of(db(), QStringLiteral("Payment"), {1}));
    QStringList shown = printedTexts::amounts(texts);
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()), QSet<QString>(printed.begin(), printed.end()))
        << shown.join(" | ").toStdString() << "\n" << printed.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("130.00")));
    // The browser check runs once, on the SQLite instance only.
    if (GetParam() == DbEngine::Sqlite) {
        REQUIRE_TOOL("chromium");
        const QString dom = htmlReaders::chromiumDom(file, QStringLiteral("payment"));
        // The name's tags must stay text, so the DOM holds no <i> element made from them.
        EXPECT_FALSE(dom.contains(QStringLiteral("<i>x</i>"))) << dom.toStdString();
        for (const char* t : {"PM-1", "I-2", "130.00", "20.00"})
            EXPECT_TRUE(dom.contains(QLatin1String(t))) << t;
    }
}

// Runs every test of the fixture once per database engine.
INSTANTIATE_ON_BOTH_ENGINES(PaymentToHtmlTest);
