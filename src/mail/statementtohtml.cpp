#include "mail/statementtohtml.h"
#include "app/db/database.h"
#include "mail/htmlblocks.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/sqlstatementdatasource.h"
#include "printing/previewkind.h"
#include <QSqlRecord>

namespace {

const int kWidths[7] = {12, 12, 31, 15, 15, 15, 1};

const QString kDivider = HtmlBlocks::divider(6);
const QString kOpenDivider = HtmlBlocks::openDivider(6);
const QString kTableDivider = kOpenDivider + QStringLiteral("</TR>");
const QString kLeftRow = QStringLiteral("<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>");
const QString kValueCell = QStringLiteral("</B></TD><TD  valign=center align=right>");

// One of the statement's two lists: invoices (receiving lists) or payments.
// Each names its columns, the captions of its heads, the words of the
// switches that hide a column, and its font.
struct List {
    int firstCaption;          // Label of the first head; the five others follow
    const char* columns[3];    // date, number, comment
    const char* word[5];       // number, comment, (total never hidden), paid, last
    const char* paid;
    const char* last;          // the last column's value; null: total less paid
    int font;
};

const List kInvoices = {30, {"Date", "InvNomer", "Notes"}, {"INV#", "COMMENT", "", "PAIDAMOUNT", "BALANCEDUE"}, "Paid",
                        nullptr, 6};
const List kPayments = {20, {"Date", "PaymentNomer", "Comments"}, {"PAY#", "COMMENTR", "", "APPLAY", "DEPOSIT"},
                        "PaidAmount", "Deposit", 5};

double amountOf(const QVariant& value)
{
    return value.isNull() ? 0 : value.toDouble();
}

QString money(double v)
{
    return LayoutText::amount(Database::round4(v));
}

// A statement lists days: a time of day stored with a date is not shown.
QString day(const QVariant& value)
{
    return HtmlBlocks::escape(LayoutText::asDay(value));
}

// The heads, rows and totals of one list, appended to the table. A hidden
// column keeps its cells: an empty caption in its font, and empty values and
// total. The list's font tags are made once and every cell is written
// straight into the one buffer, values read by column position.
void appendList(QString& out, const List& list, const std::vector<QSqlRecord>& rows, const HtmlBlocks& b)
{
    const QString& crlf = HtmlBlocks::CRLF;
    bool hidden[5];
    for (int i = 0; i < 5; ++i)
        hidden[i] = *list.word[i] && b.IsOptionChecked(QLatin1String(list.word[i]));
    const bool& noNumber = hidden[0];
    const bool& noComment = hidden[1];
    const bool& noPaid = hidden[3];
    const bool& noLast = hidden[4];

    const QString head = QStringLiteral("<TD  valign=middle align=center>");
    out += QStringLiteral("<TR>") + head + b.HtmlFont(b.caption(list.firstCaption), 3) + QStringLiteral("</TD>") + crlf;
    out += QStringLiteral("<TD colspan=1 valign=middle align=center>")
        + b.HtmlFont(b.caption(list.firstCaption + 1, noNumber), 3) + QStringLiteral("</TD>") + crlf;
    for (int i = 2; i < 5; ++i)
        out += head + b.HtmlFont(b.caption(list.firstCaption + i, hidden[i - 1]), 3) + QStringLiteral("</TD>") + crlf;
    out += head + b.HtmlFont(b.caption(list.firstCaption + 5, noLast), 3) + QStringLiteral("</TD></TR>") + crlf;
    out += kTableDivider + crlf;

    const HtmlBlocks::FontTags tags = b.fontTags(list.font);
    // Every row of a list comes from one statement: the first names the positions.
    int date = -1, number = -1, comment = -1, total = -1, paid = -1, last = -1;
    if (!rows.empty()) {
        const QSqlRecord& first = rows.front();
        date = first.indexOf(QLatin1String(list.columns[0]));
        number = first.indexOf(QLatin1String(list.columns[1]));
        comment = first.indexOf(QLatin1String(list.columns[2]));
        total = first.indexOf(QLatin1String("Total"));
        paid = first.indexOf(QLatin1String(list.paid));
        last = list.last ? first.indexOf(QLatin1String(list.last)) : -1;
    }
    // A row's fixed text, the tags of its six cells and room for the values.
    out.reserve(out.size() + qsizetype(rows.size()) * (6 * (tags.open.size() + tags.close.size()) + 200));
    const auto cell = [&](QLatin1StringView start, bool off, QStringView value, QLatin1StringView end) {
        out += start;
        if (!off) {
            out += tags.open;
            out += value;
            out += tags.close;
        }
        out += end;
    };
    const auto escaped = [&](QLatin1StringView start, bool off, const QString& value, QLatin1StringView end) {
        out += start;
        if (!off) {
            out += tags.open;
            HtmlBlocks::appendEscaped(out, value);
            out += tags.close;
        }
        out += end;
    };
    double totalSum = 0, paidSum = 0, lastSum = 0;
    for (const QSqlRecord& row : rows) {
        const double t = amountOf(row.value(total));
        const double p = amountOf(row.value(paid));
        const double l = list.last ? amountOf(row.value(last)) : t - p;
        escaped(QLatin1StringView("<TR><TD  align=center>"), false, LayoutText::asDay(row.value(date)),
                QLatin1StringView("</TD>\r\n"));
        escaped(QLatin1StringView("<TD  align=left>"), noNumber, LayoutText::blankToSpace(row.value(number)),
                QLatin1StringView("</TD>\r\n"));
        escaped(QLatin1StringView("<TD  align=left>"), noComment, LayoutText::blankToSpace(row.value(comment)),
                QLatin1StringView("</TD>\r\n"));
        cell(QLatin1StringView("<TD  align=right>"), false, money(t), QLatin1StringView("</TD>\r\n"));
        cell(QLatin1StringView("<TD  align=right>"), noPaid, noPaid ? QString() : money(p), QLatin1StringView("</TD>\r\n"));
        cell(QLatin1StringView("<TD  align=right>"), noLast, noLast ? QString() : money(l),
             QLatin1StringView("</TD></TR>\r\n"));
        totalSum += t;
        paidSum += p;
        lastSum += l;
    }

    // The totals carry no font. Under Deposit stands the sum of the deposits,
    // as printed: a payment's Total is what it applies and PaidAmount adds the
    // deposit, so the total less the paid sum would be the deposits negated.
    out += kOpenDivider + crlf + QStringLiteral("<TR><TD colspan=2 align=right><B>Total:</B></TD><TD></TD>") + crlf;
    out += QStringLiteral("<TD align=right><B>") + money(totalSum) + QStringLiteral("</B></TD>") + crlf;
    out += QStringLiteral("<TD align=right><B>") + (noPaid ? QString() : money(paidSum)) + QStringLiteral("</B></TD>") + crlf;
    out += QStringLiteral("<TD align=right><B>") + (noLast ? QString() : money(lastSum))
        + QStringLiteral("</B></TD></TR>") + crlf;
}

}

