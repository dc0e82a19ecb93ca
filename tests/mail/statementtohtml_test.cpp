// Statement pages over stored documents and payments on both engines: the
// period's edges, the balances and sums against a hand computation, the
// switches, the escaping, and what a parser reads compared with the print.
#include "../printing/statementfixture.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "htmlpagetest.h"
#include "htmlreaders.h"
#include "keptcopy.h"
#include "mail/htmlblocks.h"
#include "mail/statementtohtml.h"
#include "printedtexts.h"
#include <QDateTime>

namespace {

const QString kOddName = QStringLiteral("A&B <i>x</i> \u0416\u00e4");
const QString kOddNameHtml = QStringLiteral("A&amp;B &lt;i&gt;x&lt;/i&gt; &#1046;&#228;");
const QDate kFrom{2008, 1, 1};
const QDate kTo{2008, 12, 31};

// One list row as the page writes it; an empty value stands for a hidden cell.
QString row(const QStringList& v)
{
    const auto cell = [](const char* align, const QString& value) {
        return QStringLiteral("<TD  align=%1>").arg(QLatin1String(align))
            + (value.isNull() ? QString() : QStringLiteral("<FONT FACE=\"Arial\" SIZE= 4>%1</FONT>").arg(value));
    };
    return QStringLiteral("<TR>") + cell("center", v[0]) + QStringLiteral("</TD>\r\n") + cell("left", v[1])
        + QStringLiteral("</TD>\r\n") + cell("left", v[2]) + QStringLiteral("</TD>\r\n") + cell("right", v[3])
        + QStringLiteral("</TD>\r\n") + cell("right", v[4]) + QStringLiteral("</TD>\r\n") + cell("right", v[5])
        + QStringLiteral("</TD></TR>\r\n");
}

QString totals(const QString& total, const QString& paid, const QString& last)
{
    return QStringLiteral("<TR><TD colspan=2 align=right><B>Total:</B></TD><TD></TD>\r\n<TD align=right><B>%1</B></TD>\r\n"
                          "<TD align=right><B>%2</B></TD>\r\n<TD align=right><B>%3</B></TD></TR>\r\n")
        .arg(total, paid, last);
}

}

// Party 1 "C001" (a name to escape) over 2008: D-1 of 12/31/07 (100), D-2 of
// 1/1/08 (200, paid 70 + 50 by P-2), D-3 of 12/31/08 at 10:30 (300, no
// payment of its own kind), D-4 of 1/1/09 (400); payments P-1 of 12/15/07
// (30) and P-2 of 6/15/08 (applies 120, deposit 25, paid 145). Party 2
// "C002" has only D-5 of 6/1/07 (50).
class StatementToHtmlTest : public HtmlPageTest {
protected:
    using Kind = StatementFixture::Party;

    void SetUp() override
    {
        HtmlPageTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        run("insert into Company (CompanyName, BillingAddress1, BillingAddress3, Phone1) values ('Northwind & Co', "
            "'12 Harbour Road', 'Portsmouth', '555-0100')");
        for (const Kind& k : StatementFixture::parties())
            ASSERT_NO_FATAL_FAILURE(insert(k));
    }
    void insert(const Kind& k)
    {
        const auto l1 = [](const char* s) { return QString::fromLatin1(s); };
        run(QStringLiteral("insert into %1 (%2, %3, CompanyName, BillingAddress1, Phone1) values (1, 'C001', ?, "
                           "' 1 Road ', '555-1'), (2, 'C002', 'Quiet Ltd', '', '')")
                .arg(l1(k.partyTable), l1(k.partyKey), l1(k.partyNumber)),
            {kOddName});
        const struct {
            int key;
            const char* number;
            int party;
            QVariant date;
            double total;
            const char* notes;
        } documents[] = {
            {1, "D-1", 1, QDate(2007, 12, 31), 100, ""},
            {2, "D-2", 1, QDate(2008, 1, 1), 200, "first <day>"},
            {3, "D-3", 1, QDateTime(QDate(2008, 12, 31), QTime(10, 30)), 300, ""},
            {4, "D-4", 1, QDate(2009, 1, 1), 400, ""},
            {5, "D-5", 2, QDate(2007, 6, 1), 50, ""},
        };
        for (const auto& d : documents)
            run(QStringLiteral("insert into %1 (%2, %3, %4, Date, Total, Notes) values (?, ?, ?, ?, ?, ?)")
                    .arg(l1(k.documents), l1(k.documentKey), l1(k.documentNumber), l1(k.documentParty)),
                {d.key, l1(d.number), d.party, d.date, d.total, l1(d.notes)});
        run(QStringLiteral("insert into %1 (PaymentKey, PaymentNomer, Customer, Date, Total, PaidAmount, Deposit, Comments) "
                           "values (1, 'P-1', 1, ?, 30, 30, 0, ''), (2, 'P-2', 1, ?, 120, 145, 25, 'cheque & <cash>')")
                .arg(l1(k.payments)),
            {QDate(2007, 12, 15), QDate(2008, 6, 15)});
        const QString details = QStringLiteral("insert into %1 (PaymentNomer, Payment, InvKey, PaidAmount) values (?, ?, ?, ?)")
                                    .arg(l1(k.details));
        run(details, {"P-1", l1(k.applied), 1, 30.0});
        run(details, {"P-2", l1(k.applied), 2, 70.0});
        run(details, {"P-2", l1(k.applied), 2, 50.0});
        // Another kind of document with D-3's key: not paid on D-3.
        run(details, {"P-2", l1(k.otherApplied), 3, 99.0});
    }

