/*
 * Writes payment pages as HTML for the kinds Payment and PaymentVen. page reads the layout
 * settings once into an HtmlBlocks and opens one payment data source, then HtmlBlocks::page calls
 * table for each key. table reads the key's header record, fills a PaymentModel from it and the
 * source, and writes a seven-column table: the head from appendHead, the column heads, one row per
 * application line, then the comments beside the totals.
 */
#include "mail/paymenttohtml.h"
#include "app/db/database.h"
#include "mail/htmlblocks.h"
#include "printing/layouts/paymentmodel.h"
#include "printing/layouts/sqlpaymentdatasource.h"
#include <QSqlRecord>

namespace {

// Per-cent widths of the seven columns, in the order of the line cells: document, number, date,
// balance due, applied, then notes over two.
const int kWidths[7] = {10, 10, 12, 12, 12, 10, 12};

const QString kDivider = HtmlBlocks::divider(7);
const QString kOpenDivider = HtmlBlocks::openDivider(7);
// Opens a row and its left cell four columns wide; the partner block's right-hand cells follow it.
const QString kPartyRow = QStringLiteral("<TR><TD COLSPAN=4  VALIGN=TOP>");

using Model = PaymentModel;
using HeadId = Model::HeadId;

// The model's blocks and head fields: the own company's rows with the dates
// beside them, the partner's block with its name, the bill-to lines with the
// account, the kind and the paid amount at their right, and the phone; then
// the reference and the application's caption. A block or field the model
// does not give is not written.
void appendHead(QString& out, const Model& model, const HtmlBlocks& b)
{
    const QString& crlf = HtmlBlocks::CRLF;
    const auto f = [&b](const QString& text, int n) { return b.HtmlFont(text, n); };
    const auto caption = [&](HeadId id) { return HtmlBlocks::captionOf(model.headRow(id)); };
    const auto line = [&](HeadId id, int i) { return HtmlBlocks::lineOf(model.headRow(id), i); };

    // The company rows carry the payment number, with the date and paid date beside the third and
    // fourth address lines and no pair beside the phone.
    if (!model.companyRows().empty()) {
        const QString number = HtmlBlocks::text(model.number());
        out += b.companyRows(model.companyRows(), &number);
        out += b.companyLastRows(model.companyRows(), b.pairCells({caption(HeadId::Date), line(HeadId::Date, 0)}),
                                 b.pairCells({caption(HeadId::DatePaid), line(HeadId::DatePaid, 0)}), std::nullopt);
    }

    if (model.showsPartner()) {
        // A right-hand cell spanning colspan columns, its value three blanks after the bold
        // caption; it ends the row.
        const auto right = [&](const char* colspan, HeadId id) {
            return QStringLiteral("<TD  colspan=%1 valign=top align=left>").arg(QLatin1String(colspan))
                + b.labelled(caption(id), QStringLiteral("   ") + line(id, 0)) + QStringLiteral("</TD></TR>") + crlf;
        };
        out += kPartyRow + QStringLiteral("<B>") + f(caption(HeadId::Partner), 2)
            + f(QLatin1Char(' ') + line(HeadId::Partner, 0), 2) + QStringLiteral("</B></TD>") + crlf;
        out += kPartyRow + b.labelled(caption(HeadId::BillTo), line(HeadId::BillTo, 0)) + QStringLiteral("</TD>") + crlf
            + right("2", HeadId::Account);
        out += kPartyRow + f(line(HeadId::BillTo, 1), 2) + QStringLiteral("</TD>") + crlf
            + right("3", HeadId::PaymentKind);
        out += kPartyRow + f(line(HeadId::BillTo, 2), 2) + QStringLiteral("</TD>") + crlf
            + right("3", HeadId::PaidAmount);
        out += kPartyRow + f(line(HeadId::BillTo, 3), 2) + QStringLiteral("</TD></TR>") + crlf;
        // The phone row is left open; the divider's row ends it.
        out += kPartyRow + f(caption(HeadId::Phone) + line(HeadId::Phone, 0), 2) + QStringLiteral("</TD>") + crlf;
    }
    // The divider is written even when the partner block is not.
    out += kDivider + crlf;

    out += QStringLiteral("<TR><TD COLSPAN=7  VALIGN=TOP>")
        + b.labelled(caption(HeadId::Reference), line(HeadId::Reference, 0)) + QStringLiteral("</TD></TR>") + crlf;
    // The application's caption heads the lines table that follows appendHead.
    out += QStringLiteral("<TR><TD COLSPAN=3  VALIGN=TOP><B>") + f(caption(HeadId::Application), 2)
        + QStringLiteral("</B></TD></TR>") + crlf + kDivider + crlf;
}

}

