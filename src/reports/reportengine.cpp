/*
 * Lays out a banded report one page at a time, on demand. The constructor runs flow once without a
 * sink to find the Cursor where each page starts. layout later replays flow from one page's cursor
 * with a sink that turns each placed band into text and line items. Because layout passes no
 * starts vector, that replay stops at the end of the page. pageItems keeps the last few pages'
 * display lists, most recent first, and drawPage renders from them. Sums are computed once per
 * field, for every group and for the whole report, and then cached.
 */
#include "reports/reportengine.h"
#include "app/util/amountformatter.h"
#include "printing/layouts/layouttext.h"
#include "printing/pagerenderer.h"
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {
// Pages a report keeps laid out: the one shown, its neighbours, the printed one.
constexpr size_t kRecentPages = 4;
// Band heights are whole twips; this absorbs rounding in the sums of heights.
constexpr double kEps = 0.01;

// Text is trimmed and its first ten characters are read as an ISO date, so a trailing time part is
// ignored. Anything that does not read gives an invalid date.
QDate asDate(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        return QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
    }
}
}

ReportEngine::ReportEngine(ReportDefinition definition, std::shared_ptr<const ReportRowSource> rows, QSizeF pageSize,
                           QDate printDate)
    : m_def(std::move(definition)), m_rows(std::move(rows)), m_pageSize(pageSize),
      m_printDate(LayoutText::asDay(printDate))
{
    // Page 1 starts at the default cursor. flow then appends one cursor for each later page it
    // opens.
    m_pageStarts.push_back(Cursor{});
    flow(1, {}, &m_pageStarts);
}

ReportEngine::~ReportEngine() = default;

void ReportEngine::flow(int fromPage, const Sink& sink, std::vector<Cursor>* starts) const
{
    using B = ReportBandKind;
    // When the rows are not grouped, the group bands count as zero height and never print.
    const bool grouped = m_rows->isGrouped();
    const double reportHeader = m_def.height(B::ReportHeader);
    const double pageHeader = m_def.height(B::PageHeader);
    const double groupHeader = grouped ? m_def.height(B::GroupHeader) : 0;
    const double detail = m_def.height(B::Detail);
    const double groupFooter = grouped ? m_def.height(B::GroupFooter) : 0;
    const double pageFooter = m_def.height(B::PageFooter);
    const double reportFooter = m_def.height(B::ReportFooter);
    // limit is the lowest point a body band may reach. The page footer is placed exactly at limit,
    // so the body stays above it.
    const double limit = m_pageSize.height() - m_def.bottomMargin - pageFooter;
    const int groups = m_rows->groupCount();

    int page = fromPage;
    // fromPage is 1-based. Its cursor gives the group, phase and row that the page begins with.
    const Cursor from = m_pageStarts[size_t(fromPage - 1)];
    double y = 0;
    bool empty = true; // no band of the body on the page yet
    // place always advances y but emits a band only when it has height and a sink exists, so the
    // measuring pass tracks positions without producing items.
    const auto place = [&](B band, double height, int group, int row) {
        if (height > 0 && sink)
            sink({band, page, y, group, row});
        y += height;
    };
    const auto begin = [&] {
        y = m_def.topMargin;
        if (page == 1)
            place(B::ReportHeader, reportHeader, -1, -1);
        place(B::PageHeader, pageHeader, -1, -1);
        empty = true;
    };
    const auto finish = [&] {
        if (pageFooter > 0 && sink)
            sink({B::PageFooter, page, limit, -1, -1});
    };
    // Ends the page before a band that does not fit; false when the flow
    // should stop there (one page was asked for).
    const auto breakBefore = [&](double height, Cursor next) {
        // A band still goes onto a page that holds no body band yet, even if it does not fit. This
        // keeps a band taller than the page from breaking pages forever. kEps lets a sum of
        // heights that rounds just past limit still fit.
        if (empty || y + height <= limit + kEps)
            return true;
        finish();
        // When laying out one page there is no starts vector, so reaching the page's end stops the
        // flow. When measuring, the next page's cursor is recorded before the new page begins.
        if (!starts)
            return false;
        starts->push_back(next);
        ++page;
        begin();
        return true;
    };

    begin();
    for (int g = from.group; g < groups; ++g) {
        const std::vector<int>& rows = m_rows->groupRows(g);
        const int n = int(rows.size());
        const bool first = g == from.group;
        const Phase phase = first ? from.phase : Phase::GroupHeader;
        // Only a page that begins inside a group's detail rows resumes at a row other than 0.
        int r = first && phase == Phase::Detail ? from.row : 0;
        if (phase == Phase::GroupHeader && groupHeader > 0) {
            // A group header keeps its first detail line with it.
            if (!breakBefore(groupHeader + (n > 0 ? detail : 0), {g, Phase::GroupHeader, 0}))
                return;
            place(B::GroupHeader, groupHeader, g, -1);
            empty = false;
        }
        if (phase != Phase::GroupFooter) {
            while (r < n) {
                // fit counts the detail rows that fit in the space left. Example: limit - y = 1000
                // with detail 240 gives floor(1000.01 / 240) = 4. A zero-height detail fits every
                // remaining row.
                double fit = detail > 0 ? std::floor((limit - y + kEps) / detail) : double(n - r);
                if (fit < 1) {
                    if (!breakBefore(detail, {g, Phase::Detail, r}))
                        return;
                    // After a break, or on an empty page, at least one row is placed even when the
                    // detail band is taller than the page.
                    fit = std::max(1.0, detail > 0 ? std::floor((limit - y + kEps) / detail) : 1.0);
                }
                const int k = int(std::min(fit, double(n - r)));
                if (sink) {
                    for (int i = r; i < r + k; ++i)
                        place(B::Detail, detail, g, rows[size_t(i)]);
                } else {
                    // Without a sink the rows are skipped in one step, and y advances exactly as
                    // if each row had been placed.
                    y += k * detail;
                }
                r += k;
                empty = false;
            }
        }
        if (groupFooter > 0) {
            if (!breakBefore(groupFooter, {g, Phase::GroupFooter, 0}))
                return;
            place(B::GroupFooter, groupFooter, g, -1);
            empty = false;
        }
    }
    if (reportFooter > 0) {
        // The report footer's cursor points past the last group, so a page that begins with it
        // skips the group loop.
        if (!breakBefore(reportFooter, {groups, Phase::ReportFooter, 0}))
            return;
        place(B::ReportFooter, reportFooter, -1, -1);
    }
    // The page footer of the last page reached is placed here; earlier pages got theirs in
    // breakBefore.
    finish();
}

