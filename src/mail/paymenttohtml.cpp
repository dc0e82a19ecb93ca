#include "mail/paymenttohtml.h"
#include "app/db/database.h"
#include "mail/htmlblocks.h"
#include "printing/layouts/sqlpaymentdatasource.h"
#include "printing/previewkind.h"
#include <QSqlRecord>

namespace {

const int kWidths[7] = {10, 10, 12, 12, 12, 10, 12};

const QString kDivider = HtmlBlocks::divider(7);
const QString kOpenDivider = HtmlBlocks::openDivider(7);
const QString kPartyRow = QStringLiteral("<TR><TD COLSPAN=4  VALIGN=TOP>");

}

PaymentToHtml::PaymentToHtml(Database& db, const QString& kind)
    : m_db(db)
    , m_kind(kind)
{
}

bool PaymentToHtml::handles(const QString& kind)
{
    return kind == QLatin1String("Payment") || kind == QLatin1String("PaymentVen");
}

std::optional<QString> PaymentToHtml::page(const QList<qint32>& keys)
{
    if (!handles(m_kind))
        return QString();
    m_db.clearErrors();
    HtmlBlocks b(m_kind);
    SqlPaymentDataSource source(m_db);
    // One missing payment empties the whole page.
    return HtmlBlocks::page(keys, [&](qint32 key) { return table(key, b, source); });
}

