/*
 * Builds the HTML page for sale orders, invoices, purchase orders and receiving lists. page()
 * hands each key to table(), which reads the header record and, except for receiving lists, the
 * paid-sum record. It builds a DocumentModel from them and writes one seven-column table by
 * calling appendHead, appendLines and appendTotals in that order, all sharing one HtmlBlocks for
 * fonts and captions. Failure is judged from the connection's error list, which HtmlBlocks::page
 * clears before the first table, so an error left by any read for a key fails that key's table and
 * the whole page.
 */
#include "mail/documenttohtml.h"
#include "app/db/database.h"
#include "mail/htmlblocks.h"
#include "printing/layouts/documentmodel.h"
#include "printing/layouts/sqldocumentdatasource.h"
#include "printing/previewkind.h"
#include <QSqlRecord>

namespace {

// Percent widths of the seven table columns, written into the first row by HtmlBlocks::tableStart;
// the colspans below are counted against these seven columns.
const int kWidths[7] = {12, 20, 15, 6, 9, 9, 11};

// Built once from HtmlBlocks: the divider closes its row, while the open divider leaves its row
// open.
const QString kDivider = HtmlBlocks::divider(7);
const QString kOpenDivider = HtmlBlocks::openDivider(7);
// A three-column left cell that opens a row; kShipCell spans the remaining four, so each party row
// fills all seven columns.
const QString kPartyRow = QStringLiteral("<TR><TD COLSPAN=3  VALIGN=TOP>");
const QString kShipCell = QStringLiteral("<TD  colspan=4 valign=top align=left>");

// Exact, case-sensitive comparison of a kind against a Latin-1 word.
bool is(const QString& kind, const char* word)
{
    return kind == QLatin1String(word);
}

using Model = DocumentModel;

// The model's blocks and head fields: the own company's rows with the dates
// beside them, the partner's block with its name, the bill-to lines and the
// ship-to lines or the vendor's invoice, then terms and account, reference
// and salesperson. A block or field the model does not give is not written.
void appendHead(QString& out, const Model& model, const HtmlBlocks& b)
{
    const QString& crlf = HtmlBlocks::CRLF;
    // f wraps text in the tags of layout font n; caption and line give escaped texts of a head
    // row.
    const auto f = [&b](const QString& text, int n) { return b.HtmlFont(text, n); };
    const auto caption = &HtmlBlocks::captionOf;
    const auto line = &HtmlBlocks::lineOf;
    // A field's caption and first line as the cells at the right of a company row.
    const auto pair = [&](Model::HeadId id) -> std::optional<QString> {
        const Model::HeadRow* row = model.headRow(id);
        // No row, or a row without a caption, gives nothing, so companyLastRows writes no cell
        // pair for that date.
        if (!row || !row->caption)
            return std::nullopt;
        return b.pairCells({caption(row), line(row, 0)});
    };
    const auto labelled = [&](Model::HeadId id) {
        const Model::HeadRow* row = model.headRow(id);
        return b.labelled(caption(row), line(row, 0));
    };

    // Without company rows, the whole company block is left out, including the number and dates.
    if (!model.companyRows().empty()) {
        // The number is escaped here and goes to the right of the company name through
        // companyRows.
        const QString number = HtmlBlocks::text(model.number());
        out += b.companyRows(model.companyRows(), &number);
        // The first date is always placed, as an empty string when missing; the second and third
        // go in only when their rows carry a caption.
        out += b.companyLastRows(model.companyRows(), pair(Model::HeadId::Date).value_or(QString()),
                                 pair(Model::HeadId::SecondDate), pair(Model::HeadId::ThirdDate));
    }

    if (model.showsPartner()) {
        const Model::HeadRow* partner = model.headRow(Model::HeadId::Partner);
        QString name = line(partner, 0);
        // A captioned partner is written as caption, space, name: caption "To" with line "X" gives
        // "To X".
        if (partner && partner->caption)
            name = caption(partner) + QLatin1Char(' ') + name;
        out += kPartyRow + QStringLiteral("<B>") + f(name, 2) + QStringLiteral("</B></TD>") + crlf;
        // At the right of the bill-to lines: the ship-to lines or the vendor's invoice.
        const Model::HeadRow* billTo = model.headRow(Model::HeadId::BillTo);
        const Model::HeadRow* right = model.headRow(Model::HeadId::ShipTo);
        // Ship-to takes precedence; the vendor's invoice is used only when the model gives no
        // ship-to row.
        if (!right)
            right = model.headRow(Model::HeadId::VendorInvoice);
        out += kPartyRow + labelled(Model::HeadId::BillTo) + QStringLiteral("</TD>") + crlf + kShipCell
            + b.labelled(caption(right), line(right, 0)) + QStringLiteral("</TD></TR>") + crlf;
        for (int i = 1; i < 4; ++i) {
            out += kPartyRow + f(line(billTo, i), 2) + QStringLiteral("</TD>") + crlf;
            if (right && i < right->lines.size())
                out += kShipCell + f(line(right, i), 2) + QStringLiteral("</TD></TR>") + crlf;
            else
                out += QStringLiteral("</TR>");
        }
        // This divider is written only together with the partner block.
        out += kDivider + crlf;
    }

    // Unlike the partner block, these two rows are written unconditionally.
    out += kPartyRow + labelled(Model::HeadId::Terms) + QStringLiteral("</TD>") + crlf + kShipCell
        + labelled(Model::HeadId::Account) + QStringLiteral("</TD></TR>") + crlf;
    out += kPartyRow + labelled(Model::HeadId::Reference) + QStringLiteral("</TD>") + crlf + kShipCell
        + labelled(Model::HeadId::Salesperson) + QStringLiteral("</TD></TR>") + crlf;
    // A closed rule across all seven columns ends the head.
    out += QStringLiteral("<TR ><TD colspan=7 nowrap ><HR width=100% size=2></TD></TR>") + crlf;
}

// The column heads and one row per line.
void appendLines(QString& out, const Model& model, const HtmlBlocks& b)
{
    const QString& crlf = HtmlBlocks::CRLF;
    const auto f = [&b](const QString& text, int n) { return b.HtmlFont(text, n); };
    // Hidden columns reshape each row. With code and taxable both shown, a row is code 1 +
    // description 2 + taxable 1 + quantity, price and extension 3 = 7 cells. With code shown but
    // taxable hidden, the description takes 3. With no code, the description opens the row with
    // colspan 3.
    const bool noCode = !model.head(Model::Code).shown;
    const bool noTax = !model.head(Model::Taxable).shown;
    const bool noExt = !model.head(Model::Extension).shown;
    // The description head gets the two-column cell passed here; the others use HeadCell.
    out += b.headRows(model.heads(), Model::Description, QLatin1StringView("<TD colspan=2 valign=middle align=center>"), 7);

    for (const Model::Line& line : model.lines()) {
        const QString& text = line.cells[Model::Description];
        // Text taken from comments keeps its spacing and is only escaped; other descriptions are
        // trimmed first.
        const QString description = line.fromComments ? HtmlBlocks::escape(text) : HtmlBlocks::trimmedText(text);
        if (!noCode)
            out += QStringLiteral("<TR><TD  align=left>") + f(HtmlBlocks::text(line.cells[Model::Code]), 6)
                + QStringLiteral("</TD>") + crlf
                + (noTax ? QStringLiteral("<TD colspan=3 align=left>") : QStringLiteral("<TD colspan=2 align=left>"));
        else
            out += QStringLiteral("<TR><TD colspan=3 align=left>");
        out += f(description, 6) + QStringLiteral("</TD>") + crlf;
        if (!noTax)
            out += QStringLiteral("<TD  align=center>") + f(HtmlBlocks::text(line.cells[Model::Taxable]), 6)
                + QStringLiteral("</TD>") + crlf;
        // Quantity and price go in as the model gives them, without escaping. A hidden extension
        // still writes its cell, holding a single space.
        out += QStringLiteral("<TD  align=right>") + f(line.cells[Model::Quantity], 6) + QStringLiteral("</TD>") + crlf;
        out += QStringLiteral("<TD  align=right>") + f(line.cells[Model::Price], 6) + QStringLiteral("</TD>") + crlf;
        out += QStringLiteral("<TD  align=right>") + (noExt ? QStringLiteral(" ") : f(line.cells[Model::Extension], 6))
            + QStringLiteral("</TD></TR>") + crlf;
    }
    // Ends the line rows with a rule whose row is left open.
    out += kOpenDivider + crlf;
}

// How a totals line is written: the cells' openings, and whether it goes on
// in the row opened before it. A line with none of its own is written as
// its shape says.
struct TotalMarkup {
    // True when the line goes on in the row already open instead of starting its own <TR>.
    // appendTotals honours it only while a row is open.
    bool continuesRow = false;
    // Cell openings for the optional rate pair and the amount pair. Each caption opening ends
    // inside a <B> that appendTotal closes.
    QLatin1StringView rateCaption, rateValue, caption, value;
    bool lineBreak = false; // after its closed row
};

// Discount, SubTotal and Shipping have fixed shapes; every other line takes its shape from hasRate
// and wideCaption. Without a rate, both caption shapes cover four columns before the value: three
// empty cells plus one, or two empty cells plus a colspan of 2.
TotalMarkup markupOf(const Model::TotalLine& line)
{
    const QLatin1StringView plainCaption("<TD></TD><TD></TD><TD></TD><TD valign=top align=right><B>");
    const QLatin1StringView plainValue("<TD valign=top align=right>");
    switch (line.id) {
    case Model::TotalId::Discount:
        return {true, QLatin1StringView("<TD></TD><TD colspan=2 align=right><B>"), QLatin1StringView("<TD  align=center>"),
                QLatin1StringView("<TD valign=top align=right><B>"), plainValue, true};
    case Model::TotalId::SubTotal:
        // SubTotal may go on in the open row; Shipping always starts a new one. Neither has a rate
        // pair.
        return {true, {}, {}, plainCaption, plainValue, false};
    case Model::TotalId::Shipping:
        return {false, {}, {}, plainCaption, plainValue, false};
    default:
        break;
    }
    TotalMarkup m;
    m.value = QLatin1StringView("<TD  valign=top align=right>");
    // With a rate, the rate caption spans two columns and its value one, leaving the amount
    // caption a single cell.
    if (line.hasRate) {
        m.rateCaption = QLatin1StringView("<TD colspan=2 valign=top align=right><B>");
        m.rateValue = QLatin1StringView("<TD valign=top align=center>");
        m.caption = QLatin1StringView("<TD  valign=top align=right><B>");
    } else {
        m.caption = line.wideCaption ? QLatin1StringView("<TD></TD><TD></TD><TD colspan=2 valign=top align=right><B>")
                                     : QLatin1StringView("<TD></TD><TD></TD><TD></TD><TD  valign=top align=right><B>");
    }
    return m;
}

// A hidden figure keeps its caption cell, empty, and has no value cell.
void appendTotal(QString& out, const Model::TotalLine& line, const HtmlBlocks& b)
{
    const TotalMarkup m = markupOf(line);
    // Totals captions and values are escaped here and drawn in layout font 4.
    const auto f = [&b](const QString& text) { return b.HtmlFont(HtmlBlocks::escape(text), 4); };
    // The rate pair comes before the amount. A hidden rate likewise keeps only its caption cell.
    if (line.hasRate) {
        out += m.rateCaption + f(line.rate.caption) + QStringLiteral("</B></TD>");
        if (line.rate.shown)
            out += m.rateValue + f(line.rate.value) + QStringLiteral("</TD>");
    }
    out += m.caption + f(line.amount.caption) + QStringLiteral("</B></TD>");
    if (line.amount.shown) {
        // Only a shown amount closes the row; a hidden one leaves it open. Only Discount adds a
        // line break after the close.
        out += m.value + f(line.amount.value) + QStringLiteral("</TD></TR>");
        if (m.lineBreak)
            out += HtmlBlocks::CRLF;
    }
}

// The comments caption with the lines of its row, then the comments beside
// the other lines; a row whose first line does not go on in it is closed.
void appendTotals(QString& out, const Model& model, const HtmlBlocks& b)
{
    // The comments caption row is left open, so the first total may go on in it.
    out += b.commentsCaptionRow(QLatin1StringView("<TR ><TD align=left ><B>"), model.commentsCaption());
    bool rowOpen = true;
    bool commentsWritten = false;
    for (const Model::TotalLine& line : model.totals()) {
        // Before the first line whose row is above zero, the comments cell is written once,
        // spanning two columns and seven rows. Its row is then treated as open for that line.
        if (line.row > 0 && !commentsWritten) {
            if (rowOpen)
                out += QStringLiteral("</TR>");
            out += b.commentsCell(2, 7, model.comments());
            commentsWritten = true;
            rowOpen = true;
        }
        // A line goes on in a row only if one is open and its markup allows it; otherwise any open
        // row is closed and a new one begun.
        const bool continues = rowOpen && markupOf(line).continuesRow;
        if (rowOpen && !continues)
            out += QStringLiteral("</TR>");
        if (!continues)
            out += QStringLiteral("<TR>");
        appendTotal(out, line, b);
        // After each line, the row counts as closed. So only a line right after the comments
        // caption or the comments cell can go on in an existing row.
        rowOpen = false;
    }
}

}