std::shared_ptr<const DisplayList> ReportEngine::pageItems(int page) const
{
    // A hit moves the page to the front. A miss lays the page out and drops the least recently
    // used entry once more than kRecentPages are kept. The lists are shared, so a dropped list
    // stays alive while a caller still holds it.
    for (auto it = m_recent.begin(); it != m_recent.end(); ++it) {
        if (it->first == page) {
            m_recent.splice(m_recent.begin(), m_recent, it);
            return it->second;
        }
    }
    auto list = layout(page);
    m_recent.emplace_front(page, list);
    if (m_recent.size() > kRecentPages)
        m_recent.pop_back();
    return list;
}

std::shared_ptr<DisplayList> ReportEngine::layout(int page) const
{
    auto list = std::make_shared<DisplayList>();
    // An out-of-range page gives an empty list, and m_layouts counts only real layouts.
    if (page < 1 || page > pageCount())
        return list;
    ++m_layouts;
    flow(page, [&](const Placement& at) { placeBand(*list, at); }, nullptr);
    return list;
}

void ReportEngine::drawPage(QPainter& painter, int page, double zoom) const
{
    const auto list = pageItems(page);
    PageRenderer renderer(*list);
    renderer.setZoom(zoom);
    renderer.setPageSize(m_pageSize);
    renderer.drawPage(painter, page);
}

void ReportEngine::placeBand(DisplayList& list, const Placement& at) const
{
    const ReportBand& band = m_def.band(at.band);
    for (const ReportBox& box : band.boxes) {
        // Hidden and zero-width boxes are skipped. A box whose text comes out blank adds no item.
        if (!box.visible || box.width <= 0)
            continue;
        const QFont font = TextMeasurer::font(box.font.face, box.font.size, box.font.bold, box.font.italic,
                                              box.font.underline);
        TextItem t;
        t.FontName = box.font.face;
        t.FontSize = float(box.font.size);
        t.Bold = box.font.bold;
        t.Italic = box.font.italic;
        t.Underline = box.font.underline;
        t.Strikethru = box.font.strikeout;
        t.Left = float(m_def.leftMargin + box.left);
        t.Top = float(at.top + box.top);
        t.Width = float(box.width);
        // A height of 0 means one line of the box's font, as measured.
        t.Height = float(box.height > 0 ? box.height : m_measurer.lineHeight(font));
        t.Align = int16_t(box.align);
        t.Page = at.page;
        t.Band = int16_t(at.band);
        t.Text = cut(box, font, text(box, at));
        if (!t.Text.trimmed().isEmpty())
            list.addText(t);
    }
    for (const ReportLine& line : band.lines) {
        if (!line.visible || line.width <= 0)
            continue;
        LineItem l;
        l.X1 = float(m_def.leftMargin + line.left);
        l.X2 = float(m_def.leftMargin + line.left + line.width);
        l.Y1 = l.Y2 = float(at.top + line.top);
        l.DrawWidth = 1;
        l.Page = at.page;
        l.Band = int16_t(at.band);
        list.addLine(l);
    }
}

