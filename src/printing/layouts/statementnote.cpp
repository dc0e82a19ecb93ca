/*
 * Draws the free note that closes a statement: a rule, caption 17 in font 4 wrapped to a fixed
 * width, and a closing rule. It opens a new page headed by the statement's page line when the
 * block or a wrapped line would pass the bottom margin.
 */
#include "printing/layouts/statementnote.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/layoutwrap.h"

namespace {

constexpr double blockHeight = 1940;
constexpr double noteWidth = 3300;
constexpr double ruleRight = 9600;
constexpr double pageTop = 300;

}

void StatementNote::addStatementNote(const LayoutContext& layout)
{
    PreviewPageState& state = layout.state();
    const LayoutFont font3 = layout.settings().font(3);
    const LayoutFont font4 = layout.settings().font(4);
    const double bottom = state.PageHeight - state.BottomMargin;
    // A page the note opens is headed by the statement's page line.
    const auto openPage = [&] {
        layout.nextPage();
        layout.pageHeader(font3, font4.color);
    };

    double y = state.CursorY;
    if (y + blockHeight + state.TopMargin >= bottom) {
        openPage();
        state.CursorY = float(pageTop);
        y = pageTop;
    }
    layout.line(0, y, ruleRight, y, 2);

    const QString text = layout.settings().caption(17);
    const double l = layout.letterHeight(font4, 0) + 60;
    const double width = layout.width(font4, text);
    int m = 0;
    if (width <= noteWidth) {
        layout.text(font4, 0, y + 450, 0, text);
    } else {
        // The characters that fit are estimated once, from the whole note.
        const int fit = int(double(text.size()) * noteWidth / width);
        for (const QString& line : LayoutWrap::comments(text, fit, false)) {
            ++m;
            if (state.TopMargin + y + m * l > bottom) {
                openPage();
                y = pageTop;
                m = 1;
            }
            layout.text(font4, 0, y + m * l, 0, line);
        }
    }
    // The closing rule goes one line below the last text line once the lines take more than 1000,
    // else 1000 below y, which is 300 after a page break.
    const double close = m * l > 1000 ? y + (m + 1) * l : y + 1000;
    layout.line(0, close, ruleRight, close, 2);
}
