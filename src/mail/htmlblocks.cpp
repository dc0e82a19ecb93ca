/*
 * Supplies the HTML pieces the mail pages are built from. These are font tags made from the kind's
 * layout settings, escaping of user text, value formatting that defers to LayoutText, and the rows
 * for the company head, column heads, dividers and comments. An HtmlBlocks object holds the layout
 * settings and number formats; the static members use neither. page() drives a whole document: it
 * clears the connection's errors, asks a callback for each key's table, wraps the tables between
 * pageStart and pageEnd, and passes the result through HtmlWriter::ascii.
 */
#include "mail/htmlblocks.h"
#include "mail/htmlwriter.h"
#include "app/db/database.h"
#include "printing/previewkind.h"
#include "printing/layouts/layouttext.h"
#include <QRegularExpression>
#include <cmath>

// The line ending used throughout the generated HTML.
const QString HtmlBlocks::CRLF = QStringLiteral("\r\n");
const QLatin1StringView HtmlBlocks::HeadCell("<TD  valign=middle align=center>");
const QLatin1StringView HtmlBlocks::RightPairCell("<TD  colspan=3 valign=center align=right><B>");

HtmlBlocks::HtmlBlocks(const QString& iniPath, const QString& kind, NumberFormats formats)
    : m_settings(LayoutSettings::read(iniPath, kind, LayoutReader::Html))
    , m_formats(std::move(formats))
{
}

HtmlBlocks::HtmlBlocks(LayoutSettings settings, NumberFormats formats)
    : m_settings(std::move(settings))
    , m_formats(std::move(formats))
{
}

int HtmlBlocks::fontSize(const QString& sizeText)
{
    // The number at the start of the text, as the stored sizes are read.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    // A stored point size becomes an HTML size: "14" gives 4.2 and so 4, and "15" gives 4.5, which
    // rounds to the even 4. Text not starting with a number counts as 0.
    const QRegularExpressionMatch m = number.match(sizeText);
    const double points = m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
    return static_cast<int>(std::nearbyint(points * 0.3));   // the default rounding mode: halves to even
}

namespace {
// The font name sits between quotes inside the tag.
QString attribute(const QString& text)
{
    // Only & and " are replaced, which is enough for a value inside a double-quoted attribute.
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return out;
}
}

QString HtmlBlocks::HtmlFont(const QString& text, int n) const
{
    // Opening and closing tags are built together so the closing tags come in reverse order of the
    // opening ones.
    const FontTags tags = fontTags(n);
    return tags.open + text + tags.close;
}

HtmlBlocks::FontTags HtmlBlocks::fontTags(int n) const
{
    const LayoutFont f = m_settings.font(n);
    // A missing size key falls back to "12", which scales to 3.6 and so size 4.
    const int size = fontSize(m_settings.value(LayoutSettings::fontKey(n, "Size"), QStringLiteral("12")));
    FontTags tags;
    QString& open = tags.open;
    if (f.bold)
        open += QLatin1String("<B>");
    if (f.italic)
        open += QLatin1String("<I>");
    if (f.underline)
        open += QLatin1String("<U>");
    if (f.strikethru)
        open += QLatin1String("<S>");
    // A non-negative size gets a space before it, as in SIZE= 4; a negative one follows directly,
    // as in SIZE=-1.
    open += QStringLiteral("<FONT FACE=\"") + attribute(f.name) + QStringLiteral("\" SIZE=")
        + (size >= 0 ? QStringLiteral(" ") : QString()) + QString::number(size) + QLatin1Char('>');
    QString& close = tags.close;
    close = QLatin1String("</FONT>");
    if (f.strikethru)
        close += QLatin1String("</S>");
    if (f.underline)
        close += QLatin1String("</U>");
    if (f.italic)
        close += QLatin1String("</I>");
    if (f.bold)
        close += QLatin1String("</B>");
    return tags;
}