    QString page(const QString& kind, const QList<qint32>& keys)
    {
        const std::optional<QString> p = StatementToHtml(db(), windowSession().formats(), appState().iniPath(), kind).page(keys, kFrom, kTo);
        EXPECT_TRUE(p.has_value()) << errorText();
        return p.value_or(QString());
    }
};

TEST_P(StatementToHtmlTest, BalancesRowsAndSumsOfBothKindsAsComputedByHand)
{
    for (const Kind& k : StatementFixture::parties()) {
        SCOPED_TRACE(k.kind);
        const QString html = page(QLatin1String(k.kind), {1});
        ASSERT_FALSE(html.isEmpty());
        const auto has = [&](const QString& fragment) {
            EXPECT_TRUE(html.contains(fragment)) << fragment.toStdString() << "\n" << html.toStdString();
        };
        // Own company, title, period and balances: before 1/1/08 100 - 30,
        // up to 12/31/08 (D-3's time of day included) 600 - 150, the payments counting their Total.
        has(QStringLiteral("<B>") + f("Northwind &amp; Co") + QStringLiteral("</B></TD>\r\n<TD rowspan=3 colspan=3 "
                                                                                 "valign=center align=right>")
            + f(QLatin1String(k.kind)) + QStringLiteral("</TD></TR>\r\n"));
        has(f("Portsmouth") + QStringLiteral("</TD>\r\n<TD  colspan=1 valign=center align=left><B>") + f("Date from:")
            + QStringLiteral("</B></TD><TD  valign=center align=right>") + f("1/1/08")
            + QStringLiteral("</TD>\r\n<TD  colspan=1 valign=center align=right>") + f(" to: 12/31/08")
            + QStringLiteral("</TD></TR>\r\n"));
        has(f("Begining balance:") + QStringLiteral("</B></TD><TD  valign=center align=right>") + f("70.00"));
        has(f("Phone:  555-0100") + QStringLiteral("</TD>\r\n<TD  colspan=2 valign=center align=left><B>")
            + f("Current balance:") + QStringLiteral("</B></TD><TD  valign=center align=right>") + f("450.00")
            + QStringLiteral("</TD>\r\n</TR><TR><TD colspan=6 nowrap>"));
        // The party, "Customer:" for vendors too, its lines trimmed.
        has(QStringLiteral("<TR><TD COLSPAN=1  VALIGN=TOP></TD><TD colspan=1><B>") + f("Customer:")
            + QStringLiteral("</B></TD><TD colspan=4>") + f(QStringLiteral("  C001:  ") + kOddNameHtml)
            + QStringLiteral("</TD></TR>\r\n<TR><TD COLSPAN=2  VALIGN=TOP></TD><TD colspan=4>") + f("1 Road"));
        // The period's documents by date: the first and the last day.
        has(QStringLiteral("<TR><TD  valign=middle align=center>") + f("Date") + QStringLiteral(
                "</TD>\r\n<TD colspan=1 valign=middle align=center>") + f("Invoice #"));
        const QString d2 = row({"1/1/08", "D-2", "first &lt;day&gt;", "200.00", "120.00", "80.00"});
        const QString d3 = row({"12/31/08", "D-3", " ", "300.00", "0.00", "300.00"});
        const QString p2 = row({"6/15/08", "P-2", "cheque &amp; &lt;cash&gt;", "120.00", "145.00", "25.00"});
        has(d2 + d3 + QStringLiteral("<TR ><TD colspan=6 nowrap CELLPADDING=0 valign=top ><HR width=100% size=2></TD>\r\n")
            + totals("500.00", "120.00", "380.00"));
        for (const char* absent : {"D-1", "D-4", "D-5", "P-1"})
            EXPECT_FALSE(html.contains(QLatin1String(absent))) << absent;
        // The period's payment, its deposit as stored and the deposits' sum.
        has(f("Payment #"));
        has(p2 + QStringLiteral("<TR ><TD colspan=6 nowrap CELLPADDING=0 valign=top ><HR width=100% size=2></TD>\r\n")
            + totals("120.00", "145.00", "25.00"));
        EXPECT_TRUE(html.endsWith(QStringLiteral("<HR width=100% size=2></TD>\r\n<TR><TD height=50></TD></TR><TR></TR>"
                                                 "</TABLE>\r\n</body>\r\n</html>")));
    }
}