// The database is kept by reference and must outlive the writer; the kind decides, in page,
// whether anything is written.
PaymentToHtml::PaymentToHtml(Database& db, NumberFormats formats, QString iniPath, const QString& kind)
    : m_db(db)
    , m_formats(std::move(formats))
    , m_iniPath(std::move(iniPath))
    , m_kind(kind)
{
}

bool PaymentToHtml::handles(const QString& kind)
{
    return kind == QLatin1String("Payment") || kind == QLatin1String("PaymentVen");
}

std::optional<QString> PaymentToHtml::page(const QList<qint32>& keys)
{
    // Another kind gives an empty page rather than a failure.
    if (!handles(m_kind))
        return QString();
    // One settings snapshot and one data source serve every key's table.
    HtmlBlocks b(m_iniPath, m_kind, m_formats);
    SqlPaymentDataSource source(m_db);
    // One missing payment empties the whole page.
    return HtmlBlocks::page(m_db, keys, [&](qint32 key) { return table(key, b, source); });
}

std::optional<QString> PaymentToHtml::table(qint32 key, HtmlBlocks& b, SqlPaymentDataSource& source)
{
    const QString& crlf = HtmlBlocks::CRLF;
    auto f = [&b](const QString& text, int n) { return b.HtmlFont(text, n); };

    const std::optional<QSqlRecord> header = HtmlBlocks::headerRecord(m_db, m_kind, key);
    // A failed read is a failure; an empty record, no such payment, gives "", which
    // HtmlBlocks::page turns into an empty page.
    if (!header)
        return std::nullopt;
    if (header->isEmpty())
        return QString();
    PaymentModel model(b.settings(), b.formats());
    // Database errors are checked after the head and before the lines, so an error logged while
    // reading the head stops the table.
    if (!model.readHead(*header, source) || !m_db.errors().isEmpty() || !model.readLines(source))
        return std::nullopt;
    QString out = HtmlBlocks::tableStart(kWidths);
    appendHead(out, model, b);

    // Column heads; a hidden column keeps its head cell, empty.
    out += b.headRows(model.heads(), Model::Notes, QLatin1StringView("<TD  colspan=2 valign=middle align=center>"), 7);

    // The application lines; a hidden column's cells are empty or left out.
    const auto cell = [&](const Model::Line& line, Model::Column c) { return f(HtmlBlocks::escape(line.cells[c]), 6); };
    // Document, number, date, balance due and applied take one column each and notes two, making
    // seven; a hidden document column still writes two empty cells.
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
        // A hidden notes column just ends the row, leaving it two columns short.
        out += !model.head(Model::Notes).shown
            ? QStringLiteral("</TR>")
            : QStringLiteral("<TD colspan=2 align=left>") + cell(line, Model::Notes) + QStringLiteral("</TD></TR>") + crlf;
    }
    out += kOpenDivider + crlf;

    // The comments caption's row, then the comments beside the lines below;
    // a hidden line leaves its row empty.
    out += b.commentsCaptionRow(QLatin1StringView("<TR ><TD colspan=3 align=left ><B>"), model.commentsCaption());
    // Total row 1 starts with the comments cell, three columns wide and five rows deep; later rows
    // open their own row; a row number below 1 opens none.
    for (const Model::Total& total : model.totals()) {
        if (total.row == 1)
            out += b.commentsCell(3, 5, model.comments());
        else if (total.row > 1)
            out += QStringLiteral("<TR>");
        // A hidden total writes only the row's end.
        if (total.shown)
            out += QStringLiteral("<TD align=right ><B>") + f(HtmlBlocks::escape(total.caption), 4) + QStringLiteral("</B></TD>")
                + crlf + QStringLiteral("<TD valign=top align=right>") + f(HtmlBlocks::escape(total.value), 4)
                + QStringLiteral("</TD></TR>");
        else
            out += QStringLiteral("</TR>");
    }
    // An open divider, then the table's end with its band.
    out += kOpenDivider + crlf + HtmlBlocks::tableEnd();
    return out;
}