// db is held by reference and must outlive this object.
DocumentToHtml::DocumentToHtml(Database& db, NumberFormats formats, QString iniPath, const QString& kind)
    : m_db(db)
    , m_formats(std::move(formats))
    , m_iniPath(std::move(iniPath))
    , m_kind(kind)
{
}

bool DocumentToHtml::handles(const QString& kind)
{
    // Only these four kinds have a table layout here; the names must match exactly.
    return is(kind, "Order") || is(kind, "Invoice") || is(kind, "POrder") || is(kind, "Receiver");
}

bool DocumentToHtml::failed() const
{
    // Reads failure off the connection's error list, which HtmlBlocks::page clears before the
    // first table.
    return !m_db.errors().isEmpty();
}

std::optional<QString> DocumentToHtml::page(const QList<qint32>& keys)
{
    // A kind outside the four gives an empty page rather than a failure.
    if (!handles(m_kind))
        return QString();
    // The settings are read once per page, and the data source is made once per page; both are
    // shared by every key's table.
    HtmlBlocks b(m_iniPath, m_kind, m_formats);
    SqlDocumentDataSource source(m_db);
    // One missing document empties the whole page.
    return HtmlBlocks::page(m_db, keys, [&](qint32 key) { return table(key, b, source); });
}

std::optional<QString> DocumentToHtml::table(qint32 key, HtmlBlocks& b, SqlDocumentDataSource& source)
{
    const QString& crlf = HtmlBlocks::CRLF;
    // Its paid query is read below, so m_kind must be a kind PreviewKind::find knows.
    const PreviewKind* kind = PreviewKind::find(m_kind);

    std::optional<QSqlRecord> header = HtmlBlocks::headerRecord(m_db, m_kind, key);
    // A failed read yields nothing. An empty record, meaning no such document, yields "", which
    // page() turns into an empty page.
    if (!header)
        return std::nullopt;
    if (header->isEmpty())
        return QString();
    const QSqlRecord& h = *header;
    QSqlRecord paid;
    // The receiving list shows no paid sum.
    if (!is(m_kind, "Receiver")) {
        auto paidQuery = m_db.query(kind->paidQuery(false), {key});
        if (!paidQuery)
            return std::nullopt;
        // No paid row leaves the model an empty record. finish() releases the query before the
        // model runs its own reads.
        if (paidQuery->next())
            paid = paidQuery->record();
        paidQuery->finish();
    }
    DocumentModel model(b.settings(), DocumentModel::Forms::html(), b.formats());
    model.build(h, paid, source);
    // build reads further through source on the same connection; any error it leaves there fails
    // this table.
    if (failed())
        return std::nullopt;

    // The three parts go in page order into the seven-column table whose width row tableStart
    // writes first.
    QString out = HtmlBlocks::tableStart(kWidths);
    appendHead(out, model, b);
    appendLines(out, model, b);
    appendTotals(out, model, b);
    // A rule ends the totals, then tableEnd adds a spacing row and closes the table.
    out += kOpenDivider + crlf + HtmlBlocks::tableEnd();
    return out;
}
