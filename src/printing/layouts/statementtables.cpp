/*
 * Places the model's documents and payments lists as ruled tables at fixed x positions. Rows flow
 * through addRows, which breaks to a new page whenever the next row and one line more would pass
 * the bottom margin. On a break it raises BuildPage and calls the table's head callback, which
 * redraws the head band and leaves CursorY under it. The payments table draws its own head band at
 * the cursor the documents leave. Each table ends in a bold totals row, with CursorY left 400
 * below its band.
 */
#include "printing/layouts/statementtables.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/statementmodel.h"
#include <functional>

namespace {

constexpr double tableRight = 9750;
constexpr double notesWidth = 2700;

struct Head {
    double x;
    int align;
    int hiddenBy; // Check index of the column, or -1
};

using Column = StatementModel::Column;
using StatementModel::Date, StatementModel::Number, StatementModel::Notes, StatementModel::Total,
    StatementModel::Paid, StatementModel::Last;

struct Table {
    StatementModel::ListId list;
    Head heads[6];
    double restXNoNumber; // x of a wrapped note's rest when the number column is hidden
};

// The hiddenBy values are the Check indices addFirstInvoiceHeads tests for the documents dividers.
constexpr Table documents{StatementModel::Documents,
                          {{100, 0, -1}, {2200, 1, 0}, {2550, 0, 4}, {5260, 0, -1}, {6750, 0, 1}, {8200, 0, 2}},
                          75};
constexpr Table payments{StatementModel::Payments,
                         {{100, 0, -1}, {1350, 0, 3}, {2550, 0, 8}, {5260, 0, -1}, {6750, 0, 9}, {8200, 0, 10}},
                         2500};

// Value x of each column; amounts end at theirs.
constexpr double valueX[] = {0, 1300, 2500, 6500, 8000, 9500};

struct Divider {
    double x;
    int column; // the column whose switch governs it, or -1
};

// Each divider sits between two columns; column names the one whose flag or switch decides whether
// it is drawn.
constexpr Divider dividers[] = {{1250, -1}, {2450, Number}, {5160, Notes}, {6600, -1}, {8100, Paid}};

int switchOf(const Table& t, int column)
{
    return column < 0 ? -1 : t.heads[column].hiddenBy;
}

void addHeads(const LayoutContext& layout, const StatementModel& model, const Table& t, double y,
              const LayoutFont& font, bool trimDate)
{
    const StatementModel::List& list = model.list(t.list);
    for (int c = Date; c <= Last; ++c) {
        QString text = list.heads[c].caption;
        if (c == Date && trimDate)
            text = text.trimmed();
        layout.text(font, t.heads[c].x, y, t.heads[c].align, text);
    }
}

// Dividers from y1 to y2; one whose column is hidden keeps its place at zero length.
void addDividers(const LayoutContext& layout, const StatementModel& model, const Table& t, double y1, double y2,
                 double drawWidth, bool skipFirst = false)
{
    const StatementModel::List& list = model.list(t.list);
    for (const Divider& d : dividers) {
        // Wrapped rows skip the divider at 1250, where a note's rest can start (at 75 in documents
        // with Number hidden).
        if (skipFirst && d.x == dividers[0].x)
            continue;
        const bool collapsed = d.column >= 0 && !list.heads[d.column].shown;
        layout.line(d.x, y1, d.x, collapsed ? y1 : y2, drawWidth);
    }
}

// The head row of a continuation page or of the payments table, between rules.
void addHeadBand(const LayoutContext& layout, const StatementModel& model, const Table& t, double y, bool pageLine)
{
    const LayoutFont font3 = layout.settings().font(3);
    addHeads(layout, model, t, y, font3, true);
    if (pageLine) {
        layout.state().DocPage += 1;
        layout.pageLine(font3, font3.color, QString());
    }
    layout.line(0, y - 50, tableRight, y - 50, 2);
    layout.line(0, y + 350, tableRight, y + 350, 2);
    addDividers(layout, model, t, y - 50, y + 350, 2);
    // addRows reads this CursorY, the band's lower rule, as the top of its first row.
    layout.state().CursorY = float(y + 350);
}

// A note printed in a cell of one line: line breaks count as blanks.
QString notesText(const QString& notes)
{
    QString text = notes;
    // Each CR and LF becomes a blank, so CRLF leaves two; only the ends are trimmed.
    for (QChar& c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text.trimmed();
}

// A notes cell too wide for its column: the first line up to the last ";"
// or blank (not one before "#") within the characters that fit, and the rest.
// Without such a place the whole note goes to the second line.
std::pair<QString, QString> cutNotes(const QString& text, double width)
{
    const qsizetype size = text.size();
    // Example: a 90-character note 5400 wide gives fit 90 * 2700 / 5400 = 45, and the scan goes
    // back from the 45th character.
    const qsizetype fit = qsizetype(double(size) * notesWidth / width);
    for (qsizetype p = std::min(fit, size); p >= 1; --p) {
        const QChar c = text[p - 1];
        // A blank before '#' is no cut point, so after a blank cut the second line never begins
        // with '#'.
        const bool blank = c == QLatin1Char(' ') && !(p < size && text[p] == QLatin1Char('#'));
        if (c == QLatin1Char(';') || blank)
            return {text.left(p), text.mid(p)};
    }
    return {QString(), text};
}

void addRows(const LayoutContext& layout, const StatementModel& model, const Table& t, double startY,
             const std::function<void()>& newPage)
{
    PreviewPageState& state = layout.state();
    const StatementModel::List& list = model.list(t.list);
    const LayoutFont font = layout.settings().font(6);
    // h is the row pitch: row k's text is 50 below y + k * h and its rule at y + (k + lines) * h.
    const double h = layout.letterHeight(font, 0) + 100;
    const bool noNumber = !list.heads[Number].shown;
    // With checkOn(6) every row rule has zero length; dividers are drawn per row only while check
    // 5 is 0.
    const double ruleEnd = layout.checkOn(6) ? 0 : tableRight;
    const bool rowDividers = layout.check(5) == 0;

    double y = startY;
    int k = 0;
    for (const StatementModel::Row& row : list.rows) {
        // Room is kept for a second line, so a wrapped row never starts where only one line fits.
        if (y + 50 + (k + 2) * h + state.TopMargin >= state.PageHeight - state.BottomMargin) {
            state.BuildPage += 1;
            newPage();
            // The callback leaves CursorY under the new head band, where k restarts at 0.
            y = state.CursorY;
            k = 0;
        }
        const QString notes = notesText(row.cells[Notes]);
        const double notesWide = layout.width(font, notes);
        const bool wrapped = notesWide > notesWidth;
        const auto [first, rest] = wrapped ? cutNotes(notes, notesWide) : std::pair{notes, QString()};
        const QString& date = row.cells[Date];

        const double top = y + 50 + k * h;
        layout.text(font, valueX[Date], top, 0, date.trimmed().isEmpty() ? QStringLiteral(" ") : date);
        layout.text(font, valueX[Number], top, 0, row.cells[Number]);
        layout.text(font, valueX[Notes], top, 0, first);
        for (const int c : {Total, Paid, Last})
            layout.text(font, valueX[c], top, 1, row.cells[c]);
        const int lines = wrapped ? 2 : 1;
        if (wrapped)
            layout.text(font, noNumber ? t.restXNoNumber : valueX[Notes], y + 50 + (k + 1) * h, 0, rest);
        layout.line(0, y + (k + lines) * h, ruleEnd, y + (k + lines) * h, 1);
        if (rowDividers)
            addDividers(layout, model, t, y + k * h, y + (k + lines) * h, 1, wrapped);
        k += lines;
    }

    // Example: from y 3800 with h 300 and ten one-line rows, the totals print at 6850 and CursorY
    // becomes 7500.
    state.CursorY = float(y + (k + 1) * h + 400);
    LayoutFont bold = font;
    bold.bold = true;
    const double top = y + 50 + k * h;
    layout.text(bold, 1500, top, 0, QStringLiteral("Total"));
    for (const int c : {Total, Paid, Last})
        layout.text(bold, valueX[c], top, 1, list.sums[c]);
}

}

void StatementTables::addFirstInvoiceHeads(const LayoutContext& layout, const StatementModel& model)
{
    LayoutFont font3 = layout.settings().font(3);
    font3.bold = true;
    addHeads(layout, model, documents, 3450, font3, false);
    for (const Divider& d : dividers) {
        const int sw = switchOf(documents, d.column);
        // Unlike addDividers this goes by the settings' checks, not the model's shown flags; the
        // lines run from 3400 to 3800.
        if (sw < 0 || layout.check(sw) == 0)
            layout.line(d.x, 3400, d.x, 3800, 2);
    }
}

void StatementTables::addStatementInvoiceLines(const LayoutContext& layout, const StatementModel& model)
{
    addRows(layout, model, documents, layout.state().CursorY, [&] { addStatementInvoiceHeads(layout, model); });
}

void StatementTables::addStatementInvoiceHeads(const LayoutContext& layout, const StatementModel& model)
{
    // The band runs from 250 to 650, the heads' text at 300.
    addHeadBand(layout, model, documents, 300, true);
}

void StatementTables::addStatementPaymentLines(const LayoutContext& layout, const StatementModel& model)
{
    addStatementPaymentHeads(layout, model, layout.state().CursorY);
    // A new page passes y 0, below 300, so the payments band goes to 350 under a page line.
    addRows(layout, model, payments, layout.state().CursorY, [&] { addStatementPaymentHeads(layout, model, 0); });
}

void StatementTables::addStatementPaymentHeads(const LayoutContext& layout, const StatementModel& model, double y)
{
    const bool opensPage = y < 300;
    addHeadBand(layout, model, payments, opensPage ? 350 : y, opensPage);
}
