#include "printing/layouts/documenttotals.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/layoutwrap.h"
#include <cmath>

namespace {

constexpr double blockHeight = 1940;
constexpr double commentsWidth = 4400;

enum class Form { None, Amount, PaidAmount, TaxRate, PlainRate };

struct Row {
    bool receiver; // the row of a receiving list, else of the other kinds
    double y;
    double captionX;
    int key;
    const char* missing;
    double valueX;
    const char* column;
    Form form;
    int hiddenBy;           // Check index that empties the row, or -1
    bool hiddenWhenZero;    // the row is empty when its value is zero
};

constexpr Row rows[] = {
    {false, 50, 4800, 11, "Discount %:", 7000, "DiscountProc", Form::PlainRate, -1, true},
    {false, 50, 7185, 12, "Discount:", 9750, "Discount", Form::Amount, -1, true},
    {false, 285, 7185, 13, "Sub Total:", 9750, "SubTotal", Form::Amount, -1, false},
    {false, 520, 7185, 14, "Shipping:", 9750, "Shipping", Form::Amount, 14, false},
    {false, 755, 7185, 16, "Tax:", 9750, "Tax", Form::Amount, 13, false},
    {false, 755, 4800, 15, "Tax Rate %:", 7000, "TaxRate", Form::TaxRate, 13, true},
    {false, 990, 7185, 23, "Tax2:", 9750, "Tax2", Form::Amount, 8, false},
    {false, 990, 4800, 24, "Tax2 Rate %:", 7000, "TaxRate2", Form::TaxRate, 8, true},
    {false, 1225, 7185, 17, "Total:", 9750, "Total", Form::Amount, 9, false},
    {true, 285, 7185, 17, "Total:", 9750, "Total", Form::Amount, 9, false},
    {false, 1460, 7000, 19, "Paid Amount:", 9750, "Paid", Form::PaidAmount, 3, false},
    {false, 1695, 7000, 18, "Balance Due:", 9750, "BalanceDue", Form::Amount, 4, false},
};

bool isReceiver(const LayoutContext& layout)
{
    return layout.kind() == QLatin1String("Receiver");
}

QVariant valueOf(const LayoutContext& layout, const Row& row)
{
    const PreviewPageState& state = layout.state();
    return row.form == Form::PaidAmount ? state.PaidRs.value(row.column) : state.HeaderRs.value(row.column);
}

bool hidden(const LayoutContext& layout, const Row& row)
{
    return (row.hiddenBy >= 0 && layout.checkOn(row.hiddenBy))
        || (row.hiddenWhenZero && LayoutText::isZero(valueOf(layout, row)));
}

QString formatted(const QVariant& value, Form form)
{
    switch (form) {
    case Form::PlainRate:
        return LayoutText::plainRate(value);
    case Form::TaxRate:
        return LayoutText::taxRate(value);
    case Form::Amount:
    case Form::PaidAmount:
        return LayoutText::amountOrZero(value);
    case Form::None:
        break;
    }
    return {};
}

// Captions always bold; values as the font says.
LayoutFont captionFont(const LayoutContext& layout)
{
    LayoutFont font = layout.settings().font(4);
    font.bold = true;
    return font;
}

}

void DocumentTotals::addTotalsLabels(const LayoutContext& layout)
{
    layout.fitTotals(blockHeight);
    const double y0 = layout.state().CursorY;
    const LayoutFont font = captionFont(layout);
    layout.text(font, 0, y0 + 50, 0, layout.caption(20, QStringLiteral("Comments:")));
    const bool receiver = isReceiver(layout);
    for (const Row& row : rows) {
        if (row.receiver != receiver)
            continue;
        layout.text(font, row.captionX, y0 + row.y, 0,
                    hidden(layout, row) ? QString() : layout.caption(row.key, QString::fromLatin1(row.missing)));
    }
    layout.line(0, y0, 9750, y0, 2);
    layout.line(7000, y0 + blockHeight, 9750, y0 + blockHeight, 2);
}

void DocumentTotals::addTotalsValues(const LayoutContext& layout)
{
    const PreviewPageState& state = layout.state();
    const double y0 = state.CursorY;

    const LayoutFont commentsFont = layout.settings().font(5);
    const QString comments = LayoutText::markControls(LayoutText::asText(state.HeaderRs.value("Comments")));
    const double pitch = layout.letterHeight(commentsFont, 0) + 60;
    QStringList lines;
    double commentsHeight = 0;
    qsizetype onFirstPage = 0;
    if (layout.width(commentsFont, comments) <= commentsWidth && !comments.contains(QLatin1Char('|'))) {
        layout.text(commentsFont, 0, y0 + 450, 0, comments);
    } else {
        const double al = std::round(layout.width(commentsFont, QStringLiteral("Al")));
        const int limit = al > 0 ? int(2 * commentsWidth / al) : int(comments.size());
        lines = LayoutWrap::comments(comments, limit);
        // Lines that would start below the printable area go on to a new page.
        const double bottom = state.PageHeight - state.BottomMargin;
        while (onFirstPage < lines.size()
               && (onFirstPage == 0 || state.TopMargin + y0 + (onFirstPage + 1) * pitch <= bottom)) {
            layout.text(commentsFont, 0, y0 + (onFirstPage + 1) * pitch, 0, lines[onFirstPage]);
            ++onFirstPage;
        }
        commentsHeight = std::round(double(onFirstPage + 1) * pitch);
    }

    const LayoutFont font = layout.settings().font(4);
    const bool receiver = isReceiver(layout);
    for (const Row& row : rows) {
        if (row.receiver != receiver)
            continue;
        layout.text(font, row.valueX, y0 + row.y, 1,
                    hidden(layout, row) ? QString() : formatted(valueOf(layout, row), row.form));
    }

    double closing = commentsHeight <= blockHeight ? y0 + blockHeight : y0 + commentsHeight + 200;
    if (onFirstPage < lines.size()) {
        layout.nextTotalsPage();
        const double top = 300;
        qsizetype t = 0;
        for (qsizetype i = onFirstPage; i < lines.size(); ++i)
            layout.text(commentsFont, 0, top + double(++t) * pitch, 0, lines[i]);
        closing = top + std::round(double(t + 1) * pitch) + 200;
    }
    layout.line(0, closing, 9750, closing, 2);
}
