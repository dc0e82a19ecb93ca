#include "mail/statementtohtml.h"
#include "app/db/database.h"
#include "mail/htmlblocks.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/sqlstatementdatasource.h"
#include "printing/layouts/statementmodel.h"
#include <QSqlRecord>

namespace {

const int kWidths[7] = {12, 12, 31, 15, 15, 15, 1};

const QString kDivider = HtmlBlocks::divider(6);
const QString kOpenDivider = HtmlBlocks::openDivider(6);
const QString kTableDivider = kOpenDivider + QStringLiteral("</TR>");

using HeadId = StatementModel::HeadId;

// The model's blocks and head fields: the own company's rows with the
// period and the balances beside its last rows, then the party's number and
// name, address and phone. A field the model does not give is left empty.
void appendHead(QString& out, const StatementModel& model, const HtmlBlocks& b)
{
    const QString& crlf = HtmlBlocks::CRLF;
    const auto f = [&b](const QString& text, int n) { return b.HtmlFont(text, n); };
    const auto caption = [&](HeadId id) { return HtmlBlocks::captionOf(model.headRow(id)); };
    const auto line = [&](HeadId id, int i = 0) { return HtmlBlocks::lineOf(model.headRow(id), i); };
    const auto pair = [&](HeadId id, QLatin1StringView open) { return b.pairCells({caption(id), line(id)}, open); };

    out += b.companyRows(model.companyRows(), nullptr);
    const QLatin1StringView left("<TD  colspan=1 valign=center align=left><B>");
    const QLatin1StringView wideLeft("<TD  colspan=2 valign=center align=left><B>");
    out += b.companyLastRows(model.companyRows(),
                             pair(HeadId::From, left) + crlf + QStringLiteral("<TD  colspan=1 valign=center align=right>")
                                 + f(caption(HeadId::To) + QLatin1Char(' ') + line(HeadId::To), 2)
                                 + QStringLiteral("</TD>"),
                             pair(HeadId::Beginning, wideLeft), pair(HeadId::Current, wideLeft), 6);

    out += QStringLiteral("<TR><TD COLSPAN=1  VALIGN=TOP></TD><TD colspan=1><B>") + f(caption(HeadId::Party), 2)
        + QStringLiteral("</B></TD><TD colspan=4>")
        + f(QStringLiteral("  ") + line(HeadId::Party, 0) + QStringLiteral(":  ") + line(HeadId::Party, 1), 2)
        + QStringLiteral("</TD></TR>") + crlf;
    QStringList lines;
    for (const HeadId id : {HeadId::Address, HeadId::Phone})
        if (const StatementModel::HeadRow* row = model.headRow(id))
            lines += row->lines;
    for (const QString& text : lines)
        out += QStringLiteral("<TR><TD COLSPAN=2  VALIGN=TOP></TD><TD colspan=4>") + f(HtmlBlocks::escape(text), 2)
            + QStringLiteral("</TD></TR>") + crlf;
}

// One list of the model, appended to the table: heads, rows and sums. A
// hidden column keeps its cells: an empty caption in its font, and empty
// values and sum. The rows' font tags are made once and every cell is
// written straight into the one buffer.
void appendList(QString& out, const StatementModel::List& list, int font, const HtmlBlocks& b)
{
    using Model = StatementModel;
    const QString& crlf = HtmlBlocks::CRLF;
    out += b.headRows(list.heads, Model::Number, QLatin1StringView("<TD colspan=1 valign=middle align=center>"), 6);

    const HtmlBlocks::FontTags tags = b.fontTags(font);
    static const QLatin1StringView starts[Model::ColumnCount] = {
        QLatin1StringView("<TR><TD  align=center>"), QLatin1StringView("<TD  align=left>"),
        QLatin1StringView("<TD  align=left>"),       QLatin1StringView("<TD  align=right>"),
        QLatin1StringView("<TD  align=right>"),      QLatin1StringView("<TD  align=right>")};
    // A row's fixed text, the tags of its six cells and room for the values.
    out.reserve(out.size() + qsizetype(list.rows.size()) * (6 * (tags.open.size() + tags.close.size()) + 200));
    for (const Model::Row& row : list.rows)
        for (int c = 0; c < Model::ColumnCount; ++c) {
            out += starts[c];
            if (list.heads[c].shown) {
                out += tags.open;
                HtmlBlocks::appendEscaped(out, row.cells[c]);
                out += tags.close;
            }
            out += c == Model::Last ? QLatin1StringView("</TD></TR>\r\n") : QLatin1StringView("</TD>\r\n");
        }

    // The sums carry no font.
    out += kOpenDivider + crlf + QStringLiteral("<TR><TD colspan=2 align=right><B>Total:</B></TD><TD></TD>") + crlf;
    out += QStringLiteral("<TD align=right><B>") + list.sums[Model::Total] + QStringLiteral("</B></TD>") + crlf;
    out += QStringLiteral("<TD align=right><B>") + list.sums[Model::Paid] + QStringLiteral("</B></TD>") + crlf;
    out += QStringLiteral("<TD align=right><B>") + list.sums[Model::Last] + QStringLiteral("</B></TD></TR>") + crlf;
}

}

