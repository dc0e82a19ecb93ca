#include "mail/documenttohtml.h"
#include "app/db/database.h"
#include "documents/editor/documentbalance.h"
#include "mail/htmlblocks.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/sqldocumentdatasource.h"
#include "printing/previewkind.h"
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const int kWidths[7] = {12, 20, 15, 6, 9, 9, 11};

const QString kDivider = HtmlBlocks::divider(7);
const QString kOpenDivider = HtmlBlocks::openDivider(7);
const QString kPartyRow = QStringLiteral("<TR><TD COLSPAN=3  VALIGN=TOP>");
const QString kShipCell = QStringLiteral("<TD  colspan=4 valign=top align=left>");

bool is(const QString& kind, const char* word)
{
    return kind == QLatin1String(word);
}

QString numberColumn(const QString& kind)
{
    if (is(kind, "POrder"))
        return QStringLiteral("POrdNomer");
    if (is(kind, "Receiver"))
        return QStringLiteral("ReceiverNomer");
    return QStringLiteral("InvNomer");
}

}

DocumentToHtml::DocumentToHtml(Database& db, const QString& kind)
    : m_db(db)
    , m_kind(kind)
{
}

bool DocumentToHtml::handles(const QString& kind)
{
    return is(kind, "Order") || is(kind, "Invoice") || is(kind, "POrder") || is(kind, "Receiver");
}

bool DocumentToHtml::failed() const
{
    return !m_db.errors().isEmpty();
}

std::optional<QString> DocumentToHtml::page(const QList<qint32>& keys)
{
    if (!handles(m_kind))
        return QString();
    m_db.clearErrors();
    HtmlBlocks b(m_kind);
    SqlDocumentDataSource source(m_db);
    // One missing document empties the whole page.
    return HtmlBlocks::page(keys, [&](qint32 key) { return table(key, b, source); });
}