// Builds a throwaway HtmlBlocks with default number formats, so the settings file is read on each
// call.
QString HtmlBlocks::HtmlFont(const QString& text, int n, const QString& iniPath, const QString& kind)
{
    return HtmlBlocks(iniPath, kind, NumberFormats()).HtmlFont(text, n);
}

int HtmlBlocks::optionIndex(const QString& word)
{
    static const QHash<QString, int> keys = {
        {QStringLiteral("LOGO"), 7},     {QStringLiteral("TAX"), 1},      {QStringLiteral("PAIDAMOUNT"), 1},
        {QStringLiteral("TAX1"), 13},    {QStringLiteral("TAX2"), 8},     {QStringLiteral("COMMENTR"), 8},
        {QStringLiteral("EXT"), 2},      {QStringLiteral("BALANCEDUE"), 2}, {QStringLiteral("CODE"), 0},
        {QStringLiteral("INV#"), 0},     {QStringLiteral("SHIP"), 14},    {QStringLiteral("PAID"), 3},
        {QStringLiteral("PAY#"), 3},     {QStringLiteral("BALANCE"), 4},  {QStringLiteral("COMMENT"), 4},
        {QStringLiteral("TOTAL"), 9},    {QStringLiteral("APPLAY"), 9},   {QStringLiteral("DEPOSIT"), 10},
    };
    // The lookup ignores surrounding spaces and case; an unknown word falls to index 1, the same
    // index as TAX and PAIDAMOUNT.
    return keys.value(word.trimmed().toUpper(), 1);
}

bool HtmlBlocks::IsOptionChecked(const QString& word) const
{
    return m_settings.switchOn(optionIndex(word));
}

bool HtmlBlocks::IsOptionChecked(const QString& iniPath, const QString& kind, const QString& word)
{
    return HtmlBlocks(iniPath, kind, NumberFormats()).IsOptionChecked(word);
}

QString HtmlBlocks::caption(int index, bool hidden) const
{
    // Captions are the user's texts too.
    return hidden ? QString() : escape(m_settings.caption(index));
}

// Only &, < and > are replaced; quotes pass through, so the results belong in element text, not in
// attributes.
QString HtmlBlocks::escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

void HtmlBlocks::appendEscaped(QString& out, QStringView text)
{
    // Runs without a character to replace go in whole.
    qsizetype from = 0;
    // For "a<b", the run "a" is copied, then "&lt;", and the tail "b" after the loop.
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1StringView entity;
        switch (text[i].unicode()) {
        case '&': entity = QLatin1StringView("&amp;"); break;
        case '<': entity = QLatin1StringView("&lt;"); break;
        case '>': entity = QLatin1StringView("&gt;"); break;
        default: continue;
        }
        out += text.sliced(from, i - from);
        out += entity;
        from = i + 1;
    }
    out += text.sliced(from);
}

QString HtmlBlocks::text(const QVariant& value)
{
    return escape(LayoutText::blankToSpace(value));
}

QString HtmlBlocks::trimmedText(const QVariant& value)
{
    return escape(LayoutText::blankToSpace(value).trimmed());
}

QString HtmlBlocks::date(const QVariant& value)
{
    return escape(LayoutText::asDate(value));
}

// Formatted numbers are not escaped and use this object's number formats.
QString HtmlBlocks::price(const QVariant& value) const
{
    return LayoutText::price(value, m_formats);
}

QString HtmlBlocks::amount(const QVariant& value) const
{
    return LayoutText::amount(value, m_formats);
}

QString HtmlBlocks::amountOrZero(const QVariant& value) const
{
    return LayoutText::amountOrZero(value, m_formats);
}

QString HtmlBlocks::taxRate(const QVariant& value)
{
    return LayoutText::taxRate(value);
}

QString HtmlBlocks::plainNumber(const QVariant& value)
{
    const QString text = LayoutText::plainNumber(value);
    // A value of 5 gets a space before its text, while -5 gets none.
    return value.toDouble() >= 0 ? QLatin1Char(' ') + text : text;
}

