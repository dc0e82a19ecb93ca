/*
 * Draws the payment's application table: a head band of captions and rules, one row per model line
 * with a rule under each, and a repeated head band at the top of each overflow page. Rows are
 * placed at y, the top of the current run, plus k row heights, so y and k restart whenever a new
 * page opens.
 */
#include "printing/layouts/paymentlines.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/paymentmodel.h"

namespace {

constexpr double tableRight = 9600;

// Where each of the model's columns stands.
struct Place {
    double headX;
    int headAlign;
    double cellX;
    int cellAlign;
};

// One entry per model column, indexed by column number. The last column's cells are left-aligned
// at 7000, while its caption starts at 7440.
constexpr Place places[PaymentModel::ColumnCount] = {
    {100, 0, 0, 0}, {2200, 1, 2200, 1}, {2310, 0, 3465, 1}, {3720, 0, 5055, 1}, {5235, 0, 6780, 1}, {7440, 0, 7000, 0},
};

struct Divider {
    double x;
    int switchIndex; // Check index of the column it closes
};

constexpr Divider dividers[] = {{2250, 0}, {3630, 4}, {5160, 1}, {6855, 2}};

}

void PaymentLines::addHeadBand(const LayoutContext& layout, const PaymentModel& model, double y1, double y2,
                               double headY)
{
    layout.line(0, y1, tableRight, y1, 2);
    layout.line(0, y2, tableRight, y2, 2);
    const LayoutFont font = layout.font(3, true);
    for (int c = 0; c < PaymentModel::ColumnCount; ++c)
        layout.text(font, places[c].headX, headY, places[c].headAlign, model.head(PaymentModel::Column(c)).caption);
    for (const Divider& d : dividers)
        if (layout.check(d.switchIndex) == 0)
            layout.line(d.x, y1, d.x, y2, 2);
}

void PaymentLines::addPaymentColumnHeads(const LayoutContext& layout, const PaymentModel& model)
{
    PreviewPageState& state = layout.state();
    // Only DocPage moves here. The caller raises BuildPage first, so together they act as one
    // nextPage().
    state.DocPage += 1;
    addHeadBand(layout, model, 250, 650, 300);
    const LayoutFont font3 = layout.font(3);
    layout.pageHeader(font3, font3.color);
    // The band's lower edge at 650 becomes the cursor for the rows on the new page.
    state.CursorY = 650;
}

void PaymentLines::addPaymentLines(const LayoutContext& layout, const PaymentModel& model)
{
    const std::vector<PaymentModel::Line>& rows = model.lines();
    if (rows.empty())
        return;
    PreviewPageState& state = layout.state();
    const LayoutFont font = layout.font(6);
    // The row height is the letter height plus 100; a font that cannot be measured gives 100.
    const double h = layout.letterHeight(font, 0) + 100;
    // When Check6 is 1, each row rule becomes a zero-length line at x 0 instead of being skipped,
    // so the list still gets one line per row.
    const bool rowRules = !layout.checkOn(6);
    const bool rowVerticals = layout.check(5) == 0;

    double y = state.CursorY;
    int k = 0;
    for (const PaymentModel::Line& row : rows) {
        // Example: y 4090, k 3, h 300, TopMargin 1000 and a limit of 6000 give 4090 + 50 + 1500 +
        // 1000 = 6640 >= 6000, so the fourth row opens a new page; the test keeps room for this
        // row and one more height.
        if (y + 50 + (k + 2) * h + state.TopMargin >= state.PageHeight - state.BottomMargin) {
            state.BuildPage += 1;
            addPaymentColumnHeads(layout, model);
            y = state.CursorY;
            k = 0;
        }
        const double top = y + k * h;
        for (int c = 0; c < PaymentModel::ColumnCount; ++c)
            layout.text(font, places[c].cellX, top + 50, places[c].cellAlign, row.cells[c]);
        k += 1;
        const double bottom = y + k * h;
        layout.line(0, bottom, rowRules ? tableRight : 0, bottom, 1);
        if (rowVerticals)
            for (const Divider& d : dividers)
                layout.line(d.x, top, d.x, layout.checkOn(d.switchIndex) ? top : bottom, 1);
    }
    // The cursor ends at the bottom of the last row, where the totals block continues.
    state.CursorY = float(y + k * h);
}