std::optional<QString> DocumentToHtml::table(qint32 key, HtmlBlocks& b, SqlDocumentDataSource& source)
{
    const QString& crlf = HtmlBlocks::CRLF;
    const PreviewKind* kind = PreviewKind::find(m_kind);
    const bool order = is(m_kind, "Order") || is(m_kind, "Invoice");
    const bool purchase = is(m_kind, "POrder");
    const bool receiver = is(m_kind, "Receiver");
    auto f = [&b](const QString& text, int n) { return b.HtmlFont(text, n); };

    QString out = HtmlBlocks::tableStart(kWidths);
    const QSqlRecord company = source.company();
    auto headerQuery = m_db.query(kind->headerQuery(), {key});
    if (!headerQuery)
        return std::nullopt;
    if (!headerQuery->next())
        return QString();
    const QSqlRecord h = headerQuery->record();
    headerQuery->finish();
    const QString number = HtmlBlocks::text(h.value(numberColumn(m_kind)));
    const bool serialized = !purchase && h.value(QStringLiteral("Serialized")).toBool();

    if (!company.isEmpty()) {
        std::optional<HtmlBlocks::Pair> fourth, phone;
        if (purchase)
            fourth = HtmlBlocks::Pair{b.caption(26), HtmlBlocks::date(h.value(QStringLiteral("DateRequired")))};
        else if (receiver)
            fourth = HtmlBlocks::Pair{b.caption(26), HtmlBlocks::text(h.value(QStringLiteral("POrdNomer")))};
        if (receiver)
            phone = HtmlBlocks::Pair{b.caption(25), HtmlBlocks::date(h.value(QStringLiteral("DateReceived")))};
        out += b.companyRows(company, &number);
        out += b.companyLastRows(company, {b.caption(3), HtmlBlocks::date(h.value(QStringLiteral("Date")))}, fourth, phone);
    }

    // A Null partner key finds no partner: its block is left out.
    const QVariant partnerKey = h.value(order ? QStringLiteral("Customer") : QStringLiteral("Vendor"));
    const QSqlRecord partner = partnerKey.isNull() ? QSqlRecord() : source.partner(m_kind, partnerKey.toLongLong());
    if (failed())
        return std::nullopt;
    if (!partner.isEmpty()) {
        QString name = HtmlBlocks::text(partner.value(QStringLiteral("CompanyName")));
        if (!order)
            name = b.caption(0) + QLatin1Char(' ') + name;
        out += kPartyRow + QStringLiteral("<B>") + f(name, 2) + QStringLiteral("</B></TD>") + crlf;
        out += kPartyRow + QStringLiteral("<B>") + f(QStringLiteral("Bill to: "), 2) + QStringLiteral("</B>")
            + f(HtmlBlocks::trimmedText(partner.value(QStringLiteral("BillingAddress1"))), 2) + QStringLiteral("</TD>") + crlf
            + kShipCell + QStringLiteral("<B>") + f(b.caption(5), 2) + QStringLiteral("</B>")
            + f(HtmlBlocks::text(h.value(receiver ? QStringLiteral("VendorInv") : QStringLiteral("ShipTo1"))), 2)
            + QStringLiteral("</TD></TR>") + crlf;
        for (int i = 2; i <= 4; ++i) {
            out += kPartyRow + f(HtmlBlocks::trimmedText(partner.value(QStringLiteral("BillingAddress%1").arg(i))), 2)
                + QStringLiteral("</TD>") + crlf;
            if (receiver)
                out += QStringLiteral("</TR>");
            else
                out += kShipCell + f(HtmlBlocks::text(h.value(QStringLiteral("ShipTo%1").arg(i))), 2)
                    + QStringLiteral("</TD></TR>") + crlf;
        }
        out += kDivider + crlf;
    }

    // Terms and account, reference and salesperson.
    out += kPartyRow + QStringLiteral("<B>") + f(b.caption(4), 2) + QStringLiteral("</B>")
        + f(HtmlBlocks::trimmedText(h.value(QStringLiteral("Terms"))), 2) + QStringLiteral("</TD>") + crlf + kShipCell
        + QStringLiteral("<B>") + f(QStringLiteral("Account Number:    "), 2) + QStringLiteral("</B>")
        + f(partner.isEmpty() ? QString() : HtmlBlocks::text(partner.value(QStringLiteral("Nomer"))), 2)
        + QStringLiteral("</TD></TR>") + crlf;
    out += kPartyRow + QStringLiteral("<B>") + f(b.caption(9), 2) + QStringLiteral("</B>")
        + f(HtmlBlocks::trimmedText(h.value(QStringLiteral("Notes"))), 2) + QStringLiteral("</TD>") + crlf + kShipCell
        + QStringLiteral("<B>") + f(b.caption(2), 2) + QStringLiteral("</B>")
        + f(HtmlBlocks::text(h.value(QStringLiteral("Salesperson"))), 2) + QStringLiteral("</TD></TR>") + crlf;
    out += QStringLiteral("<TR ><TD colspan=7 nowrap ><HR width=100% size=2></TD></TR>") + crlf;

    // Column heads.
    const bool noCode = b.IsOptionChecked(QStringLiteral("CODE"));
    const bool noTax = b.IsOptionChecked(QStringLiteral("TAX"));
    const bool noExt = b.IsOptionChecked(QStringLiteral("EXT"));
    const QString head = QStringLiteral("<TD  valign=middle align=center>");
    out += QStringLiteral("<TR>") + head + f(b.caption(30, noCode), 3) + QStringLiteral("</TD>") + crlf;
    out += QStringLiteral("<TD colspan=2 valign=middle align=center>") + f(b.caption(31), 3) + QStringLiteral("</TD>") + crlf;
    out += head + f(b.caption(32, noTax), 3) + QStringLiteral("</TD>") + crlf;
    out += head + f(b.caption(33), 3) + QStringLiteral("</TD>") + crlf;
    out += head + f(b.caption(34), 3) + QStringLiteral("</TD>") + crlf;
    out += head + f(b.caption(35, noExt), 3) + QStringLiteral("</TD></TR>") + crlf;
    out += kOpenDivider + QStringLiteral("</TR>") + crlf;

    // The lines.
    const std::vector<QSqlRecord> lines = source.lines(m_kind, h.value(numberColumn(m_kind)).toString());
    if (failed())
        return std::nullopt;
    const bool comments = b.settings().switchOn(10);
    for (const QSqlRecord& line : lines) {
        QString description =
            HtmlBlocks::trimmedText(line.value(serialized ? QStringLiteral("DescriptionS") : QStringLiteral("Description")));
        if (comments) {
            const QString productComments = source.productComments(line.value(QStringLiteral("ProductCode")).toString());
            if (failed())
                return std::nullopt;
            if (!productComments.trimmed().isEmpty())
                description = HtmlBlocks::escape(productComments);
        }
        if (!noCode)
            out += QStringLiteral("<TR><TD  align=left>") + f(HtmlBlocks::text(line.value(QStringLiteral("ProductCode"))), 6)
                + QStringLiteral("</TD>") + crlf
                + (noTax ? QStringLiteral("<TD colspan=3 align=left>") : QStringLiteral("<TD colspan=2 align=left>"));
        else
            out += QStringLiteral("<TR><TD colspan=3 align=left>");
        out += f(description, 6) + QStringLiteral("</TD>") + crlf;
        if (!noTax)
            out += QStringLiteral("<TD  align=center>") + f(HtmlBlocks::text(line.value(QStringLiteral("Taxable"))), 6)
                + QStringLiteral("</TD>") + crlf;
        out += QStringLiteral("<TD  align=right>") + f(HtmlBlocks::plainNumber(line.value(QStringLiteral("Quantity"))), 6)
            + QStringLiteral("</TD>") + crlf;
        out += QStringLiteral("<TD  align=right>") + f(HtmlBlocks::price(line.value(QStringLiteral("Price"))), 6)
            + QStringLiteral("</TD>") + crlf;
        out += QStringLiteral("<TD  align=right>")
            + (noExt ? QStringLiteral(" ") : f(HtmlBlocks::amount(line.value(QStringLiteral("Extention"))), 6))
            + QStringLiteral("</TD></TR>") + crlf;
    }
    out += kOpenDivider + crlf;

    // Comment caption and discounts.
    out += QStringLiteral("<TR ><TD align=left ><B>") + f(b.caption(20), 4) + QStringLiteral("</B></TD>") + crlf;
    if (!receiver) {
        const QVariant rate = h.value(QStringLiteral("DiscountProc"));
        const QVariant discount = h.value(QStringLiteral("Discount"));
        const bool noRate = LayoutText::isZero(rate);
        const bool noDiscount = LayoutText::isZero(discount);
        out += QStringLiteral("<TD></TD><TD colspan=2 align=right><B>") + f(b.caption(11, noRate), 4) + QStringLiteral("</B></TD>");
        if (!noRate)
            out += QStringLiteral("<TD  align=center>") + f(HtmlBlocks::plainNumber(rate), 4) + QStringLiteral("</TD>");
        out += QStringLiteral("<TD valign=top align=right><B>") + f(b.caption(12, noDiscount), 4) + QStringLiteral("</B></TD>");
        if (!noDiscount)
            out += QStringLiteral("<TD valign=top align=right>") + f(HtmlBlocks::plainNumber(discount), 4)
                + QStringLiteral("</TD></TR>") + crlf;
    } else {
        out += QStringLiteral("</TR>");
    }

    // Comment text and totals.
    out += QStringLiteral("<TR><TD colspan=2 rowspan=7 valign=top>") + f(HtmlBlocks::text(h.value(QStringLiteral("Comments"))), 5)
        + QStringLiteral("</TD>") + crlf;
    const QString totalCaption = QStringLiteral("<TD></TD><TD></TD><TD></TD><TD valign=top align=right><B>");
    const QString totalValue = QStringLiteral("<TD valign=top align=right>");
    if (!receiver) {
        out += totalCaption + f(b.caption(13), 4) + QStringLiteral("</B></TD>") + totalValue
            + f(HtmlBlocks::amount(h.value(QStringLiteral("SubTotal"))), 4) + QStringLiteral("</TD></TR>");
        const bool noShip = b.IsOptionChecked(QStringLiteral("SHIP"));
        out += QStringLiteral("<TR>") + totalCaption + f(b.caption(14, noShip), 4) + QStringLiteral("</B></TD>");
        if (!noShip)
            out += totalValue + f(HtmlBlocks::amount(h.value(QStringLiteral("Shipping"))), 4) + QStringLiteral("</TD></TR>");
        const struct {
            const char* word;
            int rateCaption, taxCaption;
            const char *rate, *tax;
        } taxes[] = {{"TAX1", 15, 16, "TaxRate", "Tax"}, {"TAX2", 24, 23, "TaxRate2", "Tax2"}};
        for (const auto& t : taxes) {
            const bool off = b.IsOptionChecked(QLatin1String(t.word));
            out += QStringLiteral("<TR><TD colspan=2 valign=top align=right><B>") + f(b.caption(t.rateCaption, off), 4)
                + QStringLiteral("</B></TD>");
            if (!off)
                out += QStringLiteral("<TD valign=top align=center>") + f(HtmlBlocks::taxRate(h.value(QLatin1String(t.rate))), 4)
                    + QStringLiteral("</TD>");
            out += QStringLiteral("<TD  valign=top align=right><B>") + f(b.caption(t.taxCaption, off), 4) + QStringLiteral("</B></TD>");
            if (!off)
                out += QStringLiteral("<TD  valign=top align=right>") + f(HtmlBlocks::amount(h.value(QLatin1String(t.tax))), 4)
                    + QStringLiteral("</TD></TR>");
        }
    } else {
        out += QStringLiteral("</TR>");
    }

    // Total, paid and balance.
    const bool noTotal = b.IsOptionChecked(QStringLiteral("TOTAL"));
    out += QStringLiteral("<TR><TD></TD><TD></TD><TD></TD><TD  valign=top align=right><B>") + f(b.caption(17, noTotal), 4)
        + QStringLiteral("</B></TD>");
    if (!noTotal)
        out += QStringLiteral("<TD  valign=top align=right>") + f(HtmlBlocks::amount(h.value(QStringLiteral("Total"))), 4)
            + QStringLiteral("</TD></TR>");
    if (!receiver) {
        QVariant paid;
        auto paidQuery = m_db.query(kind->paidQuery(false), {key});
        if (!paidQuery)
            return std::nullopt;
        if (paidQuery->next())
            paid = paidQuery->value(0);
        paidQuery->finish();
        const QString row = QStringLiteral("<TR><TD></TD><TD></TD><TD colspan=2 valign=top align=right><B>");
        const bool noPaid = b.IsOptionChecked(QStringLiteral("PAID"));
        out += row + f(b.caption(19, noPaid), 4) + QStringLiteral("</B></TD>");
        if (!noPaid)
            out += QStringLiteral("<TD  valign=top align=right>") + f(HtmlBlocks::amountOrZero(paid), 4) + QStringLiteral("</TD></TR>");
        const bool noBalance = b.IsOptionChecked(QStringLiteral("BALANCE"));
        out += row + f(b.caption(18, noBalance), 4) + QStringLiteral("</B></TD>");
        if (!noBalance)
            out += QStringLiteral("<TD  valign=top align=right>") + f(HtmlBlocks::amount(DocumentBalance::due(h.value(QStringLiteral("Total")), paid)), 4)
                + QStringLiteral("</TD></TR>");
    }
    out += kOpenDivider + crlf + HtmlBlocks::tableEnd();
    return out;
}
