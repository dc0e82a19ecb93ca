/*
 * Lays out a document's item table: column heads, vertical dividers and rows for each item line.
 * addItemLines tracks y, the table top on the current page, and r, the rows placed since. When the
 * next rows would pass the bottom margin, it calls addItemColumnHeads, which draws continuation
 * heads and resets CursorY, where y restarts.
 */
#include "printing/layouts/documentitems.h"
#include "printing/layouts/documentmodel.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/layoutwrap.h"

namespace {

constexpr double tableRight = 9750;
using Column = DocumentModel::Column;

// Heads' left edges, by column.
constexpr double headX[DocumentModel::ColumnCount] = {45, 2100, 5595, 6285, 7410, 8580};

struct Divider {
    double x;
    Column closes; // a hidden column's divider has zero length
};

// A divider runs from y1 to y2 while its column shows; with Code hidden, the one at 1515 goes from
// y1 to y1.
constexpr Divider dividers[] = {{1515, DocumentModel::Code},     {5550, DocumentModel::Taxable},
                                {6210, DocumentModel::Quantity}, {7245, DocumentModel::Price},
                                {8490, DocumentModel::Extension}};

}

// Captions print left-aligned at headX even when empty; only the Code caption is trimmed, and only
// when trimCode is set.
void DocumentItems::addHeads(const LayoutContext& layout, const DocumentModel& model, double y, bool trimCode)
{
    const LayoutFont font = layout.settings().font(3);
    for (int c = 0; c < DocumentModel::ColumnCount; ++c) {
        QString text = model.head(Column(c)).caption;
        if (trimCode && c == DocumentModel::Code)
            text = text.trimmed();
        layout.text(font, headX[c], y, 0, text);
    }
}

void DocumentItems::addDividers(const LayoutContext& layout, const DocumentModel& model, double y1, double y2,
                                double drawWidth)
{
    for (const Divider& d : dividers)
        layout.line(d.x, y1, d.x, model.head(d.closes).shown ? y2 : y1, drawWidth);
}

// Continuation heads: captions at 300 between rules at 250 and 650, with DocPage raised before
// pageHeader is called and rows resuming at 650.
void DocumentItems::addItemColumnHeads(const LayoutContext& layout, const DocumentModel& model)
{
    PreviewPageState& state = layout.state();
    addHeads(layout, model, 300, true);
    state.DocPage += 1;
    const LayoutFont font3 = layout.settings().font(3);
    layout.pageHeader(font3, font3.color);
    layout.line(0, 250, tableRight, 250, 2);
    layout.line(0, 650, tableRight, 650, 2);
    addDividers(layout, model, 250, 650, 2);
    state.CursorY = 650;
}

void DocumentItems::addItemLines(const LayoutContext& layout, const DocumentModel& model)
{
    const std::vector<DocumentModel::Line>& rows = model.lines();
    if (rows.empty())
        return;
    PreviewPageState& state = layout.state();
    const LayoutFont font = layout.settings().font(6);
    const double letter = layout.letterHeight(font, 0);
    // Row height is the font's letter height plus 100 twips, or 450 when that height is 0 or less;
    // a 180-twip letter gives 280.
    const double h = letter > 0 ? letter + 100 : 450;
    const bool noCode = !model.head(DocumentModel::Code).shown;
    // With Code hidden, the description takes its space: both settings end at 5575 (75 + 5500,
    // 1575 + 4000).
    const double descX = noCode ? 75 : 1575;
    const double wrapWidth = noCode ? 5500 : 4000;
    const auto measure = [&](const QString& text) { return layout.width(font, text); };

    double y = state.CursorY;
    int r = 0;
    const auto breakIfFull = [&] {
        // Reserves room for this row and one more: with TopMargin 720, y 650, r 10 and h 280, the
        // test compares 720 + 650 + 50 + 3360 = 4780 with PageHeight minus BottomMargin.
        if (state.TopMargin + y + 50 + (r + 2) * h >= state.PageHeight - state.BottomMargin) {
            state.BuildPage += 1;
            addItemColumnHeads(layout, model);
            y = state.CursorY;
            r = 0;
        }
    };
    const auto rowDividers = [&] {
        if (layout.check(5) == 0)
            addDividers(layout, model, y + r * h, y + (r + 1) * h, 1);
    };
    const auto rowRuleEnd = [&] { return layout.checkOn(6) ? 0.0 : tableRight; };

    for (const DocumentModel::Line& row : rows) {
        breakIfFull();
        const QString& description = row.cells[DocumentModel::Description];
        const QString marked = LayoutText::markControls(description);
        // The width is measured on the marked text, and any '|' in it sends the description to the
        // wrapper; a fitting description prints unmarked.
        const bool fits = measure(marked) <= wrapWidth && !marked.contains(QLatin1Char('|'));
        const QStringList pieces =
            fits ? QStringList{description} : LayoutWrap::description(marked, wrapWidth, measure);

        const double top = y + 50 + r * h;
        layout.text(font, 0, top, 0, row.cells[DocumentModel::Code]);
        layout.text(font, descX, top, 0, pieces.value(0));
        layout.text(font, 5745, top, 0, row.cells[DocumentModel::Taxable]);
        layout.text(font, 7200, top, 1, row.cells[DocumentModel::Quantity]);
        layout.text(font, 8430, top, 1, row.cells[DocumentModel::Price]);
        layout.text(font, tableRight, top, 1, row.cells[DocumentModel::Extension]);
        // The rule's index is kept so it can be moved once the item's row count is known.
        const int rule = layout.line(0, y + (r + 1) * h, rowRuleEnd(), y + (r + 1) * h, 1);
        rowDividers();
        r += 1;

        for (qsizetype i = 1; i < pieces.size(); ++i) {
            breakIfFull();
            layout.text(font, descX, y + 50 + r * h, 0, pieces[i]);
            rowDividers();
            r += 1;
        }
        // A line has one row rule, under its last row.
        if (pieces.size() > 1)
            layout.moveLine(rule, 0, y + r * h, rowRuleEnd(), y + r * h, 1);
    }
    // CursorY ends under the last row: y 650, r 3 and h 280 give 1490.
    state.CursorY = float(y + r * h);
}