TEST_P(StatementToHtmlTest, NothingInThePeriodTwoKeysAndMissingRecords)
{
    const QString html = page(QStringLiteral("Customer"), {2});
    // Both head rows, no rows, zero sums; the balances hold D-5.
    EXPECT_TRUE(html.contains(f("Invoice #")));
    EXPECT_TRUE(html.contains(f("Payment #")));
    EXPECT_FALSE(html.contains(QStringLiteral("<TR><TD  align=center>")));
    EXPECT_EQ(html.count(totals("0.00", "0.00", "0.00")), 2);
    EXPECT_EQ(html.count(f("50.00")), 2);

    // A table per key; a missing party keeps its rows, empty.
    const QString three = page(QStringLiteral("Customer"), {1, 2, 99});
    EXPECT_EQ(three.count(QStringLiteral("<TABLE")), 3);
    EXPECT_TRUE(three.contains(f("  :  ") + QStringLiteral("</TD></TR>\r\n<TR><TD COLSPAN=2  VALIGN=TOP></TD><TD colspan=4>")
                               + f("") + QStringLiteral("</TD></TR>")));
    // Without the own company there is no statement.
    ASSERT_TRUE(db().exec(QStringLiteral("delete from Company")));
    EXPECT_EQ(page(QStringLiteral("Customer"), {1}), QString());
    // A failed read gives no page, and its errors stay for the message.
    ASSERT_TRUE(db().exec(isPg() ? QStringLiteral("drop table Payment cascade") : QStringLiteral("drop table Payment")));
    EXPECT_FALSE(StatementToHtml(db(), windowSession().formats(), appState().iniPath(), QStringLiteral("Customer")).page({1}, kFrom, kTo).has_value());
    EXPECT_FALSE(db().errors().isEmpty());
}