std::optional<QString> PaymentToHtml::table(qint32 key, HtmlBlocks& b, SqlPaymentDataSource& source)
{
    const QString& crlf = HtmlBlocks::CRLF;
    auto f = [&b](const QString& text, int n) { return b.HtmlFont(text, n); };

    QString out = HtmlBlocks::tableStart(kWidths);
    const QSqlRecord company = source.company();
    if (!m_db.errors().isEmpty())
        return std::nullopt;
    auto headerQuery = m_db.query(PreviewKind::find(m_kind)->headerQuery(), {key});
    if (!headerQuery)
        return std::nullopt;
    if (!headerQuery->next())
        return QString();
    const QSqlRecord h = headerQuery->record();
    headerQuery->finish();
    const QString number = HtmlBlocks::text(h.value(QStringLiteral("PaymentNomer")));

    if (!company.isEmpty()) {
        out += b.companyRows(company, &number);
        out += b.companyLastRows(company, {b.caption(3), HtmlBlocks::date(h.value(QStringLiteral("Date")))},
                                 HtmlBlocks::Pair{b.caption(2), HtmlBlocks::date(h.value(QStringLiteral("DatePaid")))},
                                 std::nullopt);
    }

    // A Null partner key finds no partner: its block is left out.
    const QVariant partnerKey = h.value(QStringLiteral("Customer"));
    std::optional<QSqlRecord> partner = QSqlRecord();
    if (!partnerKey.isNull())
        partner = source.partner(m_kind, partnerKey.toLongLong());
    if (!partner)
        return std::nullopt;
    if (!partner->isEmpty()) {
        const QSqlRecord& p = *partner;
        const auto address = [&](int i) { return f(HtmlBlocks::trimmedText(p.value(QStringLiteral("BillingAddress%1").arg(i))), 2); };
        const auto right = [&](const char* colspan, int caption, const QString& value) {
            return QStringLiteral("<TD  colspan=%1 valign=top align=left><B>").arg(QLatin1String(colspan)) + f(b.caption(caption), 2)
                + QStringLiteral("</B>") + f(QStringLiteral("   ") + value, 2) + QStringLiteral("</TD></TR>") + crlf;
        };
        out += kPartyRow + QStringLiteral("<B>") + f(b.caption(0), 2)
            + f(QLatin1Char(' ') + HtmlBlocks::text(p.value(QStringLiteral("CompanyName"))), 2) + QStringLiteral("</B></TD>") + crlf;
        out += kPartyRow + QStringLiteral("<B>") + f(QStringLiteral("Bill to: "), 2) + QStringLiteral("</B>") + address(1)
            + QStringLiteral("</TD>") + crlf + right("2", 5, HtmlBlocks::text(p.value(QStringLiteral("Nomer"))));
        out += kPartyRow + address(2) + QStringLiteral("</TD>") + crlf
            + right("3", 4, HtmlBlocks::text(h.value(QStringLiteral("PaymentKind"))));
        out += kPartyRow + address(3) + QStringLiteral("</TD>") + crlf
            + right("3", 18, HtmlBlocks::amountOrZero(h.value(QStringLiteral("PaidAmount"))));
        out += kPartyRow + address(4) + QStringLiteral("</TD></TR>") + crlf;
        // The phone row is left open; the divider's row ends it.
        out += kPartyRow + f(QStringLiteral("Phone:  ") + HtmlBlocks::trimmedText(p.value(QStringLiteral("Phone1"))), 2)
            + QStringLiteral("</TD>") + crlf;
    }
    out += kDivider + crlf;

    out += QStringLiteral("<TR><TD COLSPAN=7  VALIGN=TOP><B>") + f(b.caption(9), 2) + QStringLiteral("</B>")
        + f(HtmlBlocks::trimmedText(h.value(QStringLiteral("CreditCard"))), 2) + QStringLiteral("</TD></TR>") + crlf;
    out += QStringLiteral("<TR><TD COLSPAN=3  VALIGN=TOP><B>") + f(QStringLiteral("Payment Application:"), 2)
        + QStringLiteral("</B></TD></TR>") + crlf + kDivider + crlf;

    // Column heads; a hidden column keeps its head cell, empty.
    const LayoutSettings& s = b.settings();
    const bool noDocument = s.switchOn(0);
    const bool noDate = s.switchOn(4);
    const bool noBalance = s.switchOn(1);
    const bool noNotes = s.switchOn(2);
    const QString head = QStringLiteral("<TD  valign=middle align=center>");
    out += QStringLiteral("<TR>") + head + f(b.caption(30, noDocument), 3) + QStringLiteral("</TD>") + crlf;
    out += head + f(b.caption(31, noDocument), 3) + QStringLiteral("</TD>") + crlf;
    out += head + f(b.caption(32, noDate), 3) + QStringLiteral("</TD>") + crlf;
    out += head + f(b.caption(33, noBalance), 3) + QStringLiteral("</TD>") + crlf;
    out += head + f(b.caption(34), 3) + QStringLiteral("</TD>") + crlf;
    out += QStringLiteral("<TD  colspan=2 valign=middle align=center>") + f(b.caption(35, noNotes), 3)
        + QStringLiteral("</TD></TR>") + crlf;
    out += kOpenDivider + QStringLiteral("</TR>") + crlf;

    // The application lines, by the payment's number as stored.
    const auto lines = source.applications(m_kind, h.value(QStringLiteral("PaymentNomer")).toString());
    if (!lines)
        return std::nullopt;
    for (const QSqlRecord& line : *lines) {
        if (noDocument)
            out += QStringLiteral("<TR><TD ></TD><TD></TD>");
        else
            out += QStringLiteral("<TR><TD  align=left>") + f(HtmlBlocks::text(line.value(QStringLiteral("Payment"))), 6)
                + QStringLiteral("</TD>") + crlf + QStringLiteral("<TD  align=right>")
                + f(HtmlBlocks::text(line.value(QStringLiteral("InvNomer"))), 6) + QStringLiteral("</TD>") + crlf;
        out += noDate ? QStringLiteral("<TD ></TD>")
                      : QStringLiteral("<TD  align=center>") + f(HtmlBlocks::date(line.value(QStringLiteral("Date"))), 6)
                + QStringLiteral("</TD>") + crlf;
        out += noBalance ? QStringLiteral("<TD ></TD>")
                         : QStringLiteral("<TD  align=right>")
                + f(HtmlBlocks::amountOrZero(line.value(QStringLiteral("BalanceDue"))), 6) + QStringLiteral("</TD>") + crlf;
        out += QStringLiteral("<TD  align=right>") + f(HtmlBlocks::amountOrZero(line.value(QStringLiteral("PaidAmount"))), 6)
            + QStringLiteral("</TD>") + crlf;
        out += noNotes ? QStringLiteral("</TR>")
                       : QStringLiteral("<TD colspan=2 align=left>") + f(HtmlBlocks::text(line.value(QStringLiteral("Notes"))), 6)
                + QStringLiteral("</TD></TR>") + crlf;
    }
    out += kOpenDivider + crlf;

    // Comments, total and deposit. The deposit hides whenever its switch is
    // not 0, not only at 1.
    out += QStringLiteral("<TR ><TD colspan=3 align=left ><B>") + f(b.caption(20), 4) + QStringLiteral("</B></TD>") + crlf
        + QStringLiteral("<TD align=right ><B>") + f(b.caption(17), 4) + QStringLiteral("</B></TD>") + crlf
        + QStringLiteral("<TD valign=top align=right>") + f(HtmlBlocks::amountOrZero(h.value(QStringLiteral("Total"))), 4)
        + QStringLiteral("</TD></TR>");
    out += QStringLiteral("<TR><TD colspan=3 rowspan=5 valign=top>") + f(HtmlBlocks::text(h.value(QStringLiteral("Comments"))), 5)
        + QStringLiteral("</TD>") + crlf;
    if (LayoutSettings::toSwitch(s.value(LayoutSettings::checkKey(3), QStringLiteral("0"))) == 0)
        out += QStringLiteral("<TD align=right ><B>") + f(b.caption(19), 4) + QStringLiteral("</B></TD>") + crlf
            + QStringLiteral("<TD valign=top align=right>") + f(HtmlBlocks::amountOrZero(h.value(QStringLiteral("Deposit"))), 4)
            + QStringLiteral("</TD></TR>");
    else
        out += QStringLiteral("</TR>");
    out += kOpenDivider + crlf + HtmlBlocks::tableEnd();
    return out;
}
