/*
 * Places the closing block in two passes that both read CursorY as the block's top.
 * addTotalsLabels first makes room, then writes the captions and the two upper rules.
 * addTotalsValues then writes the comments, the values and the closing rule from the same top, so
 * nothing may move CursorY between the calls. Comments that run past the printable area go on a
 * new totals page.
 */
#include "printing/layouts/documenttotals.h"
#include "printing/layouts/documentmodel.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/layoutwrap.h"
#include <cmath>

namespace {

constexpr double blockHeight = 1940;
constexpr double commentsWidth = 4400;

// Where a totals line's pieces stand: its y below the block's top, the
// captions' left edges and the values' right edges.
double rowY(const DocumentModel::TotalLine& line)
{
    // Rows are 235 apart from 50 below the top. For example, row 7 sits at 50 + 1645 = 1695,
    // inside the 1940 block.
    return 50 + 235 * line.row;
}
constexpr double rateCaptionX = 4800;
constexpr double rateValueX = 7000;
double captionX(const DocumentModel::TotalLine& line)
{
    // Wide captions (Paid and BalanceDue) start at 7000, the rates' value edge, instead of 7185.
    return line.wideCaption ? 7000 : 7185;
}
constexpr double valueX = 9750;

// Captions always bold; values as the font says.
LayoutFont captionFont(const LayoutContext& layout)
{
    // Only bold is forced, so the size and face follow font 4.
    LayoutFont font = layout.settings().font(4);
    font.bold = true;
    return font;
}

}

void DocumentTotals::addTotalsLabels(const LayoutContext& layout, const DocumentModel& model)
{
    // A page break here changes CursorY, which is why y0 is read after this call.
    layout.fitTotals(blockHeight);
    const double y0 = layout.state().CursorY;
    const LayoutFont font = captionFont(layout);
    layout.text(font, 0, y0 + 50, 0, model.commentsCaption());
    for (const DocumentModel::TotalLine& line : model.totals()) {
        if (line.hasRate)
            layout.text(font, rateCaptionX, y0 + rowY(line), 0, line.rate.caption);
        layout.text(font, captionX(line), y0 + rowY(line), 0, line.amount.caption);
    }
    // The top rule spans the full width; the bottom rule spans only the totals column, from 7000
    // to 9750.
    layout.line(0, y0, 9750, y0, 2);
    layout.line(7000, y0 + blockHeight, 9750, y0 + blockHeight, 2);
}

void DocumentTotals::addTotalsValues(const LayoutContext& layout, const DocumentModel& model)
{
    const PreviewPageState& state = layout.state();
    const double y0 = state.CursorY;

    const LayoutFont commentsFont = layout.settings().font(5);
    const QString comments = LayoutText::markControls(model.comments());
    const double pitch = layout.letterHeight(commentsFont, 0) + 60;
    QStringList lines;
    double commentsHeight = 0;
    qsizetype onFirstPage = 0;
    // A comment that fits 4400 wide and holds no '|' is written as one line, 450 below the top.
    if (layout.width(commentsFont, comments) <= commentsWidth && !comments.contains(QLatin1Char('|'))) {
        layout.text(commentsFont, 0, y0 + 450, 0, comments);
    } else {
        const double al = std::round(layout.width(commentsFont, QStringLiteral("Al")));
        // The wrap limit in characters is twice the width divided by the width of "Al". For
        // example, if "Al" is 110 wide, 8800 / 110 = 80. A zero width falls back to the comment's
        // length.
        const int limit = al > 0 ? int(2 * commentsWidth / al) : int(comments.size());
        lines = LayoutWrap::comments(comments, limit);
        // Lines that would start below the printable area go on to a new page.
        const double bottom = state.PageHeight - state.BottomMargin;
        // The first line is always written. Each further line is written only while its y, plus
        // the top margin, stays at or above the page bottom.
        while (onFirstPage < lines.size()
               && (onFirstPage == 0 || state.TopMargin + y0 + (onFirstPage + 1) * pitch <= bottom)) {
            layout.text(commentsFont, 0, y0 + (onFirstPage + 1) * pitch, 0, lines[onFirstPage]);
            ++onFirstPage;
        }
        // This counts one pitch per written line plus one. For example, 3 lines at a pitch of 200
        // give 800.
        commentsHeight = std::round(double(onFirstPage + 1) * pitch);
    }

    const LayoutFont font = layout.settings().font(4);
    for (const DocumentModel::TotalLine& line : model.totals()) {
        if (line.hasRate)
            layout.text(font, rateValueX, y0 + rowY(line), 1, line.rate.value);
        layout.text(font, valueX, y0 + rowY(line), 1, line.amount.value);
    }

    // Comments no taller than the block close at the block's bottom; taller ones close 200 below
    // the comments.
    double closing = commentsHeight <= blockHeight ? y0 + blockHeight : y0 + commentsHeight + 200;
    if (onFirstPage < lines.size()) {
        // The remaining lines start at 300 on the new page, and the closing rule follows them
        // there.
        layout.nextTotalsPage();
        const double top = 300;
        qsizetype t = 0;
        for (qsizetype i = onFirstPage; i < lines.size(); ++i)
            layout.text(commentsFont, 0, top + double(++t) * pitch, 0, lines[i]);
        closing = top + std::round(double(t + 1) * pitch) + 200;
    }
    layout.line(0, closing, 9750, closing, 2);
}