QString HtmlBlocks::pageStart()
{
    return QStringLiteral("<html>") + CRLF + QStringLiteral("<head>") + CRLF + QStringLiteral("<title></title>") + CRLF
        + QStringLiteral("</head>") + CRLF
        + QStringLiteral("<META content=\"text/html; charset=windows-1251\" http-equiv=Content-Type><body>") + CRLF;
}

QString HtmlBlocks::pageEnd()
{
    return QStringLiteral("</body>") + CRLF + QStringLiteral("</html>");
}

std::optional<QString> HtmlBlocks::page(Database& db, const QList<qint32>& keys,
                                        const std::function<std::optional<QString>(qint32)>& table)
{
    // Errors are cleared first, so a table callback can judge its reads from the connection's
    // error list alone.
    db.clearErrors();
    QString out = pageStart();
    for (const qint32 key : keys) {
        const std::optional<QString> t = table(key);
        // A failed table fails the page. An empty table, meaning a missing document, empties the
        // whole page at once and discards the tables already built.
        if (!t)
            return std::nullopt;
        if (t->isEmpty())
            return QString();
        out += *t;
    }
    out += pageEnd();
    return HtmlWriter::ascii(out);
}

std::optional<QSqlRecord> HtmlBlocks::headerRecord(Database& db, const QString& kind, qint32 key)
{
    // kind must be known to PreviewKind::find; its header query takes the key as its only
    // parameter.
    auto query = db.query(PreviewKind::find(kind)->headerQuery(), {key});
    if (!query)
        return std::nullopt;
    // No row gives an empty record, which callers treat as a missing document. finish() releases
    // the query before returning.
    const QSqlRecord record = query->next() ? query->record() : QSqlRecord();
    query->finish();
    return record;
}

QString HtmlBlocks::headRows(std::span<const ColumnHead> heads, int wide, QLatin1StringView wideCell, int columns) const
{
    QString out = QStringLiteral("<TR>");
    for (std::size_t i = 0; i < heads.size(); ++i) {
        // The head at position wide gets wideCell, and the rest get HeadCell. Only the last head
        // closes the row.
        out += (int(i) == wide ? wideCell : HeadCell) + HtmlFont(escape(heads[i].caption), 3) + QStringLiteral("</TD>");
        if (i + 1 == heads.size())
            out += QStringLiteral("</TR>");
        out += CRLF;
    }
    // An open divider follows the heads and is then closed with </TR>.
    return out + openDivider(columns) + QStringLiteral("</TR>") + CRLF;
}

QString HtmlBlocks::tableStart(const int (&widths)[7])
{
    QString out = QStringLiteral("<TABLE border=0   WIDTH=100%>") + CRLF + QStringLiteral("<TR>");
    for (int i = 0; i < 7; ++i) {
        // A width of 12 becomes <TH WIDTH=12%>.
        out += QStringLiteral("<TH WIDTH=%1%>").arg(widths[i]);
        // The width row is written in two pieces, broken inside the fifth cell.
        if (i == 4)
            out += CRLF;
        out += QLatin1String("</TH>");
    }
    return out + QStringLiteral("</TR>") + CRLF;
}

QString HtmlBlocks::tableEnd()
{
    // An empty row 50 high leaves space below the table before it closes.
    return QStringLiteral("<TR><TD height=50></TD></TR><TR></TR></TABLE>") + CRLF;
}

QString HtmlBlocks::divider(int columns)
{
    return QStringLiteral("<TR><TD colspan=%1 nowrap><HR width=100% size=2></TD></TR>").arg(columns);
}

QString HtmlBlocks::openDivider(int columns)
{
    return QStringLiteral("<TR ><TD colspan=%1 nowrap CELLPADDING=0 valign=top ><HR width=100% size=2></TD>").arg(columns);
}

QString HtmlBlocks::labelled(const QString& caption, const QString& text) const
{
    return QStringLiteral("<B>") + HtmlFont(caption, 2) + QStringLiteral("</B>") + HtmlFont(text, 2);
}