QString ReportEngine::text(const ReportBox& box, const Placement& at) const
{
    using B = ReportBandKind;
    const bool groupBand = at.band == B::GroupHeader || at.band == B::GroupFooter;
    switch (box.kind) {
    case ReportBox::Kind::Label: {
        QString caption = box.caption;
        caption.replace(QStringLiteral("%d"), m_printDate);
        caption.replace(QStringLiteral("%p"), QString::number(at.page));
        return caption;
    }
    case ReportBox::Kind::Sum:
        // A sum in a group band totals its own group; anywhere else it totals the whole report.
        return display(sum(box.field, groupBand ? at.group : -1), box);
    case ReportBox::Kind::Field:
        break;
    }
    // A field box in a detail band reads the placed row. In page and report bands it stays blank.
    if (at.band == B::Detail)
        return display(m_rows->value(at.row, m_rows->column(box.field)), box);
    if (!groupBand)
        return {};
    // A group band shows its parent row; a field the parent lacks comes
    // from the group's first row.
    QVariant v = m_rows->parentValue(at.group, box.field);
    if (!v.isValid()) {
        const std::vector<int>& rows = m_rows->groupRows(at.group);
        if (!rows.empty())
            v = m_rows->value(rows.front(), m_rows->column(box.field));
    }
    return display(v, box);
}

QString ReportEngine::cut(const ReportBox& box, const QFont& font, const QString& text) const
{
    const QString s = text.trimmed();
    // Binary search on the prefix length. mid rounds up so lo always moves, and lo only ever holds
    // a length known to fit. Each candidate is trimmed, so trailing blanks do not count toward its
    // width.
    if (m_measurer.width(font, s) <= box.width)
        return s;
    // The longest start of the text that fits in the box.
    qsizetype lo = 0, hi = s.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (m_measurer.width(font, s.left(mid).trimmed()) <= box.width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return s.left(lo).trimmed();
}

double ReportEngine::sum(const QString& field, int group) const
{
    // Sums are cached under the field name in lower case, so names differing only in case share
    // one entry. The vector holds one total per group followed by the grand total. A column that
    // is not found gives all zeros.
    const QString key = field.toLower();
    auto it = m_sums.find(key);
    if (it == m_sums.end()) {
        const int groups = m_rows->groupCount();
        std::vector<double> sums(size_t(groups) + 1, 0.0);
        const int column = m_rows->column(field);
        if (column >= 0) {
            for (int g = 0; g < groups; ++g) {
                double s = 0;
                for (int r : m_rows->groupRows(g))
                    s += m_rows->number(r, column);
                sums[size_t(g)] = s;
                sums.back() += s;
            }
        }
        it = m_sums.insert(key, std::move(sums));
    }
    const std::vector<double>& sums = *it;
    // A group of -1, or one out of range, reads the grand total. Example: with 3 groups the vector
    // has 4 entries, and group 3 or -1 reads entry 3.
    return group >= 0 && group + 1 < int(sums.size()) ? sums[size_t(group)] : sums.back();
}

QString ReportEngine::display(const QVariant& value, const ReportBox& box)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    // Date values, and any value in a box with a date format, are shown as a date when they read
    // as one and as their text otherwise. An empty format or the shortDate format goes through
    // LayoutText::asDay.
    if (type == QMetaType::QDate || type == QMetaType::QDateTime || !box.dateFormat.isEmpty()) {
        const QDate d = asDate(value);
        if (d.isValid())
            return box.dateFormat.isEmpty() || box.dateFormat == ReportBox::shortDate() ? LayoutText::asDay(d)
                                                                                        : d.toString(box.dateFormat);
        return value.toString();
    }
    bool number = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
    double v = value.toDouble();
    // Text counts as a number only in a box with a number format and only when its trimmed form
    // parses. So " 12.5 " in a "0.00" box is formatted as a number, while in a box without a
    // format it prints as text.
    if (!number && type == QMetaType::QString && !box.numberFormat.isEmpty())
        v = value.toString().trimmed().toDouble(&number);
    if (!number) {
        // A box prints one line: a line break inside a value ("Line\r\nBreak
        // Co") reads as the blank between its words.
        QString text = value.toString();
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text;
    }
    // A number with a box format goes through AmountFormatter::text; without one it goes through
    // AmountFormatter::plain.
    if (!box.numberFormat.isEmpty())
        return AmountFormatter::text(v, box.numberFormat);
    return AmountFormatter::plain(v);
}
