#include "printing/layouts/paymenttotalsblock.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/layoutwrap.h"
#include "printing/layouts/paymentmodel.h"
#include <cmath>

namespace {

constexpr double blockHeight = 1940;
constexpr double commentsWidth = 3300;
constexpr double tableRight = 9600;

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// The comment's lines when it does not stand on one line: the characters
// that fit 3300 twips, n, measured over the text without its line breaks.
QStringList wrapped(const LayoutContext& layout, const LayoutFont& font, const QString& comments)
{
    QString flat = comments;
    flat.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const double w = layout.width(font, flat);
    const int n = w > 0 ? int(std::floor(double(flat.size()) * commentsWidth / w)) : int(flat.size());
    return LayoutWrap::typedComments(comments, n);
}

}

void PaymentTotalsBlock::addPaymentTotals(const LayoutContext& layout, const PaymentModel& model)
{
    layout.fitTotals(blockHeight);
    const PreviewPageState& state = layout.state();
    const double y0 = state.CursorY;
    const double bottom = state.PageHeight - state.BottomMargin;

    const LayoutFont commentsFont = layout.font(5);
    const QString& comments = model.comments();
    const double step = layout.letterHeight(commentsFont, 0) + 60;
    QStringList lines;
    qsizetype onBlockPage = 0;
    if (layout.width(commentsFont, comments) <= commentsWidth && !hasLineBreak(comments)) {
        layout.text(commentsFont, 0, y0 + 450, 0, comments);
    } else {
        lines = wrapped(layout, commentsFont, comments);
        // Lines that would start below the printable area go on to a new page.
        while (onBlockPage < lines.size()
               && (onBlockPage == 0 || state.TopMargin + y0 + double(onBlockPage + 1) * step <= bottom)) {
            layout.text(commentsFont, 0, y0 + double(onBlockPage + 1) * step, 0, lines[onBlockPage]);
            ++onBlockPage;
        }
    }

    const LayoutFont captionFont = layout.font(4, true);
    const LayoutFont valueFont = layout.font(4);
    layout.text(captionFont, 0, y0 + 50, 0, model.commentsCaption());
    // A hidden line places nothing.
    for (const PaymentModel::Total& total : model.totals()) {
        if (!total.shown)
            continue;
        const double y = y0 + 50 + 355 * total.row;
        layout.text(captionFont, 4000, y, 0, total.caption);
        layout.text(valueFont, 6780, y, 1, total.value);
    }
    layout.line(0, y0, tableRight, y0, 2);

    // The lower rule stays 1000 below the block's top unless the comment
    // reaches further; then it runs one line step under the last line.
    const double e = double(onBlockPage);
    double closing = y0 + (e * step > 1000 ? (e + 1) * step : 1000);
    for (qsizetype i = onBlockPage; i < lines.size();) {
        layout.nextTotalsPage();
        qsizetype t = 0;
        do {
            ++t;
            layout.text(commentsFont, 0, 300 + double(t) * step, 0, lines[i++]);
        } while (i < lines.size() && state.TopMargin + 300 + double(t + 1) * step <= bottom);
        closing = 300 + double(t + 1) * step;
    }
    layout.line(0, closing, tableRight, closing, 2);
}