QString HtmlBlocks::captionOf(const HeadFields::Row* row)
{
    return escape(HeadFields::captionOf(row));
}

QString HtmlBlocks::lineOf(const HeadFields::Row* row, qsizetype i)
{
    return escape(HeadFields::lineOf(row, i));
}

namespace {

using CompanyId = HeadFields::CompanyId;

const HeadFields::Row* companyRow(const std::vector<HeadFields::Row>& company, CompanyId id)
{
    return HeadFields::find(company, int(id));
}

}

QString HtmlBlocks::companyRows(const std::vector<HeadFields::Row>& company, const QString* number) const
{
    const QString row = QStringLiteral("<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>");
    // The name fills the left three columns. Settings caption 6 and the number share the right
    // side across three rows through rowspan.
    QString out = row + QStringLiteral("<B>") + HtmlFont(lineOf(companyRow(company, CompanyId::Name), 0), 2)
        + QStringLiteral("</B></TD>") + CRLF + QStringLiteral("<TD rowspan=3 colspan=3 valign=center align=right>")
        + HtmlFont(caption(6), 1);
    // Without a number, the caption cell alone fills the right side.
    if (number)
        out += QStringLiteral("</TD><TD rowspan=3 valign=center align=right>") + HtmlFont(*number, 1);
    out += QStringLiteral("</TD></TR>") + CRLF;
    const HeadFields::Row* address = companyRow(company, CompanyId::Address);
    for (int i = 0; i < 2; ++i)
        out += row + HtmlFont(lineOf(address, i), 2) + QStringLiteral("</TD></TR>") + CRLF;
    return out;
}

QString HtmlBlocks::pairCells(const Pair& pair, QLatin1StringView open) const
{
    // open must leave a <B> inside its cell, since the caption is followed by </B></TD>.
    return open + HtmlFont(pair.caption, 2) + QStringLiteral("</B></TD><TD  valign=center align=right>")
        + HtmlFont(pair.value, 2) + QStringLiteral("</TD>");
}

QString HtmlBlocks::companyLastRows(const std::vector<HeadFields::Row>& company, const QString& third,
                                    const std::optional<QString>& fourth, const std::optional<QString>& phone,
                                    int columns) const
{
    const QString row = QStringLiteral("<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>");
    const HeadFields::Row* address = companyRow(company, CompanyId::Address);
    QString out = row + HtmlFont(lineOf(address, 2), 2) + QStringLiteral("</TD>") + CRLF + third + QStringLiteral("</TR>") + CRLF;
    out += row + HtmlFont(lineOf(address, 3), 2) + QStringLiteral("</TD>") + CRLF;
    if (fourth)
        out += *fourth + CRLF;
    out += QStringLiteral("</TR>") + CRLF;
    const HeadFields::Row* phoneRow = companyRow(company, CompanyId::Phone);
    // The phone caption and first line are joined with no space between them.
    out += row + HtmlFont(captionOf(phoneRow) + lineOf(phoneRow, 0), 2) + QStringLiteral("</TD>") + CRLF;
    if (phone)
        out += *phone + CRLF;
    // The block ends with a closed divider across the given columns.
    return out + QStringLiteral("</TR>") + divider(columns) + CRLF;
}

QString HtmlBlocks::commentsCaptionRow(QLatin1StringView open, const QString& caption) const
{
    // The caption is escaped here. Its cell ends with </B>, so open must leave a <B> open, and the
    // row itself is left open.
    return open + HtmlFont(escape(caption), 4) + QStringLiteral("</B></TD>") + CRLF;
}

QString HtmlBlocks::commentsCell(int colspan, int rowspan, const QString& comments) const
{
    // The comments cell opens its own row; its rowspan lets the following totals sit to its right.
    return QStringLiteral("<TR><TD colspan=%1 rowspan=%2 valign=top>").arg(colspan).arg(rowspan)
        + HtmlFont(text(comments), 5) + QStringLiteral("</TD>") + CRLF;
}