TEST_P(StatementToHtmlTest, HiddenColumnsKeepTheirCellsEmpty)
{
    const struct {
        const char* check;
        const char* head;
        QStringList d2, invoiceTotals, p2, paymentTotals;
    } cases[] = {
        // Paid hidden: the balance is still total less paid.
        {"Check1", "Paid Amount", {"1/1/08", "D-2", "first &lt;day&gt;", "200.00", {}, "80.00"},
         {"500.00", "", "380.00"}, {"6/15/08", "P-2", "cheque &amp; &lt;cash&gt;", "120.00", "145.00", "25.00"},
         {"120.00", "145.00", "25.00"}},
        {"Check0", "Invoice #", {"1/1/08", {}, "first &lt;day&gt;", "200.00", "120.00", "80.00"},
         {"500.00", "120.00", "380.00"}, {"6/15/08", "P-2", "cheque &amp; &lt;cash&gt;", "120.00", "145.00", "25.00"},
         {"120.00", "145.00", "25.00"}},
        {"Check10", "Deposit", {"1/1/08", "D-2", "first &lt;day&gt;", "200.00", "120.00", "80.00"},
         {"500.00", "120.00", "380.00"}, {"6/15/08", "P-2", "cheque &amp; &lt;cash&gt;", "120.00", "145.00", {}},
         {"120.00", "145.00", ""}},
        {"Check8", "Comment", {"1/1/08", "D-2", "first &lt;day&gt;", "200.00", "120.00", "80.00"},
         {"500.00", "120.00", "380.00"}, {"6/15/08", "P-2", {}, "120.00", "145.00", "25.00"},
         {"120.00", "145.00", "25.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.check);
        setOption(QStringLiteral("Customer"), c.check, "1");
        const QString html = page(QStringLiteral("Customer"), {1});
        EXPECT_TRUE(html.contains(row(c.d2))) << html.toStdString();
        EXPECT_TRUE(html.contains(totals(c.invoiceTotals[0], c.invoiceTotals[1], c.invoiceTotals[2])));
        EXPECT_TRUE(html.contains(row(c.p2)));
        EXPECT_TRUE(html.contains(totals(c.paymentTotals[0], c.paymentTotals[1], c.paymentTotals[2])));
        // The head cell stays, its caption empty (one of two "Comment" heads).
        EXPECT_EQ(html.count(f(QLatin1String(c.head))), QLatin1String(c.head) == QLatin1String("Comment") ? 1 : 0);
        setOption(QStringLiteral("Customer"), c.check, "0");
    }
    // A switch stored as "2" is off.
    setOption(QStringLiteral("Customer"), "Check1", "2");
    EXPECT_TRUE(page(QStringLiteral("Customer"), {1}).contains(f("Paid Amount")));
}

TEST_P(StatementToHtmlTest, AsciiEscapedAndTheFiguresOfThePrintedStatement)
{
    for (const Kind& k : StatementFixture::parties()) {
        SCOPED_TRACE(k.kind);
        const QString html = page(QLatin1String(k.kind), {1});
        for (const QChar c : html)
            ASSERT_LT(c.unicode(), 128);
        const QString file = data.file(QStringLiteral("%1.htm").arg(QLatin1String(k.kind)));
        htmlReaders::write(file, html);
        const QStringList texts = htmlReaders::pythonTexts(file);
        for (const QString& t : {QStringLiteral("C001:  ") + kOddName, QStringLiteral("first <day>"),
                                 QStringLiteral("cheque & <cash>"), QStringLiteral("Northwind & Co")})
            EXPECT_TRUE(texts.contains(t)) << t.toStdString() << "\n" << texts.join(" | ").toStdString();
        // Every amount the page shows, in order, as the print shows it.
        const QStringList printed = printedTexts::of(db(), QLatin1String(k.kind), {1}, kFrom, kTo);
        EXPECT_EQ(printedTexts::amounts(printed).mid(0, 2), (QStringList{"70.00", "450.00"}));
        EXPECT_EQ(printedTexts::amounts(texts), printedTexts::amounts(printed))
            << texts.join(" | ").toStdString() << "\n" << printed.join(" | ").toStdString();
    }
    if (GetParam() == DbEngine::Sqlite) {
        REQUIRE_TOOL("chromium");
        const QString dom = htmlReaders::chromiumDom(data.file(QStringLiteral("Customer.htm")), QStringLiteral("statement"));
        EXPECT_FALSE(dom.contains(QStringLiteral("<i>x</i>"))) << dom.toStdString();
        for (const QString& t : {kOddName.section(QLatin1Char(' '), 2), QStringLiteral("380.00"), QStringLiteral("D-3")})
            EXPECT_TRUE(dom.contains(t)) << t.toStdString();
    }
}

// The whole page, byte for byte, against the copy kept beside the tests: the
// fragments above check meaning, this one that nothing else moved. The fonts
// carry every style, a face to quote, a size below zero and one to round,
// and one column is hidden. ZORVEL_UPDATE_GOLDEN=1 rewrites the copies.
TEST_P(StatementToHtmlTest, TheWholePageMatchesItsKeptCopy)
{
    const struct {
        const char* key;
        const char* value;
    } settings[] = {
        {"Font2Name", "Times \"New\" & Roman"}, {"Font2Size", "7.5"}, {"Font3Bold", "True"},
        {"Font3Italic", "True"},                 {"Font5Underline", "True"}, {"Font5Size", "-4"},
        {"Font6Strikethru", "True"},             {"Font6Bold", "True"},      {"Font6Name", "Courier New"},
        {"Check8", "1"},
    };
    const QString folder = QStringLiteral(ZORVEL_SOURCE_DIR "/tests/mail/golden");
    for (const Kind& k : StatementFixture::parties()) {
        SCOPED_TRACE(k.kind);
        for (const auto& s : settings)
            setOption(QLatin1String(k.kind), s.key, s.value);
        const QByteArray html = page(QLatin1String(k.kind), {1, 2}).toLatin1();
        ASSERT_FALSE(html.isEmpty());
        EXPECT_TRUE(matchesKeptCopy(
            html, QStringLiteral("%1/statement-%2.htm").arg(folder, QString::fromLatin1(k.kind).toLower())));
    }
}

INSTANTIATE_ON_BOTH_ENGINES(StatementToHtmlTest);