StatementToHtml::StatementToHtml(Database& db, NumberFormats formats, QString iniPath, const QString& kind)
    : m_db(db)
    , m_formats(std::move(formats))
    , m_iniPath(std::move(iniPath))
    , m_kind(kind)
{
}

bool StatementToHtml::handles(const QString& kind)
{
    return kind == QLatin1String("Customer") || kind == QLatin1String("Vendor");
}

std::optional<QString> StatementToHtml::page(const QList<qint32>& keys, const QDate& from, const QDate& to)
{
    if (!handles(m_kind) || !from.isValid() || !to.isValid())
        return QString();
    HtmlBlocks b(m_iniPath, m_kind, m_formats);
    SqlStatementDataSource source(m_db);
    // Without the own company there is no statement at all.
    return HtmlBlocks::page(m_db, keys, [&](qint32 key) { return table(key, from, to, b, source); });
}

std::optional<QString> StatementToHtml::table(qint32 key, const QDate& from, const QDate& to, HtmlBlocks& b,
                                              SqlStatementDataSource& source)
{
    const QString& crlf = HtmlBlocks::CRLF;

    StatementPeriod period;
    period.party = key;
    period.from = from;
    period.to = to;
    StatementModel model(b.settings(), b.formats());
    if (!model.readHead(source, period) || !m_db.errors().isEmpty())
        return std::nullopt;

    if (model.companyRows().empty())
        return QString();
    // The party from its balance view; a missing one leaves the rows empty.
    const std::optional<QSqlRecord> partyRow = HtmlBlocks::headerRecord(m_db, m_kind, key);
    if (!partyRow)
        return std::nullopt;
    model.setParty(*partyRow);
    QString out = HtmlBlocks::tableStart(kWidths);
    appendHead(out, model, b);
    out += kDivider + crlf + QStringLiteral("<TR ><TD colspan=6 nowrap ><HR width=100% size=2></TD></TR>") + crlf;

    // The period's invoices and payments, in the order the printed statement lists them.
    const auto documents = source.documents(m_kind, period);
    const auto payments = source.payments(m_kind, period);
    if (!documents || !payments)
        return std::nullopt;
    model.setRows(StatementModel::Documents, *documents);
    model.setRows(StatementModel::Payments, *payments);
    // Payment rows in font 5, document rows in font 6.
    appendList(out, model.list(StatementModel::Documents), 6, b);
    out += kTableDivider + crlf + kTableDivider + crlf;
    appendList(out, model.list(StatementModel::Payments), 5, b);
    out += kTableDivider + crlf;
    // The statement note (Label17) is the printed statement's; the page leaves it out.
    out += kOpenDivider + crlf + HtmlBlocks::tableEnd();
    return out;
}