StatementToHtml::StatementToHtml(Database& db, const QString& kind)
    : m_db(db)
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
    m_db.clearErrors();
    HtmlBlocks b(m_kind);
    SqlStatementDataSource source(m_db);
    // Without the own company there is no statement at all.
    return HtmlBlocks::page(keys, [&](qint32 key) { return table(key, from, to, b, source); });
}

std::optional<QString> StatementToHtml::table(qint32 key, const QDate& from, const QDate& to, HtmlBlocks& b,
                                              SqlStatementDataSource& source)
{
    const QString& crlf = HtmlBlocks::CRLF;
    auto f = [&b](const QString& text, int n) { return b.HtmlFont(text, n); };

    // Documents less payments before the first day, and before the day after
    // the last, so a date stored with a time of day still counts.
    const QDate end = to.addDays(1);
    const auto d0 = source.documentsBefore(m_kind, key, from);
    const auto p0 = source.paymentsBefore(m_kind, key, from);
    const auto d1 = source.documentsBefore(m_kind, key, end);
    const auto p1 = source.paymentsBefore(m_kind, key, end);
    if (!d0 || !p0 || !d1 || !p1)
        return std::nullopt;

    QString out = HtmlBlocks::tableStart(kWidths);
    const QSqlRecord company = source.company();
    if (!m_db.errors().isEmpty())
        return std::nullopt;
    if (company.isEmpty())
        return QString();
    out += b.companyRows(company, nullptr);
    out += kLeftRow + f(HtmlBlocks::trimmedText(company.value(QStringLiteral("BillingAddress3"))), 2) + QStringLiteral("</TD>")
        + crlf + QStringLiteral("<TD  colspan=1 valign=center align=left><B>") + f(b.caption(0), 2) + kValueCell
        + f(day(from), 2) + QStringLiteral("</TD>") + crlf + QStringLiteral("<TD  colspan=1 valign=center align=right>")
        + f(b.caption(1) + QLatin1Char(' ') + day(to), 2) + QStringLiteral("</TD></TR>") + crlf;
    out += kLeftRow + f(HtmlBlocks::trimmedText(company.value(QStringLiteral("BillingAddress4"))), 2) + QStringLiteral("</TD>")
        + crlf + QStringLiteral("<TD  colspan=2 valign=center align=left><B>") + f(b.caption(2), 2) + kValueCell
        + f(money(*d0 - *p0), 2) + QStringLiteral("</TD>") + crlf + QStringLiteral("</TR>") + crlf;
    out += kLeftRow + f(QStringLiteral("Phone:  ") + HtmlBlocks::trimmedText(company.value(QStringLiteral("Phone1"))), 2)
        + QStringLiteral("</TD>") + crlf + QStringLiteral("<TD  colspan=2 valign=center align=left><B>") + f(b.caption(3), 2)
        + kValueCell + f(money(*d1 - *p1), 2) + QStringLiteral("</TD>") + crlf + QStringLiteral("</TR>");
    out += kDivider + crlf;

    // The party from its balance view; a missing one leaves the rows empty.
    auto partyQuery = m_db.query(PreviewKind::find(m_kind)->headerQuery(), {key});
    if (!partyQuery)
        return std::nullopt;
    const QSqlRecord party = partyQuery->next() ? partyQuery->record() : QSqlRecord();
    partyQuery->finish();
    const auto partyText = [&party](const char* column) {
        return party.isEmpty() ? QString() : HtmlBlocks::trimmedText(party.value(QLatin1String(column)));
    };
    out += QStringLiteral("<TR><TD COLSPAN=1  VALIGN=TOP></TD><TD colspan=1><B>") + f(b.caption(4), 2)
        + QStringLiteral("</B></TD><TD colspan=4>")
        + f(party.isEmpty() ? QStringLiteral("  :  ")
                            : QStringLiteral("  ") + HtmlBlocks::text(party.value(QStringLiteral("CustomNomer")))
                                  + QStringLiteral(":  ") + HtmlBlocks::text(party.value(QStringLiteral("CompanyName"))),
            2)
        + QStringLiteral("</TD></TR>") + crlf;
    for (const char* column : {"BillingAddress1", "BillingAddress2", "BillingAddress3", "BillingAddress4", "Phone1"})
        out += QStringLiteral("<TR><TD COLSPAN=2  VALIGN=TOP></TD><TD colspan=4>") + f(partyText(column), 2)
            + QStringLiteral("</TD></TR>") + crlf;
    out += kDivider + crlf + QStringLiteral("<TR ><TD colspan=6 nowrap ><HR width=100% size=2></TD></TR>") + crlf;

    // The period's invoices and payments, in the order the printed statement lists them.
    StatementPeriod period;
    period.party = key;
    period.from = from;
    period.to = to;
    const auto documents = source.documents(m_kind, period);
    const auto payments = source.payments(m_kind, period);
    if (!documents || !payments)
        return std::nullopt;
    appendList(out, kInvoices, *documents, b);
    out += kTableDivider + crlf + kTableDivider + crlf;
    appendList(out, kPayments, *payments, b);
    out += kTableDivider + crlf;
    // The statement note (Label17) is the printed statement's; the page leaves it out.
    out += kOpenDivider + crlf + HtmlBlocks::tableEnd();
    return out;
}
