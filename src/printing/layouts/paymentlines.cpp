#include "printing/layouts/paymentlines.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/paymentdatasource.h"

namespace {

constexpr double tableRight = 9600;

using Form = LayoutText::Form;

struct Column {
    int key;      // Label index of the head
    double headX;
    int headAlign;
    int hiddenBy; // Check index that empties head and cells, or -1
    const char* column;
    Form form;
    double cellX;
    int cellAlign;
};

constexpr Column columns[] = {
    {30, 100, 0, 0, "Payment", Form::BlankToSpace, 0, 0},
    {31, 2200, 1, 0, "InvNomer", Form::BlankToSpace, 2200, 1},
    {32, 2310, 0, 4, "Date", Form::Date, 3465, 1},
    {33, 3720, 0, 1, "BalanceDue", Form::Amount, 5055, 1},
    {34, 5235, 0, -1, "PaidAmount", Form::Amount, 6780, 1},
    {35, 7440, 0, 2, "Notes", Form::BlankToSpace, 7000, 0},
};

struct Divider {
    double x;
    int switchIndex; // Check index of the column it closes
};

constexpr Divider dividers[] = {{2250, 0}, {3630, 4}, {5160, 1}, {6855, 2}};

bool emptied(const LayoutContext& layout, int hiddenBy)
{
    return hiddenBy >= 0 && layout.checkOn(hiddenBy);
}

}

void PaymentLines::addHeadBand(const LayoutContext& layout, double y1, double y2, double headY)
{
    layout.line(0, y1, tableRight, y1, 2);
    layout.line(0, y2, tableRight, y2, 2);
    const LayoutFont font = layout.font(3, true);
    for (const Column& c : columns)
        layout.text(font, c.headX, headY, c.headAlign,
                    emptied(layout, c.hiddenBy) ? QString() : layout.settings().caption(c.key));
    for (const Divider& d : dividers)
        if (layout.check(d.switchIndex) == 0)
            layout.line(d.x, y1, d.x, y2, 2);
}

void PaymentLines::addPaymentColumnHeads(const LayoutContext& layout)
{
    PreviewPageState& state = layout.state();
    state.DocPage += 1;
    addHeadBand(layout, 250, 650, 300);
    const LayoutFont font3 = layout.font(3);
    layout.pageHeader(font3, font3.color);
    state.CursorY = 650;
}

bool PaymentLines::addPaymentLines(const LayoutContext& layout, PaymentDataSource& source, const QString& number)
{
    const std::optional<std::vector<QSqlRecord>> rows = source.applications(layout.kind(), number);
    if (!rows)
        return false;
    if (rows->empty())
        return true;
    PreviewPageState& state = layout.state();
    const LayoutFont font = layout.font(6);
    const double h = layout.letterHeight(font, 0) + 100;
    const bool rowRules = !layout.checkOn(6);
    const bool rowVerticals = layout.check(5) == 0;

    double y = state.CursorY;
    int k = 0;
    for (const QSqlRecord& row : *rows) {
        if (y + 50 + (k + 2) * h + state.TopMargin >= state.PageHeight - state.BottomMargin) {
            state.BuildPage += 1;
            addPaymentColumnHeads(layout);
            y = state.CursorY;
            k = 0;
        }
        const double top = y + k * h;
        for (const Column& c : columns)
            layout.text(font, c.cellX, top + 50, c.cellAlign,
                        emptied(layout, c.hiddenBy) ? QString() : LayoutText::formatted(row.value(c.column), c.form));
        k += 1;
        const double bottom = y + k * h;
        layout.line(0, bottom, rowRules ? tableRight : 0, bottom, 1);
        if (rowVerticals)
            for (const Divider& d : dividers)
                layout.line(d.x, top, d.x, layout.checkOn(d.switchIndex) ? top : bottom, 1);
    }
    state.CursorY = float(y + k * h);
    return true;
}
