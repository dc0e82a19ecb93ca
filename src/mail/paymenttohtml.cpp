#include "mail/paymenttohtml.h"
#include "app/db/database.h"
#include "mail/htmlblocks.h"
#include "printing/layouts/paymentmodel.h"
#include "printing/layouts/sqlpaymentdatasource.h"
#include <QSqlRecord>

namespace {

const int kWidths[7] = {10, 10, 12, 12, 12, 10, 12};

const QString kDivider = HtmlBlocks::divider(7);
const QString kOpenDivider = HtmlBlocks::openDivider(7);
const QString kPartyRow = QStringLiteral("<TR><TD COLSPAN=4  VALIGN=TOP>");

}

PaymentToHtml::PaymentToHtml(Database& db, NumberFormats formats, const QString& kind)
    : m_db(db)
    , m_formats(std::move(formats))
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
    HtmlBlocks b(m_kind, m_formats);
    SqlPaymentDataSource source(m_db);
    // One missing payment empties the whole page.
    return HtmlBlocks::page(m_db, keys, [&](qint32 key) { return table(key, b, source); });
}

std::optional<QString> PaymentToHtml::table(qint32 key, HtmlBlocks& b, SqlPaymentDataSource& source)
{
    const QString& crlf = HtmlBlocks::CRLF;
    auto f = [&b](const QString& text, int n) { return b.HtmlFont(text, n); };

    const std::optional<QSqlRecord> header = HtmlBlocks::headerRecord(m_db, m_kind, key);
    if (!header)
        return std::nullopt;
    if (header->isEmpty())
        return QString();
    const QSqlRecord& h = *header;
    PaymentModel model(b.settings(), b.formats());
    if (!model.readHead(h, source) || !m_db.errors().isEmpty() || !model.readLines(source))
        return std::nullopt;
    const QString number = HtmlBlocks::text(model.number());

    QString out = HtmlBlocks::tableStart(kWidths);
    const QSqlRecord& company = model.company();
    if (!company.isEmpty()) {
        out += b.companyRows(company, &number);
        out += b.companyLastRows(company, b.pairCells({b.caption(3), HtmlBlocks::date(h.value(QStringLiteral("Date")))}),
                                 b.pairCells({b.caption(2), HtmlBlocks::date(h.value(QStringLiteral("DatePaid")))}),
                                 std::nullopt);
    }

    // A Null partner key finds no partner: its block is left out.
    if (!model.partner().isEmpty()) {
        const QSqlRecord& p = model.partner();
        const auto address = [&](int i) { return b.line(p, QStringLiteral("BillingAddress%1").arg(i)); };
        const auto right = [&](const char* colspan, int caption, const QString& value) {
            return QStringLiteral("<TD  colspan=%1 valign=top align=left>").arg(QLatin1String(colspan))
                + b.labelled(b.caption(caption), QStringLiteral("   ") + value) + QStringLiteral("</TD></TR>") + crlf;
        };
        out += kPartyRow + QStringLiteral("<B>") + f(b.caption(0), 2)
            + f(QLatin1Char(' ') + HtmlBlocks::text(p.value(QStringLiteral("CompanyName"))), 2) + QStringLiteral("</B></TD>") + crlf;
        out += kPartyRow + b.labelled(QStringLiteral("Bill to: "), HtmlBlocks::trimmedText(p.value(QStringLiteral("BillingAddress1"))))
            + QStringLiteral("</TD>") + crlf + right("2", 5, HtmlBlocks::text(p.value(QStringLiteral("Nomer"))));
        out += kPartyRow + address(2) + QStringLiteral("</TD>") + crlf
            + right("3", 4, HtmlBlocks::text(h.value(QStringLiteral("PaymentKind"))));
        out += kPartyRow + address(3) + QStringLiteral("</TD>") + crlf
            + right("3", 18, b.amountOrZero(h.value(QStringLiteral("PaidAmount"))));
        out += kPartyRow + address(4) + QStringLiteral("</TD></TR>") + crlf;
        // The phone row is left open; the divider's row ends it.
        out += kPartyRow + b.phoneLine(p) + QStringLiteral("</TD>") + crlf;
    }
    out += kDivider + crlf;

    out += QStringLiteral("<TR><TD COLSPAN=7  VALIGN=TOP>")
        + b.labelled(b.caption(9), HtmlBlocks::trimmedText(h.value(QStringLiteral("CreditCard")))) + QStringLiteral("</TD></TR>")
        + crlf;
    out += QStringLiteral("<TR><TD COLSPAN=3  VALIGN=TOP><B>") + f(QStringLiteral("Payment Application:"), 2)
        + QStringLiteral("</B></TD></TR>") + crlf + kDivider + crlf;

    // Column heads; a hidden column keeps its head cell, empty.
    using Model = PaymentModel;
    out += b.headRows(model.heads(), Model::Notes, QLatin1StringView("<TD  colspan=2 valign=middle align=center>"), 7);

    // The application lines; a hidden column's cells are empty or left out.
    const auto cell = [&](const Model::Line& line, Model::Column c) { return f(HtmlBlocks::escape(line.cells[c]), 6); };
    for (const Model::Line& line : model.lines()) {
        if (!model.head(Model::Document).shown)
            out += QStringLiteral("<TR><TD ></TD><TD></TD>");
        else
            out += QStringLiteral("<TR><TD  align=left>") + cell(line, Model::Document) + QStringLiteral("</TD>") + crlf
                + QStringLiteral("<TD  align=right>") + cell(line, Model::Number) + QStringLiteral("</TD>") + crlf;
        out += !model.head(Model::Date).shown
            ? QStringLiteral("<TD ></TD>")
            : QStringLiteral("<TD  align=center>") + cell(line, Model::Date) + QStringLiteral("</TD>") + crlf;
        out += !model.head(Model::BalanceDue).shown
            ? QStringLiteral("<TD ></TD>")
            : QStringLiteral("<TD  align=right>") + cell(line, Model::BalanceDue) + QStringLiteral("</TD>") + crlf;
        out += QStringLiteral("<TD  align=right>") + cell(line, Model::Applied) + QStringLiteral("</TD>") + crlf;
        out += !model.head(Model::Notes).shown
            ? QStringLiteral("</TR>")
            : QStringLiteral("<TD colspan=2 align=left>") + cell(line, Model::Notes) + QStringLiteral("</TD></TR>") + crlf;
    }
    out += kOpenDivider + crlf;

    // The comments caption's row, then the comments beside the lines below;
    // a hidden line leaves its row empty.
    out += b.commentsCaptionRow(QLatin1StringView("<TR ><TD colspan=3 align=left ><B>"), model.commentsCaption());
    for (const Model::Total& total : model.totals()) {
        if (total.row == 1)
            out += b.commentsCell(3, 5, model.comments());
        else if (total.row > 1)
            out += QStringLiteral("<TR>");
        if (total.shown)
            out += QStringLiteral("<TD align=right ><B>") + f(HtmlBlocks::escape(total.caption), 4) + QStringLiteral("</B></TD>")
                + crlf + QStringLiteral("<TD valign=top align=right>") + f(HtmlBlocks::escape(total.value), 4)
                + QStringLiteral("</TD></TR>");
        else
            out += QStringLiteral("</TR>");
    }
    out += kOpenDivider + crlf + HtmlBlocks::tableEnd();
    return out;
}
